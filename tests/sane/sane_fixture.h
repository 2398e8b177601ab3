// A test with the emulator serving the reference document and scanimage
// configured to reach it through the SANE loader.
#pragma once

#include <string>
#include <vector>

#include "emulator.h"
#include "sane_reference.h"
#include "scanimage.h"
#include "testdir.h"

class SaneTest : public TestDir {
  protected:
    // Starts the emulator with the document and the given options; the
    // port goes into pixora.conf.
    void StartScanner(std::vector<std::string> options = {});

    // scanimage's options for the settings (device, mode, resolution,
    // area, mode options), then extra.
    std::vector<std::string> ScanArgs(const sane_ref::Settings& s,
                                      const std::vector<std::string>& extra = {}) const;
    ScanimageRun Scan(const sane_ref::Settings& s, const std::vector<std::string>& extra = {});

    // Whether the PNM text holds exactly the frame the settings give.
    ::testing::AssertionResult HoldsTheDocument(const std::string& pnm,
                                                const sane_ref::Settings& s) const;

    // The scanner's SANE name, and pointing pixora.conf at a port.
    const std::string& device() const { return device_; }
    void UsePort(const std::string& port, const std::string& speed = "speed 57600");

    scan_ref::Picture doc_ = scan_ref::Document();
    std::unique_ptr<Jx100Emu> emu_;
    std::vector<std::string> env_;
    std::string device_;
};

// One scanner step (1/25 inch) in millimetres, as scanimage takes it.
std::string Mm(int steps);

// The whole bed and a small area off its corner, in 1/25 inch.
scan_ref::Window FullBed(int dpi);
scan_ref::Window SmallArea(int dpi);

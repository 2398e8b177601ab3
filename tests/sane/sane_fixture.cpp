/*
 * Runs scanimage against an emulated scanner and compares the picture it writes with a computed
 * one. StartScanner writes the document, starts the emulator on it and hands the emulator's pty to
 * UsePort, which sets the env_ and device_ that Scan reads, so a scan needs one of these two calls
 * before it. The same Settings value goes to Scan and to HoldsTheDocument, so the options sent and
 * the frame expected come from one source.
 */
#include "sane_fixture.h"

#include <cstdio>

using sane_ref::Kind;

// Four decimals keep the rounding far below one step: 7 steps are 7 * 25.4 / 25, written as
// "7.1120".
std::string Mm(int steps) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", steps * 25.4 / 25);
    return buf;
}

scan_ref::Window FullBed(int dpi) {
    return {0, 100, 0, 160, dpi};
}

// Odd edges and a width of 9 steps: at 50 dpi 18 pixels, so the last
// Lineart byte is only partly used.
scan_ref::Window SmallArea(int dpi) {
    // At 50 dpi a Lineart row takes (18 + 7) / 8 = 3 bytes, with two bits used in the last.
    return {7, 9, 13, 5, dpi};
}

void SaneTest::StartScanner(std::vector<std::string> options) {
    scan_ref::WritePpm(path("doc.ppm"), doc_);
    options.insert(options.begin(), {"--document", path("doc.ppm")});
    emu_ = std::make_unique<Jx100Emu>(options);
    ASSERT_TRUE(emu_->ok()) << emu_->error();
    UsePort(emu_->pty());
}

void SaneTest::UsePort(const std::string& port, const std::string& speed) {
    // The port written to pixora.conf and the one in the device name must be the same, so both are
    // set here together.
    env_ = SaneEnvironment(dir().string(), {speed, port});
    device_ = "pixora:" + port;
}

std::vector<std::string> SaneTest::ScanArgs(const sane_ref::Settings& s,
                                            const std::vector<std::string>& extra) const {
    const scan_ref::Window& w = s.window;
    const char* mode = s.kind == Kind::Color ? "Color" : s.kind == Kind::Gray ? "Gray" : "Lineart";
    std::vector<std::string> args = {"-d",
                                     device(),
                                     "--format=pnm",
                                     "--mode",
                                     mode,
                                     "--resolution",
                                     std::to_string(w.dpi),
                                     "-l",
                                     Mm(w.left),
                                     "-t",
                                     Mm(w.top),
                                     "-x",
                                     Mm(w.width),
                                     "-y",
                                     Mm(w.height)};
    // A mode gets just the options that Frame applies to it: Frame ignores gamma for Lineart, and
    // threshold and negative for the other two.
    if (s.kind == Kind::Lineart) {
        args.insert(args.end(), {"--threshold", std::to_string(s.threshold),
                                 s.negative ? "--negative=yes" : "--negative=no"});
    } else {
        args.push_back(s.gamma ? "--gamma-correction=yes" : "--gamma-correction=no");
    }
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

ScanimageRun SaneTest::Scan(const sane_ref::Settings& s, const std::vector<std::string>& extra) {
    return RunScanimage(ScanArgs(s, extra), env_);
}

::testing::AssertionResult SaneTest::HoldsTheDocument(const std::string& pnm,
                                                      const sane_ref::Settings& s) const {
    sane_ref::Pnm image;
    size_t pos = 0;
    if (!sane_ref::ReadPnm(pnm, pos, image))
        return ::testing::AssertionFailure() << "not a PNM image (" << pnm.size() << " bytes)";
    const char* magic = s.kind == Kind::Color ? "P6" : s.kind == Kind::Gray ? "P5" : "P4";
    // The header has to match before the bytes are compared. ReadPnm sizes data from the magic,
    // width and height just as Frame sizes its result from the settings, so after this check the
    // loop can index image.data by the length of want.
    if (image.magic != magic || image.width != s.window.pixels() ||
        image.height != s.window.lines())
        return ::testing::AssertionFailure()
               << image.magic << " " << image.width << " x " << image.height << ", expected "
               << magic << " " << s.window.pixels() << " x " << s.window.lines();
    const scan_ref::Bytes want = sane_ref::Frame(doc_, s);
    for (size_t i = 0; i < want.size(); ++i)
        if (image.data[i] != want[i])
            return ::testing::AssertionFailure()
                   << "byte " << i << " is " << int(image.data[i]) << ", expected " << int(want[i]);
    return ::testing::AssertionSuccess();
}

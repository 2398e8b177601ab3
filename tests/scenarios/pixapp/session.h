// A session of the application run inside the test: WINMAIN with its
// message loop, driven from the loop's idle turns (inside dialogs and
// message boxes too) by a list of steps, the way a user would drive it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pixplat/api.h"
#include "testdir.h"

// 256 entries of 6-bit R, G, B.
using Palette = std::array<BYTE, 768>;

class SessionTest : public TestDir {
  protected:
    // Chooses the emulated display; call before anything uses the platform.
    static void UseAdapter(const char* adapter);
    // WIN.INI entries of the run, written before it starts.
    void SetIni(const char* section, const char* key, const char* value);
    static std::string Ini(const char* section, const char* key);

    // A step is run on every idle turn until it returns true; one that
    // does not finish within ten seconds ends the test program.
    void Then(const std::string& name, std::function<bool()> step);
    // An action done once.
    void Do(const std::string& name, std::function<void()> action);
    void WaitFor(const std::string& name, std::function<bool()> condition);

    // Frequent steps.
    void ContinueAbout(); // the About box comes and is closed
    void Menu(const std::vector<std::string>& path);
    void Answer(const char* caption, const char* button); // a message box comes and is answered
    void Exit();                                          // File > Exit, answered OK

    // Runs WINMAIN with the steps queued so far; returns its result. The
    // steps are used up.
    int Run(HINSTANCE previous = 0);
    // Whether every step of the last run was done.
    bool StepsDone() const { return steps_done_; }

    HINSTANCE Instance();

    // The hardware palette as the display kind reads it (registers of kind
    // 3 into regs when not null).
    static Palette ReadPalette(int16_t kind, BYTE* regs = nullptr);
    static void LoadPalette(const Palette& pal, int16_t kind, const BYTE* regs);
    // A palette unlike the start-up one.
    static Palette TestPalette();
    static std::array<COLORREF, 13> SysColors();
    // Transcript lines that contain the text.
    static std::vector<std::string> TranscriptWith(const std::string& text);

  private:
    // The painting check (PIXORA_CHECK_PAINT=1) on an idle turn: before
    // each step, and once after the last; the pictures of a difference go
    // to the test's folder.
    void CheckPainting();

    struct Step {
        std::string name;
        std::function<bool()> run;
    };
    std::vector<Step> steps_;
    size_t next_ = 0;
    bool steps_done_ = false;
    bool started_ = false;
    bool end_checked_ = false;
    uint64_t started_at_ = 0;
    HINSTANCE instance_ = 0;
};

/*
 * Plays a scripted user against the real WINMAIN. Tests queue named steps, and Run installs an
 * idle hook that tries the current step on each idle turn, moving on when it returns true. The
 * queue, the position in it and the step's start time live in the fixture, so steps must be queued
 * before Run, which empties the list again. The rest reads back profile entries, palettes, system
 * colours and transcript lines for the checks.
 */
#include "session.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "../../../platform/automation/idle.h"
#include "core/pixapp.h"
#include "core/winmain.h"
#include "pixplat/automation.h"
#include "pixplat/testing.h"
#include "render/dacs.h"

namespace {

// A step waits for its event at most this long (the test ends then).
constexpr uint64_t kStepTimeoutMs = 60000;

// Steady clock, so a change of the system time can't stretch or cut a step's wait.
uint64_t now_ms() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

} // namespace

void SessionTest::UseAdapter(const char* adapter) {
    setenv("PIXORA_ADAPTER", adapter, 1);
    setenv("PIXORA_SCREEN", "640x480", 1);
    setenv("PIXORA_DISPLAY", "headless", 1);
}

void SessionTest::SetIni(const char* section, const char* key, const char* value) {
    // A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_TRUE(WriteProfileString(section, key, value));
}

std::string SessionTest::Ini(const char* section, const char* key) {
    char buf[1024] = {};
    GetProfileString(section, key, "", buf, sizeof buf);
    return buf;
}

void SessionTest::Then(const std::string& name, std::function<bool()> step) {
    steps_.push_back(Step{name, std::move(step)});
}

void SessionTest::Do(const std::string& name, std::function<void()> action) {
    Then(name, [action] {
        action();
        return true;
    });
}

void SessionTest::WaitFor(const std::string& name, std::function<bool()> condition) {
    Then(name, std::move(condition));
}

void SessionTest::ContinueAbout() {
    WaitFor("About box", [] { return pixauto::find_window(" Pixora 100 ", "PixDialog") != 0; });
    Do("Continue", [] {
        const HWND about = pixauto::find_window(" Pixora 100 ", "PixDialog");
        EXPECT_TRUE(pixauto::click(pixauto::find_control(about, 1)));
    });
    WaitFor("About box gone",
            [] { return pixauto::find_window(" Pixora 100 ", "PixDialog") == 0; });
}

void SessionTest::Menu(const std::vector<std::string>& path) {
    Do("menu " + path.back(), [path] { EXPECT_TRUE(pixauto::pick_menu(hMainWnd, path)); });
}

void SessionTest::Answer(const char* caption, const char* button) {
    const std::string c = caption;
    const std::string b = button;
    // Answer returns before its steps run, so the handle lives in a shared block that both lambdas
    // keep alive.
    auto box = std::make_shared<HWND>(0);
    Then("box " + c, [c, box] {
        *box = pixauto::find_window(c.c_str(), "PixMessageBox");
        return *box != 0;
    });
    Do("answer " + b, [b] { EXPECT_TRUE(pixauto::answer_message_box(b.c_str())); });
    // Watches the handle found earlier, not the caption, so a following box with the same caption
    // doesn't hold this step up.
    WaitFor("box " + c + " gone", [box] { return IsWindow(*box) == 0; });
}

void SessionTest::Exit() {
    Menu({"&File", "E&xit"});
    const std::string c = " Exit ";
    WaitFor("box Exit", [c] { return pixauto::find_window(c.c_str(), "PixMessageBox") != 0; });
    Do("answer OK", [] { EXPECT_TRUE(pixauto::answer_message_box("OK")); });
}

HINSTANCE SessionTest::Instance() {
    if (instance_ == 0)
        instance_ = PixRegisterExecutable(pixapp_module_info());
    return instance_;
}

void SessionTest::CheckPainting() {
    if (!pixauto::paint_check_on())
        return;
    // True once no step is left; end_checked_ then limits this final check to one idle turn.
    const bool last = next_ >= steps_.size();
    if (last && end_checked_)
        return;
    const std::string failure =
        pixauto::check_painting(path("paint.step" + std::to_string(next_)), last);
    end_checked_ = last;
    // next_ is the step about to run, so the picture results from the one before it; at 0 there is
    // none.
    if (!failure.empty())
        ADD_FAILURE() << (next_ == 0 ? "before the first step"
                                     : "after step \"" + steps_[next_ - 1].name + "\"")
                      << ": " << failure;
}

int SessionTest::Run(HINSTANCE previous) {
    const HINSTANCE inst = Instance();
    next_ = 0;
    started_ = false;
    end_checked_ = false;
    pix::set_idle_hook([this] {
        CheckPainting();
        if (next_ >= steps_.size())
            return;
        // A reference into steps_: a running step must not queue others, since growing the vector
        // could move it.
        const Step& step = steps_[next_];
        if (!started_) {
            started_ = true;
            started_at_ = now_ms();
        }
        // At most one step finishes per idle turn, so the message loop runs between steps.
        if (step.run()) {
            ++next_;
            started_ = false;
        } else if (now_ms() - started_at_ > kStepTimeoutMs) {
            std::fprintf(stderr, "session step \"%s\" did not finish; transcript:\n",
                         step.name.c_str());
            for (const std::string& line : PixTest_Transcript())
                std::fprintf(stderr, "  %s\n", line.c_str());
            for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w != 0;
                 w = GetWindow(w, GW_HWNDNEXT))
                if (IsWindowVisible(w))
                    std::fprintf(stderr, "  on the screen: \"%s\" %s\n",
                                 pixauto::window_text(w).c_str(),
                                 pixauto::window_text(pixauto::find_control(w, 0xFFFF)).c_str());
            std::fflush(stderr);
            // Ends the whole test program at once with status 3; no destructors run and no later
            // test starts.
            std::_Exit(3);
        }
    });
    char command_line[] = "";
    const int result = WINMAIN(inst, previous, command_line, SW_SHOW);
    // The hook holds this fixture's pointer, so it is removed before the fixture can go away.
    pix::set_idle_hook({});
    // Must come before the clear: with an empty list and next_ at 0, the comparison would be true
    // even after an early end of WINMAIN.
    steps_done_ = next_ >= steps_.size();
    steps_.clear();
    next_ = 0;
    return result;
}

Palette SessionTest::ReadPalette(int16_t kind, BYTE* regs) {
    Palette pal{};
    BYTE r[8] = {};
    GetAllDacs(pal.data(), kind, regs != nullptr ? regs : r);
    return pal;
}

void SessionTest::LoadPalette(const Palette& pal, int16_t kind, const BYTE* regs) {
    static const BYTE identity[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    SetAllDacs(pal.data(), kind, regs != nullptr ? regs : identity);
}

Palette SessionTest::TestPalette() {
    Palette pal{};
    for (int i = 0; i < 256; ++i) {
        // Each component stays within 0 to 63: entry 1 is 62, 5, 18. The pattern repeats every 64
        // entries, so entry 64 equals entry 0: 63, 0, 7.
        pal[3 * i] = static_cast<BYTE>(63 - i % 64);
        pal[3 * i + 1] = static_cast<BYTE>((i * 5) % 64);
        pal[3 * i + 2] = static_cast<BYTE>((i * 11 + 7) % 64);
    }
    return pal;
}

std::array<COLORREF, 13> SessionTest::SysColors() {
    std::array<COLORREF, 13> c{};
    for (int i = 0; i < 13; ++i)
        c[static_cast<size_t>(i)] = GetSysColor(i);
    return c;
}

std::vector<std::string> SessionTest::TranscriptWith(const std::string& text) {
    std::vector<std::string> out;
    for (const std::string& line : PixTest_Transcript())
        if (line.find(text) != std::string::npos)
            out.push_back(line);
    return out;
}

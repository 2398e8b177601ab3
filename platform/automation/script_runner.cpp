/*
 * Plays a scenario inside the running application, at most one step per idle turn. start parses
 * the text and sets turn as the idle hook; turn checks the painting, hands the current step to run
 * and moves on once run returns true without a failure. run acts on the application through
 * pixauto and words what it expected and found. The runner is a single instance whose step list,
 * position and start time last from turn to turn. A run closes through the finish callback, or by
 * exiting the process when there is none.
 */
#include "automation/script_runner.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "automation/idle.h"
#include "automation/paint_check.h"
#include "automation/transcript.h"
#include "kernel/env.h"
#include "pixplat/menu.h"

namespace pix {

namespace {

using script::Step;
using Kind = Step::Kind;

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// Absence is a plain 0 with no failure text, because a wait or "expect no window" treats it as an
// ordinary answer; resolve adds the text for the steps that need the window.
HWND window_exists(const script::Target& t) {
    if (t.active)
        return GetActiveWindow();
    if (!t.class_name.empty())
        return pixauto::find_shown_window(nullptr, t.class_name.c_str());
    return pixauto::find_shown_window(t.title.c_str());
}

// The window (and control) a step names, or 0 with the failure set.
HWND resolve(const script::Target& t, std::string* failure) {
    // Looks once and does not wait: a window that is still to come fails the step, unless a wait
    // step stands before it.
    HWND wnd = window_exists(t);
    if (wnd == 0) {
        *failure = "expected " + t.describe() + ", found no such window";
        return 0;
    }
    if (!t.has_control())
        return wnd;
    // The text is read only without an id, and has_control() has made sure that one of the two is
    // set.
    HWND ctl = t.id ? pixauto::find_control(wnd, *t.id)
                    : pixauto::find_control_by_text(wnd, t.text->c_str());
    if (ctl == 0)
        *failure = "expected " + t.describe() + ", found no such control";
    return ctl;
}

std::string join(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& s : items) {
        if (!out.empty())
            out += ' ';
        out += quoted(s);
    }
    // The bare word marks an empty list; an item called none would appear in quotes.
    return out.empty() ? "none" : out;
}

std::string colour(int64_t c) {
    char buf[16];
    // Masked to 24 bits and padded to six digits, the way scripts write colours: 255 gives
    // #0000FF.
    std::snprintf(buf, sizeof buf, "#%06llX", static_cast<unsigned long long>(c & 0xFFFFFF));
    return buf;
}

// The grayed and checked bits are tested apart, so a grayed item with a check mark satisfies both
// "grayed" and "checked". The last return stands for "unchecked", as the parser lets no other word
// through.
bool menu_state_is(int state, const std::string& wanted) {
    if (wanted == "grayed")
        return (state & (MF_GRAYED | MF_DISABLED)) != 0;
    if (wanted == "enabled")
        return (state & (MF_GRAYED | MF_DISABLED)) == 0;
    if (wanted == "checked")
        return (state & MF_CHECKED) != 0;
    return (state & MF_CHECKED) == 0;
}

// The text matches the pattern as a whole, or equals the expected text.
bool matches(const std::string& got, const Step& s) {
    // regex_match needs the whole text, so the pattern Calc does not match "Calculator". The
    // parser has already compiled the pattern once, so its syntax is known to be good.
    return s.pattern ? std::regex_match(got, std::regex(s.text)) : got == s.text;
}

std::string expected(const Step& s) {
    return s.pattern ? "matching " + quoted(s.text) : quoted(s.text);
}

// "X Y W H" of the window's rectangle or client area, on the screen.
std::string rect_text(HWND w, bool client) {
    RECT r;
    if (client) {
        GetClientRect(w, &r);
        // A client rectangle starts at 0,0, so the screen position of that corner is added to all
        // four edges and the size stays the same. A client area of 200 by 100 whose corner is at
        // 50,60 on the screen gives "50 60 200 100".
        POINT origin{0, 0};
        ClientToScreen(w, &origin);
        r.left = static_cast<int16_t>(r.left + origin.x);
        r.top = static_cast<int16_t>(r.top + origin.y);
        r.right = static_cast<int16_t>(r.right + origin.x);
        r.bottom = static_cast<int16_t>(r.bottom + origin.y);
    } else {
        GetWindowRect(w, &r);
    }
    return std::to_string(r.left) + " " + std::to_string(r.top) + " " +
           std::to_string(r.right - r.left) + " " + std::to_string(r.bottom - r.top);
}

std::string menu_state_name(int state) {
    std::string s = (state & (MF_GRAYED | MF_DISABLED)) ? "grayed" : "enabled";
    return s + ((state & MF_CHECKED) ? " checked" : " unchecked");
}

void exit_with(int status, const std::string& /*message*/) {
    // Flushed first, so that the report is out before std::exit runs the exit handlers and static
    // destructors.
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(status);
}

// Starts the script that PIXORA_SCRIPT names on the first idle turn, when
// the application's windows are up.
const bool started_from_environment = [] {
    // Runs during static initialisation, so it only sets a hook and touches no window. The path is
    // copied into the lambda because the local is gone when the hook runs. An empty value counts
    // as unset.
    if (auto path = env_string("PIXORA_SCRIPT"); path && !path->empty())
        set_idle_hook([p = *path] { ScriptRunner::instance().start_file(p); });
    return true;
}();

} // namespace

ScriptRunner& ScriptRunner::instance() {
    static ScriptRunner runner;
    return runner;
}

// Parses into a local list first, so a bad script leaves a run in progress as it was. A good one
// replaces that run, whose finish callback is then not called. error may be null.
bool ScriptRunner::start(const std::string& text, const std::string& name,
                         pixauto::ScriptFinish finish, std::string* error) {
    std::vector<Step> steps;
    std::string why;
    if (!script::parse(text, &steps, &why)) {
        if (error != nullptr)
            *error = name + ": " + why;
        return false;
    }
    steps_ = std::move(steps);
    next_ = 0;
    name_ = name;
    finish_ = finish;
    // Makes the first turn take a new start time instead of one left by an earlier run.
    step_started_ = false;
    set_idle_hook([this] { turn(); });
    return true;
}

void ScriptRunner::start_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that could not be opened leaves the fail bit on in. An empty file does not: its
    // failed copy marks only text, and it goes on as a script without steps, which ends with
    // status 0.
    if (!in) {
        set_idle_hook({});
        std::fprintf(stderr, "pixora: cannot read the script %s\n", path.c_str());
        exit_with(1, {});
        return;
    }
    std::string error;
    // The null finish makes end exit the process with the script's status.
    if (!start(text.str(), path, nullptr, &error)) {
        set_idle_hook({});
        std::fprintf(stderr, "pixora: script %s\n", error.c_str());
        exit_with(1, {});
    }
}

// Ends the run silently, without calling finish. Clearing steps_ invalidates references to a step,
// so turn must return right after stop or end.
void ScriptRunner::stop() {
    set_idle_hook({});
    steps_.clear();
    next_ = 0;
}

void ScriptRunner::end(int status, const std::string& message) {
    // Copied and called only after stop, so that a script started by the callback is not cleared
    // again here.
    pixauto::ScriptFinish finish = finish_;
    stop();
    if (!message.empty())
        std::fprintf(stderr, "pixora: script %s\n", message.c_str());
    if (finish != nullptr)
        finish(status, message);
    else
        exit_with(status, message);
}

// The painting check: the line of the step whose effects were just
// painted, and where the pictures go (beside the script).
bool ScriptRunner::painting_checked() {
    if (!paint_check_on() || steps_.empty())
        return true;
    // Names the step that was completed last, as its effects are what has just been painted.
    // Before the first step there is none, so the first step's line is used and the message says
    // "before this step".
    const bool before_first = next_ == 0;
    const int line = steps_[before_first ? 0 : next_ - 1].line;
    std::string prefix = name_;
    if (const size_t dot = prefix.rfind('.');
        dot != std::string::npos && prefix.find('/', dot) == std::string::npos)
        prefix.resize(dot);
    prefix += ".line" + std::to_string(line);
    // Forced once all steps are done, so the final screen is compared even if nothing was drawn
    // since the last comparison.
    const std::string failure = check_painting(prefix, next_ >= steps_.size());
    if (failure.empty())
        return true;
    // end clears the steps, so the false returned after it tells turn to leave at once.
    end(1, name_ + ":" + std::to_string(line) + ": " +
               (before_first ? "before this step, " : "after this step, ") + failure);
    return false;
}

// The check stands before the step so that it judges the screen left by the previous one, before
// new input changes it.
void ScriptRunner::turn() {
    if (!painting_checked())
        return;
    if (next_ >= steps_.size()) {
        end(0, {});
        return;
    }
    const Step& step = steps_[next_];
    // A step that is not done runs again on later turns; the time is taken only on its first try,
    // so that waits measure from there.
    if (!step_started_) {
        step_started_ = true;
        started_at_ = std::chrono::steady_clock::now();
    }
    // Hands the application over to the user: stop alone neither calls finish nor exits, and steps
    // after this one are dropped.
    if (step.kind == Kind::KeepRunning) {
        stop();
        return;
    }
    std::string failure;
    const bool done = run(step, &failure);
    // Tested before done, because many cases of run return true with a failure set.
    if (!failure.empty()) {
        end(1, name_ + ":" + std::to_string(step.line) + ": " + failure);
        return;
    }
    if (done) {
        ++next_;
        step_started_ = false;
    }
}

// True means that the step needs no further turn, even if it failed; false means either a failure
// or, for a wait or pause, that it is to be asked again.
bool ScriptRunner::run(const Step& s, std::string* failure) {
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - started_at_)
                             .count();
    switch (s.kind) {
    case Kind::Click: {
        HWND w = resolve(s.target, failure);
        if (w == 0)
            return false;
        // Pressed only after resolve has succeeded, so the early return above cannot leave keys
        // held down; the release below undoes it.
        pixauto::hold_modifiers(s.modifiers, true);
        if (s.has_point) {
            const auto [x, y] = s.points[0];
            if (s.count == 2)
                pixauto::double_click_at(w, x, y);
            else
                pixauto::click_at(w, x, y, s.button);
        } else if (s.count == 2) {
            // Takes no button, as the parser gives a count of 2 only together with the left
            // button.
            pixauto::double_click(w);
        } else {
            pixauto::click(w, s.button);
        }
        pixauto::hold_modifiers(s.modifiers, false);
        return true;
    }
    case Kind::Drag: {
        HWND w = resolve(s.target, failure);
        if (w == 0)
            return false;
        const POINT from{static_cast<int16_t>(s.points[0].first),
                         static_cast<int16_t>(s.points[0].second)};
        const POINT to{static_cast<int16_t>(s.points[1].first),
                       static_cast<int16_t>(s.points[1].second)};
        pixauto::hold_modifiers(s.modifiers, true);
        pixauto::drag(w, from, to);
        pixauto::hold_modifiers(s.modifiers, false);
        return true;
    }
    case Kind::Move: {
        HWND w = resolve(s.target, failure);
        if (w == 0)
            return false;
        POINT p{static_cast<int16_t>(s.points[0].first), static_cast<int16_t>(s.points[0].second)};
        // The script gives a client point of the target, while move_mouse is handed the converted
        // screen point.
        ClientToScreen(w, &p);
        pixauto::move_mouse(p.x, p.y);
        return true;
    }
    case Kind::Type:
        pixauto::type_text(s.text.c_str());
        return true;
    case Kind::Key:
        if (!pixauto::press_key_named(s.text.c_str()))
            *failure = "expected a key name, found " + quoted(s.text);
        return true;
    case Kind::Menu: {
        HWND w = resolve(s.target, failure);
        if (w != 0 && !pixauto::pick_menu(w, s.path))
            *failure = "expected menu item " + join(s.path) + ", found none";
        return true;
    }
    case Kind::Answer:
        if (!pixauto::answer_message_box(s.text.c_str()))
            *failure = "expected a button name, found " + quoted(s.text);
        return true;
    case Kind::Screenshot:
        if (!pixauto::screenshot(s.text.c_str()))
            *failure = "expected to write the screenshot " + quoted(s.text) + ", could not";
        return true;
    case Kind::Wait: {
        // The state is tested before the time, so a window that appears on the very turn the limit
        // runs out still passes. With a limit of 0 the step fails on its first turn unless the
        // state already holds.
        const bool there = window_exists(s.target) != 0;
        if (there == s.present)
            return true;
        if (elapsed >= s.timeout_ms)
            *failure = "expected " + s.target.describe() + (s.present ? "" : " to go") +
                       " within " + std::to_string(s.timeout_ms) + " ms, found " +
                       (there ? "it still there" : "none");
        return false;
    }
    case Kind::Pause:
        // "wait 0" is done on its first turn.
        return elapsed >= s.number;
    case Kind::ExpectWindow: {
        const bool there = window_exists(s.target) != 0;
        if (there != s.present)
            *failure = std::string("expected ") + (s.present ? "" : "no ") + s.target.describe() +
                       ", found " + (there ? "one" : "none");
        return true;
    }
    case Kind::ExpectText: {
        HWND w = resolve(s.target, failure);
        if (w == 0)
            return false;
        const std::string got = pixauto::window_text(w);
        if (!matches(got, s))
            *failure = "expected text " + expected(s) + ", found " + quoted(got);
        return true;
    }
    case Kind::ExpectRect: {
        HWND w = resolve(s.target, failure);
        if (w == 0)
            return false;
        const std::string got = rect_text(w, s.client);
        if (!matches(got, s))
            *failure = std::string("expected ") + (s.client ? "client area " : "rectangle ") +
                       expected(s) + ", found " + quoted(got);
        return true;
    }
    case Kind::ExpectCheck: {
        HWND w = resolve(s.target, failure);
        if (w == 0)
            return false;
        const int got = pixauto::check_state(w);
        if (got != s.number)
            *failure = "expected check state " + std::to_string(s.number) + ", found " +
                       std::to_string(got);
        return true;
    }
    case Kind::ExpectSelection: {
        HWND w = resolve(s.target, failure);
        if (w == 0)
            return false;
        const int got = pixauto::list_selection(w);
        if (got != s.number)
            *failure =
                "expected selection " + std::to_string(s.number) + ", found " + std::to_string(got);
        return true;
    }
    case Kind::ExpectItems: {
        HWND w = resolve(s.target, failure);
        if (w == 0)
            return false;
        const auto got = pixauto::list_items(w);
        // Compares the number, order and text of the items, so the same items in another order
        // fail.
        if (got != s.values)
            *failure = "expected items " + join(s.values) + ", found " + join(got);
        return true;
    }
    case Kind::ExpectMenu: {
        HWND w = resolve(s.target, failure);
        if (w == 0)
            return false;
        const int state = pixauto::menu_item_state(w, s.path);
        // Tested before the bits, since a negative state such as -1 has every flag bit set and
        // would pass for grayed and checked.
        if (state < 0)
            *failure = "expected menu item " + join(s.path) + ", found none";
        else if (!menu_state_is(state, s.text))
            *failure = "expected menu item " + join(s.path) + " " + s.text + ", found " +
                       menu_state_name(state);
        return true;
    }
    case Kind::ExpectPixel: {
        POINT p{static_cast<int16_t>(s.points[0].first), static_cast<int16_t>(s.points[0].second)};
        if (s.has_point) {
            HWND w = resolve(s.target, failure);
            if (w == 0)
                return false;
            // Without has_point the numbers are already a screen position and stay as they are.
            ClientToScreen(w, &p);
        }
        const int64_t got = pixauto::pixel(p.x, p.y);
        // A negative value is reported apart, because colour masks it and would show -1 as
        // #FFFFFF.
        if (got != s.number)
            *failure = "expected pixel " + colour(s.number) + ", found " +
                       (got < 0 ? std::string("none (outside the screen)") : colour(got));
        return true;
    }
    case Kind::ExpectTranscript: {
        // One line that contains the text anywhere is enough; the comparison is case-sensitive and
        // takes the text literally, not as a pattern.
        for (const std::string& line : Transcript::instance().lines())
            if (line.find(s.text) != std::string::npos)
                return true;
        *failure = "expected a transcript line with " + quoted(s.text) + ", found none";
        return true;
    }
    // turn handles this kind before it calls run; the case keeps the switch complete.
    case Kind::KeepRunning:
        return true;
    }
    return true;
}

} // namespace pix

namespace pixauto {

// With a null finish the whole process exits when the script ends or fails. False means that the
// text did not parse and nothing was started.
bool start_script(const std::string& text, const std::string& name, ScriptFinish finish,
                  std::string* error) {
    return pix::ScriptRunner::instance().start(text, name, finish, error);
}

void stop_script(void) {
    pix::ScriptRunner::instance().stop();
}

} // namespace pixauto

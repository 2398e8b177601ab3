// Scenario scripts: the text of SCRIPT.md turned into steps. One step is an
// action (click, type, key, menu, answer, screenshot ...), a wait for a
// window, or an expectation.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pixplat/types.h"

namespace pix::script {

// One word of a line: a bare word, a quoted text, '=' or '~'.
struct Token {
    enum class Kind { Word, Text, Equals, Matches } kind = Kind::Word;
    std::string value;
};

// A window, and optionally a control in it. The window is a title (of a
// top-level window, else of a child window such as a view), a class, or
// the active window; the control an id or a text.
struct Target {
    bool active = false;
    std::string title;
    std::string class_name; // instead of the title
    std::optional<int> id;
    std::optional<std::string> text;
    bool has_control() const { return id || text; }
    std::string describe() const;
};

struct Step {
    enum class Kind {
        Click,      // button: 0 left, 1 right; count 2 for a double click
        Drag,       // points[0] to points[1]
        Move,       // points[0]
        Type,       // text
        Key,        // text: the key name
        Menu,       // path
        Answer,     // text: the button
        Screenshot, // text: the file
        Wait,       // for the window of target (present = false: for it to go)
        Pause,      // ms
        ExpectWindow,
        ExpectText,
        ExpectCheck,
        ExpectMenu,  // path; text: "grayed", "enabled", "checked" or "unchecked"
        ExpectPixel, // points[0]; number: the colour
        ExpectRect,  // text: "X Y W H" or a pattern; client: the client area
        ExpectTranscript,
        ExpectItems,
        ExpectSelection,
        KeepRunning,
    } kind = Kind::Click;
    int line = 0;
    Target target;
    int button = 0;
    int count = 1;
    unsigned modifiers = 0; // keys held during a click or drag (pixauto::kShift ...)
    bool pattern = false;   // text is a regular expression the whole value must match
    bool client = false;
    bool has_point = false; // a client point of the target (else the centre, or the screen)
    std::vector<std::pair<int, int>> points;
    std::string text;
    std::vector<std::string> path;
    std::vector<std::string> values;
    long number = 0;
    bool present = true;
    int timeout_ms = 5000;
};

// Splits one line into tokens; false (with the reason) for an unfinished
// quoted text or a bad escape.
bool tokenize(const std::string& line, std::vector<Token>* out, std::string* error);
// Parses the whole text; false with "line N: reason" in *error.
PIXAPI bool parse(const std::string& text, std::vector<Step>* out, std::string* error);

} // namespace pix::script

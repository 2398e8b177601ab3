// The scenario script language: tokens, then one step per line.
#include "automation/script.h"

#include <charconv>
#include <regex>
#include <sstream>

#include "pixplat/automation.h"

namespace pix::script {

namespace {

using Kind = Step::Kind;

// Converts the whole of s or fails. The end pointer must be reached, so "12x" is refused although
// 12 has by then been stored in *out; use *out only after true. std::from_chars takes a leading
// '-' but no '+' and no blanks, and a number too large for a long is an error.
bool parse_int(const std::string& s, long* out, int base = 10) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, *out, base);
    return ec == std::errc() && p == end && !s.empty();
}

// Reads the tokens of one line from a position on.
class Line {
  public:
    explicit Line(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

    bool done() const { return pos_ == tokens_.size(); }
    // Null at the end of the line, so the readers below test the pointer before the kind.
    const Token* peek() const { return done() ? nullptr : &tokens_[pos_]; }
    // Consumes the token only when it is this bare word. The other readers keep the same rule: on
    // false pos_ stays, which lets a caller try one form after another at the same place. A quoted
    // "active" is a Text token and does not match, so it can still be a window title.
    bool word(const char* w) {
        if (const Token* t = peek(); t && t->kind == Token::Kind::Word && t->value == w) {
            ++pos_;
            return true;
        }
        return false;
    }
    bool text(std::string* out) {
        if (const Token* t = peek(); t && t->kind == Token::Kind::Text) {
            *out = t->value;
            ++pos_;
            return true;
        }
        return false;
    }
    bool number(long* out) {
        if (const Token* t = peek();
            t && t->kind == Token::Kind::Word && parse_int(t->value, out)) {
            ++pos_;
            return true;
        }
        return false;
    }
    bool equals() { return punctuation(Token::Kind::Equals); }
    bool matches() { return punctuation(Token::Kind::Matches); }
    // Any bare word.
    bool any_word(std::string* out) {
        if (const Token* t = peek(); t && t->kind == Token::Kind::Word) {
            *out = t->value;
            ++pos_;
            return true;
        }
        return false;
    }

  private:
    bool punctuation(Token::Kind kind) {
        if (const Token* t = peek(); t && t->kind == kind) {
            ++pos_;
            return true;
        }
        return false;
    }

    std::vector<Token> tokens_;
    // Index of the next unread token. It moves only after peek gave a token, so it never passes
    // tokens_.size(), which means the end of the line.
    size_t pos_ = 0;
};

// Thrown by the parsing helpers and caught in parse, which puts the line number before the reason.
// No helper has to hand an error back through its callers.
struct Failure {
    std::string reason;
};

// False means that no token was consumed and the caller words the error. After "class" no other
// reading is possible, so a missing name throws at once.
bool window_of(Line& l, Target* t) {
    if (l.word("active")) {
        t->active = true;
        return true;
    }
    if (l.word("class")) {
        if (!l.text(&t->class_name))
            throw Failure{"a class name in quotes is needed after \"class\""};
        return true;
    }
    return l.text(&t->title);
}

// Whether the next word begins a window.
bool window_next(const Line& l) {
    // Only looks, so that target can read the same token afterwards. A number is a Word too, hence
    // the comparison of the value: in "pixel 3 4" the 3 must not be taken for a window.
    const Token* t = l.peek();
    return t != nullptr &&
           (t->kind == Token::Kind::Text ||
            (t->kind == Token::Kind::Word && (t->value == "active" || t->value == "class")));
}

// A window and, when given, a control: #id or a text.
void target(Line& l, Target* t) {
    if (!window_of(l, t))
        throw Failure{"a window title in quotes, \"class\" and a name, or \"active\" is needed"};
    if (const Token* tok = l.peek();
        tok && tok->kind == Token::Kind::Word && tok->value.size() > 1 && tok->value[0] == '#') {
        long id = 0;
        // Ids are held to 16 bits: #65535 passes, #65536 and #-1 are refused.
        if (!parse_int(tok->value.substr(1), &id) || id < 0 || id > 0xFFFF)
            throw Failure{"bad control id " + tok->value};
        t->id = static_cast<int>(id);
        // The peek above did not move the position, so this any_word consumes the #id itself.
        // Without it the token would still be unread and would trip the next reader.
        std::string skipped;
        l.any_word(&skipped);
        return;
    }
    // The control is optional, and t->text is set only when a second quoted text follows. An empty
    // "" counts as given, because the optional then holds a value and has_control() is true.
    std::string control;
    if (l.text(&control))
        t->text = control;
}

long need_number(Line& l, const char* what) {
    long n = 0;
    if (!l.number(&n))
        throw Failure{std::string("a number is needed for ") + what};
    return n;
}

std::string need_text(Line& l, const char* what) {
    std::string s;
    if (!l.text(&s))
        throw Failure{std::string("a quoted text is needed for ") + what};
    return s;
}

void need_equals(Line& l) {
    if (!l.equals())
        throw Failure{"'=' and the expected value are needed"};
}

// Whether every number a pattern holds after '\' (a back-reference) or in
// braces (a repeat count) has at most max_digits digits. The regular
// expression library reads these into a long without a check, so that a
// longer number overflows while the pattern is compiled.
bool pattern_numbers_fit(const std::string& p, size_t max_digits) {
    // Counts the digits from at onwards. The bound is tested first, so at may equal p.size(), as
    // it does after a trailing backslash.
    auto run_fits = [&](size_t at) {
        size_t n = 0;
        while (at + n < p.size() && p[at + n] >= '0' && p[at + n] <= '9')
            ++n;
        return n <= max_digits;
    };
    for (size_t i = 0; i < p.size(); ++i) {
        if (p[i] == '\\') {
            // Steps onto the escaped character, and the loop then steps past it, so the brace in
            // \{ does not start a repeat count. With max_digits 6, \1234567 has a run of seven
            // digits and fails.
            if (!run_fits(++i))
                return false;
        } else if (p[i] == '{') {
            // A number starts right after '{' or ','. In {2,1000000} the run at 2 has one digit
            // and passes, while the run after the comma has seven and fails. An unclosed brace is
            // scanned to the end of the pattern.
            for (size_t j = i + 1; j < p.size() && p[j] != '}'; ++j)
                if ((p[j - 1] == '{' || p[j - 1] == ',') && !run_fits(j))
                    return false;
        }
    }
    return true;
}

// "= VALUE" or "~ PATTERN" (a regular expression that the whole value
// must match): true for a pattern, which is checked here.
bool equals_or_matches(Line& l, Step& s) {
    if (!l.matches()) {
        need_equals(l);
        return false;
    }
    s.pattern = true;
    s.text = need_text(l, "the pattern");
    // Has to stand before the std::regex below, which already reads these numbers while it is
    // built.
    if (!pattern_numbers_fit(s.text, 6))
        throw Failure{"a bad pattern \"" + s.text + "\""};
    // Compiled only as a test, so that a bad pattern is reported with its line before the first
    // step runs. parse catches Failure and nothing else, so the regex_error is turned into one
    // here.
    try {
        std::regex check(s.text);
    } catch (const std::regex_error&) {
        throw Failure{"a bad pattern \"" + s.text + "\""};
    }
    return true;
}

// "with Shift", "with Ctrl+Shift": keys held during a click or drag.
void held_keys(Line& l, Step& s) {
    if (!l.word("with"))
        return;
    // "Ctrl+Shift" is one token because '+' does not end a word in tokenize. Written with blanks
    // around the '+', only "Ctrl" would be read here and the rest refused at the end of the line.
    std::string keys;
    if (!l.any_word(&keys))
        throw Failure{"the keys to hold are needed after \"with\""};
    if (!pixauto::parse_modifiers(keys.c_str(), &s.modifiers))
        throw Failure{"Shift, Ctrl or Alt (joined by +) is expected after \"with\""};
}

std::pair<int, int> point(Line& l) {
    const long x = need_number(l, "x");
    const long y = need_number(l, "y");
    // Keeps both numbers within int16_t, to which the runner casts several of these points without
    // a further test.
    if (x < -32768 || x > 32767 || y < -32768 || y > 32767)
        throw Failure{"a point out of range"};
    return {static_cast<int>(x), static_cast<int>(y)};
}

// Fills the step from what follows "expect". The first word picks the branch, which then reads its
// operands from left to right; leftover tokens are left to the check at the end of parse_line.
void expectation(Line& l, Step& s) {
    if (l.word("no")) {
        if (!l.word("window"))
            throw Failure{"\"expect no\" is followed by \"window\""};
        s.kind = Kind::ExpectWindow;
        s.present = false;
        if (!window_of(l, &s.target))
            throw Failure{"a window title is needed"};
    } else if (l.word("window")) {
        s.kind = Kind::ExpectWindow;
        if (!window_of(l, &s.target))
            throw Failure{"a window title is needed"};
    } else if (l.word("text")) {
        s.kind = Kind::ExpectText;
        target(l, &s.target);
        if (!equals_or_matches(l, s))
            s.text = need_text(l, "the text");
    } else if (const bool client = l.word("client"); client || l.word("rect")) {
        // Both words share this branch and client tells them apart. After '=' the numbers are
        // written in the form that rect_text in the runner builds, since the two are compared as
        // text: 010 20 300 200 becomes "10 20 300 200".
        s.kind = Kind::ExpectRect;
        s.client = client;
        target(l, &s.target);
        if (!equals_or_matches(l, s)) {
            const auto [x, y] = point(l);
            const long w = need_number(l, "the width");
            const long h = need_number(l, "the height");
            s.text = std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " +
                     std::to_string(h);
        }
    } else if (l.word("check")) {
        s.kind = Kind::ExpectCheck;
        target(l, &s.target);
        need_equals(l);
        s.number = need_number(l, "the check state");
    } else if (l.word("selection")) {
        s.kind = Kind::ExpectSelection;
        target(l, &s.target);
        need_equals(l);
        s.number = need_number(l, "the selected index");
    } else if (l.word("items")) {
        s.kind = Kind::ExpectItems;
        target(l, &s.target);
        need_equals(l);
        // No text after '=' leaves values empty, which expects an empty list.
        std::string v;
        while (l.text(&v))
            s.values.push_back(v);
    } else if (l.word("menu")) {
        s.kind = Kind::ExpectMenu;
        if (!window_of(l, &s.target))
            throw Failure{"a window title is needed"};
        // window_of has already taken the window, so the quoted texts up to '=' are the path:
        // "App" "Edit" "Paste" gives the path Edit, Paste.
        std::string p;
        while (l.text(&p))
            s.path.push_back(p);
        if (s.path.empty())
            throw Failure{"a menu path is needed"};
        need_equals(l);
        // Checked here because menu_state_is in the runner takes whatever is not one of the first
        // three words for "unchecked".
        if (!l.any_word(&s.text) || (s.text != "grayed" && s.text != "enabled" &&
                                     s.text != "checked" && s.text != "unchecked"))
            throw Failure{"grayed, enabled, checked or unchecked is expected"};
    } else if (l.word("pixel")) {
        s.kind = Kind::ExpectPixel;
        // A window's or control's client coordinates, or the screen's.
        if (window_next(l)) {
            target(l, &s.target);
            s.has_point = true;
        }
        s.points.push_back(point(l));
        need_equals(l);
        // The six characters after '#' are read in base 16: #FF8000 gives 0xFF8000, which is
        // 16744448.
        std::string c;
        if (!l.any_word(&c) || c.size() != 7 || c[0] != '#' ||
            !parse_int(c.substr(1), &s.number, 16))
            throw Failure{"a colour #RRGGBB is expected"};
    } else if (l.word("transcript")) {
        s.kind = Kind::ExpectTranscript;
        s.text = need_text(l, "the transcript text");
    } else {
        throw Failure{"unknown expectation"};
    }
}

// The verb picks the kind and the operands to read. Fields that a line does not mention keep the
// defaults of Step, such as present = true.
Step parse_line(Line& l, int number) {
    Step s;
    s.line = number;
    std::string verb;
    if (!l.any_word(&verb))
        throw Failure{"a step starts with a word"};
    if (verb == "click" || verb == "rclick" || verb == "dblclick") {
        s.kind = Kind::Click;
        s.button = verb == "rclick" ? 1 : 0;
        s.count = verb == "dblclick" ? 2 : 1;
        target(l, &s.target);
        if (l.word("at")) {
            s.has_point = true;
            s.points.push_back(point(l));
        }
        held_keys(l, s);
    } else if (verb == "drag") {
        s.kind = Kind::Drag;
        target(l, &s.target);
        s.points.push_back(point(l));
        s.points.push_back(point(l));
        held_keys(l, s);
    } else if (verb == "move") {
        s.kind = Kind::Move;
        target(l, &s.target);
        s.points.push_back(point(l));
    } else if (verb == "type") {
        s.kind = Kind::Type;
        s.text = need_text(l, "the text to type");
    } else if (verb == "key") {
        s.kind = Kind::Key;
        if (!l.any_word(&s.text))
            throw Failure{"a key name is needed"};
    } else if (verb == "menu") {
        s.kind = Kind::Menu;
        if (!window_of(l, &s.target))
            throw Failure{"a window title is needed"};
        std::string p;
        while (l.text(&p))
            s.path.push_back(p);
        if (s.path.empty() || s.path.size() > 2)
            throw Failure{"a menu path of one or two items is needed"};
    } else if (verb == "answer") {
        s.kind = Kind::Answer;
        if (!l.any_word(&s.text))
            throw Failure{"a button name is needed"};
    } else if (verb == "screenshot") {
        s.kind = Kind::Screenshot;
        s.text = need_text(l, "the file name");
    } else if (verb == "wait") {
        // Holds either the pause or the optional time limit of a window wait, so the one range
        // test below serves both. With no limit given it stays 0 and passes, and timeout_ms keeps
        // its default of 5000.
        long ms = 0;
        if (l.number(&ms)) {
            s.kind = Kind::Pause;
            s.number = ms;
        } else {
            s.kind = Kind::Wait;
            if (l.word("gone"))
                s.present = false;
            else if (!l.word("window"))
                throw Failure{"\"wait\" is followed by a time, \"window\" or \"gone\""};
            if (!window_of(l, &s.target))
                throw Failure{"a window title is needed"};
            if (l.number(&ms))
                s.timeout_ms = static_cast<int>(ms);
        }
        if (ms < 0 || ms > 600000)
            throw Failure{"a time of 0 to 600000 ms is expected"};
    } else if (verb == "expect") {
        expectation(l, s);
    } else if (verb == "keep") {
        if (!l.word("running"))
            throw Failure{"\"keep\" is followed by \"running\""};
        s.kind = Kind::KeepRunning;
    } else {
        throw Failure{"unknown step \"" + verb + "\""};
    }
    // Leftover tokens are an error, so that a mistyped operand is not silently dropped: type "a"
    // "b" fails at b. peek cannot be null here because done() was false.
    if (!l.done())
        throw Failure{"unexpected \"" + l.peek()->value + "\" at the end"};
    return s;
}

} // namespace

std::string Target::describe() const {
    // Active goes before class and class before title, the order in which the runner's
    // window_exists searches, so a message names what was looked for. Likewise an id goes before a
    // text.
    std::string out = active                ? "the active window"
                      : !class_name.empty() ? "a window of class \"" + class_name + "\""
                                            : "window \"" + title + "\"";
    if (id)
        out += " control #" + std::to_string(*id);
    else if (text)
        out += " control \"" + *text + "\"";
    return out;
}

// Reads from left to right; '=', '~' and '"' end a word even without a blank, so x=5 gives three
// tokens. The error carries no line number, which parse adds, and on false *out keeps the tokens
// read so far.
bool tokenize(const std::string& line, std::vector<Token>* out, std::string* error) {
    out->clear();
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // '\r' counts as a blank because std::getline leaves it at the end of a line that ends in
        // CR LF.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '=') {
            out->push_back({Token::Kind::Equals, "="});
            ++i;
        } else if (c == '~') {
            out->push_back({Token::Kind::Matches, "~"});
            ++i;
        } else if (c == '"') {
            std::string text;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d == '\\') {
                    // A backslash as the last character leaves closed false, so it ends in the
                    // "not closed" error instead of a read past the end.
                    if (i == line.size())
                        break;
                    const char e = line[i++];
                    // An escaped quote goes into the text without reaching the closing test above:
                    // "a\"b" gives a"b. A literal backslash must be doubled.
                    if (e == 'n')
                        d = '\n';
                    else if (e == 't')
                        d = '\t';
                    else if (e == '"' || e == '\\')
                        d = e;
                    else {
                        *error = std::string("unknown escape \\") + e;
                        return false;
                    }
                }
                text += d;
            }
            if (!closed) {
                *error = "a quoted text is not closed";
                return false;
            }
            out->push_back({Token::Kind::Text, std::move(text)});
        } else {
            const size_t start = i;
            // Consumes at least one character, since the branches above have taken every character
            // that stops this loop; the outer loop therefore always advances.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '=' &&
                   line[i] != '~' && line[i] != '"' && line[i] != '\r')
                ++i;
            out->push_back({Token::Kind::Word, line.substr(start, i - start)});
        }
    }
    return true;
}

// Stops at the first bad line. *out then still holds the steps before it, so a caller must not use
// it after false.
bool parse(const std::string& text, std::vector<Step>* out, std::string* error) {
    out->clear();
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before blank lines and comments are skipped, so the number is that of the line
        // in the text, from 1.
        ++number;
        const size_t first = line.find_first_not_of(" \t\r");
        // Only a '#' that comes first on the line makes a comment; further on it begins a control
        // id or a colour.
        if (first == std::string::npos || line[first] == '#')
            continue;
        std::vector<Token> tokens;
        std::string why;
        if (!tokenize(line, &tokens, &why)) {
            *error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
        Line l(std::move(tokens));
        try {
            out->push_back(parse_line(l, number));
        } catch (const Failure& f) {
            *error = "line " + std::to_string(number) + ": " + f.reason;
            return false;
        }
    }
    return true;
}

} // namespace pix::script

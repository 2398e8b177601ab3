#include "kernel/inifile.h"

#include "kernel/dospath.h"

namespace pix {

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back()))
        s.remove_suffix(1);
    return s;
}

} // namespace

IniFile::IniFile(std::string_view text) {
    bool eol_seen = false;
    while (!text.empty()) {
        size_t nl = text.find('\n');
        Line line;
        if (nl == std::string_view::npos) {
            // The last line: a CR that ends it is a line ending that lost
            // its LF, not a part of the value.
            line.text = text;
            if (line.text.back() == '\r') {
                line.text.pop_back();
                line.eol = "\r";
            }
            text = {};
        } else {
            line.text = text.substr(0, nl);
            line.eol = "\n";
            if (!line.text.empty() && line.text.back() == '\r') {
                line.text.pop_back();
                line.eol = "\r\n";
            }
            text.remove_prefix(nl + 1);
            if (!eol_seen) {
                eol_ = line.eol;
                eol_seen = true;
            }
        }
        lines_.push_back(std::move(line));
    }
}

// The views in the result point into the line, so they are good only until that line is changed,
// moved or destroyed.
IniFile::Parsed IniFile::parse(const std::string& line) {
    Parsed p;
    std::string_view s = trim(line);
    // An overlong section line must still end the section before it, or the entries below it would
    // be taken for that section's.
    if (line.size() > kMaxLine) {
        if (!s.empty() && s.front() == '[') {
            p.kind = Kind::Section;
            p.unusable = true;
        }
        return p;
    }
    if (s.empty() || s.front() == ';')
        return p;
    if (s.front() == '[') {
        // Text after the ']' is ignored. A line without a ']' is no section, so the current
        // section goes on past it.
        size_t close = s.find(']');
        if (close == std::string_view::npos)
            return p;
        p.kind = Kind::Section;
        p.name = trim(s.substr(1, close - 1));
        return p;
    }
    // The first '=' divides the line: in "Key = a=b" eq is 4, value_pos moves from 5 to 6 over the
    // blank, and the value is "a=b".
    size_t eq = line.find('=');
    if (eq == std::string::npos)
        return p;
    std::string_view key = trim(std::string_view(line).substr(0, eq));
    if (key.empty())
        return p;
    p.kind = Kind::Entry;
    p.name = key;
    p.value_pos = eq + 1;
    while (p.value_pos < line.size() && is_blank(line[p.value_pos]))
        ++p.value_pos;
    p.value = trim(std::string_view(line).substr(p.value_pos));
    return p;
}

bool IniFile::is_section(const Parsed& p, std::string_view section) {
    return p.kind == Kind::Section && !p.unusable && equal_ignoring_case(p.name, trim(section));
}

// Sections of the same name act as one: a key missing from the first is still looked for in the
// later ones.
std::optional<std::string> IniFile::get(std::string_view section, std::string_view key) const {
    key = trim(key);
    bool inside = false;
    for (const Line& line : lines_) {
        Parsed p = parse(line.text);
        if (p.kind == Kind::Section)
            inside = is_section(p, section);
        else if (inside && p.kind == Kind::Entry && equal_ignoring_case(p.name, key))
            return std::string(p.value);
    }
    return std::nullopt;
}

void IniFile::set(std::string_view section, std::string_view key, std::string_view value) {
    key = trim(key);
    value = trim(value);
    bool inside = false;
    bool first_section_done = false;
    size_t insert_after = lines_.size(); // the last line of the first such section's entries
    for (size_t i = 0; i < lines_.size(); ++i) {
        Line& line = lines_[i];
        Parsed p = parse(line.text);
        if (p.kind == Kind::Section) {
            if (inside)
                first_section_done = true;
            inside = is_section(p, section);
            if (inside && insert_after == lines_.size())
                insert_after = i;
            continue;
        }
        if (!inside || p.kind != Kind::Entry)
            continue;
        if (equal_ignoring_case(p.name, key)) {
            // The key keeps its spelling and the layout around the '='.
            line.text = line.text.substr(0, p.value_pos) + std::string(value);
            return;
        }
        if (!first_section_done)
            insert_after = i;
    }

    Line entry{std::string(key) + '=' + std::string(value), eol_};
    if (insert_after < lines_.size()) {
        end_line(lines_[insert_after]);
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insert_after) + 1,
                      std::move(entry));
        return;
    }
    if (!lines_.empty()) {
        end_line(lines_.back());
        if (!trim(lines_.back().text).empty())
            lines_.push_back(Line{"", eol_});
    }
    lines_.push_back(Line{'[' + std::string(trim(section)) + ']', eol_});
    lines_.push_back(std::move(entry));
}

void IniFile::end_line(Line& line) const {
    if (line.eol.empty())
        line.eol = eol_;
    else if (line.eol == "\r")
        line.eol = "\r\n";
}

void IniFile::remove(std::string_view section, std::string_view key) {
    key = trim(key);
    bool inside = false;
    std::vector<Line> kept;
    kept.reserve(lines_.size());
    for (Line& line : lines_) {
        Parsed p = parse(line.text);
        if (p.kind == Kind::Section)
            inside = is_section(p, section);
        else if (inside && p.kind == Kind::Entry && equal_ignoring_case(p.name, key))
            continue;
        // Moving the line comes after the last use of p, whose views point into it.
        kept.push_back(std::move(line));
    }
    lines_ = std::move(kept);
}

// With no changes made, this gives back exactly the text the constructor was given.
std::string IniFile::text() const {
    std::string out;
    for (const Line& line : lines_) {
        out += line.text;
        out += line.eol;
    }
    return out;
}

} // namespace pix

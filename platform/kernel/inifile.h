// The text of an INI file such as WIN.INI: "[section]" lines and
// "key=value" lines, sections and keys matched without regard to case,
// whitespace around names and values trimmed. Changes keep every other line
// as it was: comments, order, spelling, line endings. A line that is too
// long, or neither a section nor "key=value", is kept and otherwise ignored.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pix {

class IniFile {
  public:
    static constexpr size_t kMaxLine = 4096;

    explicit IniFile(std::string_view text);

    // The value of the first such key in a section of that name.
    std::optional<std::string> get(std::string_view section, std::string_view key) const;
    // Replaces the key's value in place, or adds the key at the end of the
    // section, or the section at the end of the file.
    void set(std::string_view section, std::string_view key, std::string_view value);
    // Removes every line of the key in sections of that name.
    void remove(std::string_view section, std::string_view key);

    std::string text() const;

  private:
    struct Line {
        std::string text; // without its line ending
        std::string eol;  // "\n", "\r\n", or for the last line "\r" or ""
    };
    enum class Kind { Other, Section, Entry };
    struct Parsed {
        Kind kind = Kind::Other;
        std::string_view name;  // section or key
        std::string_view value; // of an entry
        size_t value_pos = 0;   // where the value starts in the line
        bool unusable = false;  // a section line too long to read: it ends
                                // the section before it and matches nothing
    };
    static Parsed parse(const std::string& line);
    static bool is_section(const Parsed& p, std::string_view section);
    // Gives a line that gets a line after it a whole line ending.
    void end_line(Line& line) const;

    std::vector<Line> lines_;
    std::string eol_ = "\n"; // for new lines: the file's own line ending
};

} // namespace pix

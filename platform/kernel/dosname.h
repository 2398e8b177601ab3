// DOS 8.3 names and the patterns of a directory search.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace pix {

// The DOS name of a host name: the name in capitals when it is a valid 8.3
// name (a name of 1 to 8 characters, optionally a dot and an extension of 1
// to 3, only characters that DOS allows), nothing otherwise. A leading dot,
// which marks a hidden file on the host, counts as the first character of
// the name. "." and ".." are themselves.
std::optional<std::string> dos_short_name(std::string_view host_name);

// A search pattern in the fixed 8 + 3 form that DOS matches names in: '*'
// fills the rest of its part with '?', '?' matches any character or none,
// characters past a part's length are dropped. So "*.*" matches every name,
// "*.PXF" every name with that extension, and "*" only names without one.
class DosPattern {
  public:
    explicit DosPattern(std::string_view pattern);
    // dos_name: a name as dos_short_name gives it.
    bool matches(std::string_view dos_name) const;

  private:
    using Fields = std::array<char, 11>;
    static Fields fields_of(std::string_view name, bool pattern);
    Fields fields_;
};

} // namespace pix

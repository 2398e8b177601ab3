// The emulator's command line, parsed once into one record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace jx100 {

// An injected fault. Byte numbers count every byte received from the host
// over the whole session, from 1; line numbers count the line replies of
// one transfer, from 1, across the colour planes.
struct Fault {
    enum class Kind { Nak, Silent, ShortLine, MissingLine, Extra, Close };
    Kind kind;
    uint64_t at;
};

struct Options {
    std::string document;    // picture file; empty: the built-in chart
    std::string link;        // symlink to the slave side; empty: none
    std::string transcript;  // transcript file; empty: none
    std::string dump_chart;  // write the bed picture here and exit
    std::string ident;       // 16-byte identification reply
    double pace = 0.0;       // multiple of the real line rate; 0 unpaced
    uint64_t exit_after = 0; // end after this many transfers; 0 never
    std::vector<Fault> faults;
    bool exit_with_parent = false; // end when the program that started it ends
    bool help = false;
    bool version = false;
};

// The identification reply a scanner of this ROM gives.
std::string default_ident();

// Parses argv. Returns the options, or nothing with the reason in *error.
std::optional<Options> parse_options(int argc, char** argv, std::string* error);

// Turns the TEXT of --ident into the 16 reply bytes: \xNN and \\ escapes,
// padded with NUL bytes. Nothing when the text is longer than 16 bytes or
// an escape is malformed.
std::optional<std::string> ident_bytes(const std::string& text);

// The usage text.
const char* usage_text();

} // namespace jx100

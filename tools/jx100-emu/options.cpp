/*
 * Turns the argument list into an Options record, stopping at the first argument it cannot accept.
 * One loop splits each argument into a name and an optional value, settles the plain switches
 * first, then fetches a value for the rest and hands it to a small parser for counts, pace,
 * identification bytes or faults. Those parsers write their result only on success, and a failure
 * ends the whole parse with a message in the caller's error string. Both --ident and the ident=
 * fault write the same field, so the later one on the command line wins.
 */
#include "options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace jx100 {

namespace {

constexpr size_t kIdentSize = 16;

// Accepts decimal digits only, so signs, spaces and zero are refused. The limit of 18 digits,
// leading zeros included, keeps the value below 10^18, so the uint64_t arithmetic below cannot
// overflow.
bool parse_count(const std::string& text, uint64_t* out) {
    if (text.empty() || text.size() > 18)
        return false;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    if (v == 0)
        return false;
    *out = v;
    return true;
}

bool parse_pace(const std::string& text, double* out) {
    if (text.empty())
        return false;
    // strtod reports a range error through errno but never clears it, so an old error would
    // otherwise be taken for a new one.
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // The end pointer catches text with no number at all and trailing characters, as in "2x".
    if (errno != 0 || end == text.c_str() || *end != '\0')
        return false;
    // strtod also reads "nan" and "inf". NaN fails both comparisons here, so only the isfinite
    // test keeps it out.
    if (!std::isfinite(v) || v < 0.0 || v > 1e6)
        return false;
    *out = v;
    return true;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// One --fault FAULT: KIND@NUMBER, or ident=TEXT (which sets *ident).
bool parse_fault(const std::string& text, std::vector<Fault>* faults, std::string* ident,
                 std::string* error) {
    // Tested before the '@' split because the text may itself contain '@': "ident=A@5" is an
    // identification, not a fault at byte 5.
    if (text.rfind("ident=", 0) == 0) {
        const auto bytes = ident_bytes(text.substr(6));
        if (!bytes) {
            *error = "bad identification text in --fault " + text;
            return false;
        }
        *ident = *bytes;
        return true;
    }
    const size_t at = text.find('@');
    if (at == std::string::npos) {
        *error = "unknown fault '" + text + "'";
        return false;
    }
    const std::string kind = text.substr(0, at);
    uint64_t n = 0;
    // The number is checked before the kind, so "foo@x" is reported for its number. "nak@12"
    // leaves kind "nak" and n 12.
    if (!parse_count(text.substr(at + 1), &n)) {
        *error = "fault '" + text + "' needs a number of 1 or more after '@'";
        return false;
    }
    static const struct {
        const char* name;
        Fault::Kind kind;
    } kKinds[] = {
        {"nak", Fault::Kind::Nak},
        {"silent", Fault::Kind::Silent},
        {"short-line", Fault::Kind::ShortLine},
        {"missing-line", Fault::Kind::MissingLine},
        {"extra", Fault::Kind::Extra},
        {"close", Fault::Kind::Close},
    };
    for (const auto& k : kKinds) {
        if (kind == k.name) {
            // Faults add up: repeated options, even of the same kind, each append an entry.
            faults->push_back(Fault{k.kind, n});
            return true;
        }
    }
    *error = "unknown fault '" + text + "'";
    return false;
}

} // namespace

std::string default_ident() {
    std::string id = "S jx-100 V1.0B";
    // The text has 14 characters, so two NUL bytes fill it up to 16.
    id.resize(kIdentSize, '\0');
    return id;
}

// Works through the text once, adding one byte per plain character or escape. A backslash that
// starts neither escape is an error, not a literal.
std::optional<std::string> ident_bytes(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\\') {
            if (i + 1 < text.size() && text[i + 1] == '\\') {
                // c already holds the backslash, so only the second one has to be skipped.
                ++i;
            } else if (i + 3 < text.size() && text[i + 1] == 'x' && hex_digit(text[i + 2]) >= 0 &&
                       hex_digit(text[i + 3]) >= 0) {
                // For \x42 this gives 4 * 16 + 2 = 66, the letter B. The index then moves past x
                // and both digits, and the loop steps over the last one.
                c = static_cast<char>(hex_digit(text[i + 2]) * 16 + hex_digit(text[i + 3]));
                i += 3;
            } else {
                return std::nullopt;
            }
        }
        out.push_back(c);
        // The limit applies to the bytes produced, not to the text: sixteen \xNN escapes take 64
        // characters and still fit.
        if (out.size() > kIdentSize)
            return std::nullopt;
    }
    out.resize(kIdentSize, '\0');
    return out;
}

const char* usage_text() {
    return "usage: jx100-emu [--document FILE] [--link PATH] [--transcript FILE]\n"
           "                 [--ident TEXT] [--pace MULT] [--exit-after N] [--fault FAULT]...\n"
           "                 [--exit-with-parent]\n"
           "       jx100-emu --dump-chart OUT.ppm [--document FILE]\n"
           "       jx100-emu --help | --version\n"
           "  --document FILE    picture on the bed (PNG or PPM); default: the test chart\n"
           "  --link PATH        symlink PATH to the pseudo-terminal while running\n"
           "  --transcript FILE  log every exchange to FILE\n"
           "  --ident TEXT       identification reply (16 bytes, \\xNN escapes)\n"
           "  --pace MULT        send at MULT times the line rate (0: unpaced)\n"
           "  --exit-after N     end after N transfers\n"
           "  --exit-with-parent end when the program that started it ends\n"
           "  --fault FAULT      nak@N silent@N close@N (host byte N),\n"
           "                     short-line@L missing-line@L extra@L (line L), ident=TEXT\n"
           "  --dump-chart OUT   write the 800x1280 bed picture as PPM and exit\n";
}

std::optional<Options> parse_options(int argc, char** argv, std::string* error) {
    Options o;
    o.ident = default_ident();
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool has_value = false;
        if (arg.rfind("--", 0) == 0) {
            // Splits at the first '=' only, so "--fault=ident=AB" keeps "ident=AB" as its value.
            const size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
                has_value = true;
            }
        }
        if (arg == "--help" || arg == "-h") {
            if (has_value) {
                *error = "--help takes no value";
                return std::nullopt;
            }
            // Parsing goes on after --help and --version, so a bad argument later in the list
            // still fails.
            o.help = true;
            continue;
        }
        if (arg == "--version" || arg == "-V") {
            if (has_value) {
                *error = "--version takes no value";
                return std::nullopt;
            }
            o.version = true;
            continue;
        }
        if (arg == "--exit-with-parent") {
            if (has_value) {
                *error = "--exit-with-parent takes no value";
                return std::nullopt;
            }
            o.exit_with_parent = true;
            continue;
        }
        // A name added here also needs a branch below, or its value would be accepted and ignored.
        static const char* const kWithValue[] = {"--document",   "--link",  "--transcript",
                                                 "--dump-chart", "--ident", "--pace",
                                                 "--exit-after", "--fault"};
        bool known = false;
        for (const char* name : kWithValue)
            known = known || arg == name;
        if (!known) {
            *error = "unknown option '" + std::string(argv[i]) + "'";
            return std::nullopt;
        }
        if (!has_value) {
            if (i + 1 >= argc) {
                *error = arg + " needs a value";
                return std::nullopt;
            }
            // Takes the next argument whatever it looks like and advances i, so the loop does not
            // read it again as an option.
            value = argv[++i];
        }
        if (arg == "--document" || arg == "--link" || arg == "--transcript" ||
            arg == "--dump-chart") {
            // An empty name is refused because an empty string in Options means the option was not
            // given.
            if (value.empty()) {
                *error = arg + " needs a file name";
                return std::nullopt;
            }
            // The last case stands for --dump-chart, so this choice must match the names in the
            // condition above.
            std::string& slot = arg == "--document"     ? o.document
                                : arg == "--link"       ? o.link
                                : arg == "--transcript" ? o.transcript
                                                        : o.dump_chart;
            slot = value;
        } else if (arg == "--ident") {
            const auto bytes = ident_bytes(value);
            if (!bytes) {
                *error = "--ident '" + value + "': at most 16 bytes, escapes \\xNN and \\\\";
                return std::nullopt;
            }
            o.ident = *bytes;
        } else if (arg == "--pace") {
            if (!parse_pace(value, &o.pace)) {
                *error = "--pace '" + value + "': a number from 0 to 1000000";
                return std::nullopt;
            }
        } else if (arg == "--exit-after") {
            if (!parse_count(value, &o.exit_after)) {
                *error = "--exit-after '" + value + "': a count of 1 or more";
                return std::nullopt;
            }
        } else if (arg == "--fault") {
            // parse_fault has already put its own message in *error.
            if (!parse_fault(value, &o.faults, &o.ident, error))
                return std::nullopt;
        }
    }
    return o;
}

} // namespace jx100

/*
 * Plays the scanner's side of the protocol as a state machine fed one byte at a time. receive()
 * counts the byte, applies injected faults and passes it to transfer_byte while a transfer is
 * active, otherwise to idle_byte. Idle bytes collect in command_ until check_command finds them
 * complete or bad; execute then changes the scan window or starts a transfer, in which an ACK from
 * the host asks for each line. Nothing is sent here: the caller gets Effects to carry out, reports
 * the state of its output through LinkState and calls line_sent when a line has gone out. What the
 * host does wrong is logged as PROTO.
 */
#include "scanner.h"

#include <algorithm>
#include <cstdio>

namespace jx100 {

namespace {

// The longest command text the scanner buffers: a threshold command with
// four five-digit numbers is 27 characters.
constexpr size_t kMaxCommand = 40;
// Bytes of the 'extra' fault after a line reply.
constexpr uint8_t kExtraBytes[3] = {'E', 'X', 'T'};

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Bytes that cannot continue a command: they start a new one.
bool starts_command(uint8_t b) {
    // Control bytes and bytes from 0x7F up cannot occur inside a command. The 'N' of an interface
    // speed command is a letter too, but it is not in the list below, so it continues the command.
    if (b < 0x20 || b >= 0x7F)
        return true;
    switch (b) {
    case 'M':
    case 'L':
    case 'A':
    case 'C':
    case 'D':
    case 'I':
    case 'B':
    case 's':
        return true;
    default:
        return false;
    }
}

// Numbers separated by sep in text (an optional '-' and 1 to 6 digits
// each); false when the text is anything else or holds another count.
bool parse_numbers(const std::string& text, char sep, int count, int* out) {
    size_t pos = 0;
    for (int i = 0; i < count; ++i) {
        bool negative = false;
        if (pos < text.size() && text[pos] == '-') {
            negative = true;
            ++pos;
        }
        const size_t start = pos;
        int v = 0;
        // Six digits at most, so the value fits an int; a seventh is left in place and fails the
        // separator or end test. "10,-5" with count 2 gives 10 and -5. On failure, out may already
        // hold the earlier numbers.
        while (pos < text.size() && is_digit(text[pos]) && pos - start < 6)
            v = v * 10 + (text[pos++] - '0');
        if (pos == start)
            return false;
        out[i] = negative ? -v : v;
        if (i + 1 < count) {
            if (pos >= text.size() || text[pos] != sep)
                return false;
            ++pos;
        }
    }
    return pos == text.size();
}

std::string window_text(const ScanWindow& w) {
    // Four ints of up to 11 characters, three commas and the terminator take 48 bytes at most.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d,%d,%d,%d", w.left, w.width, w.top, w.height);
    return buf;
}

const char* mode_name(ScanMode m) {
    switch (m) {
    case ScanMode::Color:
        return "colour";
    case ScanMode::Gray:
        return "gray";
    case ScanMode::BlackWhite:
        return "bw";
    }
    return "?";
}

// Appends the low byte first: 1280 (0x0500) becomes 0x00 0x05. Higher bits are cut off.
void put_u16(std::vector<uint8_t>& v, unsigned x) {
    v.push_back(static_cast<uint8_t>(x & 0xFF));
    v.push_back(static_cast<uint8_t>((x >> 8) & 0xFF));
}

// Builds the one-byte ACK or NAK. Callers set host_waits for the ACK of a command byte and leave
// it clear for a NAK and for the answer to CAN.
Output answer(uint8_t b, bool host_waits) {
    Output o;
    o.kind = Output::Kind::Answer;
    o.bytes = {b};
    o.host_waits = host_waits;
    return o;
}

} // namespace

Scanner::Scanner(const Bed& bed, const Options& options, Transcript& log)
    : bed_(bed), options_(options), log_(log) {}

bool Scanner::fault_at(Fault::Kind kind, uint64_t n) const {
    return std::any_of(options_.faults.begin(), options_.faults.end(),
                       [&](const Fault& f) { return f.kind == kind && f.at == n; });
}

void Scanner::proto(const std::string& what) {
    log_.line("PROTO " + what);
}

Effects Scanner::receive(uint8_t b, const LinkState& link) {
    // Counted before anything else, so fault numbers start at 1 and bytes that arrive during
    // silence count too.
    ++received_;
    if (silent_) {
        log_.line("H> " + byte_text(b) + " (silent)");
        return {};
    }
    // Close is tested before silent, and silent before nak, so the strongest fault wins when
    // several name the same byte. Neither of the first two answers the byte.
    if (fault_at(Fault::Kind::Close, received_)) {
        if (!command_.empty())
            abandon_command("the line was closed");
        log_.line("H> " + byte_text(b));
        log_.line("FAULT close@" + std::to_string(received_) + ": the line is hung up");
        Effects fx;
        fx.hang_up = true;
        return fx;
    }
    if (fault_at(Fault::Kind::Silent, received_)) {
        silent_ = true;
        if (!command_.empty())
            abandon_command("the scanner fell silent");
        log_.line("H> " + byte_text(b) + " (silent)");
        log_.line("FAULT silent@" + std::to_string(received_) +
                  ": no answer to this or any later byte");
        Effects fx;
        fx.drop_all = true;
        return fx;
    }
    const bool nak = fault_at(Fault::Kind::Nak, received_);
    // An ACK in a transfer may come early without breaking the rule below; transfer_byte judges it
    // with messages of its own.
    const bool line_request = transfer_.active && b == kAck;
    if (link.awaited_pending && !line_request)
        proto("byte " + byte_text(b) + " came before the answer to the previous byte was sent");
    if (transfer_.active)
        return transfer_byte(b, nak, link);
    return idle_byte(b, nak);
}

// Handles a byte while a transfer is active. ACK asks for a line, CAN ends the transfer, and any
// other byte abandons it and begins a command.
Effects Scanner::transfer_byte(uint8_t b, bool nak, const LinkState& link) {
    Transfer& t = transfer_;
    if (b == kAck) {
        log_.line("H> " + byte_text(b));
        // The refusal leaves served alone, so the next ACK asks for the same line again.
        if (nak) {
            log_.line("S< NAK");
            log_.line("FAULT nak@" + std::to_string(received_) + ": line request refused");
            Effects fx;
            fx.out.push_back(answer(kNak, false));
            return fx;
        }
        if (t.served < t.lines) {
            // The previous line is still going out. One early request is remembered and served by
            // line_sent; further ones are logged and ignored, so requests do not pile up.
            if (link.line_pending) {
                if (t.early_request) {
                    proto("ACK for another line while line " + std::to_string(t.served) +
                          " was still being sent: ignored");
                } else {
                    proto("ACK for line " + std::to_string(t.served + 1) + " came before line " +
                          std::to_string(t.served) + " was sent in full");
                    t.early_request = true;
                }
                return {};
            }
            return serve_line();
        }
        // Here all lines are served. The first ACK is expected and only noted; later ones are
        // logged as errors. The transfer stays active until CAN or another byte ends it.
        if (!t.closing_ack) {
            // The ACK that follows the last line: nothing more is sent.
            t.closing_ack = true;
            if (link.line_pending)
                proto("ACK after the last line came before line " + std::to_string(t.served) +
                      " was sent in full");
            return {};
        }
        proto("ACK with no line due: all " + std::to_string(t.lines) + " lines were sent");
        return {};
    }
    if (b == kCan) {
        log_.line("H> " + byte_text(b));
        // The transfer ends even when the fault refuses the CAN; nak changes only the answer and
        // the log.
        end_transfer("CAN");
        log_.line(nak ? "S< NAK" : "S< ACK");
        if (nak)
            log_.line("FAULT nak@" + std::to_string(received_) + ": CAN refused");
        log_.line("CMD <CAN>");
        Effects fx;
        fx.drop_lines = true;
        fx.out.push_back(answer(nak ? kNak : kAck, false));
        return fx;
    }
    proto("byte " + byte_text(b) + " during transfer " + std::to_string(t.number) +
          ": transfer abandoned");
    // Must come before idle_byte, which may start a new transfer in the same record.
    end_transfer("abandoned");
    Effects fx = idle_byte(b, nak);
    fx.drop_lines = true;
    return fx;
}

void Scanner::end_transfer(const char* how) {
    Transfer& t = transfer_;
    log_.line("TRANSFER " + std::to_string(t.number) + " end " + how + ": " +
              std::to_string(t.served) + " of " + std::to_string(t.lines) + " lines sent");
    t.active = false;
    // Counts cancelled and abandoned transfers alike, whether or not all their lines were sent.
    ++ended_;
}

// Produces the next line in order and advances served. Callers make sure that the transfer is
// active and a line is still due, which also means per_plane is not zero in the divisions below.
Effects Scanner::serve_line() {
    Transfer& t = transfer_;
    const int n = ++t.served;
    const int per_plane = t.window.lines();
    const int index = n - 1;
    Plane plane = Plane::Gray;
    int y = index;
    switch (t.window.mode) {
    case ScanMode::Color: {
        static constexpr Plane kOrder[3] = {Plane::Green, Plane::Red, Plane::Blue};
        plane = kOrder[index / per_plane];
        y = index % per_plane;
        break;
    }
    case ScanMode::Gray:
        plane = Plane::Gray;
        break;
    case ScanMode::BlackWhite:
        plane = Plane::BlackWhite;
        break;
    }
    Effects fx;
    const std::string where =
        "n=" + std::to_string(n) + " plane=" + plane_name(plane) + " y=" + std::to_string(y);
    // served has already moved on, so the host gets nothing for this ACK and its next one brings
    // the following line.
    if (fault_at(Fault::Kind::MissingLine, static_cast<uint64_t>(n))) {
        log_.line("FAULT missing-line@" + std::to_string(n) + ": line " + where + " not sent");
        return fx;
    }
    std::vector<uint8_t> data = bed_.line(t.window, plane, y);
    const bool shortened = fault_at(Fault::Kind::ShortLine, static_cast<uint64_t>(n));
    // Shortened before the trailer is computed, so the XOR matches the bytes actually sent and
    // only the length is wrong.
    if (shortened && !data.empty())
        data.pop_back();
    // Header: 'L', the plane's letter, the row in the plane (u16 LE);
    // trailer: the XOR of the data bytes.
    static constexpr char kPlaneLetter[] = {'G', 'R', 'B', 'Y', 'K'};
    Output o;
    o.kind = Output::Kind::Line;
    o.host_waits = true;
    // Four header bytes and one trailer byte around the data.
    o.bytes.reserve(data.size() + 5);
    o.bytes.push_back('L');
    // The letter is looked up by the plane's numeric value, so the table must keep the order of
    // the Plane enumeration.
    o.bytes.push_back(static_cast<uint8_t>(kPlaneLetter[static_cast<int>(plane)]));
    put_u16(o.bytes, static_cast<unsigned>(y));
    // Data bytes 0x12 and 0x34 give 0x26; without data the trailer is 0.
    uint8_t x = 0;
    for (uint8_t d : data)
        x ^= d;
    o.bytes.insert(o.bytes.end(), data.begin(), data.end());
    o.bytes.push_back(x);
    log_.line("S< LINE " + where + " bytes=" + std::to_string(o.bytes.size()));
    if (shortened)
        log_.line("FAULT short-line@" + std::to_string(n) + ": data one byte short");
    fx.out.push_back(std::move(o));
    // The surplus bytes form an output of their own, queued behind the line, so the line itself
    // stays intact.
    if (fault_at(Fault::Kind::Extra, static_cast<uint64_t>(n))) {
        Output e;
        e.kind = Output::Kind::Extra;
        e.bytes.assign(std::begin(kExtraBytes), std::end(kExtraBytes));
        log_.line("FAULT extra@" + std::to_string(n) + ": 3 bytes \"EXT\" after the line");
        fx.out.push_back(std::move(e));
    }
    return fx;
}

// Called once a line has gone out in full. If the host asked too early, that request is served
// now; otherwise the scanner waits for the next ACK.
Effects Scanner::line_sent() {
    Transfer& t = transfer_;
    if (!t.active || !t.early_request)
        return {};
    t.early_request = false;
    if (t.served >= t.lines)
        return {};
    return serve_line();
}

// Writes one transcript entry for a whole command, although its bytes were answered one by one.
// The ACKs are given as a count, followed by the NAK if the last byte was refused.
void Scanner::log_command_bytes(int acks, bool nak) {
    const std::string text =
        command_.size() == 1 ? byte_text(static_cast<uint8_t>(command_[0])) : quoted(command_);
    log_.line("H> " + text);
    if (acks == 1)
        log_.line("S< ACK");
    else if (acks > 1)
        log_.line("S< ACK x" + std::to_string(acks));
    if (nak)
        log_.line("S< NAK");
}

void Scanner::abandon_command(const char* why) {
    // Each byte held in command_ was already answered with ACK, so the count is its size.
    log_command_bytes(static_cast<int>(command_.size()), false);
    proto("incomplete command " + quoted(command_) + " abandoned: " + why);
    command_.clear();
}

// Handles a byte outside a transfer. CAN and ACK are dealt with at once; anything else extends the
// command, which is judged again after each byte.
Effects Scanner::idle_byte(uint8_t b, bool nak) {
    Effects fx;
    if (b == kCan) {
        if (!command_.empty())
            abandon_command("CAN");
        log_.line("H> " + byte_text(b));
        log_.line(nak ? "S< NAK" : "S< ACK");
        if (nak)
            log_.line("FAULT nak@" + std::to_string(received_) + ": CAN refused");
        log_.line("CMD <CAN>");
        fx.out.push_back(answer(nak ? kNak : kAck, false));
        return fx;
    }
    if (b == kAck) {
        if (!command_.empty())
            abandon_command("ACK");
        log_.line("H> " + byte_text(b));
        // A stray ACK gets no answer unless a nak fault names it.
        proto("ACK with no transfer running");
        if (nak) {
            log_.line("S< NAK");
            log_.line("FAULT nak@" + std::to_string(received_));
            fx.out.push_back(answer(kNak, false));
        }
        return fx;
    }
    // Complete and bad commands are cleared at once, so whatever is still held here is unfinished.
    if (!command_.empty() && starts_command(b))
        abandon_command("a new command began");
    command_.push_back(static_cast<char>(b));
    if (nak) {
        // The refused byte is already in command_ but got no ACK, hence one less. The whole
        // command is dropped, so the host has to start it again from its first byte.
        log_command_bytes(static_cast<int>(command_.size()) - 1, true);
        log_.line("FAULT nak@" + std::to_string(received_) + ": command " + quoted(command_) +
                  " dropped");
        command_.clear();
        fx.out.push_back(answer(kNak, false));
        return fx;
    }
    // Queued before the command is judged: a bad or overlong command is still acknowledged and
    // shows up only in the log. A reply added by execute follows this ACK.
    fx.out.push_back(answer(kAck, true));
    std::string why;
    switch (check_command(&why)) {
    case Check::Incomplete:
        // Without this cap a command that never gets its closing byte would grow for as long as
        // the host sends.
        if (command_.size() >= kMaxCommand) {
            log_command_bytes(static_cast<int>(command_.size()), false);
            proto("command " + quoted(command_) + " too long: dropped");
            command_.clear();
        }
        break;
    case Check::Bad:
        log_command_bytes(static_cast<int>(command_.size()), false);
        proto(why);
        command_.clear();
        break;
    case Check::Complete:
        // Logged before execute so that the command stands above its own replies in the
        // transcript.
        log_command_bytes(static_cast<int>(command_.size()), false);
        log_.line("CMD " + command_);
        execute(fx);
        // Only now, as execute reads the command from command_.
        command_.clear();
        break;
    }
    return fx;
}

// Judges the bytes so far, which must be at least one. As it runs after each byte, a command
// completes at the earliest byte that satisfies its form, with no timeout or line end needed.
Scanner::Check Scanner::check_command(std::string* why) const {
    const std::string& c = command_;
    const char op = c[0];
    auto bad = [&](const std::string& what) {
        *why = what + " " + quoted(c);
        return Check::Bad;
    };
    switch (op) {
    case 'M':
        return Check::Complete;
    case 'L':
    case 'C':
    case 'D':
    case 's': {
        if (c.size() < 2)
            return Check::Incomplete;
        static const struct {
            char op;
            const char* digits;
            const char* name;
        } kTwoByte[] = {{'L', "01", "lamp"},
                        {'C', "134", "scan mode"},
                        {'D', "531", "resolution"},
                        {'s', "015", "start"}};
        // The second byte must be among the digits listed for the letter: "D3" is complete, "D2"
        // is bad.
        for (const auto& k : kTwoByte) {
            if (k.op == op) {
                for (const char* d = k.digits; *d != '\0'; ++d)
                    if (c[1] == *d)
                        return Check::Complete;
                return bad(std::string("unknown ") + k.name + " command");
            }
        }
        return bad("unknown command");
    }
    case 'B':
        if (c.size() < 2)
            return Check::Incomplete;
        if (c[1] == '1' || c[1] == '2')
            return c.size() == 2 ? Check::Complete : bad("malformed polarity command");
        if (c[1] != '0')
            return bad("unknown threshold or polarity command");
        if (c.size() < 3)
            return Check::Incomplete;
        if (c[2] != ';')
            return bad("malformed threshold command");
        // "B0;" already ends in a semicolon, so a fourth byte is needed before the last one can
        // count as the end. For "B0;1/2/3/4;" the text checked below is "1/2/3/4".
        if (c.size() < 4 || c.back() != ';')
            return Check::Incomplete;
        {
            int v[4];
            if (!parse_numbers(c.substr(3, c.size() - 4), '/', 4, v))
                return bad("malformed threshold command");
        }
        return Check::Complete;
    case 'A':
        if (c.size() < 2)
            return Check::Incomplete;
        if (c[1] != '0')
            return bad("malformed frame command");
        if (c.size() < 3 || c.back() != ';')
            return Check::Incomplete;
        {
            int v[4];
            // The numbers follow "A0" directly: "A010,20,30,40;" leaves "10,20,30,40" to check.
            if (!parse_numbers(c.substr(2, c.size() - 3), ',', 4, v))
                return bad("malformed frame command");
        }
        return Check::Complete;
    case 'I': {
        if (c.size() < 2)
            return Check::Incomplete;
        if (c[1] != '1')
            return bad("malformed interface speed command");
        // There is no closing byte, so the command ends with the first byte after the third comma,
        // as in "I19600,N,8,2". Speed and format are examined in execute.
        const auto commas = std::count(c.begin(), c.end(), ',');
        if (commas < 3 || c.back() == ',')
            return Check::Incomplete;
        return Check::Complete;
    }
    default: {
        *why = "unknown command byte " + byte_text(static_cast<uint8_t>(op));
        return Check::Bad;
    }
    }
}

// Carries out a command that check_command has found complete, which is why the results of
// parse_numbers are not tested again. Output is appended behind the ACK already in fx.
void Scanner::execute(Effects& fx) {
    const std::string& c = command_;
    switch (c[0]) {
    case 'M': {
        Output o;
        o.kind = Output::Kind::Reply;
        o.host_waits = true;
        o.bytes.assign(options_.ident.begin(), options_.ident.end());
        log_.line("S< IDENT " + quoted(options_.ident));
        fx.out.push_back(std::move(o));
        return;
    }
    case 'L':
        // The lamp is always ready; the command changes nothing.
        return;
    case 'A': {
        int v[4];
        parse_numbers(c.substr(2, c.size() - 3), ',', 4, v);
        ScanWindow& w = window_;
        // The start is limited before the size, since the room left depends on it: a left edge 10
        // steps short of the bed's end cuts a width of 50 to 10. Negative values become 0.
        w.left = std::clamp(v[0], 0, kBedWidthSteps);
        w.width = std::clamp(v[1], 0, kBedWidthSteps - w.left);
        w.top = std::clamp(v[2], 0, kBedHeightSteps);
        w.height = std::clamp(v[3], 0, kBedHeightSteps - w.top);
        if (w.left != v[0] || w.width != v[1] || w.top != v[2] || w.height != v[3])
            proto("frame " + std::to_string(v[0]) + "," + std::to_string(v[1]) + "," +
                  std::to_string(v[2]) + "," + std::to_string(v[3]) +
                  " reaches outside the bed: scanning " + window_text(w));
        return;
    }
    case 'C':
        // check_command lets only 1, 3 and 4 through, so the last branch stands for 4.
        window_.mode = c[1] == '1'   ? ScanMode::Color
                       : c[1] == '3' ? ScanMode::Gray
                                     : ScanMode::BlackWhite;
        return;
    case 'D':
        // 1 gives 200 dpi, 3 gives 100, and 5, the only other digit accepted, gives 50.
        window_.dpi = c[1] == '1' ? 200 : c[1] == '3' ? 100 : 50;
        return;
    case 'B':
        if (c[1] == '1' || c[1] == '2') {
            window_.positive = c[1] == '1';
            return;
        }
        parse_numbers(c.substr(3, c.size() - 4), '/', 4, thresholds_);
        // All four numbers are kept, but the scan window uses only the last.
        window_.threshold = thresholds_[3];
        return;
    case 'I': {
        int rate = 0;
        const size_t comma = c.find(',');
        // In "I19600,N,8,2" the first comma is at index 6, so the digits are "9600" and the format
        // is ",N,8,2".
        const std::string digits = c.substr(2, comma - 2);
        const std::string format = c.substr(comma);
        bool ok = !digits.empty() && digits.size() <= 6 &&
                  std::all_of(digits.begin(), digits.end(), is_digit);
        // At most six digits reach stoi, so it can neither throw nor overflow.
        if (ok)
            rate = std::stoi(digits);
        ok = ok && (rate == 9600 || rate == 57600) && format == ",N,8,2";
        if (!ok) {
            proto("interface speed " + quoted(c.substr(2)) + " not offered: the line stays at " +
                  std::to_string(baud_));
            return;
        }
        baud_ = static_cast<uint32_t>(rate);
        // Attaches the new speed to the ACK that idle_byte queued for this byte, so fx.out must
        // not be empty here.
        fx.out.back().baud_after = baud_;
        return;
    }
    case 's':
        break;
    default:
        return;
    }

    // Start: the size reply, then one line reply per ACK from the host.
    Transfer& t = transfer_;
    // Clears what the last transfer left, such as served, early_request and closing_ack.
    t = Transfer{};
    t.active = true;
    t.number = ++started_;
    t.window = window_;
    const ScanWindow& w = t.window;
    // Counts the lines of all planes together, which is also how many ACKs fetch the whole
    // picture.
    t.lines = w.lines() * w.planes();
    const bool colour_start = c[1] == '0';
    // A mismatch is only logged; the mode chosen by the C command decides what is sent.
    if (colour_start != (w.mode == ScanMode::Color))
        proto("start " + c + " in " + mode_name(w.mode) + " mode (colour starts with s0, " +
              "gray and black and white with s1 or s5)");
    if (w.pixels() == 0 || w.lines() == 0)
        proto("empty scan window " + window_text(w));
    // Black and white reports its width in pixels, the other modes in data bytes per line.
    const unsigned size_width =
        static_cast<unsigned>(w.mode == ScanMode::BlackWhite ? w.pixels() : w.line_bytes());
    log_.line("TRANSFER " + std::to_string(t.number) + " start mode=" + mode_name(w.mode) +
              " dpi=" + std::to_string(w.dpi) + " frame=" + window_text(w) +
              (w.mode == ScanMode::BlackWhite ? " threshold=" + std::to_string(w.threshold) +
                                                    (w.positive ? " positive" : " negative")
                                              : std::string()) +
              " lines=" + std::to_string(t.lines) +
              " line_bytes=" + std::to_string(w.line_bytes() + 5));
    Output o;
    o.kind = Output::Kind::Reply;
    o.host_waits = true;
    // The reply is four bytes, width then height. The height is that of one plane, not the total
    // in t.lines.
    put_u16(o.bytes, size_width);
    put_u16(o.bytes, static_cast<unsigned>(w.lines()));
    log_.line("S< SIZE width=" + std::to_string(size_width) +
              " height=" + std::to_string(w.lines()));
    fx.out.push_back(std::move(o));
}

// Logs what the end of the session cuts off. The transfer is not passed to end_transfer, so it
// does not count as ended.
void Scanner::finish() {
    if (!command_.empty())
        abandon_command("the session ended");
    if (transfer_.active)
        log_.line("TRANSFER " + std::to_string(transfer_.number) +
                  " unfinished: " + std::to_string(transfer_.served) + " of " +
                  std::to_string(transfer_.lines) + " lines sent");
}

} // namespace jx100

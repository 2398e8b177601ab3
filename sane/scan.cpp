#include "scan.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>

#include "debug.h"
#include "protocol/gamma.h"

namespace {

uint32_t time_scale = 1;

// A CAN that is not waited for is answered all the same, perhaps after the
// rest of a line already on its way; the port is held until then, so that
// the next scan on the line does not take those bytes for its replies. The
// line must be quiet this long after the answer, and the wait is bounded
// so that a cancel ends within a second even with a scanner that no
// longer answers.
const uint32_t kSettleQuietMs = 50;
const uint32_t kSettleLimitMs = 500;

const char* StepText(JxStep step) {
    switch (step) {
    case JX_OK:
        return "no failure";
    case JX_FAIL_IDENTIFY:
        return "the identify command was not acknowledged";
    case JX_FAIL_NO_IDENT:
        return "no identification reply";
    case JX_FAIL_NOT_V10:
        return "not a JX-100 with a version 1.0 ROM";
    case JX_FAIL_OLD_ROM:
        return "ROM revision A is not supported";
    case JX_FAIL_LIGHT:
        return "the light command was not acknowledged";
    case JX_FAIL_AREA:
        return "the scan frame was not acknowledged";
    case JX_FAIL_MODE:
        return "the scan mode was not acknowledged";
    case JX_FAIL_RESOLUTION:
        return "the resolution was not acknowledged";
    case JX_FAIL_SPEED:
        return "the line speed was not acknowledged";
    case JX_FAIL_THRESHOLD:
        return "the threshold was not acknowledged";
    case JX_FAIL_POLARITY:
        return "the polarity was not acknowledged";
    }
    return "unknown failure";
}

} // namespace

void ClockInit() {
    const char* text = std::getenv("PIXORA_TIME_SCALE");
    const long scale = text != nullptr ? std::strtol(text, nullptr, 10) : 1;
    time_scale = scale >= 1 && scale <= 1000000 ? static_cast<uint32_t>(scale) : 1;
}

bool Scan::stopped(void* ctx) {
    return static_cast<Scan*>(ctx)->stop_->load();
}

void Scan::note(void* ctx, JxNote note, int a, int b) {
    switch (note) {
    case JX_NOTE_NO_ANSWER:
        Dbg(3, "the scanner answered a command byte with 0");
        break;
    case JX_NOTE_NAK:
        Dbg(3, "the scanner answered a command byte with 0x%02x instead of ACK", a);
        break;
    case JX_NOTE_EXCESS:
        // The scanner sends nothing unasked: more than a reply is a fault.
        Dbg(3, "%d bytes waiting where %d were due", a, b);
        static_cast<Scan*>(ctx)->excess_ = true;
        break;
    case JX_NOTE_READ_FAILED:
        Dbg(3, "read %d of %d bytes", a, b);
        break;
    case JX_NOTE_ROM_VERSION:
    case JX_NOTE_SPEED:
        break;
    }
}

uint32_t ClockMs() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    return static_cast<uint32_t>(ms) * time_scale;
}

SANE_Status Scan::fail(const char* what) {
    if (stop_->load()) {
        end(false);
        return SANE_STATUS_CANCELLED;
    }
    Dbg(1, "%s", what);
    end(false);
    return SANE_STATUS_IO_ERROR;
}

SANE_Status Scan::start(const char* device, const ScanSettings& settings) {
    end(false);
    settings_ = settings;
    const Frame& f = settings_.frame;
    if (f.empty()) {
        Dbg(1, "the scan area is empty");
        return SANE_STATUS_INVAL;
    }
    const int mode = ScanModeOf(f.kind);
    try {
        reply_.assign(static_cast<size_t>(JxLineReply(mode, static_cast<unsigned>(f.pixels()))), 0);
        line_.assign(static_cast<size_t>(f.bytes_per_line()), 0);
        const size_t plane = static_cast<size_t>(f.pixels()) * static_cast<size_t>(f.lines());
        planes_.assign(f.kind == ScanKind::Color ? 2 * plane : 0, 0);
    } catch (const std::bad_alloc&) {
        return SANE_STATUS_NO_MEM;
    }
    line_pos_ = line_len_ = 0;
    JxGammaTable(gamma_);

    const SANE_Status opened = port_.open(device);
    if (opened != SANE_STATUS_GOOD)
        return opened;
    JxInitLink(&link_, port_.number(), ClockMs);
    link_.stopped = stopped;
    link_.note = note;
    link_.ctx = this;
    excess_ = false;

    // The scanner's frame is in 1/50 inch, halved on the way.
    JxScan scan;
    scan.left = 2 * f.left;
    scan.width = 2 * f.width;
    scan.top = 2 * f.top;
    scan.height = 2 * f.height;
    scan.mode = mode;
    scan.dpi = DpiIndex(f.dpi);
    scan.fast = settings_.baud == 57600;
    // The scanner's 1 bits are light pixels in a positive scan.
    scan.positive = !settings_.negative;
    scan.threshold = settings_.threshold;
    const JxStep step = JxSetup(&link_, &scan);
    if (step != JX_OK)
        return fail(StepText(step));
    Dbg(2, "scanner %s at %d baud", link_.rom, settings_.baud);
    if (JxStart(&link_, mode) < 0)
        return fail("the start command was not acknowledged");
    unsigned w, h;
    if (JxReadSize(&link_, &w, &h) < 0)
        return fail("no size reply");
    if (!f.matches(w, h)) {
        Dbg(1, "the scanner reports %u x %u where the frame is %d x %d", w, h, f.pixels(),
            f.lines());
        end(false);
        return SANE_STATUS_IO_ERROR;
    }
    JxBeginTransfer(&link_, &transfer_, mode, w, h);
    return SANE_STATUS_GOOD;
}

void Scan::end(bool complete) {
    if (!port_.is_open())
        return;
    JxFinish(&link_, complete);
    if (!complete) {
        const int dropped = JxSettle(&link_, kSettleQuietMs, kSettleLimitMs);
        Dbg(3, "%d bytes after the CAN thrown away", dropped);
    }
    port_.close();
}

// Colour rows of the first two planes wait in planes_.
void Scan::store_plane_row(const uint8_t* data) {
    const size_t w = transfer_.width;
    const size_t row = static_cast<size_t>(transfer_.plane) * transfer_.height + transfer_.row;
    std::memcpy(planes_.data() + row * w, data, w);
}

// One line of the frame from a line reply's data (and, for colour, the
// rows kept of the same line).
void Scan::make_line(const uint8_t* data) {
    const Frame& f = settings_.frame;
    const size_t w = transfer_.width;
    const uint8_t* map = settings_.gamma ? gamma_ : nullptr;
    const auto sample = [map](uint8_t s) { return map != nullptr ? map[s] : s; };
    switch (f.kind) {
    case ScanKind::Color: {
        const uint8_t* green = planes_.data() + transfer_.row * w;
        const uint8_t* red = planes_.data() + (transfer_.height + transfer_.row) * w;
        for (size_t x = 0; x < w; ++x) {
            line_[3 * x] = sample(red[x]);
            line_[3 * x + 1] = sample(green[x]);
            line_[3 * x + 2] = sample(data[x]);
        }
        break;
    }
    case ScanKind::Gray:
        for (size_t x = 0; x < w; ++x)
            line_[x] = sample(data[x]);
        break;
    case ScanKind::Lineart: {
        // The scanner's 1 is a light pixel, SANE's 1 is black; the bits
        // past the last pixel stay 0.
        const size_t n = line_.size();
        for (size_t i = 0; i < n; ++i)
            line_[i] = static_cast<uint8_t>(~data[i]);
        if (w % 8 != 0)
            line_[n - 1] &= static_cast<uint8_t>(0xFF00u >> (w % 8));
        break;
    }
    }
    line_pos_ = 0;
    line_len_ = line_.size();
}

// Reads lines until one of the frame is ready.
SANE_Status Scan::next_line() {
    while (line_pos_ == line_len_) {
        if (stop_->load())
            return fail("cancelled");
        if (JxTransferDone(&transfer_)) {
            end(true);
            return SANE_STATUS_EOF;
        }
        if (JxReadLine(&link_, &transfer_, reply_.data()) < 0)
            return fail("a line did not come in time");
        if (excess_)
            return fail("more bytes came than a line reply holds");
        const uint8_t* data = reply_.data() + JX_LINE_HEAD;
        if (settings_.frame.kind == ScanKind::Color && transfer_.plane < 2)
            store_plane_row(data);
        else
            make_line(data);
        JxLineDone(&link_, &transfer_);
    }
    return SANE_STATUS_GOOD;
}

SANE_Status Scan::read(SANE_Byte* buf, SANE_Int max, SANE_Int* len) {
    *len = 0;
    if (!port_.is_open())
        return stop_->load() ? SANE_STATUS_CANCELLED : SANE_STATUS_EOF;
    while (*len < max) {
        if (line_pos_ == line_len_) {
            const SANE_Status s = next_line();
            if (s != SANE_STATUS_GOOD)
                // What was copied goes out first; the end comes with the
                // next call.
                return *len > 0 && s == SANE_STATUS_EOF ? SANE_STATUS_GOOD : s;
        }
        const size_t n = std::min(line_len_ - line_pos_, static_cast<size_t>(max - *len));
        std::memcpy(buf + *len, line_.data() + line_pos_, n);
        line_pos_ += n;
        *len += static_cast<SANE_Int>(n);
    }
    return SANE_STATUS_GOOD;
}

// The communications driver's calls (pixplat/comm.h) over the serial core.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>

#include "comm/comm_dcb.h"
#include "comm/comm_names.h"
#include "comm/comm_port.h"
#include "pixplat/comm.h"

namespace pix {

namespace {

// Queue sizes: one segment at most, as the callers' 16-bit counts allow.
constexpr UINT kQueueMax = 0xFFFF;
// How long a status query that finds no new input, or a read that finds
// nothing, waits on the device before it answers.
constexpr unsigned kQuietWaitMs = 2;
// A write gives up when the device has taken nothing for this long.
constexpr unsigned kWriteStallMs = 2000;
// Closing waits for the queued output as long as it takes to send at the
// line's speed (a start bit, up to 8 data bits, a parity bit and up to 2
// stop bits: at most 12 bits a byte) and this much more.
constexpr unsigned kCloseGraceMs = 500;
constexpr unsigned kBitsPerByte = 12;
// ... but never longer than this.
constexpr uint64_t kCloseWaitMaxMs = 60000;

// The line a port starts with.
constexpr PixSerialLine kDefaultLine{9600, 8, PIXSER_PARITY_NONE, 1, 0, 0, 0x11, 0x13};

class CommTable {
  public:
    static CommTable& instance() {
        static CommTable table;
        return table;
    }

    std::mutex mutex;

    // The open port of an id, or null.
    CommPort* port(int id) {
        if (id < 0 || id >= kComPorts)
            return nullptr;
        return ports_[static_cast<size_t>(id)].get();
    }
    std::unique_ptr<CommPort>& slot(int id) { return ports_[static_cast<size_t>(id)]; }

  private:
    std::array<std::unique_ptr<CommPort>, kComPorts> ports_;
};

WORD clamp_word(int n) {
    return static_cast<WORD>(std::clamp(n, 0, 0xFFFF));
}

int open_error(int serial_result, int err) {
    switch (serial_result) {
    case PIXSER_EMEM:
        return IE_MEMORY;
    case PIXSER_ESUPP:
        return IE_HARDWARE;
    case PIXSER_EFAIL:
        // EBUSY: another program holds the device for itself.
        return err == EBUSY ? IE_OPEN : IE_NOPEN;
    default:
        return IE_NOPEN;
    }
}

} // namespace

} // namespace pix

using pix::CommPort;
using pix::CommTable;

PIXAPI int OpenComm(LPCSTR name, UINT in_queue, UINT out_queue) {
    const int id = pix::com_port_of_name(name);
    if (id < 0)
        return IE_BADID;
    CommTable& table = CommTable::instance();
    std::lock_guard lock(table.mutex);
    if (table.port(id) != nullptr)
        return IE_OPEN;
    // The host's driver buffers the output, so the output queue size is
    // only checked; the input queue is the port's own.
    if (in_queue < 1 || in_queue > pix::kQueueMax || out_queue < 1 || out_queue > pix::kQueueMax)
        return IE_MEMORY;
    auto device = pix::com_device(id);
    if (!device)
        return IE_NOPEN;

    std::unique_ptr<CommPort> port;
    try {
        port = std::make_unique<CommPort>();
    } catch (const std::bad_alloc&) {
        return IE_MEMORY;
    }
    const int opened = port->serial.open(device->c_str(), in_queue);
    if (opened != PIXSER_OK)
        return pix::open_error(opened, port->serial.last_errno());
    if (port->serial.set_line(pix::kDefaultLine) != PIXSER_OK) {
        port->serial.close();
        return IE_DEFAULT;
    }
    table.slot(id) = std::move(port);
    return id;
}

PIXAPI int CloseComm(int id) {
    CommTable& table = CommTable::instance();
    std::lock_guard lock(table.mutex);
    CommPort* port = table.port(id);
    if (port == nullptr)
        return -1;
    // A device that has gone or keeps no count has nothing to wait for.
    const int unsent = port->serial.output_waiting();
    if (unsent > 0) {
        PixSerialLine line{};
        const uint32_t baud =
            port->serial.get_line(line) == PIXSER_OK && line.baud > 0 ? line.baud : 9600;
        const uint64_t send_ms =
            static_cast<uint64_t>(unsent) * pix::kBitsPerByte * 1000 / baud + pix::kCloseGraceMs;
        const unsigned limit = static_cast<unsigned>(std::min(send_ms, pix::kCloseWaitMaxMs));
        // What is still queued afterwards is held by flow control or a
        // stuck device; it is dropped so that closing cannot hang.
        if (port->serial.drain(limit) > 0)
            port->serial.flush(PIXSER_FLUSH_OUTPUT);
    }
    const int closed = port->serial.close();
    table.slot(id).reset();
    return closed == PIXSER_OK ? 0 : -1;
}

PIXAPI int BuildCommDCB(LPCSTR def, DCB* dcb) {
    if (dcb == nullptr)
        return -1;
    return pix::parse_dcb_text(def, *dcb) ? 0 : -1;
}

PIXAPI int GetCommState(int id, DCB* dcb) {
    if (dcb == nullptr)
        return IE_BADID;
    *dcb = DCB{};
    if (id < 0 || id >= pix::kComPorts)
        return IE_BADID;
    CommTable& table = CommTable::instance();
    std::lock_guard lock(table.mutex);
    CommPort* port = table.port(id);
    if (port == nullptr)
        return IE_NOPEN;
    PixSerialLine line{};
    if (port->serial.get_line(line) != PIXSER_OK)
        return IE_HARDWARE;
    *dcb = pix::dcb_of_line(id, line);
    return 0;
}

PIXAPI int SetCommState(const DCB* dcb) {
    if (dcb == nullptr || dcb->Id >= pix::kComPorts)
        return IE_BADID;
    CommTable& table = CommTable::instance();
    std::lock_guard lock(table.mutex);
    CommPort* port = table.port(dcb->Id);
    if (port == nullptr)
        return IE_NOPEN;
    PixSerialLine line{};
    const int checked = pix::line_of_dcb(*dcb, line);
    if (checked != 0)
        return checked;
    switch (port->serial.set_line(line)) {
    case PIXSER_OK:
        return 0;
    case PIXSER_ESUPP:
        return IE_DEFAULT;
    default:
        return IE_HARDWARE;
    }
}

PIXAPI int GetCommError(int id, COMSTAT* stat) {
    if (stat != nullptr)
        *stat = COMSTAT{};
    const int unusable = static_cast<int16_t>(CE_MODE);
    CommTable& table = CommTable::instance();
    std::lock_guard lock(table.mutex);
    CommPort* port = table.port(id);
    if (port == nullptr)
        return unusable;
    int in_count = port->serial.input_waiting();
    if (in_count >= 0 && in_count == port->last_in_count)
        in_count = port->serial.wait_input(static_cast<size_t>(in_count) + 1, pix::kQuietWaitMs);
    if (in_count < 0)
        return unusable;
    const int out_count = port->serial.output_waiting();
    if (out_count < 0)
        return unusable;
    unsigned line_errors = 0;
    if (port->serial.line_errors(line_errors) != PIXSER_OK)
        return unusable;

    uint16_t flags = port->errors;
    port->errors = 0;
    if (line_errors & PIXSER_LERR_BUFFER)
        flags |= CE_RXOVER;
    if (line_errors & PIXSER_LERR_OVERRUN)
        flags |= CE_OVERRUN;
    if (line_errors & PIXSER_LERR_PARITY)
        flags |= CE_RXPARITY;
    if (line_errors & PIXSER_LERR_FRAME)
        flags |= CE_FRAME;
    if (line_errors & PIXSER_LERR_BREAK)
        flags |= CE_BREAK;
    port->last_in_count = in_count;
    if (stat != nullptr) {
        stat->cbInQue = pix::clamp_word(in_count);
        stat->cbOutQue = pix::clamp_word(out_count);
    }
    return flags;
}

PIXAPI int ReadComm(int id, void* buf, int count) {
    if (count < 0 || (buf == nullptr && count > 0))
        return -1;
    CommTable& table = CommTable::instance();
    std::lock_guard lock(table.mutex);
    CommPort* port = table.port(id);
    if (port == nullptr)
        return -1;
    if (count == 0)
        return 0;
    std::span<uint8_t> out(static_cast<uint8_t*>(buf), static_cast<size_t>(count));
    int got = port->serial.read(out);
    if (got == 0) {
        const int waiting = port->serial.wait_input(1, pix::kQuietWaitMs);
        if (waiting < 0)
            return -1;
        if (waiting > 0)
            got = port->serial.read(out);
    }
    return got < 0 ? -1 : got;
}

PIXAPI int WriteComm(int id, const void* buf, int count) {
    if (count < 0 || (buf == nullptr && count > 0))
        return -1;
    CommTable& table = CommTable::instance();
    std::lock_guard lock(table.mutex);
    CommPort* port = table.port(id);
    if (port == nullptr)
        return -1;
    if (count == 0)
        return 0;
    std::span<const uint8_t> in(static_cast<const uint8_t*>(buf), static_cast<size_t>(count));
    const int written = port->serial.write(in, pix::kWriteStallMs);
    if (written < 0)
        return -1;
    if (written < count)
        port->errors |= CE_TXFULL;
    return written;
}

PIXAPI int FlushComm(int id, int queue) {
    int which = 0;
    if (queue == 0)
        which = PIXSER_FLUSH_OUTPUT;
    else if (queue == 1)
        which = PIXSER_FLUSH_INPUT;
    else
        return -1;
    CommTable& table = CommTable::instance();
    std::lock_guard lock(table.mutex);
    CommPort* port = table.port(id);
    if (port == nullptr)
        return -1;
    if (port->serial.flush(which) != PIXSER_OK)
        return -1;
    if (which == PIXSER_FLUSH_INPUT)
        port->last_in_count = -1;
    return 0;
}

// The C face of the serial core (pixplat/serial.h).
#include <cerrno>
#include <climits>
#include <memory>
#include <new>

#include "comm/serial_port.h"
#include "pixplat/serial.h"

// Puts a SerialPort behind a handle so that C callers can drive it through plain functions. Bad
// pointers and sizes are turned away here, while state checks such as a closed or departed device
// stay in the port's own methods. Results come back as the port gave them, with finish carrying a
// host error into errno on the way. PixSerial_Open creates the handle and PixSerial_Close frees
// it, so the other calls belong between the two.
struct PixSerialPort {
    pix::SerialPort impl;
};

namespace {

// Puts the host error of a failed call back into errno for the caller.
int finish(const PixSerialPort* port, int result) {
    // Only PIXSER_EFAIL brings a host error; any other result leaves errno untouched.
    if (result == PIXSER_EFAIL)
        errno = port->impl.last_errno();
    return result;
}

} // namespace

PIXAPI int PixSerial_Open(const char* path, size_t queue_size, PixSerialPort** out) {
    if (out == nullptr)
        return PIXSER_EARG;
    *out = nullptr;
    std::unique_ptr<PixSerialPort> port;
    // An exception must not cross into a C caller, so a failed allocation becomes a code.
    try {
        port = std::make_unique<PixSerialPort>();
    } catch (const std::bad_alloc&) {
        return PIXSER_EMEM;
    }
    const int r = port->impl.open(path, queue_size);
    if (r != PIXSER_OK) {
        // The error is copied out first because the reset destroys the port that holds it.
        const int err = port->impl.last_errno();
        port.reset();
        if (r == PIXSER_EFAIL)
            errno = err;
        return r;
    }
    *out = port.release();
    return PIXSER_OK;
}

PIXAPI int PixSerial_Close(PixSerialPort* port) {
    if (port == nullptr)
        return PIXSER_OK;
    // Ownership moves here, so the handle is freed even when closing reports an error and must not
    // be used again.
    std::unique_ptr<PixSerialPort> owned(port);
    const int r = owned->impl.close();
    return finish(owned.get(), r);
}

PIXAPI int PixSerial_SetLine(PixSerialPort* port, const PixSerialLine* line) {
    if (port == nullptr || line == nullptr)
        return PIXSER_EARG;
    return finish(port, port->impl.set_line(*line));
}

PIXAPI int PixSerial_GetLine(PixSerialPort* port, PixSerialLine* line) {
    if (line == nullptr)
        return PIXSER_EARG;
    if (port == nullptr) {
        *line = PixSerialLine{};
        return PIXSER_EARG;
    }
    return finish(port, port->impl.get_line(*line));
}

PIXAPI int PixSerial_InputWaiting(PixSerialPort* port) {
    if (port == nullptr)
        return PIXSER_EARG;
    return finish(port, port->impl.input_waiting());
}

PIXAPI int PixSerial_OutputWaiting(PixSerialPort* port) {
    if (port == nullptr)
        return PIXSER_EARG;
    return finish(port, port->impl.output_waiting());
}

PIXAPI int PixSerial_Read(PixSerialPort* port, void* buf, size_t count) {
    // The byte count is returned as an int, hence the INT_MAX limit. A null buffer is accepted for
    // a count of 0.
    if (port == nullptr || (buf == nullptr && count > 0) || count > INT_MAX)
        return PIXSER_EARG;
    return finish(port, port->impl.read({static_cast<uint8_t*>(buf), count}));
}

PIXAPI int PixSerial_Write(PixSerialPort* port, const void* buf, size_t count,
                           unsigned timeout_ms) {
    if (port == nullptr || (buf == nullptr && count > 0) || count > INT_MAX)
        return PIXSER_EARG;
    return finish(port, port->impl.write({static_cast<const uint8_t*>(buf), count}, timeout_ms));
}

PIXAPI int PixSerial_WaitInput(PixSerialPort* port, size_t count, unsigned timeout_ms) {
    if (port == nullptr)
        return PIXSER_EARG;
    return finish(port, port->impl.wait_input(count, timeout_ms));
}

PIXAPI int PixSerial_Drain(PixSerialPort* port, unsigned timeout_ms) {
    if (port == nullptr)
        return PIXSER_EARG;
    // A positive result is the number of bytes still unsent when the time ran out.
    return finish(port, port->impl.drain(timeout_ms));
}

PIXAPI int PixSerial_Flush(PixSerialPort* port, int which) {
    if (port == nullptr)
        return PIXSER_EARG;
    return finish(port, port->impl.flush(which));
}

PIXAPI int PixSerial_LineErrors(PixSerialPort* port, unsigned* flags) {
    if (flags == nullptr)
        return PIXSER_EARG;
    *flags = 0;
    if (port == nullptr)
        return PIXSER_EARG;
    return finish(port, port->impl.line_errors(*flags));
}

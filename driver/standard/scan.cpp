/*
 * The serial link to the scanner. Every operation here takes the keyboard
 * and mouse away while bytes move and gives them back before it returns,
 * so that the user cannot start anything while the scanner is talking.
 */
#include "standard/scan.h"

#include <cstdio>
#include <cstring>

#include "common/dll.h"
#include "common/mess.h"
#include "common/openexit.h"
#include "pixora/resman.h"

namespace {

/* Start of the interval that TestTime measures. */
uint32_t time_start = 0;

/* The link operations run with input disabled; each leaves through here. */
int16_t link_done(int16_t result) {
    EnableHardwareInput(TRUE);
    return result;
}

/* Waits until count bytes are queued, up to limit milliseconds. Returns
 * 0, the negative status of a failed query, or -1 on a time-out. */
int16_t wait_queued(int16_t count, uint32_t limit) {
    TestTime(0);
    for (;;) {
        COMSTAT stat{};
        const int err = GetCommError(CommID, &stat);
        if (err < 0)
            return static_cast<int16_t>(err);
        if (stat.cbInQue >= static_cast<uint16_t>(count))
            return 0;
        if (TestTime(limit))
            return -1;
    }
}

/* Reads count bytes that are known to be queued. */
int16_t read_queued(char* buf, int16_t count) {
    const int got = ReadComm(CommID, buf, count);
    return got == count ? 0 : -1;
}

} // namespace

int TestTime(uint32_t limit) {
    const uint32_t now = GetCurrentTime();
    if (limit == 0) {
        time_start = now;
        return 0;
    }
    return static_cast<int32_t>(now - time_start) >= static_cast<int32_t>(limit) ? 1 : 0;
}

int16_t scanner_write(const char* bytes, int16_t count) {
    EnableHardwareInput(FALSE);
    for (int16_t i = 0; i < count; ++i) {
        if (WriteComm(CommID, bytes + i, 1) != 1)
            return link_done(-1);
        TestTime(0);
        for (;;) {
            uint8_t answer = 0;
            const int got = ReadComm(CommID, &answer, 1);
            /* The time-out counts even when the answer has just come in. */
            if (TestTime(fast_timeout))
                return link_done(-1);
            if (got < 0)
                return link_done(-1);
            if (got == 0)
                continue;
            if (answer != SCANNER_ACK)
                return link_done(-1);
            break;
        }
    }
    return link_done(0);
}

int16_t scanner_read(char* buf, int16_t count) {
    if (count <= 0)
        return 0;
    EnableHardwareInput(FALSE);
    /* More than the input queue holds can never be waiting at once. */
    if (count > SCAN_COMM_QUEUE)
        return link_done(-1);
    const int16_t waited = wait_queued(count, read_timeout);
    if (waited != 0)
        return link_done(waited);
    return link_done(read_queued(buf, count));
}

int16_t GetSizes(char* buf, int16_t /*unused*/) {
    EnableHardwareInput(FALSE);
    /* A scanner that never sends its size gives up after the reply
     * time-out like every other read. */
    if (wait_queued(4, read_timeout) != 0)
        return link_done(-1);
    return link_done(read_queued(buf, 4));
}

uint32_t ReplySize(const uint8_t reply[4]) {
    return static_cast<uint32_t>(reply[0]) | static_cast<uint32_t>(reply[1]) << 8 |
           static_cast<uint32_t>(reply[2]) << 16 | static_cast<uint32_t>(reply[3]) << 24;
}

int16_t scanner_put(uint8_t byte) {
    EnableHardwareInput(FALSE);
    return link_done(WriteComm(CommID, &byte, 1) == 1 ? 0 : -1);
}

int16_t OPENSCANCOMM(HWND owner, LPCSTR port_name, uint16_t baud) {
    const int16_t ours = CommID;
    CommID = static_cast<int16_t>(OpenComm(port_name, SCAN_COMM_QUEUE, SCAN_COMM_QUEUE));
    if (CommID == IE_OPEN) {
        /* The port is still open from an earlier transfer of ours: close
         * it and try once more. */
        std::snprintf(send_buf, sizeof send_buf, "IE_OPEN CommID = %d", CommID);
        RM_Report(0x206, send_buf);
        if (ours >= 0)
            CloseComm(ours);
        CommID = static_cast<int16_t>(OpenComm(port_name, SCAN_COMM_QUEUE, SCAN_COMM_QUEUE));
        if (CommID < 0) {
            const int16_t code = CommID;
            MyAlert(owner, "Close/OpenComm FAILED");
            return code;
        }
    }
    if (CommID < 0) {
        const int16_t code = CommID;
        const char* text = nullptr;
        switch (code) {
        case IE_BADID:
            text = " Invalid Serial Port ID";
            break;
        case IE_NOPEN:
            text = " Serial device NOT Open";
            break;
        case IE_MEMORY:
            text = " Unable to Allocate Serial Queues";
            break;
        case IE_DEFAULT:
            text = " Error in CommPort Default params";
            break;
        case IE_HARDWARE:
            EnableHardwareInput(TRUE);
            return code;
        case IE_BYTESIZE:
            text = " Invalid Byte Size";
            break;
        case IE_BAUDRATE:
            text = " Invalid Baudrate";
            break;
        default:
            text = "Unknown Serial error";
            break;
        }
        MyAlert(owner, text);
        return code;
    }

    if (GetCommState(CommID, &ScanDCB) != 0) {
        MyAlert(owner, "Can't GetComm Port State ");
        return -1;
    }
    if (INITSERPORT(owner, baud, &ScanDCB) != 0) {
        FailScan(owner, "Failed to Initialize Serial Port");
        return -1;
    }
    const int16_t result = static_cast<int16_t>(GetCommState(CommID, &ScanDCB));
    std::snprintf(send_buf, sizeof send_buf, "CommID = %d", CommID);
    RM_Report(0x206, send_buf);
    return result;
}

int16_t INITSERPORT(HWND owner, uint16_t baud, DCB* dcb) {
    (void)BuildCommDCB(ser_port == 0 ? "com1:9600,N,8,2" : "com2:9600,N,8,2", dcb);
    dcb->BaudRate = baud;
    dcb->XonChar = 0x11;
    dcb->XoffChar = 0x13;
    dcb->fOutX = 0;
    dcb->fInX = 0;
    const int result = SetCommState(dcb);
    if (result < 0) {
        MyAlert(owner, "Serial Port Init Failed");
        std::snprintf(send_buf, sizeof send_buf, "Failure code = %d", result);
        MyAlert(owner, send_buf);
        EnableHardwareInput(TRUE);
        return -1;
    }
    return 0;
}

int16_t IDENTIFYSCANNER(int16_t, int16_t, int16_t, int16_t) {
    return 0;
}

int16_t lstrncmp(const char* a, const char* b, int16_t n) {
    for (int16_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return -1;
    return 0;
}

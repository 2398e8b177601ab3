// The serial core over a pseudo-terminal pair.
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "comm_pty.h"
#include "pixplat/serial.h"

namespace {

// Exercises the PixSerial calls on the slave end of a pseudo-terminal while the test plays the
// device at the master end through PtyPair. Bytes sent from the master wait in the host's buffer,
// move into the port's own queue when the port is waited on or queried, and leave it through
// PixSerial_Read. The SerialPty fixture holds one open port per test, and a test that needs
// another queue size reopens it through Open. Settings are checked twice, in the termios of the
// slave and through PixSerial_GetLine, with baud_of turning speed codes into plain numbers. Waits
// are judged by their return value, by elapsed time and, in one test, by processor time.
uint32_t baud_of(speed_t speed) {
    switch (speed) {
    case B300:
        return 300;
    case B9600:
        return 9600;
    case B19200:
        return 19200;
    case B57600:
        return 57600;
    case B115200:
        return 115200;
    default:
        return 0;
    }
}

// The port pointer starts at the non-null value 0x1, which is never dereferenced, so the test can
// tell that a refused open has set it to null. It is put back before each further call, because
// the one before has cleared it.
TEST(SerialOpen, RefusesBadArguments) {
    PixSerialPort* port = reinterpret_cast<PixSerialPort*>(0x1);
    EXPECT_EQ(PixSerial_Open(nullptr, 64, &port), PIXSER_EARG);
    EXPECT_EQ(port, nullptr);
    port = reinterpret_cast<PixSerialPort*>(0x1);
    EXPECT_EQ(PixSerial_Open("", 64, &port), PIXSER_EARG);
    EXPECT_EQ(port, nullptr);
    EXPECT_EQ(PixSerial_Open("/dev/null", 64, nullptr), PIXSER_EARG);

    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    // The path is that of a working slave, so the size alone can be the reason for the refusal.
    // Zero and one more than PIXSER_QUEUE_MAX are both out of range.
    for (size_t size : {size_t{0}, size_t{PIXSER_QUEUE_MAX} + 1}) {
        port = reinterpret_cast<PixSerialPort*>(0x1);
        EXPECT_EQ(PixSerial_Open(pty.slave().c_str(), size, &port), PIXSER_EARG) << size;
        EXPECT_EQ(port, nullptr);
    }
}

TEST(SerialOpen, ReportsDevicesItCannotUse) {
    const std::string dir = std::filesystem::temp_directory_path() / "pixora-serial-XXXXXX";
    // mkdtemp replaces the X's in place, so it needs a writable copy; from then on tmpl holds the
    // real directory name.
    std::string tmpl = dir;
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const std::string file = tmpl + "/plain";
    FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);

    struct Case {
        std::string path;
        int result;
        int err; // errno after PIXSER_EFAIL
    };
    // The first two cases fail in the host's open, which leaves its reason in errno: no such file,
    // and a directory opened for writing. The last two can be opened but are not terminals, so
    // they give PIXSER_ESUPP.
    const Case cases[] = {
        {tmpl + "/missing", PIXSER_EFAIL, ENOENT},
        {tmpl, PIXSER_EFAIL, EISDIR},
        {file, PIXSER_ESUPP, 0},
        {"/dev/null", PIXSER_ESUPP, 0},
    };
    for (const Case& c : cases) {
        PixSerialPort* port = reinterpret_cast<PixSerialPort*>(0x1);
        // Clearing errno keeps a value left by an earlier case from passing as this one's reason.
        // It is compared only after PIXSER_EFAIL, so the 0 in the other cases is not checked.
        errno = 0;
        EXPECT_EQ(PixSerial_Open(c.path.c_str(), 64, &port), c.result) << c.path;
        if (c.result == PIXSER_EFAIL) {
            EXPECT_EQ(errno, c.err) << c.path;
        }
        EXPECT_EQ(port, nullptr) << c.path;
    }
    // The loop above uses only EXPECT, so a failed case does not skip this removal.
    std::filesystem::remove_all(tmpl);
}

// Holds a pseudo-terminal and a port open on its slave end, with a queue of 4096 bytes unless a
// test calls Open again.
class SerialPty : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(pty_.ok());
        Open(4096);
    }
    // A test may leave port_ null after closing it itself; closing null must then also give
    // PIXSER_OK, as the first Open already expects.
    void TearDown() override { EXPECT_EQ(PixSerial_Close(port_), PIXSER_OK); }

    void Open(size_t queue_size) {
        ASSERT_EQ(PixSerial_Close(port_), PIXSER_OK);
        // Clearing the pointer at once means that a failed open cannot leave a closed port behind
        // for TearDown to close a second time.
        port_ = nullptr;
        ASSERT_EQ(PixSerial_Open(pty_.slave().c_str(), queue_size, &port_), PIXSER_OK);
        ASSERT_NE(port_, nullptr);
    }

    // Reads until count bytes have come or two seconds have passed.
    std::vector<uint8_t> ReadAll(size_t count) {
        std::vector<uint8_t> got;
        // The deadline ends the loop when bytes are lost; the caller then compares a short vector
        // and fails instead of hanging.
        const double end = NowMs() + 2000;
        while (got.size() < count && NowMs() < end) {
            if (PixSerial_WaitInput(port_, 1, 100) < 0)
                break;
            // The buffer has room for the missing bytes only, so the result never grows past count
            // and later bytes stay in the port.
            std::vector<uint8_t> buf(count - got.size());
            const int r = PixSerial_Read(port_, buf.data(), buf.size());
            if (r < 0)
                break;
            got.insert(got.end(), buf.begin(), buf.begin() + r);
        }
        return got;
    }

    PtyPair pty_;
    PixSerialPort* port_ = nullptr;
};

TEST_F(SerialPty, OpensRawAndDropsWhatCameBefore) {
    ASSERT_EQ(PixSerial_Close(port_), PIXSER_OK);
    port_ = nullptr;
    // Another holder of the line keeps its input queue and tells when the
    // bytes have come (out of canonical mode, so that a part of a line
    // counts); its settings are put back before the port opens, which must
    // change them itself.
    const int holder = ::open(pty_.slave().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    termios before{};
    ASSERT_EQ(tcgetattr(holder, &before), 0);
    // "stale" has no line end, so in canonical mode the poll below would not report it as
    // readable.
    termios by_bytes = before;
    by_bytes.c_lflag &= ~static_cast<tcflag_t>(ICANON);
    ASSERT_EQ(tcsetattr(holder, TCSANOW, &by_bytes), 0);
    pty_.send("stale");
    pollfd arrived{holder, POLLIN, 0};
    ASSERT_EQ(::poll(&arrived, 1, 10000), 1) << "the bytes did not reach the line";
    // TCSANOW changes the settings without dropping input, so the stale bytes are still there when
    // the port opens. TCSAFLUSH would discard them here and leave the open nothing to prove.
    ASSERT_EQ(tcsetattr(holder, TCSANOW, &before), 0);
    ASSERT_EQ(PixSerial_Open(pty_.slave().c_str(), 64, &port_), PIXSER_OK);
    ::close(holder);
    // No byte within 50 ms means that the open itself dropped the five stale ones.
    EXPECT_EQ(PixSerial_WaitInput(port_, 1, 50), 0);

    const termios t = pty_.slave_termios();
    EXPECT_FALSE(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN));
    EXPECT_FALSE(t.c_iflag & (ICRNL | INLCR | IGNCR | ISTRIP | IXON | IXOFF));
    EXPECT_FALSE(t.c_oflag & OPOST);
    EXPECT_TRUE(t.c_cflag & CLOCAL);
    EXPECT_TRUE(t.c_cflag & CREAD);
    EXPECT_FALSE(t.c_cflag & CRTSCTS);

    // Bytes that a cooked line would change or act on pass unchanged.
    const std::vector<uint8_t> controls{0x0D, 0x0A, 0x03, 0x11, 0x13, 0x04, 0x7F, 0xFF};
    // With the usual cooked settings 0x0D would become 0x0A, 0x03 would raise an interrupt, 0x11
    // and 0x13 would act as flow control, and 0x04 and 0x7F would edit the line.
    pty_.send(controls);
    EXPECT_EQ(ReadAll(controls.size()), controls);
}

// A pseudo-terminal carries 8-bit bytes without parity only; speed, stop
// bits and flow control it keeps as set.
TEST_F(SerialPty, LineSettingsReachTheDevice) {
    // The cases switch flow control off, on in both directions, and on in each direction alone, so
    // swapped flags would show. The 115200 case uses 0x21 and 0x23, which a port that always set
    // 0x11 and 0x13 would fail.
    const PixSerialLine cases[] = {
        {9600, 8, PIXSER_PARITY_NONE, 2, 0, 0, 0x11, 0x13},
        {57600, 8, PIXSER_PARITY_NONE, 2, 0, 0, 0x11, 0x13},
        {19200, 8, PIXSER_PARITY_NONE, 1, 1, 1, 0x11, 0x13},
        {115200, 8, PIXSER_PARITY_NONE, 1, 1, 0, 0x21, 0x23},
        {300, 8, PIXSER_PARITY_NONE, 2, 0, 1, 0x11, 0x13},
    };
    for (const PixSerialLine& line : cases) {
        SCOPED_TRACE(line.baud);
        ASSERT_EQ(PixSerial_SetLine(port_, &line), PIXSER_OK);
        const termios t = pty_.slave_termios();
        // baud_of gives 0 for a speed it does not list, so a new rate in the cases needs an entry
        // there too.
        EXPECT_EQ(baud_of(cfgetospeed(&t)), line.baud);
        EXPECT_EQ(baud_of(cfgetispeed(&t)), line.baud);
        EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t{CS8});
        EXPECT_FALSE(t.c_cflag & PARENB);
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, line.stop_bits == 2);
        // IXON lets received characters stop the output and IXOFF sends them to stop the input,
        // hence the pairing with xon_out and xon_in.
        EXPECT_EQ((t.c_iflag & IXON) != 0, line.xon_out != 0);
        EXPECT_EQ((t.c_iflag & IXOFF) != 0, line.xon_in != 0);
        EXPECT_EQ(t.c_cc[VSTART], line.xon_char);
        EXPECT_EQ(t.c_cc[VSTOP], line.xoff_char);
        EXPECT_FALSE(t.c_lflag & (ICANON | ECHO));
        EXPECT_FALSE(t.c_oflag & OPOST);

        PixSerialLine back{};
        ASSERT_EQ(PixSerial_GetLine(port_, &back), PIXSER_OK);
        EXPECT_EQ(back.baud, line.baud);
        EXPECT_EQ(back.data_bits, 8);
        EXPECT_EQ(back.parity, PIXSER_PARITY_NONE);
        EXPECT_EQ(back.stop_bits, line.stop_bits);
        EXPECT_EQ(back.xon_out, line.xon_out);
        EXPECT_EQ(back.xon_in, line.xon_in);
        EXPECT_EQ(back.xon_char, line.xon_char);
        EXPECT_EQ(back.xoff_char, line.xoff_char);
    }
}

TEST_F(SerialPty, RefusesLinesItCannotSet) {
    // The good line has two stop bits and none of the refused ones has, so a change that was only
    // partly undone shows in stop_bits even where the baud rate is the same 9600.
    const PixSerialLine good{9600, 8, PIXSER_PARITY_NONE, 2, 0, 0, 0x11, 0x13};
    ASSERT_EQ(PixSerial_SetLine(port_, &good), PIXSER_OK);
    struct Case {
        PixSerialLine line;
        int result;
    };
    // Values outside the ranges, such as 4 or 9 data bits, parity 5 and 0 or 3 stop bits, give
    // PIXSER_EARG. A rate that cannot be set, 0 included, gives PIXSER_ESUPP.
    const Case cases[] = {
        {{12345, 8, PIXSER_PARITY_NONE, 1, 0, 0, 0x11, 0x13}, PIXSER_ESUPP},
        {{0, 8, PIXSER_PARITY_NONE, 1, 0, 0, 0x11, 0x13}, PIXSER_ESUPP},
        {{9600, 4, PIXSER_PARITY_NONE, 1, 0, 0, 0x11, 0x13}, PIXSER_EARG},
        {{9600, 9, PIXSER_PARITY_NONE, 1, 0, 0, 0x11, 0x13}, PIXSER_EARG},
        {{9600, 8, 5, 1, 0, 0, 0x11, 0x13}, PIXSER_EARG},
        {{9600, 8, PIXSER_PARITY_NONE, 0, 0, 0, 0x11, 0x13}, PIXSER_EARG},
        {{9600, 8, PIXSER_PARITY_NONE, 3, 0, 0, 0x11, 0x13}, PIXSER_EARG},
        // Valid settings that a pseudo-terminal does not keep: the host
        // accepts the change and quietly alters it.
        {{9600, 7, PIXSER_PARITY_EVEN, 1, 0, 0, 0x11, 0x13}, PIXSER_ESUPP},
        {{9600, 8, PIXSER_PARITY_ODD, 1, 0, 0, 0x11, 0x13}, PIXSER_ESUPP},
        {{9600, 7, PIXSER_PARITY_NONE, 1, 0, 0, 0x11, 0x13}, PIXSER_ESUPP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.line.baud << " " << int{c.line.data_bits} << " "
                                        << int{c.line.parity} << " " << int{c.line.stop_bits});
        EXPECT_EQ(PixSerial_SetLine(port_, &c.line), c.result);
        PixSerialLine now{};
        ASSERT_EQ(PixSerial_GetLine(port_, &now), PIXSER_OK);
        // A refused line leaves the line as it was, also where the host
        // had taken part of the change.
        EXPECT_EQ(now.baud, 9600u);
        EXPECT_EQ(now.stop_bits, 2);
        EXPECT_EQ(now.data_bits, 8);
    }
}

TEST_F(SerialPty, BytesGoBothWays) {
    const std::string command = "A01,100,0,0;";
    // The result is the number of bytes taken, here all 12 within the second allowed.
    ASSERT_EQ(PixSerial_Write(port_, command.data(), command.size(), 1000),
              static_cast<int>(command.size()));
    const std::vector<uint8_t> sent = pty_.receive(command.size());
    EXPECT_EQ(std::string(sent.begin(), sent.end()), command);

    // One line reply of a 200-dpi gray line: 4 header bytes, 800 samples,
    // a trailing byte.
    const std::vector<uint8_t> line = Pattern(805);
    pty_.send(line);
    EXPECT_GE(PixSerial_WaitInput(port_, line.size(), 2000), static_cast<int>(line.size()));
    std::vector<uint8_t> buf(1000);
    // The buffer is larger than the reply, so the read must return the 805 bytes it has and not
    // wait to fill 1000.
    ASSERT_EQ(PixSerial_Read(port_, buf.data(), buf.size()), static_cast<int>(line.size()));
    buf.resize(line.size());
    EXPECT_EQ(buf, line);
    EXPECT_EQ(PixSerial_InputWaiting(port_), 0);
}

TEST_F(SerialPty, ReadTakesWhatIsThereWithoutWaiting) {
    uint8_t buf[100];
    const double start = NowMs();
    // An empty port gives 0 at once, not an error and not a wait.
    EXPECT_EQ(PixSerial_Read(port_, buf, sizeof buf), 0);
    EXPECT_LT(NowMs() - start, 50.0);

    pty_.send(Pattern(10));
    ASSERT_EQ(PixSerial_WaitInput(port_, 10, 2000), 10);
    // Of ten bytes four are taken, which leaves six. The next read asks for 100 and gets those
    // six, with the values 4 to 9, so it goes on exactly where the first one stopped.
    ASSERT_EQ(PixSerial_Read(port_, buf, 4), 4);
    EXPECT_EQ(std::vector<uint8_t>(buf, buf + 4), Pattern(4));
    EXPECT_EQ(PixSerial_InputWaiting(port_), 6);
    ASSERT_EQ(PixSerial_Read(port_, buf, sizeof buf), 6);
    EXPECT_EQ(buf[0], 4);
    EXPECT_EQ(buf[5], 9);
    EXPECT_EQ(PixSerial_Read(port_, buf, 0), 0);
}

// A queue much smaller than the input: the queue wraps many times, the
// rest waits in the host's buffer, and every byte comes out once, in order.
TEST_F(SerialPty, SmallQueueKeepsEveryByteInOrder) {
    Open(16);
    const std::vector<uint8_t> sent = Pattern(3000);
    pty_.send(sent);
    // The count returned takes in the bytes still in the host's buffer, since the queue alone
    // could never reach 3000.
    EXPECT_GE(PixSerial_WaitInput(port_, sent.size(), 2000), static_cast<int>(sent.size()));

    std::vector<uint8_t> got;
    // The uneven steps make reads begin at changing places in the queue. 16 asks for just as much
    // as it holds, and 31 for more.
    const size_t steps[] = {7, 1, 13, 16, 5, 31};
    // The limit on rounds ends the loop if bytes go missing; the comparison after it then fails.
    for (size_t i = 0; got.size() < sent.size() && i < 10000; ++i) {
        uint8_t buf[64];
        const int r = PixSerial_Read(port_, buf, steps[i % std::size(steps)]);
        ASSERT_GE(r, 0);
        got.insert(got.end(), buf, buf + r);
        // A query in between moves more bytes into the queue.
        ASSERT_GE(PixSerial_InputWaiting(port_), 0);
    }
    EXPECT_EQ(got, sent);
}

// Waiting for more than has come sleeps on the device: whether nothing has
// arrived, some bytes wait already (the device stays readable), or the
// queue is full (the rest waits in the host's buffer).
TEST_F(SerialPty, WaitingDoesNotSpin) {
    struct Case {
        size_t queue;
        size_t already;
    };
    // In the last case 40 bytes meet a queue of 16, so at least 24 have to stay with the host.
    const Case cases[] = {{4096, 0}, {4096, 10}, {16, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.already);
        Open(c.queue);
        if (c.already > 0) {
            pty_.send(Pattern(c.already));
            ASSERT_EQ(PixSerial_WaitInput(port_, c.already, 2000), static_cast<int>(c.already));
        }
        const double cpu = ProcessCpuMs();
        const double start = NowMs();
        // A wait that times out returns the bytes on hand, here 0, 10 or 40, and not an error.
        EXPECT_EQ(PixSerial_WaitInput(port_, 100, 200), static_cast<int>(c.already));
        const double elapsed = NowMs() - start;
        EXPECT_GE(elapsed, 195.0);
        EXPECT_LT(elapsed, 1000.0);
        // A loop that polled without sleeping would use close to the full 200 ms of processor
        // time.
        EXPECT_LT(ProcessCpuMs() - cpu, 50.0);
    }
}

// Neither batch is enough alone: 60 bytes come after about 50 ms and 40 more some 20 ms later. The
// wait must go on past the first and end at the second, long before its 5 seconds are up.
TEST_F(SerialPty, WaitEndsWhenTheBytesArrive) {
    std::thread device([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        pty_.send(Pattern(60));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        pty_.send(Pattern(40));
    });
    const double start = NowMs();
    EXPECT_GE(PixSerial_WaitInput(port_, 100, 5000), 100);
    EXPECT_LT(NowMs() - start, 2000.0);
    device.join();
}

TEST_F(SerialPty, FarEndClosingEndsAWait) {
    std::thread device([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        pty_.close_master();
    });
    const double start = NowMs();
    // A closed far end is reported at once as PIXSER_EGONE, not as a timeout with a count of 0.
    EXPECT_EQ(PixSerial_WaitInput(port_, 100, 5000), PIXSER_EGONE);
    EXPECT_LT(NowMs() - start, 2000.0);
    device.join();

    // The state lasts: each later call on the port reports it too, and only the close in TearDown
    // still succeeds.
    uint8_t byte = 0x06;
    PixSerialLine line{};
    EXPECT_EQ(PixSerial_Write(port_, &byte, 1, 100), PIXSER_EGONE);
    EXPECT_EQ(PixSerial_InputWaiting(port_), PIXSER_EGONE);
    EXPECT_EQ(PixSerial_Read(port_, &byte, 1), PIXSER_EGONE);
    EXPECT_EQ(PixSerial_GetLine(port_, &line), PIXSER_EGONE);
    EXPECT_EQ(line.baud, 0u);
}

TEST_F(SerialPty, BytesQueuedBeforeTheFarEndClosedAreStillRead) {
    pty_.send("S jx");
    // This wait makes sure the four bytes have arrived before the master closes.
    ASSERT_EQ(PixSerial_WaitInput(port_, 4, 2000), 4);
    pty_.close_master();
    // A fifth byte can no longer come, so the wait fails although four are queued. The read after
    // it still delivers those four, and only the next one reports the loss.
    EXPECT_EQ(PixSerial_WaitInput(port_, 5, 2000), PIXSER_EGONE);
    char buf[16];
    ASSERT_EQ(PixSerial_Read(port_, buf, sizeof buf), 4);
    EXPECT_EQ(std::string(buf, 4), "S jx");
    EXPECT_EQ(PixSerial_Read(port_, buf, sizeof buf), PIXSER_EGONE);
}

TEST_F(SerialPty, WriteGivesUpWhenTheDeviceTakesNothing) {
    // Nobody reads the master, so its buffer fills and stays full.
    const std::vector<uint8_t> big(4 * 1024 * 1024, 0x55);
    const double start = NowMs();
    // A timeout after part of the data gives the number of bytes written, so the caller knows
    // where to go on.
    const int written = PixSerial_Write(port_, big.data(), big.size(), 100);
    EXPECT_GT(written, 0);
    EXPECT_LT(written, static_cast<int>(big.size()));
    EXPECT_LT(NowMs() - start, 2000.0);
}

TEST_F(SerialPty, FlushDropsReceivedBytes) {
    pty_.send(Pattern(10));
    ASSERT_EQ(PixSerial_WaitInput(port_, 10, 2000), 10);
    EXPECT_EQ(PixSerial_Flush(port_, PIXSER_FLUSH_INPUT), PIXSER_OK);
    EXPECT_EQ(PixSerial_InputWaiting(port_), 0);
    // A flush has to name what it drops; 0 selects nothing and is refused.
    EXPECT_EQ(PixSerial_Flush(port_, 0), PIXSER_EARG);
    pty_.send("new");
    EXPECT_EQ(ReadAll(3), std::vector<uint8_t>({'n', 'e', 'w'}));
}

TEST_F(SerialPty, PseudoTerminalReportsNoLineErrors) {
    // Starting at 99 shows that the call stores the flags even when there is no error.
    unsigned flags = 99;
    EXPECT_EQ(PixSerial_LineErrors(port_, &flags), PIXSER_OK);
    EXPECT_EQ(flags, 0u);
    EXPECT_EQ(PixSerial_OutputWaiting(port_), 0);
    EXPECT_EQ(PixSerial_Drain(port_, 100), 0);
}

} // namespace

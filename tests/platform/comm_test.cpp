// The communications driver over pseudo-terminal pairs, with COM1 and COM2
// mapped through the environment or WIN.INI.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "comm_pty.h"
#include "pixplat/comm.h"
#include "testdir.h"

namespace {

// Each test gets two fresh pseudo-terminal pairs, with COM1 (id 0) and COM2 (id 1) pointed at
// their slave paths through the environment. A test opens the ports by name through the driver and
// plays the device on com1_ or com2_. Tests may leave ports open, since TearDown closes both.
class CommPty : public TestDir {
  protected:
    void SetUp() override {
        TestDir::SetUp();
        ASSERT_TRUE(com1_.ok());
        ASSERT_TRUE(com2_.ok());
        // Must be set before a test calls OpenComm. The mapping is looked up at each open, so a
        // test can change or unset a variable later and the next open follows it.
        setenv("PIXORA_COM1", com1_.slave().c_str(), 1);
        setenv("PIXORA_COM2", com2_.slave().c_str(), 1);
    }
    void TearDown() override {
        // Both ids are closed whether or not the test opened them; the -1 for a closed port is
        // ignored. A port left open would make the next OpenComm of that name in this process
        // return IE_OPEN. The pairs are members, so their masters outlive this call.
        CloseComm(0);
        CloseComm(1);
        unsetenv("PIXORA_COM1");
        unsetenv("PIXORA_COM2");
        TestDir::TearDown();
    }

    // The text goes to WIN.INI byte for byte, so callers supply section headers and line ends.
    // SetUp has set both variables, so a test has to unset a port's variable before its WIN.INI
    // entry can count.
    void WriteWinIni(const std::string& text) {
        WriteBytes(path("WIN.INI"), std::vector<uint8_t>(text.begin(), text.end()));
    }

    // Polls the status as the driver does until at least count bytes are
    // queued or two seconds have passed; returns the last count.
    int WaitQueued(int id, int count) {
        COMSTAT stat{};
        const double end = NowMs() + 2000;
        while (NowMs() < end) {
            // A failing status query ends the wait at once with -1, while a time-out returns the
            // short count, so the two can be told apart. The loop has no sleep of its own; the
            // pause comes from GetCommError, which PollingWithNothingNewSleeps checks.
            if (GetCommError(id, &stat) < 0)
                return -1;
            if (stat.cbInQue >= count)
                break;
        }
        return stat.cbInQue;
    }

    PtyPair com1_;
    PtyPair com2_;
};

TEST_F(CommPty, OpensThePortsByName) {
    struct Case {
        const char* name;
        int id;
    };
    // Case does not matter and one trailing colon is allowed, but nothing else may surround the
    // name: "COM12" is not taken as COM1 with a tail, and a leading blank is refused.
    const Case cases[] = {
        {"COM1", 0},         {"com1", 0},          {"com1:", 0},        {"Com2:", 1},
        {"COM2", 1},         {"COM3", IE_BADID},   {"COM0", IE_BADID},  {"LPT1", IE_BADID},
        {"", IE_BADID},      {"COM1::", IE_BADID}, {"COM12", IE_BADID}, {"COM", IE_BADID},
        {" COM1", IE_BADID}, {nullptr, IE_BADID},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "(null)");
        EXPECT_EQ(OpenComm(c.name, 3300, 3300), c.id);
        // Closed before the next row, because several rows name the same port and a second open
        // would return IE_OPEN.
        if (c.id >= 0) {
            EXPECT_EQ(CloseComm(c.id), 0);
        }
    }
}

TEST_F(CommPty, OpenAndCloseErrors) {
    ASSERT_EQ(OpenComm("COM1", 3300, 3300), 0);
    // The other spelling resolves to the same port, so this counts as a second open.
    EXPECT_EQ(OpenComm("com1:", 3300, 3300), IE_OPEN);
    // The port that is open stays usable.
    EXPECT_EQ(WriteComm(0, "M", 1), 1);
    EXPECT_EQ(com1_.receive(1), std::vector<uint8_t>{'M'});
    EXPECT_EQ(CloseComm(0), 0);
    EXPECT_EQ(CloseComm(0), -1);
    EXPECT_EQ(CloseComm(2), -1);
    EXPECT_EQ(CloseComm(-1), -1);

    struct Queues {
        UINT in, out;
    };
    // Each row has one bad size, so both queues are shown to be checked. Zero is too small and
    // 65536 too large; cut to 16 bits, 65536 would turn into 0.
    for (const Queues q :
         {Queues{0, 3300}, Queues{3300, 0}, Queues{65536, 3300}, Queues{3300, 0xFFFFFFFFu}}) {
        EXPECT_EQ(OpenComm("COM1", q.in, q.out), IE_MEMORY) << q.in << " " << q.out;
    }

    WriteBytes(path("plain"), {1, 2, 3});
    struct Device {
        std::string path;
        int result;
    };
    // A path that cannot be opened gives IE_NOPEN. One that opens but is no terminal, such as a
    // regular file or /dev/null, gives IE_HARDWARE.
    const Device devices[] = {
        {path("missing"), IE_NOPEN},
        {path("plain"), IE_HARDWARE},
        {"/dev/null", IE_HARDWARE},
    };
    for (const Device& d : devices) {
        setenv("PIXORA_COM1", d.path.c_str(), 1);
        EXPECT_EQ(OpenComm("COM1", 3300, 3300), d.result) << d.path;
        // A port that failed to open is not open.
        EXPECT_LT(GetCommError(0, nullptr), 0) << d.path;
        // Even a read of no bytes into no buffer fails, so the port is checked before the count.
        EXPECT_EQ(ReadComm(0, nullptr, 0), -1) << d.path;
    }

    // The failed opens must leave nothing behind: with a good mapping the same port opens again,
    // here with the smallest queues, one byte each.
    setenv("PIXORA_COM1", com1_.slave().c_str(), 1);
    EXPECT_EQ(OpenComm("COM1", 1, 1), 0);
}

TEST(CommDcb, BuildsFromText) {
    struct Case {
        const char* text;
        int result;
        DCB want; // Id, BaudRate, ByteSize, Parity, StopBits when built
    };
    // Blanks around a field and either case of the parity letter are accepted. All four fields
    // must be there with nothing after them, so a missing stop-bit field, a trailing comma and a
    // stray "x" each fail. Only the text is judged: 110 baud with 5 bits builds although no port
    // is involved.
    const Case cases[] = {
        {"com1:9600,N,8,2", 0, {0, 9600, 8, NOPARITY, TWOSTOPBITS, 0, 0, 0, 0}},
        {"com2:9600,N,8,2", 0, {1, 9600, 8, NOPARITY, TWOSTOPBITS, 0, 0, 0, 0}},
        {"COM1:57600,e,7,1", 0, {0, 57600, 7, EVENPARITY, ONESTOPBIT, 0, 0, 0, 0}},
        {"com1: 1200 , O , 8 , 1.5", 0, {0, 1200, 8, ODDPARITY, ONE5STOPBITS, 0, 0, 0, 0}},
        {"com2:110,m,5,2", 0, {1, 110, 5, MARKPARITY, TWOSTOPBITS, 0, 0, 0, 0}},
        {"com2:19200,S,6,1", 0, {1, 19200, 6, SPACEPARITY, ONESTOPBIT, 0, 0, 0, 0}},
        {"com3:9600,N,8,2", -1, {}},
        {"com1 9600,N,8,2", -1, {}},
        {"com1:,N,8,2", -1, {}},
        {"com1:0,N,8,2", -1, {}},
        {"com1:1234567,N,8,2", -1, {}},
        {"com1:9600,X,8,2", -1, {}},
        {"com1:9600,N,,2", -1, {}},
        {"com1:9600,N,88,2", -1, {}},
        {"com1:9600,N,8", -1, {}},
        {"com1:9600,N,8,3", -1, {}},
        {"com1:9600,N,8,2,", -1, {}},
        {"com1:9600,N,8,2x", -1, {}},
        {"", -1, {}},
        {nullptr, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        // The fields the text does not name keep what they held.
        const DCB before{7, 4800, 6, ODDPARITY, ONESTOPBIT, 1, 1, 0x41, 0x42};
        DCB dcb = before;
        EXPECT_EQ(BuildCommDCB(c.text, &dcb), c.result);
        // A failed build must not touch the DCB at all, not even the fields parsed before the
        // error. With "com1:9600,N,8,3" the first three fields are good, yet Id must still be 7
        // and BaudRate 4800.
        const DCB& want = c.result == 0 ? c.want : before;
        EXPECT_EQ(dcb.Id, want.Id);
        EXPECT_EQ(dcb.BaudRate, want.BaudRate);
        EXPECT_EQ(dcb.ByteSize, want.ByteSize);
        EXPECT_EQ(dcb.Parity, want.Parity);
        EXPECT_EQ(dcb.StopBits, want.StopBits);
        EXPECT_EQ(dcb.fOutX, 1);
        EXPECT_EQ(dcb.fInX, 1);
        EXPECT_EQ(dcb.XonChar, 0x41);
        EXPECT_EQ(dcb.XoffChar, 0x42);
    }
    EXPECT_EQ(BuildCommDCB("com1:9600,N,8,2", nullptr), -1);
}

// The scanner's line as the driver sets it up: the state read back, built
// from text, the rate put in, XON/XOFF off with the usual characters.
TEST_F(CommPty, DriverLineSettingsReachTheDevice) {
    const int id = OpenComm("COM1", 3300, 3300);
    ASSERT_EQ(id, 0);
    DCB dcb{};
    // No SetCommState has run yet, so these are the settings a newly opened port starts with: 9600
    // baud, 8 bits, no parity, one stop bit.
    ASSERT_EQ(GetCommState(id, &dcb), 0);
    EXPECT_EQ(dcb.Id, 0);
    EXPECT_EQ(dcb.BaudRate, 9600u);
    EXPECT_EQ(dcb.ByteSize, 8);
    EXPECT_EQ(dcb.Parity, NOPARITY);
    EXPECT_EQ(dcb.StopBits, ONESTOPBIT);

    for (const UINT rate : {9600u, 57600u}) {
        SCOPED_TRACE(rate);
        // Has to come before the rate is stored, because it writes 9600 into BaudRate; the other
        // way round, the 57600 round would set 9600.
        ASSERT_EQ(BuildCommDCB("com1:9600,N,8,2", &dcb), 0);
        dcb.BaudRate = rate;
        dcb.XonChar = 0x11;
        dcb.XoffChar = 0x13;
        dcb.fOutX = 0;
        dcb.fInX = 0;
        ASSERT_EQ(SetCommState(&dcb), 0);

        // Line settings belong to the terminal, not to a descriptor, so a second open of the slave
        // sees what the driver set through its own.
        const termios t = com1_.slave_termios();
        EXPECT_EQ(cfgetospeed(&t), rate == 9600 ? speed_t{B9600} : speed_t{B57600});
        EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t{CS8});
        EXPECT_FALSE(t.c_cflag & PARENB);
        EXPECT_TRUE(t.c_cflag & CSTOPB);
        EXPECT_FALSE(t.c_iflag & (IXON | IXOFF));
        EXPECT_EQ(t.c_cc[VSTART], 0x11);
        EXPECT_EQ(t.c_cc[VSTOP], 0x13);
        // With any of these on, the terminal would hold input back until a line end, echo it to
        // the device or turn some bytes into signals. OPOST could rewrite outgoing bytes. Binary
        // data needs them all off.
        EXPECT_FALSE(t.c_lflag & (ICANON | ECHO | ISIG));
        EXPECT_FALSE(t.c_oflag & OPOST);

        DCB back{};
        ASSERT_EQ(GetCommState(id, &back), 0);
        EXPECT_EQ(back.BaudRate, rate);
        EXPECT_EQ(back.ByteSize, 8);
        EXPECT_EQ(back.Parity, NOPARITY);
        EXPECT_EQ(back.StopBits, TWOSTOPBITS);
        EXPECT_EQ(back.fOutX, 0);
        EXPECT_EQ(back.fInX, 0);
        EXPECT_EQ(back.XonChar, 0x11);
        EXPECT_EQ(back.XoffChar, 0x13);
    }

    // The rest of dcb still holds the 57600 round's values, so only the two flow-control flags
    // change.
    dcb.fOutX = 1;
    dcb.fInX = 1;
    ASSERT_EQ(SetCommState(&dcb), 0);
    const termios t = com1_.slave_termios();
    EXPECT_TRUE(t.c_iflag & IXON);
    EXPECT_TRUE(t.c_iflag & IXOFF);
}

TEST_F(CommPty, RefusedSettingsLeaveTheLineAlone) {
    ASSERT_EQ(OpenComm("COM1", 3300, 3300), 0);
    DCB good{};
    ASSERT_EQ(BuildCommDCB("com1:9600,N,8,2", &good), 0);
    ASSERT_EQ(SetCommState(&good), 0);

    struct Case {
        const char* what;
        DCB dcb;
        int result;
    };
    // Starts every row from the accepted settings, so the result can be put down to the fields the
    // row changes.
    auto with = [&](auto change) {
        DCB d = good;
        change(d);
        return d;
    };
    const Case cases[] = {
        {"rate", with([](DCB& d) { d.BaudRate = 12345; }), IE_BAUDRATE},
        {"rate 0", with([](DCB& d) { d.BaudRate = 0; }), IE_BAUDRATE},
        {"byte size 9", with([](DCB& d) { d.ByteSize = 9; }), IE_BYTESIZE},
        {"byte size 4", with([](DCB& d) { d.ByteSize = 4; }), IE_BYTESIZE},
        {"parity", with([](DCB& d) { d.Parity = 7; }), IE_DEFAULT},
        {"1.5 stop bits", with([](DCB& d) { d.StopBits = ONE5STOPBITS; }), IE_DEFAULT},
        {"id", with([](DCB& d) { d.Id = 2; }), IE_BADID},
        {"port not open", with([](DCB& d) { d.Id = 1; }), IE_NOPEN},
        // A pseudo-terminal carries 8-bit bytes without parity only.
        {"refused by the device", with([](DCB& d) {
             // 7 bits, even parity and one stop bit are all valid values, so this row passes the
             // value checks and is refused only by the terminal. tcsetattr may report success when
             // just part of a request took effect, so its return value alone does not show such a
             // refusal.
             d.ByteSize = 7;
             d.Parity = EVENPARITY;
             d.StopBits = ONESTOPBIT;
         }),
         IE_DEFAULT},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SetCommState(&c.dcb), c.result) << c.what;
        DCB now{};
        // Port 0 is read back even for rows that name another id. Two stop bits is the telling
        // field: a port opens with one, so falling back to the opening state would show here.
        ASSERT_EQ(GetCommState(0, &now), 0);
        EXPECT_EQ(now.BaudRate, 9600u) << c.what;
        EXPECT_EQ(now.ByteSize, 8) << c.what;
        EXPECT_EQ(now.StopBits, TWOSTOPBITS) << c.what;
    }
    EXPECT_EQ(SetCommState(nullptr), IE_BADID);

    DCB none{};
    // A value no success would give, to show that a failed GetCommState clears the DCB instead of
    // leaving old contents in it.
    none.BaudRate = 1;
    EXPECT_EQ(GetCommState(1, &none), IE_NOPEN);
    EXPECT_EQ(none.BaudRate, 0u);
    EXPECT_EQ(GetCommState(5, &none), IE_BADID);
}

TEST_F(CommPty, QueueCountsAndBytesBothWays) {
    const int id = OpenComm("COM1", 3300, 3300);
    ASSERT_EQ(id, 0);
    EXPECT_EQ(WriteComm(id, "M", 1), 1);
    EXPECT_EQ(com1_.receive(1), std::vector<uint8_t>{'M'});

    const std::vector<uint8_t> reply = Pattern(16);
    com1_.send(reply);
    // Bytes written to the master need not be queued at once, so the exact counts below are
    // checked only after this wait.
    ASSERT_EQ(WaitQueued(id, 16), 16);
    COMSTAT stat{};
    EXPECT_EQ(GetCommError(id, &stat), 0);
    EXPECT_EQ(stat.cbInQue, 16);
    EXPECT_EQ(stat.cbOutQue, 0);

    uint8_t buf[100];
    ASSERT_EQ(ReadComm(id, buf, 10), 10);
    EXPECT_EQ(std::vector<uint8_t>(buf, buf + 10), Pattern(10));
    EXPECT_EQ(GetCommError(id, &stat), 0);
    EXPECT_EQ(stat.cbInQue, 6);
    ASSERT_EQ(ReadComm(id, buf, sizeof buf), 6);
    // Pattern bytes equal their index here, so 10 at the front and 15 at the end prove that the
    // second read carries on where the first stopped.
    EXPECT_EQ(buf[0], 10);
    EXPECT_EQ(buf[5], 15);
    // An empty queue on a live line is 0, not an error; only a bad count or a dead line gives -1.
    EXPECT_EQ(ReadComm(id, buf, sizeof buf), 0);
    EXPECT_EQ(ReadComm(id, buf, -1), -1);

    // The second port is a device of its own.
    ASSERT_EQ(OpenComm("COM2", 3300, 3300), 1);
    com2_.send("xy");
    EXPECT_EQ(WaitQueued(1, 2), 2);
    EXPECT_EQ(GetCommError(0, &stat), 0);
    EXPECT_EQ(stat.cbInQue, 0);
}

TEST_F(CommPty, FlushDropsTheInputQueue) {
    ASSERT_EQ(OpenComm("COM1", 3300, 3300), 0);
    com1_.send(Pattern(20));
    ASSERT_EQ(WaitQueued(0, 20), 20);
    EXPECT_EQ(FlushComm(0, 1), 0);
    COMSTAT stat{};
    EXPECT_EQ(GetCommError(0, &stat), 0);
    EXPECT_EQ(stat.cbInQue, 0);
    EXPECT_EQ(FlushComm(0, 0), 0);
    // Only 0 and 1 name a queue, and the port has to be open: COM2 is not, so flushing its input
    // fails too.
    EXPECT_EQ(FlushComm(0, 2), -1);
    EXPECT_EQ(FlushComm(1, 1), -1);
}

// The driver polls in tight loops: the status until enough bytes are
// queued, a one-byte read until the ACK comes. With nothing new arriving
// for 200 ms such a loop must sleep, not spin, also while some bytes wait.
TEST_F(CommPty, PollingWithNothingNewSleeps) {
    const int id = OpenComm("COM1", 3300, 3300);
    ASSERT_EQ(id, 0);
    struct Case {
        const char* loop;
        int already; // bytes queued before the loop
    };
    const Case cases[] = {{"status", 0}, {"status", 10}, {"read", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.loop) + " " + std::to_string(c.already));
        // The "status" row with 10 bytes never reads them, so without this flush they would still
        // be queued and the "read" row would get a byte where it expects none.
        ASSERT_EQ(FlushComm(id, 1), 0);
        if (c.already > 0) {
            com1_.send(Pattern(static_cast<size_t>(c.already)));
            ASSERT_EQ(WaitQueued(id, c.already), c.already);
        }
        // Taken after the bytes have arrived, so the wait for them is not counted. A spinning loop
        // would use close to the full 200 ms of CPU time; the limit of 50 ms leaves room for a
        // slow machine.
        const double cpu = ProcessCpuMs();
        const double end = NowMs() + 200;
        int rounds = 0;
        while (NowMs() < end) {
            ++rounds;
            if (std::string(c.loop) == "status") {
                COMSTAT stat{};
                ASSERT_EQ(GetCommError(id, &stat), 0);
                ASSERT_EQ(stat.cbInQue, c.already);
            } else {
                uint8_t byte = 0;
                ASSERT_EQ(ReadComm(id, &byte, 1), 0);
            }
        }
        EXPECT_LT(ProcessCpuMs() - cpu, 50.0) << rounds << " rounds";
    }
}

// The far end goes away while the driver waits for a line: the status
// query fails at once instead of the wait running into its time-out, and
// the bytes that had come are still read.
TEST_F(CommPty, FarEndClosingMidReadIsAnError) {
    const int id = OpenComm("COM1", 3300, 3300);
    ASSERT_EQ(id, 0);
    std::atomic<bool> seen_part{false};
    // The device closes only after the main loop has seen exactly 10 bytes queued, which puts the
    // close in the middle of the wait for 100. Its own two-second limit lets join return even if
    // that count is never seen.
    std::thread device([&] {
        com1_.send(Pattern(10));
        const double end = NowMs() + 2000;
        while (!seen_part && NowMs() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        com1_.close_master();
    });
    const double start = NowMs();
    int status = 0;
    COMSTAT stat{};
    // Longer than the two seconds allowed below, so a slow failure is measured and reported
    // instead of hanging the test.
    while (NowMs() - start < 5000) {
        status = GetCommError(id, &stat);
        if (status < 0 || stat.cbInQue >= 100)
            break;
        if (stat.cbInQue == 10)
            seen_part = true;
    }
    device.join();
    EXPECT_LT(status, 0);
    EXPECT_TRUE(status & CE_MODE);
    // The failing query reports an empty queue although 10 bytes can still be read, so a caller
    // cannot rely on this count once the status is negative.
    EXPECT_EQ(stat.cbInQue, 0);
    EXPECT_LT(NowMs() - start, 2000.0);

    uint8_t buf[100];
    EXPECT_EQ(ReadComm(id, buf, sizeof buf), 10);
    // With the leftover bytes gone, the dead line gives -1, where a live one would give 0. Closing
    // still succeeds, so the port can be released.
    EXPECT_EQ(ReadComm(id, buf, sizeof buf), -1);
    EXPECT_EQ(WriteComm(id, "\x06", 1), -1);
    EXPECT_EQ(CloseComm(id), 0);
}

TEST_F(CommPty, WinIniMapsThePorts) {
    unsetenv("PIXORA_COM1");
    unsetenv("PIXORA_COM2");
    // The section and key are written in mixed case and follow another section, so the lookup has
    // to ignore case and find the right section.
    WriteWinIni("[windows]\nload=\n\n[Ports]\ncom1=" + com1_.slave() + "\nCOM2=" + path("missing") +
                "\n");
    char device[PIX_PATH_MAX];
    // The result is the length of the path without its terminating null.
    EXPECT_EQ(PixCommDevice(0, device, sizeof device), static_cast<int>(com1_.slave().size()));
    EXPECT_EQ(std::string(device), com1_.slave());
    EXPECT_EQ(PixCommPortExists(0), TRUE);
    // TRUE although the mapped path names no file; that only shows when the port is opened, as
    // IE_NOPEN below.
    EXPECT_EQ(PixCommPortExists(1), TRUE);

    ASSERT_EQ(OpenComm("COM1", 3300, 3300), 0);
    EXPECT_EQ(WriteComm(0, "M", 1), 1);
    EXPECT_EQ(com1_.receive(1), std::vector<uint8_t>{'M'});
    EXPECT_EQ(OpenComm("COM2", 3300, 3300), IE_NOPEN);

    // The environment comes before WIN.INI.
    setenv("PIXORA_COM2", com2_.slave().c_str(), 1);
    EXPECT_EQ(OpenComm("COM2", 3300, 3300), 1);
}

TEST_F(CommPty, DevicesOfThePorts) {
    unsetenv("PIXORA_COM1");
    unsetenv("PIXORA_COM2");
    char device[PIX_PATH_MAX];
    EXPECT_EQ(PixCommDevice(0, device, sizeof device), 10);
    EXPECT_STREQ(device, "/dev/ttyS0");
    EXPECT_EQ(PixCommDevice(1, device, sizeof device), 10);
    EXPECT_STREQ(device, "/dev/ttyS1");
    // "/dev/ttyS1" is 10 characters and needs 11 bytes with its null. A buffer of 10 is refused
    // and left as an empty string, not filled with a shortened path.
    EXPECT_EQ(PixCommDevice(1, device, 10), -1);
    EXPECT_STREQ(device, "");
    EXPECT_EQ(PixCommDevice(2, device, sizeof device), -1);
    EXPECT_EQ(PixCommDevice(-1, device, sizeof device), -1);
    EXPECT_EQ(PixCommPortExists(2), FALSE);
    EXPECT_EQ(PixCommPortExists(-1), FALSE);

    // A mapping too long for a path is refused, not cut short.
    const std::string long_path = "/dev/" + std::string(PIX_PATH_MAX, 'x');
    setenv("PIXORA_COM1", long_path.c_str(), 1);
    EXPECT_EQ(PixCommDevice(0, device, sizeof device), -1);
    EXPECT_EQ(OpenComm("COM1", 3300, 3300), IE_NOPEN);
    WriteWinIni("[ports]\nCOM2=" + long_path + "\n");
    EXPECT_EQ(PixCommDevice(1, device, sizeof device), -1);
    EXPECT_EQ(OpenComm("COM2", 3300, 3300), IE_NOPEN);
}

} // namespace

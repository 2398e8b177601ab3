// A host that breaks the protocol: the emulator names the deviation in
// its transcript and keeps serving.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "emu_host.h"
#include "emulator.h"
#include "testdir.h"

namespace {

// One way of getting it wrong: what the host does, and the PROTO line it
// earns.
struct Deviation {
    const char* name;
    void (*act)(Host&);
    const char* proto;
};

void Raw(Host& h, const std::string& bytes) {
    h.write(bytes);
    h.drain(80);
}

// A gray transfer of 4 lines of 10 samples, with the size reply read.
void StartGray(Host& h) {
    h.start({"A00,5,0,2;", "C3", "D5"}, "s5");
}

const Deviation kDeviations[] = {
    {"unknown command", [](Host& h) { h.send("X"); }, "unknown command byte 58 'X'"},
    {"unknown mode", [](Host& h) { h.send("C2"); }, "unknown scan mode command \"C2\""},
    {"malformed frame", [](Host& h) { h.send("A01,2;"); }, "malformed frame command \"A01,2;\""},
    {"malformed threshold", [](Host& h) { h.send("B0;1/2/3;"); },
     "malformed threshold command \"B0;1/2/3;\""},
    {"command too long", [](Host& h) { h.send("A0" + std::string(40, '1')); }, "too long: dropped"},
    {"incomplete command",
     [](Host& h) {
         h.send("C");
         h.send("M");
         h.read(16);
     },
     "incomplete command \"C\" abandoned"},
    {"byte before the ACK", [](Host& h) { Raw(h, "C3"); },
     "byte 33 '3' came before the answer to the previous byte was sent"},
    {"ACK outside a transfer", [](Host& h) { Raw(h, std::string(1, static_cast<char>(kAck))); },
     "ACK with no transfer running"},
    {"ACK after the end",
     [](Host& h) {
         StartGray(h);
         h.lines(4, 15);
         Raw(h, std::string(2, static_cast<char>(kAck)));
     },
     "ACK with no line due: all 4 lines were sent"},
    {"command in a transfer",
     [](Host& h) {
         StartGray(h);
         h.lines(1, 15);
         h.send("M");
         h.read(16);
     },
     "byte 4D 'M' during transfer 1: transfer abandoned"},
    {"start not of the mode",
     [](Host& h) {
         h.start({"A00,5,0,2;", "C1", "D5"}, "s5");
     },
     "start s5 in colour mode"},
    {"empty window",
     [](Host& h) {
         h.start({"A00,0,0,2;", "C3", "D5"}, "s5");
     },
     "empty scan window 0,0,0,2"},
};

class EmuDeviation : public TestDir, public ::testing::WithParamInterface<Deviation> {};

TEST_P(EmuDeviation, IsLoggedAndTheScannerGoesOn) {
    Jx100Emu emu;
    ASSERT_TRUE(emu.ok()) << emu.error();
    Host host(emu.pty());
    GetParam().act(host);
    // The PROTO line that names it.
    const auto named = [&] {
        for (const std::string& l : emu.lines_starting("PROTO "))
            if (l.find(GetParam().proto) != std::string::npos)
                return true;
        return false;
    };
    for (int i = 0; i < 6000 && !named(); ++i)
        usleep(10000);
    EXPECT_TRUE(named()) << emu.transcript();
    // Whatever came before, a CAN and an identification are answered.
    EXPECT_EQ(host.command(std::string(1, static_cast<char>(kCan))), Bytes{kAck});
    host.drain(50);
    EXPECT_TRUE(host.send("M"));
    EXPECT_EQ(host.read(16).size(), 16u);
}

INSTANTIATE_TEST_SUITE_P(Host, EmuDeviation, ::testing::ValuesIn(kDeviations),
                         [](const ::testing::TestParamInfo<Deviation>& info) {
                             std::string n;
                             for (const char* c = info.param.name; *c != '\0'; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     n.push_back(*c);
                             return n;
                         });

// A line asked for before the one before it was in: logged, and sent once
// the line on the way is out. Paced so that the early ACK surely comes
// while the line is still going out.
using EmuPacing = TestDir;

TEST_F(EmuPacing, EarlyLineRequestIsServedAfterTheLineOnItsWay) {
    Jx100Emu emu({"--pace", "1"});
    ASSERT_TRUE(emu.ok()) << emu.error();
    Host host(emu.pty());
    // 200 samples a line: 205 bytes, about a quarter of a second at 9600.
    ASSERT_TRUE(host.start({"A00,100,0,1;", "C3", "D5"}, "s5"));
    host.write(Bytes{kAck, kAck});
    EXPECT_EQ(host.read(410, 5000).size(), 410u);
    EXPECT_TRUE(emu.wait_for("PROTO ACK for line 2 came before line 1 was sent in full"));
    EXPECT_TRUE(host.drain(100).empty());
}

} // namespace

namespace {

// Bytes of every value in a fixed pseudo-random order, weighted towards
// the command letters and control bytes so that half-commands, starts and
// transfers come up often.
Bytes Garbage(size_t n) {
    static const char kFavourites[] = "MLACDIBs0135;,/-\x06\x18";
    Bytes out;
    uint32_t x = 12345;
    for (size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        const uint32_t r = x >> 16;
        out.push_back(r % 2 == 0
                          ? static_cast<uint8_t>(kFavourites[(r >> 1) % (sizeof kFavourites - 1)])
                          : static_cast<uint8_t>(r >> 3));
    }
    return out;
}

using EmuRobust = TestDir;

TEST_F(EmuRobust, GarbageNeverStopsIt) {
    Jx100Emu running;
    ASSERT_TRUE(running.ok()) << running.error();
    Host host(running.pty());
    const Bytes junk = Garbage(20000);
    for (size_t i = 0; i < junk.size(); i += 64) {
        host.write(Bytes(junk.begin() + i, junk.begin() + std::min(junk.size(), i + 64)));
        host.drain(0);
    }
    host.drain(300);
    const auto tail = [&] {
        const auto lines = running.transcript_lines();
        std::string t;
        for (size_t i = lines.size() > 30 ? lines.size() - 30 : 0; i < lines.size(); ++i)
            t += lines[i] + "\n";
        return t;
    };
    EXPECT_EQ(host.command(std::string(1, static_cast<char>(kCan))), Bytes{kAck}) << tail();
    host.drain(50);
    EXPECT_TRUE(host.send("M"));
    EXPECT_EQ(host.read(16).size(), 16u);
    EXPECT_TRUE(running.stop());
    EXPECT_EQ(running.exit_status(), 0);
}

} // namespace

// jx100-emu's injected faults, each as the host sees it on the line and
// as the transcript names it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "emu_host.h"
#include "emulator.h"
#include "testdir.h"

namespace {

const std::string kCanText(1, static_cast<char>(kCan));

// The transfers here are 4 lines of 10 samples: 5 x 2 steps of 1/25 inch
// at 50 dpi.
class EmuFault : public TestDir {
  protected:
    void Start(const std::string& fault) {
        emu_ = std::make_unique<Jx100Emu>(std::vector<std::string>{"--fault", fault});
        ASSERT_TRUE(emu_->ok()) << emu_->error();
        host_ = std::make_unique<Host>(emu_->pty());
        ASSERT_TRUE(host_->ok());
    }
    // 16 command bytes, then the size reply of a gray transfer.
    void StartTransfer() {
        const auto size = host_->start({"A00,5,0,2;", "C3", "D5"}, "s5");
        ASSERT_TRUE(size);
        ASSERT_EQ(size->width, 10u);
        ASSERT_EQ(size->height, 4u);
    }
    // The reply to one ACK: the bytes expected, waited for as long as they
    // take, then whatever follows them before the line is quiet (no reply
    // at all is known only by the quiet).
    Bytes AskLine(size_t expected) {
        host_->write(kAck);
        Bytes got = host_->read(expected, 10000);
        const Bytes rest = host_->drain(expected > 0 ? 30 : 300);
        got.insert(got.end(), rest.begin(), rest.end());
        return got;
    }

    std::unique_ptr<Jx100Emu> emu_;
    std::unique_ptr<Host> host_;
};

TEST_F(EmuFault, NakAnswersTheNthByteAndDropsItsCommand) {
    Start("nak@3");
    EXPECT_EQ(host_->command("C3"), (Bytes{kAck, kAck}));
    // Byte 3 is the 'D' of "D5": refused, the rest of it is not sent.
    EXPECT_EQ(host_->command("D5"), Bytes{kNak});
    // The host starts over, and the scanner with it.
    EXPECT_TRUE(host_->send("D5"));
    EXPECT_TRUE(emu_->wait_for("CMD D5"));
    const std::vector<std::string> expected = {"C3", "D5"};
    EXPECT_EQ(emu_->commands(), expected);
    EXPECT_EQ(emu_->lines_starting("FAULT nak@3").size(), 1u);
}

TEST_F(EmuFault, NakOfALineRequestRefusesThatLine) {
    Start("nak@18");
    StartTransfer();                    // bytes 1..16
    EXPECT_EQ(AskLine(15).size(), 15u); // byte 17
    EXPECT_EQ(AskLine(1), Bytes{kNak}); // byte 18
    const Bytes again = AskLine(15);    // the same line once more
    ASSERT_EQ(again.size(), 15u);
    EXPECT_EQ(again[2], 1); // row 1
}

TEST_F(EmuFault, SilentAnswersNothingFromTheNthByteOn) {
    Start("silent@2");
    EXPECT_TRUE(host_->send("M"));
    EXPECT_EQ(host_->read(16).size(), 16u);
    EXPECT_TRUE(host_->command("M", 300).empty());
    EXPECT_TRUE(host_->command("C3", 300).empty());
    EXPECT_TRUE(host_->drain(200).empty());
    EXPECT_TRUE(emu_->wait_for("FAULT silent@2"));
}

TEST_F(EmuFault, ShortLineLacksOneDataByte) {
    Start("short-line@2");
    StartTransfer();
    EXPECT_EQ(AskLine(15).size(), 15u);
    EXPECT_EQ(AskLine(14).size(), 14u);
    EXPECT_EQ(AskLine(15).size(), 15u);
}

TEST_F(EmuFault, MissingLineIsNeverSent) {
    Start("missing-line@2");
    StartTransfer();
    EXPECT_EQ(AskLine(15).size(), 15u);
    EXPECT_TRUE(AskLine(0).empty());
    // The next request gets the line after it.
    const Bytes third = AskLine(15);
    ASSERT_EQ(third.size(), 15u);
    EXPECT_EQ(third[2], 2); // row 2
    EXPECT_TRUE(emu_->wait_for("FAULT missing-line@2"));
}

TEST_F(EmuFault, ExtraBytesFollowTheLine) {
    Start("extra@1");
    StartTransfer();
    const Bytes first = AskLine(18);
    ASSERT_EQ(first.size(), 18u);
    EXPECT_EQ(Bytes(first.end() - 3, first.end()), (Bytes{'E', 'X', 'T'}));
    EXPECT_EQ(AskLine(15).size(), 15u);
}

TEST_F(EmuFault, LineFaultsCountInEveryTransferAcrossPlanes) {
    // Colour: 4 lines a plane, line 6 is the second red line.
    Start("short-line@6");
    for (int transfer = 0; transfer < 2; ++transfer) {
        SCOPED_TRACE(transfer);
        const auto size = host_->start({"A00,5,0,2;", "C1", "D5"}, "s0");
        ASSERT_TRUE(size);
        std::vector<size_t> expected(12, 15);
        expected[5] = 14;
        std::vector<size_t> lengths;
        for (size_t want : expected)
            lengths.push_back(AskLine(want).size());
        EXPECT_EQ(lengths, expected);
        EXPECT_EQ(host_->command(kCanText), Bytes{kAck});
    }
}

TEST_F(EmuFault, CloseHangsUpTheLine) {
    Start("close@2");
    EXPECT_TRUE(host_->send("M"));
    EXPECT_EQ(host_->read(16).size(), 16u);
    host_->write('M');
    // The port fails: a hang-up, then reads that end at once.
    pollfd p{host_->fd(), POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, 3000), 1);
    EXPECT_TRUE(p.revents & POLLHUP);
    uint8_t b = 0;
    EXPECT_LE(read(host_->fd(), &b, 1), 0);
    EXPECT_TRUE(emu_->wait_exit(30000));
    EXPECT_EQ(emu_->exit_status(), 0);
    EXPECT_EQ(emu_->lines_starting("FAULT close@2").size(), 1u);
}

} // namespace

// jx100-emu as the drivers meet it: identification, the size and line
// replies of every mode against the documented mapping of a small
// picture, and the interface speed command.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "emu_host.h"
#include "emu_reference.h"
#include "emulator.h"
#include "testdir.h"

namespace {

class EmuProtocol : public TestDir {
  protected:
    // Starts the emulator with the fixture picture as the document.
    void StartWithFixture(std::vector<std::string> extra = {}) {
        picture_ = FixturePicture();
        WritePpm(path("page.ppm"), picture_);
        std::vector<std::string> args = {"--document", path("page.ppm")};
        args.insert(args.end(), extra.begin(), extra.end());
        emu_ = std::make_unique<Jx100Emu>(args);
        ASSERT_TRUE(emu_->ok()) << emu_->error();
        host_ = std::make_unique<Host>(emu_->pty());
        ASSERT_TRUE(host_->ok());
    }

    RefPicture picture_;
    std::unique_ptr<Jx100Emu> emu_;
    std::unique_ptr<Host> host_;
};

TEST_F(EmuProtocol, IdentificationReplyIsSixteenBytes) {
    struct Case {
        std::vector<std::string> args;
        std::string reply;
    };
    const Case cases[] = {
        {{}, std::string("S jx-100 V1.0B\0\0", 16)},
        {{"--ident", "S jx-100 V1.0A"}, std::string("S jx-100 V1.0A\0\0", 16)},
        {{"--fault", "ident=S jx-100 V1.0C\\r\\x0A"}, ""}, // \r is not an escape: refused
        {{"--fault", "ident=S jx-100 V1.0C\\x0D\\x0A"}, "S jx-100 V1.0C\r\n"},
        {{"--ident", "0123456789ABCDEF"}, "0123456789ABCDEF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "default" : c.args.back());
        Jx100Emu emu(c.args);
        if (c.reply.empty()) {
            EXPECT_FALSE(emu.ok());
            EXPECT_EQ(emu.exit_status(), 2);
            continue;
        }
        ASSERT_TRUE(emu.ok()) << emu.error();
        Host host(emu.pty());
        EXPECT_EQ(host.command("M"), Bytes{kAck});
        const Bytes reply = host.read(16);
        EXPECT_EQ(std::string(reply.begin(), reply.end()), c.reply);
        EXPECT_TRUE(host.drain(100).empty());
    }
}

TEST_F(EmuProtocol, SizeReplyAndLineLengthFollowFrameModeAndResolution) {
    StartWithFixture();
    struct Case {
        const char* frame;
        const char* mode;
        const char* dpi;
        const char* go;
        unsigned width, height; // the size reply
        size_t line_length;     // bytes of one line reply
    };
    const Case cases[] = {
        // The prescan: the whole bed at 50 dpi.
        {"A00,100,0,160;", "C3", "D5", "s5", 200, 320, 205},
        {"A00,100,0,160;", "C3", "D5", "s1", 200, 320, 205},
        {"A010,25,20,40;", "C1", "D3", "s0", 100, 160, 105},
        {"A099,1,159,1;", "C1", "D1", "s0", 8, 8, 13},
        // Black and white: the width in pixels, 8 pixels a byte.
        {"A00,10,0,5;", "C4", "D1", "s5", 80, 40, 15},
        {"A00,5,0,2;", "C4", "D5", "s1", 10, 4, 7},
        {"A00,1,0,1;", "C4", "D3", "s5", 4, 4, 6},
        // A frame reaching past the bed is cut at its edge.
        {"A090,20,150,20;", "C3", "D5", "s5", 20, 20, 25},
        {"A0-5,10,0,10;", "C3", "D5", "s5", 20, 20, 25},
        // Rounded to nothing: a line reply of no data.
        {"A01,100,0,0;", "C3", "D5", "s5", 198, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.frame) + c.mode + c.dpi + c.go);
        host_->reopen();
        const auto size = host_->start({c.frame, c.mode, c.dpi}, c.go);
        ASSERT_TRUE(size);
        EXPECT_EQ(size->width, c.width);
        EXPECT_EQ(size->height, c.height);
        if (c.height > 0) {
            host_->write(kAck);
            EXPECT_EQ(host_->read(c.line_length).size(), c.line_length);
            EXPECT_TRUE(host_->drain(50).empty());
        }
        EXPECT_EQ(host_->command(std::string(1, static_cast<char>(kCan))), Bytes{kAck});
    }
    EXPECT_EQ(emu_->lines_starting("PROTO frame ").size(), 3u);
}

// Every line reply of a whole transfer against the documented mapping.
struct LineCase {
    const char* name;
    RefWindow window;
    const char* mode;
    std::vector<RefPlane> planes; // in the order they are sent
    const char* threshold = nullptr;
    const char* polarity = nullptr;
    int thr = 128;
    bool positive = true;
};

TEST_F(EmuProtocol, LineDataFollowTheDocumentMapping) {
    StartWithFixture();
    const std::vector<RefPlane> rgb = {RefPlane::Green, RefPlane::Red, RefPlane::Blue};
    const LineCase cases[] = {
        {"gray 50", {0, 100, 0, 160, 50}, "C3", {RefPlane::Gray}},
        {"gray 100 window", {13, 30, 7, 11, 100}, "C3", {RefPlane::Gray}},
        {"gray 200 window", {51, 9, 100, 6, 200}, "C3", {RefPlane::Gray}},
        {"colour 50", {0, 100, 0, 160, 50}, "C1", rgb},
        {"colour 200 window", {3, 11, 140, 4, 200}, "C1", rgb},
        {"bw positive", {0, 100, 0, 40, 100}, "C4", {RefPlane::Bw}, "B0;128/128/128/128;", "B1"},
        {"bw negative",
         {0, 100, 0, 40, 100},
         "C4",
         {RefPlane::Bw},
         "B0;128/128/128/200;",
         "B2",
         200,
         false},
        // Only the fourth threshold decides.
        {"bw fourth threshold",
         {20, 60, 60, 20, 200},
         "C4",
         {RefPlane::Bw},
         "B0;0/255/0/90;",
         "B1",
         90,
         true},
        // 10 pixels: two bytes, the last six bits clear.
        {"bw padding", {7, 5, 33, 9, 50}, "C4", {RefPlane::Bw}, "B0;1/1/1/150;", "B2", 150, false},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        host_->reopen();
        const RefWindow& w = c.window;
        std::vector<std::string> setup = {
            "A0" + std::to_string(w.left) + "," + std::to_string(w.width) + "," +
                std::to_string(w.top) + "," + std::to_string(w.height) + ";",
            c.mode,
            w.dpi == 200   ? "D1"
            : w.dpi == 100 ? "D3"
                           : "D5"};
        if (c.threshold != nullptr) {
            setup.push_back(c.threshold);
            setup.push_back(c.polarity);
        }
        const bool colour = c.planes.size() == 3;
        const auto size = host_->start(setup, colour ? "s0" : "s1");
        ASSERT_TRUE(size);
        ASSERT_EQ(size->height, static_cast<unsigned>(w.lines()));
        const size_t length = RefLine(picture_, w, c.planes[0], 0).size();
        const auto lines = host_->lines(c.planes.size() * w.lines(), length);
        ASSERT_EQ(lines.size(), c.planes.size() * w.lines());
        // The first line that differs, for each case.
        [&] {
            size_t n = 0;
            for (RefPlane plane : c.planes)
                for (int y = 0; y < w.lines(); ++y, ++n)
                    ASSERT_EQ(lines[n], RefLine(picture_, w, plane, y, c.thr, c.positive))
                        << "line " << n + 1;
        }();
        // The ACK after the last line asks for nothing; CAN ends the transfer.
        host_->write(kAck);
        EXPECT_EQ(host_->command(std::string(1, static_cast<char>(kCan))), Bytes{kAck});
        EXPECT_TRUE(host_->drain(50).empty());
    }
    EXPECT_TRUE(emu_->lines_starting("PROTO ").empty()) << emu_->transcript();
}

TEST_F(EmuProtocol, BlackAndWhiteEndsWithTwoCans) {
    StartWithFixture();
    ASSERT_TRUE(host_->send("M"));
    ASSERT_EQ(host_->read(16).size(), 16u);
    const auto size = host_->start({"A00,100,0,2;", "C4", "D5", "B0;128/128/128/128;", "B1"}, "s5");
    ASSERT_TRUE(size);
    ASSERT_EQ(host_->lines(4, 30).size(), 4u);
    // After the last line the host sends CAN instead of ACK, then one more
    // CAN without waiting; each is answered.
    host_->write(Bytes{kCan, kCan});
    EXPECT_EQ(host_->read(2), (Bytes{kAck, kAck}));
    ASSERT_TRUE(emu_->wait_for("TRANSFER 1 end CAN: 4 of 4 lines sent"));
    EXPECT_TRUE(emu_->lines_starting("PROTO ").empty()) << emu_->transcript();
    const std::vector<std::string> expected = {
        "M", "A00,100,0,2;", "C4", "D5", "B0;128/128/128/128;", "B1", "s5", "<CAN>", "<CAN>"};
    EXPECT_EQ(emu_->commands(), expected);
}

TEST_F(EmuProtocol, SpeedCommandSwitchesTheLineAfterItsLastAck) {
    StartWithFixture();
    ASSERT_EQ(host_->speed(), B9600);
    EXPECT_TRUE(host_->send("I157600,N,8,2"));
    ASSERT_TRUE(emu_->wait_for("SPEED 57600"));
    EXPECT_EQ(host_->speed(), B57600);
    // Everything goes on at the new rate.
    EXPECT_TRUE(host_->send("M"));
    EXPECT_EQ(host_->read(16).size(), 16u);
    EXPECT_TRUE(host_->send("I19600,N,8,2"));
    ASSERT_TRUE(emu_->wait_for("SPEED 9600"));
    EXPECT_EQ(host_->speed(), B9600);
    // A rate the scanner does not offer leaves the line as it is.
    EXPECT_TRUE(host_->send("I119200,N,8,2"));
    EXPECT_TRUE(host_->send("I157600,E,7,1"));
    EXPECT_TRUE(emu_->wait_for("PROTO interface speed \"57600,E,7,1\" not offered"));
    EXPECT_EQ(host_->speed(), B9600);
    EXPECT_EQ(emu_->lines_starting("SPEED ").size(), 2u);
}

} // namespace

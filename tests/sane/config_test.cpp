// pixora.conf as the backend reads it.
#include <gtest/gtest.h>
#include <sstream>

#include "config.h"

namespace {

// Feeds each text to ParseConfig through a string stream, so no file is needed, and compares the
// device list and line speed it returns with those expected here.
struct ConfigCase {
    const char* name;
    std::string text;
    std::vector<std::string> devices;
    // Where the text sets no accepted speed, this is the parser's default, 57600.
    int baud;
};

// Refused lines must vanish without stopping the parse: the 5001-character path is dropped, yet
// /dev/ttyS0 after it is still listed.
const std::vector<ConfigCase> kConfigCases = {
    {"Empty", "", {}, 57600},
    {"CommentsAndBlankLines", "# a comment\n\n   \n#/dev/ttyS0\n", {}, 57600},
    {"Devices",
     "/dev/ttyUSB0\n  /dev/ttyS1  # the second port\r\n",
     {"/dev/ttyUSB0", "/dev/ttyS1"},
     57600},
    {"Speed9600", "speed 9600\n/dev/ttyUSB0\n", {"/dev/ttyUSB0"}, 9600},
    {"LastSpeedWins", "speed\t9600\nspeed 57600\n", {}, 57600},
    {"OtherSpeedIgnored", "speed 115200\nspeed 9600x\n", {}, 57600},
    // Only the word "speed" sets the speed: a device may begin with it.
    {"DeviceNamedLikeTheKeyword", "speedport\n", {"speedport"}, 57600},
    {"PathTooLong", "/" + std::string(5000, 'a') + "\n/dev/ttyS0\n", {"/dev/ttyS0"}, 57600},
};

class PixoraConf : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(PixoraConf, IsRead) {
    std::istringstream in(GetParam().text);
    const BackendConfig c = ParseConfig(in);
    // Vector equality also checks the order of the devices.
    EXPECT_EQ(c.devices, GetParam().devices);
    EXPECT_EQ(c.baud, GetParam().baud);
}

// GoogleTest needs these names unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(, PixoraConf, ::testing::ValuesIn(kConfigCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

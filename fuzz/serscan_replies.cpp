// The scanner's replies as SERSCAN takes them: the program run in-process
// through its own entry, with the command line the fast driver gives it,
// against a peer that plays the input's replies on COM1, its time-outs
// 1000 times faster (the 90-second limit 90 ms). It writes the raw scan
// or prescan file into the work directory as it does in the user's.
//
// Input: four bytes for the run, then the replies (see
// support/reply_peer.h). The first: low three bits the mode (0 colour,
// 1 gray, 2 optimised gray, 3 black and white, 4 prescan); the next two
// 50, 100 or 200 dots per inch; 0x20 gamma; 0x40 the switch to 57600 baud;
// 0x80 the peer falls silent when its replies run out, else it hangs up.
// Then the width and the height of the area in 1/25 inch (1 + the byte,
// cut to the bed by the program's own rules), and the threshold.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/reply_peer.h"
#include "support/workdir.h"

int serscan_main(int argc, char** argv);

namespace {

int run_serscan(const uint8_t* head) {
    const int mode = (head[0] & 7) % 5;
    const int levels = mode == 4 ? 64 : mode == 3 ? 2 : 256;
    /* left, width, top, height, mode, resolution index, gamma, levels,
     * dither, speed, port, positive, threshold */
    const int numbers[] = {0,
                           1 + head[1],
                           0,
                           1 + head[2],
                           mode,
                           (head[0] >> 3) & 3,
                           (head[0] >> 5) & 1,
                           levels,
                           0,
                           (head[0] >> 6) & 1,
                           0,
                           1,
                           head[3]};
    std::vector<std::string> args = {"serscan"};
    for (int n : numbers)
        args.push_back(std::to_string(n));
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    return serscan_main(static_cast<int>(args.size()), argv.data());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_standard_streams();
    setenv("PIXORA_TIME_SCALE", "1000", 0);
    setenv("PIXORA_WININI", (fuzz::work_dir() + "/WIN.INI").c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4)
        return 0;
    const fuzz::InWorkDir in_work_dir;
    const auto at_end =
        (data[0] & 0x80) != 0 ? fuzz::ReplyPeer::AtEnd::Silence : fuzz::ReplyPeer::AtEnd::HangUp;
    fuzz::with_peer(data, size, 4, at_end, [&](const std::string& device) {
        setenv("PIXORA_COM1", device.c_str(), 1);
        run_serscan(data);
    });
    return 0;
}

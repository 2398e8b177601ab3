// The emulator's document reader: a PNG or PPM file read as the picture on
// the bed (load_picture, as --document reads it) and a PPM parsed from
// memory. A picture it accepts must be what the bed mapping relies on: a
// size inside 1..kMaxPictureSide and three bytes for every pixel.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "picture.h"
#include "support/workdir.h"

namespace {

void check(const std::optional<jx100::Picture>& p) {
    if (!p)
        return;
    if (p->width < 1 || p->height < 1 || p->width > jx100::kMaxPictureSide ||
        p->height > jx100::kMaxPictureSide ||
        p->rgb.size() != static_cast<size_t>(p->width) * static_cast<size_t>(p->height) * 3)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_standard_streams();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::InWorkDir in_work_dir;
    std::string error;
    if (fuzz::write_file("document", data, size))
        check(jx100::load_picture("document", &error));
    check(jx100::parse_ppm(std::vector<uint8_t>(data, data + size), &error));
    return 0;
}

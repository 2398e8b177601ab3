// A scenario script through its reader: the text split into lines and
// tokens and parsed into steps, as PIXORA_SCRIPT's file is before it runs.
#include <cstdint>
#include <string>
#include <vector>

#include "automation/script.h"
#include "support/workdir.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_standard_streams();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<pix::script::Step> steps;
    std::string error;
    pix::script::parse(text, &steps, &error);
    return 0;
}

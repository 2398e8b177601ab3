// A PXF file through every reader of pxftool, each run in-process through
// the tool's own entry: info, topng, render in each mode (a few level
// counts, with and without dithering) and export with each of the 17
// format codes.
//
// Input: one byte that picks the command, then the file. The true-colour
// exports take their samples from "image.pxf" and their size from
// "scan.pxf"; an input may carry the two apart, split by IMAGE_MARK (the
// part before it is "scan.pxf", the part after it "image.pxf"); without
// the mark both are the same bytes.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/workdir.h"

int pxftool_main(int argc, char** argv);

namespace {

const char IMAGE_MARK[] = "==image.pxf==";

std::vector<std::vector<std::string>> make_commands() {
    std::vector<std::vector<std::string>> commands = {
        {"info", "image.pxf"},
        {"topng", "image.pxf", "out.png"},
    };
    for (const char* mode : {"color", "gray", "optgray", "bw"})
        for (const char* levels : {"2", "16", "256"})
            for (bool dither : {false, true}) {
                std::vector<std::string> c = {"render", "image.pxf", "scan.pxf", "--mode",
                                              mode,     "--levels",  levels};
                if (dither)
                    c.push_back("--dither");
                commands.push_back(c);
            }
    for (int code = 0; code <= 16; ++code)
        commands.push_back({"export", "scan.pxf", "out.dat", std::to_string(code)});
    return commands;
}

const std::vector<std::vector<std::string>> COMMANDS = make_commands();

int run(std::vector<std::string> args) {
    std::string program = "pxftool";
    std::vector<char*> argv = {program.data()};
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    return pxftool_main(static_cast<int>(argv.size() - 1), argv.data());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_standard_streams();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const fuzz::InWorkDir in_work_dir;
    const std::vector<std::string>& command = COMMANDS[data[0] % COMMANDS.size()];
    const uint8_t* file = data + 1;
    const size_t file_size = size - 1;
    const auto* mark =
        static_cast<const uint8_t*>(memmem(file, file_size, IMAGE_MARK, sizeof IMAGE_MARK - 1));
    const size_t first = mark == nullptr ? file_size : static_cast<size_t>(mark - file);
    const size_t image_at = mark == nullptr ? 0 : first + sizeof IMAGE_MARK - 1;
    if (command[0] == "export") {
        fuzz::write_file("scan.pxf", file, first);
        fuzz::write_file("image.pxf", file + image_at, file_size - image_at);
    } else {
        fuzz::write_file("image.pxf", file, first);
    }
    run(command);
    return 0;
}

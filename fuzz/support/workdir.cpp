/*
 * Gives the process one temporary directory and lets a scope work inside it. The first work_dir()
 * call makes it and registers its removal; InWorkDir keeps the old directory as an open descriptor
 * and goes back through it. Failures there abort, while write_file() reports its own to the
 * caller.
 */
#include "workdir.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace fuzz {

namespace {

std::string made_dir;

void remove_work_dir() {
    std::error_code ec;
    std::filesystem::remove_all(made_dir, ec);
}

/* Straight to the descriptor: stderr may be quiet by now. */
[[noreturn]] void give_up(const char* what) {
    dprintf(STDERR_FILENO, "pixora fuzz: %s: %s\n", what, std::strerror(errno));
    std::abort();
}

} // namespace

const std::string& work_dir() {
    if (!made_dir.empty())
        return made_dir;
    std::error_code ec;
    const std::string base = std::filesystem::is_directory("/dev/shm", ec)
                                 ? "/dev/shm"
                                 : std::filesystem::temp_directory_path().string();
    std::string pattern = base + "/pixora-fuzz-XXXXXX";
    // mkdtemp replaces the X's in place, so pattern then holds the real name.
    if (mkdtemp(pattern.data()) == nullptr)
        give_up("work directory");
    made_dir = pattern;
    // Registered after made_dir is constructed, so it runs before that string is destroyed.
    std::atexit(remove_work_dir);
    return made_dir;
}

InWorkDir::InWorkDir() : previous_(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (previous_ < 0 || chdir(work_dir().c_str()) != 0)
        give_up("into the work directory");
}

InWorkDir::~InWorkDir() {
    if (fchdir(previous_) != 0)
        give_up("back from the work directory");
    close(previous_);
}

bool write_file(const std::string& name, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(name.c_str(), "wb");
    if (f == nullptr)
        return false;
    // An empty input skips fwrite, and fclose counts too because buffered bytes may fail only
    // there.
    const bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

void quiet_standard_streams() {
    std::FILE* null = std::fopen("/dev/null", "w");
    if (null == nullptr)
        return;
    stdout = null;
    stderr = null;
}

} // namespace fuzz

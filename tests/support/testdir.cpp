/*
 * Gives each test a temporary directory of its own as working directory, and reads and writes
 * whole binary files. SetUp() has to run before path() is used, which builds on dir_.
 */
#include "testdir.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unistd.h>

void TestDir::SetUp() {
    // mkdtemp() writes the unique name over the X's in place, so tmpl then holds the real path.
    std::string tmpl = (std::filesystem::temp_directory_path() / "pixora-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    old_cwd_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    setenv("PIXORA_WININI", path("WIN.INI").c_str(), 1);
}

void TestDir::TearDown() {
    // Leaves the directory first, so the process does not stay in a removed one.
    std::filesystem::current_path(old_cwd_);
    if (HasFailure()) {
        std::fprintf(stderr, "the test's folder is kept: %s\n", dir_.c_str());
        return;
    }
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

std::vector<uint8_t> TestDir::ReadBytes(const std::string& host_path) {
    std::ifstream in(host_path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void TestDir::WriteBytes(const std::string& host_path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(host_path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

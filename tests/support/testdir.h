// A fresh working directory for one test: the test runs inside it, WIN.INI
// and the transcript point into it, and everything is removed afterwards,
// unless the test failed (what it left, a painting check's pictures say,
// is kept for a look, and its path printed).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

class TestDir : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path dir() const { return dir_; }
    // Host path of a file in the directory.
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    static std::vector<uint8_t> ReadBytes(const std::string& host_path);
    static void WriteBytes(const std::string& host_path, const std::vector<uint8_t>& bytes);

  private:
    std::filesystem::path dir_;
    std::filesystem::path old_cwd_;
};

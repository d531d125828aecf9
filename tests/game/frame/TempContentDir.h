#pragma once
// A throw-away content root for tests: a fresh folder under the system temp folder, filled with
// the files a test writes, removed again when the object goes.

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

class TempContentDir {
  public:
    TempContentDir() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("flatwalk_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempContentDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempContentDir(const TempContentDir&) = delete;
    TempContentDir& operator=(const TempContentDir&) = delete;

    /// Writes `text` to `relative` below the root, making folders as needed.
    void Write(const std::string& relative, const std::string& text) const {
        auto file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    /// Removes one file below the root.
    void Remove(const std::string& relative) const { std::filesystem::remove(path_ / relative); }
    std::string root() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

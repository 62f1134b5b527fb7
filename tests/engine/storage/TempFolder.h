/*
 * Gives a test its own scratch folder, and reads and writes whole files there as raw bytes.
 */
#pragma once
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// A fresh folder under the system temp folder, removed with everything in it afterwards.
class TempFolder {
  public:
    TempFolder() {
        // The process id keeps test processes running at once apart; the counter does so for
        // folders within one process.
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("gunworks-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // An earlier process with the same id may have left files here.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        // With an error_code a failed removal is ignored instead of throwing out of the
        // destructor, which would end the process.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

// A file that cannot be opened reads as an empty string.
inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

#pragma once
// A folder of a benchmark's own under the temporary folder, for real save files and logs.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace bench_support {

// Made as `<temp>/<name>-<pid>`; removed with everything in it when it goes.
struct ScratchFolder {
    explicit ScratchFolder(const std::string& name)
        : path(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::filesystem::path path;
};

}  // namespace bench_support

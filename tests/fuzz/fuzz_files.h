#pragma once

// Files for the targets whose readers take a path: one private folder per fuzzing process, and
// an executor that runs a reader's work at once on the fuzzing thread, so each input is handled
// start to end before the next and a finding points at the input that caused it.

#include "platform/executor.h"
#include "support/temporary_folder.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string_view>
#include <system_error>

namespace Skorvan::fuzzing {

inline const testing::temporary_folder& fuzz_folder()
{
    static const testing::temporary_folder folder;  // removed, with all in it, when the process exits
    return folder;
}

inline void write_file(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The input's bytes as a file of that name in the process's folder.
inline std::filesystem::path write_input_file(std::string_view name, std::string_view bytes)
{
    const auto path = fuzz_folder() / name;
    write_file(path, bytes);
    return path;
}

inline std::filesystem::path write_input_file(std::string_view name, std::span<const std::uint8_t> bytes)
{
    return write_input_file(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Empties a folder a reader stores files in, so no input sees what an earlier one left.
inline void empty_folder(const std::filesystem::path& folder)
{
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder, ignored);
}

class inline_executor final : public executor {
public:
    void execute(std::function<void()> work) override { work(); }
};

inline executor& run_here()
{
    static inline_executor here;
    return here;
}

}  // namespace Skorvan::fuzzing

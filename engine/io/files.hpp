#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/result.hpp"

namespace engine {

using Bytes = std::vector<std::uint8_t>;

// Plain file access. Paths are full paths (from user_path or a developer's file dialog); every
// failure names the file.
//
// Reads take only regular files: a FIFO or device in a file's place would block or never end, so
// it is refused at once. A file larger than `max_size` is refused before any of it is read.
Result<Bytes> read_bytes(const std::filesystem::path& file, std::size_t max_size);
Result<Bytes> read_bytes(const std::filesystem::path& file);  // up to read_limit()
Result<std::string> read_text(const std::filesystem::path& file, std::size_t max_size);
Result<std::string> read_text(const std::filesystem::path& file);  // up to read_limit()
// The first bytes of a regular file (fewer when it is shorter), for a look at a header.
Result<Bytes> read_head(const std::filesystem::path& file, std::size_t count);

// The size cap of reads that name none: far above every save, table and asset the game reads,
// far below what would stall the start. A setting, so a tool can raise it.
inline constexpr std::size_t kDefaultReadLimit = 64u << 20;
std::size_t read_limit();
void set_read_limit(std::size_t max_size);
bool file_exists(const std::filesystem::path& file);
// Removes a file; true when one was removed, false when there was none.
Result<bool> remove_file(const std::filesystem::path& file);
// The names of the entries of a folder, sorted.
Result<std::vector<std::string>> list_folder(const std::filesystem::path& folder);

// Replaces the file's content as a whole: either the new content is there or the old one is
// still whole, even after a crash or power loss in the middle. The file's folder must exist.
Result<void> write_atomic(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);
Result<void> write_atomic(const std::filesystem::path& file, std::string_view text);

// The name the content is written to before it takes the file's place: the file's name, the
// writing process's id and ".tmp" ("s" -> "s.4242.tmp").
std::filesystem::path temporary_path(const std::filesystem::path& file);
// The writer's process id of a temporary file's name, or nothing for other names.
std::optional<long> temporary_writer(std::string_view name);
// True for a temporary file's name whose writer cannot be writing it any more: this process
// (when it is not writing), or a process that has ended.
bool is_stale_temporary(std::string_view name);

// Test hook: called after the temporary file is complete and synced, just before the rename.
// Returning an error aborts the write there, as a crash would.
using BeforeRenameHook = std::function<Result<void>(const std::filesystem::path& temporary)>;
void set_before_rename_hook(BeforeRenameHook hook);

}  // namespace engine

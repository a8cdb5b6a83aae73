#include "engine/io/files.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <mutex>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Files are written from a background thread too: the hook is set and read under a lock.
std::mutex& hook_mutex() {
    static std::mutex m;
    return m;
}

BeforeRenameHook& before_rename_hook() {
    static BeforeRenameHook hook;
    return hook;
}

BeforeRenameHook current_hook() {
    std::lock_guard lock(hook_mutex());
    return before_rename_hook();
}

Error os_error(const fs::path& file, std::string_view what, int err) {
    Error e = make_error(err == ENOENT ? ErrorCode::NotFound : ErrorCode::Io,
                         "cannot " + std::string(what) + " '" + file.string() + "': " + std::strerror(err));
    e.system_error = err;
    return e;
}

// Closes the descriptor on every path out of a function.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

Result<void> write_all(int fd, std::span<const std::uint8_t> bytes, const fs::path& file) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return os_error(file, "write", errno);
        }
        done += static_cast<std::size_t>(n);
    }
    return {};
}

Result<void> write_temporary(const fs::path& tmp, std::span<const std::uint8_t> bytes) {
    FileDescriptor fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.get() < 0) return os_error(tmp, "create", errno);
    if (auto w = write_all(fd.get(), bytes, tmp); !w) return w;
    // The data must be on the disk before the rename makes it the file; otherwise a crash can
    // leave the new name pointing at an empty or partial file.
    if (::fsync(fd.get()) != 0) return os_error(tmp, "sync", errno);
    if (::close(fd.release()) != 0) return os_error(tmp, "close", errno);
    return {};
}

}  // namespace

fs::path temporary_path(const fs::path& file) {
    // The writer's process id in the name: two games (or a game and a tool) writing one folder
    // never share a temporary file, and start-up can tell a dead writer's leftovers from a live
    // writer's file.
    fs::path tmp = file;
    tmp += "." + std::to_string(static_cast<long>(::getpid())) + ".tmp";
    return tmp;
}

std::optional<long> temporary_writer(std::string_view name) {
    constexpr std::string_view kEnd = ".tmp";
    if (!name.ends_with(kEnd)) return std::nullopt;
    name.remove_suffix(kEnd.size());
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size() || name.size() - dot > 11) return std::nullopt;
    long pid = 0;
    for (char c : name.substr(dot + 1)) {
        if (c < '0' || c > '9') return std::nullopt;
        pid = pid * 10 + (c - '0');
    }
    if (pid <= 0) return std::nullopt;
    return pid;
}

bool is_stale_temporary(std::string_view name) {
    const std::optional<long> pid = temporary_writer(name);
    if (!pid) return false;
    // This process writes nothing while it looks; another one is gone when it cannot be
    // signalled for want of existing (EPERM means it lives under another user).
    if (*pid == static_cast<long>(::getpid())) return true;
    if (*pid > static_cast<long>(std::numeric_limits<pid_t>::max())) return true;
    return ::kill(static_cast<pid_t>(*pid), 0) != 0 && errno == ESRCH;
}

void set_before_rename_hook(BeforeRenameHook hook) {
    std::lock_guard lock(hook_mutex());
    before_rename_hook() = std::move(hook);
}

namespace {

std::size_t& read_limit_setting() {
    static std::size_t limit = kDefaultReadLimit;
    return limit;
}

// Opens without blocking (a FIFO without a writer would hang a plain open) and refuses anything
// but a regular file.
Result<int> open_regular(const fs::path& file, struct stat& st) {
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) return os_error(file, "open", errno);
    if (::fstat(fd.get(), &st) != 0) return os_error(file, "read", errno);
    if (S_ISDIR(st.st_mode)) return make_error(ErrorCode::Io, "cannot read '" + file.string() + "': it is a folder");
    if (!S_ISREG(st.st_mode)) return make_error(ErrorCode::Io, "cannot read '" + file.string() + "': it is not a regular file");
    return fd.release();
}

Error too_large(const fs::path& file, std::size_t max_size) {
    return make_error(ErrorCode::Io, "cannot read '" + file.string() + "': it is larger than " +
                                         std::to_string(max_size) + " bytes");
}

// Reads up to `max_size` bytes; more is refused, as the file may have grown since it was measured.
Result<Bytes> read_up_to(const fs::path& file, std::size_t max_size, bool refuse_more) {
    struct stat st {};
    auto opened = open_regular(file, st);
    if (!opened) return opened.error();
    FileDescriptor fd(*opened);
    const auto size = static_cast<std::uintmax_t>(std::max<off_t>(st.st_size, 0));
    if (refuse_more && size > max_size) return too_large(file, max_size);
    Bytes out;
    out.reserve(static_cast<std::size_t>(std::min<std::uintmax_t>(size, max_size)));
    std::uint8_t buffer[65536];
    for (;;) {
        const std::size_t room = max_size - out.size();
        // One byte past the cap tells a grown file from one that is exactly at it.
        const std::size_t want = refuse_more ? std::min(sizeof buffer, room + 1) : std::min(sizeof buffer, room);
        if (want == 0) break;
        ssize_t n = ::read(fd.get(), buffer, want);
        if (n < 0) {
            if (errno == EINTR) continue;
            return os_error(file, "read", errno);
        }
        if (n == 0) break;
        if (static_cast<std::size_t>(n) > room) return too_large(file, max_size);
        out.insert(out.end(), buffer, buffer + n);
    }
    return out;
}

}  // namespace

std::size_t read_limit() { return read_limit_setting(); }
void set_read_limit(std::size_t max_size) { read_limit_setting() = max_size; }

Result<Bytes> read_bytes(const fs::path& file, std::size_t max_size) { return read_up_to(file, max_size, true); }
Result<Bytes> read_bytes(const fs::path& file) { return read_bytes(file, read_limit()); }

Result<Bytes> read_head(const fs::path& file, std::size_t count) { return read_up_to(file, count, false); }

Result<std::string> read_text(const fs::path& file, std::size_t max_size) {
    auto bytes = read_bytes(file, max_size);
    if (!bytes) return bytes.error();
    return std::string(bytes->begin(), bytes->end());
}

Result<std::string> read_text(const fs::path& file) { return read_text(file, read_limit()); }

bool file_exists(const fs::path& file) {
    std::error_code ec;
    return fs::exists(file, ec);
}

Result<bool> remove_file(const fs::path& file) {
    std::error_code ec;
    bool removed = fs::remove(file, ec);
    if (ec) return make_error(ErrorCode::Io, "cannot remove '" + file.string() + "': " + ec.message());
    return removed;
}

Result<std::vector<std::string>> list_folder(const fs::path& folder) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec)
        return make_error(ec == std::errc::no_such_file_or_directory ? ErrorCode::NotFound : ErrorCode::Io,
                          "cannot list '" + folder.string() + "': " + ec.message());
    std::vector<std::string> names;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        names.push_back(it->path().filename().string());
    }
    if (ec) return make_error(ErrorCode::Io, "cannot list '" + folder.string() + "': " + ec.message());
    std::sort(names.begin(), names.end());
    return names;
}

Result<void> write_atomic(const fs::path& file, std::span<const std::uint8_t> bytes) {
    // The rename would put a file in the place of a device, FIFO or folder named by mistake.
    if (struct stat st {}; ::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return make_error(ErrorCode::Io, "cannot write '" + file.string() + "': it is not a regular file");
    const fs::path tmp = temporary_path(file);
    Result<void> step = write_temporary(tmp, bytes);
    if (step)
        if (const BeforeRenameHook hook = current_hook()) step = hook(tmp);
    if (!step) {
        ::unlink(tmp.c_str());
        return step;
    }
    // rename() replaces the old file in one step: a reader sees the old content or the new one.
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        Error e = os_error(file, "replace", errno);
        ::unlink(tmp.c_str());
        return e;
    }
    // The rename lives in the folder's entries; until the folder is synced a power loss can
    // bring back the old entry (or none at all) even though the new data is on the disk.
    fs::path folder = file.parent_path();
    if (folder.empty()) folder = ".";
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0 || ::fsync(dir.get()) != 0) return os_error(folder, "sync folder", errno);
    return {};
}

Result<void> write_atomic(const fs::path& file, std::string_view text) {
    return write_atomic(file, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace engine

#include "engine/io/file_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace engine {

FileLock::Attempt FileLock::take(const std::filesystem::path& file) {
    Attempt out;
    // Not O_TRUNC: the id of a live holder must stay readable until the lock is ours.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        out.error = "cannot open '" + file.string() + "': " + std::strerror(errno);
        return out;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        if (err == EWOULDBLOCK) {
            out.busy = true;
            char text[32] = {};
            const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
            if (n > 0) out.holder = std::strtol(text, nullptr, 10);
        } else {
            out.error = "cannot lock '" + file.string() + "': " + std::strerror(err);
        }
        ::close(fd);
        return out;
    }
    const std::string id = std::to_string(static_cast<long>(::getpid())) + "\n";
    // The id is only for messages: a failed write leaves the lock as good.
    if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, id.data(), id.size(), 0);
    out.lock.reset(new FileLock(fd, file));
    return out;
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing lets go of the lock
}

}  // namespace engine

#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// An exclusive lock on a file, held while the object lives. The operating system lets go of it
// when the holder ends, however it ends, so the lock of a killed program is no lock at all and
// the next one takes it over without asking anyone.
class FileLock {
public:
    struct Attempt {
        std::unique_ptr<FileLock> lock;  // set when taken
        bool busy = false;               // another holder has it
        long holder = 0;                 // that holder's process id, when it wrote one
        std::string error;               // why the lock could not even be tried
    };

    // Takes the lock on `file` (made when missing) without waiting, and writes this process's id
    // into it for the message of the next one that tries.
    static Attempt take(const std::filesystem::path& file);

    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    const std::filesystem::path& file() const { return file_; }

private:
    FileLock(int fd, std::filesystem::path file) : fd_(fd), file_(std::move(file)) {}
    int fd_ = -1;
    std::filesystem::path file_;
};

}  // namespace engine

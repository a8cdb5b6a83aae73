#pragma once
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

struct SDL_Surface;
struct SDL_Thread;

namespace platform {

// Decodes pictures on a thread of its own before they are first drawn. A scene's nodes name
// their pictures when they are built (the loading screen's frames), but the renderer decodes a
// picture only when it first draws it, and a large sheet then costs its frame tens of
// milliseconds. The renderer hands every newly named picture to `want`; when it needs one, `take`
// gives the decoded pixels (waiting for them if the thread is at work on that very picture), or
// nothing when the picture was never wanted, was dropped or could not be decoded; the renderer
// then decodes it itself as before, so the picture drawn is the same either way.
//
// Decoded pixels wait at most `budget_bytes` in all; pictures wanted past that are left to the
// renderer. The thread starts with the first `want`, and stops (dropping what was not taken) when
// the prefetcher goes.
class ImagePrefetch {
public:
    explicit ImagePrefetch(std::size_t budget_bytes = std::size_t{64} << 20);
    ~ImagePrefetch();
    ImagePrefetch(const ImagePrefetch&) = delete;
    ImagePrefetch& operator=(const ImagePrefetch&) = delete;

    // Queues a picture file (a full path) for decoding under `id`.
    void want(std::uint32_t id, std::string file);
    // The decoded picture of `id`, the caller's to free; nullptr when there is none.
    SDL_Surface* take(std::uint32_t id);
    // Pictures decoded and not taken yet, and their bytes.
    std::size_t waiting() const;
    std::size_t waiting_bytes() const;

private:
    void run();

    const std::size_t budget_;
    mutable std::mutex mutex_;
    std::condition_variable work_, finished_;
    std::deque<std::pair<std::uint32_t, std::string>> queue_;
    std::unordered_map<std::uint32_t, SDL_Surface*> done_;
    std::uint32_t busy_ = 0;  // the id being decoded, 0 when none
    std::size_t bytes_ = 0;
    bool stop_ = false;
    SDL_Thread* thread_ = nullptr;  // SDL's, so the library's per-thread state is freed with it
};

}  // namespace platform

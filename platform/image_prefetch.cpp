#include "platform/image_prefetch.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

namespace platform {

namespace {
std::size_t bytes_of(const SDL_Surface* s) { return s ? static_cast<std::size_t>(s->pitch) * static_cast<std::size_t>(s->h) : 0; }
}  // namespace

ImagePrefetch::ImagePrefetch(std::size_t budget_bytes) : budget_(budget_bytes) {}

ImagePrefetch::~ImagePrefetch() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        queue_.clear();
    }
    work_.notify_all();
    if (thread_) SDL_WaitThread(thread_, nullptr);
    for (auto& [id, s] : done_) SDL_FreeSurface(s);
}

void ImagePrefetch::want(std::uint32_t id, std::string file) {
    if (id == 0 || file.empty()) return;
    {
        std::lock_guard lock(mutex_);
        if (stop_ || done_.count(id) || busy_ == id) return;
        if (std::any_of(queue_.begin(), queue_.end(), [id](const auto& q) { return q.first == id; })) return;
        queue_.emplace_back(id, std::move(file));
        if (!thread_) {
            // Decoders the library loads on first use are set up here, on the game's thread.
            IMG_Init(IMG_INIT_PNG);
            thread_ = SDL_CreateThread(
                [](void* self) {
                    static_cast<ImagePrefetch*>(self)->run();
                    return 0;
                },
                "image prefetch", this);
            if (!thread_) {
                queue_.clear();  // no thread: the renderer decodes everything itself, as before
                stop_ = true;
                return;
            }
        }
    }
    work_.notify_one();
}

SDL_Surface* ImagePrefetch::take(std::uint32_t id) {
    std::unique_lock lock(mutex_);
    // A picture still in the queue is taken out: the caller decodes it now anyway.
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [id](const auto& q) { return q.first == id; }), queue_.end());
    finished_.wait(lock, [&] { return busy_ != id; });
    auto it = done_.find(id);
    if (it == done_.end()) return nullptr;
    SDL_Surface* s = it->second;
    bytes_ -= bytes_of(s);
    done_.erase(it);
    work_.notify_one();  // room again under the budget
    return s;
}

std::size_t ImagePrefetch::waiting() const {
    std::lock_guard lock(mutex_);
    return done_.size();
}

std::size_t ImagePrefetch::waiting_bytes() const {
    std::lock_guard lock(mutex_);
    return bytes_;
}

void ImagePrefetch::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        work_.wait(lock, [&] { return stop_ || (!queue_.empty() && bytes_ < budget_); });
        if (stop_) return;
        auto [id, file] = std::move(queue_.front());
        queue_.pop_front();
        busy_ = id;
        lock.unlock();
        SDL_Surface* s = IMG_Load(file.c_str());  // failures are left to the renderer to report
        lock.lock();
        busy_ = 0;
        if (s && !stop_) {
            bytes_ += bytes_of(s);
            done_.emplace(id, s);
        } else if (s) {
            SDL_FreeSurface(s);
        }
        finished_.notify_all();
    }
}

}  // namespace platform

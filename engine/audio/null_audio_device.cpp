/*
 * Simulates playback by comparing end times with a clock instead of making sound. Starting music
 * or an effect stores the time at which it will end, the active queries compare that time with
 * now_, and advance() is the one place that moves now_ and drops effects that are over.
 */
#include "engine/audio/null_audio_device.hpp"

#include <filesystem>

namespace engine {
namespace {
// The same answer a real device would give for a file it cannot open.
std::string check_file(const std::string& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return "no such file";
    // file_size reports failure through ec and returns a nonzero value then, so ec is tested as
    // well, after the call has set it.
    if (std::filesystem::file_size(file, ec) == 0 || ec) return "the file is empty";
    return {};
}
}  // namespace

std::string NullAudioDevice::start_music(const std::string& file, float) {
    if (std::string error = check_file(file); !error.empty()) return error;
    music_forever_ = track_seconds_ < 0;
    music_ends_ = now_ + (music_forever_ ? 0.0 : track_seconds_);
    return {};
}

void NullAudioDevice::fade_out_music(float seconds) {
    if (!music_active()) return;
    // An endless track gets an end time here; without clearing the flag music_active() would stay
    // true. A fade of 0 seconds ends the music at once.
    music_forever_ = false;
    music_ends_ = now_ + seconds;
}

bool NullAudioDevice::music_active() const { return music_forever_ || (music_ends_ >= 0 && now_ < music_ends_); }

int NullAudioDevice::start_for(double seconds) {
    int handle = next_handle_++;
    effect_ends_[handle] = now_ + seconds;
    return handle;
}

std::optional<int> NullAudioDevice::start_effect_file(const std::string&, const std::string& file, float, float pitch,
                                                      std::string& error) {
    error = check_file(file);
    if (!error.empty()) return std::nullopt;
    // Pitch shortens the sound as faster playback would: 0.5 seconds at pitch 2 last 0.25.
    return start_for(file_seconds_ / pitch);
}

std::optional<int> NullAudioDevice::start_effect_samples(const std::string&, const SampleBuffer& buffer, float,
                                                         float pitch, std::string&) {
    return start_for(buffer.duration() / pitch);
}

bool NullAudioDevice::effect_active(int handle) const {
    auto it = effect_ends_.find(handle);
    return it != effect_ends_.end() && now_ < it->second;
}

void NullAudioDevice::stop_effect(int handle) { effect_ends_.erase(handle); }

void NullAudioDevice::advance(double real_delta) {
    now_ += real_delta;
    std::erase_if(effect_ends_, [&](const auto& entry) { return now_ >= entry.second; });
}

}  // namespace engine

/*
 * Decides what may play and tracks it, while the back end's virtual methods make the sound. An
 * effect request passes the mute and copy-cap check, then the path or buffer check, then the back
 * end, and becomes a voice entry. Music keeps one current path and at most one waiting track.
 * update() has to run regularly: it retires ended voices, starts the waiting track once the old
 * one has gone quiet, and reports a track that ran out. Failures are logged once per distinct
 * message.
 */
#include "engine/audio/audio_device.hpp"

#include <algorithm>
#include <cstdio>

#include "engine/audio/null_audio_device.hpp"
#include "engine/resources/resource_root.hpp"
#include "engine/io/error_report.hpp"

namespace engine {

std::optional<AudioBus> audio_bus_from_name(std::string_view name) {
    if (name == "BGM") return AudioBus::BGM;
    if (name == "SFX") return AudioBus::SFX;
    return std::nullopt;
}

const char* audio_bus_name(AudioBus bus) { return bus == AudioBus::BGM ? "BGM" : "SFX"; }

// The level is stored before apply_levels() runs, so a gain the back end asks for there is already
// the new one.
void AudioDevice::set_bus_volume(AudioBus bus, float linear) {
    buses_[index(bus)].volume = std::clamp(linear, 0.0f, 1.0f);
    apply_levels();
}

void AudioDevice::set_bus_mute(AudioBus bus, bool muted) {
    buses_[index(bus)].muted = muted;
    apply_levels();
}

float AudioDevice::bus_gain(AudioBus bus) const {
    const Bus& b = buses_[index(bus)];
    return b.muted ? 0.0f : b.volume;
}

void AudioDevice::set_music_volume(float linear) {
    music_volume_ = std::clamp(linear, 0.0f, 1.0f);
    apply_levels();
}

// A bus at 0.5 and a play at 0.5 give 0.25. Volumes above 1 count as 1, so no play is louder than
// its bus.
float AudioDevice::effect_gain(float volume) const {
    return bus_gain(AudioBus::SFX) * std::clamp(volume, 0.0f, 1.0f);
}

// Compares the whole message, so one file failing for two different reasons is logged twice.
void AudioDevice::log_once(const std::string& error) {
    if (std::find(logged_.begin(), logged_.end(), error) != logged_.end()) return;
    logged_.push_back(error);
    log_error("audio", error);
}

// The voice 1 returned on success is only a marker: music has no entry in voices_, so it is not an
// id for stop_voice().
PlayResult AudioDevice::play_music(std::string_view path, float fade_seconds) {
    fade_seconds = std::max(0.0f, fade_seconds);
    const std::string name(path);
    if (name == music_path_ && pending_music_.empty()) return {1, {}};
    const std::string file = resource_path(name);
    // Tested before any state changes, so a refused path leaves the current music playing.
    if (file.empty()) {
        PlayResult r{0, "music path '" + name + "' leaves the resource folder"};
        log_once(r.error);
        return r;
    }
    if (music_active()) {
        // One stream at a time: the old track fades out and update() starts the new one.
        fade_out_music(fade_seconds);
        // The newest request wins: with A playing, asking for B and then C during the fade leaves
        // only C waiting. music_path_ names the new track at once, though the old one still
        // sounds.
        pending_music_ = name;
        pending_fade_ = fade_seconds;
        music_path_ = name;
        music_stopping_ = false;
        return {1, {}};
    }
    pending_music_.clear();
    music_stopping_ = false;
    if (std::string error = start_music(file, fade_seconds); !error.empty()) {
        // An empty path keeps update() from taking the failed start for a track that ended.
        music_path_.clear();
        PlayResult r{0, "cannot play music '" + name + "': " + error};
        log_once(r.error);
        return r;
    }
    music_path_ = name;
    return {1, {}};
}

// Both names are cleared up front, so when the fade is over update() neither starts a waiting
// track nor emits music_finished.
void AudioDevice::stop_music(float fade_seconds) {
    pending_music_.clear();
    music_path_.clear();
    if (music_active()) {
        music_stopping_ = true;
        fade_out_music(std::max(0.0f, fade_seconds));
    }
}

// Counts active copies only, so one that has ended but is not yet retired takes no place: at a cap
// of 4, a fifth is refused only while four still sound.
bool AudioDevice::may_play_effect(const std::string& key) const {
    return bus_gain(AudioBus::SFX) > 0.0f && playing_copies(key) < copy_cap_;
}

PlayResult AudioDevice::track_voice(const std::string& key, std::optional<int> handle, std::string error) {
    if (!handle) {
        // No handle and no error means the back end dropped the sound quietly, so nothing is
        // logged.
        if (error.empty()) return {};
        log_once(error);
        return {0, std::move(error)};
    }
    Voice v{next_voice_++, key, *handle};
    // Id 0 means no voice, so the counter skips it when it wraps.
    if (next_voice_ == 0) next_voice_ = 1;
    voices_.push_back(v);
    return {v.id, {}};
}

PlayResult AudioDevice::play_effect(std::string_view path, float volume, float pitch) {
    const std::string key(path);
    if (!may_play_effect(key)) return {};
    const std::string file = resource_path(key);
    if (file.empty()) {
        PlayResult r{0, "sound path '" + key + "' leaves the resource folder"};
        log_once(r.error);
        return r;
    }
    std::string error;
    // Pitch is held to two octaves either way.
    auto handle = start_effect_file(key, file, effect_gain(volume), std::clamp(pitch, 0.25f, 4.0f), error);
    if (!handle && !error.empty()) error = "cannot play sound '" + key + "': " + error;
    return track_voice(key, handle, std::move(error));
}

PlayResult AudioDevice::play_samples(std::string_view key_view, const SampleBuffer& buffer, float volume,
                                     float pitch) {
    const std::string key(key_view);
    if (!may_play_effect(key)) return {};
    if (buffer.samples.empty() || buffer.sample_rate <= 0) {
        PlayResult r{0, "cannot play sound '" + key + "': empty or malformed sample buffer"};
        log_once(r.error);
        return r;
    }
    std::string error;
    auto handle = start_effect_samples(key, buffer, effect_gain(volume), std::clamp(pitch, 0.25f, 4.0f), error);
    if (!handle && !error.empty()) error = "cannot play sound '" + key + "': " + error;
    return track_voice(key, handle, std::move(error));
}

void AudioDevice::stop_voice(VoiceId voice) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; });
    // Id 0 and voices already retired match nothing and are ignored.
    if (it == voices_.end()) return;
    stop_effect(it->handle);
    voices_.erase(it);
}

void AudioDevice::stop_all_effects() {
    for (const Voice& v : voices_) stop_effect(v.handle);
    voices_.clear();
}

bool AudioDevice::is_playing(VoiceId voice) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.id == voice && effect_active(v.handle); });
}

int AudioDevice::playing_copies(std::string_view key) const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [&](const Voice& v) {
        return v.key == key && effect_active(v.handle);
    }));
}

void AudioDevice::update(double real_delta) {
    // The back end moves on first, so whatever ends in this step is handled in the same call.
    advance(real_delta);
    std::erase_if(voices_, [&](const Voice& v) { return !effect_active(v.handle); });
    if (music_active()) return;
    music_stopping_ = false;
    if (!pending_music_.empty()) {
        std::string name = std::move(pending_music_);
        // A moved-from string has no guaranteed value; without this the same track could be
        // started again later.
        pending_music_.clear();
        if (std::string error = start_music(resource_path(name), pending_fade_); !error.empty()) {
            music_path_.clear();
            log_once("cannot play music '" + name + "': " + error);
        }
        return;
    }
    if (!music_path_.empty()) {
        // Cleared before the signal, so a handler may call play_music() without its new path being
        // wiped afterwards.
        music_path_.clear();
        music_finished.emit();
    }
}

namespace {
// Created on first use with the silent device, so audio() has something to return before
// set_audio() is called.
std::unique_ptr<AudioDevice>& installed() {
    static std::unique_ptr<AudioDevice> device = std::make_unique<NullAudioDevice>();
    return device;
}
}  // namespace

AudioDevice& audio() { return *installed(); }
// Replacing the device destroys the old one, so references obtained earlier from audio() must not
// be kept across this call.
void set_audio(std::unique_ptr<AudioDevice> device) {
    installed() = device ? std::move(device) : std::make_unique<NullAudioDevice>();
}

}  // namespace engine

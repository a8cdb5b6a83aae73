#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/sample_buffer.hpp"
#include "engine/core/signal.hpp"

namespace engine {

// The two mixer buses every sound goes through.
enum class AudioBus : std::uint8_t { BGM, SFX };
std::optional<AudioBus> audio_bus_from_name(std::string_view name);  // "BGM", "SFX"
const char* audio_bus_name(AudioBus bus);

using VoiceId = std::uint32_t;  // 0 is "nothing playing"

// What a request to play gave: a voice, or no voice and (for a real failure) an error naming the
// file. A request dropped on purpose (muted bus, copy cap) has no voice and no error.
struct PlayResult {
    VoiceId voice = 0;
    std::string error;
    bool played() const { return voice != 0; }
};

// The engine's sound output. Buses have a linear volume (0..1) and a mute switch; music streams
// from a file on the BGM bus and changes track with a fade; effects play on the SFX bus from a
// file or a sample buffer, at most copy_cap() copies of one effect at a time. Paths are relative
// to the resource root. Nothing here throws or stops the game: a missing file is an error in the
// result (logged once per file) and silence.
class AudioDevice {
public:
    static constexpr int kDefaultCopyCap = 4;

    virtual ~AudioDevice() = default;

    // Whether sound reaches a real output (false for the silent device).
    virtual bool has_output() const = 0;

    // Buses
    void set_bus_volume(AudioBus bus, float linear);  // clamped to 0..1
    float bus_volume(AudioBus bus) const { return buses_[index(bus)].volume; }
    void set_bus_mute(AudioBus bus, bool muted);
    bool bus_muted(AudioBus bus) const { return buses_[index(bus)].muted; }
    // The gain a bus applies now: its volume, or 0 when muted.
    float bus_gain(AudioBus bus) const;

    // Music. A track already playing fades out over `fade_seconds`, then the new one fades in
    // over the same time. Playing the track that plays already restarts nothing.
    PlayResult play_music(std::string_view path, float fade_seconds = 1.0f);
    void stop_music(float fade_seconds = 1.0f);
    // The music player's own volume (0..1) on top of the bus, for ducking the music.
    void set_music_volume(float linear);
    float music_volume() const { return music_volume_; }
    bool music_playing() const { return !music_path_.empty(); }
    const std::string& music_path() const { return music_path_; }
    // A track came to its end by itself (not stopped and not replaced).
    Signal<> music_finished;

    // Effects. `volume` scales this play; `pitch` 1 is unchanged, 2 an octave up.
    PlayResult play_effect(std::string_view path, float volume = 1.0f, float pitch = 1.0f);
    // `key` names the sound for the copy cap and the device's cache of converted samples.
    PlayResult play_samples(std::string_view key, const SampleBuffer& buffer, float volume = 1.0f,
                            float pitch = 1.0f);
    void stop_voice(VoiceId voice);
    void stop_all_effects();
    bool is_playing(VoiceId voice) const;
    void set_copy_cap(int copies) { copy_cap_ = copies < 1 ? 1 : copies; }
    int copy_cap() const { return copy_cap_; }
    int playing_copies(std::string_view key) const;
    int playing_effects() const { return static_cast<int>(voices_.size()); }

    // Once a frame: retires finished effects, moves a pending track change on and reports a
    // track that ended.
    void update(double real_delta);

protected:
    // What a back end provides. Handles are the back end's own numbers for a playing effect.
    virtual void apply_levels() = 0;  // bus gains or the music volume changed
    virtual std::string start_music(const std::string& file, float fade_in_seconds) = 0;  // error or ""
    virtual void fade_out_music(float seconds) = 0;
    virtual bool music_active() const = 0;
    virtual std::optional<int> start_effect_file(const std::string& key, const std::string& file, float gain,
                                                 float pitch, std::string& error) = 0;
    virtual std::optional<int> start_effect_samples(const std::string& key, const SampleBuffer& buffer, float gain,
                                                    float pitch, std::string& error) = 0;
    virtual bool effect_active(int handle) const = 0;
    virtual void stop_effect(int handle) = 0;
    virtual void advance(double /*real_delta*/) {}

    float music_gain() const { return bus_gain(AudioBus::BGM) * music_volume_; }
    float effect_gain(float volume) const;

private:
    struct Bus {
        float volume = 1.0f;
        bool muted = false;
    };
    struct Voice {
        VoiceId id = 0;
        std::string key;
        int handle = 0;
    };
    static int index(AudioBus bus) { return bus == AudioBus::BGM ? 0 : 1; }
    bool may_play_effect(const std::string& key) const;
    PlayResult track_voice(const std::string& key, std::optional<int> handle, std::string error);
    void log_once(const std::string& error);

    Bus buses_[2];
    float music_volume_ = 1.0f;
    std::string music_path_;
    std::string pending_music_;  // waits for the fade-out of the old track
    float pending_fade_ = 0.0f;
    bool music_stopping_ = false;
    std::vector<Voice> voices_;
    VoiceId next_voice_ = 1;
    int copy_cap_ = kDefaultCopyCap;
    std::vector<std::string> logged_;
};

AudioDevice& audio();
void set_audio(std::unique_ptr<AudioDevice> device);  // nullptr restores the silent device

}  // namespace engine

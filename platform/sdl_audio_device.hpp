#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_device.hpp"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace platform {

// Sound through SDL_mixer: music streamed with Mix_Music (one stream, so a track change fades
// the old one out and the new one in), effects as decoded chunks on mixer channels, cached by
// path. Pitch is applied by resampling a copy of the chunk for that play.
class SdlAudioDevice : public engine::AudioDevice {
public:
    // The SDL mixer device, or the silent one when no output can be opened (headless, CI).
    static std::unique_ptr<engine::AudioDevice> open();
    ~SdlAudioDevice() override;

    bool has_output() const override { return true; }

protected:
    void apply_levels() override;
    std::string start_music(const std::string& file, float fade_in_seconds) override;
    void fade_out_music(float seconds) override;
    bool music_active() const override;
    std::optional<int> start_effect_file(const std::string& key, const std::string& file, float gain, float pitch,
                                         std::string& error) override;
    std::optional<int> start_effect_samples(const std::string& key, const engine::SampleBuffer& buffer, float gain,
                                            float pitch, std::string& error) override;
    bool effect_active(int handle) const override;
    void stop_effect(int handle) override;
    void advance(double real_delta) override;

private:
    SdlAudioDevice(int rate, std::uint16_t format, int channels);
    struct Cached {
        Mix_Chunk* chunk = nullptr;
        std::string error;
        std::uint64_t hash = 0;  // of the samples a generated sound was made from
    };
    struct Playing {
        int channel = -1;
        Mix_Chunk* own = nullptr;  // a pitched copy, freed when the play ends
        float gain = 1.0f;
        unsigned plays = 0;  // the channel's finish count when this play started
    };
    std::optional<int> start(Mix_Chunk* chunk, float gain, float pitch, std::string& error);
    Mix_Chunk* convert(const void* data, std::size_t bytes, std::uint16_t format, int channels, int rate) const;
    void release_finished();
    // Music scores are rendered once and kept as WAV bytes that the mixer streams from memory.
    const std::vector<std::uint8_t>* rendered_score(const std::string& file);

    int rate_;
    std::uint16_t format_;
    int channels_;
    Mix_Music* music_ = nullptr;
    std::unordered_map<std::string, Cached> chunks_;
    std::unordered_map<std::string, std::vector<std::uint8_t>> scores_;  // by file
    std::unordered_map<int, Playing> playing_;  // by handle
    int next_handle_ = 1;
};

}  // namespace platform

#pragma once
#include <string>
#include <unordered_map>

#include "engine/audio/audio_device.hpp"

namespace engine {

// The silent device of headless runs, tests and machines without sound. It keeps the same
// books as a real one (voices, copy caps, music fades, missing files), on its own clock that
// update() advances, so game logic behaves the same with or without a sound card.
class NullAudioDevice : public AudioDevice {
public:
    bool has_output() const override { return false; }

    // How long an effect from a file sounds (a buffer lasts its real length).
    void set_file_seconds(double seconds) { file_seconds_ = seconds; }
    // How long a music track lasts before it ends by itself; below 0, forever.
    void set_track_seconds(double seconds) { track_seconds_ = seconds; }

protected:
    void apply_levels() override {}
    std::string start_music(const std::string& file, float fade_in_seconds) override;
    void fade_out_music(float seconds) override;
    bool music_active() const override;
    std::optional<int> start_effect_file(const std::string& key, const std::string& file, float gain, float pitch,
                                         std::string& error) override;
    std::optional<int> start_effect_samples(const std::string& key, const SampleBuffer& buffer, float gain,
                                            float pitch, std::string& error) override;
    bool effect_active(int handle) const override;
    void stop_effect(int handle) override;
    void advance(double real_delta) override;

private:
    int start_for(double seconds);

    double now_ = 0.0;
    double file_seconds_ = 0.5;
    double track_seconds_ = -1.0;
    double music_ends_ = -1.0;  // below 0: no music
    bool music_forever_ = false;
    std::unordered_map<int, double> effect_ends_;
    int next_handle_ = 1;
};

}  // namespace engine

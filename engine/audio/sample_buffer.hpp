#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Audio in floats (-1 to 1), interleaved when there are two channels. The synthesiser and the
// music renderer make mono; the audio device plays either.
struct SampleBuffer {
    static constexpr int kDefaultRate = 44100;

    std::vector<float> samples;
    int sample_rate = kDefaultRate;
    int channels = 1;

    double duration() const { return seconds(); }
    double seconds() const {
        return sample_rate > 0 && channels > 0 ? double(samples.size()) / channels / sample_rate : 0.0;
    }
    float peak() const;  // largest absolute sample
    // Signed 16-bit samples, each float clamped to [-1, 1] first.
    std::vector<std::int16_t> to_pcm16() const;
    // A complete RIFF/WAVE file (16-bit PCM), for back ends that load sounds from memory.
    std::vector<std::uint8_t> encode_wav() const;
};

}  // namespace engine

#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Mono audio in floats (-1 to 1), as the synthesiser and the music renderer make it.
struct SampleBuffer {
    static constexpr int kDefaultRate = 44100;

    int sample_rate = kDefaultRate;
    std::vector<float> samples;

    double duration() const { return sample_rate > 0 ? double(samples.size()) / sample_rate : 0.0; }
    float peak() const;  // largest absolute sample
    // Signed 16-bit samples, each float clamped to [-1, 1] first.
    std::vector<std::int16_t> to_pcm16() const;
    // A complete RIFF/WAVE file (16-bit mono PCM), for back ends that load sounds from memory.
    std::vector<std::uint8_t> encode_wav() const;
};

}  // namespace engine

/*
 * Measures float samples and converts them to 16-bit PCM, bare or wrapped in a WAV header.
 */
#include "engine/audio/sample_buffer.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

float SampleBuffer::peak() const {
    float p = 0.0f;
    for (float s : samples) p = std::max(p, std::fabs(s));
    return p;
}

std::vector<std::int16_t> SampleBuffer::to_pcm16() const {
    std::vector<std::int16_t> out(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        float s = std::clamp(samples[i], -1.0f, 1.0f);
        // Scaling by 32767 keeps both signs symmetric: 1 becomes 32767 and -1 becomes -32767, so
        // -32768 does not occur.
        out[i] = static_cast<std::int16_t>(std::lround(s * 32767.0f));
    }
    return out;
}

std::vector<std::uint8_t> SampleBuffer::encode_wav() const {
    const std::vector<std::int16_t> pcm = to_pcm16();
    const auto data_bytes = static_cast<std::uint32_t>(pcm.size() * 2);
    // The header takes 44 bytes and each sample 2, so three samples make 50 bytes. The writers
    // below do no bounds check, so this size must match what they write.
    std::vector<std::uint8_t> out(44 + std::size_t(data_bytes));
    std::size_t at = 0;
    auto text = [&](const char* s) {
        for (int i = 0; i < 4; ++i) out[at++] = static_cast<std::uint8_t>(s[i]);
    };
    // Shifting out the low byte first gives the little-endian order WAV needs on any host.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at++] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    auto u16 = [&](std::uint16_t v) {
        out[at++] = static_cast<std::uint8_t>(v);
        out[at++] = static_cast<std::uint8_t>(v >> 8);
    };
    text("RIFF");
    // This size leaves out the 8 bytes of the RIFF tag and of the size itself.
    u32(36 + data_bytes);
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<std::uint32_t>(sample_rate));
    u32(static_cast<std::uint32_t>(sample_rate) * 2);
    u16(2);
    u16(16);
    text("data");
    u32(data_bytes);
    for (std::int16_t s : pcm) u16(static_cast<std::uint16_t>(s));
    return out;
}

}  // namespace engine

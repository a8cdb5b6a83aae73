/*
 * Renders parameter sets to samples and checks them for repeatability, length, pitch, early stop
 * and clamping. Expected lengths rest on the rule that a stage of value v lasts v * v * 100000
 * samples. The file tests load effects from disk through load_sfx, and the last test checks the
 * WAV bytes made from a buffer.
 */
#include "engine/audio/sfx_synth.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/util/random.hpp"

namespace engine {
namespace {

// Each step hashes the previous result together with the next sample, so order counts as well as
// value. The cast to 16 unsigned bits stops a negative sample from filling the upper bits of h
// with its sign.
std::uint64_t checksum(const SampleBuffer& b) {
    std::uint64_t h = 0;
    for (std::int16_t s : b.to_pcm16()) h = hash64(h ^ static_cast<std::uint16_t>(s));
    return h;
}

// Turns on noise, slide, punch, low-pass filter and phaser together, so the pinned checksum reacts
// to a change in any of them.
SfxParams noise_burst() {
    SfxParams p;
    p.wave = SfxWave::Noise;
    p.frequency = 0.4f;
    p.slide = -0.2f;
    p.sustain = 0.1f;
    p.punch = 0.5f;
    p.decay = 0.3f;
    p.lpf_cutoff = 0.6f;
    p.lpf_resonance = 0.4f;
    p.phaser_offset = 0.2f;
    p.volume = 0.4f;
    p.seed = 42;
    return p;
}

TEST(SfxSynth, SameParametersRenderTheSameSamples) {
    const SampleBuffer a = SfxSynth::render(noise_burst());
    const SampleBuffer b = SfxSynth::render(noise_burst());
    ASSERT_FALSE(a.samples.empty());
    EXPECT_EQ(a.samples, b.samples);
    // Pinned: a change of this number means every shipped effect sounds different now.
    EXPECT_EQ(checksum(a), 8094965371624263193u) << "checksum " << checksum(a);
}

TEST(SfxSynth, NoiseFollowsTheSeed) {
    SfxParams other = noise_burst();
    other.seed = 43;
    EXPECT_NE(SfxSynth::render(noise_burst()).samples, SfxSynth::render(other).samples);
}

TEST(SfxSynth, LengthIsAttackPlusSustainPlusDecay) {
    SfxParams p;
    p.attack = 0.2f;   // 0.2^2 * 100000 = 4000 samples
    p.sustain = 0.3f;  // 9000
    p.decay = 0.1f;    // 1000
    // The few samples of slack allow for rounding in the three stages.
    EXPECT_NEAR(static_cast<double>(SfxSynth::render(p).samples.size()), 14000.0, 4.0);
}

TEST(SfxSynth, SquareWavePlaysTheRequestedPitch) {
    SfxParams p;
    p.frequency = SfxSynth::frequency_for_hz(440.0);
    p.sustain = 1.0f;
    p.decay = 0.0f;
    const SampleBuffer b = SfxSynth::render(p);
    // A square wave crosses upwards once a cycle, so crossings per second give the pitch. Sustain
    // 1.0 lasts about 2.27 s, and one crossing missed at an edge shifts the result by less than
    // 0.5 Hz.
    int rises = 0;
    for (std::size_t i = 1; i < b.samples.size(); ++i)
        if (b.samples[i - 1] <= 0.0f && b.samples[i] > 0.0f) ++rises;
    EXPECT_NEAR(rises / b.duration(), 440.0, 3.0);
    EXPECT_NEAR(SfxSynth::hz_for_frequency(p.frequency), 440.0, 0.01);
}

TEST(SfxSynth, DownwardSlideStopsAtTheMinimumFrequency) {
    SfxParams p;
    p.frequency = 0.6f;
    p.slide = -0.6f;
    p.min_frequency = 0.3f;
    p.sustain = 1.0f;  // would last 2.3 s without the cut-off
    const SampleBuffer b = SfxSynth::render(p);
    EXPECT_GT(b.samples.size(), 0u);
    EXPECT_LT(b.duration(), 0.5);
}

TEST(SfxSynth, LoudSettingsClampInsteadOfWrapping) {
    SfxParams p = noise_burst();
    p.volume = 1.0f;
    p.lpf_cutoff = 1.0f;
    const SampleBuffer b = SfxSynth::render(p);
    EXPECT_LE(b.peak(), 1.0f);
    // Full scale is the same both ways, so -32768 must not appear.
    for (std::int16_t s : b.to_pcm16()) ASSERT_GE(s, -32767);
}

TEST(SfxSynth, SilentEnvelopeIsAnError) {
    const std::string path = ::testing::TempDir() + "/silent.sfx";
    {
        // The file is closed before load_sfx opens it; otherwise the text could still sit in the
        // buffer.
        FILE* f = std::fopen(path.c_str(), "w");
        std::fputs(R"({"sustain": 0, "decay": 0})", f);
        std::fclose(f);
    }
    SfxLoadResult r = load_sfx(path);
    EXPECT_FALSE(r.sound);
    EXPECT_NE(r.error.find("silent.sfx"), std::string::npos);
    EXPECT_FALSE(load_sfx(::testing::TempDir() + "/missing.sfx").sound);
}

TEST(SampleBuffer, WavHeaderDescribesTheSamples) {
    SampleBuffer b;
    b.samples = {0.0f, 1.0f, -1.0f, 2.0f};
    const std::vector<std::uint8_t> wav = b.encode_wav();
    // 44 header bytes, then four samples of two bytes.
    ASSERT_EQ(wav.size(), 44u + 8u);
    EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
    EXPECT_EQ(std::memcmp(wav.data() + 8, "WAVE", 4), 0);
    // Joins four bytes, lowest first. The top byte is made unsigned before the shift, since 128 or
    // more shifted by 24 does not fit an int.
    auto u32 = [&](std::size_t at) {
        return wav[at] | (wav[at + 1] << 8) | (wav[at + 2] << 16) | (std::uint32_t(wav[at + 3]) << 24);
    };
    // Offset 24 holds the sample rate and offset 40 the size of the sample data in bytes.
    EXPECT_EQ(u32(24), 44100u);
    EXPECT_EQ(u32(40), 8u);
    // The fourth sample starts at 44 + 3 * 2 = 50; its 2.0 lies beyond full scale.
    const std::int16_t last = static_cast<std::int16_t>(wav[50] | (wav[51] << 8));
    EXPECT_EQ(last, 32767);  // clamped, not wrapped
}

}  // namespace
}  // namespace engine

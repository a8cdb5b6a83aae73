/*
 * Drives the SDL audio device through its engine interface and checks the outcome in two ways: by
 * what its calls return, and by asking SDL_mixer directly for volumes and playing state. The
 * fixture builds a temporary resource root holding one valid tone and one garbage file, points the
 * engine at it, then opens the device. Tests name sounds by paths relative to that root, and two
 * of them capture the errors that bad input reports. The root is process-wide state, so it is
 * saved before each test and put back after.
 */
#include "platform/sdl_audio_device.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/resources/resource_root.hpp"
#include "engine/io/error_capture.hpp"

namespace platform {
namespace {

using engine::AudioBus;

// A mono 16-bit PCM file of a sine tone.
void write_wav(const std::filesystem::path& file, double seconds) {
    const int rate = 22050, n = static_cast<int>(rate * seconds);
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 36 header bytes plus 2 per sample, so 2.0
    // seconds give n = 44100 and a size of 88236.
    u32(36 + n * 2);
    out.write("WAVEfmt ", 8);
    // The numbers are written in the host's byte order, which matches WAV only on a little-endian
    // machine.
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out.write("data", 4);
    u32(n * 2);
    // The signed value goes through int16_t first so that negative samples keep their two's
    // complement bits.
    for (int i = 0; i < n; ++i) u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.1))));
}

// The mixer volume of every channel that plays now.
std::vector<int> playing_volumes() {
    std::vector<int> v;
    // An argument of -1 only queries, both here for the channel count and in Mix_Volume below, so
    // nothing is changed by looking.
    for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
        if (Mix_Playing(ch)) v.push_back(Mix_Volume(ch, -1));
    return v;
}

class SdlAudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The final 0 keeps a driver already set in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        old_root = engine::resource_root();
        // The process id keeps test processes running at the same time out of each other's
        // directory.
        dir = std::filesystem::temp_directory_path() / ("tolvane_sdl_audio_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "sound");
        write_wav(dir / "sound/tone.wav", 2.0);
        std::ofstream(dir / "sound/garbage.wav") << "this is not a sound file at all";
        engine::set_resource_root(dir.string());
        dev = SdlAudioDevice::open();
        ASSERT_TRUE(dev->has_output()) << "the dummy audio driver should open";
    }
    void TearDown() override {
        // The device goes first, while its root and files still exist.
        dev.reset();
        engine::set_resource_root(old_root);
        std::filesystem::remove_all(dir);
    }
    std::string old_root;
    std::filesystem::path dir;
    std::unique_ptr<engine::AudioDevice> dev;
};

TEST_F(SdlAudioDeviceTest, BusVolumesReachTheMixer) {
    dev->set_bus_volume(AudioBus::BGM, 0.5f);
    dev->set_music_volume(0.5f);
    ASSERT_TRUE(dev->play_music("sound/tone.wav", 0).played());
    EXPECT_TRUE(Mix_PlayingMusic());
    // Bus and music volume multiply on the mixer's scale of 128: 0.5 * 0.5 * 128 = 32.
    EXPECT_EQ(Mix_VolumeMusic(-1), 32);
    dev->set_bus_mute(AudioBus::BGM, true);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);

    dev->set_bus_volume(AudioBus::SFX, 0.5f);
    ASSERT_TRUE(dev->play_effect("sound/tone.wav", 0.5f).played());
    // Music does not occupy a mixer channel, so the effect is the sole entry.
    EXPECT_EQ(playing_volumes(), std::vector<int>{32});
    dev->set_bus_volume(AudioBus::SFX, 1.0f);  // a playing effect follows its bus
    EXPECT_EQ(playing_volumes(), std::vector<int>{64});
}

TEST_F(SdlAudioDeviceTest, ABrokenOrMissingFileIsAClearErrorAndTheNextSoundPlays) {
    ErrorCapture capture;  // the bad input below is reported
    for (const char* path : {"sound/garbage.wav", "sound/missing.wav"}) {
        const engine::PlayResult r = dev->play_effect(path);
        EXPECT_FALSE(r.played());
        EXPECT_NE(r.error.find(path), std::string::npos) << r.error;
        EXPECT_FALSE(dev->play_effect(path).played());  // asked again: the same answer, no crash
    }
    EXPECT_FALSE(dev->play_music("sound/garbage.wav", 0).played());
    EXPECT_TRUE(dev->play_effect("sound/tone.wav").played());
    EXPECT_NE(capture.take(), "");
}

TEST_F(SdlAudioDeviceTest, GeneratedSamplesAndPitchedCopiesPlayUnderTheCap) {
    engine::SampleBuffer buf;
    buf.sample_rate = 11025;
    // One full second of sound, long enough for the copies to be still playing when they are
    // counted.
    for (int i = 0; i < 11025; ++i) buf.samples.push_back(0.3f * std::sin(i * 0.2f));
    dev->set_copy_cap(2);
    const engine::PlayResult a = dev->play_samples("blip", buf);
    const engine::PlayResult b = dev->play_samples("blip", buf, 1.0f, 1.1f);
    EXPECT_TRUE(a.played()) << a.error;
    EXPECT_TRUE(b.played()) << b.error;
    // The pitched copy counts under the same name, so the cap of 2 is already reached.
    EXPECT_FALSE(dev->play_samples("blip", buf).played());
    EXPECT_EQ(dev->playing_copies("blip"), 2);
    dev->stop_voice(a.voice);
    EXPECT_EQ(dev->playing_copies("blip"), 1);
    EXPECT_TRUE(dev->play_effect("sound/tone.wav", 1.0f, 0.9f).played());
    dev->update(0.016);
    // One blip is left after the stop, plus the tone.
    EXPECT_EQ(dev->playing_effects(), 2);
}

TEST_F(SdlAudioDeviceTest, MusicScoresAreRenderedAndStreamed) {
    ErrorCapture capture;  // the bad input below is reported
    std::ofstream(dir / "sound/short.score") << R"(tempo 240
instrument lead {"wave": "square", "decay": 0.1, "volume": 0.5}
pattern a
  lead C4 E4 G4 C5
end
order a a
loop 1
)";
    std::ofstream(dir / "sound/broken.score") << "tempo fast";
    EXPECT_FALSE(dev->play_music("sound/broken.score", 0).played());
    auto played = dev->play_music("sound/short.score", 0);
    ASSERT_TRUE(played.played()) << played.error;
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_NE(capture.take(), "");
}

}  // namespace
}  // namespace platform

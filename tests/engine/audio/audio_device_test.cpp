/*
 * Plays effects, sample buffers and music on a device without sound output, and moves time on with
 * update() alone, so no test waits for real playback. The fixture points the global resource root
 * at a temporary folder of tiny files and gives file sounds a fixed length, while buffers last as
 * long as their samples. A play call returns a result whose played() and error together tell a
 * dropped sound from a bad one. The last test leaves the fixture aside and uses the global device
 * behind audio().
 */
#include "engine/audio/audio_device.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/null_audio_device.hpp"
#include "engine/resources/resource_root.hpp"
#include "engine/io/error_capture.hpp"

namespace engine {
namespace {

// A resource folder with one (unreadable by anything but its size) sound and one empty file.
class NullAudioDeviceTest : public ::testing::Test {
protected:
    // The resource root is global, so the old one is saved before it is replaced. The process id
    // in the folder name keeps test processes that run side by side out of each other's files.
    void SetUp() override {
        old_root = resource_root();
        dir = std::filesystem::temp_directory_path() / ("tolvane_audio_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "sound");
        // Each temporary stream is destroyed at the end of its statement, which closes the file
        // and writes its bytes out before a test plays it.
        std::ofstream(dir / "sound/hit.wav") << "RIFF....WAVE";
        std::ofstream(dir / "sound/theme.ogg") << "OggS....";
        std::ofstream(dir / "sound/other.ogg") << "OggS....";
        std::ofstream(dir / "sound/empty.wav");
        set_resource_root(dir.string());
        dev.set_file_seconds(0.5);
    }
    void TearDown() override {
        // The root is put back before the folder goes, so the global setting does not name a
        // removed folder.
        set_resource_root(old_root);
        std::filesystem::remove_all(dir);
    }
    std::string old_root;
    std::filesystem::path dir;
    NullAudioDevice dev;
};

TEST_F(NullAudioDeviceTest, BusVolumesAreClampedAndMuteSilencesWithoutLosingTheVolume) {
    EXPECT_EQ(audio_bus_from_name("BGM"), AudioBus::BGM);
    EXPECT_EQ(audio_bus_from_name("SFX"), AudioBus::SFX);
    EXPECT_EQ(audio_bus_from_name("sfx"), std::nullopt);
    dev.set_bus_volume(AudioBus::SFX, 1.7f);
    EXPECT_FLOAT_EQ(dev.bus_volume(AudioBus::SFX), 1.0f);
    dev.set_bus_volume(AudioBus::BGM, -0.2f);
    EXPECT_FLOAT_EQ(dev.bus_volume(AudioBus::BGM), 0.0f);
    dev.set_bus_volume(AudioBus::SFX, 0.25f);
    dev.set_bus_mute(AudioBus::SFX, true);
    // The gain is what is heard, the volume is what was set: muted, the gain is 0 while the volume
    // stays 0.25 for the unmute.
    EXPECT_FLOAT_EQ(dev.bus_gain(AudioBus::SFX), 0.0f);
    EXPECT_FLOAT_EQ(dev.bus_volume(AudioBus::SFX), 0.25f);
    EXPECT_FALSE(dev.play_effect("sound/hit.wav").played());  // dropped, not an error
    EXPECT_TRUE(dev.play_effect("sound/hit.wav").error.empty());
    dev.set_bus_mute(AudioBus::SFX, false);
    EXPECT_TRUE(dev.play_effect("sound/hit.wav").played());
    dev.set_bus_volume(AudioBus::SFX, 0.0f);  // a zero volume drops like a mute
    EXPECT_FALSE(dev.play_effect("sound/hit.wav").played());
}

TEST_F(NullAudioDeviceTest, CopiesOfOneEffectAreCappedUntilOneEnds) {
    dev.set_copy_cap(3);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(dev.play_effect("sound/hit.wav").played());
    EXPECT_FALSE(dev.play_effect("sound/hit.wav").played());
    SampleBuffer beep{44100, std::vector<float>(4410, 0.1f)};  // 0.1 s
    EXPECT_TRUE(dev.play_samples("beep", beep).played());  // another effect is not capped by this one
    EXPECT_EQ(dev.playing_copies("sound/hit.wav"), 3);
    EXPECT_EQ(dev.playing_effects(), 4);
    // 0.2 s outlasts the 0.1 s beep but not the 0.5 s set for files. The next 0.4 s brings the
    // total to 0.6 s and ends the three hits, which frees their places under the cap.
    dev.update(0.2);
    EXPECT_EQ(dev.playing_copies("beep"), 0);  // buffers last their own length
    dev.update(0.4);
    EXPECT_EQ(dev.playing_copies("sound/hit.wav"), 0);
    EXPECT_TRUE(dev.play_effect("sound/hit.wav").played());
    // A cap of 0 is raised to 1, so one copy can still play.
    dev.set_copy_cap(0);
    EXPECT_EQ(dev.copy_cap(), 1);
}

TEST_F(NullAudioDeviceTest, StoppedVoicesEndAtOnce) {
    const PlayResult a = dev.play_effect("sound/hit.wav"), b = dev.play_effect("sound/hit.wav");
    // Each play gets a voice of its own, even for the same file, so one copy can be stopped while
    // the other goes on.
    EXPECT_NE(a.voice, b.voice);
    dev.stop_voice(a.voice);
    EXPECT_FALSE(dev.is_playing(a.voice));
    EXPECT_TRUE(dev.is_playing(b.voice));
    dev.stop_all_effects();
    EXPECT_EQ(dev.playing_effects(), 0);
}

TEST_F(NullAudioDeviceTest, BadFilesAndBuffersGiveErrorsNamingThemAndTheGameGoesOn) {
    ErrorCapture capture;  // the bad input below is reported
    struct Case {
        const char* path;
        const char* mentions;
    } cases[] = {
        {"sound/missing.wav", "sound/missing.wav"},
        {"sound/empty.wav", "empty"},
        {"../outside.wav", "leaves the resource folder"},
        {"/etc/passwd", "leaves the resource folder"},
    };
    // The error must hold both the reason and the path as the caller gave it.
    for (const Case& c : cases) {
        const PlayResult r = dev.play_effect(c.path);
        EXPECT_FALSE(r.played()) << c.path;
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.path), std::string::npos) << r.error;
    }
    // A buffer needs samples and a sample rate above zero; each of the two buffers here lacks one
    // of them.
    const PlayResult bad = dev.play_samples("noise", SampleBuffer{44100, {}});
    EXPECT_NE(bad.error.find("noise"), std::string::npos);
    EXPECT_FALSE(dev.play_samples("rateless", SampleBuffer{0, {0.1f}}).played());
    EXPECT_FALSE(dev.play_music("sound/none.ogg").played());
    EXPECT_TRUE(dev.play_effect("sound/hit.wav").played());
    EXPECT_NE(capture.take(), "");
}

TEST_F(NullAudioDeviceTest, ANewTrackWaitsForTheOldOneToFadeOut) {
    // Ten seconds keeps the new track running well past the 0.5 s fade, so its end cannot be mixed
    // up with the end of the old track.
    dev.set_track_seconds(10);
    int finished = 0;
    dev.music_finished.connect([&] { ++finished; });
    ASSERT_TRUE(dev.play_music("sound/theme.ogg", 0.5f).played());
    EXPECT_TRUE(dev.play_music("sound/theme.ogg").played());  // the same track: nothing restarts
    EXPECT_EQ(dev.music_path(), "sound/theme.ogg");
    EXPECT_TRUE(dev.play_music("sound/other.ogg", 0.5f).played());
    // The path names the requested track at once, while the old one is still fading.
    EXPECT_EQ(dev.music_path(), "sound/other.ogg");
    dev.update(0.3);
    dev.update(0.3);  // the fade is over: the new track starts
    EXPECT_TRUE(dev.music_playing());
    EXPECT_EQ(finished, 0);  // a replaced track did not "finish"
    // 40 steps of 0.3 s make 12 s, more than the 10 s track, and the signal must come exactly
    // once.
    for (int i = 0; i < 40; ++i) dev.update(0.3);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(dev.music_playing());
}

TEST_F(NullAudioDeviceTest, AStoppedTrackDoesNotReportItsEnd) {
    int finished = 0;
    dev.music_finished.connect([&] { ++finished; });
    dev.play_music("sound/theme.ogg");
    dev.stop_music(0.5f);
    // The music counts as stopped from the request on, not from the end of the 0.5 s fade.
    EXPECT_FALSE(dev.music_playing());
    for (int i = 0; i < 5; ++i) dev.update(0.2);
    EXPECT_EQ(finished, 0);
    // A stop during the fade of a change cancels the change too.
    dev.play_music("sound/theme.ogg");
    dev.play_music("sound/other.ogg", 1.0f);
    dev.stop_music(0.1f);
    // These 2 s outlast both fades, so a change that was still pending would show up as playing
    // music.
    for (int i = 0; i < 10; ++i) dev.update(0.2);
    EXPECT_FALSE(dev.music_playing());
    EXPECT_EQ(finished, 0);
}

TEST(AudioDeviceInstall, TheSilentDeviceIsAlwaysThere) {
    ErrorCapture capture;  // the bad input below is reported
    EXPECT_FALSE(audio().has_output());
    // Installing null still leaves a device behind audio(), so callers can use the reference
    // without a check.
    set_audio(nullptr);
    EXPECT_FALSE(audio().has_output());
    EXPECT_FALSE(audio().play_effect("sound/anything.wav").played());
    EXPECT_NE(capture.take(), "");
}

}  // namespace
}  // namespace engine

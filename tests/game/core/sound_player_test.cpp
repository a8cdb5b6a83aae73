/*
 * Drives SoundPlayer through game::Services against engine::NullAudioDevice, so playback can be
 * counted and timed without sound. Requests go in through sp(), frame() steps the scene tree and
 * then the device, and the results are read from both the player and dev. The fixture swaps three
 * process-wide settings (resource root, audio device, log sink), and its destructor has to put
 * them back. The last test uses no fixture and resolves sounds from the resource root already in
 * force.
 */
#include "game/core/sound_player.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include "engine/audio/null_audio_device.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/resources/resource_root.hpp"
#include "game/core/log.hpp"
#include "game/services.hpp"

using game::SoundPlayer;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Services over the silent device, with a resource folder of placeholder sound files: effects
// "k0".."k29" and "hit", and every playlist track.
class SoundPlayerTest : public ::testing::Test {
protected:
    // Order matters here: the files and the resource root are in place, the device installed and
    // the sink set before Services is built, so the SoundPlayer inside it starts in the finished
    // surroundings.
    SoundPlayerTest() {
        std::filesystem::create_directories(root / "sound/sfx");
        std::filesystem::create_directories(root / "sound/bgm");
        for (int i = 0; i < 30; ++i) touch("sound/sfx/k" + std::to_string(i) + ".wav");
        touch("sound/sfx/hit.mp3");
        for (const auto& list : SoundPlayer::playlists())
            for (auto track : list.tracks) touch("sound/bgm/" + std::string(track) + ".mp3");
        engine::set_resource_root(root.string());
        auto device = std::make_unique<engine::NullAudioDevice>();
        // The raw pointer is taken before the move below, which leaves the unique_ptr empty. The
        // engine owns the device from then on, and dev only borrows it.
        dev = device.get();
        dev->set_file_seconds(0.5);
        engine::set_audio(std::move(device));
        previous_sink = game::log::set_sink([this](game::log::Level level, std::string_view line) {
            if (level != game::log::Level::Print) warnings.emplace_back(line);
        });
        services = std::make_unique<game::Services>(tree);
        warnings.clear();  // the data tables, which this sound-only resource folder lacks
    }
    // The sink captures this, so it is replaced before any member goes. Services is destroyed
    // while the device is still installed, and the folder is removed only once the old resource
    // root is back.
    ~SoundPlayerTest() override {
        game::log::set_sink(previous_sink);
        services.reset();
        engine::set_audio(nullptr);
        engine::set_resource_root(previous_root);
        std::filesystem::remove_all(root);
    }

    // The temporary stream closes at the end of the statement, so the file is complete on return.
    // Its parent folder must exist already. Four bytes are enough because the effect length comes
    // from set_file_seconds.
    void touch(const std::string& relative) { std::ofstream(root / relative) << "RIFF"; }
    SoundPlayer& sp() { return services->sound_player; }
    // One frame of the game and of the audio device.
    void frame(double seconds = kFrame) {
        tree.step(seconds);
        dev->update(seconds);
    }

    // Read by the member initialiser, before the constructor body changes the root, so the
    // destructor can restore it.
    std::string previous_root = engine::resource_root();
    // The test name in the path gives each test of the fixture its own folder.
    std::filesystem::path root = std::filesystem::temp_directory_path() /
                                 ("sound_player_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                  "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    engine::NullAudioDevice* dev = nullptr;
    engine::SceneTree tree;
    std::unique_ptr<game::Services> services;
    game::log::Sink previous_sink;
    std::vector<std::string> warnings;
};

}  // namespace

// The first request passes false and the next two true. A pitch of exactly 1.0 shows that the
// later flags did not replace the first.
TEST_F(SoundPlayerTest, RequestsOfOneKeyInOneFramePlayOnceAndTheFirstPitchFlagStands) {
    for (int i = 0; i < 3; ++i) sp().play_sfx("k0", i != 0);
    EXPECT_EQ(sp().waiting_sfx(), 1u);
    frame();  // nothing was ever set: the effects bus counts as not muted
    EXPECT_EQ(dev->playing_effects(), 1);
    EXPECT_EQ(sp().busy_pitches(), std::vector<float>{1.0f});
    sp().play_sfx("k0");  // a later frame plays it again
    frame();
    // Two copies, because the first effect lasts 0.5 s and only two frames have passed.
    EXPECT_EQ(dev->playing_effects(), 2);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(SoundPlayerTest, TwentyPlayersAtMostAndAFreedOneServesTheNextRequest) {
    for (int i = 0; i < 21; ++i) sp().play_sfx("k" + std::to_string(i));
    frame();
    EXPECT_EQ(sp().sfx_player_count(), SoundPlayer::MAX_SFX_PLAYER);
    EXPECT_EQ(sp().busy_sfx_player_count(), 20);
    EXPECT_EQ(dev->playing_effects(), 20);  // the 21st was dropped
    // k21 is dropped, not kept waiting: had it stayed queued, it would start beside k22 below and
    // the device would count 2 effects instead of 1.
    sp().play_sfx("k21");
    frame();
    EXPECT_EQ(dev->playing_effects(), 20);  // still all busy: dropped too
    dev->update(1.0);                       // every effect has ended (0.5 s at pitch 1)
    sp().play_sfx("k22");
    frame();
    EXPECT_EQ(dev->playing_effects(), 1);
    EXPECT_EQ(sp().sfx_player_count(), 20);  // players are reused, never more made
    EXPECT_EQ(sp().busy_sfx_player_count(), 1);
}

// Even requests ask for jitter and odd ones do not. The test relies on busy_pitches() listing
// players in request order, so index i is the pitch of key "k" + i.
TEST_F(SoundPlayerTest, PitchJittersWithinTenPercentOnlyWhenAsked) {
    for (int i = 0; i < 20; ++i) sp().play_sfx("k" + std::to_string(i), i % 2 == 0);
    frame();
    const std::vector<float> pitches = sp().busy_pitches();
    ASSERT_EQ(pitches.size(), 20u);
    std::set<float> jittered;
    for (std::size_t i = 0; i < pitches.size(); ++i) {
        if (i % 2 == 1) {
            EXPECT_EQ(pitches[i], 1.0f);
            continue;
        }
        EXPECT_GE(pitches[i], 0.9f);
        EXPECT_LE(pitches[i], 1.1f);
        jittered.insert(pitches[i]);
    }
    // Ten pitches were jittered. More than one distinct value rules out a single shared offset.
    EXPECT_GT(jittered.size(), 1u);
}

TEST_F(SoundPlayerTest, VolumeInDecibelsAndTheMuteThreshold) {
    struct Case {
        std::string_view bus;
        double value;
        double db;  // NAN: minus infinity
        bool muted;
    };
    // The expected values follow 20 * log10(value), with BGM first scaled by 0.8: BGM 0.25 becomes
    // 0.2, which is -13.98 dB. Muting sets in between -71.98 and -72.03 dB, so the same threshold
    // falls at a higher slider value for BGM. Zero and negative values give infinity and mute.
    const Case cases[] = {
        {"SFX", 0.25, -12.0412, false},     {"BGM", 0.25, -13.9794, false},
        {"SFX", 1.0, 0.0, false},           {"BGM", 1.0, -1.9382, false},
        {"SFX", 0.000252, -71.97, false},   {"SFX", 0.000250, -72.04, true},
        {"BGM", 0.000315, -71.98, false},   {"BGM", 0.000313, -72.03, true},
        {"SFX", 0.0, NAN, true},            {"BGM", -3.0, NAN, true},
        {"SFX", 7.0, 0.0, false},  // a slider past its end counts as full
    };
    // All cases run on one player, so a bus muted by one row must come back when a later row
    // raises it, as SFX does from 0.0 to 7.0.
    for (const Case& c : cases) {
        sp().set_volume_db(c.bus, c.value);
        SCOPED_TRACE(std::string(c.bus) + " " + std::to_string(c.value));
        if (std::isnan(c.db)) EXPECT_TRUE(std::isinf(sp().volume_db(c.bus)));
        else EXPECT_NEAR(sp().volume_db(c.bus), c.db, 0.01);
        EXPECT_EQ(sp().muted(c.bus), c.muted);
        const auto bus = *engine::audio_bus_from_name(c.bus);
        EXPECT_EQ(dev->bus_muted(bus), c.muted);
    }
    // An unknown bus stays out of the table, since the loop dereferences the bus lookup. It earns
    // the one warning and does not count as muted, even at 0.
    sp().set_volume_db("MASTER", 0.0);
    EXPECT_FALSE(sp().muted("MASTER"));
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(SoundPlayerTest, MutedEffectsDropRequestsUntilRaisedAgain) {
    sp().set_volume_db(SoundPlayer::SFX, 0.0);
    sp().play_sfx("k0");
    // The request is refused when made, not when the frame runs, so raising the volume later
    // cannot bring it back.
    EXPECT_EQ(sp().waiting_sfx(), 0u);
    frame();
    EXPECT_EQ(dev->playing_effects(), 0);
    sp().set_volume_db(SoundPlayer::SFX, SoundPlayer::DEFAULT);
    sp().play_sfx("k0");
    frame();
    EXPECT_EQ(dev->playing_effects(), 1);
}

TEST_F(SoundPlayerTest, AKeyWithoutAFileFreesItsPlayerAtOnce) {
    sp().play_sfx("no_such_sound");
    sp().play_sfx("hit");  // found as ".mp3" after ".wav"
    frame();
    EXPECT_EQ(sp().sfx_player_count(), 1);  // the missing key's player served "hit" in the same frame
    EXPECT_EQ(sp().busy_sfx_player_count(), 1);
    // The count below stays at 1, which is "hit" still playing: a scene sound without a file
    // starts nothing and logs nothing.
    sp().play_scene_sound("no_such_sound");
    EXPECT_EQ(dev->playing_effects(), 1);
    EXPECT_TRUE(warnings.empty());
}

// Scene sounds start inside the call, with no frame() in between, unlike play_sfx requests, which
// wait for the next step.
TEST_F(SoundPlayerTest, SceneSoundReplacesItselfAndStops) {
    sp().play_scene_sound("k1");
    sp().play_scene_sound("k2");
    EXPECT_EQ(dev->playing_effects(), 1);
    EXPECT_EQ(dev->playing_copies("sound/sfx/k2.wav"), 1);
    sp().stop_scene_sound();
    EXPECT_EQ(dev->playing_effects(), 0);
}

TEST_F(SoundPlayerTest, SamePlaylistChangesNothingUnlessNextAndNeverRepeatsATrack) {
    // bgm_stopped() is false although nothing plays: it reports a stop that was asked for, not
    // silence.
    EXPECT_TRUE(sp().bgm_stopped() == false && sp().current_bgm().empty());  // silent at start
    sp().play_bgm("town");
    const std::string first = sp().current_bgm();
    EXPECT_EQ(dev->music_path(), "sound/bgm/" + first + ".mp3");
    for (int i = 0; i < 5; ++i) sp().play_bgm("town");
    EXPECT_EQ(sp().current_bgm(), first);
    std::string last = first;
    std::set<std::string> seen{first};
    for (int i = 0; i < 40; ++i) {
        sp().play_bgm("town", true);
        EXPECT_NE(sp().current_bgm(), last);
        last = sp().current_bgm();
        seen.insert(last);
        frame(1.1);  // the fade to the new track
    }
    EXPECT_EQ(seen.size(), 4u);
    // This playlist yields a single track, so the rule against repeats gives way and the same
    // track is chosen again.
    sp().play_bgm("win");
    for (int i = 0; i < 3; ++i) {
        sp().play_next_bgm();
        EXPECT_EQ(sp().current_bgm(), "castle-the-order");
    }
}

TEST_F(SoundPlayerTest, ATrackEndingPlaysTheNextButNotAfterStop) {
    dev->set_track_seconds(10.0);
    sp().play_bgm("battle");
    const std::string first = sp().current_bgm();
    frame(10.5);  // ends by itself: another battle track follows
    EXPECT_TRUE(dev->music_playing());
    EXPECT_NE(sp().current_bgm(), first);
    EXPECT_EQ(sp().current_bgm_type(), "battle");
    EXPECT_FALSE(sp().bgm_stopped());

    sp().stop_bgm();
    EXPECT_TRUE(sp().bgm_stopped());
    // Thirty seconds is three times the track length, so a track ending after the stop would have
    // had time to start another.
    for (int i = 0; i < 30; ++i) frame(1.0);
    EXPECT_FALSE(dev->music_playing());
}

TEST_F(SoundPlayerTest, AnotherPlaylistFadesTheOldTrackOutFirst) {
    sp().play_bgm("town");
    // No frame passes between the two calls: the playlist type changes at once, while the device
    // gets the new path only after the fade.
    sp().play_bgm("battle");
    EXPECT_EQ(sp().current_bgm_type(), "battle");
    frame(SoundPlayer::FADE_SECONDS + 0.1);
    EXPECT_EQ(dev->music_path(), "sound/bgm/" + sp().current_bgm() + ".mp3");
    EXPECT_FALSE(sp().bgm_stopped());
    sp().play_bgm("nowhere");  // an unknown playlist keeps what plays
    EXPECT_EQ(sp().current_bgm_type(), "battle");
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(SoundPlayerTest, LowerAndHigherTweenTheMusicPlayerOverHalfASecond) {
    sp().play_bgm("town");
    sp().lower_bgm();
    // The tween is linear: 0.25 s of 0.5 s gives half of -5 dB. The next 0.3 s overshoots the end,
    // and the value must rest at exactly -5.
    frame(0.25);
    EXPECT_NEAR(sp().music_db(), -2.5, 1e-6);
    frame(0.3);
    EXPECT_NEAR(sp().music_db(), -5.0, 1e-9);
    EXPECT_NEAR(dev->music_volume(), std::pow(10.0, -5.0 / 20.0), 1e-6);
    sp().higher_bgm();
    for (int i = 0; i < 6; ++i) frame(0.1);
    EXPECT_NEAR(dev->music_volume(), 1.0, 1e-6);
}

// The shipped sounds: effects in the retro format and music scores resolve by key.
TEST(SoundPlayerAssets, ShippedEffectsAndTracksResolve) {
    auto device = std::make_unique<engine::NullAudioDevice>();
    engine::NullAudioDevice* dev = device.get();
    engine::set_audio(std::move(device));
    {
        // The inner scope destroys the services and the tree before the device is taken away.
        engine::SceneTree tree;
        game::Services services(tree);
        for (const char* key : {"on_hit", "purchase", "level_up", "wave_success"})
            services.sound_player.play_sfx(key);
        // Only the tree is stepped. The device clock stands still, so all four effects are still
        // playing when counted.
        tree.step(kFrame);
        EXPECT_EQ(dev->playing_effects(), 4);
        services.sound_player.play_bgm("town");
        EXPECT_NE(dev->music_path().find(".score"), std::string::npos) << dev->music_path();
    }
    engine::set_audio(nullptr);
}

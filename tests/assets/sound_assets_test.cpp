// The shipped sounds: every key the game plays has a parameter file that renders to an audible,
// unclipped effect, and every playlist track has a score that renders to a loop.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/music_renderer.hpp"
#include "engine/audio/sfx_synth.hpp"
#include "engine/resources/resource_root.hpp"

namespace engine {
namespace {

double rms(const SampleBuffer& b) {
    double sum = 0;
    for (float s : b.samples) sum += double(s) * s;
    return b.samples.empty() ? 0.0 : std::sqrt(sum / b.samples.size());
}

TEST(ShippedSounds, EveryEffectKeyRendersAudibleAndUnclipped) {
    const char* keys[] = {
        // played by name
        "purchase", "building", "use_paper", "pick_up", "gain_currency", "level_up", "cheer", "wave_success",
        "game_over", "armor", "on_hit", "notification", "popup_open", "ball_upgrade", "summon_heroes",
        "wish_pool_splash", "roll_dice", "black_hole", "time",
        // cast sounds of the skill catalogue
        "gunshot", "fire", "ice", "water", "bat", "wind", "thunder1", "shoot", "throw_spear", "jester_hammer",
        "paladin_attack", "summon", "repair",
        // hit sounds by element and the interface and run moments
        "hit_normal", "hit_earth", "hit_wind", "hit_water", "hit_fire", "hit_light", "hit_dark", "hit_absolute",
        "critical", "explosion", "click", "popup_close", "wave_start", "boss_appear", "victory",
    };
    for (const char* key : keys) {
        SfxLoadResult r = load_sfx(resource_path(std::string("sound/sfx/") + key + ".sfx"));
        ASSERT_TRUE(r.sound) << key << ": " << r.error;
        for (const std::string& w : r.warnings) ADD_FAILURE() << w;
        const SampleBuffer& b = *r.sound;
        EXPECT_GE(b.duration(), 0.03) << key;
        EXPECT_LE(b.duration(), 2.0) << key;
        EXPECT_GE(b.peak(), 0.3f) << key << " is too quiet";
        EXPECT_LE(b.peak(), 0.9f) << key << " is too loud";
        EXPECT_GT(rms(b), 0.05) << key;
    }
}

TEST(ShippedSounds, EveryPlaylistTrackRendersALoop) {
    const char* tracks[] = {"Lilac", "Remotest-Liblary", "Take-a-Rest", "village", "Battle-Furious",
                            "Battle-Defeat", "battle-dark", "castle-the-order", "boss"};
    for (const char* track : tracks) {
        MusicLoadResult r = load_music(resource_path(std::string("sound/bgm/") + track + ".score"));
        ASSERT_TRUE(r.track) << track << ": " << r.error;
        for (const std::string& w : r.warnings) ADD_FAILURE() << w;
        const MusicTrack& t = *r.track;
        EXPECT_LT(t.loop_start, t.loop_end) << track;
        EXPECT_GE(t.audio.duration() - double(t.loop_start) / t.audio.sample_rate, 15.0) << track << ": loop too short";
        EXPECT_LE(t.audio.peak(), 0.951f) << track;
        EXPECT_GT(rms(t.audio), 0.08) << track << " is too quiet";
    }
}

}  // namespace
}  // namespace engine

// The shipped art: every manifest row has its sheet, each sheet has the size that the row's
// frame layout says, every sprite that the game's catalogues name is in the manifest, and every
// sheet that a scene plays has exactly the animations the scene description gives it.
#include <gtest/gtest.h>

#include <string>

#include "engine/resources/resource_root.hpp"
#include "engine/resources/sprite_manifest.hpp"
#include "engine/resources/texture_table.hpp"
#include "game/skills/scene_descriptions.hpp"

namespace engine {
namespace {

// Checks the art manifest in two directions: against the PNG files on disk and against the sprites
// and animations the game asks for. One manifest is loaded before the first test and shared
// through a static pointer, which the tests only read. Checks that walk the manifest rows catch
// bad sheets, while checks that start from names or scene descriptions catch missing ones.
// Failures are mostly non-fatal, so a single run reports many broken sprites at once; a test stops
// early where a null pointer would be read next.
class ShippedArt : public ::testing::Test {
protected:
    // GoogleTest calls this once for the whole suite, so the CSV is parsed a single time however
    // many tests use it.
    static void SetUpTestSuite() { manifest = new SpriteManifest(SpriteManifest::load(resource_path("art/manifest.csv"))); }
    static void TearDownTestSuite() { delete manifest; }
    static SpriteManifest* manifest;
};
// The static member needs this definition outside the class; it stays null until the suite's
// set-up has run.
SpriteManifest* ShippedArt::manifest = nullptr;

TEST_F(ShippedArt, ManifestReadsWithoutErrors) {
    // Turns each load error into its own failure, so one run lists them all.
    for (const std::string& e : manifest->errors()) ADD_FAILURE() << e;
    // Guards the tests that loop over the rows: with an empty manifest they would pass without
    // checking anything.
    EXPECT_GT(manifest->sprites().size(), 200u);
}

TEST_F(ShippedArt, EverySheetExistsAndMatchesItsFrameLayout) {
    for (const SpriteInfo& s : manifest->sprites()) {
        int w = 0, h = 0;
        // On success w and h hold the size read from the PNG, ready to compare with the size
        // computed from the manifest row.
        if (!read_png_size(resource_path(s.file), w, h)) {
            ADD_FAILURE() << s.name << ": no PNG at " << s.file;
            // ADD_FAILURE does not leave the loop body, so without this the unread size would add
            // two more misleading failures.
            continue;
        }
        EXPECT_EQ(w, s.sheet_width()) << s.name << " (" << s.file << ")";
        EXPECT_EQ(h, s.sheet_height()) << s.name << " (" << s.file << ")";
    }
}

TEST_F(ShippedArt, FightersHaveTheFourMotions) {
    for (const SpriteInfo& s : manifest->sprites()) {
        if (s.kind != "fighter") continue;
        // Tests presence alone; frame counts and rates are compared with the scenes further down.
        for (const char* a : {"idle", "move", "attack", "die"}) EXPECT_TRUE(s.animation(a)) << s.name << " lacks " << a;
    }
}

TEST_F(ShippedArt, EveryNamedSpriteIsInTheManifest) {
    // Kept by hand and checked one way: a listed name without a row fails, but a row missing from
    // this list goes unnoticed. A newly used sprite has to be added here to be covered.
    const char* names[] = {
        // hero scenes
        "hero_rat", "hero_axe_rat", "hero_dwarf", "hero_leaf_elf", "hero_female_adventurer", "hero_researcher",
        "hero_fire_mage", "hero_space_cadet", "hero_archaeologist", "hero_witch", "hero_adventurer", "hero_blackhole",
        "hero_santa", "hero_orc_hunter", "hero_jester", "hero_barbarian", "hero_paladin", "hero_worker", "hero_cheeer",
        // monster kinds, skins, bosses and their element forms
        "monster_slime", "monster_skeleton", "monster_crab", "monster_cobra", "monster_white_rabbit",
        "monster_black_rabbit", "monster_long_tongue", "monster_dino_water", "monster_dino_fire", "monster_dino_wind",
        "monster_dino_earth", "monster_dino_light", "monster_dino_dark", "monster_eye_ball", "monster_dark_mage",
        "monster_imp", "monster_loot_goblin", "monster_skeleton_skeleton_warrior", "monster_boss_slime",
        "monster_boss_slime_skeleton_warrior", "monster_boss_golem", "monster_boss_ghoul", "monster_boss_soul_slayer",
        "monster_boss_cyclops", "monster_boss_goblin_rider", "monster_boss_greed", "monster_boss_envy",
        "monster_boss_wrath", "monster_boss_sloth", "monster_boss_gluttony", "monster_boss_lust", "monster_boss_pride",
        "monster_boss_maou", "monster_boss_dragon", "monster_boss_pride_angel_light", "monster_boss_pride_angel_dark",
        "monster_boss_dragon_dragon_dark", "monster_boss_dragon_dragon_light", "monster_boss_dragon_dragon_earth",
        "monster_boss_dragon_dragon_wind", "monster_boss_dragon_dragon_water", "monster_boss_dragon_dragon_fire",
        // minion scenes
        "mob_car", "mob_fire_element", "mob_earth_element", "mob_fox", "mob_ice_element", "mob_leaf_element",
        "mob_mini_golem", "mob_skeleton",
        // bullet scenes
        "normal_bullet", "ranged_bullet", "ice_bullet", "fire_bullet", "bat_bullet", "gun_bullet", "dice_bullet",
        "dark_explosion", "explosion", "link_bullet", "time_bullet", "black_hole_bullet", "wind_bullet",
        "wind_bullet_2", "earth_bullet", "water_bullet", "hammer_bullet", "bell_bullet", "dark_ball_bullet",
        "dragon_laser_bullet", "dragon_slash_bullet", "net_bullet", "banana_bullet", "turtle_strike_bullet",
        "turtle_slow_bullet", "beast_fire_bullet", "coin_bag_bullet", "laser_bullet", "cyclops_stone",
        "cyclops_laser_bullet", "rabbit_bullet", "rabbit_laser_bullet", "imp_bullet", "fox_bullet", "car_bullet",
        "golem_bullet", "boss_area_bullet", "fake_bullet", "bomb", "gift_box", "gift_candy", "gift_candy_bar", "spear",
        // attached scenes
        "attach_freeze", "attach_paralyze", "attach_net", "attach_teleport_enemy", "attach_teleport", "attach_cure",
        "attach_regeneration", "attach_shield", "attach_cheer_boost",
        // buff icons of the effects table, and the castle's shield
        "buff_slow", "buff_wet", "buff_deadly_box", "buff_burn", "buff_blind", "buff_curse", "buff_bleeding2",
        "buff_freeze", "buff_stun", "buff_paralyzed", "buff_fragile", "buff_heated", "buff_mark", "buff_repair",
        "buff_castle_reflect", "buff_golden_hand", "buff_critical_hand", "buff_interval_regeneration",
        "buff_invincible", "buff_exp_up", "buff_coin_chance_up", "buff_boost_paper", "buff_scroll_boost",
        "buff_damage_boost", "buff_mana_cost_reduce", "buff_super_chance", "buff_armor", "buff_boss",
        // skill card icons
        "cut_ammo", "cut_fire_bolt", "cut_ice_bolt", "cut_water", "cut_time", "cut_bat", "cut_wind", "cut_lighting",
        "cut_box", "cut_cheer", "cut_fox", "cut_repair",
        // currencies, buildings and statues
        "currency_gold", "currency_paper", "currency_ruby", "currency_hero_coin", "building_well", "building_castle",
        "building_tavern", "building_workshop", "building_chapel", "statue_power", "statue_speed", "statue_wall",
        "statue_wall_reg", "statue_light", "statue_dark",
        // battlefield, town and interface
        "castle", "hero_spot", "portal", "oval", "hint", "tile_grass", "tile_dirt", "cloud", "ui_panel", "ui_button",
        "ui_bar_bg", "ui_bar_fill", "ui_bar_border", "ui_card_uncommon", "ui_card_rare", "ui_card_epic",
        "ui_card_legendary", "ui_speed_pause", "ui_speed_normal", "ui_speed_double", "ui_loading", "cursor", "logo",
    };
    for (const char* n : names) EXPECT_TRUE(manifest->find(n)) << n;
    const SpriteInfo* portal = manifest->find("portal");
    // Stops the test if the row is missing, because the loop below reads through the pointer.
    ASSERT_TRUE(portal);
    for (const char* a : {"show", "summon", "hide"}) EXPECT_TRUE(portal->animation(a)) << a;
}

// The scene descriptions decide what a sheet holds: each animation a row of the same frames and
// rate (a row whose frames are picked by code has no rate to match), and no row they never play.
TEST_F(ShippedArt, EverySheetHoldsExactlyTheAnimationsOfItsScenes) {
    const game::SceneDescriptions scenes = game::SceneDescriptions::load();
    // The streamed message is evaluated only when the assertion fails, so front() is not called on
    // an empty list.
    ASSERT_TRUE(scenes.problems().empty()) << scenes.problems().front();
    // Counts the check calls that found a manifest row, so a sheet shared by two owners counts
    // twice.
    int sheets = 0;
    // The owner serves only to label failures. A return in here ends the check of one sprite, and
    // the loops below go on to the next.
    auto check = [&](const std::string& owner, const std::string& sprite, const game::Animations& animations) {
        const SpriteInfo* s = manifest->find(sprite);
        if (!s) {
            ADD_FAILURE() << owner << ": no manifest row \"" << sprite << "\"";
            return;
        }
        ++sheets;
        for (const auto& [name, scene] : animations) {
            // First direction, from scene to sheet: each animation the scene describes needs a row
            // of the same name.
            const SpriteAnimation* a = s->animation(name);
            if (!a) {
                ADD_FAILURE() << owner << ": sheet " << sprite << " has no \"" << name << "\" row";
                continue;
            }
            EXPECT_EQ(a->frames, scene.frames) << owner << ": " << sprite << " \"" << name << "\" frames";
            // A rate of zero marks frames picked by code, so the sheet's own rate is left
            // unchecked; the frame count above must still match.
            if (scene.fps > 0.0) {
                EXPECT_DOUBLE_EQ(a->fps, scene.fps) << owner << ": " << sprite << " \"" << name << "\" fps";
            }
        }
        // Second direction, from sheet to scene. If a scene has idle and move but the sheet has
        // idle, move and die, the loop above passes and die is caught here.
        for (const SpriteAnimation& a : s->animations) {
            EXPECT_TRUE(animations.contains(a.name)) << owner << ": " << sprite << " has \"" << a.name
                                                     << "\", which its scene never plays";
        }
    };
    // The three catalogues share one type, so pointers to them fit in one braced list and no map
    // is copied.
    for (const auto* group : {&scenes.heroes(), &scenes.minions(), &scenes.monsters()})
        for (const auto& [key, f] : *group) {
            check(key, f.sprite, f.animations);
            // A skin brings its own sheet and animations, so it is checked like a separate
            // fighter, labelled for example "skeleton (skeleton warrior)".
            for (const auto& [skin, look] : f.skins) check(key + " (" + skin + ")", look.sprite, look.animations);
        }
    for (const auto& [key, b] : scenes.bullets()) check(key, b.sprite, b.animations);
    // Fails if the catalogues come back nearly empty and the loops have little to check. The
    // counts in scenes_test.cpp, 19 heroes, 8 minions, 32 monsters and 44 bullets, already make
    // 103 before skins.
    EXPECT_GT(sheets, 100);
}

TEST_F(ShippedArt, StretchableFramesCarryNinePatchMargins) {
    for (const char* n : {"ui_panel", "ui_button", "ui_bar_bg", "ui_bar_fill", "ui_card_legendary"}) {
        // The assertion after this lookup ends the whole test at the first missing name, so later
        // names in the list are then not tried.
        const SpriteInfo* s = manifest->find(n);
        ASSERT_TRUE(s) << n;
        // Asks only that margins are present, not what they measure.
        EXPECT_TRUE(s->patch) << n;
    }
}

}  // namespace
}  // namespace engine

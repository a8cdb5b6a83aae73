/*
 * Drives the weather service through season changes, day and night turns, saving, loading and
 * ascension, and checks the colours and flags that result. The tests share one path: set up
 * research rows or a saved section, call the service, step the scene tree where a tween has to
 * finish, then read the state back. Research gates both cycles, so a test that needs one must
 * switch its row on before the call or load that depends on it.
 */
#include <gtest/gtest.h>

#include "engine/ui/color_rect.hpp"
#include "fakes/services_fixture.hpp"
#include "game/battle/weather.hpp"
#include "game/core/colors.hpp"
#include "game/core/saves.hpp"
#include "game/progression/ascensions.hpp"
#include "game/progression/global_tree.hpp"

namespace {

using game::svc;
using game::Weather;
using T = Weather::Target;

class WeatherTest : public game::fakes::ServicesTest {
protected:
    Weather& w() { return svc().weather; }
    // Writes the whole row, with 1.0 or 0.0 as its first value, so a test that loops over cases
    // can also take research away again.
    void research(std::string_view key, bool on = true) { svc().global_tree.set_row(key, {on ? 1.0 : 0.0, 0.0, false}); }
    // Advances the tree in simulated sixtieths of a second without waiting: run(2.1) is about 126
    // steps, enough to outlast a 2.0 second colour tween.
    void run(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60.0) tree.step(1.0 / 60.0);
    }
    // The section has to be stored first, because on_load_all takes its values from the saves.
    void load(const game::Json& section) {
        svc().saves.s(Weather::SAVE_KEY, section);
        w().on_load_all();
    }
};

TEST_F(WeatherTest, FourDawnsCycleTheSeasonsAndWinterTintsEveryWorldAlike) {
    // World 3 picks BUILDINGS_COLORS[3] for the first three seasons checked and the last one; at
    // index 3 the winter colour replaces it whatever the world.
    svc().ascensions.new_world = 3;
    const std::vector<int> expected = {1, 2, 3, 0};
    for (int step = 0; step < 4; ++step) {
        // A duration of 0.0 applies the colours at once, so they can be read without stepping the
        // tree.
        w().change_color(0.0);
        const int season = expected[static_cast<std::size_t>(step)];
        EXPECT_EQ(w().color_index, season);
        EXPECT_EQ(w().winter, season == 3);
        EXPECT_EQ(w().color(T::Ground), game::Colors::SEASON_COLORS[static_cast<std::size_t>(season)]);
        EXPECT_EQ(w().color(T::Building), season == 3 ? game::Colors::BUILDINGS_WINTER : game::Colors::BUILDINGS_COLORS[3]);
        EXPECT_EQ(w().color(T::BuildingPopup), w().color(T::Building));
    }
}

TEST_F(WeatherTest, ColourTweenEndsOnTheLastTargetAndDefeatTintComesBack) {
    auto* wall = tree.root()->make_child<engine::ColorRect>(engine::colors::kWhite, "Wall");
    w().add_target(T::Building, wall);
    w().change_color(2.0);  // summer
    w().change_color(2.0);  // autumn, stopping the summer tween
    run(2.1);
    EXPECT_EQ(w().color_index, 2);
    EXPECT_EQ(w().color(T::Background), game::Colors::SEASON_COLORS[2]);
    EXPECT_EQ(wall->modulate(), game::Colors::BUILDINGS_COLORS[0]);

    // Passing false as the second argument keeps color_index at 2, which is why the next call with
    // false can bring back the autumn ground colour after the defeat tint.
    w().change_color(0.0, false, true);
    EXPECT_EQ(w().color(T::Ground), game::Colors::LOSE_COLOR);
    EXPECT_EQ(w().color(T::Building), game::Colors::BUILDINGS_COLORS[0]);  // buildings keep theirs
    EXPECT_EQ(w().color_index, 2);
    w().change_color(0.0, false);
    EXPECT_EQ(w().color(T::Ground), game::Colors::SEASON_COLORS[2]);
}

TEST_F(WeatherTest, NightWithTheDisplayOffStillTurnsButShowsNothing) {
    auto* overlay = tree.root()->make_child<engine::ColorRect>(engine::colors::kWhite, "Overlay");
    w().day_night_node = overlay;
    int turns = 0, changes = 0;
    w().turned.connect([&] { ++turns; });
    w().day_night_changed.connect([&] { ++changes; });

    w().change_day();  // no day-night research: only the overlay goes
    EXPECT_TRUE(w().is_day);
    EXPECT_EQ(turns, 0);

    research("day_night");
    w().change_day();
    run(2.1);
    EXPECT_TRUE(w().is_night());
    EXPECT_FLOAT_EQ(overlay->modulate().a, 1.0f);
    EXPECT_FLOAT_EQ(w().panel_alpha(), Weather::NIGHT_PANEL_ALPHA);

    w().set_day_night(false);
    run(2.1);
    // is_day stays false while is_night() also turns false: the first is the cycle's own state,
    // the second also needs the display to be on.
    EXPECT_FALSE(w().is_day);
    EXPECT_FALSE(w().is_night());
    EXPECT_FALSE(overlay->is_visible());
    EXPECT_FLOAT_EQ(w().panel_alpha(), Weather::DAY_PANEL_ALPHA);
    w().change_day(false);  // the bonuses follow is_day whatever the display shows
    EXPECT_EQ(turns, 2);
    EXPECT_EQ(changes, 3);
}

TEST_F(WeatherTest, LoadAppliesTheResearchUnlessTheWeatherIsLocked) {
    struct Case {
        const char* name;
        bool seasons, day_night, lock_research, locked;
        int season;
        bool day;
    };
    // Every case loads season 2 at night. The saved values survive with both cycles researched, or
    // with the lock flag set and its research owned; the flag alone does not keep them.
    const Case cases[] = {
        {"no research", false, false, false, false, 0, true},  // a saved night becomes day
        {"both cycles", true, true, false, false, 2, false},
        {"lock without its research", false, false, false, true, 0, true},
        {"locked", false, false, true, true, 2, false},
    };
    for (const Case& c : cases) {
        // The cases share one service, so each sets all three rows, on or off, to clear what the
        // previous case left.
        research("season", c.seasons);
        research("day_night", c.day_night);
        research("weather_lock", c.lock_research);
        load({{"color_index", 2.0}, {"is_day", false}, {"weather_locked", c.locked}});
        EXPECT_EQ(w().color_index, c.season) << c.name;
        EXPECT_EQ(w().is_day, c.day) << c.name;
        EXPECT_EQ(w().color(T::Ground), game::Colors::SEASON_COLORS[static_cast<std::size_t>(c.season)]) << c.name;
        EXPECT_EQ(w().weather_locked, c.locked) << c.name;
    }
    // The locked case leaves season 2 in memory and the season research off. With no lock in the
    // section, that season is not kept and the index falls to 0.
    load(game::Json::object());  // absent keys: the season in memory, day, unlocked
    EXPECT_EQ(w().color_index, 0);
    EXPECT_TRUE(w().is_day);
    EXPECT_FALSE(w().weather_locked);
}

TEST_F(WeatherTest, SaveMergesIntoTheBattleSectionAndAscensionResetsToSpringDay) {
    // The two foreign keys stand for battle data that shares the section; a save that replaced the
    // section instead of merging would lose them.
    svc().saves.s(Weather::SAVE_KEY, {{"castle", 0.5}, {"map_seed", 7}});
    w().color_index = 3;
    w().is_day = false;
    w().weather_locked = true;
    w().on_save_all();
    game::Json section = svc().saves.l(Weather::SAVE_KEY);
    EXPECT_EQ(section["castle"], 0.5);
    EXPECT_EQ(section["map_seed"], 7);
    EXPECT_EQ(section["color_index"], 3);
    EXPECT_EQ(section["is_day"], false);
    EXPECT_EQ(section["weather_locked"], true);

    // The reset reaches the saves without another on_save_all, and it leaves the lock flag set.
    // The section is a local copy, so it is fetched again below to see the new values.
    svc().ascensions.start_ascension.emit();
    EXPECT_EQ(w().color_index, 0);
    EXPECT_TRUE(w().is_day);
    EXPECT_TRUE(w().weather_locked);
    section = svc().saves.l(Weather::SAVE_KEY);
    EXPECT_EQ(section["color_index"], 0);
    EXPECT_EQ(section["is_day"], true);
    EXPECT_EQ(section["castle"], 0.5);
}

}  // namespace

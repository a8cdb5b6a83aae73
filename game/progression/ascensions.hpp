#pragma once
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/signal.hpp"
#include "game/combat/boosts.hpp"

namespace game {

// The prestige layer: timelines 0 to 5 within a world, the sin bosses that wait at wave 200 of
// the higher difficulties, new worlds, badges and the ball of space-time. It answers what the
// current timeline allows (extra stars, building levels, difficulties, purchasable slots, what
// survives an ascension) and owns the "ascensions" save section.
class Ascensions {
public:
    static constexpr std::string_view SAVE_KEY = "ascensions";
    static constexpr std::string_view SECTION = SAVE_KEY;
    static constexpr int REACH_WAVE = 200;
    static constexpr std::string_view START_NEW_WORLD = "start new world";
    static constexpr int BASE_STARS = 10;
    static constexpr int BASE_MAX_DIFFICULTY = 10;
    static constexpr int BASE_BUILDING_MAX = 10;
    static constexpr int KEEP_RESEARCH = 3;
    static constexpr int KEEP_BUILDINGS = 4;
    static constexpr int RELIC_UPGRADE = 2;
    static constexpr int LAST_TIMELINE = 5;
    static constexpr std::string_view BOSS_20 = "dragon";
    static constexpr int DRAGON_DIFFICULTY = 20;
    // The sins a player may give to the coming timeline's difficulties ("maou" never).
    static constexpr std::array<std::string_view, 7> SELECTABLE = {"greed", "envy",     "wrath", "sloth",
                                                                   "gluttony", "lust", "pride"};

    enum class Transitions { ASCENSION, NEW_WORLD };

    // A row of the timeline table: difficulties added above the base 10, the sin waiting at wave
    // 200 of each (shown) difficulty number in row order, and the highest unlocked difficulty
    // needed before the player may leave the timeline.
    struct Timeline {
        int max_difficulty = 0;
        std::vector<std::pair<int, std::string_view>> bosses;
        int next_difficulty = 0;
    };
    static const std::array<Timeline, 6>& ASCENSIONS();

    // A row of the badge table. The first two fields are what the boost registry reads.
    struct Badge {
        Boosts::Key boost;
        double growth = 0.0;
        std::string name{};
        std::string boss_name{};
        std::string boss_key{};
        bool from_boss = true;
        std::string achievement{};
        int max = 0;  // display cap of the level; 0: none
        bool hide_before_world_saved = false;
        std::string icon{};
    };
    // Badge key -> row; BADGE_ORDER is the table's (and the display's) order.
    std::map<std::string, Badge, std::less<>> BADGES;
    static const std::array<std::string_view, 10>& BADGE_ORDER();

    // Boost key -> value per ball level.
    static constexpr std::array<std::pair<Boosts::Key, double>, 6> BALL_BOOSTS = {{
        {Boosts::ALL_SKILL_POWER, 1.0},
        {Boosts::ALL_ELEMENT, 0.1},
        {Boosts::ELEMENT_RESISTANCE_REDUCE, 0.025},
        {Boosts::MATERIAL_DROP_CHANCE, 0.05},
        {Boosts::MONSTER_PAPER_BOOST, 0.2},
        {Boosts::MONSTER_GOLD_BOOST, 0.2},
    }};
    // Currency -> base price of a ball level.
    static constexpr std::array<std::pair<std::string_view, double>, 4> BALL_COST = {{
        {"gold", 500000.0},
        {"paper", 100000.0},
        {"hero_coin", 1000.0},
        {"ruby", 500.0},
    }};

    Ascensions();

    // ---- Saved state
    int ascension = 0;  // the current timeline, 0-5
    // Badge key -> level (one per time gained; never reset).
    std::map<std::string, int, std::less<>> badges;
    int new_world = 0;
    std::vector<std::string> defeated_bosses;   // sins beaten in this world, each once
    std::vector<std::string> available_bosses;  // their boss monster keys, each once
    // Difficulty number as text ("11") -> sin key, in the timeline row's order.
    std::vector<std::pair<std::string, std::string>> bosses;
    int ball_level = 0;
    bool ending_watched = false;

    // ---- Unsaved state
    std::vector<std::string> next_bosses;
    std::string current;
    Transitions transition_scene = Transitions::ASCENSION;

    // ---- Rule questions (a negative timeline asks about the current one)
    int slot_max(int a = -1) const;
    bool keep_all_research(int a = -1) const { return at(a) >= KEEP_RESEARCH; }
    bool keep_buildings(int a = -1) const { return at(a) >= KEEP_BUILDINGS; }
    bool keep_relics(int a = -1) const { return at(a) >= RELIC_UPGRADE; }
    bool relics_can_upgrade(int a = -1) const { return at(a) >= RELIC_UPGRADE; }
    int building_max(int a = -1) const;
    // The stars that raise every hero's highest rank: 10 in test mode, from timeline 5 or in a
    // new world; 5 from timeline 1; else 0.
    int max_stars(int a = -1) const;
    bool open_recycler(int a = -1) const { return max_stars(a) == 10; }
    // Difficulties added above the base 10: the timeline table's value, or 10 once "maou" is
    // beaten in this world unless the table's own value (origin) is asked.
    int max_difficulty(int a = -1, bool origin = false) const;
    // The difficulty number (as shown) a timeline starts at: 1 in timeline 0, else the middle of
    // the base 10 and the timeline's top.
    int start_difficulty(int a = -1) const;
    bool show_node(int require) const { return new_world > 0 || ascension >= require; }
    bool ascensioned() const { return ascension > 0 || new_world > 0; }
    // Every game mode is open in a new world.
    bool keep_all_modes() const { return new_world > 0; }
    bool has_badge() const { return !badges.empty(); }
    bool world_saved() const { return defeated("maou"); }
    bool can_new_world() const { return world_saved(); }
    bool can_ascension() const;
    bool defeated(std::string_view sin) const;

    // ---- Bosses
    struct SinBoss {
        std::string key;       // the sin
        std::string boss_key;  // its monster
    };
    // The sin waiting at this wave of this difficulty (the shown number as text), if any: only at
    // wave 200, only for a sin of `bosses` not yet beaten.
    std::optional<SinBoss> show_boss(std::string_view difficulty, int wave) const;
    std::string boss_name(std::string_view key) const;
    std::string boss_appear(std::string_view key) const;
    // The sin of a difficulty in `bosses`; empty when there is none.
    std::string boss_at(std::string_view difficulty) const;

    // ---- Changes
    // A monster that carried this badge key died for good. An empty key does nothing.
    void defeat(std::string_view sin);
    void add_badge(std::string_view key);
    // The ascension to the next timeline, at the end of its cut-scene: the timeline rises, its
    // sins are placed, the broadcast reaches every owner and one full save follows. Refused (false,
    // nothing changes) at the last timeline, which has no next row.
    bool ascend();
    // A new world at timeline 0: badges and the ball carry over.
    void start_new_world();
    void setup_bosses(std::vector<std::string> list);
    void setup_start_new_world();
    void watch_ending();
    // Currency -> price of the next ball level (base x current level: the first level is free).
    std::vector<std::pair<std::string, double>> ball_cost() const;
    // Raises the ball; paying is the caller's job.
    void upgrade_ball();

    // ---- Texts of the ascension, timeline and new-world screens
    std::string create_ascension_text(int a, const std::vector<std::string>& new_bosses,
                                      bool try_ascension = true) const;
    std::string create_new_world_text() const;

    // The broadcast of an ascension or a new world; its owners rewrite their sections for the
    // new timeline before the full save.
    engine::Signal<> start_ascension;
    // After loading, after each badge level and after each ball level.
    engine::Signal<> badge_changed;

    void on_save_all();
    void on_load_all();

private:
    int at(int a) const { return a < 0 ? ascension : a; }
    void add_dragon();
    void save_now();
    static bool is_sin(std::string_view key);
};

}  // namespace game

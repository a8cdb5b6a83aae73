#pragma once
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/math/color.hpp"

namespace game {

// Town buildings and element statues: their levels (bought with gold between runs), prices,
// unlock and town-hall rules, and the 24 named values the levels add up to, which the castle,
// heroes, skills, wallet and difficulty read at any time. Owns the "Buildings" save section.
class BuildingBoosts {
public:
    static constexpr int MAX_BUILDING_LEVEL = 10;
    static constexpr std::string_view SAVE_KEY = "Buildings";
    static constexpr std::string_view SECTION = SAVE_KEY;
    static constexpr std::string_view CASTLE = "Castle";
    static constexpr std::string_view WORKSHOP = "Workshop";
    static constexpr std::string_view NEED_RESEARCH = "need_research";
    static constexpr std::array<std::string_view, 6> STATUES = {"Power", "Speed", "Wall", "WallReg", "Light", "Dark"};
    // Destination keys of the extra buttons (also the buttons' translation keys).
    static constexpr std::string_view SHOP = "SHOP";
    static constexpr std::string_view MISSION = "MISSIONS";
    static constexpr std::string_view HEROES = "MANAGE_HEROES";
    static constexpr std::string_view RESEARCH = "RESEARCH";
    static constexpr std::string_view MAGIC_DICTIONARY = "MAGIC_DICTIONARY";
    static constexpr std::string_view RELICS = "RELICS";
    static constexpr std::string_view BADGES = "BADGES";
    static constexpr std::string_view TIMELINE = "TIMELINE";
    static constexpr std::string_view ACHIEVEMENT = "ACHIEVEMENT";

    // An extra button of the building popup.
    struct Extra {
        std::string_view text;  // destination key
        int unlock_at = 1;      // building level from which it is enabled
        std::string_view need_research;
        std::string_view unlock_by_func;  // "has_ascension" or "has_badge": shown only while it holds
    };

    struct Building {
        std::string_view key;
        std::string_view show_name;
        std::string_view description;
        int max = MAX_BUILDING_LEVEL;
        std::string_view icon;
        // Named value -> amount added per level, in order.
        std::vector<std::pair<std::string_view, double>> effect;
        // Building key -> level required.
        std::vector<std::pair<std::string_view, int>> unlock_by;
        std::optional<Extra> extra, extra2;
        std::optional<engine::Color> color;  // statues only
        double lightened = 0.2;
    };

    // A named value: start, current value, optional cap, and how its number is shown.
    struct Boost {
        std::string_view key;
        std::string_view description;
        bool percentage = false;
        bool floor = false;
        double start = 0.0;
        std::optional<double> max;
        double show_start = 0.0;
        double value = 0.0;
    };

    // In table order: the order of recomputation, of the upgrade-all scan and of its ties.
    static const std::vector<Building>& BUILDINGS();
    static const Building* row(std::string_view key);

    BuildingBoosts();

    // ---- Queries
    // A named value's current value; 0 for a name that is none.
    double value(std::string_view key) const;
    const std::vector<Boost>& boosts() const { return boosts_; }
    // Sets a named value until the next recompute (tests and the developer console); a name that
    // is none is ignored.
    void set_value(std::string_view key, double value);
    // The record of a named value (the difficulty reads hero_count's directly).
    const Boost* boost(std::string_view key) const;
    int level(std::string_view key) const;
    const std::map<std::string, int, std::less<>>& levels() const { return levels_; }
    int all_statues_level() const { return all_statues_level_; }
    int statues_level() const;
    static bool is_statue(std::string_view key);
    // The gold price of reaching `level`.
    static double cost(std::string_view key, int level);
    int max_level(std::string_view key) const;
    bool maxed(std::string_view key) const { return level(key) >= max_level(key); }
    bool unlocked(std::string_view key) const;
    bool show_building(std::string_view key) const;
    // Town-hall rules, before the first ascension only: the town hall may be at most one level
    // ahead of the workshop, and no other building may pass the town hall.
    bool castle_can_not_ungrade(std::string_view key) const;
    bool reach_castle_level(std::string_view key) const;
    bool tavern_unlocked() const;
    bool ascension_fit() const;
    bool has_ascension() const { return ascension_fit(); }
    bool has_badge() const;
    // The statue's element colour lightened; white for the buildings.
    engine::Color statue_color(std::string_view key) const;

    // ---- Texts
    std::string origin_building_name(std::string_view key) const;
    std::string building_name(std::string_view key, bool short_name = false, bool add_new_line = false) const;
    std::string unlock_hint(std::string_view key) const;
    // The building's own contribution to each named value it raises, one line each.
    std::string building_boost_info(std::string_view key) const;

    // ---- Commands
    // Adds levels and recomputes; the caller has checked the rules and paid.
    void level_up_building(std::string_view key, int levels = 1);
    // Developer console: one building's level (a key that is none is ignored), all of them, reset,
    // and every building but the statues to its maximum.
    void boost_building(std::string_view key, int level);
    void boost_all_buildings(int level);
    void reset_buildings();
    void max_buildings();
    // Emits show_extra with the button's destination when the building has that button.
    void to_extra(std::string_view building, int index = 1);

    // After every recompute, once all_statues_level is up to date.
    engine::Signal<> level_changed;
    engine::Signal<std::string> show_extra;

    void on_save_all();
    void on_load_all();
    void on_start_ascension();

private:
    void recompute();
    Boost* find_boost(std::string_view key);

    std::map<std::string, int, std::less<>> levels_;
    std::vector<Boost> boosts_;
    int all_statues_level_ = 0;
};

}  // namespace game

#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vec2.hpp"
#include "engine/render/draw_list.hpp"
#include "game/combat/elements.hpp"
#include "game/combat/tree_resource.hpp"
#include "game/core/save_json.hpp"
#include "game/core/util.hpp"

namespace game {

struct SkillRecipe;
class CutIcon;
class Hero;

// The hero roster: the fixed catalogue of heroes, the player's collection (copies, ranks, rank
// points, learned tree slots, bans, pins, the daily rate-up hero, the recycler), and what battle
// heroes are built from. Owns the save section "Heroes".
class Heroes {
public:
    // ---- Catalogue -----------------------------------------------------------------------
    static constexpr std::string_view BRUNO = "Constructor";
    static constexpr std::string_view ORC_HUNTER = "Orc Hunter";
    static constexpr std::string_view GUNNER = "Fire Gunner";
    static constexpr std::string_view JEST = "Jester";
    static constexpr std::string_view FINN = "Wind Master";
    static constexpr std::string_view PALADIN = "Paladin";
    static constexpr std::string_view CHEER = "Cheer Leader";
    static constexpr std::string_view RESEARCHER = "Researcher";

    static constexpr std::string_view NORMAL = "UNCOMMON";
    static constexpr std::string_view RARE = "RARE";
    static constexpr std::string_view EPIC = "EPIC";
    static constexpr std::string_view LEGENDARY = "LEGENDARY";

    static constexpr double MP_MAX = 30.0;
    static constexpr double MP_REG = 2.2;
    static constexpr double BASE_CRITICAL_DAMAGE = 1.2;

    struct Tier {
        std::string_view name;
        int weight;        // summon weight
        int boost;         // all-hero damage percent per rank
        double task_boost; // task-board reward factor
    };
    static const std::array<Tier, 4>& TIERS();

    struct HeroRow {
        std::string key;  // "Ice Rat", "Fire Master", ...
        std::string show_name;
        std::string tier = std::string(NORMAL);
        std::vector<std::string> team;  // the team ids the hero joins, in row order
        std::string scene;              // battle and town scene
        std::string icon_name;          // the portrait's name in the art manifest
        std::shared_ptr<CutIcon> icon;  // the hero's tile and card picture; none until art gives one
        std::vector<engine::ColorSwap> change_color;  // the portrait's recolouring; empty: none
        std::string tree;               // trait tree file stem
        std::string job;
        std::string description;
        std::string skill;              // the hero's one skill (a skill catalogue key)
        engine::Vec2 skill_position;    // cast point offset from the sprite; zero: the body's centre
        double attack_interval = 1.0;
        double mp_max = MP_MAX;
        double mp_reg = MP_REG;
        double damage = 1.0;
        double instant_death = 0.0;
        double critical_chance = 0.0;
        double critical_damage = BASE_CRITICAL_DAMAGE;
        bool critical = true;  // false hides the critical lines of the detail text
        std::vector<std::pair<Elements::E, double>> element_boost;
        engine::Color modulate = engine::Color{};
        engine::Color skill_tint = engine::Color{};
        bool use_bullet = false;
        bool battle_field = false;
        bool choose_closest = false;
        double hp = 1.0;
        double move_speed = 50.0;
        double revive = 10.0;
        double dodge = 0.0;
        double extra_attack_range = 50.0;
        bool is_default = false;  // a starting hero
        bool locked = false;
        bool really_locked = false;
        bool exclude_as_first = false;
        std::vector<std::string> special;  // extra speech lines (keys or literal lines)
        // The hero's trait tree, loaded once; nullptr when its file does not read.
        std::shared_ptr<TreeResource> tree_resource;
    };

    // The catalogue, in catalogue order.
    std::vector<HeroRow> HEROES;

    // ---- Collection ----------------------------------------------------------------------
    static constexpr std::string_view SAVE_KEY = "Heroes";
    static constexpr std::string_view SECTION = SAVE_KEY;
    static constexpr int MAX_RANK = 10;
    static constexpr int RANK_LIMIT = 20;  // the highest rank any star count allows
    static constexpr int RATE_UP = 5;
    static constexpr std::int64_t MAX_COPY = 20000;
    static constexpr std::array<double, 20> RANK_UP_XP = {25,   40,   70,   120,  200,  320,  560,   900,   1350,  2000,
                                                          2500, 3000, 3500, 4000, 5000, 7000, 9000, 12000, 15000, 20000};
    static constexpr std::array<std::int64_t, 20> RANK_UP_COPY = {
        2, 5, 11, 22, 45, 90, 160, 250, 400, 800, 1600, 2400, 3200, 4000, 5000, 7000, 9000, 12000, 15000, 20000};
    static constexpr int WEIGHT_UNBANNED = 20;
    static constexpr int WEIGHT_BANNED = 1;

    struct Record {
        std::int64_t copy = 0;
        int rank = 0;
        std::int64_t rank_point = 1;
        double exp = 0.0;
        bool out = false;
        std::vector<std::string> learned;
        std::vector<std::string> banned_traits;
        int weight = WEIGHT_UNBANNED;
        bool banned = false;
    };

    Heroes();
    Heroes(const Heroes&) = delete;
    Heroes& operator=(const Heroes&) = delete;

    // The catalogue row of a key, or nullptr.
    const HeroRow* row(std::string_view key) const;
    const HeroRow* find(std::string_view key) const { return row(key); }
    // The translated display name (of the key when there is no row).
    std::string show_name(std::string_view key) const;
    std::vector<std::string> special_talk(std::string_view key) const;
    // The skill catalogue row of the hero's skill, or nullptr.
    const SkillRecipe* skill(std::string_view key) const;
    std::string skill_name(std::string_view key) const;
    const Tier& tier(std::string_view key) const;
    int tier_boost(std::string_view key) const { return tier(key).boost; }
    engine::Color tier_color(std::string_view key) const;
    // The hero's portrait (its tile and its offer card), or no texture for an unknown key.
    engine::TextureId portrait(std::string_view key) const;

    // Save protocol: the collection is rebuilt from the save at every load.
    void on_save_all();
    void on_load_all() { init(); }
    void init();

    // The collection in the order heroes were first obtained. Records of keys the catalogue does
    // not know are kept (and saved) but skipped by every walk over the catalogue.
    const std::vector<std::pair<std::string, Record>>& all_heroes() const { return all_heroes_; }
    Record* record(std::string_view key);
    const Record* record(std::string_view key) const;

    bool unlocked(std::string_view key) const { return record(key) != nullptr; }
    int unlocked_count() const;
    bool locked(std::string_view key) const;
    void add(std::string_view key, std::int64_t count, bool notify = true);
    void unlock_researcher() { add(RESEARCHER, 1); }
    bool has_researcher() const;
    bool is_out(std::string_view key) const;

    // Daily rate-up hero.
    std::string daily_hero();
    void new_daily_hero();
    int rate_up() const;
    double weight_origin(std::string_view key) const;
    double weight(std::string_view key);
    // The chance a summon gives the hero, among the heroes summons can draw (0 when it cannot be
    // drawn).
    double gain_chance(std::string_view key);
    Util::WeightedTable summon_weights();
    const Util::WeightedTable& available_heroes() const { return available_heroes_; }

    // Ranks.
    int rank(std::string_view key) const;
    std::int64_t copy_required(std::string_view key) const;
    double exp_required(std::string_view key) const;
    int highest_rank() const;
    bool max_rank(std::string_view key) const;
    bool can_rank_up(std::string_view key) const;
    void rank_up(std::string_view key);
    void gain_exp(std::string_view key, double v);

    // The trait tree.
    bool has_rank_point(std::string_view key, std::int64_t price = 1) const;
    bool use_rank_point(std::string_view key, const TreeResource::Slot& slot);
    void refresh_not_learned(std::string_view key);
    const std::vector<std::string>& not_learned(std::string_view key) const;
    double cheapest_price(std::string_view key) const;
    bool can_learn_node(std::string_view key) const;
    bool can_reset(std::string_view key, int node_count) const;
    void reset_skill_tree(std::string_view key);
    std::vector<std::string> additional_boosts(std::string_view key) const;
    std::vector<std::string> all_boosts(std::string_view key) const;
    // Trait key -> levels, from the learned active slots of one type ("init_boosts" or
    // "additional_boosts"), in slot order.
    std::vector<std::pair<std::string, int>> learned_boosts(std::string_view key, std::string_view type) const;

    // Power factors.
    int rank_boost_sum() const { return rank_boost_sum_; }
    double all_hero_damage_boost() const;
    double excess_copy_boost() const;
    double excess_xp_boost() const;
    double all_heroes_boost() const;
    void recycle();

    // Bans and pins.
    void ban_hero(std::string_view key, bool b);
    bool banned(std::string_view key) const;
    // The hero's banned traits: the record's own list (changes to it change the record), or an
    // empty new list without the research or without a record.
    std::vector<std::string>& banned_traits(std::string_view key);
    void ban_boost(std::string_view hero, std::string_view trait, bool b);
    void set_default(std::string_view key, bool b);
    const std::vector<std::string>& pinned_heroes() const { return pinned_heroes_; }

    std::string find_key(std::string_view current, int diff) const;
    // The hero screens' order: higher tier weight first, equal weights by key descending.
    bool compare(std::string_view a, std::string_view b) const;

    // Developer console.
    void add_heroes(std::int64_t count = 1000, bool pack = false);
    void reset_heroes();

    // ---- Battle heroes --------------------------------------------------------------------
    // Base values of an owned hero from its row and rank.
    double base_damage(std::string_view key) const;
    int base_hp(std::string_view key) const;
    int max_mp(std::string_view key) const;
    double mp_reg(std::string_view key) const;
    // The level a hero joining at wave w starts at beyond level 1.
    static int start_level(int wave);
    // A new, unstarted battle hero with its stat block, from the catalogue row, the rank, the
    // learned tree slots, buildings and research; `saved` is its run record when a saved run
    // resumes. Nothing for a hero the player does not own.
    std::unique_ptr<Hero> create_hero(std::string_view key, const Json& saved = Json::object());

    // The three hero cards a run offers; empty (with an error line) when nobody can be offered.
    // Each card: "info", "image", "color", "key", "modulate".
    std::vector<Json> create_hero_choices(const std::vector<std::string>& heroes, int count);
    // The keys of that offer, before the cards are made.
    std::vector<std::string> hero_choice_keys(const std::vector<std::string>& heroes, int count);
    // The hero screen's description text of an owned hero.
    std::string hero_detail(std::string_view key) const;

    // ---- Fields the screens set ------------------------------------------------------------
    std::vector<std::string> sorted_keys;
    bool use_rate_up = true;
    std::string selected_daily_hero;
    bool all_out = false;
    double rank_exp = 0.0;
    double excess_copy = 0.0;
    double excess_xp = 0.0;

    // ---- Signals ----------------------------------------------------------------------------
    engine::Signal<const std::string&> unlock_hero;
    engine::Signal<> init_heroes;
    // A rank-up or a recycling changed the all-heroes boost.
    engine::Signal<> refresh_boost;

private:
    void fill_catalogue();
    void recompute_rank_boost_sum();
    std::vector<std::string> active_slot_names(std::string_view key) const;
    static Record read_record(std::string_view key, const Json& saved);
    // The first element of the hero's skill (Normal without one).
    Elements::E first_element(std::string_view key) const;
    static Json write_record(const Record& r);

    std::vector<std::pair<std::string, Record>> all_heroes_;
    Util::WeightedTable available_heroes_ = Util::WeightedTable::object();
    std::vector<std::string> pinned_heroes_;
    std::string daily_hero_;
    std::map<std::string, std::vector<std::string>, std::less<>> all_heroes_not_learned_;
    int rank_boost_sum_ = 0;
    std::vector<std::string> no_banned_traits_;  // handed out when bans do not apply
};

}  // namespace game

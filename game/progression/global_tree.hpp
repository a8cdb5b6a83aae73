#pragma once
#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/node.hpp"
#include "engine/math/vec2.hpp"
#include "engine/time/task.hpp"
#include "engine/util/string_map.hpp"
#include "game/core/save_json.hpp"

namespace game {

class TreeResource;

// The research tree: permanent upgrades bought with paper (some rows with ruby) between runs.
// Each research key of the "global_tree" table has a count; the tree's nodes raise a key's count
// when learned. A key's value is worked out from its count at every query (start + growth^count
// for an exponential row, start + growth * count otherwise, 0 for a key without a row) and read
// by about ninety typed queries across the game. Owns the "Global Tree" save section, which also
// keeps the research view's pan and zoom.
class GlobalTree : public engine::Node {
public:
    static constexpr std::string_view SAVE_KEY = "Global Tree";
    static constexpr std::string_view SECTION = SAVE_KEY;
    static constexpr std::string_view TABLE = "global_tree";
    // The research tree's slots ("trees/<stem>.json") and its layout ("trees/layouts/<type>.json").
    static constexpr std::string_view TREE_FILE = "trees/global_tree.json";
    static constexpr std::string_view LAYOUT_FILE = "trees/layouts/global.json";
    static constexpr int TOUCH_DAMAGE[4] = {1, 2, 3, 4};
    static constexpr engine::Vec2 FIXED_START{-890.0f, -1268.0f};
    static constexpr std::string_view ALL_AUTO_CHOOSE[] = {
        "unlock_auto_choose", "auto_choose",       "auto_choose_hero",   "auto_choose_coin",       "auto_choose_paper",
        "auto_choose_gold",   "auto_choose_xp",    "auto_choose_relics", "quick_choose_hero_boost",
    };
    // Added to a node's price when its row is paid in ruby.
    static constexpr int RUBY_EXTRA = 90;

    // A row of the research table.
    struct Row {
        double start = 0.0;
        double growth = 0.0;
        bool exponential = false;
        double default_count = 0.0;  // "default": the count before anything is learned
        bool use_ruby = false;
        std::string show_name{};
        std::string description{};
        std::string extra{};
        bool percentage = false;
    };

    // A node of the research tree: its slot (what it buys) and its place in the layout.
    struct Node {
        std::string name;
        std::string value;  // the research key it raises
        double price = 1.0;
        int count = 1;
        int unlock_ascension = 0;
        bool keep_on_ascension = false;
        bool infinite = false;
        bool important = false;
        std::string show_name;
        std::string icon;
        engine::Vec2 position;
        std::vector<std::string> previous;  // prerequisite nodes (all must be learned)
    };

    GlobalTree();
    ~GlobalTree() override;

    // ---- Data
    // Replaces the research table with rows as load_csv gives them (tests, data tools). Problems
    // (a cell that is not a number, an unknown growth type) are returned, one line each.
    std::vector<std::string> set_table(const Json& rows);
    // Replaces the tree: the stored tree {"type": "global", "slots": {node: slot}} and the layout
    // {"nodes": [names], "positions": {node: [x, y]}, "previous": {node: [names]}}. Slots of
    // nodes the layout lacks, empty or inactive slots and slots naming no research key are left
    // out; numbers out of range are clamped (the stored form logs each repair). Returns the
    // problems of the whole: a document that is no research tree.
    std::vector<std::string> set_tree(const Json& tree, const Json& layout);
    // Sets a row directly (tests); declares its change signal.
    void set_row(std::string_view key, Row row);
    // Sets a key's count and runs its change notification (tests, console).
    void set_level(std::string_view key, double count);
    static std::string changed_signal(std::string_view key);
    const Row* row(std::string_view key) const;
    std::vector<std::string> row_keys() const;
    const std::vector<Node>& nodes() const { return nodes_; }
    const Node* node(std::string_view name) const;
    // The stored research tree, once one was read.
    const TreeResource* tree() const { return tree_.get(); }
    // The same, for the research view, which binds it to its layout.
    TreeResource* tree() { return tree_.get(); }
    // The research keys the game reads; a load check names those the table lacks.
    static const std::vector<std::string_view>& read_keys();
    // Shipped-data checks: read keys without a row, tree nodes naming keys without a row or keys
    // no slot may carry, prerequisites that are no node, and loops.
    std::vector<std::string> check_data() const;

    // ---- Values
    double count(std::string_view key) const;
    double value(std::string_view key) const;
    double value(std::string_view key, double count) const;
    bool flag(std::string_view key) const { return value(key) > 0.0; }
    int whole(std::string_view key) const { return static_cast<int>(value(key)); }
    int unlocked(std::string_view key) const { return whole(key); }
    bool researched(std::string_view key) const { return flag(key); }

    // ---- Nodes and prices
    const std::vector<std::string>& learned() const { return learned_; }
    const std::map<std::string, int, std::less<>>& infinite_learned() const { return infinite_learned_; }
    bool is_learned(std::string_view node) const;
    // Every prerequisite of the node is learned (a node without any always is).
    bool prerequisites_learned(std::string_view node) const;
    int level(std::string_view node) const;
    int next_amount(std::string_view node) const { return level(node) + 1; }
    double price(std::string_view node, bool use_ruby) const;
    bool force_learn(std::string_view node) const;

    // Pays and raises a key; false, changing nothing, when the wallet cannot pay.
    bool learn(std::string_view key, double price, double count, bool use_ruby);
    void append_learned(std::string_view node);
    // Buys every affordable paper node, cheapest first, over several frames; ignored while a
    // previous run still goes on.
    void upgrade_all();
    bool updating() const { return updating_; }
    // Counts how many purchases the last (or running) upgrade-all made, and the frames it took.
    int upgrade_purchases() const { return upgrade_purchases_; }
    int upgrade_frames() const { return upgrade_frames_; }

    void calculate_auto_click();
    int auto_click_enemies() const { return auto_click_; }
    // Recounts every key from the learned nodes.
    void refresh();
    // Removes the section and reads it again: an empty tree and the default view.
    void reset_tree();

    engine::Vec2 position = FIXED_START;
    double scale = 0.8;

    // ---- Typed queries
    // Numbers
    double start_wave() const { return value("start_wave"); }
    double start_exp() const { return value("start_exp"); }
    double swipe_power() const { return value("swipe_power"); }
    double currency() const { return value("currency"); }
    double exp_boost() const { return value("exp_boost"); }
    double wall_repair() const { return value("wall_repair"); }
    double super_attack_chance() const { return value("super_attack_chance"); }
    double ruby_from_wave() const { return value("ruby_from_wave"); }
    double want_more() const { return value("want_more"); }
    double want_faster() const { return value("want_faster"); }
    double enjoy_the_ruby() const { return value("enjoy_the_ruby"); }
    double castle_restore() const { return value("castle_restore"); }
    double weather_effect_scale() const { return value("weather_effect_scale"); }
    double critical_chance() const { return value("critical_chance"); }
    double emergency_repair() const { return value("emergency_repair"); }
    double task_speed_scale() const { return value("task_speed_scale"); }
    double more_material_chance() const { return value("more_material_chance"); }
    double rare_enemy() const { return value("rare_enemy"); }
    double all_rare_enemy() const { return value("all_rare_enemy"); }
    // Whole numbers
    int start_hero_count() const { return whole("start_hero_count"); }
    int less_wave_for_ruby() const { return whole("less_wave_for_ruby"); }
    int max_ruby_from_wave() const { return whole("max_ruby_from_wave"); }
    int max_wave() const { return whole("max_wave"); }
    int more_wish_energy() const { return whole("more_wish_energy"); }
    int more_task() const { return whole("more_task"); }
    int add_task() const { return whole("add_task"); }
    int recharge_slot() const { return whole("recharge_slot"); }
    int more_material() const { return whole("more_material"); }
    int swipe_choosen() const { return whole("swipe_choosen"); }
    int more_scoll() const { return whole("one_more_scoll"); }
    // Flags
    bool wave_boost_exp() const { return flag("wave_boost_exp"); }
    bool ruby_in_wave_reward() const { return flag("ruby_in_wave_reward"); }
    bool stackable_daily_ruby() const { return flag("stackable_daily_ruby"); }
    bool slow_but_steady() const { return flag("slow_but_steady"); }
    bool fast_wish() const { return flag("fast_wish"); }
    bool super_fast_wish() const { return flag("super_fast_wish"); }
    bool no_more_coin() const { return flag("no_more_coin"); }
    bool no_more_coin_wave() const { return flag("no_more_coin_wave"); }
    bool big_wave_reward() const { return flag("big_wave_reward"); }
    bool bigger_big_wave_reward() const { return flag("bigger_big_wave_reward"); }
    bool team_unlocked() const { return flag("team_unlocked"); }
    bool day_night() const { return flag("day_night"); }
    bool weather_effect() const { return flag("weather_effect"); }
    bool weather_lock() const { return flag("weather_lock"); }
    bool faster_weather_change() const { return flag("faster_weather_change"); }
    bool level_up_from_wave() const { return flag("level_up_from_wave"); }
    bool ban_traits() const { return flag("ban_traits"); }
    bool auto_restart() const { return flag("auto_restart"); }
    bool hero_boost_task() const { return flag("hero_boost_task"); }
    bool higher_task_rarity() const { return flag("higher_task_rarity"); }
    bool instant_task() const { return flag("instant_task"); }
    bool ban_relics() const { return flag("ban_relics"); }
    bool mission_material() const { return flag("mission_material"); }
    bool more_material_100() const { return flag("more_material_100"); }
    bool material_calculate_separately() const { return flag("material_calculate_separately"); }
    bool your_daily_hero() const { return flag("your_daily_hero"); }
    bool love_big_reward() const { return flag("love_big_reward"); }
    bool calculator() const { return flag("calculator"); }
    bool all_on_one() const { return flag("all_in_one"); }
    bool seasons() const { return flag("season"); }
    bool ban_heroes() const { return flag("ban_hero"); }
    bool relic() const { return flag("relics"); }
    bool record_enemy() const { return flag("magic_record"); }
    // The research "record_trait", or any debug build.
    bool record_trait() const;
    // A fresh draw on every call, below the research "monster_coin_chance".
    bool monster_drop_coin() const;

    // Special formulas
    double touch_damage() const { return value("touch_damage") + 1.0; }
    double global_damage() const;
    double global_cast_speed() const { return 1.0 + value("soul_of_speed") + value("soul_of_speed_r"); }
    double wall_hp() const { return value("soul_of_wall") + value("soul_of_wall_r"); }
    double critical_damage() const {
        return value("critical_damage") + value("soul_of_critical") + value("soul_of_critical_r");
    }
    double rank_exp() const { return 1.0 + value("rank_exp_boost"); }
    double game_speed_scale() const { return value("game_speed_scale") + 0.5; }
    double start_mana() const;
    int max_mode_choose() const;
    int refresh_hero() const;
    int max_pinned_hero() const;
    int your_daily_hero_rate() const;
    // The choice popup's roulette time in seconds; 0 while automatic choice is not researched.
    double auto_choose() const;

    // Automation gates: the research is learned, the hub's setting of the same name is on and
    // the hub's master switch is on.
    bool auto_choose_hero() const { return automation("auto_choose_hero"); }
    bool auto_choose_relics() const { return automation("auto_choose_relics"); }
    bool auto_choose_coin() const { return automation("auto_choose_coin"); }
    bool auto_choose_repair() const { return automation("auto_choose_repair"); }
    bool auto_choose_paper() const { return automation("auto_choose_paper"); }
    bool auto_choose_xp() const { return automation("auto_choose_xp"); }
    bool auto_choose_gold() const { return automation("auto_choose_gold"); }
    bool auto_show_hero_traits() const { return automation("auto_show_hero_traits"); }
    bool quick_choose_hero_boost() const;
    // The gate of an automation row by its name; false for a name that is not one.
    bool automation(std::string_view key) const;
    // The seven reward pre-selection gates by their key names ("auto_choose_gold"); false for
    // any other name.
    bool auto_choose_by_name(std::string_view key) const;

    void on_save_all();
    void on_load_all();
    void on_start_ascension();

private:
    struct Entry {
        Row row;
        bool has_row = false;
        double count = 0.0;
    };

    void load_shipped();
    Entry& entry(std::string_view key);
    void notify(std::string_view key);
    void refresh_boosts();
    void read_section(const Json& section);
    Json section() const;
    std::ptrdiff_t node_index(std::string_view name) const;
    void rebuild_learned_flags();
    engine::Task run_upgrade_all();
    // One pass of upgrade-all: weighted ranks infinite nodes at 10000 times their price.
    engine::Task upgrade_pass(bool weighted, const std::vector<std::size_t>& candidates);

    engine::StringMap<Entry> entries_;
    std::vector<std::string> row_order_;
    std::unique_ptr<TreeResource> tree_;
    std::vector<Node> nodes_;
    engine::StringMap<std::size_t> node_index_;
    std::vector<std::vector<std::size_t>> previous_index_;
    std::vector<char> learned_flag_;  // by node index
    std::vector<std::string> learned_;
    std::map<std::string, int, std::less<>> infinite_learned_;
    int auto_click_ = 0;
    bool updating_ = false;
    int upgrade_purchases_ = 0;
    int upgrade_frames_ = 0;
};

}  // namespace game

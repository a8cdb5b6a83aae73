#pragma once
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/signal.hpp"
#include "game/combat/boosts.hpp"
#include "game/core/save_json.hpp"

namespace game {

// Relics and their crafting materials. Monsters drop materials; materials are crafted into relics
// in the workshop; a crafted relic gives its boosts while charged, either in the workshop for
// every run (pinned_relics, up to the charge slots) or for the current run (current_relics, from
// a relic card). Gated by the research "relics". Owns the "inventory" save section.
class Relics {
public:
    static constexpr std::string_view SAVE_KEY = "inventory";
    static constexpr std::string_view SECTION = SAVE_KEY;
    static constexpr std::string_view RELICS_TABLE = "relics";
    static constexpr std::string_view MATERIALS_TABLE = "materials";
    static constexpr std::string_view RECIPES_TABLE = "recipes";
    static constexpr int CHARGE_ADD_MAX = 3;
    static constexpr double BASE_CHANCE = 0.05;
    static constexpr double KILL_BONUS_CHANCE = 0.02;
    static constexpr std::array<int, 5> BOSS_KILL = {10, 50, 250, 1000, 2000};
    static constexpr std::array<int, 5> MONSTER_KILL = {50, 250, 1200, 5000, 10000};
    static constexpr std::array<std::pair<std::string_view, int>, 3> CRAFT_ACHIEVEMENTS = {
        {{"CRAFT_1_RELIC_N", 1}, {"CRAFT_10_RELIC_N", 10}, {"CRAFT_30_RELIC_N", 30}}};
    static constexpr std::array<std::pair<std::string_view, int>, 3> CHARGE_ACHIEVEMENTS = {
        {{"CHARGE_1_RELIC", 1}, {"CHARGE_10_RELIC", 10}, {"CHARGE_30_RELIC", 30}}};
    static constexpr std::string_view ICON_PATH = "art/relics/";
    static constexpr std::string_view MATERIAL_ICON_PATH = "art/materials/";
    static constexpr std::string_view BAG = "relic_bag";

    enum class TYPE { RELIC, MATERIAL };

    struct RelicRow {
        std::string key;
        std::string tier;
        double index = 0.0;
        std::string icon;
        std::string show_name;
        std::string description;
        double scale = 1.0;
        int max = 1;
        bool keep = false;
        int difficulty = 0;
        int wave = 0;
        int timeline = 0;
        // Every column named like a boost key, in column order, valued at level 1.
        std::vector<std::pair<Boosts::Key, double>> boosts;
    };
    struct MaterialRow {
        std::string key;
        std::string tier;
        double index = 0.0;
        std::string icon;
        std::string show_name;
        std::string meta;
        std::string description;
        bool keep = false;
        double weight = 0.0;
        int timeline = 0;
        std::vector<std::string> from;  // monsters that drop it, in the monster table's order
    };
    // Material key -> base amount, in column order.
    using Recipe = std::vector<std::pair<std::string, double>>;

    Relics();
    ~Relics();
    Relics(const Relics&) = delete;
    Relics& operator=(const Relics&) = delete;

    // ---- Tables
    // Replaces the three tables with rows as load_csv gives them and rebuilds the "from" lists
    // from the monster table. Returns one line per problem (a cell of the wrong kind, a recipe
    // naming a material or relic that is none).
    std::vector<std::string> set_tables(const Json& relics, const Json& materials, const Json& recipes);
    const std::vector<RelicRow>& all_relics() const { return all_relics_; }
    const std::vector<MaterialRow>& all_materials() const { return all_materials_; }
    const RelicRow* relic_row(std::string_view key) const;
    const MaterialRow* material_row(std::string_view key) const;
    const Recipe* recipe(std::string_view key) const;

    // ---- State (the screens read these; the workshop edits pinned, banned and intro_read)
    // Relic key -> level (0 = not crafted), one entry per relic row.
    std::map<std::string, int, std::less<>> relics;
    // Material key -> count, one entry per material row; never negative.
    std::map<std::string, int, std::less<>> materials;
    std::vector<std::string> current_relics;
    std::vector<std::string> pinned_relics;
    std::vector<std::string> banned_relics;
    int ruby_count_update = 0;
    int material_count = 0;
    bool intro_read = false;

    // ---- Drops
    void drop_material(std::string_view key, int type, bool elite = false, bool random_material = false);
    double drop_chance(std::string_view key, bool boss) const;
    double additional_chance(std::string_view key, bool boss) const;
    static int current_upper(int count, bool boss);
    void add_material(std::string_view key, int count = 1);
    void add_random(int count);
    // A material's weight in random draws now: a weight of 0 counts as 1 once any timeline has
    // been reached.
    double draw_weight(const MaterialRow& m) const;

    // ---- Crafting
    Recipe craft_materials(std::string_view key, bool origin = false) const;
    bool maxed(std::string_view key) const;
    bool can_craft(std::string_view key) const;
    bool crafted(std::string_view key) const { return level(key) > 0; }
    bool has(std::string_view key) const { return crafted(key); }
    int level(std::string_view key) const;
    // Crafts one level; false, changing nothing, unless can_craft holds.
    bool craft(std::string_view key);

    // ---- Charging
    int max_pinned() const;
    void pin_relic(std::string_view key);
    int cost_ruby() const { return (ruby_count_update + 1) * 50; }
    bool ruby_count_update_maxed() const;
    // Pays for one more charge slot; false, changing nothing, at the cap or when short of ruby.
    bool buy_slot();
    std::vector<std::string> charged_relics() const;
    bool charged(std::string_view key) const;
    bool banned(std::string_view key) const;

    // ---- The run
    std::vector<std::string> available_relics() const;
    // Up to three cards {"key", "info", "image"} drawn with the wave seed.
    std::vector<Json> create_choices();
    void add_relic(std::string_view key);
    void apply_relics();
    void clear_current() { current_relics.clear(); }

    // ---- Seeing items
    bool unlocked(TYPE t, std::string_view key) const;
    bool hide_in_dict(std::string_view key) const;

    // ---- Texts and images
    std::string icon(std::string_view key) const;
    // The image path to load: the item's own when the file exists, else the bag's (each path
    // looked up once).
    std::string icon_texture(std::string_view key);
    double index(std::string_view key) const;
    std::string tier(std::string_view key) const;
    std::string show_name(std::string_view key) const;
    std::string material_name(std::string_view key) const;
    std::string relic_info(std::string_view key, bool show_desp, bool show_charge_state = false,
                           bool show_min = false) const;
    std::string material_info(std::string_view key, bool full, std::string_view meta_prefix = "",
                              bool show_count = true) const;
    std::string craft_materials_info(std::string_view key, std::string_view meta_prefix = "",
                                     bool origin = false) const;

    void relic_changed() { relic_changed_signal.emit(); }
    void check_achievements();

    // ---- Developer console
    void max_all();
    void reset_all();
    void add_all_material(int count);

    engine::Signal<std::string, int> add_material_signal;
    engine::Signal<> refresh_materials;
    engine::Signal<> relic_charge_max_changed;
    engine::Signal<> relic_changed_signal;

    void on_save_all();
    void on_load_all();
    void on_start_ascension();

private:
    void load_shipped();
    void rebuild_from();
    void init(const Json& section);
    void roll(std::string_view material, double chance);
    void apply(std::string_view key);
    int timeline() const;

    std::vector<RelicRow> all_relics_;
    std::vector<MaterialRow> all_materials_;
    std::unordered_map<std::string, std::size_t> relic_index_;
    std::unordered_map<std::string, std::size_t> material_index_;
    std::map<std::string, Recipe, std::less<>> all_recipes_;
    std::map<std::string, std::string, std::less<>> icons_;
    std::vector<std::string_view> achievements_craft_;
    std::vector<std::string_view> achievements_charge_;
    engine::ScopedConnection ascension_link_;
};

}  // namespace game

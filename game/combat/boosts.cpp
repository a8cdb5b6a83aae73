/*
 * Defines the table of boosts, one row per key, and two lookups over it: how a key stacks and
 * which key a text names. Small constexpr helpers nest to build each row, row_of giving the basic
 * fields and the wrappers changing one more each. A row's position is its Key, so the table and
 * the Key values must keep the same order. Both lookups build their own index on first use and
 * only read it afterwards.
 */
#include "game/combat/boosts.hpp"

#include <algorithm>
#include <unordered_map>

namespace game::Boosts {
namespace {

// Names for row_of's bool argument, so that a table row tells at a glance whether its value is a
// percentage.
constexpr bool kPercent = true;
constexpr bool kPlain = false;

// Sets the four fields that a row always states; the others keep Row's defaults unless a wrapper
// changes them. The texts are held as views, so they must outlive the table, as string literals
// do.
constexpr Row row_of(std::string_view key, double start, bool percentage, std::string_view description) {
    Row r;
    r.key = key;
    r.start = start;
    r.percentage = percentage;
    r.description = description;
    return r;
}
// Changes show_start only and leaves start as row_of set it. The rows wrapped in it here start at
// 1.0 as well, but not every row that starts at 1.0 is wrapped: damage_scale is not.
constexpr Row shown_from_one(Row r) {
    r.show_start = 1.0;
    return r;
}
// Several keys may name the same signal: castle_hp and castle_hp_reg share one, and so do ammo_max
// and ammo_reload. A listener therefore cannot tell from the name alone which of the two values
// changed.
constexpr Row with_signal(Row r, std::string_view signal) {
    r.signal = signal;
    return r;
}
// Takes and returns the row by value, like the other wrappers, so they can be nested in either
// order: more_hero gets both a signal and this flag, and neither overwrites the other.
constexpr Row special(Row r) {
    r.special = true;
    return r;
}
// Separate from the percentage flag: statue_boost and relic_boost are already kPlain and still
// need this one set.
constexpr Row plain_number(Row r) {
    r.do_not_format = true;
    return r;
}
// The step may be negative. hp_reg_reduce starts at 1.0 with a growth of -0.1, while summon_count
// starts at 0.0 with a growth of 1.0.
constexpr Row with_growth(Row r, double growth) {
    r.growth = growth;
    return r;
}

}  // namespace

// clang-format off
const std::array<Row, COUNT> BOOSTS = {{
    with_signal(row_of("game_speed", 0.0, kPercent, "TREE_GAME_SPEED_SCALE_DESP"), GAME_SPEED_CHANGED),
    row_of("monster_exp_scale", 1.0, kPercent, "BOOST_MONSTER_EXP_SCALE"),
    row_of("element_resistance_reduce", 0.0, kPercent, "BOOST_ELEMENT_RESISTANCE_REDUCE"),
    row_of("monster_gold_boost", 1.0, kPercent, "BOOST_MONSTER_GOLD_BOOST"),
    row_of("monster_scroll_boost", 0.0, kPercent, "SCROLL_BOOST_DESP"),
    row_of("monster_paper_boost", 1.0, kPercent, "BOOST_MONSTER_PAPER_BOOST"),
    row_of("attack_speed_scale", 0.0, kPercent, "BOOST_ATTACK_SPEED_SCALE"),
    special(row_of("finn_speed_scale", 0.0, kPercent, "FINN_SPEED_SCALE")),
    row_of("all_cast_speed", 0.0, kPercent, "BOOST_ATTACK_SPEED_SCALE"),
    row_of("damage_scale", 1.0, kPercent, "BOOST_DAMAGE_SCALE_SYNERGY"),
    shown_from_one(row_of("all_skill_power", 1.0, kPlain, "ALL_SKILL_POWER_M")),
    plain_number(shown_from_one(row_of("statue_boost", 1.0, kPlain, "STATUE_BOOST_DESP"))),
    plain_number(shown_from_one(row_of("relic_boost", 1.0, kPlain, "RELIC_BOOST_DESP"))),
    row_of("boss_damage", 1.0, kPercent, "BOSS_DAMAGE"),
    shown_from_one(row_of("non_boss_damage_scale", 1.0, kPlain, "NON_BOSS_DAMAGE_M")),
    shown_from_one(row_of("boss_damage_scale", 1.0, kPlain, "BOSS_DAMAGE_M")),
    row_of("mp_reg", 0.0, kPlain, "BOOST_MP_REG"),
    with_signal(row_of("castle_hp_reg", 0.0, kPlain, "BOOST_CASTLE_HP_REG"), CASTLE_HP_BOOST_CHANGED),
    with_signal(row_of("castle_hp", 1.0, kPercent, "BOOST_CASTLE_HP"), CASTLE_HP_BOOST_CHANGED),
    with_growth(row_of("hp_reg_reduce", 1.0, kPercent, "HP_REG_REDUCE"), -0.1),
    row_of("max_hp_enemy", 1.0, kPercent, "MAX_HP_ENEMY"),
    row_of("start_hp_enemy", 1.0, kPercent, "START_HP_ENEMY"),
    row_of("damage_day", 1.0, kPlain, "DAMAGE_DAY_DESP"),
    row_of("damage_night", 1.0, kPlain, "DAMAGE_NIGHT_DESP"),
    row_of("damage_ground", 1.0, kPlain, "DAMAGE_GROUND_DESP"),
    row_of("damage_floating", 1.0, kPlain, "DAMAGE_FLOATING_DESP"),
    row_of("cast_speed_scale", 1.0, kPlain, "CAST_SPEED_SCALE_DESP"),
    row_of("all_power_scale", 1.0, kPlain, "SKILL_POWER_X"),
    row_of("wall_damage_reduce", 0.0, kPercent, "WALL_DAMAGE_TAKEN_REDUCE"),
    row_of("dodge", 0.0, kPercent, "DODGE_EFFECT"),
    row_of("all_super_chance", 0.0, kPercent, "ALL_SUPER_CHANCE_P"),
    with_signal(row_of("hero_hp_reg", 0.0, kPercent, "HERO_HP_REG_EFFECT"), HERO_HP_REG_CHANGED),
    row_of("hero_damage_reduce", 0.0, kPercent, "HERO_DAMAGE_REDUCE"),
    with_signal(row_of("ammo_max", 1.0, kPercent, "BOOST_AMMO_MAX"), AMMO_MAX_CHANGED),
    with_signal(row_of("ammo_reload", 1.0, kPercent, "BOOST_AMMO_RELOAD"), AMMO_MAX_CHANGED),
    row_of("absolute", 0.0, kPercent, "BOOST_ABSOLUTE"),
    with_growth(row_of("summon_count", 0.0, kPlain, "BOOST_SUMMON_COUNT"), 1.0),
    row_of("earth", 0.0, kPercent, "BOOST_EARTH_DAMAGE"),
    row_of("wind", 0.0, kPercent, "BOOST_WIND_DAMAGE"),
    row_of("water", 0.0, kPercent, "BOOST_WATER_DAMAGE"),
    row_of("fire", 0.0, kPercent, "BOOST_FIRE_DAMAGE"),
    row_of("light", 0.0, kPercent, "BOOST_LIGHT_DAMAGE"),
    row_of("dark", 0.0, kPercent, "BOOST_DARK_DAMAGE"),
    row_of("all_element", 0.0, kPercent, "BOOST_ALL_ELEMENT"),
    row_of("control", 0.0, kPercent, "BOOST_CONTROL"),
    row_of("critical_chance", 0.0, kPercent, "CRITICAL_CHANCE_A"),
    row_of("critical_damage", 0.0, kPercent, "CRITICAL_POWER_A"),
    shown_from_one(row_of("critical_damage_scale", 1.0, kPlain, "JAX_CRITICAL_DAMAGE_SCALE_DESP")),
    row_of("drop_chance", 0.0, kPercent, "MATERIAL_DROP_CHANCE"),
    row_of("jester_mana", 0.0, kPercent, "JESTER_MANA_DESP"),
    shown_from_one(row_of("daniel_dice_scale", 1.0, kPlain, "DANIEL_DICE_SCALE_DESP")),
    shown_from_one(row_of("icy_bounce", 1.0, kPlain, "ICY_BOUNCE_DESP")),
    row_of("sparky_explode", 1.0, kPercent, "SPARKY_EXPLODE_DESP"),
    shown_from_one(row_of("lyra_counter", 1.0, kPlain, "LYRA_COUNTER_DESP")),
    shown_from_one(row_of("bat_attach_scale", 1.0, kPlain, "BAT_ATTACH_SCALE_DESP")),
    shown_from_one(row_of("wax_water_scale", 1.0, kPlain, "WAX_WATER_SCALE_DESP")),
    shown_from_one(row_of("blad_damage_enemy", 1.0, kPlain, "BLAD_DAMAGE_DESP")),
    shown_from_one(row_of("nilm_damage_enemy", 1.0, kPlain, "NILM_DAMAGE_DESP")),
    row_of("danta_gift", 0.0, kPercent, "DANTA_GIFT_DESP"),
    row_of("paladin_rare_chance", 0.0, kPercent, "PALADIN_BELL_DESP"),
    // The misspelt text is what relic data and old saves use.
    row_of("ligthing_slplit", 1.0, kPercent, "LIGHTING_SPLIT_DESP"),
    row_of("sirena_boost_duration", 0.0, kPlain, "SIRENA_BOOST_DURATION_DESP"),
    row_of("fox_scale", 1.0, kPercent, "FOX_SCALE_DESP"),
    row_of("fatal_chance", 0.0, kPercent, "FATAL_HIT_EFFECT"),
    row_of("shorter_wave_time", 0.0, kPercent, "SHORTER_WAVE_TIME"),
    row_of("gold_gain", 0.0, kPercent, "GOLD_GAIN_P"),
    row_of("paper_gain", 0.0, kPercent, "PAPER_GAIN_P"),
    row_of("close_portals", 0.0, kPlain, "CLOSE_PORTALS"),
    row_of("stun_critical", 0.0, kPlain, "STUN_CRITICAL"),
    special(with_signal(row_of("more_hero", 0.0, kPlain, "HERO_COUNT_ON_BATTLE"), MORE_HERO_CHANGED)),
    row_of("elite_chance", 0.0, kPercent, "ELITE_CHANCE"),
    row_of("mutation_reduce", 0.0, kPercent, "MUTATION_REDUCE"),
    row_of("swipe_all", 0.0, kPlain, "SWIPE_ALL"),
    row_of("swipe_damage_scale", 1.0, kPercent, "SCALE_SWIPE_DAMAGE"),
    row_of("swipe_critical_chance", 0.0, kPercent, "CRITICAL_HAND_EFFECT"),
    row_of("skip_wave", 0.0, kPercent, "SKIP_WAVE"),
    row_of("slow_down_enemies", 0.0, kPercent, "SLOW_DOWN_ENEMIES"),
    row_of("castle_armor", 0, kPlain, "CASTLE_ARMOR"),
    row_of("percent_damage", 0, kPercent, "HEALTH_HARVESTER_DESP"),
    row_of("boss_chance", 0, kPercent, "BOSS_CHANCE_DESP"),
    row_of("kai_slow", 0, kPercent, "KAI_SLOW_DESP"),
    row_of("castle_reflect", 0, kPercent, "CASTLE_REFLECT_DESP"),
    shown_from_one(row_of("badge_gold_gain", 1, kPlain, "GOLD_GAIN_M")),
    shown_from_one(row_of("badge_paper_gain", 1, kPlain, "PAPER_GAIN_M")),
    shown_from_one(row_of("badge_resource_gain", 1, kPlain, "BADGE_RESOURCE_GAIN")),
    shown_from_one(row_of("badge_exp_scale", 1.0, kPlain, "BADGE_EXP_SCALE")),
    shown_from_one(row_of("badge_non_boss_damage_scale", 1.0, kPlain, "NON_BOSS_DAMAGE_M")),
    shown_from_one(row_of("badge_boss_damage_scale", 1.0, kPlain, "BOSS_DAMAGE_M")),
    special(row_of("badge_save_the_world", 0.0, kPlain, "SAVE_THE_WORLD_DESP")),
}};
// clang-format on

Stacking stacking(Key key) {
    // Built once, on the first call, from the key lists; later calls are a plain array read. A new
    // key needs an entry in one of these lists only if it should not simply add.
    static const std::array<Stacking, COUNT> table = [] {
        std::array<Stacking, COUNT> t{};
        // Add is filled in before the lists are read, so a key found in none of them adds. Filling
        // after the loops would wipe out their rules.
        t.fill(Stacking::Add);
        for (Key k : MULTIPLY) t[k] = Stacking::Multiply;
        for (Key k : MULTIPLY_FROM_0) t[k] = Stacking::MultiplyFrom0;
        for (Key k : MAX_AT_ONE) t[k] = Stacking::MaxAtOne;
        // Later loops overwrite earlier ones, so the lists should not overlap: a key in both
        // MULTIPLY and FIXED_GROWTH would end up as FixedGrowth.
        for (Key k : FIXED_GROWTH) t[k] = Stacking::FixedGrowth;
        return t;
    }();
    // The index is not range-checked, so key must be a real boost below COUNT; COUNT itself is
    // already one past the end.
    return table[key];
}

std::optional<Key> find(std::string_view key_text) {
    // The map's keys are views into the rows' own texts, so nothing is copied, and those texts
    // have to stay in place as long as the map does.
    static const std::unordered_map<std::string_view, Key> by_text = [] {
        std::unordered_map<std::string_view, Key> m;
        // Turns the row index straight into a Key: game_speed is row 0 and becomes Key 0,
        // monster_exp_scale is row 1 and becomes Key 1. A row inserted in the middle shifts every
        // later one, so the Key values must shift with it. The compiler does not catch a missing
        // row, since an array with too few initialisers is filled up with default rows. If two
        // rows had the same text, emplace would keep the first and the second could not be found
        // by text.
        for (std::size_t i = 0; i < COUNT; ++i) m.emplace(BOOSTS[i].key, static_cast<Key>(i));
        return m;
    }();
    // The match is exact, including case and the odd spellings in the table: "ligthing_slplit" is
    // found, "lighting_split" is not. An unknown text gives an empty optional, not a default key,
    // so callers must check before using the result as an index.
    auto it = by_text.find(key_text);
    if (it == by_text.end()) return std::nullopt;
    return it->second;
}

}  // namespace game::Boosts

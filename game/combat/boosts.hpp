#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// The named boost keys of the player's side: one configuration row per key (its text, start
// value and how it is shown) and the lists that say which keys stack by multiplication. Code
// names keys by the constants below; data (relic columns) names them by their key text.
namespace game::Boosts {

// In row order. The value of a constant indexes BOOSTS.
enum Key : std::uint8_t {
    GAME_SPEED,
    MONSTER_EXP_SCALE,
    ELEMENT_RESISTANCE_REDUCE,
    MONSTER_GOLD_BOOST,
    MONSTER_SCROLL_BOOST,
    MONSTER_PAPER_BOOST,
    ATTACK_SPEED_SCALE,
    FINN_SPEED,
    ALL_CAST_SPEED,
    DAMAGE_SCALE,
    ALL_SKILL_POWER,
    STATUE_BOOST,
    RELIC_BOOST,
    BOSS_DAMAGE,
    NON_BOSS_DAMAGE_SCALE,
    BOSS_DAMAGE_SCALE,
    MP_REG,
    CASTLE_HP_REG,
    CASTLE_HP,
    HP_REG_REDUCE,
    MAX_HP_ENEMY,
    START_HP_ENEMY,
    DAMAGE_DAY,
    DAMAGE_NIGHT,
    DAMAGE_GROUND,
    DAMAGE_FLOATING,
    CAST_SPEED_SCALE,
    ALL_POWER_SCALE,
    WALL_DAMAGE_REDUCE,
    DODGE,
    SUPER_CHANCE,
    HERO_HP_REG,
    HERO_DAMAGE_REDUCE,
    AMMO_MAX,
    AMMO_RELOAD,
    ABSOLUTE,
    SUMMON_COUNT,
    EARTH,
    WIND,
    WATER,
    FIRE,
    LIGHT,
    DARK,
    ALL_ELEMENT,
    CONTROL,
    CRITICAL_CHANCE,
    CRITICAL_DAMAGE,
    CRITICAL_DAMAGE_SCALE,
    MATERIAL_DROP_CHANCE,
    JESTER_MANA,
    DANIEL_DICE_SCALE,
    ICY_BOUNCE,
    SPARKY_EXPLODE,
    LYRA_COUNTER,
    BAT_ATTACH_SCALE,
    WAX_WATER_SCALE,
    BLAD_DAMAGE,
    NILM_DAMAGE,
    DANTA_GIFT,
    PALADIN_BELL,
    LIGHTING_SPLIT,
    SIRENA_BOOST_DURATION,
    FOX_SCALE,
    FATAL_CHANCE,
    SHORTER_WAVE_TIME,
    GOLD_GAIN,
    PAPER_GAIN,
    CLOSE_PORTALS,
    STUN_CRITICAL,
    MORE_HERO,
    ELITE_CHANCE,
    MUTATION_REDUCE,
    SWIPE_ALL,
    SWIPE_DAMAGE_BOOST,
    SWIPE_CRITICAL_CHANCE,
    SKIP_WAVE,
    SLOW_DOWN_ENEMIES,
    CASTLE_ARMOR,
    PERCENT_DAMAGE,
    BOSS_CHANCE,
    KAI_SLOW,
    CASTLE_REFLECT,
    BADGE_GOLD_GAIN,
    BADGE_PAPER_GAIN,
    BADGE_RESOURCE_GAIN,
    BADGE_EXP_SCALE,
    BADGE_NON_BOSS_SCALE,
    BADGE_BOSS_SCALE,
    BADGE_SAVE_THE_WORLD,
};
inline constexpr std::size_t COUNT = static_cast<std::size_t>(BADGE_SAVE_THE_WORLD) + 1;

// How a key's value is shown and rebuilt.
struct Row {
    std::string_view key;          // the key text, as data spells it
    double start = 1.0;            // the value after every reset
    bool percentage = false;       // shown as value x 100
    std::string_view description;  // translation key; "%s" takes the number
    double show_start = 0.0;       // added before showing, so a factor from 1 shows its total
    std::string_view signal;       // change signal emitted on every addition; empty for none
    bool special = false;          // the text follows the key's own rule
    bool do_not_format = false;    // the number is written plainly, not as a number text
    double growth = 1.0;           // per-level step of a FIXED_GROWTH key
};

// The change signals named by the rows.
inline constexpr std::string_view GAME_SPEED_CHANGED = "game_speed_changed";
inline constexpr std::string_view CASTLE_HP_BOOST_CHANGED = "castle_hp_boost_changed";
inline constexpr std::string_view HERO_HP_REG_CHANGED = "hero_hp_reg_changed";
inline constexpr std::string_view AMMO_MAX_CHANGED = "ammo_max_changed";
inline constexpr std::string_view MORE_HERO_CHANGED = "more_hero_changed";

extern const std::array<Row, COUNT> BOOSTS;

// The stacking lists: how the registry adds a value and how a per-level value is scaled.
inline constexpr std::array<Key, 5> MULTIPLY = {ALL_SKILL_POWER, BOSS_DAMAGE, BADGE_RESOURCE_GAIN, STATUE_BOOST,
                                                RELIC_BOOST};
inline constexpr std::array<Key, 8> MULTIPLY_FROM_0 = {MAX_HP_ENEMY, START_HP_ENEMY,   DAMAGE_DAY,
                                                       DAMAGE_NIGHT, DAMAGE_GROUND,    DAMAGE_FLOATING,
                                                       CAST_SPEED_SCALE, ALL_POWER_SCALE};
inline constexpr std::array<Key, 2> MAX_AT_ONE = {CLOSE_PORTALS, STUN_CRITICAL};
inline constexpr std::array<Key, 2> FIXED_GROWTH = {SUMMON_COUNT, HP_REG_REDUCE};

enum class Stacking { Add, Multiply, MultiplyFrom0, MaxAtOne, FixedGrowth };
Stacking stacking(Key key);

inline const Row& row(Key key) { return BOOSTS[key]; }
inline std::string_view key_text(Key key) { return BOOSTS[key].key; }
// The key of a key text; nothing for a text that is no boost.
std::optional<Key> find(std::string_view key_text);

}  // namespace game::Boosts

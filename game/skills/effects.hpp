#pragma once
#include <array>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/color.hpp"

// The timed status effects: one constant row per effect. An effect's key is also the key of the
// trait that grants it. The rows only hold data; buffs give them their behaviour.
namespace game::Effects {

// Who applies the effect, and to whom.
enum class TYPE { ENEMY, ALLY, CASTLE, NONE };

inline constexpr std::array<TYPE, 2> CAN_EXTEND = {TYPE::ALLY, TYPE::CASTLE};
inline constexpr int ICON_X = 16;
inline constexpr double HIDDEN_ALPHA = 0.2;

// Element numbers as the element set numbers them (Normal 0 ... Dark 6, Absolute 7).
struct ElementShare {
    int element = 0;
    double value = 0.0;
};

// One effect. Every field holds what an absent column stands for unless the row sets it.
struct Row {
    std::string_view key{};
    std::string_view show_name{};  // empty: the key
    TYPE type = TYPE::NONE;
    bool buff = true;                      // counts as positive
    std::optional<bool> removable{};         // absent: the opposite of buff
    bool stackable = false;
    double duration = 0.1;
    double base_duration = 0.0;            // added to duration before the strength scaling
    bool scale_duration = false;           // the duration is multiplied by the strength
    std::optional<double> interval{};        // seconds between ticks; none: no ticks
    std::optional<double> effect{};          // the base number, read only where used
    double chance = 1.0;
    bool extendable = true;
    std::string_view attach_scene{};
    int pool = 100;
    std::string_view icon{};
    std::optional<engine::Color> tint{};
    std::vector<int> elements{};             // empty: Normal for ticks
    std::vector<ElementShare> element_resistance{};
    std::optional<double> speed_reduce{};
    bool ignore_armor = false;
    bool to_mob = false;
    bool only_show_on_hero = false;
    double cd = 1.0;
    double damage_base = 1.0, damage_scale = 0.0, size_base = 1.0, size_scale = 0.0;

    std::string_view name() const { return show_name.empty() ? key : show_name; }
    bool is_removable() const { return removable.value_or(!buff); }
    bool can_extend() const;
    // Length at a strength before control factors and bonuses: duration + base, multiplied by
    // the strength when the row scales its duration.
    double length(double strength) const;
};

// Every row, in table order.
const std::vector<Row>& all();
// The row of a key, or nullptr.
const Row* find(std::string_view key);

}  // namespace game::Effects

#pragma once
#include <array>
#include <optional>
#include <string_view>

#include "engine/math/color.hpp"

// The game's palette: one colour per role, so a role always shows in the same colour. Values
// above 1.0 are tints that make a sprite glow.
namespace game::Colors {

using engine::Color;

inline constexpr Color hex(unsigned rgb) {
    return Color::rgba8(static_cast<int>((rgb >> 16) & 0xff), static_cast<int>((rgb >> 8) & 0xff),
                        static_cast<int>(rgb & 0xff));
}

inline constexpr Color DAMAGE = hex(0xff2c12);
inline constexpr Color DAMAGE_CRITICAL = hex(0x851616);
inline constexpr Color DAMAGE_GLOW{1.35f, 0.4f, 0.4f};
inline constexpr Color HEAL = hex(0x89f221);
inline constexpr Color ARMOR{0.66f, 0.66f, 0.66f};
inline constexpr Color ELITE = hex(0x6f5757);
inline constexpr Color NORMAL = hex(0x14cc14);
inline constexpr Color RARE = hex(0x2563e3);
inline constexpr Color EPIC = hex(0xb317ce);
inline constexpr Color LEGENDARY = hex(0xff5a12);
inline constexpr Color TREE_NODE_NORMAL = hex(0xcf9b49);
inline constexpr Color TREE_NODE_IMPORTANT = hex(0xff643b);
inline constexpr Color POP_TEXT{0.85f, 0.65f, 0.13f};
inline constexpr Color HP = hex(0xcc2020);
inline constexpr Color HP_PLAYER = hex(0x4cc21c);
inline constexpr Color MP = hex(0x008dff);
inline constexpr Color PROGRESS = hex(0xfff564);
inline constexpr Color BULLET = hex(0xffbd31);
inline constexpr Color UI_BUTTON_TINT = hex(0xb86f50);
inline constexpr Color NORMAL_FONT_COLOR = hex(0xffc579);
inline constexpr Color HIGHTLIGHT_FONT{1.0f, 0.5f, 0.31f};
inline constexpr Color BOLD_HIGHLIGHT = DAMAGE;
inline constexpr std::array<Color, 7> BUILDINGS_COLORS = {{
    {0.04f, 0.55f, 1.3f},
    {1.3f, 0.3f, 0.3f},
    {0.3f, 1.3f, 0.3f},
    {1.5f, 1.5f, 0.1f},
    {1.3f, 0.0f, 1.3f},
    {1.4f, 0.8f, 0.0f},
    {0.0f, 1.4f, 1.4f},
}};
inline constexpr Color BUILDINGS_WINTER{1.7f, 1.7f, 1.95f};
inline constexpr Color RELIC_CHARGED = hex(0xfffd65);
inline constexpr Color RELIC_NOT_CHARGED{0.75f, 0.75f, 0.75f};
// By element number: Normal, Earth, Wind, Water, Fire, Light, Dark, Absolute. None has no colour.
inline constexpr std::array<Color, 8> ELEMENT_COLORS = {
    hex(0xeeeeee), hex(0x7b5e11), hex(0xbeff31), hex(0x25a3ff),
    hex(0xff8f0d), hex(0xfffd65), hex(0x0f0f0f), hex(0x5a1717),
};
inline constexpr Color TEAM_COMPLETE{0.0f, 1.0f, 0.0f};
inline constexpr Color TEAM_INCOMPLETE{1.0f, 1.0f, 1.0f};
inline constexpr Color LOSE_COLOR = hex(0x503232);
// Spring, summer, autumn, winter.
inline constexpr std::array<Color, 4> SEASON_COLORS = {{
    {0.6f, 1.2f, 0.2f},
    hex(0x78ff64),
    {1.4f, 1.1f, 0.3f},
    {1.4f, 1.45f, 1.55f},
}};

// The colour of an element by its number; nothing for None or an unknown number.
std::optional<Color> element_color(int element);

// A rarity tier's colour, compared in capitals: RARE, EPIC, LEGENDARY; anything else NORMAL.
Color tier_color(std::string_view key);

}  // namespace game::Colors

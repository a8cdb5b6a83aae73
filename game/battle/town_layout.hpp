#pragma once
#include <array>
#include <optional>
#include <string_view>

#include "engine/math/rect2.hpp"
#include "engine/math/vec2.hpp"

namespace game {

// Where things stand in the town. Spots are given in the town view's screen pixels (the castle
// at its town offset), which is how the town was laid out: the buildings in two rows between
// the HUD's top panels and its bottom buttons, the statues in a block before the castle wall,
// and the wish pool among the first trees. town_local turns them into the castle's own space.
namespace TownLayout {

// The screen x of the castle's origin in the town view (Global::CASTLE_OFFSET_X).
inline constexpr float TOWN_VIEW_X = 1004.0f;

constexpr engine::Vec2 town_local(engine::Vec2 screen) { return {screen.x - TOWN_VIEW_X, screen.y}; }

struct BuildingSpot {
    std::string_view key;
    engine::Vec2 screen;  // the building's bottom centre in the town view
    float scale;          // of its 128-pixel picture
    bool change_with_season;
};

inline constexpr float BUILDING_SCALE = 0.75f;
inline constexpr float STATUE_SCALE = 0.4f;

inline constexpr std::array<BuildingSpot, 11> BUILDINGS = {{
    {"Workshop", {230.0f, 300.0f}, BUILDING_SCALE, true},
    {"Castle", {430.0f, 300.0f}, BUILDING_SCALE, true},
    {"Tavern", {630.0f, 300.0f}, BUILDING_SCALE, true},
    {"Chapel", {130.0f, 480.0f}, BUILDING_SCALE, true},
    {"Well", {330.0f, 480.0f}, BUILDING_SCALE, true},
    // The statues keep their element colours through the seasons.
    {"Power", {720.0f, 285.0f}, STATUE_SCALE, false},
    {"Speed", {790.0f, 285.0f}, STATUE_SCALE, false},
    {"Wall", {720.0f, 390.0f}, STATUE_SCALE, false},
    {"WallReg", {790.0f, 390.0f}, STATUE_SCALE, false},
    {"Light", {720.0f, 495.0f}, STATUE_SCALE, false},
    {"Dark", {790.0f, 495.0f}, STATUE_SCALE, false},
}};

// A building without a spot of its own (a row added to the table later) stands here.
inline constexpr engine::Vec2 FALLBACK_SPOT{560.0f, 200.0f};

constexpr std::optional<BuildingSpot> spot(std::string_view key) {
    for (const BuildingSpot& s : BUILDINGS)
        if (s.key == key) return s;
    return std::nullopt;
}

// The wish pool, inside the first tree group (it shows with that group, from the town hall's
// first level): its centre and half size in the town view.
inline constexpr engine::Vec2 WISH_POOL{530.0f, 445.0f};
inline constexpr engine::Vec2 WISH_POOL_HALF{44.0f, 22.0f};
// The first tree group stands around the pool.
inline constexpr engine::Vec2 POOL_GROUP{530.0f, 470.0f};

// The engine's logo, small, under the menu button.
inline constexpr engine::Vec2 LOGO{52.0f, 250.0f};
inline constexpr float LOGO_SCALE = 0.12f;

// The castle wall's footprint in the town view, which wanderers walk around.
inline constexpr engine::Rect2 CASTLE{{846.0f, 170.0f}, {240.0f, 246.0f}};

// What the HUD covers in the town view: its top panels, the menu button, the view button beside
// the castle and the bottom row of buttons. Nothing clickable of the town stands there.
inline constexpr std::array<engine::Rect2, 4> HUD = {{
    {{0.0f, 0.0f}, {1080.0f, 100.0f}},
    {{10.0f, 110.0f}, {95.0f, 65.0f}},
    {{820.0f, 130.0f}, {120.0f, 50.0f}},
    {{0.0f, 505.0f}, {1080.0f, 71.0f}},
}};

// The room a building's name and level take above its picture: this high, and at least this
// wide (centred).
inline constexpr float LABEL_HEIGHT = 52.0f;
inline constexpr float LABEL_WIDTH = 70.0f;

}  // namespace TownLayout

}  // namespace game

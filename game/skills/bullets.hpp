/*
 * Names the bullet pool keys and lists the cap and keep flag that belong to each. Skills use the
 * constants when they register a bullet or report their scenes, and spec looks a key up in the
 * table. Everything here is constant data, so there is no set-up order to respect, but a new key
 * needs both a constant and a row in POOLS, or spec returns nullptr for it.
 */
#pragma once
#include <array>
#include <string_view>

namespace game {

class Pool;

// The pool key of every bullet scene, with the cap and keep flag its registering skill gives it.
// Never instanced.
namespace Bullets {

// Many other keys contain this text. Lookups compare the whole key, so "Bullet" never matches "Ice
// Bullet".
inline constexpr std::string_view BULLET = "Bullet";
inline constexpr std::string_view RANGED_BULLET = "Ranged Bullet";
inline constexpr std::string_view NORMAL_AOE_BULLET = "Normal Aoe Bullet";
inline constexpr std::string_view ICE = "Ice Bullet";
inline constexpr std::string_view FIRE = "Fire Bullet";
inline constexpr std::string_view BAT = "Bat Bullet";
inline constexpr std::string_view GUN = "Gun Bullet";
inline constexpr std::string_view DICE = "Dice Bullet";
inline constexpr std::string_view DARK_EXPLOSION = "Dark Explosion";
inline constexpr std::string_view EXPLOSION = "Explosion";
inline constexpr std::string_view LIGHTING = "Lighting";
inline constexpr std::string_view TIME = "Time Bullet";
inline constexpr std::string_view BLACK_HOLE = "Black Hole Bullet";
inline constexpr std::string_view WIND = "Wind Bullet";
// A key of its own beside WIND, with its own row and a cap of 300 instead of 200.
inline constexpr std::string_view WIND_2 = "Wind Bullet 2";
inline constexpr std::string_view EARTH = "Earth Bullet";
inline constexpr std::string_view WATER = "Water Bullet";
inline constexpr std::string_view HAMMER_BULLET = "Hammer Bullet";
inline constexpr std::string_view BELL_BULLET = "Bell Bullet";
// The text doesn't follow the constant's name here, so code should use the constant rather than
// spell the key out.
inline constexpr std::string_view MAOU_DARK_BALL = "Dark Ball Bullet";
inline constexpr std::string_view DRAGON_LASER = "Dragon Laser Bullet";
inline constexpr std::string_view DRAGON_SLASH = "Dragon Slash Bullet";
inline constexpr std::string_view NET = "Net Bullet";
inline constexpr std::string_view BANANA = "Banana Bullet";
inline constexpr std::string_view TURTLE_STRIKE = "Turtle Strike Bullet";
inline constexpr std::string_view TURTLE_SLOW = "Turtle Slow Bullet";
inline constexpr std::string_view BEAST_FIRE = "Beast Fire Bullet";
inline constexpr std::string_view COIN_BAG_BULLET = "Coin Bag Bullet";
inline constexpr std::string_view LASER = "Laser Bullet";
inline constexpr std::string_view CYCLOPS_STONE = "Cyclops Stone";
inline constexpr std::string_view CYCLOPS_LASER = "Cyclops Laser Bullet";
inline constexpr std::string_view RABBIT_BULLET = "Rabbit Bullet";
inline constexpr std::string_view RABBIT_LASER = "Rabbit Laser";
inline constexpr std::string_view IMP_BULLET = "Imp Bullet";
// Has the largest cap in the table, 1000.
inline constexpr std::string_view FOX_BULLET = "Fox Bullet";
inline constexpr std::string_view CAR_BULLET = "Car Bullet";
inline constexpr std::string_view GOLEM_BULLET = "Golem Bullet";
inline constexpr std::string_view BOSS_AREA_BULLET = "Boss Area Bullet";
inline constexpr std::string_view FAKE_BULLET = "Fake Bullet";
inline constexpr std::string_view BOMB = "Bomb";
inline constexpr std::string_view GIFT_BOX = "Gift Box";
inline constexpr std::string_view GIFT_CANDY = "Gift Candy";
inline constexpr std::string_view GIFT_CANDY_BAR = "Gift Candy Bar";
inline constexpr std::string_view SPEAR = "Spear";

// How a skill registers a key: the pool's cap and whether its idle bullets survive the
// wave-end clean. The first registration of a key fixes both.
struct PoolSpec {
    // A view that owns no text. The rows below point at string literals, which live as long as the
    // program; a row built from a temporary string would dangle.
    std::string_view key;
    int cap;
    // With false, idle bullets are dropped at the wave-end clean, as for BELL_BULLET; with true,
    // as for TIME, they stay for the next wave.
    bool keep;
};

// The size is written out and must change with the rows: one row too many fails to compile, while
// one too few leaves an empty key with a cap of 0. Keys must stay unique, since spec returns the
// first match. Skills such as CarShot pass their cap and flag as literals of their own, so a
// change here has to be made there too. Being inline, the table is one object across the program,
// and pointers into it stay valid.
inline constexpr std::array<PoolSpec, 44> POOLS = {{
    {BULLET, 500, true},           {RANGED_BULLET, 200, true},   {NORMAL_AOE_BULLET, 100, true},
    {ICE, 500, true},              {FIRE, 100, true},            {BAT, 300, true},
    {GUN, 500, true},              {DICE, 200, true},            {DARK_EXPLOSION, 200, true},
    {EXPLOSION, 100, true},        {LIGHTING, 300, true},        {TIME, 30, true},
    {BLACK_HOLE, 30, true},        {WIND, 200, true},            {WIND_2, 300, true},
    {EARTH, 100, true},            {WATER, 200, true},           {HAMMER_BULLET, 20, true},
    {BELL_BULLET, 30, false},      {MAOU_DARK_BALL, 200, true},  {DRAGON_LASER, 10, false},
    {DRAGON_SLASH, 100, false},    {NET, 100, false},            {BANANA, 100, false},
    {TURTLE_STRIKE, 100, false},   {TURTLE_SLOW, 200, true},     {BEAST_FIRE, 200, false},
    {COIN_BAG_BULLET, 100, false}, {LASER, 20, false},           {CYCLOPS_STONE, 10, false},
    {CYCLOPS_LASER, 10, false},    {RABBIT_BULLET, 30, false},   {RABBIT_LASER, 50, false},
    {IMP_BULLET, 200, false},      {FOX_BULLET, 1000, true},     {CAR_BULLET, 50, false},
    {GOLEM_BULLET, 10, false},     {BOSS_AREA_BULLET, 20, true}, {FAKE_BULLET, 50, false},
    {BOMB, 50, true},              {GIFT_BOX, 50, true},         {GIFT_CANDY, 50, true},
    {GIFT_CANDY_BAR, 50, true},    {SPEAR, 100, true},
}};

// The cap and keep flag of a key; nullptr for a text that is no bullet key.
const PoolSpec* spec(std::string_view key);

}  // namespace Bullets
}  // namespace game

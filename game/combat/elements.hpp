#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// The damage elements and the per-element values every stat block keeps.
namespace game::Elements {

// None stands for the absence of an element (a bullet's default) and never in an attack's list.
enum class E : std::uint8_t { Normal, Earth, Wind, Water, Fire, Light, Dark, Absolute, None };
inline constexpr std::size_t COUNT = 9;

// One value per element, indexed by E.
using Dict = std::array<double, COUNT>;

inline constexpr std::size_t index(E e) { return static_cast<std::size_t>(e); }
inline constexpr std::array<E, COUNT> ALL = {E::Normal, E::Earth, E::Wind,     E::Water, E::Fire,
                                             E::Light,  E::Dark,  E::Absolute, E::None};

// Upper case: the element's translation key ("FIRE").
std::string_view name(E e);
// Lower case, for Earth to Dark: the element's boost key ("fire"); nothing for the others.
std::optional<std::string_view> boost_key(E e);

// Every element at 0.
inline constexpr Dict default_values() { return Dict{}; }

// A monster's resistances from its row's values: Absolute 0, Normal 0 unless the row gives one,
// every other element the difficulty's resistance for the base, minus the player's reduction.
Dict resistance(const Dict& row, bool is_boss);
// A hero's damage boosts from its row's values, each capped at 5.0 (no lower bound).
Dict boost(const Dict& row);

inline constexpr double BOOST_MAX = 5.0;

}  // namespace game::Elements

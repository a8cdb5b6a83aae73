#pragma once
#include <string_view>

#include "game/skills/effects.hpp"

namespace game {

class Hitable;
class Status;

// Keeps a non-stackable effect single on a target. Never instanced.
namespace BuffReplacer {

bool stackable(const Effects::Row& c);
// True when an effect of the same key on the target was refreshed or replaced, so that the caller
// starts none. The same caster at the same strength only restarts the running effect's timer; any
// other takes back its changes and makes them anew with the new caster and strength, keeping its
// timer factor, hit damage and icon.
bool replace(Status* s, std::string_view key, const Effects::Row& c, Hitable& target, double scale = 1.0);

}  // namespace BuffReplacer
}  // namespace game

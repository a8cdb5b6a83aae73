#include "game/progression/relics.hpp"

#include "game/services.hpp"
#include "game/progression/global_tree.hpp"

namespace game {

void Relics::drop_material(std::string_view, int, bool, bool) {
    if (!svc().global_tree.relic()) return;
    // The material table decides what drops; with no table loaded nothing does.
}

// The material table decides what is drawn; with no table loaded nothing is.
void Relics::add_random(int) {}

}  // namespace game

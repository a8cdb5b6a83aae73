/*
 * Runs the developer shortcuts behind one shared gate, on(), which is asked anew at each call, so
 * switching the debug display off takes effect at once. Three actions go out through the callbacks
 * given at construction, and the others act on the services directly.
 */
#include "game/devtools/debug_actions.hpp"

#include "game/combat/all_boosts.hpp"
#include "game/combat/boosts.hpp"
#include "game/core/achievements.hpp"
#include "game/core/global.hpp"
#include "game/core/sound_player.hpp"
#include "game/core/test.hpp"
#include "game/services.hpp"

namespace game {

// The services are tested first, so svc() is not reached while there are none.
bool DebugActions::on() { return has_services() && svc().global.debug(); }

void DebugActions::give_up(bool clear) const {
    // An empty std::function throws when called, so a request left unset is skipped.
    if (on() && requests_.give_up) requests_.give_up(clear);
}

void DebugActions::test(std::string_view type) const {
    if (on() && requests_.test) requests_.test(std::string(type));
}

void DebugActions::clean() const {
    if (on() && requests_.clean_up) requests_.clean_up();
}

void DebugActions::toggle_test() const {
    if (!on()) return;
    Global& hub = svc().global;
    // 3 - index swaps the two displays: 1 gives 2 and 2 gives 1. Test mode is then set from the
    // new value.
    hub.debug_index = 3 - hub.debug_index.get();
    svc().test.set_test(hub.debug_index.get() == 2);
}

void DebugActions::speed_up() const {
    if (on()) svc().all_boosts.add_boost(Boosts::GAME_SPEED, 1.0);
}

void DebugActions::power_up() const {
    if (on()) svc().all_boosts.add_boost(Boosts::ALL_SKILL_POWER, 1024.0);
}

void DebugActions::clear_stats() const {
    if (on()) svc().achievements.reset_all();
}

void DebugActions::show_start() const {
    if (on()) (void)svc().global.back_to_main();
}

void DebugActions::next_bgm() const {
    if (on()) svc().sound_player.play_next_bgm();
}

}  // namespace game

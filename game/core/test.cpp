/*
 * Holds the test-mode switch and the start wave, announces their changes, and swaps in the default
 * boss or monster while test mode is on.
 */
#include "game/core/test.hpp"

#include "game/core/global.hpp"
#include "game/core/log.hpp"
#include "game/services.hpp"

namespace game {

Test::Test() {
    // The start assigns the default once; nothing changes, so nothing is emitted.
    set_test(false);
}

void Test::set_test(bool value) {
    // With false the && stops before svc(), so the constructor needs no services. The debug flag
    // counts at assignment, not when test() is read.
    const bool stored = value && svc().global.debug();
    if (stored == test_) return;
    test_ = stored;
    test_changed.emit();
}

void Test::set_start_wave(int value) {
    start_wave_ = value;
    start_wave_changed.emit();
}

bool Test::printing() const { return svc().global.debug(); }

void Test::p(std::string_view message) const {
    if (printing()) log::print(message);
}

std::string Test::test_boss(std::string_view key) const {
    return test_ && !default_boss.empty() ? default_boss : std::string(key);
}

std::string Test::test_monster(std::string_view key) const {
    return test_ && !default_monster.empty() ? default_monster : std::string(key);
}

}  // namespace game

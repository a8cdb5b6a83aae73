#pragma once
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.hpp"
#include "engine/core/signal.hpp"

namespace game {

// Debug printing and the switches of test mode, set from the developer console. Nothing of it is
// saved: every start begins with test mode off.
class Test {
public:
    Test();

    // Test mode. It can be on only while the hub's debug display is on, so assigning true in a
    // release build or with the display off leaves it false.
    bool test() const { return test_; }
    void set_test(bool value);

    int start_wave() const { return start_wave_; }
    void set_start_wave(int value);

    float castle_hp = 0.0f;
    std::string default_boss;
    std::string default_monster;
    int start_level = 0;
    bool faster_screen_saver = false;
    bool unlock_all_mode = false;
    bool more_super = false;
    bool effect_test = false;
    bool higher_drop = false;
    bool all_rare_enemies = false;
    bool use_test_boosts = false;
    bool start_with_all_relics = false;
    bool faster_progress = false;
    engine::Weak<engine::Node> printer;  // the on-screen log panel, when one is open
    std::vector<std::string> buffs;
    int max_hero_count = 5;

    engine::Signal<> test_changed;        // only on a real change of test mode
    engine::Signal<> start_wave_changed;  // on every assignment of start_wave

    // Prints to the console while the hub's debug is on; the arguments are joined by blanks.
    void p(std::string_view message) const;
    // Whether p prints: callers whose message costs something to make ask first.
    bool printing() const;
    template <class... A>
        requires(sizeof...(A) > 1)
    void p(const A&... parts) const {
        if (!printing()) return;
        std::ostringstream out;
        const char* sep = "";
        ((out << sep << parts, sep = " "), ...);
        p(out.str());
    }

    int additional_start_level() const { return test_ ? start_level : 0; }
    std::string test_boss(std::string_view key) const;
    std::string test_monster(std::string_view key) const;
    bool show_all_mode() const { return test_ && unlock_all_mode; }

private:
    bool test_ = false;
    int start_wave_ = -1;
};

}  // namespace game

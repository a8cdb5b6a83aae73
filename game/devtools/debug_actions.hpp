#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace game {

// What the HUD's developer buttons do. The buttons are only hidden by their node group, so each
// action checks the debug display itself and does nothing without it. The requests that belong
// to the run controller go out through the HUD's own signals, given here.
class DebugActions {
public:
    struct Requests {
        std::function<void(bool clear)> give_up;
        std::function<void(std::string type)> test;  // "add_hero" or "bg"
        std::function<void()> clean_up;
    };

    explicit DebugActions(Requests requests) : requests_(std::move(requests)) {}

    void give_up(bool clear) const;
    void test(std::string_view type) const;
    void clean() const;
    // Debug display 1 <-> 2; test mode is on at 2.
    void toggle_test() const;
    void speed_up() const;
    void power_up() const;
    void clear_stats() const;
    void show_start() const;
    void next_bgm() const;

private:
    static bool on();
    Requests requests_;
};

}  // namespace game

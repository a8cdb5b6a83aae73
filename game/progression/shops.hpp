#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.hpp"

namespace game {

// The shop's purchases. Its save section is the one a full reset keeps.
class Shops {
public:
    static constexpr std::string_view SECTION = "SHOP_ITEM";

    std::vector<std::string> purchased;
    bool start_pack_ruby = false;

    // Whether the one-time pack of that name was granted.
    bool is_purchased(std::string_view key) const;
    // Records a granted pack; a name already there is not added twice.
    void append(std::string_view key);

    // Passed on when the save store resets everything.
    engine::Signal<> reset_all;

    // The section keeps "keep": true, so deleting every section spares it.
    void on_save_all();
    void on_load_all();
};

}  // namespace game

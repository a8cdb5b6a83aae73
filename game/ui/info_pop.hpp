#pragma once
#include <string>
#include <string_view>

#include "engine/core/signal.hpp"

namespace game {

// The information popup near the pointer. It does not pause the game and closes by itself after
// 5 s of real time; the popup node listens to the requests below.
class InfoPop {
public:
    static constexpr double CLOSE_AFTER = 5.0;

    // A keyword tooltip: the key is the title, its keyword text the message.
    void show_meta(std::string_view key, std::string_view type);
    // Nothing when the message is empty.
    void show_info(std::string_view title, std::string_view message);

    engine::Signal<std::string, std::string> meta_requested;  // key, type
    engine::Signal<std::string, std::string> info_requested;  // title, message
};

}  // namespace game

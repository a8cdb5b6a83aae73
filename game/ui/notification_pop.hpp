#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/box_container.hpp"

namespace game {

class Notification;

// The stack of toasts in the upper middle of the screen. A burst of messages sounds once.
class NotificationPop : public engine::VBoxContainer {
public:
    explicit NotificationPop(std::string name = "NotificationPop");

    void notify(std::string_view text, bool instant);
    // Every toast back to the pool at once.
    void clear();
    int toast_count() const;

    // The toasts' sound (the sound player's when unset).
    std::function<void(std::string_view)> play_sfx;
};

}  // namespace game

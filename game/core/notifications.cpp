#include "game/core/notifications.hpp"

#include "game/core/global.hpp"
#include "game/services.hpp"

namespace game {

void Notifications::emit(std::string_view key, bool instant, bool battle) {
    const Global& hub = svc().global;
    if (battle ? !hub.notifications : !hub.other_notifications) return;
    ++count_;
    notify.emit(std::string(key), instant);
}

}  // namespace game

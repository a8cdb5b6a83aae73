/*
 * Checks each message against one hub setting, counts those let through and emits them on the
 * notify signal.
 */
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

void Notifications::emit_made(const std::function<std::string()>& text, bool instant, bool battle) {
    const Global& hub = svc().global;
    if (battle ? !hub.notifications : !hub.other_notifications) return;
    ++count_;
    // Already counted, as emit() would; only making the text is skipped.
    if (notify.connection_count() == 0) return;
    notify.emit(text(), instant);
}

}  // namespace game

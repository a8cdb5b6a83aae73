/*
 * Turns messages into pooled toasts stacked in a vertical list. notify() takes a toast from the
 * pool, adds it as a child and starts it with its place in the list, which lengthens its stay.
 */
#include "game/ui/notification_pop.hpp"

#include <vector>

#include "game/core/pool.hpp"
#include "game/core/sound_player.hpp"
#include "game/services.hpp"
#include "game/ui/notification.hpp"

namespace game {

NotificationPop::NotificationPop(std::string name) : engine::VBoxContainer(std::move(name)) {
    set_mouse_filter(engine::MouseFilter::Ignore);
    set_alignment(Alignment::Begin);
}

int NotificationPop::toast_count() const {
    int n = 0;
    for (const auto& child : children())
        if (dynamic_cast<const Notification*>(child.get())) ++n;
    return n;
}

void NotificationPop::notify(std::string_view text, bool instant) {
    // Tested before the new toast is added, so only a message that finds the list empty makes a
    // sound.
    if (toast_count() == 0) {
        if (play_sfx) play_sfx("notification");
        else svc().sound_player.play_sfx("notification");
    }
    auto toast = svc().pool.create_as<Notification>(Pool::NOTIFICATION);
    if (!toast) return;  // the pool has said why
    Notification* t = add(std::move(toast));
    t->show_notification(text, instant, toast_count());
}

void NotificationPop::clear() {
    // Collected first, because recycling a toast may change the child list being walked.
    std::vector<Notification*> toasts;
    for (const auto& child : children())
        if (auto* t = dynamic_cast<Notification*>(child.get())) toasts.push_back(t);
    for (Notification* t : toasts) t->start_recycle();
}

}  // namespace game

/*
 * Lists the badges in a scrolling pop-up. The constructor makes one item per key of the badge
 * order and fills it, and each later opening refills the same items. The item's node name is the
 * key, which is how init_items finds its table row again.
 */
#include "game/progression/badges_pop.hpp"

#include "engine/ui/box_container.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/scroll_container.hpp"
#include "game/core/constants.hpp"
#include "game/progression/ascensions.hpp"
#include "game/progression/badge_item.hpp"
#include "game/services.hpp"

namespace game {

BadgesPop::BadgesPop(std::string name) : Pop(std::move(name)) {
    set_custom_minimum_size(C::POP_SIZE_SMALL);
    title_label()->set_text("BADGES");
    auto* scroll = content()->make_child<engine::ScrollContainer>("Scroll");
    scroll->set_v_size_flags(engine::kSizeExpandFill);
    scroll->set_h_size_flags(engine::kSizeExpandFill);
    auto* list = scroll->make_child<engine::VBoxContainer>("List");
    list->set_h_size_flags(engine::kSizeExpandFill);
    list->add_theme_constant_override("separation", 8);
    for (std::string_view key : Ascensions::BADGE_ORDER()) items_.push_back(list->make_child<BadgeItem>(std::string(key)));
    init_items();
}

void BadgesPop::pop() {
    Pop::pop();
    init_items();
}

void BadgesPop::init_items() {
    const Ascensions& a = svc().ascensions;
    for (BadgeItem* item : items_) {
        auto it = a.BADGES.find(item->name());
        // A key without a table row leaves its item as the constructor made it.
        if (it != a.BADGES.end()) item->init(it->first, it->second);
    }
}

}  // namespace game

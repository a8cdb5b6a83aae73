#include "game/ui/hero_item.hpp"

#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "game/combat/heroes.hpp"
#include "game/services.hpp"

namespace game {

HeroItem::HeroItem(std::string name) : engine::Control(std::move(name)) {
    name_ = make_child<engine::Label>("", "Name");
    button_ = make_child<engine::Button>("", "Button");
    button_->set_visible(false);
    button_->pressed.connect([this] { press(); });
}

void HeroItem::init(std::string_view key, std::string_view text, float min_y, float min_x) {
    const Heroes& heroes = svc().heroes;
    current = std::string(key);
    const Heroes::HeroRow* row = heroes.row(key);
    icon_ = row ? row->icon : std::string();
    name_->set_text(text.empty() ? heroes.show_name(key) : std::string(text));
    name_->add_theme_color_override("font_color", heroes.tier_color(key));
    set_custom_minimum_size({min_x, min_y});
}

void HeroItem::enable_button(bool b) { button_->set_visible(b); }

bool HeroItem::button_enabled() const { return button_->is_visible(); }

void HeroItem::press() {
    if (button_enabled()) clicked.emit(current);
}

}  // namespace game

/*
 * Shows the chosen item as the button's text and opens a popup menu of all items when pressed. The
 * button owns the item list; the menu is created on first use, placed in the overlay and refilled
 * at each opening. A pick comes back through index_pressed, which updates the selection and then
 * emits item_selected. Calling select directly emits no item_selected.
 */
#include "engine/ui/option_button.hpp"

#include <algorithm>

#include "engine/ui/gui.hpp"
#include "engine/ui/popup_menu.hpp"

namespace engine {

OptionButton::OptionButton(std::string name) : Button({}, std::move(name)) { set_text_alignment(HAlign::Left); }

OptionButton::~OptionButton() {
    // The menu is a child of the overlay, not of this button, so it has to be released separately.
    if (PopupMenu* m = menu_.get()) m->queue_free();
}

void OptionButton::add_item(std::string text, int id) {
    // A negative id is replaced by the item's index, read before the item is added: the third item
    // gets 2.
    items_.push_back({std::move(text), id < 0 ? static_cast<int>(items_.size()) : id});
    // The first item added becomes the selection, so a non-empty list does not start out blank.
    if (selected_ < 0) select(0);
    update_minimum_size();
}

void OptionButton::clear() {
    items_.clear();
    selected_ = -1;
    set_text({});
}

void OptionButton::select(int index) {
    if (index < 0 || index >= item_count()) return;
    selected_ = index;
    set_text(items_[static_cast<std::size_t>(index)].text);
}

int OptionButton::selected_id() const { return selected_ < 0 ? -1 : items_[static_cast<std::size_t>(selected_)].id; }

PopupMenu* OptionButton::menu() {
    if (PopupMenu* m = menu_.get()) return m;
    // Without a tree there is no overlay to hold the menu; on_pressed then does nothing.
    if (!is_inside_tree()) return nullptr;
    auto* m = Gui::of(*tree()).overlay()->make_child<PopupMenu>(name() + "Menu");
    m->set_owner_control(this);
    m->index_pressed.connect(this, [this](int index) {
        select(index);
        item_selected.emit(index);
    });
    menu_ = m;
    return m;
}

void OptionButton::on_pressed() {
    PopupMenu* m = menu();
    if (!m) return;
    // Refilled from items_ on each press, so items added or cleared since the last opening are
    // picked up.
    m->clear();
    for (const Item& it : items_) m->add_item(it.text, it.id);
    // The menu lives in the overlay, outside this subtree: it takes the theme from here.
    for (Control* c = this; c; c = c->parent_control())
        if (c->theme()) {
            m->set_theme(c->theme());
            break;
        }
    // Keeps the menu at least as wide as the button.
    m->set_minimum_width(global_rect().size.x);
    m->set_highlighted(selected_);
    const Gui* g = gui();
    m->popup_at(g ? g->pointer_position() : global_rect().end(), {0, 0});
    m->grab_focus();
}

void OptionButton::exit_tree() {
    // Leaving the tree does not take the menu along, so an open one is hidden here.
    if (PopupMenu* m = menu_.get()) m->hide();
    Button::exit_tree();
}

Vec2 OptionButton::content_minimum_size() const {
    Vec2 m = Button::content_minimum_size();
    // Room for the arrow, which is 10 wide and sits arrow_margin from the right edge, plus 2 to
    // spare. With a margin of 4 the button grows by 16.
    m.x += 12.0f + static_cast<float>(theme_constant("arrow_margin"));
    return m;
}

void OptionButton::draw_control() {
    Button::draw_control();
    // The drop-down arrow.
    const float x = size().x - static_cast<float>(theme_constant("arrow_margin")) - 10.0f, y = size().y * 0.5f;
    draw_polygon({{x, y - 3}, {x + 10, y - 3}, {x + 5, y + 3}}, theme_color("font_color"));
}

}  // namespace engine

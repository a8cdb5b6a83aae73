#include "game/ui/popup_layer.hpp"

#include <algorithm>

#include "engine/core/scene_tree.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/popup.hpp"
#include "game/core/errors.hpp"
#include "game/core/global.hpp"
#include "game/services.hpp"
#include "game/ui/bg.hpp"
#include "game/ui/choices.hpp"
#include "game/ui/pop.hpp"
#include "game/ui/unstoppable_popup.hpp"

namespace game {

PopupLayer::PopupLayer(std::string name) : engine::Control(std::move(name)) {
    set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    set_mouse_filter(engine::MouseFilter::Ignore);
    // The blur animations start while the battle is paused.
    set_process_mode(engine::ProcessMode::Always);
    bg_ = make_child<Bg>();
}

PopupLayer::~PopupLayer() = default;

void PopupLayer::ready() {
    engine::Control::ready();
    connect_popups();
    svc().global.less_effect_changed.connect(this, [this] { on_less_effect_changed(); });
    engine::Gui::of(*tree()).add_unhandled_input(this, [this](const engine::InputEvent& ev) { return on_unhandled(ev); });
}

void PopupLayer::connect_popups() {
    for (engine::Node* node : tree()->nodes_in_group(UnstoppablePopup::GROUP)) {
        auto* popup = dynamic_cast<engine::Popup*>(node);
        if (!popup) {
            Errors::log_error_message("popup layer: '" + node->path() + "' is in the group 'pop' but is no popup");
            continue;
        }
        engine::Weak<engine::Popup> weak(popup);
        popup->about_to_show.connect(this, [this, weak] {
            if (engine::Popup* p = weak.get()) check_count(p, true);
        });
        popup->popup_hidden.connect(this, [this, weak] {
            if (engine::Popup* p = weak.get()) check_count(p, false);
        });
    }
    for (const auto& child : children()) {
        if (auto* u = dynamic_cast<UnstoppablePopup*>(child.get())) u->pause_over.connect(this, [this] { pause_over(); });
        if (auto* c = dynamic_cast<Choices*>(child.get())) c->hiding.connect(this, [this](bool b) { on_hiding(b); });
    }
}

void PopupLayer::prune() {
    std::erase_if(showing_, [](const engine::Weak<engine::Popup>& w) { return !w.valid(); });
}

std::vector<engine::Popup*> PopupLayer::showing() const {
    std::vector<engine::Popup*> out;
    for (const auto& w : showing_)
        if (engine::Popup* p = w.get()) out.push_back(p);
    return out;
}

bool PopupLayer::is_showing(const engine::Popup* popup) const {
    return std::any_of(showing_.begin(), showing_.end(), [&](const auto& w) { return w.get() == popup; });
}

void PopupLayer::add_blur_ignore(engine::Popup* popup) {
    if (popup && !ignores_blur(popup)) blur_ignores_.emplace_back(popup);
}

bool PopupLayer::ignores_blur(const engine::Popup* popup) const {
    return std::any_of(blur_ignores_.begin(), blur_ignores_.end(), [&](const auto& w) { return w.get() == popup; });
}

void PopupLayer::check_count(engine::Popup* popup, bool shown) {
    prune();
    std::size_t n = 0;
    if (shown) {
        // Opening an open popup again announces it again: it is listed once, or the list
        // would never empty and the backdrop would stay.
        if (is_showing(popup)) return;
        showing_.emplace_back(popup);
        n = 1;
        // The newest popup is drawn over the others and hears the cancel key first, as it is
        // the one that takes the pointer: popups opened from another (the settings' save slots,
        // a confirmation) come out on top whatever their place among the layer's children.
        if (popup->parent() == this) move_child(popup, static_cast<int>(child_count()) - 1);
    } else {
        std::erase_if(showing_, [&](const auto& w) { return w.get() == popup; });
    }
    if (showing_.empty()) all_hide.emit();
    // The backdrop changes only when the first popup opens or the last one closes.
    if (showing_.size() > n || ignores_blur(popup)) return;
    if (!svc().global.less_effect) bg_->blur_bg(!showing_.empty());
}

void PopupLayer::more_blur() {
    if (!svc().global.less_effect) bg_->blur_to(bg_->full_blur);
}

void PopupLayer::less_blur() {
    if (!svc().global.less_effect) bg_->blur_to(Bg::LESS_BLUR);
}

void PopupLayer::on_less_effect_changed() {
    prune();
    bg_->show_now(!svc().global.less_effect && !showing_.empty());
}

bool PopupLayer::holds_pause() const {
    for (const auto& child : children()) {
        auto* u = dynamic_cast<UnstoppablePopup*>(child.get());
        if (u && u->is_visible()) return true;
    }
    return false;
}

void PopupLayer::pause_over() {
    if (holds_pause()) return;
    svc().global.pause(false);
    unpaused.emit();
}

bool PopupLayer::on_unhandled(const engine::InputEvent& ev) {
    const auto* touch = ev.as<engine::TouchEvent>();
    if (!touch || !touch->pressed) return false;
    prune();
    if (showing_.empty()) return false;
    // Only the newest popup is considered; one under it stays open.
    auto* newest = dynamic_cast<Pop*>(showing_.back().get());
    if (!newest || !newest->accept_cancel || !newest->is_visible()) return false;
    newest->press_close();
    return true;
}

}  // namespace game

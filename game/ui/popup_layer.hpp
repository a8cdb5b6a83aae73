#pragma once
#include <string>
#include <vector>

#include "engine/core/node.hpp"
#include "engine/core/signal.hpp"
#include "engine/ui/control.hpp"

namespace engine {
class Popup;
}

namespace game {

class Bg;

// The HUD's container of popups. It keeps the list of open popups in the order they opened,
// blurs the backdrop behind them while any is open, closes the newest one on a tap outside it on
// touch screens, and holds the resume rule of the battle: when a popup of the layer closes and
// none of its direct children is still open, the tree is un-paused.
//
// Put the popups in as children before the layer enters the tree: when it is ready it connects
// to every member of the group "pop" then in the tree (its own popups, and the keyword tooltip),
// to pause_over of its direct children and to hiding of its choice popups.
class PopupLayer : public engine::Control {
public:
    explicit PopupLayer(std::string name = "PopupLayer");
    ~PopupLayer() override;

    // The open popups, oldest first (entries whose popup was freed are dropped as found).
    std::vector<engine::Popup*> showing() const;
    bool is_showing(const engine::Popup* popup) const;
    // Popups whose opening or closing never changes the backdrop.
    void add_blur_ignore(engine::Popup* popup);
    bool ignores_blur(const engine::Popup* popup) const;

    Bg* bg() const { return bg_; }

    // A popup opened (shown) or closed: keeps the list and the backdrop.
    void check_count(engine::Popup* popup, bool shown);
    // The backdrop to full blur, or down to a trace (the choice popup's cards dimmed).
    void more_blur();
    void less_blur();
    void on_hiding(bool b) {
        if (b) less_blur();
        else more_blur();
    }

    // The HUD's half of the pause rule: when no UnstoppablePopup among the direct children is
    // visible, un-pause the tree and emit unpaused (the HUD steps its speed button off pause).
    void pause_over();
    // An UnstoppablePopup among the direct children is open, so the battle stays paused.
    bool holds_pause() const;

    engine::Signal<> all_hide;  // the list became empty
    engine::Signal<> unpaused;  // pause_over un-paused the tree

protected:
    void ready() override;

private:
    void connect_popups();
    bool on_unhandled(const engine::InputEvent& ev);
    void on_less_effect_changed();
    void prune();

    Bg* bg_ = nullptr;
    std::vector<engine::Weak<engine::Popup>> showing_;
    std::vector<engine::Weak<engine::Popup>> blur_ignores_;
};

}  // namespace game

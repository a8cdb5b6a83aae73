#pragma once
#include <string>
#include <string_view>

#include "engine/core/signal.hpp"
#include "engine/resources/texture_table.hpp"
#include "engine/ui/panel_container.hpp"

namespace engine {
class Button;
class RichTextLabel;
}  // namespace engine

namespace game {

// The panel of the node selected in a tree view: its title, what it does and the learn button
// with the price.
class NodeInfo : public engine::PanelContainer {
public:
    explicit NodeInfo(std::string name = "NodeInfo");

    // The button shows unless the node is learned (and cannot be bought again); it is disabled
    // when the player cannot pay.
    void show_info(std::string_view title, std::string_view description, std::string_view price, bool can_afford,
                   bool learned, bool force_learn = false);
    void show_button(bool b);
    void set_price_icon(engine::TextureId icon);

    engine::RichTextLabel* title() const { return title_; }
    engine::RichTextLabel* description() const { return description_; }
    engine::Button* button() const { return button_; }

    engine::Signal<> learn;

private:
    engine::RichTextLabel* title_ = nullptr;
    engine::RichTextLabel* description_ = nullptr;
    engine::Button* button_ = nullptr;
};

}  // namespace game

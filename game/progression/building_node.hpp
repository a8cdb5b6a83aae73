#pragma once
#include <memory>
#include <string>

#include "engine/core/signal.hpp"
#include "engine/math/color.hpp"
#include "engine/scene/node2d.hpp"

namespace engine {
class Label;
class Sprite2D;
class Tween;
}  // namespace engine

namespace game {

class Clickable;

// A building or statue on the town map: its picture (a dark silhouette while locked), its name
// and level, a fade-in when it first appears, and a click that asks for its popup. The node's
// position is the building's bottom centre.
class BuildingNode : public engine::Node2D {
public:
    static constexpr float CLICK_ALPHA = 0.8f;
    static constexpr double FADE_IN = 3.0;
    static constexpr float DEFAULT_SCALE = 5.0f;
    static constexpr std::string_view GROUP = "buildings";
    static constexpr std::string_view DEFAULT_ICON = "art/ui/logo.png";

    explicit BuildingNode(std::string building_name = {}, std::string name = "BuildingNode");

    std::string building_name;
    float sprite_scale = DEFAULT_SCALE;
    bool change_with_season = true;  // the season colouring may tint this sprite

    // The picture of a building: its icon's file when there is one, else by its key; the default
    // icon (with a warning) when neither exists.
    static std::string texture_path(std::string_view key);

    // Visibility, label and silhouette from the building's state; a building that becomes
    // shown fades in.
    void refresh();
    // The click of its area.
    void press() { building_pressed.emit(building_name); }

    engine::Sprite2D* sprite() const { return sprite_; }
    engine::Label* label() const { return label_; }
    Clickable* clickable() const { return clickable_; }
    engine::Color color() const { return color_; }
    bool silhouette() const { return silhouette_; }

    engine::Signal<std::string> building_pressed;

protected:
    void enter_tree() override;

private:
    engine::Sprite2D* sprite_ = nullptr;
    engine::Label* label_ = nullptr;
    Clickable* clickable_ = nullptr;
    engine::Color color_ = engine::colors::kWhite;
    bool silhouette_ = false;
    bool placed_ = false;
    std::shared_ptr<engine::Tween> fade_;
};

}  // namespace game

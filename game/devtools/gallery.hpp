#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vec2.hpp"
#include "engine/scene/node2d.hpp"

namespace engine {
class Camera2D;
class CanvasLayer;
class CheckBox;
class GridContainer;
class Tween;
}  // namespace engine

namespace game {

class Character;

// Every character of the game side by side, standing still with their collision areas, and the
// damage-number styles, for checking art and animations in test mode.
class Gallery : public engine::Node2D {
public:
    enum class Group { Heroes, Monsters, RareMonsters, Bosses, SinBosses, Mobs };
    struct Row {
        Group group;
        engine::Vec2 origin;
    };
    static constexpr std::array<Row, 6> ROWS = {{
        {Group::Heroes, {80.0f, 250.0f}},
        {Group::Monsters, {80.0f, 330.0f}},
        {Group::RareMonsters, {80.0f, 510.0f}},
        {Group::Bosses, {160.0f, 690.0f}},
        {Group::SinBosses, {160.0f, 1000.0f}},
        {Group::Mobs, {60.0f, 130.0f}},
    }};
    static constexpr float ELITE_SPACING = 1.5f;
    static constexpr float ZOOM_OUT = 1.25f;
    static constexpr float ZOOM_IN = 0.8f;
    static constexpr double CAMERA_TIME = 0.3;
    static constexpr std::string_view SAMPLE = "-100!";
    // The buttons of the group play the animation their text names on every character.
    static constexpr std::string_view BUTTON_GROUP = "gallery_button";
    static constexpr std::array<std::string_view, 5> ANIMATIONS = {"idle", "walk", "attack0", "super_attack", "die"};

    explicit Gallery(std::string name = "Gallery");
    ~Gallery() override;

    // Removes the shown characters and makes them again.
    void build();
    void set_elite(bool on);
    bool elite() const { return elite_; }
    // Every character turns to face the other way.
    void flip();
    // The camera's offset and zoom × factor, or back to offset 0 and zoom 1, over 0.3 s.
    void zoom(float factor);
    void reset_camera();
    void drag(engine::Vec2 relative);
    // Plays an animation on every character, forced.
    void play_all(std::string_view animation);
    void exit();

    // The characters of one group, in catalogue order.
    std::vector<Character*> shown(Group group) const;
    engine::Camera2D* camera() const { return camera_; }
    engine::GridContainer* samples() const { return samples_; }

protected:
    void ready() override;

private:
    std::unique_ptr<Character> make(Group group, const std::string& key) const;
    void tween_camera(engine::Vec2 offset, engine::Vec2 zoom);

    bool elite_ = false;
    std::vector<std::pair<Group, Character*>> characters_;
    engine::Node2D* holder_ = nullptr;
    engine::Camera2D* camera_ = nullptr;
    engine::CanvasLayer* ui_ = nullptr;
    engine::GridContainer* samples_ = nullptr;
    engine::CheckBox* elite_box_ = nullptr;
    std::shared_ptr<engine::Tween> tween_;
};

}  // namespace game

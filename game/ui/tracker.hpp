#pragma once
#include <cstddef>
#include <string>

#include "engine/render/draw_list.hpp"
#include "engine/scene/line_2d.hpp"

namespace engine {
class Sprite2D;
}

namespace game {

// A short trail behind a moving icon (the flying currency icons): the line remembers the icon's
// last positions.
class Tracker : public engine::Line2D {
public:
    explicit Tracker(std::string name = "Tracker");

    std::size_t max_count = 20;

    // Places the icon there, then adds a point every frame and shows the line.
    void start(engine::Vec2 position);
    // Sets the icon's picture, stops adding points and hides the line.
    void init_texture(engine::TextureId texture);
    void clear() { clear_points(); }
    // Adds one point, dropping the oldest beyond max_count.
    void add_point(engine::Vec2 point);
    std::size_t count() const { return points().size(); }
    void set_icon_scale(engine::Vec2 s);
    bool tracking() const { return tracking_; }

    engine::Sprite2D* sprite() const { return sprite_; }

protected:
    void process(double delta) override;

private:
    engine::Sprite2D* sprite_ = nullptr;
    bool tracking_ = false;
};

}  // namespace game

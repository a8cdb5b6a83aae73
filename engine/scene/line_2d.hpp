#pragma once
#include <vector>

#include "engine/scene/node2d.hpp"

namespace engine {

// A polyline through points in the node's space (paths, trails, debug lines).
class Line2D : public Node2D {
public:
    using Node2D::Node2D;

    void set_points(std::vector<Vec2> points);
    const std::vector<Vec2>& points() const { return points_; }
    void add_point(Vec2 p);
    void remove_point(std::size_t index);
    void clear_points();
    // Keeps at most `n` points, dropping the oldest first (a trail); 0 keeps all.
    void set_max_points(std::size_t n);
    std::size_t max_points() const { return max_points_; }

    void set_width(float w);
    float width() const { return width_; }
    void set_color(Color c);
    Color color() const { return color_; }
    void set_closed(bool on);
    bool closed() const { return closed_; }
    void set_antialiased(bool on);
    bool antialiased() const { return antialiased_; }

protected:
    void draw() override;

private:
    void trim();

    std::vector<Vec2> points_;
    std::size_t max_points_ = 0;
    Color color_;
    float width_ = 2.0f;
    bool closed_ = false;
    bool antialiased_ = true;
};

}  // namespace engine

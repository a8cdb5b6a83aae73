#pragma once
#include <initializer_list>
#include <vector>

#include "engine/math/color.hpp"

namespace engine {

// Colour stops over 0..1, blended linearly (particle colour ramps). No stops: white.
class Gradient {
public:
    struct Stop {
        float offset;
        Color color;
    };
    Gradient() = default;
    Gradient(std::initializer_list<Stop> stops);

    void add_stop(float offset, Color color);  // kept sorted by offset
    const std::vector<Stop>& stops() const { return stops_; }
    bool empty() const { return stops_.empty(); }
    Color sample(float offset) const;

private:
    std::vector<Stop> stops_;
};

}  // namespace engine

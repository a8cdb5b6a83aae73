#pragma once
#include <array>
#include <string>

#include "engine/ui/box_container.hpp"

namespace game {

// A hero's rank as a row of five stars; each star's level (its picture frame) rises in turn, so
// rank 7 shows two stars of level 2 and three of level 1.
class Stars : public engine::HBoxContainer {
public:
    static constexpr int COUNT = 5;
    static constexpr int LEVELS = 6;  // star pictures: empty, then five ever rarer looks

    explicit Stars(std::string name = "Stars");

    void set_star_size(float s);
    float star_size() const { return star_size_; }
    // Star i shows level count div 5, plus one while i < count mod 5. With the animation the star
    // raised last flashes in from three times its size.
    void show_stars(int count, bool show_animation = false);
    const std::array<int, COUNT>& frames() const { return frames_; }
    // The star that flashed in (-1 when none), for the layout and tests.
    int animated_star() const { return animated_; }

private:
    float star_size_ = 28.0f;
    std::array<int, COUNT> frames_{};
    int animated_ = -1;
};

}  // namespace game

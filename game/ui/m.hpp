#pragma once
#include <string>

#include "engine/os/os.hpp"
#include "engine/ui/margin_container.hpp"

namespace game {

// A margin box that keeps its content out of a phone's notch: its margins widen by the screen's
// unsafe edges (at most 40 px, only at the sides), rechecked every second on phones and tablets.
class M : public engine::MarginContainer {
public:
    static constexpr double CHECK_INTERVAL = 1.0;
    static constexpr bool CHECK_HORIZONTAL = true;
    static constexpr bool CHECK_VERTICAL = false;
    static constexpr float MAX_INSET = 40.0f;

    explicit M(std::string name = "M");

    // Applies the current safe area to the remembered margins.
    void handle_safe_area();

protected:
    void ready() override;
    void process(double delta) override;

private:
    engine::Os::SafeArea safe_;
    engine::Vec2i window_;
    float base_[4] = {0, 0, 0, 0};
    double clock_ = 0.0;
};

}  // namespace game

#pragma once
#include <string>

#include "engine/scene/canvas_item.hpp"

namespace game {

// A right-aligned status line for debug runs: "<mode>|FPS<fps>|<seconds since start>".
class DebugLabel : public engine::CanvasItem {
public:
    // Where the numbers come from; the scene tree unless a test hands in its own.
    struct Clock {
        virtual ~Clock() = default;
        virtual double frames_per_second() const = 0;
        virtual double seconds_since_start() const = 0;
    };

    DebugLabel();
    explicit DebugLabel(const Clock* clock);

    const std::string& text() const { return text_; }
    bool right_aligned() const { return right_aligned_; }
    int font_size = 14;

protected:
    void enter_tree() override;
    void process(double delta) override;
    void draw() override;

private:
    const Clock* clock_ = nullptr;
    std::string text_;
    bool right_aligned_ = false;
};

}  // namespace game

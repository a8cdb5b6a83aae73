#pragma once
#include <memory>
#include <string>

#include "engine/core/signal.hpp"
#include "game/ui/segment.hpp"

namespace game {

// A bar made of units that are spent and refilled: the ammunition of fighters whose skill uses
// ammunition, and the armour pips. Lines divide the filled units.
class SegmentProgress : public Segment {
public:
    static constexpr float PADDING = 1.0f;
    static constexpr double RELOAD_ALPHA = 0.7;

    explicit SegmentProgress(std::string name = "SegmentProgress");

    engine::Color divider_color = engine::colors::kWhite;

    // units segments in that fill colour, fully opaque; the count stays.
    void init(int units, engine::Color color);
    // At least 1: a bar of no units has no fraction to show (logged, 1 is used).
    void set_max_count(int units);
    int max_count() const { return max_count_; }
    void set_count(int c);
    int count() const { return count_; }
    void cost(int c);
    void cost_all() { set_count(0); }
    // Refills from the current count to max_count over d x (max_count - count) / max_count s,
    // drawn at 70 % opacity; then reload_completed. A full bar reports at once.
    void reload(double d);
    bool reloading() const;

    engine::Signal<> reload_completed;

protected:
    void draw_control() override;

private:
    void finish_reload();

    int max_count_ = 1;
    int count_ = 0;
    std::shared_ptr<engine::Tween> reload_;
};

}  // namespace game

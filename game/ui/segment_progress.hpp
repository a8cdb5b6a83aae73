#pragma once
#include <string>

#include "engine/core/signal.hpp"
#include "engine/math/color.hpp"
#include "engine/ui/control.hpp"

namespace game {

// A bar cut into segments: the ammunition bar and the armour pip row. A reload counts up one
// segment at a time, linearly, so a refill from half full takes half the full reload time.
class SegmentProgress : public engine::Control {
public:
    static constexpr float RELOAD_ALPHA = 0.7f;

    explicit SegmentProgress(std::string name = "SegmentProgress");

    // c segments in that colour, full opacity; the count is left as it is.
    void init(int c, engine::Color color);
    int count() const { return count_; }
    // Clamped to [0, max_count].
    void set_count(int c);
    int max_count() const { return max_count_; }
    engine::Color color() const { return color_; }
    // The shown share: count / max_count (0 without segments).
    double ratio() const;

    void cost(int c);
    void cost_all() { set_count(0); }
    // Stops a refill in progress and counts up to max_count over d × missing / all seconds, then
    // emits reload_completed. Already full (or no segments): completes at once.
    void reload(double d);
    bool is_reloading() const { return reloading_; }
    void stop_reload();
    // Seconds left of the running refill.
    double reload_left() const;

    engine::Signal<> reload_completed;

protected:
    void process(double delta) override;
    void draw_control() override;

private:
    void finish_reload();

    int count_ = 0;
    int max_count_ = 0;
    engine::Color color_ = engine::colors::kWhite;
    bool reloading_ = false;
    double fill_ = 0.0;  // counted segments, fractional while refilling
    double rate_ = 0.0;  // segments per second
};

}  // namespace game

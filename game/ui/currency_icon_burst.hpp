#pragma once
#include <string_view>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/scene/node2d.hpp"
#include "engine/time/easing.hpp"
#include "game/core/recyclable.hpp"

namespace game {

class Pool;
class Tracker;

// A burst of currency icons flying from where a gain happened to its HUD counter. Pooled under
// "Currency Icon"; it returns itself to the pool when the icons arrive.
class CurrencyIconBurst : public engine::Node2D, public Recyclable {
public:
    static constexpr double DURATION = 0.6;
    static constexpr int MAX_ICONS = 20;
    static constexpr std::string_view NOT_IN_TREE = "currency icons not inside tree";

    CurrencyIconBurst();

    // Gives the pool its scene when it has none yet.
    static void register_scene(Pool& pool);

    // Flies the whole part of min(20, amount) icons from `from` to `target` (screen points).
    // Outside the scene tree it warns and finishes at once.
    void move_to(engine::Vec2 from, engine::Vec2 target, double amount, std::string_view texture, bool is_ruby = false);

    engine::Signal<> finished;

    // Icons flying in the current burst.
    int icon_count() const { return active_; }
    // Every icon the effect keeps, flying or idle (kept between uses).
    const std::vector<Tracker*>& icons() const { return trackers_; }
    bool flying() const { return flying_; }
    float start_scale() const { return start_scale_; }

    void recycle() override;

protected:
    void process(double delta) override;

private:
    struct Flight {
        engine::Vec2 from;
        double time_x = DURATION;
        double time_y = DURATION;
        engine::TransitionType trans_x = engine::TransitionType::Linear;
        engine::TransitionType trans_y = engine::TransitionType::Linear;
        engine::EaseType ease_x = engine::EaseType::Out;
        engine::EaseType ease_y = engine::EaseType::Out;
    };
    void finish();
    void place_icons();

    std::vector<Tracker*> trackers_;
    std::vector<Flight> flights_;
    int active_ = 0;
    engine::Vec2 target_;
    float size_scale_ = 1.0f;  // the texture's pixels to the icon's base size
    double elapsed_ = 0.0;
    float start_scale_ = 2.5f;
    bool flying_ = false;
};

}  // namespace game

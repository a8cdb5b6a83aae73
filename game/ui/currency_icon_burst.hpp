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

    int icon_count() const { return static_cast<int>(icons_.size()); }
    bool flying() const { return flying_; }
    float start_scale() const { return start_scale_; }

    void recycle() override;

protected:
    void process(double delta) override;
    void draw() override;

private:
    struct Icon {
        engine::Vec2 from;
        engine::TransitionType trans;
        engine::EaseType ease;
    };
    void finish();
    engine::Vec2 icon_position(const Icon& icon) const;

    std::vector<Icon> icons_;
    engine::Vec2 target_;
    engine::TextureId texture_{};
    double elapsed_ = 0.0;
    float start_scale_ = 2.5f;
    bool flying_ = false;
};

}  // namespace game

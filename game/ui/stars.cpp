/*
 * Draws rank stars from code and deals a rank out over a row of them. The constructor makes COUNT
 * star pictures and show_stars() turns a count into a level for each, keeps the levels in frames_
 * and hands them to the pictures, which redraw themselves. When asked, it also lays a shrinking
 * copy over the star raised last. The row's direct star children must stay COUNT in number,
 * because their order is the index into frames_.
 */
#include "game/ui/stars.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/time/tween.hpp"
#include "game/core/global.hpp"
#include "game/services.hpp"

namespace game {

namespace {

// Fill and rim per star level: an empty socket, then bronze, silver, gold, ruby and prism.
constexpr std::array<engine::Color, Stars::LEVELS> kFill = {{
    {0.22f, 0.18f, 0.24f, 0.9f},
    {0.85f, 0.55f, 0.3f, 1.0f},
    {0.84f, 0.88f, 0.95f, 1.0f},
    {1.0f, 0.84f, 0.29f, 1.0f},
    {1.0f, 0.35f, 0.3f, 1.0f},
    {0.7f, 0.5f, 1.0f, 1.0f},
}};
// The rim has one colour for each level; only the fill changes with the frame.
constexpr engine::Color kRim{0.11f, 0.08f, 0.13f, 1.0f};

// One star picture; its frame is its level.
class StarPicture : public engine::Control {
public:
    StarPicture() : engine::Control("Star") { set_mouse_filter(engine::MouseFilter::Ignore); }
    void set_frame(int f) {
        // The clamp keeps frame_ a valid index into kFill, so a level above 5 is drawn as level 5
        // and a negative one as the empty socket.
        frame_ = std::clamp(f, 0, Stars::LEVELS - 1);
        queue_redraw();
    }
    int frame() const { return frame_; }

protected:
    void draw_control() override {
        const engine::Vec2 c = size() * 0.5f;
        const float r = std::min(size().x, size().y) * 0.5f;
        std::vector<engine::Vec2> outer, inner;
        // Ten points, 36 degrees apart, start straight up; even ones are tips at full radius, odd
        // ones notches at 0.45 of it. A 28 pixel star has r = 14: rim tips at 14 and notches at
        // 6.3, fill tips at 11 and notches at 4.95, so the rim shows around the fill.
        for (int i = 0; i < 10; ++i) {
            const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
            const float k = (i % 2 == 0) ? 1.0f : 0.45f;
            outer.push_back(c + engine::Vec2{static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))} * (r * k));
            inner.push_back(c + engine::Vec2{static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))} * ((r - 3.0f) * k));
        }
        draw_polygon(outer, kRim);
        const engine::Color fill = kFill[static_cast<std::size_t>(frame_)];
        // One colour per corner: those above the centre are mixed 35% towards white with the
        // fill's own alpha, so the empty socket stays translucent.
        std::vector<engine::Color> shade(inner.size(), fill);
        for (std::size_t i = 0; i < inner.size(); ++i)
            if (inner[i].y < c.y) shade[i] = fill.lerp(engine::Color{1, 1, 1, fill.a}, 0.35f);  // lit from above
        draw_polygon(inner, fill, shade);
    }

private:
    int frame_ = 0;
};

}  // namespace

Stars::Stars(std::string name) : engine::HBoxContainer(std::move(name)) {
    add_theme_constant_override("separation", 0);
    set_mouse_filter(engine::MouseFilter::Ignore);
    for (int i = 0; i < COUNT; ++i) make_child<StarPicture>();
    set_star_size(star_size_);
}

void Stars::set_star_size(float s) {
    star_size_ = s;
    // Only direct children are resized; a shrinking copy is a child of its star and keeps the size
    // it was given.
    for (const auto& child : children())
        if (auto* star = dynamic_cast<StarPicture*>(child.get())) star->set_custom_minimum_size({s, s});
}

void Stars::show_stars(int count, bool show_animation) {
    count = std::max(count, 0);
    // A count of 13 gives base 2 and extra 3, so the levels are 3, 3, 3, 2, 2.
    const int base = count / COUNT, extra = count % COUNT;
    int i = 0;
    animated_ = -1;
    for (const auto& child : children()) {
        auto* star = dynamic_cast<StarPicture*>(child.get());
        if (!star) continue;
        frames_[static_cast<std::size_t>(i)] = i < extra ? base + 1 : base;
        star->set_frame(frames_[static_cast<std::size_t>(i)]);
        // Picks the star raised last: extra 3 matches i = 2, and extra 0 matches i = 4, since a
        // full round ends on the fifth star.
        if (show_animation && extra == (i + 1) % COUNT) {
            animated_ = i;
            // A copy of the star over it, three times its size, shrinks onto it and goes.
            auto* copy = star->make_child<StarPicture>();
            copy->set_frame(star->frame());
            copy->set_size({star_size_, star_size_});
            // The pivot in the middle makes the copy shrink onto the star's centre instead of its
            // corner.
            copy->set_pivot_offset({star_size_ * 0.5f, star_size_ * 0.5f});
            copy->set_scale({3, 3});
            const double d = has_services() ? svc().global.normal_anim_duration() : Global::ANIM_DURATION;
            auto tween = engine::create_tween(copy);
            tween->tween_property<engine::Vec2>([copy](engine::Vec2 v) { copy->set_scale(v); }, {3, 3}, {1, 1}, d);
            tween->tween_callback([copy] { copy->queue_free(); });
        }
        ++i;
    }
}

}  // namespace game

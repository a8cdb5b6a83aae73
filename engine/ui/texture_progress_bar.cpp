/*
 * Draws a bar as up to three stacked pictures: under, the filled part of progress, then over.
 * set_range and set_value keep the value inside the range, and draw_control turns its ratio into a
 * matching cut of the target and the source rectangle. A texture id of 0 skips that layer.
 */
#include "engine/ui/texture_progress_bar.hpp"

#include <algorithm>

#include "engine/resources/texture_table.hpp"

namespace engine {
namespace {
Vec2 size_of(TextureId t) {
    const TextureInfo* info = textures().info(t);
    return info ? Vec2{static_cast<float>(info->width), static_cast<float>(info->height)} : Vec2{};
}
}  // namespace

TextureProgressBar::TextureProgressBar(std::string name) : Control(std::move(name)) { set_mouse_filter(MouseFilter::Pass); }

void TextureProgressBar::set_textures(TextureId under, TextureId progress, TextureId over) {
    under_ = under;
    progress_ = progress;
    over_ = over;
    update_minimum_size();
}

void TextureProgressBar::set_tints(Color under, Color progress, Color over) {
    tint_under_ = under;
    tint_progress_ = progress;
    tint_over_ = over;
    queue_redraw();
}

// The ends may come in either order: (10, 0) is stored as 0 to 10. They are ordered before
// set_value runs because std::clamp needs low <= high. A value of 5 becomes 3 under a range of 0
// to 3, and widening the range later does not bring the 5 back.
void TextureProgressBar::set_range(double min, double max) {
    min_ = std::min(min, max);
    max_ = std::max(min, max);
    set_value(value_);
}

void TextureProgressBar::set_value(double v) {
    value_ = std::clamp(v, min_, max_);
    queue_redraw();
}

// The largest of the three pictures on each axis; one without texture info counts as zero.
Vec2 TextureProgressBar::content_minimum_size() const {
    const Vec2 a = size_of(under_), b = size_of(progress_), c = size_of(over_);
    return {std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y})};
}

void TextureProgressBar::draw_control() {
    const Rect2 all({}, size());
    if (under_) draw_texture_rect_region(under_, all, {}, tint_under_);
    if (progress_) {
        const Vec2 ts = size_of(progress_);
        const auto r = static_cast<float>(ratio());
        // Both rectangles are cut by the same fraction, so the picture is uncovered rather than
        // squeezed. RightToLeft at 0.25 on a 200 wide control with a 100 wide picture draws source
        // x 75 to 100 at x 150 to 200.
        Rect2 dst = all, src{{}, ts};
        switch (fill_) {
            case FillMode::LeftToRight:
                dst.size.x *= r;
                src.size.x *= r;
                break;
            case FillMode::RightToLeft:
                dst.position.x = all.size.x * (1 - r);
                dst.size.x *= r;
                src.position.x = ts.x * (1 - r);
                src.size.x *= r;
                break;
            case FillMode::TopToBottom:
                dst.size.y *= r;
                src.size.y *= r;
                break;
            case FillMode::BottomToTop:
                dst.position.y = all.size.y * (1 - r);
                dst.size.y *= r;
                src.position.y = ts.y * (1 - r);
                src.size.y *= r;
                break;
        }
        if (r > 0) draw_texture_rect_region(progress_, dst, src, tint_progress_);
    }
    if (over_) draw_texture_rect_region(over_, all, {}, tint_over_);
}

}  // namespace engine

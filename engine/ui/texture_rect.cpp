/*
 * Draws a texture, or a region of one, fitted to the control by the stretch mode, with optional
 * outline and colour swaps. Setters store state and ask for a redraw or a new minimum size;
 * draw_control works out the target and source rectangles from it. Flags and swaps are attached to
 * the last draw item, so each must directly follow the draw it belongs to.
 */
#include "engine/ui/texture_rect.hpp"

#include <algorithm>
#include <cmath>

#include "engine/resources/texture_table.hpp"

namespace engine {

TextureRect::TextureRect(TextureId texture, std::string name) : Control(std::move(name)), texture_(texture) {
    set_mouse_filter(MouseFilter::Pass);
}

void TextureRect::set_texture(TextureId t) {
    texture_ = t;
    update_minimum_size();
}
void TextureRect::set_region(const Rect2& r) {
    region_ = r;
    update_minimum_size();
}
void TextureRect::set_stretch(Stretch s) {
    stretch_ = s;
    queue_redraw();
}
void TextureRect::set_expand(bool on) {
    expand_ = on;
    update_minimum_size();
}
void TextureRect::set_flip(bool h, bool v) {
    flip_h_ = h;
    flip_v_ = v;
    queue_redraw();
}
void TextureRect::set_nearest_filter(bool on) {
    nearest_ = on;
    queue_redraw();
}

void TextureRect::set_outline(float width, Color color) {
    outline_ = std::max(0.0f, width);
    outline_color_ = color;
    queue_redraw();
}

// A region with a size wins without asking the texture table; with neither a region nor texture
// info the size is zero and nothing is drawn.
Vec2 TextureRect::texture_size() const {
    if (region_.size != Vec2{}) return region_.size;
    const TextureInfo* info = textures().info(texture_);
    return info ? Vec2{static_cast<float>(info->width), static_cast<float>(info->height)} : Vec2{};
}

void TextureRect::set_color_swaps(std::vector<ColorSwap> swaps) {
    swaps_ = std::move(swaps);
    queue_redraw();
}

void TextureRect::set_swap_color(std::size_t index, Color to) {
    if (index >= swaps_.size()) return;
    swaps_[index].to = to;
    queue_redraw();
}

void TextureRect::set_swap_amount(float amount) {
    swap_amount_ = std::clamp(amount, 0.0f, 1.0f);
    queue_redraw();
}

void TextureRect::draw_control() {
    if (!texture_) return;
    const Vec2 ts = texture_size();
    if (ts.x <= 0 || ts.y <= 0) return;
    Rect2 dst({}, size());
    Rect2 src = region_;
    switch (stretch_) {
        case Stretch::Scale: break;
        case Stretch::Keep: dst.size = ts; break;
        // A picture larger than the control gets a negative offset and sticks out evenly: 100 wide
        // in 40 starts at -30.
        case Stretch::KeepCentered: dst = {(size() - ts) * 0.5f, ts}; break;
        case Stretch::KeepAspect:
        case Stretch::KeepAspectCentered: {
            // The smaller factor keeps the whole picture inside: 100x50 in 200x200 gives k = 2 and
            // a size of 200x100, centred at y 50.
            const float k = std::min(size().x / ts.x, size().y / ts.y);
            dst.size = ts * k;
            if (stretch_ == Stretch::KeepAspectCentered) dst.position = (size() - dst.size) * 0.5f;
            break;
        }
        case Stretch::KeepAspectCovered: {
            // Fill the control; cut the picture's overflow from the source region.
            const float k = std::max(size().x / ts.x, size().y / ts.y);
            // The visible part in texture units: 100x50 in 100x100 gives k = 2, so 50x50 is shown,
            // starting 25 in from the left of the region.
            const Vec2 shown = size() / k;
            const Vec2 base = region_.size != Vec2{} ? region_.position : Vec2{};
            src = {base + (ts - shown) * 0.5f, shown};
            break;
        }
    }
    if (outline_ > 0.0f && outline_color_.a > 0.0f) {
        // Eight copies of the silhouette around the picture make its outline.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                if (dx == 0 && dy == 0) continue;
                // Drawn before the picture, which then covers the middle and leaves the rim. The
                // copies reach outline_ beyond the target rectangle on each side.
                const Rect2 at{dst.position + Vec2{float(dx), float(dy)} * outline_, dst.size};
                draw_texture_rect_region(texture_, at, src, outline_color_, flip_h_, flip_v_);
                last_draw_item().flags |= kDrawSilhouette | (nearest_ ? kDrawNearest : 0);
            }
    }
    draw_texture_rect_region(texture_, dst, src, colors::kWhite, flip_h_, flip_v_);
    if (nearest_) last_draw_item().flags |= kDrawNearest;
    if (!swaps_.empty() && swap_amount_ > 0.0f) {
        // Scaling a copy keeps the entries' own amounts intact; scaling swaps_ itself would shrink
        // them further at each draw.
        drawn_swaps_ = swaps_;
        for (ColorSwap& s : drawn_swaps_) s.amount *= swap_amount_;
        set_last_color_swap(drawn_swaps_);
    }
}

}  // namespace engine

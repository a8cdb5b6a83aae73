#pragma once
#include <vector>

#include "engine/ui/control.hpp"

namespace engine {

// A picture: a texture or a region of a sprite sheet, stretched or kept in proportion, and
// optionally drawn with nearest filtering (pixel art).
class TextureRect : public Control {
public:
    enum class Stretch : std::uint8_t { Scale, Keep, KeepCentered, KeepAspect, KeepAspectCentered, KeepAspectCovered };

    explicit TextureRect(TextureId texture = 0, std::string name = "TextureRect");

    void set_texture(TextureId t);
    TextureId texture() const { return texture_; }
    // Part of the texture shown (a frame of a sheet); size 0 shows the whole texture.
    void set_region(const Rect2& r);
    const Rect2& region() const { return region_; }
    void set_stretch(Stretch s);
    // When on, the minimum size ignores the picture's size (the layout decides).
    void set_expand(bool on);
    void set_flip(bool h, bool v);
    void set_nearest_filter(bool on);
    bool nearest_filter() const { return nearest_; }
    Vec2 texture_size() const;  // of the region, or the whole texture
    // An outline of the picture's shape, `width` pixels wide (0: none); tweens may drive it.
    void set_outline(float width, Color color);
    float outline_width() const { return outline_; }
    // Colours of the picture replaced by others (a hero's recoloured portrait). The amount
    // (0 .. 1) scales every entry's own and, like each entry's target colour, can be tweened.
    void set_color_swaps(std::vector<ColorSwap> swaps);
    const std::vector<ColorSwap>& color_swaps() const { return swaps_; }
    void set_swap_color(std::size_t index, Color to);  // out of range: nothing
    void set_swap_amount(float amount);
    float swap_amount() const { return swap_amount_; }

    std::string_view theme_type() const override { return "TextureRect"; }

protected:
    Vec2 content_minimum_size() const override { return expand_ ? Vec2{} : texture_size(); }
    void draw_control() override;

private:
    TextureId texture_ = 0;
    Rect2 region_;
    Stretch stretch_ = Stretch::Scale;
    bool expand_ = false;
    bool flip_h_ = false, flip_v_ = false;
    bool nearest_ = false;
    float outline_ = 0.0f;
    Color outline_color_ = colors::kWhite;
    std::vector<ColorSwap> swaps_;
    std::vector<ColorSwap> drawn_swaps_;
    float swap_amount_ = 1.0f;
};

}  // namespace engine

/*
 * Picks a picture for the button's draw mode and stretches it over the control. The normal picture
 * stands in for missing ones and alone sets the minimum size, so changing state does not move the
 * layout.
 */
#include "engine/ui/texture_button.hpp"

#include "engine/resources/texture_table.hpp"

namespace engine {

void TextureButton::set_texture_normal(TextureId t) {
    normal_ = t;
    update_minimum_size();
}

TextureId TextureButton::current_texture() const {
    switch (draw_mode()) {
        case DrawMode::Disabled: return disabled_tex_ ? disabled_tex_ : normal_;
        case DrawMode::Pressed:
        case DrawMode::HoverPressed: return pressed_tex_ ? pressed_tex_ : normal_;
        case DrawMode::Hover: return hover_tex_ ? hover_tex_ : normal_;
        case DrawMode::Normal: break;
    }
    return normal_;
}

Vec2 TextureButton::content_minimum_size() const {
    if (ignore_size_) return {};
    const TextureInfo* info = textures().info(normal_);
    return info ? Vec2{static_cast<float>(info->width), static_cast<float>(info->height)} : Vec2{};
}

// Without a picture for the state nothing is drawn, not even the focus picture.
void TextureButton::draw_control() {
    const TextureId t = current_texture();
    if (!t) return;
    // Dimming applies only when the normal picture stands in; a disabled picture of its own is
    // drawn untinted.
    const bool dim = draw_mode() == DrawMode::Disabled && !disabled_tex_;
    draw_texture_rect_region(t, Rect2({}, size()), {}, dim ? Color{0.6f, 0.6f, 0.6f, 0.7f} : colors::kWhite);
    if (focused_tex_ && has_focus()) draw_texture_rect_region(focused_tex_, Rect2({}, size()), {});
}

}  // namespace engine

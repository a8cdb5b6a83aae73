#pragma once
#include "engine/ui/base_button.hpp"

namespace engine {

// A button drawn with one picture per state; states without a picture use the normal one
// (disabled: dimmed).
class TextureButton : public BaseButton {
public:
    explicit TextureButton(std::string name = "TextureButton") : BaseButton(std::move(name)) {}
    void set_texture_normal(TextureId t);
    void set_texture_pressed(TextureId t) { pressed_tex_ = t; queue_redraw(); }
    void set_texture_hover(TextureId t) { hover_tex_ = t; queue_redraw(); }
    void set_texture_disabled(TextureId t) { disabled_tex_ = t; queue_redraw(); }
    void set_texture_focused(TextureId t) { focused_tex_ = t; queue_redraw(); }
    // Stretch the picture to the control instead of sizing the control to the picture.
    void set_ignore_texture_size(bool on) { ignore_size_ = on; update_minimum_size(); }
    TextureId current_texture() const;
    std::string_view theme_type() const override { return "TextureButton"; }

protected:
    Vec2 content_minimum_size() const override;
    void draw_control() override;
    bool draws_focus_box() const override { return false; }

private:
    TextureId normal_ = 0, pressed_tex_ = 0, hover_tex_ = 0, disabled_tex_ = 0, focused_tex_ = 0;
    bool ignore_size_ = false;
};

}  // namespace engine

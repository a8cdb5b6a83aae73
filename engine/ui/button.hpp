#pragma once
#include "engine/ui/base_button.hpp"

namespace engine {

// A push button with a caption (a translation key) and an optional icon, drawn with the theme's
// style box for its state (normal, hover, pressed, disabled, focus).
class Button : public BaseButton {
public:
    explicit Button(std::string text = {}, std::string name = "Button");

    void set_text(std::string text);
    const std::string& text() const { return text_; }
    const std::string& shown_text() const { return shown_; }
    // An icon drawn left of the text; a zero-size region means the whole texture.
    void set_icon(TextureId texture, Rect2 region = {});
    TextureId icon() const { return icon_; }
    void set_icon_size(Vec2 s);  // 0: the region's size
    void set_text_alignment(HAlign a);
    void set_flat(bool on);

    std::string_view theme_type() const override { return "Button"; }

protected:
    Vec2 content_minimum_size() const override;
    void draw_control() override;
    void on_theme_changed() override { refresh(); }
    void on_translation_changed() override { refresh(); }
    Vec2 icon_draw_size() const;

private:
    void refresh();
    std::string text_;
    std::string shown_;
    TextureId icon_ = 0;
    Rect2 icon_region_;
    Vec2 icon_size_;
    HAlign align_ = HAlign::Center;
    bool flat_ = false;
};

}  // namespace engine

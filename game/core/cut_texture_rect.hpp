#pragma once
#include <memory>

#include "engine/core/signal.hpp"
#include "engine/scene/node2d.hpp"
#include "game/core/cut_icon.hpp"

namespace game {

// The icon view: shows a CutIcon by its cut (or a plain picture whole) at a display size, in the
// icon's tint, re-cutting whenever the icon emits its cut signal, and plays the icon's animation
// when both the icon and the view allow it.
class CutTextureRect : public engine::Node2D {
public:
    explicit CutTextureRect(std::string name = "CutTextureRect");
    ~CutTextureRect() override;

    void set_icon(std::shared_ptr<CutIcon> icon);
    const std::shared_ptr<CutIcon>& icon() const { return icon_; }
    // A plain picture, shown whole; clears the icon.
    void set_texture(engine::TextureId texture, engine::Vec2 size);

    // The size drawn, from the top-left corner; zero: the size of the cut.
    void set_display_size(engine::Vec2 size);
    void set_allow_animation(bool on);
    bool allow_animation() const { return allow_animation_; }

    // The cell and the sheet rectangle shown now.
    int shown_frame() const { return shown_frame_; }
    engine::Rect2 shown_region() const { return region_; }
    engine::TextureId shown_texture() const { return texture_; }
    engine::Color tint() const { return tint_; }

    // Plays the icon's extra range once, then the loop resumes (a clicked view calls it).
    void play_extra();

    engine::Signal<> loop_finished;  // the loop came to its end and went back to start

protected:
    void process(double delta) override;
    void draw() override;

private:
    void recut();
    void restart_animation();
    bool animating() const;

    std::shared_ptr<CutIcon> icon_;
    engine::Connection icon_cut_;
    engine::TextureId texture_ = 0;
    engine::Vec2 texture_size_;
    engine::Vec2 display_size_;
    engine::Rect2 region_;
    engine::Color tint_;
    bool allow_animation_ = true;
    int shown_frame_ = 0;
    double frame_time_ = 0.0;
    bool in_extra_ = false;
};

}  // namespace game

#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/signal.hpp"
#include "engine/ui/texture_rect.hpp"
#include "game/core/cut_icon.hpp"

namespace game {

// The icon view: a picture control that shows one cell of a sprite sheet described by a CutIcon
// (or a plain picture whole), in the icon's tint, re-cutting whenever the icon emits its cut
// signal, and plays the icon's animation when both the icon and the view are animated. Cells are
// drawn without filtering, as the sheets are pixel art.
class CutTextureRect : public engine::TextureRect {
public:
    explicit CutTextureRect(std::string name = "CutTextureRect");
    ~CutTextureRect() override;

    // Settings of the view.
    bool clickable = false;
    // The picture is never changed after the layout sets it (no cut of its own).
    bool will_not_change = false;
    void set_animated(bool on);
    bool animated() const { return animated_; }

    // The icon shown; setting it listens to the icon's cut signal, cuts and plays.
    void set_cut_icon(std::shared_ptr<CutIcon> icon);
    const std::shared_ptr<CutIcon>& cut_icon() const { return icon_; }
    // A plain picture, shown whole; stops listening to any icon.
    void set_picture(engine::TextureId texture);
    // Cuts from a description instead of an icon: "res" (a picture path or texture id), "h" (1),
    // "v" (1), "f" (0), "margin" and "offset" ([x, y], both zero).
    void show_cut(const nlohmann::json& config);
    // Shows cell f of the cut in use (clamped to the grid). A cut that leaves nothing of the
    // sheet is logged and shows nothing.
    void cut(int f);
    // Colour-swap parameters; none draws the picture as it is.
    void change_color(std::optional<std::vector<engine::ColorSwap>> params);

    // Animation: base plays the icon's first range (looping), else its second range.
    void play(bool base = true);
    void animation_paused(bool paused);
    bool is_animation_paused() const { return paused_; }
    bool timer_running() const { return running_; }
    // Plays the second range once, then the first again (a clickable, animated view only);
    // play false, or a paused animation, stops it and shows the base frame.
    void play_extra(bool play = true);
    bool in_extra() const { return extra_; }

    // The cut in use and the playing range.
    engine::TextureId sheet() const { return sheet_; }
    int hframes() const { return h_; }
    int vframes() const { return v_; }
    int current_frame() const { return current_frame_; }
    int range_start() const { return start_; }
    int range_end() const { return end_; }
    engine::Rect2 shown_region() const { return region(); }
    engine::Color tint() const { return self_modulate(); }

    engine::Signal<> end;  // the playing range reached its end

protected:
    void process(double delta) override;

private:
    void take_icon_cut();
    void tick();

    std::shared_ptr<CutIcon> icon_;
    engine::Connection icon_cut_;
    engine::TextureId sheet_ = 0;
    engine::Vec2 sheet_size_;
    int h_ = 1, v_ = 1;
    int frame_ = 0;
    engine::Vec2 margin_, offset_;
    bool animated_ = false;
    bool paused_ = false;
    bool running_ = false;
    bool extra_ = false;
    double period_ = 0.0;
    double clock_ = 0.0;
    int start_ = 0, end_ = 0;
    int current_frame_ = 0;
};

}  // namespace game

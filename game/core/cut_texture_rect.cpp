/*
 * Shows one cell of a sprite sheet and can animate it. A CutIcon, a plain texture or a JSON
 * description fills the same sheet, grid and frame fields, and cut() turns them into a texture
 * region for the CutIcon and the JSON. With an animated icon, play() picks a cell range and
 * process() turns elapsed time into tick() calls that step through it. An edit of the icon arrives
 * through its signal and cuts again without restarting the animation.
 */
#include "game/core/cut_texture_rect.hpp"

#include <algorithm>
#include <cmath>

#include "engine/resources/texture_table.hpp"
#include "game/core/errors.hpp"

namespace game {

namespace {

// Anything but an array of exactly two numbers counts as a zero pair, without a message.
engine::Vec2 pair_of(const nlohmann::json& config, const char* key) {
    const auto it = config.find(key);
    if (it == config.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
        return {};
    return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

int int_of(const nlohmann::json& config, const char* key, int fallback) {
    const auto it = config.find(key);
    return it != config.end() && it->is_number() ? static_cast<int>(it->get<double>()) : fallback;
}

engine::Vec2 sheet_size_of(engine::TextureId id) {
    const engine::TextureInfo* info = engine::textures().info(id);
    return info ? engine::Vec2{static_cast<float>(info->width), static_cast<float>(info->height)} : engine::Vec2{};
}

}  // namespace

CutTextureRect::CutTextureRect(std::string name) : engine::TextureRect(0, std::move(name)) {
    set_nearest_filter(true);
    set_process(false);
}

// The icon is shared and can outlive this view, and its slot holds this.
CutTextureRect::~CutTextureRect() { icon_cut_.disconnect(); }

void CutTextureRect::set_animated(bool on) {
    animated_ = on;
    play();
}

void CutTextureRect::set_cut_icon(std::shared_ptr<CutIcon> icon) {
    // The old icon is let go first, so later edits to it cannot redraw this view.
    icon_cut_.disconnect();
    icon_ = std::move(icon);
    if (!icon_) {
        set_texture(0);
        set_region({});
        running_ = false;
        return;
    }
    // Any edit of the icon re-cuts the view.
    icon_cut_ = icon_->cut_signal.connect(this, [this] { take_icon_cut(); });
    take_icon_cut();
    play();
}

void CutTextureRect::set_picture(engine::TextureId texture) {
    icon_cut_.disconnect();
    icon_.reset();
    running_ = false;
    extra_ = false;
    sheet_ = texture;
    sheet_size_ = sheet_size_of(texture);
    h_ = v_ = 1;
    frame_ = 0;
    margin_ = offset_ = {};
    set_texture(texture);
    set_region({});
}

void CutTextureRect::take_icon_cut() {
    sheet_ = icon_->origin();
    sheet_size_ = icon_->origin_size();
    h_ = icon_->hframes();
    v_ = icon_->vframes();
    frame_ = icon_->frame();
    margin_ = icon_->margin();
    offset_ = icon_->offset();
    set_self_modulate(icon_->tint());
    // A running animation stays on its current cell when the icon is edited; otherwise the icon's
    // own frame is shown.
    cut(running_ ? current_frame_ : frame_);
}

void CutTextureRect::show_cut(const nlohmann::json& config) {
    engine::TextureId res = 0;
    if (const auto it = config.find("res"); it != config.end()) {
        // A string is a path to load, an unsigned number is a texture id used as it is, and
        // anything else leaves no picture.
        if (it->is_string()) res = engine::textures().load(it->get<std::string>());
        else if (it->is_number_unsigned()) res = it->get<engine::TextureId>();
    }
    sheet_ = res;
    sheet_size_ = sheet_size_of(res);
    // Grids of 0 or fewer cells would divide by zero: such a cut is refused as bad data.
    const int h = int_of(config, "h", 1), v = int_of(config, "v", 1);
    if (h < 1 || v < 1) {
        Errors::log_error_message("icon cut with " + std::to_string(h) + " x " + std::to_string(v) + " cells");
        set_texture(0);
        return;
    }
    h_ = std::min(h, CutIcon::MAX_FRAMES);
    v_ = std::min(v, CutIcon::MAX_FRAMES);
    frame_ = int_of(config, "f", 0);
    margin_ = pair_of(config, "margin");
    offset_ = pair_of(config, "offset");
    cut(frame_);
}

void CutTextureRect::cut(int f) {
    // A single cell is the whole sheet: the region is left empty and margin and offset are not
    // applied.
    if (h_ == 1 && v_ == 1) {
        current_frame_ = 0;
        set_texture(sheet_);
        set_region({});
        queue_redraw();
        return;
    }
    current_frame_ = std::clamp(f, 0, h_ * v_ - 1);
    const int cell_w = static_cast<int>(sheet_size_.x) / h_;
    const int cell_h = static_cast<int>(sheet_size_.y) / v_;
    const engine::Vec2 corner{static_cast<float>((current_frame_ % h_) * cell_w),
                              static_cast<float>((current_frame_ / h_) * cell_h)};
    engine::Rect2 r{corner + margin_ + offset_,
                    {static_cast<float>(cell_w) - 2.0f * margin_.x, static_cast<float>(cell_h) - 2.0f * margin_.y}};
    // A margin of half a cell or more, or an offset off the sheet, leaves no picture: keep what
    // lies on the sheet, and show nothing when less than a pixel is left.
    const float x0 = std::max(r.position.x, 0.0f), y0 = std::max(r.position.y, 0.0f);
    // The far edges come from the unclipped rectangle, so clipping shortens the picture instead of
    // shifting it. A 32 pixel cell at 0 with margin 4 and offset -10 spans -6 to 18 and shows 0 to
    // 18.
    const float x1 = std::min(r.position.x + r.size.x, sheet_size_.x);
    const float y1 = std::min(r.position.y + r.size.y, sheet_size_.y);
    if (x1 - x0 < 1.0f || y1 - y0 < 1.0f) {
        Errors::log_error_message("icon cut of frame " + std::to_string(current_frame_) + " leaves nothing of its sheet");
        set_texture(0);
        set_region({});
        return;
    }
    set_texture(sheet_);
    set_region({{x0, y0}, {x1 - x0, y1 - y0}});
    queue_redraw();
}

void CutTextureRect::change_color(std::optional<std::vector<engine::ColorSwap>> params) {
    set_color_swaps(params ? std::move(*params) : std::vector<engine::ColorSwap>{});
}

// Starts the loop range, or the extra range when base is false, from its first cell. Everything is
// switched off first, so a return on the way leaves the icon still. It also clears extra_ and the
// pause.
void CutTextureRect::play(bool base) {
    running_ = false;
    set_process(false);
    extra_ = false;
    if (!icon_ || !icon_->animated || !animated_) return;
    start_ = base ? icon_->start : icon_->start2;
    end_ = base ? icon_->end : icon_->end2;
    // A rate of 0 or below (or not a number) has no period: the icon stands still.
    if (!(icon_->fps > 0.0) || !std::isfinite(1.0 / icon_->fps)) {
        Errors::log_error_message("animated icon with a frame rate of " + std::to_string(icon_->fps));
        return;
    }
    period_ = 1.0 / icon_->fps;
    clock_ = 0.0;
    running_ = true;
    paused_ = false;
    set_process(true);
    cut(start_);
}

void CutTextureRect::animation_paused(bool paused) {
    if (!animated_) return;
    paused_ = paused;
}

void CutTextureRect::play_extra(bool play_it) {
    if (paused_ || !play_it) {
        // Ending an extra run restarts the loop; without one, the view goes back to the first loop
        // cell or the still frame.
        if (extra_) play(true);
        else if (icon_) cut(running_ ? start_ : frame_);
        extra_ = false;
        return;
    }
    if (!clickable || !animated_ || !icon_ || !icon_->animated || extra_) return;
    play(false);
    // Set after play(), which clears it, and only if the animation really started; a refused frame
    // rate leaves it false.
    extra_ = running_;
}

void CutTextureRect::process(double delta) {
    if (!running_ || paused_) return;
    clock_ += delta;
    // A long frame is caught up in several steps: at 5 fps a delta of 0.5 gives two ticks and
    // keeps 0.1. While the view is hidden the time is used up without a tick, so it resumes on the
    // same cell. running_ is tested again because a tick can stop the animation.
    while (running_ && clock_ >= period_) {
        clock_ -= period_;
        if (is_visible_in_tree()) tick();
    }
}

void CutTextureRect::tick() {
    const int next = current_frame_ + 1;
    // end_ is exclusive: a range of 0 to 4 shows cells 0, 1, 2 and 3. The end signal goes out
    // after each pass, while the last cell is still shown.
    if (next >= end_) {
        end.emit();
        if (extra_) {
            play(true);  // the extra range plays once, then the loop resumes
            return;
        }
        cut(start_);
        return;
    }
    cut(next);
}

}  // namespace game

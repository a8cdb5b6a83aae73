#pragma once
#include <string>
#include <string_view>

#include "engine/math/color.hpp"
#include "engine/math/vec2.hpp"
#include "game/core/self_recycle.hpp"

namespace game {

// The pooled text that rises, shrinks and fades over a target: a damage number, a heal or a
// short message. Lives 4 x 0.4 s at scale 1, longer when bigger (a critical lives 2 s).
class MessageLabel : public SelfRecycle {
public:
    static constexpr std::string_view POOL_KEY = "Message Label";
    static constexpr std::string_view GROUP = "label";
    static constexpr int FONT_SIZE = 16;
    static constexpr float OUTLINE = 2.0f;

    MessageLabel();

    float size_scale = 1.0f;

    // Shows t centred on origin_offset (give or take 10 px) and animates it up by y_diff.
    void show_text(std::string_view t, engine::Color color, engine::Color outline = engine::colors::kWhite,
                   float y_diff = 20.0f, engine::Vec2 origin_offset = {});
    // How long a label of this size lives.
    static double lifetime(float size_scale);

    const std::string& text() const { return text_; }
    engine::Color color() const { return color_; }
    engine::Color outline_color() const { return outline_; }
    float alpha() const { return alpha_; }
    bool word_wrap() const { return word_wrap_; }

    void recycle() override;
    void recycle_self() override;

protected:
    void enter_tree() override;
    void draw() override;

private:
    static double step_time(float size_scale);
    void set_alpha(float a);

    std::string text_;
    engine::Color color_ = engine::colors::kWhite;
    engine::Color outline_ = engine::colors::kWhite;
    float alpha_ = 1.0f;
    bool word_wrap_ = true;
    bool grouped_ = false;
};

}  // namespace game

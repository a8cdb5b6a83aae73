/*
 * Declares a picture-drawn bar whose value stays within an ordered range and whose ratio decides
 * how much of the progress picture shows.
 */
#pragma once
#include "engine/ui/control.hpp"

namespace engine {

// A progress bar drawn with pictures: under, the filled part of progress, over; each tinted.
class TextureProgressBar : public Control {
public:
    enum class FillMode : std::uint8_t { LeftToRight, RightToLeft, TopToBottom, BottomToTop };
    explicit TextureProgressBar(std::string name = "TextureProgressBar");

    // Leaving out `over` clears the layer set earlier.
    void set_textures(TextureId under, TextureId progress, TextureId over = 0);
    // Leaving out `over` sets that tint back to white.
    void set_tints(Color under, Color progress, Color over = colors::kWhite);
    void set_progress_tint(Color c) { tint_progress_ = c; queue_redraw(); }
    void set_fill_mode(FillMode m) { fill_ = m; queue_redraw(); }
    void set_range(double min, double max);
    void set_value(double v);
    double value() const { return value_; }
    // From 0 to 1; a range of 20 to 60 with value 30 gives 0.25. An empty range gives 0 and avoids
    // dividing by zero.
    double ratio() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0; }
    std::string_view theme_type() const override { return "TextureProgressBar"; }

protected:
    Vec2 content_minimum_size() const override;
    void draw_control() override;

private:
    TextureId under_ = 0, progress_ = 0, over_ = 0;
    Color tint_under_ = colors::kWhite, tint_progress_ = colors::kWhite, tint_over_ = colors::kWhite;
    FillMode fill_ = FillMode::LeftToRight;
    double min_ = 0.0, max_ = 1.0, value_ = 0.0;
};

}  // namespace engine

#pragma once
#include <string>
#include <vector>

#include "engine/ui/control.hpp"
#include "engine/ui/text_layout.hpp"

namespace engine {

// One or more lines of plain text with alignment and wrapping. visible_characters (or
// percent_visible) shows a prefix of the text, for typed-out lines.
class Label : public Control {
public:
    explicit Label(std::string text = {}, std::string name = "Label");

    void set_text(std::string text);
    const std::string& text() const { return text_; }
    // The text as shown: translated, with fallback glyphs.
    const std::string& shown_text() const { return shown_; }

    void set_horizontal_alignment(HAlign a);
    HAlign horizontal_alignment() const { return h_align_; }
    void set_vertical_alignment(VAlign a);
    VAlign vertical_alignment() const { return v_align_; }
    void set_autowrap(bool on);
    bool autowrap() const { return autowrap_; }

    // -1 shows everything.
    void set_visible_characters(int n);
    int visible_characters() const { return visible_chars_; }
    void set_percent_visible(float p);
    float percent_visible() const;
    int total_character_count() const { return static_cast<int>(char_count_); }

    // At most this many lines show (and count towards the minimum height); -1 shows all.
    void set_max_lines_visible(int lines);
    int max_lines_visible() const { return max_lines_; }
    // The width lines wrap at: the label's less its style's margins.
    float wrap_width() const;

    int line_count() const { return static_cast<int>(lines_.size()); }
    float line_height() const;

    std::string_view theme_type() const override { return "Label"; }

protected:
    Vec2 content_minimum_size() const override;
    void draw_control() override;
    void on_resized() override;
    void on_theme_changed() override { refresh(); }
    void on_translation_changed() override { refresh(); }

private:
    void refresh();
    void relayout();
    std::size_t shown_lines() const;

    std::string text_;
    std::string shown_;
    std::vector<TextLine> lines_;
    std::size_t char_count_ = 0;
    HAlign h_align_ = HAlign::Left;
    VAlign v_align_ = VAlign::Top;
    bool autowrap_ = false;
    int visible_chars_ = -1;
    int max_lines_ = -1;
    float laid_out_width_ = -1.0f;
};

}  // namespace engine

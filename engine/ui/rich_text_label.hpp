#pragma once
#include <string>
#include <vector>

#include "engine/ui/control.hpp"
#include "engine/ui/rich_text.hpp"

namespace engine {

// Rich text (see rich_text.hpp) wrapped to the control's width with the font's metrics. Links
// report their payload when clicked; visible_characters types the text out and
// visible_line_count reveals it line by line; with scrolling on, the wheel and scroll_to_line
// move through text taller than the control.
class RichTextLabel : public Control {
public:
    explicit RichTextLabel(std::string markup = {}, std::string name = "RichTextLabel");

    // Markup whose plain parts are translation keys is the caller's business: the markup given
    // here is shown as it is (translate keys before, escape outside text with escape_bbcode).
    void set_text(std::string markup);
    const std::string& text() const { return markup_; }
    const RichDocument& document() const { return doc_; }
    std::string plain_text() const { return doc_.plain_text(); }

    // The control's minimum height follows its content (cards, tooltips).
    void set_fit_content(bool on);
    void set_scroll_active(bool on);
    void scroll_to_line(int line);
    void scroll_to_top() { scroll_to_line(0); }
    float scroll_offset() const { return scroll_; }

    void set_visible_characters(int n);  // -1: all
    int visible_characters() const { return visible_chars_; }
    void set_percent_visible(float p);
    int total_character_count() const { return total_chars_; }
    void set_visible_line_count(int n);  // -1: all
    int line_count() const { return static_cast<int>(lines_.size()); }
    float content_height() const { return content_height_; }

    // The payload of the link at a local point, if any.
    std::optional<std::string> link_at(Vec2 local) const;

    Signal<const std::string&> meta_clicked;
    Signal<const std::string&> meta_hover_started;
    Signal<const std::string&> meta_hover_ended;

    std::string_view theme_type() const override { return "RichTextLabel"; }

protected:
    Vec2 content_minimum_size() const override;
    void draw_control() override;
    void gui_input(const InputEvent& ev) override;
    void on_resized() override;
    void on_theme_changed() override { relayout(); }
    void on_mouse_exit() override;

private:
    struct Run {
        std::size_t span = 0;
        std::string text;        // Text runs
        TextureId image = 0;     // Image runs
        Rect2 rect;              // in content space; y is the line's top
        float baseline = 0.0f;
        FontId font = 0;
        int char_start = 0;
        int char_count = 0;
    };
    struct Line {
        std::size_t first_run = 0, run_count = 0;
        float top = 0, height = 0;
    };
    void relayout();
    FontId font_for(const RichStyle& s) const;

    std::string markup_;
    RichDocument doc_;
    std::vector<Run> runs_;
    std::vector<Line> lines_;
    float laid_out_width_ = -1.0f;
    float content_height_ = 0.0f;
    float scroll_ = 0.0f;
    int total_chars_ = 0;
    int visible_chars_ = -1;
    int visible_lines_ = -1;
    bool fit_content_ = false;
    bool scroll_active_ = false;
    std::optional<std::string> hovered_link_;
};

}  // namespace engine

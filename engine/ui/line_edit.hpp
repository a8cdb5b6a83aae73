#pragma once
#include <string>

#include "engine/ui/control.hpp"

namespace engine {

// A one-line text field: caret, selection by pointer and shift-arrows, the clipboard (Ctrl+C, X,
// V, A), a placeholder and a length limit. Texts are data, never translated (the placeholder is).
class LineEdit : public Control {
public:
    explicit LineEdit(std::string name = "LineEdit");

    void set_text(std::string text);  // no signal; the caret goes to the end
    const std::string& text() const { return text_; }
    void set_placeholder(std::string key);
    void set_max_length(int chars) { max_length_ = chars; }  // 0: no limit
    void set_editable(bool on);
    bool editable() const { return editable_; }

    // Positions are in characters (code points).
    int caret() const { return caret_; }
    void set_caret(int pos);
    void select(int from, int to);
    void select_all() { select(0, length()); }
    void deselect() { anchor_ = caret_; queue_redraw(); }
    bool has_selection() const { return anchor_ != caret_; }
    std::string selected_text() const;
    int length() const;
    // Replaces the selection (or inserts at the caret); true when the text changed.
    bool insert_text(std::string_view text);
    int char_at(float local_x) const;

    Signal<const std::string&> text_changed;
    Signal<const std::string&> text_submitted;

    std::string_view theme_type() const override { return "LineEdit"; }

protected:
    Vec2 content_minimum_size() const override;
    void draw_control() override;
    void gui_input(const InputEvent& ev) override;
    bool draws_focus_box() const override { return true; }
    void on_translation_changed() override { queue_redraw(); }

private:
    void erase_selection();
    void changed();
    float x_of(int pos) const;
    std::size_t byte_of(int pos) const;

    std::string text_;
    std::string placeholder_;
    int caret_ = 0;
    int anchor_ = 0;
    int max_length_ = 0;
    float scroll_x_ = 0.0f;
    bool editable_ = true;
    bool selecting_ = false;
};

}  // namespace engine

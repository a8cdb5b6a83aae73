#pragma once
#include <string>
#include <vector>

#include "engine/ui/popup.hpp"

namespace engine {

// A list of choices in a non-modal popup: a press outside or the cancel action closes it, a
// choice (pointer or arrows and Enter) reports its index and id and closes it.
class PopupMenu : public Popup {
public:
    explicit PopupMenu(std::string name = "PopupMenu");

    void add_item(std::string text, int id = -1);
    void add_separator();
    void clear();
    void set_item_disabled(int index, bool disabled);
    int item_count() const { return static_cast<int>(items_.size()); }
    const std::string& item_text(int index) const { return items_.at(static_cast<std::size_t>(index)).text; }
    int item_id(int index) const { return items_.at(static_cast<std::size_t>(index)).id; }
    int highlighted() const { return highlighted_; }
    void set_highlighted(int index);
    void set_minimum_width(float w);
    // The item under a local point, or -1.
    int item_at(Vec2 local) const;
    Rect2 item_rect(int index) const;

    Signal<int> index_pressed;
    Signal<int> id_pressed;

    std::string_view theme_type() const override { return "PopupMenu"; }

protected:
    Vec2 content_minimum_size() const override;
    void draw_control() override;
    void gui_input(const InputEvent& ev) override;
    void on_translation_changed() override { update_minimum_size(); }

private:
    struct Item {
        std::string text;
        int id = -1;
        bool separator = false;
        bool disabled = false;
    };
    void choose(int index);
    bool selectable(int index) const;
    std::vector<Item> items_;
    int highlighted_ = -1;
    float min_width_ = 0.0f;
};

}  // namespace engine

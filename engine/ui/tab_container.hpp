#pragma once
#include <string>
#include <vector>

#include "engine/ui/container.hpp"

namespace engine {

// Pages with a row of tabs on top: each child control is a page, shown while its tab is chosen.
class TabContainer : public Container {
public:
    explicit TabContainer(std::string name = "TabContainer");

    int tab_count() const;
    int current_tab() const { return current_; }
    void set_current_tab(int index);
    // The tab's caption (a translation key); by default the page's node name.
    void set_tab_title(int index, std::string title);
    std::string tab_title(int index) const;
    void set_tab_disabled(int index, bool disabled);
    Control* page(int index) const;
    Rect2 tab_rect(int index) const;

    Signal<int> tab_changed;

    std::string_view theme_type() const override { return "TabContainer"; }

protected:
    Vec2 content_minimum_size() const override;
    void sort_children() override;
    void draw_control() override;
    void gui_input(const InputEvent& ev) override;
    void child_layout_changed(Control* child) override;
    void on_translation_changed() override { queue_redraw(); }

private:
    std::vector<Control*> pages() const;
    float bar_height() const;
    std::vector<std::string> titles_;
    std::vector<bool> disabled_;
    int current_ = 0;
    bool switching_ = false;
};

}  // namespace engine

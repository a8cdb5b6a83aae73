#pragma once
#include "engine/ui/button.hpp"

namespace engine {

class PopupMenu;

// A drop-down: a button showing the chosen item that opens a menu of the items at the pointer,
// drawn above everything (in the Gui's overlay) and counted as an open popup.
class OptionButton : public Button {
public:
    explicit OptionButton(std::string name = "OptionButton");
    ~OptionButton() override;

    void add_item(std::string text, int id = -1);
    void clear();
    int item_count() const { return static_cast<int>(items_.size()); }
    void select(int index);  // no signal
    int selected() const { return selected_; }
    int selected_id() const;
    // The menu, created the first time it opens (or is asked for).
    PopupMenu* menu();

    Signal<int> item_selected;

    std::string_view theme_type() const override { return "OptionButton"; }

protected:
    void on_pressed() override;
    void exit_tree() override;
    Vec2 content_minimum_size() const override;
    void draw_control() override;

private:
    struct Item {
        std::string text;
        int id;
    };
    std::vector<Item> items_;
    int selected_ = -1;
    Weak<PopupMenu> menu_;
};

}  // namespace engine

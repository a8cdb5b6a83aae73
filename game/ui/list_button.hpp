#pragma once
#include <string>

#include "game/ui/resize_button.hpp"

namespace game {

// A square menu button of a list of screens or sections: shows "????" while locked and a red
// dot while something new waits behind it.
class ListButton : public ResizeButton {
public:
    explicit ListButton(std::string show_text = {}, std::string name = "ListButton");

    std::string key;
    std::string type;
    void set_show_text(std::string text);
    const std::string& show_text() const { return show_text_; }

    void show_dot(bool b);
    bool dot_shown() const { return dot_; }
    // Disabled shows "????"; enabled again shows show_text.
    void disable(bool b);

protected:
    void enter_tree() override;
    void draw_control() override;

private:
    std::string show_text_;
    bool dot_ = false;
};

}  // namespace game

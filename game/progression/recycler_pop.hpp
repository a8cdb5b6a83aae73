#pragma once
#include <string>
#include <vector>

#include "game/ui/pop.hpp"

namespace engine {
class Button;
class RichTextLabel;
}  // namespace engine

namespace game {

// Turns the surplus copies and rank experience of heroes at maximum rank into two lasting
// power factors for every hero.
class RecyclerPop : public Pop {
public:
    explicit RecyclerPop(std::string name = "RecyclerPop");

    void pop() override;
    void show_numbers();
    void recycle();

    // "EXCESS_COPY", its factor, "EXCESS_XP", its factor.
    const std::vector<engine::RichTextLabel*>& lines() const { return lines_; }
    engine::Button* button() const { return button_; }

private:
    std::vector<engine::RichTextLabel*> lines_;
    engine::Button* button_ = nullptr;
};

}  // namespace game

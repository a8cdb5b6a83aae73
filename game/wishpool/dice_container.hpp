#pragma once
#include <string>
#include <string_view>

#include "engine/math/color.hpp"
#include "engine/ui/box_container.hpp"

namespace engine {
class Label;
class Timer;
}  // namespace engine

namespace game {

class CutTextureRect;

// One die of the dice game: it spins for the roll's duration in its rarity's colour, then shows
// its face, its value (face × the rarity's multiplier) and the operator joining it to the next die.
class DiceContainer : public engine::HBoxContainer {
public:
    // White, so that the rarity colour tints it true.
    static constexpr std::string_view SHEET = "art/bullets/dice_white.png";
    // The sheet: eight spinning cells on the first row, faces 1 to 6 on the second.
    static constexpr int SHEET_COLUMNS = 8;
    static constexpr int SHEET_ROWS = 2;
    static constexpr int ROLL_FRAMES = 8;
    static constexpr int FACE_START = 8;
    static constexpr double ROLL_FPS = 16.0;
    static constexpr float SIDE = 72.0f;

    explicit DiceContainer(std::string name = "DiceContainer");

    // Starts one die's roll; `op` is "*", "+" or empty for the last die.
    void roll(int face, int multiply, std::string_view op = "+", engine::Color color = engine::colors::kWhite);
    // The last die has no operator.
    void hide_last(bool last);

    bool rolling() const { return rolling_; }
    int face() const { return face_; }
    int multiply() const { return multiply_; }
    const std::string& op() const { return op_; }
    CutTextureRect* sprite() const { return sprite_; }
    engine::Label* value_label() const { return value_; }
    engine::Label* operator_label() const { return operator_; }
    engine::Timer* timer() const { return timer_; }

protected:
    void process(double delta) override;

private:
    void on_timeout();

    CutTextureRect* sprite_ = nullptr;
    engine::Label* value_ = nullptr;
    engine::Label* operator_ = nullptr;
    engine::Timer* timer_ = nullptr;
    int face_ = 1;
    int multiply_ = 1;
    std::string op_;
    bool rolling_ = false;
    double spin_ = 0.0;
};

}  // namespace game

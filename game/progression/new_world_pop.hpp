#pragma once
#include <string>

#include "engine/core/signal.hpp"
#include "game/ui/pop.hpp"

namespace engine {
class Button;
class RichTextLabel;
}  // namespace engine

namespace game {

// What a new world keeps, and its start.
class NewWorldPop : public Pop {
public:
    explicit NewWorldPop(std::string name = "NewWorldPop");

    void pop() override;
    void on_start();

    engine::RichTextLabel* text() const { return text_; }
    engine::Button* start_button() const { return start_; }

    engine::Signal<> new_world;

private:
    engine::RichTextLabel* text_ = nullptr;
    engine::Button* start_ = nullptr;
};

}  // namespace game

#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/resources/texture_table.hpp"
#include "engine/ui/control.hpp"
#include "game/core/recyclable.hpp"

namespace engine {
class HBoxContainer;
class Label;
class TextureRect;
class Tween;
}  // namespace engine

namespace game {

class Pool;

// A line with a material's icon and its count that rises over the HUD when a monster drops a
// material. Pooled under "Material Drop"; it returns itself when it has faded.
class MaterialDrop : public engine::Control, public Recyclable {
public:
    static constexpr float START_Y = 400.0f;
    static constexpr double LINE_DELAY = 0.1;  // between the lines of one burst, per line ahead

    explicit MaterialDrop(std::string name = "MaterialDrop");

    static void register_scene(Pool& pool);

    void init(engine::TextureId icon, int count = 1);
    // k: the line's place in the drop list (1 for the first).
    void show_up(int k);

    // Seconds from show_up until the line starts to fade in.
    double start_delay() const { return start_delay_; }
    engine::HBoxContainer* row() const { return row_; }
    engine::Label* count_label() const { return count_; }
    engine::TextureRect* icon() const { return icon_; }
    // The drop's sound when it leaves (the sound player's when unset).
    std::function<void(std::string_view)> play_sfx;

    void recycle() override;

private:
    engine::HBoxContainer* row_ = nullptr;
    engine::TextureRect* icon_ = nullptr;
    engine::Label* count_ = nullptr;
    std::shared_ptr<engine::Tween> tween_;
    double start_delay_ = 0.0;
};

}  // namespace game

#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/signal.hpp"
#include "engine/math/color.hpp"
#include "engine/ui/panel_container.hpp"
#include "game/progression/relics.hpp"

namespace engine {
class Control;
class Label;
class Panel;
class TextureRect;
class Tween;
}  // namespace engine

namespace game {

class Shine;

// One tile of a relic or material grid: the picture (a black silhouette while none is owned,
// grey while a relic could be crafted but is not), the count of a material, the tier colour, a
// shine for a craftable relic, a ban mark, charge sparkles and a selection outline.
class BagItem : public engine::PanelContainer {
public:
    static constexpr int COUNT_MAX = 999;
    static constexpr engine::Color CRAFTABLE = {0.4f, 0.4f, 0.4f, 1.0f};
    static constexpr float CURRENT_SPIN = 0.03f;  // turns a frame of a run's charge
    static constexpr float PINNED_SPIN = -0.02f;  // of a workshop charge
    static constexpr float SIZE = 72.0f;

    explicit BagItem(std::string name = "BagItem");

    std::string item_key;
    Relics::TYPE item_type = Relics::TYPE::RELIC;
    bool none = false;
    bool show_charge = false;
    bool show_shine = false;

    void init(Relics::TYPE type, std::string_view key, engine::TextureId texture, int count);
    void select(bool b);
    void tween_craft(std::string_view key);

    engine::TextureRect* image() const { return image_; }
    engine::Label* count_label() const { return count_; }
    engine::Panel* outline() const { return outline_; }
    engine::Label* ban_mark() const { return ban_; }
    Shine* shine() const { return shine_; }
    // The sparkles' spin in turns a frame; 0 without sparkles.
    float sparkle_spin() const { return spin_; }
    engine::Color sparkle_color() const { return sparkle_color_; }
    bool crafting() const { return craft_layer_ != nullptr; }

    engine::Signal<Relics::TYPE, std::string, bool> item_clicked;

protected:
    void gui_input(const engine::InputEvent& event) override;
    void process(double delta) override;

private:
    void end_craft();

    engine::TextureRect* image_ = nullptr;
    engine::Label* count_ = nullptr;
    engine::Panel* outline_ = nullptr;
    engine::Label* ban_ = nullptr;
    Shine* shine_ = nullptr;
    engine::Control* sparkles_ = nullptr;
    engine::Control* craft_layer_ = nullptr;
    engine::Color tier_color_ = engine::colors::kWhite;
    engine::Color sparkle_color_ = engine::colors::kWhite;
    float spin_ = 0.0f;
    std::shared_ptr<engine::Tween> burst_, craft_;
};

}  // namespace game

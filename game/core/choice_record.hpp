#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/render/draw_list.hpp"

namespace game {

class CutIcon;

// What one card of the choice popup shows, and what the caller keeps on it for when it is
// picked (the popup never reads those).
struct ChoiceRecord {
    // The recolouring a skill's card asks for (its catalogue row's card colour).
    struct Recolor {
        double min = 0.0;
        double max = 0.0;
        std::string color;  // hexadecimal text
    };

    // The picture: a sprite-sheet icon, or else a plain texture shown whole.
    std::shared_ptr<CutIcon> icon;
    engine::TextureId texture = 0;
    std::string info;                                // rich text; keyword links open the tooltip
    engine::Color modulate = engine::colors::kWhite;  // tint of the picture
    std::vector<engine::ColorSwap> color;            // recolouring of the picture; empty: none
    bool exclude = false;                            // the roulette's last step avoids this card

    // The caller's: what the card stands for (a reward, trait, hero or relic key) and how many
    // of it the card gives.
    std::string key;
    int count = 0;
    std::optional<Recolor> recolor;
};

}  // namespace game

#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/color.hpp"
#include "engine/render/draw_list.hpp"

namespace game {

class CutIcon;

// What one card of the choice popup shows. The caller keeps its own keys ("key", "count") in
// `extra`; the popup never reads them.
struct ChoiceRecord {
    // The picture: a sprite-sheet icon, or else a plain texture shown whole.
    std::shared_ptr<CutIcon> icon;
    engine::TextureId texture = 0;
    std::string info;                                // rich text; keyword links open the tooltip
    engine::Color modulate = engine::colors::kWhite;  // tint of the picture
    std::vector<engine::ColorSwap> color;            // recolouring of the picture; empty: none
    bool exclude = false;                            // the roulette's last step avoids this card
    nlohmann::json extra = nlohmann::json::object();
};

}  // namespace game

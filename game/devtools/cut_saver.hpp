#pragma once
#include <optional>
#include <string>

#include "engine/math/vec2.hpp"
#include "engine/ui/control.hpp"

namespace game {

class CutTextureRect;

// One icon cut out of a sprite sheet, drawn at its cell's size so the command line can write it
// as a PNG file of its own.
class CutSaver : public engine::Control {
public:
    static constexpr std::string_view START_FOLDER = "art/cut_icons/";

    struct Cut {
        std::string picture;  // relative to the resource root ("art/cut_icons/fire_bolt.png")
        int hframes = 1, vframes = 1, frame = 0;
    };

    // Why the cut cannot be saved (a picture outside the resources or missing, a grid below one
    // cell, an output that is not a .png file), or nothing.
    static std::optional<std::string> check(const Cut& cut, const std::string& output);

    explicit CutSaver(Cut cut, std::string name = "CutSaver");
    ~CutSaver() override;

    // The size of the cell shown (the whole picture for a 1 × 1 grid).
    engine::Vec2 cell_size() const;
    CutTextureRect* icon() const { return icon_; }

private:
    Cut cut_;
    CutTextureRect* icon_ = nullptr;
};

}  // namespace game

#pragma once
#include "engine/scene/node2d.hpp"

namespace game {

// The cloud layer over the town (none on phones and tablets).
class Cloud : public engine::Node2D {
public:
    static constexpr float ORIGIN_X = -2000.0f;

    Cloud();

    // Shows or hides the layer; nothing when it is already so.
    void show_cloud(bool b);
    bool shown() const { return shown_; }

private:
    bool shown_ = true;
};

}  // namespace game

#pragma once
#include <string>

#include "engine/ui/control.hpp"

namespace game {

// A box whose children take pointer input only inside it: a list item half scrolled out of view
// cannot be pressed where it is hidden.
class ClipInput : public engine::Control {
public:
    explicit ClipInput(std::string name = "ClipInput");
};

}  // namespace game

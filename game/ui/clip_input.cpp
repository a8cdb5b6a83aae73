#include "game/ui/clip_input.hpp"

namespace game {

// The toolkit's clipping also clips the pointer input of the subtree.
ClipInput::ClipInput(std::string name) : engine::Control(std::move(name)) {
    set_clip_contents(true);
    set_mouse_filter(engine::MouseFilter::Pass);
}

}  // namespace game

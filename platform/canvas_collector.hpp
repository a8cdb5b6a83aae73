#pragma once
#include "engine/core/node.hpp"
#include "engine/render/draw_list.hpp"

namespace platform {

// Gathers the retained drawing of every visible canvas item under `root` into one sorted list
// (one canvas layer, z from the items, tree order). The executable's stand-in until the
// engine's own collector with viewports and canvas layers takes over.
void collect_canvas(engine::Node& root, engine::DrawList& out);

}  // namespace platform

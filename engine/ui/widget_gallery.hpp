#pragma once
#include "engine/ui/control.hpp"

namespace engine {

// Every control of the toolkit in each of its states on one design-sized screen, so a person can
// judge the look from a single screenshot. Returns the gallery's root (full window).
Control* build_widget_gallery(Node* parent);

}  // namespace engine

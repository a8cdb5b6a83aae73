#include "engine/ui/color_rect.hpp"

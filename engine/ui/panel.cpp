#include "engine/ui/panel.hpp"

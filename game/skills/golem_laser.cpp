#include "game/skills/golem_laser.hpp"

#include "game/combat/status.hpp"


namespace game {

}  // namespace game

#include "game/battle/weather.hpp"

namespace game {

void Weather::set_day_night(bool on) {
    day_night_ = on;
    day_night_changed.emit(on);
}

void Weather::turn() {
    is_day = !is_day;
    turned.emit();
}

}  // namespace game

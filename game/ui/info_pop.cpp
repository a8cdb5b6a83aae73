#include "game/ui/info_pop.hpp"

namespace game {

void InfoPop::show_meta(std::string_view key, std::string_view type) {
    meta_requested.emit(std::string(key), std::string(type));
}

void InfoPop::show_info(std::string_view title, std::string_view message) {
    if (message.empty()) return;
    info_requested.emit(std::string(title), std::string(message));
}

}  // namespace game

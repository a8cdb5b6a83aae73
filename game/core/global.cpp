#include "game/core/global.hpp"

#include "game/core/services.hpp"
#include "game/ui/info_pop.hpp"

namespace game {

Global::Global() : engine::Node("Global") { set_process_mode(engine::ProcessMode::Always); }

}  // namespace game

namespace game {

bool Global::setting(std::string_view name) const {
    auto it = switches_.find(name);
    return it != switches_.end() && it->second;
}

void Global::set_setting(std::string_view name, bool on) { switches_.insert_or_assign(std::string(name), on); }

}  // namespace game

namespace game {

void Global::handle_meta(std::string_view meta, std::string_view type) const { svc().info_pop.show_meta(meta, type); }

}  // namespace game

#include "game/devtools/print_on_start.hpp"

#include "game/core/global.hpp"
#include "game/services.hpp"
#include "game/core/test.hpp"
#include "game/core/version.hpp"

namespace game {

void PrintOnStart::print_on_start() const {
    if (!svc().global.debug()) return;
    svc().test.p("Tolvane", Version::longer_name(), "debug run");
}

}  // namespace game

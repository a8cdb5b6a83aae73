#pragma once
#include "engine/scene/node2d.hpp"
#include "engine/time/task.hpp"

namespace game {

// One of the three gates monsters come out of. It opens when the first monster of a wave comes
// through and closes once the wave has been summoned; the castle waits on both.
class Portal : public engine::Node2D {
public:
    explicit Portal(std::string name = "Portal");

    bool opened() const { return opened_; }
    // Opens a closed portal and lets one monster (or a boss) through.
    engine::Task summon(bool is_boss);
    // Closes the portal; ends once it is closed.
    engine::Task stop_summon();
    // Closes at once, without waiting (the field is being cleared).
    void force_stop();

    // How many monsters came through since the portal last opened.
    int summoned() const { return summoned_; }

private:
    bool opened_ = false;
    int summoned_ = 0;
};

}  // namespace game

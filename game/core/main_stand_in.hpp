#pragma once
#include <string_view>

#include "engine/core/node.hpp"
#include "engine/ui/control.hpp"
#include "game/core/run_start.hpp"

namespace engine {
class Task;
}

namespace game {

class Start;

// The main scene while the game has no run controller of its own: the town's ground and the
// castle. It counts as the running game (the hub saves), plays the title when the loader hands
// over, and starts the daily clock when the title ends.
class MainStandIn : public engine::Control, public RunStart {
public:
    static constexpr std::string_view START_SCENE = "Start";
    static constexpr double TITLE_FREE_DELAY = 1.0;

    MainStandIn();
    ~MainStandIn() override;

    void show_start() override;
    Start* title() const { return start_.get(); }

protected:
    void enter_tree() override;
    void draw_control() override;

private:
    engine::Task on_title_finished();
    engine::Weak<Start> start_;
};

}  // namespace game

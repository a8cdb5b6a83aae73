#pragma once

namespace game {

// What the start-up chain asks of the run controller, the root of the main scene: it registers
// itself as the hub's `main` when the scene is built, and the loader calls show_start once its
// splash has ended (and the run controller again after a backup was loaded).
class RunStart {
public:
    virtual ~RunStart() = default;
    // Plays the title and takes over when it ends.
    virtual void show_start() = 0;
};

}  // namespace game

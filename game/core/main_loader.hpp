#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "game/core/scene_loader.hpp"

namespace engine {
class Label;
class Task;
}  // namespace engine

namespace game {

class Logo;

// The first scene: reads the save, loads the main scene behind the splash, then hands over to
// the run controller's title and goes. Every return to it (a new language, a loaded slot)
// repeats the whole chain.
class MainLoader : public SceneLoader {
public:
    static constexpr std::string_view MAIN_SCENE = "Main";
    static constexpr std::string_view START_SCENE = "Start";
    static constexpr std::string_view TRANSLATIONS = "translations";

    MainLoader();
    ~MainLoader() override;

    // Copied into the hub's as_mobile when the loader starts.
    bool as_mobile = false;

    void load_completed() override;

    Logo& logo() const { return *logo_; }
    engine::Label& version_label() const { return *version_; }
    // Every step of the chain as it runs ("as_mobile", "setup_theme", "version", "load_all",
    // "frame", "start_loading", "load_completed", "logo_start", "hiding", "show_start", "free"),
    // for tests; unset in play.
    std::function<void(std::string_view)> trace;

    // Reads every translation table of the game's resources (once; a second call reads them
    // again). False, with the problems logged, when a table did not read.
    static bool load_translations();
    // Registers the loader and the title scene. The main scene is the entry point's to register
    // (register_main_scene): without it the loader fails and says so. Repeating it changes nothing.
    static void register_scenes();

protected:
    void entered() override;
    void on_resized() override;

private:
    engine::Task run();
    engine::Task hand_over();
    void step(std::string_view name) const {
        if (trace) trace(name);
    }

    Logo* logo_ = nullptr;
    engine::Label* version_ = nullptr;
};

}  // namespace game

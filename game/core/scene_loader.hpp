#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/node.hpp"
#include "engine/core/signal.hpp"
#include "engine/resources/staged_loader.hpp"
#include "engine/ui/control.hpp"

namespace engine {
class ColorRect;
class Label;
class ProgressBar;
class Tween;
}  // namespace engine

namespace game {

// Loads a registered scene in stages over frames behind a progress bar, then adds it to the
// root just below itself and makes it the current scene. A scene that cannot be loaded leaves
// the bar where it stopped and says so on the loader and in the log.
class SceneLoader : public engine::Control {
public:
    static constexpr double PROGRESS_TWEEN = 0.2;
    static constexpr std::string_view FAILED = "Can not load scene %s";

    explicit SceneLoader(std::string name = "SceneLoader");
    ~SceneLoader() override;

    // The scene to load, by its registered name.
    std::string path;
    // Start loading once in the tree, and free the loader when done.
    bool auto_start = true;
    // The loaded scene's root once it is in the tree.
    engine::Weak<engine::Node> scene;

    void start_loading();
    // Tweens the bar to value (0 to 1).
    void update_progress(double value);
    // Hides the bar; with auto_start frees the loader.
    virtual void load_completed();

    bool loading() const { return loading_; }
    bool failed() const { return failed_; }
    // The share the bar is heading for: stages done ÷ all stages.
    double progress() const { return progress_; }
    engine::ProgressBar& bar() const { return *bar_; }
    engine::ColorRect& cover() const { return *cover_; }
    engine::Label& message() const { return *message_; }

    engine::Signal<> completed;             // after load_completed
    engine::Signal<std::string> load_failed;  // with the message shown

protected:
    void enter_tree() override;
    // The step of a derived loader, run after the base's when the loader enters the tree.
    virtual void entered() {}
    void process(double delta) override;

private:
    void fail(const std::string& why);
    void finish();

    engine::ProgressBar* bar_ = nullptr;
    engine::ColorRect* cover_ = nullptr;
    engine::Label* message_ = nullptr;
    std::unique_ptr<engine::StagedLoader> loader_;
    std::unique_ptr<engine::Node> built_;
    std::shared_ptr<engine::Tween> progress_tween_;
    double progress_ = 0.0;
    bool loading_ = false;
    bool failed_ = false;
};

}  // namespace game

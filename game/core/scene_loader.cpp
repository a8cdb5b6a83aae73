/*
 * Runs a two-stage load, "find" then "build", with one poll per frame, and hands the resulting
 * node to the tree. start_loading creates the StagedLoader and turns processing on; process polls
 * it and goes on to update_progress, finish or fail. The "build" stage leaves its node in built_,
 * which finish moves into the tree and fail discards. Both turn processing off again, so another
 * load needs a new call of start_loading.
 */
#include "game/core/scene_loader.hpp"

#include "engine/core/scene_tree.hpp"
#include "engine/i18n/text_format.hpp"
#include "engine/resources/scene_registry.hpp"
#include "engine/time/tween.hpp"
#include "engine/ui/color_rect.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/progress_bar.hpp"
#include "game/core/colors.hpp"
#include "game/core/log.hpp"

namespace game {

SceneLoader::SceneLoader(std::string name) : engine::Control(std::move(name)) {
    set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    cover_ = make_child<engine::ColorRect>(engine::colors::kBlack, "Cover");
    cover_->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    cover_->set_mouse_filter(engine::MouseFilter::Ignore);
    bar_ = make_child<engine::ProgressBar>("Progress");
    // The bar runs from x 300 to 700, so its middle at 500 matches that of the 1000 wide centred
    // message.
    bar_->set_rect({{300.0f, 520.0f}, {400.0f, 14.0f}});
    bar_->set_range(0.0, 1.0);
    bar_->set_show_percentage(false);
    message_ = make_child<engine::Label>("", "Message");
    message_->set_rect({{0.0f, 480.0f}, {1000.0f, 30.0f}});
    message_->set_horizontal_alignment(engine::HAlign::Center);
    message_->set_visible(false);
}

SceneLoader::~SceneLoader() = default;

void SceneLoader::enter_tree() {
    engine::Control::enter_tree();
    bar_->set_fill_color(Colors::PROGRESS);
    bar_->set_value(0.0);
    bar_->set_visible(true);
    cover_->set_visible(auto_start);
    // entered() comes before the start, so a derived loader can still set path there.
    entered();
    if (auto_start) start_loading();
}

void SceneLoader::start_loading() {
    // A call during a running load is ignored; after success or failure a new call builds a fresh
    // loader.
    if (loading_) return;
    failed_ = false;
    loader_ = std::make_unique<engine::StagedLoader>();
    const std::string name = path;
    loader_->add_stage("find", [name] {
        if (name.empty() || !engine::scenes().has(name)) return engine::StageStep::failed("no scene is registered as '" + name + "'");
        return engine::StageStep::done();
    });
    loader_->add_stage("build", [this] {
        built_ = engine::scenes().make(path);
        if (!built_) return engine::StageStep::failed("its scene built nothing");
        return engine::StageStep::done();
    });
    loading_ = true;
    progress_ = 0.0;
    loader_->start();
    set_process(true);
}

void SceneLoader::update_progress(double value) {
    progress_ = value;
    // Two tweens writing the same bar would pull it between targets, so the old one ends first.
    // progress_ already holds the target while the bar still moves towards it.
    if (progress_tween_) progress_tween_->kill();
    if (!tree()) {
        bar_->set_value(value);
        return;
    }
    progress_tween_ = engine::create_tween(this);
    engine::ProgressBar* bar = bar_;
    progress_tween_->tween_property<double>([bar] { return bar->value(); }, [bar](double v) { bar->set_value(v); },
                                            value, PROGRESS_TWEEN);
}

void SceneLoader::process(double) {
    if (!loading_ || !loader_) return;
    const engine::StagedLoader::Status status = loader_->poll();
    switch (status) {
        case engine::StagedLoader::Status::Finished: finish(); break;
        case engine::StagedLoader::Status::Running: {
            const double share =
                static_cast<double>(loader_->finished_stages()) / static_cast<double>(loader_->stage_count());
            // With one of the two stages finished the share is 0.5. Starting a tween only on a
            // change keeps the running one from being restarted every frame.
            if (share != progress_) update_progress(share);
            break;
        }
        case engine::StagedLoader::Status::Failed: fail(loader_->result().error); break;
        case engine::StagedLoader::Status::Idle: fail("the load did not start"); break;
    }
}

void SceneLoader::finish() {
    loading_ = false;
    set_process(false);
    update_progress(1.0);
    engine::SceneTree* t = tree();
    if (!t || !built_) {
        fail("the loader left the tree");
        return;
    }
    engine::Node* root = t->root();
    engine::Node* added = root->add_child(std::move(built_));
    // Just below the loader, which stays drawn on top until it goes.
    if (parent() == root) root->move_child(added, index());
    t->set_current_scene(added);
    scene = added;
    // The new scene is current and stored in scene by now, so overrides and listeners can use it.
    // The base load_completed only queues the loader for freeing, so completed still goes out from
    // a live object.
    load_completed();
    completed.emit();
}

void SceneLoader::fail(const std::string& why) {
    loading_ = false;
    failed_ = true;
    set_process(false);
    built_.reset();
    // Killing the tween freezes the bar at the value it has reached instead of letting it go on
    // towards progress_.
    if (progress_tween_) progress_tween_->kill();
    const std::string shown = engine::format_text(FAILED, {path});
    log::error(shown + ": " + why);
    // The player sees why nothing happens; quitting still works through the hub.
    message_->set_text(shown);
    message_->set_visible(true);
    load_failed.emit(shown);
}

void SceneLoader::load_completed() {
    bar_->set_visible(false);
    if (auto_start) queue_free();
}

}  // namespace game

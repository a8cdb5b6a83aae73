/*
 * Runs the startup chain from splash to title. Entering the scene loads the translations if they
 * are absent and starts run(), which prepares the hub, theme and saves before it begins loading
 * the main scene. When that load completes, the logo animation plays, and its end starts
 * hand_over(), which calls show_start() on the hub's main controller and frees the loader. The
 * order matters: the main scene must have set the hub's main by the time the logo finishes.
 */
#include "game/core/main_loader.hpp"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/i18n/translations.hpp"
#include "engine/resources/scene_registry.hpp"
#include "engine/resources/resource_root.hpp"
#include "engine/time/task.hpp"
#include "engine/ui/label.hpp"
#include "game/core/constants.hpp"
#include "game/core/global.hpp"
#include "game/core/log.hpp"
#include "game/core/logo.hpp"
#include "game/core/run_start.hpp"
#include "game/core/saves.hpp"
#include "game/core/start.hpp"
#include "game/core/trait_card.hpp"
#include "game/core/version.hpp"
#include "game/services.hpp"
#include "game/skills/bullet_scenes.hpp"

namespace game {

MainLoader::MainLoader() : SceneLoader("MainLoader") {
    // run() calls start_loading() itself, after the saves have been loaded.
    auto_start = false;
    path = std::string(MAIN_SCENE);
    // Below the bar, which shows the load over the splash.
    logo_ = add(std::make_unique<Logo>(), 0);
    version_ = make_child<engine::Label>("", "Version");
    // Position, then size: the label spans y 548 to 572. It stays there on a resize, since
    // on_resized() refits only the logo.
    version_->set_rect({{8.0f, 548.0f}, {200.0f, 24.0f}});
}

MainLoader::~MainLoader() = default;

bool MainLoader::load_translations() {
    namespace fs = std::filesystem;
    const fs::path folder = engine::resource_path(TRANSLATIONS);
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".csv") files.push_back(it->path());
    if (ec) {
        log::error("cannot read the translation tables in " + folder.string() + ": " + ec.message());
        return false;
    }
    // A fixed order, so a key two tables give always comes from the same one.
    std::sort(files.begin(), files.end());
    bool ok = true;
    for (const fs::path& file : files) {
        // A table that fails is logged and the rest are still read, so one bad file costs only its
        // own texts.
        if (auto loaded = engine::translations().load_csv(file); !loaded) {
            log::error("translation table " + file.string() + ": " + loaded.error().message);
            ok = false;
        }
    }
    // Problems found here are only warnings and do not change the result.
    if (has_services())
        for (const std::string& problem : TraitCard::check_texts(svc().skill_boosts)) log::warning(problem);
    return ok;
}

void MainLoader::register_scenes() {
    engine::SceneRegistry& r = engine::scenes();
    // Each name is checked on its own, so one registered earlier keeps its factory and only the
    // missing one is added.
    if (!r.has(Global::LOADER_SCENE)) r.add(std::string(Global::LOADER_SCENE), [] { return std::make_unique<MainLoader>(); });
    if (!r.has(START_SCENE)) r.add(std::string(START_SCENE), [] { return std::make_unique<Start>(); });
}

void MainLoader::entered() {
    // "TITLE" stands for the whole set: once it is known, returning to the loader reads no tables
    // again.
    if (!engine::translations().has("TITLE")) (void)load_translations();
    on_resized();
    engine::start(this, run());
}

void MainLoader::on_resized() {
    if (logo_) logo_->set_rect({{0.0f, 0.0f}, size()});
}

engine::Task MainLoader::run() {
    Global& hub = svc().global;
    step("as_mobile");
    hub.as_mobile = as_mobile;
    // The copy may have changed is_mobile.
    step("setup_theme");
    hub.setup_theme();
    step("version");
    version_->set_text(Version::longer_name());
    step("load_all");
    svc().saves.load_all();
    // The bullets' descriptions are read with the rest of the loading, not at a battle's first shot.
    (void)BulletScenes::description({});
    co_await engine::next_frame();
    step("frame");
    step("start_loading");
    start_loading();
}

void MainLoader::load_completed() {
    SceneLoader::load_completed();
    step("load_completed");
    // Connected before start(), so even an animation that ends at once is heard.
    logo_->animation_finished.connect(this, [this] { engine::start(this, hand_over()); }, engine::kOneShot);
    step("logo_start");
    logo_->start();
}

engine::Task MainLoader::hand_over() {
    step("hiding");
    logo_->hiding();
    step("show_start");
    // Without a controller the loader logs the error but still waits and frees itself.
    if (auto* controller = dynamic_cast<RunStart*>(svc().global.main.get())) controller->show_start();
    else log::error("the main scene registered no run controller: the title cannot start");
    co_await engine::wait(C::LOGO_HIDING);
    step("free");
    queue_free();
}

}  // namespace game

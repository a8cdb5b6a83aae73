#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/art_tools.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/resources/resource_root.hpp"
#include "engine/input/input_event.hpp"
#include "engine/ui/gui.hpp"
#include "engine/util/random.hpp"
#include "game/battle/auto_player.hpp"
#include "game/battle/main_scene.hpp"
#include "game/core/global.hpp"
#include "game/core/main_loader.hpp"
#include "game/devtools/trait_report.hpp"
#include "game/services.hpp"
#include "game/start_up.hpp"
#include "game/skills/skill_boosts.hpp"

#ifdef TOLVANE_HAS_PLATFORM
#include "engine/render/canvas_collector.hpp"
#include "app/battle_gallery.hpp"
#include "app/hud_gallery.hpp"
#include "app/popup_gallery.hpp"
#include "app/progression_gallery.hpp"
#include "platform/gallery.hpp"
#include "platform/platform.hpp"
#endif

namespace {

void print_help() {
    std::puts(
        "Usage: tolvane [options]\n"
        "  --headless            play runs with no window, no audio and no input: the game picks\n"
        "                        every card by itself; at the end it prints the wave reached,\n"
        "                        the gold earned and the frames per second\n"
        "  --frames N            stop after N frames\n"
        "  --screenshot FILE     play N frames offscreen as --headless does and write the last\n"
        "                        one to FILE (PNG); with --frames N (default 1)\n"
        "  --gallery-ui FILE     write every UI control in each of its states to FILE (PNG)\n"
        "  --gallery FILE        write every sprite of assets/art/manifest.csv, labelled, to FILE (PNG)\n"
        "  --gallery-popups FILE write an open choice popup to FILE and an open confirmation to\n"
        "                        FILE with -confirm before its extension (PNG)\n"
        "  --gallery-hud FILE    write the battle HUD, paused with its damage panel, to FILE (PNG)\n"
        "  --gallery-battle FILE write the battle scene with monsters at the portals to FILE (PNG)\n"
        "  --gallery-progression FILE  write the building, research, relic, roster, hero, codex, task\n"
        "                        board, shop and dice screens to FILE with -building, -research, ...\n"
        "                        before its extension (PNG)\n"
        "  --trait-report        print the trait table's balance report and stop (no window)\n"
        "  --icon-maker [--size N] [--banner] [--transparent-black] [--save-name icon|foreground|background]\n"
        "               [--extra-name NAME] [--bg NORMAL|RARE|EPIC|LEGENDARY] [--out DIR]\n"
        "                        write the game icon, a layer of it, the banner or an achievement picture\n"
        "                        under DIR (default: the resources) as icons/game_icon_NAME.png,\n"
        "                        icons/banner.png or achievements/NAME.png\n"
        "  --cut-saver PICTURE OUT.png [--hframes H] [--vframes V] [--frame F]\n"
        "                        write one cell of a sprite sheet of the resources as a PNG file\n"
        "  --help                list the options");
}

// About a year at 60 frames a second: any more is a mistake, not a test run.
constexpr long kMaxFrames = 2'000'000'000;

struct Options {
    bool headless = false;
    long frames = -1;
    std::string screenshot;
    std::string gallery_ui;
    std::string gallery;
    std::string gallery_popups;
    std::string gallery_hud;
    std::string gallery_battle;
    std::string gallery_progression;
    bool trait_report = false;
};

// Parses the command line; returns an exit code when the program should stop at once.
std::optional<int> parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "tolvane: %s needs %s (see --help)\n", a, what);
                return nullptr;
            }
            return argv[++i];
        };
        if (!std::strcmp(a, "--help")) {
            print_help();
            return 0;
        } else if (!std::strcmp(a, "--headless")) {
            o.headless = true;
        } else if (!std::strcmp(a, "--frames")) {
            const char* v = value("a number of frames");
            if (!v) return 2;
            char* end = nullptr;
            errno = 0;
            o.frames = std::strtol(v, &end, 10);
            // Past the range strtol gives its largest value, which would run for ever.
            if (*v == '\0' || *end != '\0' || errno == ERANGE || o.frames < 0 || o.frames > kMaxFrames) {
                std::fprintf(stderr, "tolvane: --frames wants a whole number from 0 to %ld, not '%s'\n", kMaxFrames, v);
                return 2;
            }
        } else if (!std::strcmp(a, "--trait-report")) {
            o.trait_report = true;
        } else if (!std::strcmp(a, "--gallery-hud")) {
            const char* v = value("a file name");
            if (!v) return 2;
            o.gallery_hud = v;
        } else if (!std::strcmp(a, "--gallery-battle")) {
            const char* v = value("a file name");
            if (!v) return 2;
            o.gallery_battle = v;
        } else if (!std::strcmp(a, "--gallery-progression")) {
            const char* v = value("a file name");
            if (!v) return 2;
            o.gallery_progression = v;
        } else if (!std::strcmp(a, "--gallery-popups")) {
            const char* v = value("a file name");
            if (!v) return 2;
            o.gallery_popups = v;
        } else if (!std::strcmp(a, "--screenshot") || !std::strcmp(a, "--gallery-ui") || !std::strcmp(a, "--gallery")) {
            const char* v = value("a file name");
            if (!v) return 2;
            (!std::strcmp(a, "--screenshot") ? o.screenshot : !std::strcmp(a, "--gallery") ? o.gallery : o.gallery_ui) = v;
        } else {
            std::fprintf(stderr, "tolvane: unknown option '%s' (see --help)\n", a);
            return 2;
        }
    }
    const int images = !o.screenshot.empty() + !o.gallery_ui.empty() + !o.gallery.empty() + !o.gallery_popups.empty() +
                       !o.gallery_hud.empty() + !o.gallery_battle.empty() + !o.gallery_progression.empty();
    if (o.headless && images > 0) {
        std::fprintf(stderr, "tolvane: --headless draws nothing, so it cannot write an image\n");
        return 2;
    }
    if (images > 1) {
        std::fprintf(stderr, "tolvane: --screenshot and the --gallery options are one at a time; give one\n");
        return 2;
    }
    return std::nullopt;
}

// Exit code of a start whose main scene could not be loaded: the chain stops there.
constexpr int kLoadFailed = 3;

// The game from its first scene on: the services, then the loader chain.
class Game {
public:
    // autoplay: nobody is at the keys, so the game plays its own choices.
    explicit Game(bool autoplay = false) : services_(tree_) {
        if (autoplay) auto_player_ = tree_.root()->make_child<game::AutoPlayer>();
        game::start_up::begin(services_.global);
    }
    const game::AutoPlayer* auto_player() const { return auto_player_; }

    engine::SceneTree& tree() { return tree_; }
    game::Global& hub() { return services_.global; }
    // A loader that could not load the main scene stops the chain for good.
    bool load_failed() const {
        const auto* loader = dynamic_cast<const game::SceneLoader*>(tree_.current_scene());
        return loader && loader->failed();
    }
    void input(const engine::InputEvent& event) { (void)game::start_up::route_input(tree_, hub(), event); }
    // The quit sequence (its save included) run to its end, after the window has gone.
    void quit() {
        hub().quit();
        for (int f = 0; f < 120 && !hub().exit_requested(); ++f) tree_.step(1.0 / 60.0);
    }

private:
    engine::SceneTree tree_;
    game::Services services_;
    game::AutoPlayer* auto_player_ = nullptr;
};

// What a person checks first after a run without a window: that the game played.
void print_summary(const game::AutoPlayer& player, long frames, double seconds) {
    const double fps = seconds > 0.0 ? static_cast<double>(frames) / seconds : 0.0;
    std::printf("frames %ld, wave reached %d (best %d), runs %d started, %d ended, cards %d, gold earned %.0f, "
                "%.0f frames per second\n",
                frames, player.wave(), player.best_wave(), player.runs_started(), player.runs_ended(),
                player.cards_confirmed(), player.gold_earned(), fps);
    std::fflush(stdout);
}

int run_headless(const Options& o) {
    Game game(true);
    const auto start = std::chrono::steady_clock::now();
    long f = 0;
    int code = 0;
    for (; o.frames < 0 || f < o.frames; ++f) {
        game.tree().step(1.0 / 60.0);
        engine::audio().update(1.0 / 60.0);
        if (game.load_failed()) {
            std::fprintf(stderr, "tolvane: the main scene could not be loaded\n");
            code = kLoadFailed;
            break;
        }
        if (game.hub().exit_requested()) break;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    print_summary(*game.auto_player(), f, took.count());
    return code;
}

#ifdef TOLVANE_HAS_PLATFORM
int write_gallery(const Options& o) {
    std::string error;
    const bool ok = o.gallery.empty()
                        ? platform::write_widget_gallery(o.gallery_ui, error)
                        : platform::write_sprite_gallery(engine::resource_path("art/manifest.csv"), o.gallery, error);
    if (!ok) std::fprintf(stderr, "tolvane: %s\n", error.c_str());
    return ok ? 0 : 1;
}

int write_popups(const Options& o) {
    std::string confirm = o.gallery_popups;
    const std::size_t dot = confirm.rfind('.');
    confirm.insert(dot == std::string::npos || confirm.find('/', dot) != std::string::npos ? confirm.size() : dot, "-confirm");
    std::string error;
    if (app::write_popup_gallery(o.gallery_popups, confirm, error)) return 0;
    std::fprintf(stderr, "tolvane: %s\n", error.c_str());
    return 1;
}

int run_platform(const Options& o) {
    platform::PlatformOptions po;
    po.window = o.screenshot.empty();
    po.audio = po.window;
    std::string error;
    auto plat = platform::Platform::start(po, error);
    if (!plat) {
        std::fprintf(stderr, "tolvane: %s\n", error.c_str());
        return 1;
    }
    // A screenshot has nobody at the keys either: the run plays its own choices.
    Game game(!o.screenshot.empty());
    platform::FrameCallbacks frame;
    frame.input = [&](const engine::InputEvent& event) { game.input(event); };
    frame.step = [&](double dt) { game.tree().step(dt); };
    frame.keep_running = [&] { return !game.hub().exit_requested(); };
    engine::CanvasCollector collector;
    frame.draw = [&](engine::DrawList& list) { collector.collect(game.tree(), list); };
    if (!o.screenshot.empty()) {
        plat->run_offscreen(frame, o.frames < 0 ? 1 : o.frames);
        if (!plat->save_png(o.screenshot, error)) {
            std::fprintf(stderr, "tolvane: %s\n", error.c_str());
            return 1;
        }
        return game.load_failed() ? kLoadFailed : 0;
    }
    plat->run(frame, o.frames);
    if (!game.hub().exit_requested()) game.quit();
    return 0;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    // The art tools read their own options.
    const bool icon_maker = argc > 1 && !std::strcmp(argv[1], "--icon-maker");
    const bool cut_saver = argc > 1 && !std::strcmp(argv[1], "--cut-saver");
    Options o;
    if (!icon_maker && !cut_saver)
        if (auto code = parse(argc, argv, o)) return *code;
    // Everything reads the resources: without them the game has no tables, a window no text, and
    // the trait report nothing to report on.
    if (!engine::is_resource_root_usable()) {
        std::fprintf(stderr, "tolvane: no assets folder found; looked in %s (set TOLVANE_ASSETS to its path)\n",
                     engine::resource_root_search().c_str());
        return 1;
    }
    if (icon_maker) return app::icon_maker_main(argc - 2, argv + 2);
    if (cut_saver) return app::cut_saver_main(argc - 2, argv + 2);
    if (o.trait_report) {
        const game::SkillBoosts traits;  // logs what its load check finds
        std::fputs(game::TraitReport(traits).text().c_str(), stdout);
        return 0;
    }
    // Play draws anew each time it starts; pictures stay the same from one run to the next.
    if (o.screenshot.empty()) {
        engine::global_random().randomize();
    } else {
        engine::set_entropy_seed(1);
    }
#ifdef TOLVANE_HAS_PLATFORM
    if (!o.gallery_ui.empty() || !o.gallery.empty()) return write_gallery(o);
    if (!o.gallery_popups.empty()) return write_popups(o);
    if (!o.gallery_hud.empty()) {
        std::string error;
        if (app::write_hud_gallery(o.gallery_hud, error)) return 0;
        std::fprintf(stderr, "tolvane: %s\n", error.c_str());
        return 1;
    }
    if (!o.gallery_battle.empty()) {
        std::string error;
        if (app::write_battle_gallery(o.gallery_battle, error)) return 0;
        std::fprintf(stderr, "tolvane: %s\n", error.c_str());
        return 1;
    }
    if (!o.gallery_progression.empty()) {
        std::string error;
        if (app::write_progression_gallery(o.gallery_progression, error)) return 0;
        std::fprintf(stderr, "tolvane: %s\n", error.c_str());
        return 1;
    }
    if (!o.headless) return run_platform(o);
#else
    if (!o.headless) std::fprintf(stderr, "tolvane: built without a window; running headless\n");
#endif
    return run_headless(o);
}

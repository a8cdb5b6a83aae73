/*
 * Reads the command line and starts one of the program's modes: an art tool, the trait report, a
 * gallery picture, or a game in a window, for a screenshot or headless. main picks a tool by the
 * first word or else fills Options through parse, then checks the resources, and sets the language
 * and the random draws before a game or gallery runs. Modes that play the game take the data
 * folder's lock and hold it until main returns; the others return before that. Game ties the tree
 * to the services for the platform modes, while headless runs go through HeadlessGame.
 */
#include <cctype>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/art_tools.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/i18n/translations.hpp"
#include "engine/io/file_lock.hpp"
#include "engine/resources/resource_root.hpp"
#include "engine/input/input_event.hpp"
#include "engine/ui/gui.hpp"
#include "engine/util/random.hpp"
#include "game/battle/auto_player.hpp"
#include "game/battle/main_scene.hpp"
#include "game/core/files.hpp"
#include "game/core/global.hpp"
#include "game/core/main_loader.hpp"
#include "game/devtools/headless_game.hpp"
#include "game/devtools/trait_report.hpp"
#include "game/services.hpp"
#include "game/start_up.hpp"
#include "game/skills/skill_boosts.hpp"

#ifdef TOLVANE_HAS_PLATFORM
#include "engine/render/canvas_collector.hpp"
#include "engine/scene/canvas_layer.hpp"
#include "game/devtools/store_art.hpp"
#include "app/battle_gallery.hpp"
#include "app/hud_gallery.hpp"
#include "app/popup_gallery.hpp"
#include "app/progression_gallery.hpp"
#include "app/town_gallery.hpp"
#include "platform/gallery.hpp"
#include "platform/platform.hpp"
#endif

namespace {

// One literal made of adjacent pieces; puts adds the last newline, so the last piece has none. The
// text is kept by hand: an option added to parse, or a tool added to the table in main, needs its
// lines here too.
void print_help() {
    std::puts(
        "Usage: tolvane [options]\n"
        "  --headless            play runs with no window, no audio and no input: the game picks\n"
        "                        every card by itself, presses START or CONTINUE in the town,\n"
        "                        spends trait points and buys in the town between runs; at the\n"
        "                        end it prints the wave reached, the gold earned, what it bought,\n"
        "                        the texts looked up without one and the frames per second\n"
        "  --frames N            stop after N frames; a headless game then ends as quitting does,\n"
        "                        saving, so the next start goes on from there\n"
        "  --seed N              with --headless: replay the game of seed N (every draw and the\n"
        "                        game's clock follow from it)\n"
        "  --no-spend            with --headless: spend nothing (no traits, nothing bought in town)\n"
        "  --screenshot FILE     play N frames offscreen as --headless does and write the last\n"
        "                        one to FILE (PNG); with --frames N (default 1)\n"
        "  --gallery-ui FILE     write every UI control in each of its states to FILE (PNG)\n"
        "  --gallery FILE        write every sprite of assets/art/manifest.csv, labelled, to FILE (PNG)\n"
        "  --gallery-popups FILE write an open choice popup to FILE and an open confirmation to\n"
        "                        FILE with -confirm before its extension (PNG)\n"
        "  --gallery-hud FILE    write the battle HUD, paused with its damage panel, to FILE (PNG)\n"
        "  --gallery-battle FILE write the battle scene with monsters at the portals to FILE (PNG)\n"
        "  --gallery-town FILE   write the town with every building unlocked at level 1 and the wish\n"
        "                        pool to FILE (PNG)\n"
        "  --gallery-progression FILE  write the building, research, relic, roster, hero, codex, task\n"
        "                        board, shop and dice screens to FILE with -building, -research, ...\n"
        "                        before its extension (PNG)\n"
        "  --store               run as the store build against the local store: achievements, lifetime\n"
        "                        statistics and the high-score board are kept in the file 'store' of\n"
        "                        the data folder, and the town shows the leaderboard button\n"
        "  --locale CODE         show the texts of --headless and the pictures in CODE (en, zh),\n"
        "                        whatever language the save names\n"
        "  --trait-report        print the trait table's balance report and stop (no window)\n"
        "  --icon-maker [--size N] [--banner] [--transparent-black] [--save-name icon|foreground|background]\n"
        "               [--extra-name NAME] [--bg NORMAL|RARE|EPIC|LEGENDARY] [--out DIR]\n"
        "                        write the game icon, a layer of it, the banner or an achievement picture\n"
        "                        under DIR (default: the resources) as icons/game_icon_NAME.png,\n"
        "                        icons/banner.png or achievements/NAME.png\n"
        "  --cut-saver PICTURE OUT.png [--hframes H] [--vframes V] [--frame F]\n"
        "                        write one cell of a sprite sheet of the resources as a PNG file\n"
        "  --screenshot-tool PICTURE OUT.png [--text CAPTION]\n"
        "                        write a picture of the resources with a store caption band; the captions:\n"
        "                        Build Your Castle (default), Fight Against Enemies, Hire Heroes, Enhance\n"
        "                        Heroes, Do Research, Fight Again, Make Your Choice\n"
        "  --capsule-maker OUT.png  write the store capsule art\n"
        "  --upcoming-timeline [OUT.png]  write the next-timeline card, or show it full screen\n"
        "  --make-sprite-frames TEMPLATE SHEET OUT.csv\n"
        "                        write a new set of frame animations: the art manifest row of the character\n"
        "                        TEMPLATE on the sheet SHEET (a PNG of the resources), named by OUT's stem\n"
        "  --tree-editor TREE.json [--set slots/NODE/FIELD VALUE]...\n"
        "                        list the editable slot fields of a tree file with their choices and ranges,\n"
        "                        or set fields (kept to their ranges) and write the file back\n"
        "  --rule W[xH]          debug overlay: a W x H rectangle (1 to 10000) in the top left corner of\n"
        "                        the window or of --screenshot\n"
        "  --help                list the options");
}

// About a year at 60 frames a second: any more is a mistake, not a test run.
constexpr long kMaxFrames = 2'000'000'000;

// The command line after parsing. An empty string means that the option was not given, and both
// parse and main test for that, so an empty file name counts as no picture at all.
struct Options {
    bool headless = false;
    // Below zero means no limit was given; parse refuses negative numbers, so -1 cannot come from
    // the user.
    long frames = -1;
    // Optional, so that seed 0 can be told from no seed.
    std::optional<std::uint64_t> seed;
    bool no_spend = false;
    std::string screenshot;
    std::string gallery_ui;
    std::string gallery;
    std::string gallery_popups;
    std::string gallery_hud;
    std::string gallery_battle;
    std::string gallery_progression;
    std::string gallery_town;
    bool trait_report = false;
    bool store = false;
    int rule_width = 0;  // 0: no ruler
    int rule_height = 0;
    std::string locale;
};

// Parses the command line; returns an exit code when the program should stop at once.
std::optional<int> parse(int argc, char** argv, Options& o) {
    // Starts at 1 to pass the program's name. The first bad word ends the parse and a repeated
    // option overwrites the earlier one; rules about combinations wait until the loop has seen
    // every word.
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        // Steps past the value, so the loop does not take it for an option. It reports a missing
        // value itself, which is why the branches just return 2 on null.
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "tolvane: %s needs %s (see --help)\n", a, what);
                return nullptr;
            }
            return argv[++i];
        };
        // Stops with 0 on the spot: words after --help are not looked at, but a bad word before it
        // has already ended the parse with 2.
        if (!std::strcmp(a, "--help")) {
            print_help();
            return 0;
        } else if (!std::strcmp(a, "--headless")) {
            o.headless = true;
        } else if (!std::strcmp(a, "--frames")) {
            const char* v = value("a number of frames");
            if (!v) return 2;
            char* end = nullptr;
            // Cleared because the range test below reads errno, which strtol leaves as it was when
            // it succeeds.
            errno = 0;
            o.frames = std::strtol(v, &end, 10);
            // Past the range strtol gives its largest value, which would run for ever.
            if (*v == '\0' || *end != '\0' || errno == ERANGE || o.frames < 0 || o.frames > kMaxFrames) {
                std::fprintf(stderr, "tolvane: --frames wants a whole number from 0 to %ld, not '%s'\n", kMaxFrames, v);
                return 2;
            }
        } else if (!std::strcmp(a, "--seed")) {
            const char* v = value("a number");
            if (!v) return 2;
            char* end = nullptr;
            errno = 0;
            // strtoull would take a sign and wrap a negative number round.
            const unsigned long long n = std::isdigit(static_cast<unsigned char>(*v)) ? std::strtoull(v, &end, 10) : 0;
            // The digit test has to come first: when strtoull was not called, end is still null
            // and must not be read. The same test turns away an empty value, a leading space and a
            // sign, so "-1" is refused and 0 is a valid seed.
            if (!std::isdigit(static_cast<unsigned char>(*v)) || *end != '\0' || errno == ERANGE) {
                std::fprintf(stderr, "tolvane: --seed wants a whole number from 0 to %llu, not '%s'\n",
                             static_cast<unsigned long long>(UINT64_MAX), v);
                return 2;
            }
            o.seed = static_cast<std::uint64_t>(n);
        } else if (!std::strcmp(a, "--no-spend")) {
            o.no_spend = true;
        } else if (!std::strcmp(a, "--rule")) {
            const char* v = value("a size");
            if (!v) return 2;
            std::string error;
            if (!app::parse_rule(v, o.rule_width, o.rule_height, error)) {
                std::fprintf(stderr, "tolvane: %s\n", error.c_str());
                return 2;
            }
        } else if (!std::strcmp(a, "--store")) {
            o.store = true;
        } else if (!std::strcmp(a, "--locale")) {
            const char* v = value("a language code");
            if (!v) return 2;
            // The list decides which codes pass, but the message and the help spell them out, so a
            // new language has to be added in those places too.
            const auto& shipped = game::Global::LOCALES;
            if (std::find(shipped.begin(), shipped.end(), std::string_view(v)) == shipped.end()) {
                std::fprintf(stderr, "tolvane: --locale wants one of en, zh, not '%s'\n", v);
                return 2;
            }
            o.locale = v;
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
        } else if (!std::strcmp(a, "--gallery-town")) {
            const char* v = value("a file name");
            if (!v) return 2;
            o.gallery_town = v;
        } else if (!std::strcmp(a, "--gallery-progression")) {
            const char* v = value("a file name");
            if (!v) return 2;
            o.gallery_progression = v;
        } else if (!std::strcmp(a, "--gallery-popups")) {
            const char* v = value("a file name");
            if (!v) return 2;
            o.gallery_popups = v;
        } else if (!std::strcmp(a, "--screenshot") || !std::strcmp(a, "--gallery-ui") || !std::strcmp(a, "--gallery")) {
            // Whole words are compared, so "--gallery" does not catch "--gallery-ui". The
            // conditional below picks the string to fill, with --gallery-ui as its last arm.
            const char* v = value("a file name");
            if (!v) return 2;
            (!std::strcmp(a, "--screenshot") ? o.screenshot : !std::strcmp(a, "--gallery") ? o.gallery : o.gallery_ui) = v;
        } else {
            // A tool's word such as --icon-maker also ends here when it is not the first on the
            // line, since main looks for tools only there.
            std::fprintf(stderr, "tolvane: unknown option '%s' (see --help)\n", a);
            return 2;
        }
    }
    // Each test is a bool and adds 0 or 1. A new picture option has to join this sum, or the tests
    // below do not count it.
    const int images = !o.screenshot.empty() + !o.gallery_ui.empty() + !o.gallery.empty() + !o.gallery_popups.empty() +
                       !o.gallery_hud.empty() + !o.gallery_battle.empty() + !o.gallery_progression.empty() +
                       !o.gallery_town.empty();
    if (o.headless && images > 0) {
        std::fprintf(stderr, "tolvane: --headless draws nothing, so it cannot write an image\n");
        return 2;
    }
    // Only run_headless reads these two, so a game with a window would drop them without a word.
    if (!o.headless && (o.seed || o.no_spend)) {
        std::fprintf(stderr, "tolvane: --seed and --no-spend are for a --headless game; give --headless too\n");
        return 2;
    }
    // The ruler is made in run_platform alone, which neither a headless run nor a gallery reaches.
    // With --screenshot images is 1 but the name is not empty, so the ruler is allowed.
    if (o.rule_width > 0 && (o.headless || (images > 0 && o.screenshot.empty()))) {
        std::fprintf(stderr, "tolvane: --rule draws over the window or --screenshot only\n");
        return 2;
    }
    // main returns after the first gallery it finds, so a second picture would be left out
    // silently.
    if (images > 1) {
        std::fprintf(stderr, "tolvane: --screenshot and the --gallery options are one at a time; give one\n");
        return 2;
    }
    return std::nullopt;
}

// Exit code of a start whose main scene could not be loaded: the chain stops there.
constexpr int kLoadFailed = 3;
// Exit code of a start on a data folder that another running game uses.
constexpr int kFolderInUse = 4;

// One game per data folder, taken before anything there is read: two games on one folder would
// each write over the other's progress. The system lets go of the lock of a game that was killed.
std::unique_ptr<engine::FileLock> lock_data_folder(bool window) {
    std::string refusal;
    std::unique_ptr<engine::FileLock> lock = game::Files::lock_data_folder(refusal);
    if (lock) return lock;
    std::fprintf(stderr, "tolvane: %s\n", refusal.c_str());
#ifdef TOLVANE_HAS_PLATFORM
    // A game started from a desktop may have no terminal to show stderr, so the refusal appears in
    // a box as well. The result is dropped, as the start has failed either way.
    if (window) (void)platform::show_error_box("Tolvane", refusal);
#else
    (void)window;
#endif
    // main turns null into kFolderInUse.
    return nullptr;
}

// The game from its first scene on: the services, then the loader chain.
class Game {
public:
    // autoplay: nobody is at the keys, so the game plays its own choices. store: the run is the
    // store build (the settings' own default otherwise).
    explicit Game(bool autoplay, bool store) : services_(tree_, store_settings(store)) {
        // The tree owns the player and the member only points at it. It is added before begin, so
        // it is in place when the game starts.
        if (autoplay) auto_player_ = tree_.root()->make_child<game::AutoPlayer>();
        game::start_up::begin(services_.global);
    }
    const game::AutoPlayer* auto_player() const { return auto_player_; }

    engine::SceneTree& tree() { return tree_; }
    game::Global& hub() { return services_.global; }
    // A loader that could not load the main scene stops the chain for good.
    bool load_failed() const {
        // The loader is found only while it is the current scene. Once another scene has taken its
        // place the cast gives null and the answer is false.
        const auto* loader = dynamic_cast<const game::SceneLoader*>(tree_.current_scene());
        return loader && loader->failed();
    }
    void input(const engine::InputEvent& event) { (void)game::start_up::route_input(tree_, hub(), event); }
    // The quit sequence (its save included) run to its end, after the window has gone.
    void quit() {
        hub().quit();
        // The platform's loop is over, so the tree is stepped by hand. 120 steps of 1/60 second
        // are at most 2 seconds of game time, so a sequence that does not reach its exit cannot
        // hang the program.
        for (int f = 0; f < 120 && !hub().exit_requested(); ++f) tree_.step(1.0 / 60.0);
    }

private:
    static game::StoreSettings store_settings(bool store) {
        game::StoreSettings s;
        // The option can turn the store build on but not off: a default of true stays true without
        // --store.
        s.store_build = s.store_build || store;
        return s;
    }

    // Must stay above services_, which is given the tree when it is built. The services are then
    // also destroyed before the tree.
    engine::SceneTree tree_;
    game::Services services_;
    game::AutoPlayer* auto_player_ = nullptr;
};

// A picture or a played session names the texts it showed without one when it ends (a headless
// run counts them in its summary line instead).
struct MissedTextsReport {
    // The work is in the destructor, so each way out of main prints the report without a call of
    // its own. With both counts at zero it stays silent.
    ~MissedTextsReport() {
        const engine::Translations& texts = engine::translations();
        if (texts.missed_lookups() + texts.absent_lookups() > 0)
            std::fprintf(stderr, "tolvane: missed texts %zu: %s\n", texts.missed_lookups() + texts.absent_lookups(),
                         texts.miss_report().c_str());
    }
};

// Steps the game with no waiting between frames until the frame limit, a failed load or the game's
// own exit. The summary is printed in all three cases, also when the code returned is kLoadFailed.
int run_headless(const Options& o) {
    game::HeadlessGame game({o.seed, !o.no_spend, o.store});
    const auto start = std::chrono::steady_clock::now();
    long f = 0;
    int code = 0;
    // A negative limit runs on without end. With --frames 3 and no early stop f ends at 3; a step
    // that leads to a break is not counted.
    for (; o.frames < 0 || f < o.frames; ++f) {
        game.step();
        if (game.load_failed()) {
            std::fprintf(stderr, "tolvane: the main scene could not be loaded\n");
            code = kLoadFailed;
            break;
        }
        if (game.exit_requested()) break;
    }
    // Taken before finish, so the time spent on ending and saving does not count against the frame
    // rate.
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    // Out of frames is the end of the session: it ends as quitting does, saving what was played.
    if (code == 0 && !game.exit_requested()) game.finish();
    // What a person checks first after a game without a window: that it played.
    std::puts(game.summary(f, took.count()).c_str());
    // Flushed before anything more goes to stderr, so the summary comes first where both streams
    // share one terminal.
    std::fflush(stdout);
    const engine::Translations& texts = engine::translations();
    if (texts.missed_lookups() + texts.absent_lookups() > 0)
        std::fprintf(stderr, "tolvane: %s\n", texts.miss_report().c_str());
    return code;
}

#ifdef TOLVANE_HAS_PLATFORM
// parse lets at most one picture through, so an empty gallery name here means that the widget
// gallery was asked for.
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
    // "out/pop.png" becomes "out/pop-confirm.png". With no dot, or when the last dot belongs to a
    // folder as in "a.b/pop", the word goes at the end.
    confirm.insert(dot == std::string::npos || confirm.find('/', dot) != std::string::npos ? confirm.size() : dot, "-confirm");
    std::string error;
    if (app::write_popup_gallery(o.gallery_popups, confirm, error)) return 0;
    std::fprintf(stderr, "tolvane: %s\n", error.c_str());
    return 1;
}

// Runs the game in a window, or offscreen and silent when a screenshot is asked for. The same
// callbacks serve both, and only the call that drives them differs.
int run_platform(const Options& o) {
    platform::PlatformOptions po;
    po.window = o.screenshot.empty();
    po.audio = po.window;
    std::string error;
    // Created before the game, so the game's tree and services are destroyed while the platform
    // still exists.
    auto plat = platform::Platform::start(po, error);
    if (!plat) {
        std::fprintf(stderr, "tolvane: %s\n", error.c_str());
        return 1;
    }
    // A screenshot has nobody at the keys either: the run plays its own choices.
    Game game(!o.screenshot.empty(), o.store);
    if (o.rule_width > 0) {
        // Above every layer of the game.
        auto* layer = game.tree().root()->make_child<engine::CanvasLayer>("RuleLayer");
        layer->set_layer(1000);
        auto* rule = layer->make_child<game::Rule>();
        (void)rule->set_width(o.rule_width);
        (void)rule->set_height(o.rule_height);
    }
    platform::FrameCallbacks frame;
    frame.input = [&](const engine::InputEvent& event) { game.input(event); };
    frame.step = [&](double dt) { game.tree().step(dt); };
    // Asked by the platform's loop, so the game can end the run itself once its quit sequence has
    // asked for the exit.
    frame.keep_running = [&] { return !game.hub().exit_requested(); };
    engine::CanvasCollector collector;
    frame.draw = [&](engine::DrawList& list) { collector.collect(game.tree(), list); };
    if (!o.screenshot.empty()) {
        // Without --frames a single frame is played and drawn.
        plat->run_offscreen(frame, o.frames < 0 ? 1 : o.frames);
        if (!plat->save_png(o.screenshot, error)) {
            std::fprintf(stderr, "tolvane: %s\n", error.c_str());
            return 1;
        }
        // The picture is written even if the main scene failed to load; the exit code is what
        // tells the two cases apart.
        return game.load_failed() ? kLoadFailed : 0;
    }
    plat->run(frame, o.frames);
    // The loop can also end by the frame limit or a closed window, before the game has asked to
    // exit. Then the quit sequence runs here, so the progress is saved; a game that has already
    // asked is not sent through it twice.
    if (!game.hub().exit_requested()) game.quit();
    return 0;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    // The art tools read their own options.
    using Tool = int (*)(int, char**);
    // A tool has the shape of main itself, so adding one takes a row here and a function with the
    // same signature.
    static constexpr std::pair<const char*, Tool> kTools[] = {
        {"--icon-maker", app::icon_maker_main},
        {"--cut-saver", app::cut_saver_main},
        {"--screenshot-tool", app::screenshot_tool_main},
        {"--capsule-maker", app::capsule_maker_main},
        {"--upcoming-timeline", app::upcoming_timeline_main},
        {"--make-sprite-frames", app::make_sprite_frames_main},
        {"--tree-editor", app::tree_editor_main},
    };
    Tool tool = nullptr;
    // argc is tested before argv[1] is read. Only the first word can choose a tool.
    for (const auto& [word, main_of] : kTools)
        if (argc > 1 && !std::strcmp(argv[1], word)) tool = main_of;
    Options o;
    // A tool's options are unknown to parse and would be refused there, so it is skipped.
    if (!tool)
        if (auto code = parse(argc, argv, o)) return *code;
    // Everything reads the resources: without them the game has no tables, a window no text, and
    // the trait report nothing to report on.
    if (!engine::is_resource_root_usable()) {
        // parse has already run, so --help and option mistakes are answered even without an assets
        // folder.
        std::fprintf(stderr, "tolvane: no assets folder found; looked in %s (set TOLVANE_ASSETS to its path)\n",
                     engine::resource_root_search().c_str());
        return 1;
    }
    // Drops the program's name and the tool's word. A tool was found only with argc above 1, so
    // the count left is 0 or more.
    if (tool) return tool(argc - 2, argv + 2);
    if (o.trait_report) {
        const game::SkillBoosts traits;  // logs what its load check finds
        std::fputs(game::TraitReport(traits).text().c_str(), stdout);
        // Returns before the folder lock is taken, so the report can be printed while a game is
        // running.
        return 0;
    }
    // Pinned before a game is built, so the language named in a save does not replace it.
    if (!o.locale.empty()) engine::translations().pin_locale(o.locale);
    // Play draws anew each time it starts; pictures stay the same from one run to the next.
    if (o.screenshot.empty()) {
        engine::global_random().randomize();
    } else {
        engine::set_entropy_seed(1);
    }
#ifdef TOLVANE_HAS_PLATFORM
    // Optional, because a headless run prints its own report and would otherwise do so twice. The
    // object lives to the end of main, so it speaks after the chosen mode has finished.
    std::optional<MissedTextsReport> report;
    if (!o.headless) report.emplace();
    // At most one picture name is set by now, so the order of these tests does not choose between
    // them.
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
    if (!o.gallery_town.empty()) {
        std::string error;
        if (app::write_town_gallery(o.gallery_town, error)) return 0;
        std::fprintf(stderr, "tolvane: %s\n", error.c_str());
        return 1;
    }
    if (!o.gallery_progression.empty()) {
        std::string error;
        if (app::write_progression_gallery(o.gallery_progression, error)) return 0;
        std::fprintf(stderr, "tolvane: %s\n", error.c_str());
        return 1;
    }
    // The argument is true just for a start with a window. The lock stays in this variable until
    // main returns, which keeps the folder taken through the save made on quitting.
    const auto folder_lock = lock_data_folder(!o.headless && o.screenshot.empty());
    if (!folder_lock) return kFolderInUse;
    if (!o.headless) return run_platform(o);
#else
    const auto folder_lock = lock_data_folder(false);
    if (!folder_lock) return kFolderInUse;
    // A build without the platform has only one way to play, so a plain start goes on to
    // run_headless below.
    if (!o.headless) std::fprintf(stderr, "tolvane: built without a window; running headless\n");
#endif
    return run_headless(o);
}

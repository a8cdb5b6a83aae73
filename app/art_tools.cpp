/*
 * Turns the words after a tool's name on the command line into one result: a PNG drawn from a
 * scene node, a sprite manifest row, or the listing or edit of a tree file. Each entry point goes
 * through its arguments first and refuses bad ones through usage with code 2, before it draws or
 * writes. The picture tools then hand a node and its size to render, which starts and ends its own
 * offscreen platform, and print the path once the file is written. A build without the platform
 * layer still checks the arguments but cannot make the pictures.
 */
#include "app/art_tools.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/scene_tree.hpp"
#include "engine/input/input_event.hpp"
#include "engine/resources/resource_root.hpp"
#include "engine/io/files.hpp"
#include "game/devtools/cut_saver.hpp"
#include "game/devtools/icon_maker.hpp"
#include "game/devtools/sprite_frames_maker.hpp"
#include "game/devtools/store_art.hpp"
#include "game/devtools/tree_editor.hpp"

#ifdef TOLVANE_HAS_PLATFORM
#include "engine/render/canvas_collector.hpp"
#include "platform/platform.hpp"
#endif

namespace app {
namespace {

// Gives nothing for empty text, trailing characters or a value beyond a million either way. "12px"
// stops at the 'p' and fails, while "-5" passes, so limits such as "not negative" are left to the
// checks that follow.
std::optional<int> whole(const char* text) {
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it, so a stale ERANGE would refuse a good
    // number.
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || errno == ERANGE || v < -1000000 || v > 1000000) return std::nullopt;
    return static_cast<int>(v);
}

#ifdef TOLVANE_HAS_PLATFORM
// Draws `node` alone on an offscreen image of `size` and writes it to `png`.
bool render(std::unique_ptr<engine::Node> node, engine::Vec2 size, const std::string& png, bool transparent_black,
            std::string& error) {
    platform::PlatformOptions o;
    o.window = false;
    o.audio = false;
    o.design_size = size;
    // Declared before the tree, so the nodes are destroyed while the platform is still there.
    auto plat = platform::Platform::start(o, error);
    if (!plat) return false;
    engine::SceneTree tree;
    tree.root()->add_child(std::move(node));
    platform::FrameCallbacks frame;
    // Both callbacks hold references to locals, so the tree and the collector must outlive
    // run_offscreen.
    frame.step = [&](double dt) { tree.step(dt); };
    engine::CanvasCollector collector;
    frame.draw = [&](engine::DrawList& list) { collector.collect(tree, list); };
    plat->run_offscreen(frame, 2);
    std::error_code ec;
    // A bare file name has an empty parent, and then nothing is created and ec stays clear. For
    // "icons/banner.png" the folder "icons" is made first; one that exists already is no error.
    const std::filesystem::path folder = std::filesystem::path(png).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot make the folder " + folder.string() + ": " + ec.message();
        return false;
    }
    platform::Platform::PixelEdit edit;
    if (transparent_black) edit = game::IconMaker::clear_black;
    return plat->save_png(png, error, edit);
}
#endif

// Returns the code as well as printing, so a caller can refuse in one statement. The text is
// needed only during the call, which is why callers may pass c_str() of a temporary string.
int usage(const char* what) {
    std::fprintf(stderr, "tolvane: %s\n", what);
    return 2;
}

}  // namespace

// Collects the options into the settings, lets IconMaker check them together, and takes the file
// name below out_dir from the same settings. A repeated option overwrites the earlier one: "--size
// 64 --size 128" asks for 128.
int icon_maker_main(int argc, char** argv) {
    game::IconMaker::Settings s;
    std::string out_dir = engine::resource_path("");
    for (int i = 0; i < argc; ++i) {
        const char* a = argv[i];
        // Moves i onto the value, so the loop does not read it again as an option. At the end of
        // the line it gives null and leaves i alone.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (!std::strcmp(a, "--banner")) {
            s.banner = true;
        } else if (!std::strcmp(a, "--transparent-black")) {
            s.transparent_black = true;
        } else if (!std::strcmp(a, "--size")) {
            const char* v = value();
            const auto n = v ? whole(v) : std::nullopt;
            if (!n) return usage("--size wants a whole number of pixels");
            s.size = *n;
        } else if (!std::strcmp(a, "--save-name") || !std::strcmp(a, "--extra-name") || !std::strcmp(a, "--bg") ||
                   !std::strcmp(a, "--out")) {
            // The chained conditional after the null test picks the string to assign to. Its last
            // arm stands for --out, so a further option added to this branch needs an arm of its
            // own.
            const char* v = value();
            if (!v) return usage((std::string(a) + " needs a value").c_str());
            (!std::strcmp(a, "--save-name")    ? s.save_name
             : !std::strcmp(a, "--extra-name") ? s.extra_name
             : !std::strcmp(a, "--bg")         ? s.bg
                                               : out_dir) = v;
        } else {
            return usage((std::string("unknown icon maker option '") + a + "'").c_str());
        }
    }
    if (auto problem = game::IconMaker::check(s)) return usage(problem->c_str());
    const std::string file = (std::filesystem::path(out_dir) / game::IconMaker::output_file(s)).string();
#ifdef TOLVANE_HAS_PLATFORM
    std::string error;
    if (!render(std::make_unique<game::IconMaker>(s), game::IconMaker::render_size(s), file, s.transparent_black,
                error)) {
        std::fprintf(stderr, "tolvane: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", file.c_str());
    return 0;
#else
    std::fprintf(stderr, "tolvane: built without a renderer; cannot write %s\n", file.c_str());
    return 1;
#endif
}

// The picture and the output are taken by position and the options start at index 2. CutSaver
// judges the finished cut before a node is built.
int cut_saver_main(int argc, char** argv) {
    if (argc < 2) return usage("--cut-saver needs a picture and an output file");
    game::CutSaver::Cut cut;
    cut.picture = argv[0];
    const std::string out = argv[1];
    for (int i = 2; i < argc; ++i) {
        const char* a = argv[i];
        // Points at the field to set, so one piece of code reads the number for all three options.
        // Null marks an unknown one.
        int* field = !std::strcmp(a, "--hframes") ? &cut.hframes
                     : !std::strcmp(a, "--vframes") ? &cut.vframes
                     : !std::strcmp(a, "--frame")   ? &cut.frame
                                                    : nullptr;
        if (!field) return usage((std::string("unknown cut saver option '") + a + "'").c_str());
        // A missing word and a bad number both end as an empty optional, and so in the same
        // message.
        const auto n = i + 1 < argc ? whole(argv[++i]) : std::nullopt;
        if (!n) return usage((std::string(a) + " wants a whole number").c_str());
        *field = *n;
    }
    if (auto problem = game::CutSaver::check(cut, out)) return usage(problem->c_str());
#ifdef TOLVANE_HAS_PLATFORM
    auto saver = std::make_unique<game::CutSaver>(cut);
    // Asked before the move into render, which leaves saver null.
    const engine::Vec2 size = saver->cell_size();
    // The options were well formed but give less than one pixel to draw, so this ends with 1 and
    // not 2.
    if (size.x < 1.0f || size.y < 1.0f) {
        std::fprintf(stderr, "tolvane: the cut of %s leaves nothing to save\n", cut.picture.c_str());
        return 1;
    }
    std::string error;
    if (!render(std::move(saver), size, out, false, error)) {
        std::fprintf(stderr, "tolvane: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", out.c_str());
    return 0;
#else
    std::fprintf(stderr, "tolvane: built without a renderer; cannot write %s\n", out.c_str());
    return 1;
#endif
}

namespace {

// Compares letter for letter: "card.png" passes, "card.PNG" does not. A file named just ".png"
// fails too, as its leading dot starts the name and not an extension.
bool is_png_name(const std::string& out) { return std::filesystem::path(out).extension() == ".png"; }

// Renders a scene node to `out`, saying which file was written.
int write_scene(std::unique_ptr<engine::Node> node, engine::Vec2 size, const std::string& out) {
#ifdef TOLVANE_HAS_PLATFORM
    std::string error;
    if (!render(std::move(node), size, out, false, error)) {
        std::fprintf(stderr, "tolvane: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", out.c_str());
    return 0;
#else
    (void)node;
    (void)size;
    std::fprintf(stderr, "tolvane: built without a renderer; cannot write %s\n", out.c_str());
    return 1;
#endif
}

}  // namespace

int screenshot_tool_main(int argc, char** argv) {
    if (argc < 2) return usage("--screenshot-tool needs a picture of the resources and an output file");
    const std::string picture = argv[0];
    const std::string out = argv[1];
    std::string text(game::ScreenshotTool::DEFAULT_TEXT);
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--text") != 0)
            return usage((std::string("unknown screenshot tool option '") + argv[i] + "'").c_str());
        if (i + 1 >= argc) return usage("--text needs a caption");
        text = argv[++i];
    }
    if (auto problem = game::ScreenshotTool::check(picture, text)) return usage(problem->c_str());
    if (!is_png_name(out)) return usage(("the output must be a .png file: " + out).c_str());
    auto tool = std::make_unique<game::ScreenshotTool>(picture);
    (void)tool->set_text(text);
    // Read before the node is moved away; the output takes the size the tool reports.
    const engine::Vec2 size = tool->picture_size();
    return write_scene(std::move(tool), size, out);
}

int capsule_maker_main(int argc, char** argv) {
    if (argc != 1) return usage("--capsule-maker needs one output file");
    const std::string out = argv[0];
    if (!is_png_name(out)) return usage(("the output must be a .png file: " + out).c_str());
    return write_scene(std::make_unique<game::CapsuleMaker>(), game::CapsuleMaker::SIZE, out);
}

// One word writes the card to that file; no word shows it in a window, which needs the platform
// build.
int upcoming_timeline_main(int argc, char** argv) {
    if (argc > 1) return usage("--upcoming-timeline takes at most an output file");
    if (argc == 1) {
        const std::string out = argv[0];
        if (!is_png_name(out)) return usage(("the output must be a .png file: " + out).c_str());
        return write_scene(std::make_unique<game::UpComingTimeline>(), game::UpComingTimeline::SIZE, out);
    }
#ifdef TOLVANE_HAS_PLATFORM
    // Shown in a window switched to full screen until it is closed.
    platform::PlatformOptions o;
    o.audio = false;
    o.design_size = game::UpComingTimeline::SIZE;
    std::string error;
    auto plat = platform::Platform::start(o, error);
    if (!plat) {
        std::fprintf(stderr, "tolvane: %s\n", error.c_str());
        return 1;
    }
    engine::SceneTree tree;
    tree.root()->add_child(std::make_unique<game::UpComingTimeline>());
    platform::FrameCallbacks frame;
    // Escape ends the showing, as closing the window does.
    bool done = false;
    frame.input = [&](const engine::InputEvent& event) {
        if (const auto* k = event.as<engine::KeyEvent>(); k && k->pressed && k->keycode == engine::key::kEscape) done = true;
    };
    frame.keep_running = [&] { return !done; };
    frame.step = [&](double dt) { tree.step(dt); };
    engine::CanvasCollector collector;
    frame.draw = [&](engine::DrawList& list) { collector.collect(tree, list); };
    // The same -1 that main hands over when no --frames was given.
    plat->run(frame, -1);
    return 0;
#else
    return usage("built without a window; give an output file");
#endif
}

// Reads the manifest once for both check and make, so the row is built from the very text that was
// checked. It needs no renderer and works the same in either build.
int make_sprite_frames_main(int argc, char** argv) {
    if (argc != 3) return usage("--make-sprite-frames needs a template character, a sheet and an output file");
    const game::SpriteFramesMaker::Request r{argv[0], argv[1], argv[2]};
    const auto manifest = engine::read_text(engine::resource_path("art/manifest.csv"));
    if (!manifest) {
        std::fprintf(stderr, "tolvane: %s\n", manifest.error().message.c_str());
        return 1;
    }
    if (auto problem = game::SpriteFramesMaker::check(r, *manifest)) return usage(problem->c_str());
    if (auto written = engine::write_atomic(r.output, game::SpriteFramesMaker::make(r, *manifest)); !written) {
        std::fprintf(stderr, "tolvane: %s\n", written.error().message.c_str());
        return 1;
    }
    std::printf("%s\n", r.output.c_str());
    return 0;
}

// Gathers all the --set pairs and runs the editor once with the whole list, so a malformed option
// stops the tool before the editor is given the file.
int tree_editor_main(int argc, char** argv) {
    if (argc < 1) return usage("--tree-editor needs a tree file");
    game::TreeEditor::Sets sets;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--set") != 0)
            return usage((std::string("unknown tree editor option '") + argv[i] + "'").c_str());
        // For "t.json --set F V" argc is 4 and i is 1, so i + 2 is 3 and passes. Without V argc is
        // 3 and the option is refused.
        if (i + 2 >= argc) return usage("--set needs a field name and a value");
        sets.emplace_back(argv[i + 1], argv[i + 2]);
        i += 2;
    }
    const game::TreeEditor::Outcome o = game::TreeEditor::run(argv[0], sets);
    // Printed whether or not the run succeeded; the editor's code becomes the exit code.
    std::fputs(o.output.c_str(), stdout);
    if (o.code != 0) std::fprintf(stderr, "tolvane: %s\n", o.error.c_str());
    return o.code;
}

// Splits at the first 'x': "300x200" gives 300 and 200, and "64" serves for both sides. "3x4x5"
// leaves "4x5" as the height, which whole refuses. The two outputs are written only when both
// numbers pass.
bool parse_rule(const char* text, int& width, int& height, std::string& error) {
    const std::string t = text;
    const std::size_t x = t.find('x');
    const auto w = whole(t.substr(0, x).c_str());
    const auto h = x == std::string::npos ? w : whole(t.substr(x + 1).c_str());
    // Tests for a number before reading it. The limits come from Rule while the message spells
    // them out, so the two have to be changed together.
    auto fits = [](const std::optional<int>& v) { return v && *v >= game::Rule::MIN && *v <= game::Rule::MAX; };
    if (!fits(w) || !fits(h)) {
        error = "--rule wants a width and height from 1 to 10000 as W or WxH, not '" + t + "'";
        return false;
    }
    width = *w;
    height = *h;
    return true;
}

}  // namespace app

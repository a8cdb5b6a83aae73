#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/node.hpp"
#include "engine/math/color.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/scene/animated_sprite_2d.hpp"
#include "engine/time/task.hpp"
#include "engine/time/timer.hpp"
#include "engine/util/random.hpp"
#include "game/core/colors.hpp"

// The game's toolbox of stateless helpers: number texts, seeded and weighted picks, rich-text
// builders, node and platform checks. Every random draw uses the one shared generator.
namespace engine {
class Control;
class Label;
class ProgressBar;
class TextureProgressBar;
}  // namespace engine

namespace game::Util {

inline constexpr std::string_view DOTS = "\u2026";
inline constexpr double DIVIDER = 1000.0;
inline constexpr std::string_view NOTATIONS[12] = {"", "K", "M", "B", "T", "Qa", "Qu", "Sx", "Sp", "Oc", "No", "Dc"};
inline constexpr std::string_view SCIENTIFIC_NOTATION[12] = {"",    "K",   "M",   "B",   "T",   "e15",
                                                             "e18", "e21", "e24", "e27", "e30", "e33"};
inline constexpr bool RUN_PROFILER = true;

// ---- Number text ------------------------------------------------------------------------

// The short text every counter, price and damage number shows: 1500 -> "1.50K", 2000 -> "2K".
std::string number(double n, bool show_int = true, bool add_tail = true, bool scientific = false);
// amount raised to the next multiple of notation; an exact multiple stays.
std::int64_t ceil_i(double amount, double notation = 100.0);
// 0: a blank; 1-5: hollow stars; 6-10: (v - 5) filled then (10 - v) hollow.
std::string stars(int v);
inline int b_2_sign(bool c) { return c ? 1 : -1; }
// v kept off both ends of a 0-1 ratio: (0, c) -> c, then (1 - c, 1) -> 1 - c.
double clamp_value(double v, double c);

// ---- Random picks -----------------------------------------------------------------------

// Whole seconds since 1970, the default seed of take().
std::int64_t now_seed();

// Shuffles the caller's array in place with the generator given, repeating elements when it is
// shorter than count, and cuts it to count. The generator stays as the draw leaves it. For
// offers that must repeat per seed without replaying every later draw of the game.
template <class T>
std::vector<T>& take(std::vector<T>& array, int count, engine::Random& rng) {
    if (array.empty()) return array;
    rng.shuffle(array);
    while (static_cast<int>(array.size()) < count) {
        array.push_back(array.front());
        rng.shuffle(array);
    }
    if (count >= 0 && static_cast<std::size_t>(count) < array.size()) array.resize(static_cast<std::size_t>(count));
    return array;
}

// The same draw with the shared generator seeded by seed. The generator stays seeded, so later
// draws continue from this seed. An empty array leaves the generator untouched.
template <class T>
std::vector<T>& take(std::vector<T>& array, int count, std::int64_t seed = now_seed()) {
    if (array.empty()) return array;
    engine::Random& rng = engine::global_random();
    rng.set_seed(static_cast<std::uint64_t>(seed));
    return take(array, count, rng);
}

template <class T>
std::optional<T> take_one(const std::vector<T>& array) {
    if (array.empty()) return std::nullopt;
    const auto i = engine::global_random().randi_range(0, static_cast<std::int64_t>(array.size()) - 1);
    return array[static_cast<std::size_t>(i)];
}

// A weighted table: key -> {"weight": number}, missing weight 1, negative 0. Its insertion order
// takes part in every draw.
using WeightedTable = nlohmann::ordered_json;

// One key by weight. When nothing qualifies (all weights 0, all ignored) the table's last key
// comes back, ignored or not; an empty table gives an empty key.
std::string random(const WeightedTable& items, const std::vector<std::string>& ignore = {});
// count items dealt in batches of 1 % of what is left (at least 1), each batch to one weighted
// key. The amounts add up to count; count <= 0 gives an empty object.
nlohmann::ordered_json batch_random(std::int64_t count, const WeightedTable& weights,
                                    const std::vector<std::string>& ignore = {});
// A developer check of the weighted draw: 100000 draws over a fixed table, counts printed.
void random_test();

// ---- Rich text --------------------------------------------------------------------------

// Every occurrence of target (the whole text when absent) wrapped in a colour tag, "aarrggbb".
std::string add_color(std::string_view text, std::optional<std::string_view> target = std::nullopt,
                      engine::Color color = Colors::HIGHTLIGHT_FONT);
// The white bold style: the target's words joined by four blanks inside "[b] ... [/b]".
std::string white_bold(std::string_view text, std::optional<std::string_view> target = std::nullopt);
// The black bold style, carried by the italic tag.
std::string black_bold(std::string_view text, std::optional<std::string_view> target = std::nullopt);
std::string add_color_and_bold(std::string_view text);
// Colours and bolds the "%s%%" (else "%s") placeholder of a format text, for the caller to fill.
std::string bold_number(std::string_view format, engine::Color color = Colors::HIGHTLIGHT_FONT);
// The text in the element's colour; dark elements (Dark, Earth, Absolute) white bold, others black
// bold. Element None has no colour: the text comes back unchanged.
std::string element_color(int element, std::string_view text);
// A clickable keyword linking to prefix + key (key defaults to the text).
std::string meta(std::string_view text, std::optional<std::string_view> key = std::nullopt,
                 std::string_view prefix = "");
std::string center(std::string_view text);
std::string right(std::string_view text);

// Drops characters from the end until text + "…" fits max_width; "…" alone when nothing fits.
std::string cut_string(engine::FontId font, int size, std::string_view text, float max_width);

// ---- UI ----------------------------------------------------------------------------------

// A bar moves to v (kept off the ends by min_clamp, see clamp_value) over d seconds. A bar outside
// the tree is set at once, with a warning.
void show_ratio(engine::ProgressBar* bar, double v, double min_clamp = 0.0, double d = 0.2);
void show_ratio(engine::TextureProgressBar* bar, double v, double min_clamp = 0.0, double d = 0.2);
// For a wrapping label with a line limit: the text cut inside the last visible line so that what
// is left of that line plus "…" fits the label's width. Other labels get the text unchanged.
std::string cut_label_string(const engine::Label* label, std::string_view text);
// Every control below (through control children only, depth first) stops taking focus; text
// fields and popup menus keep theirs, their own children are still walked.
void disable_children_focus(engine::Control* control);
// Every control below, reached the same way, takes focus from clicks and keys.
void enable_children_focus(engine::Control* control);
// Every scroll list at or below the control stops clipping its content (so a menu inside can
// show whole); nothing for a missing control.
void cancel_pop_menu_clip(engine::Node* control);

// ---- Timing ------------------------------------------------------------------------------

void print_time_cost(std::string_view prefix, std::string_view method_name, long long microseconds);

// Calls fn and, while RUN_PROFILER is on, prints "<prefix> <name> took <n> microseconds".
template <class F>
auto time_cost(F&& fn, std::string_view method_name, std::string_view prefix = "") {
    const auto begin = std::chrono::steady_clock::now();
    auto report = [&] {
        const auto us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begin);
        if (RUN_PROFILER) print_time_cost(prefix, method_name, us.count());
    };
    if constexpr (std::is_void_v<decltype(fn())>) {
        fn();
        report();
    } else {
        auto result = fn();
        report();
        return result;
    }
}

// Returns when the timer next times out. A timer in the tree is first (re)started, with d as
// its new wait time when d is not 0; one outside the tree is left alone and only waited on.
// Because a start restarts the timer, every wait on one timer ends at the latest start's
// time-out, earlier waiters first: the run controller, battle scene and HUD share the hub's
// timer this way on purpose.
engine::Task wait_for(engine::Timer* timer, double d = 0.0);

// Plays the named animation from start_frame; with a time other than -1 the whole animation lasts
// that long. Nothing for a sprite without frames or without that animation.
void play_frames(engine::AnimatedSprite2D* sprite, std::string_view name, double time = -1.0, int start_frame = 0);
// Sets the named animation's speed in frames per second.
void fixed_fps(engine::AnimatedSprite2D* sprite, std::string_view name, double fps);

// ---- Nodes and signals --------------------------------------------------------------------

// Takes every child out of the node and frees each at the end of the frame.
void clear_children(engine::Node* node);
// The node still exists and is inside the scene tree.
bool is_valid(const engine::Weak<engine::Node>& node);

template <class S, class T, class Method>
void disconnect_sig(S& signal, T* target, Method method) {
    if (signal.is_connected(target, method)) signal.disconnect(target, method);
}
// Connects once: an earlier connection of the same method is dropped first.
template <class S, class T, class Method>
engine::Connection reconnect(S& signal, T* target, Method method, unsigned flags = engine::kConnectDefault) {
    disconnect_sig(signal, target, method);
    return signal.connect(target, method, flags);
}

// Paths of every file below the folder, subfolders included; empty when it cannot be read.
std::vector<std::string> get_dir_contents(std::string_view folder);
void filter_print(std::string_view text, bool filter);

// ---- Platform --------------------------------------------------------------------------

bool is_mobile();
bool is_web();
// Permissions the build declares (storage on phones); true where none are needed.
bool request_save_permission();

}  // namespace game::Util

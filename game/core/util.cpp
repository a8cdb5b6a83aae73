/*
 * Turns numbers into short texts, draws keys by weight, wraps text in rich-text tags, cuts text to
 * a width and adjusts bars, focus, sprites and child nodes. Most of it rests on a few private
 * helpers: the colour and bold builders go through replace_all(), the weighted draws through
 * weight_of() and ignored(), and sprite speed changes through set_animation_fps(). Nothing is
 * stored here between calls, but the draws advance the engine's shared generator, so adding,
 * dropping or reordering a draw changes what later ones give. print_time_cost() and filter_print()
 * stay silent while has_services() is false.
 */
#include "game/core/util.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>

#include "engine/os/os.hpp"
#include "engine/render/font_metrics.hpp"
#include "engine/time/tween.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/line_edit.hpp"
#include "engine/ui/popup_menu.hpp"
#include "engine/ui/progress_bar.hpp"
#include "engine/ui/scroll_container.hpp"
#include "engine/ui/text_layout.hpp"
#include "engine/ui/texture_progress_bar.hpp"
#include "game/core/free_later.hpp"
#include "game/core/log.hpp"
#include "game/services.hpp"
#include "game/core/test.hpp"

namespace game::Util {
namespace {

// Tolerance of number(), relative to the nearest whole number, or an absolute distance when the
// value is close to zero.
constexpr double kApprox = 0.00001;

// The 512 bytes hold the longest double that "%.0f" can write, 309 digits and a sign.
std::string format(const char* fmt, double v) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, fmt, v);
    std::string s(buffer);
    // A small negative rounds to a signed zero: -0.3 without decimals gives "-0" and -0.004 with
    // two gives "-0.00". The sign is dropped here, before number() appends a suffix.
    if (s == "-0" || s == "-0.00") s.erase(0, 1);
    return s;
}

std::string replace_all(std::string_view text, std::string_view target, std::string_view with) {
    // An empty target matches at every position without moving on, so the loop below would never
    // end.
    if (target.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size() + with.size());
    std::size_t from = 0;
    // The search runs over the source text and resumes behind each match, so a replacement that
    // itself contains the target, as the tag builders make, is not wrapped a second time.
    for (std::size_t at = text.find(target); at != std::string_view::npos; at = text.find(target, from)) {
        out.append(text.substr(from, at - from));
        out.append(with);
        from = at + target.size();
    }
    out.append(text.substr(from));
    return out;
}

bool ignored(const std::vector<std::string>& ignore, const std::string& key) {
    for (const auto& i : ignore)
        if (i == key) return true;
    return false;
}

double weight_of(const nlohmann::ordered_json& entry) {
    if (!entry.is_object()) return 1.0;
    auto it = entry.find("weight");
    if (it == entry.end()) return 1.0;
    if (!it->is_number()) return 0.0;  // a weight that is not a number cannot be drawn
    const double w = it->get<double>();
    // Negative weights count as 0, and so does NaN, for which the comparison fails.
    return w > 0.0 ? w : 0.0;
}

}  // namespace

std::string number(double n, bool show_int, bool add_tail, bool scientific) {
    if (std::isnan(n)) return "NaN";
    // Infinity has to leave here: dividing it changes nothing, so the second loop below would not
    // end.
    if (std::isinf(n)) return n > 0 ? "INF" : "-INF";
    const auto& table = scientific ? SCIENTIFIC_NOTATION : NOTATIONS;
    int step = 0;
    // 1500 becomes 1.5 at step 1, which selects "K". The bound of 11 keeps step inside the
    // twelve-entry tables. Without add_tail the value stays undivided and the suffix is empty.
    while (add_tail && std::fabs(n) >= DIVIDER && step < 11) {
        n /= DIVIDER;
        ++step;
    }
    // From 1e33 on the named suffixes run out: keep dividing and write the power of ten.
    std::string suffix(table[step]);
    // 2.5e36 arrives as 2500 at step 11, is divided once more to 2.5 at step 12 and gets "e36",
    // whichever table was chosen.
    if (step == 11) {
        while (std::fabs(n) >= DIVIDER) {
            n /= DIVIDER;
            ++step;
        }
        char power[16];
        std::snprintf(power, sizeof power, "e%d", 3 * step);
        suffix = power;
    }
    const double rounded = std::round(n);
    const std::string whole = format("%.0f", rounded) + suffix;
    // show_int acts only at step 0: 2.5 becomes "3", while 1500 keeps its decimals as "1.50K".
    if (show_int && step == 0) return whole;
    const double a = std::fabs(n);
    const double nearest = std::round(a);
    // 2000.01 is 2.00001 after division, within the tolerance of 2, and gives "2K". The test for
    // nearest above 0 avoids a division by zero for values such as 0.3, which go on to two
    // decimals.
    if (a < kApprox || (nearest > 0.0 && std::fabs(a / nearest - 1.0) < kApprox)) return whole;
    return format("%.2f", n) + suffix;
}

// 101 with a notation of 100 gives ceil(1.01) * 100 = 200. A notation of zero or less leaves a
// plain rounding up to a whole number.
std::int64_t ceil_i(double amount, double notation) {
    if (notation <= 0.0) return static_cast<std::int64_t>(std::ceil(amount));
    return static_cast<std::int64_t>(std::ceil(amount / notation) * notation);
}

std::string stars(int v) {
    static constexpr std::string_view kFilled = "\u2605";
    static constexpr std::string_view kHollow = "\u2606";
    if (v <= 0) return " ";
    std::string out;
    if (v <= 5) {
        for (int i = 0; i < v; ++i) out += kHollow;
        return out;
    }
    // Without the cap, 12 would add seven filled stars. With it the row stays five wide: 7 gives
    // two filled and three hollow.
    v = std::min(v, 10);
    for (int i = 0; i < v - 5; ++i) out += kFilled;
    for (int i = 0; i < 10 - v; ++i) out += kHollow;
    return out;
}

// With c = 0.05, 0.01 becomes 0.05 and 0.99 becomes 0.95, while exact 0 and 1 pass unchanged, so a
// bar can still be quite empty or full. The order matters when c is above 0.5: the second test
// sees the value the first one raised and has the last word.
double clamp_value(double v, double c) {
    if (v > 0.0 && v < c) v = c;
    if (v > 1.0 - c && v < 1.0) v = 1.0 - c;
    return v;
}

// The fraction of a second is dropped, so two calls within one second give the same seed, and
// take() then deals equal arrays alike.
std::int64_t now_seed() { return static_cast<std::int64_t>(engine::os().unix_time()); }

// Walks the rows twice, first for the total, then for the row where the running sum passes the
// roll; both passes must skip the same keys. With weights 1, 3 and 6 a draw of 0.35 gives r = 3.5,
// and the running sums 1 and 4 stop at the second key. An empty or non-object table returns before
// the generator is used.
std::string random(const WeightedTable& items, const std::vector<std::string>& ignore) {
    if (!items.is_object() || items.empty()) return {};
    double total = 0.0;
    for (auto it = items.begin(); it != items.end(); ++it)
        if (!ignored(ignore, it.key())) total += weight_of(it.value());
    const double r = engine::global_random().randf() * total;
    double running = 0.0;
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (ignored(ignore, it.key())) continue;
        running += weight_of(it.value());
        // The comparison is strict, so a row of weight 0 is not picked here even when r is 0.
        if (running > r) return it.key();
    }
    // The wave-reward draw relies on falling back to the last key.
    return (--items.end()).key();
}

nlohmann::ordered_json batch_random(std::int64_t count, const WeightedTable& weights,
                                    const std::vector<std::string>& ignore) {
    nlohmann::ordered_json result = nlohmann::ordered_json::object();
    if (count <= 0 || !weights.is_object() || weights.empty()) return result;
    std::int64_t dealt = 0;
    while (dealt < count) {
        const std::int64_t left = count - dealt;
        // 1000 items start with a batch of 10; the next share is 9.9, cut to 9. The lower bound of
        // 1 keeps the loop moving when less than 100 is left, and the upper bound keeps a batch
        // within what remains.
        const double share = std::clamp(static_cast<double>(left) * 0.01, 1.0, static_cast<double>(left));
        const auto batch = static_cast<std::int64_t>(share);
        const std::string key = random(weights, ignore);
        // A key drawn for the first time gets a null slot, which counts as 0 in the sum below.
        auto& slot = result[key];
        slot = (slot.is_number() ? slot.get<std::int64_t>() : 0) + batch;
        dealt += batch;
    }
    return result;
}

void random_test() {
    const WeightedTable table = {
        {"a", {{"weight", 0}}}, {"b", {{"weight", 1}}}, {"c", {{"weight", 3}}},
        {"d", {{"weight", -100}}}, {"e", {{"weight", 6}}}, {"f", {{"weight", 0}}},
    };
    nlohmann::ordered_json counts = nlohmann::ordered_json::object();
    // Each key starts at 0, so rows that are never drawn still appear in the print. With weights
    // 1, 3 and 6 the counts of b, c and e should come near 10000, 30000 and 60000.
    for (const auto& [key, _] : table.items()) counts[key] = 0;
    for (int i = 0; i < 100000; ++i) {
        auto& c = counts[random(table)];
        c = c.get<int>() + 1;
    }
    svc().test.p(counts.dump());
}

// Without a target the whole text is the one match. An empty target comes back untouched from
// replace_all(), so no empty tag pair appears.
std::string add_color(std::string_view text, std::optional<std::string_view> target, engine::Color color) {
    const std::string_view t = target.value_or(text);
    const std::string tagged = "[color=#" + color.to_argb_hex() + "]" + std::string(t) + "[/color]";
    return replace_all(text, t, tagged);
}

std::string white_bold(std::string_view text, std::optional<std::string_view> target) {
    const std::string_view t = target.value_or(text);
    // Blanks are widened before the tags go on, so the single blanks next to the tags stay single.
    const std::string spaced = replace_all(t, " ", "    ");
    return replace_all(text, t, "[b] " + spaced + " [/b]");
}

std::string black_bold(std::string_view text, std::optional<std::string_view> target) {
    const std::string_view t = target.value_or(text);
    return replace_all(text, t, "[i]" + std::string(t) + "[/i]");
}

// Colour goes on first, which puts the bold tags outside the colour tag. That tag holds no blank
// for white_bold() to widen.
std::string add_color_and_bold(std::string_view text) { return white_bold(add_color(text)); }

std::string bold_number(std::string_view format_text, engine::Color color) {
    std::string_view placeholder;
    // The longer form is tested first because it contains the shorter one; the percent sign then
    // shares the colour and the bold.
    if (format_text.find("%s%%") != std::string_view::npos) placeholder = "%s%%";
    else if (format_text.find("%s") != std::string_view::npos) placeholder = "%s";
    else return std::string(format_text);
    const std::string coloured = add_color(format_text, placeholder, color);
    // Colouring the placeholder alone rebuilds the exact tagged string that now stands in the
    // text, so the bold step can find it as its target.
    const std::string coloured_placeholder = add_color(placeholder, std::nullopt, color);
    return white_bold(coloured, coloured_placeholder);
}

std::string element_color(int element, std::string_view text) {
    const auto colour = Colors::element_color(element);
    if (!colour) return std::string(text);
    const std::string coloured = add_color(text, std::nullopt, *colour);
    constexpr int kEarth = 1, kDark = 6, kAbsolute = 7;
    const bool dark = element == kEarth || element == kDark || element == kAbsolute;
    return dark ? white_bold(coloured) : black_bold(coloured);
}

std::string meta(std::string_view text, std::optional<std::string_view> key, std::string_view prefix) {
    return "[url=" + std::string(prefix) + std::string(key.value_or(text)) + "]" + std::string(text) + "[/url]";
}

std::string center(std::string_view text) { return "[center]" + std::string(text) + "[/center]"; }
std::string right(std::string_view text) { return "[right]" + std::string(text) + "[/right]"; }

std::string cut_string(engine::FontId font, int size, std::string_view text, float max_width) {
    const engine::FontMetrics& metrics = engine::font_metrics();
    std::string kept(text);
    bool dropped = false;
    // The dots are measured from the first pass on, so a text that fits only without them is
    // shortened too. A text that was not shortened comes back without dots, and cut_label_string()
    // relies on that.
    while (!kept.empty() && metrics.text_width(font, size, kept + std::string(DOTS)) > max_width) {
        std::size_t end = kept.size() - 1;
        while (end > 0 && (static_cast<unsigned char>(kept[end]) & 0xC0) == 0x80) --end;  // whole code points
        // For a two-byte character, end starts on the second byte and steps back to the first, so
        // the cut removes both.
        kept.resize(end);
        dropped = true;
    }
    return dropped ? kept + std::string(DOTS) : kept;
}

namespace {

template <class Bar>
void move_bar(Bar* bar, double v, double min_clamp, double d) {
    if (!bar) return;
    // Clamping comes before the tree check, so a bar set at once and a bar that moves end on the
    // same value.
    v = clamp_value(v, min_clamp);
    if (!bar->is_inside_tree()) {
        log::warning("bar not inside tree");
        bar->set_value(v);
        return;
    }
    auto tween = engine::create_tween(bar);
    // The move starts from the value the bar has now, so a call during an earlier move continues
    // from where the bar stands.
    tween->template tween_method<double>([bar](double x) { bar->set_value(x); }, bar->value(), v, d);
}

// Control children, and through them theirs, depth first.
template <class F>
void each_control_below(engine::Control* control, F&& fn) {
    if (!control) return;
    for (const auto& child : control->children()) {
        auto* c = dynamic_cast<engine::Control*>(child.get());
        // A child that is no control is skipped with everything below it, so a control under a
        // plain node is not reached.
        if (!c) continue;
        fn(c);
        each_control_below(c, fn);
    }
}

}  // namespace

void show_ratio(engine::ProgressBar* bar, double v, double min_clamp, double d) { move_bar(bar, v, min_clamp, d); }
void show_ratio(engine::TextureProgressBar* bar, double v, double min_clamp, double d) {
    move_bar(bar, v, min_clamp, d);
}

std::string cut_label_string(const engine::Label* label, std::string_view text) {
    // A negative line limit counts as no limit.
    if (!label || !label->autowrap() || label->max_lines_visible() < 0) return std::string(text);
    const engine::FontId font = label->theme_font();
    const int size = label->theme_font_size();
    const float width = label->wrap_width();
    const auto lines = engine::wrap_text(text, font, size, width);
    const auto visible = static_cast<std::size_t>(label->max_lines_visible());
    if (lines.size() <= visible) return std::string(text);
    // Protects the index below: visible is unsigned, and 0 - 1 would wrap around.
    if (visible == 0) return {};
    const engine::TextLine& last = lines[visible - 1];
    // With a limit of 2 and four wrapped lines, the first line is copied as it stands, the second
    // is cut and the rest is dropped.
    std::string out(text.substr(0, last.begin));
    const std::string line(text.substr(last.begin, last.end - last.begin));
    const std::string cut = cut_string(font, size, line, width);
    // Nothing cut means the whole line and the dots fit: the dots still mark the text that follows.
    out += cut == line ? line + std::string(DOTS) : cut;
    return out;
}

void disable_children_focus(engine::Control* control) {
    each_control_below(control, [](engine::Control* c) {
        if (dynamic_cast<engine::LineEdit*>(c) || dynamic_cast<engine::PopupMenu*>(c)) return;
        c->set_focus_mode(engine::FocusMode::None);
    });
}

// The modes held before disable_children_focus() are not kept anywhere, so each control reached
// ends with All, even one that was None from the start.
void enable_children_focus(engine::Control* control) {
    each_control_below(control, [](engine::Control* c) { c->set_focus_mode(engine::FocusMode::All); });
}

// Unlike the focus walks, this one begins with the node itself and also passes through nodes that
// are no controls.
void cancel_pop_menu_clip(engine::Node* control) {
    if (!control) return;
    if (auto* scroll = dynamic_cast<engine::ScrollContainer*>(control)) scroll->set_clip_contents(false);
    for (const auto& child : control->children()) cancel_pop_menu_clip(child.get());
}

engine::Task wait_for(engine::Timer* timer, double d) {
    if (!timer) {
        log::warning("wait_for without a timer");
        co_return;
    }
    if (timer->is_inside_tree()) {
        if (d != 0.0) timer->set_wait_time(d);
        timer->start();
    }
    // Nothing uses timer once the wait is over; code added below would have to check the pointer
    // again.
    co_await timer->timeout;
}

namespace {

// Frames are shared between sprites; a speed change is made on this sprite's own copy so other
// sprites showing the same frames keep theirs.
void set_animation_fps(engine::AnimatedSprite2D& sprite, std::string_view name, float fps) {
    // Callers must first confirm through animation_of() that the sprite has frames and the
    // animation exists; neither is tested here.
    auto copy = std::make_shared<engine::SpriteFrames>(*sprite.sprite_frames());
    copy->find(name)->fps = fps;
    // The state is read before the swap and put back after it, so changing the speed of one
    // animation leaves the sprite on the one it was showing, and playing only if it was.
    const std::string current = sprite.animation();
    const int frame = sprite.frame();
    const bool playing = sprite.is_playing();
    sprite.set_sprite_frames(std::move(copy));
    sprite.set_animation(current);
    sprite.set_frame(frame);
    if (playing) sprite.play(current);
}

const engine::SpriteFrames::Animation* animation_of(engine::AnimatedSprite2D* sprite, std::string_view name) {
    if (!sprite || !sprite->sprite_frames()) return nullptr;
    return sprite->sprite_frames()->find(name);
}

}  // namespace

void play_frames(engine::AnimatedSprite2D* sprite, std::string_view name, double time, int start_frame) {
    const auto* anim = animation_of(sprite, name);
    if (!anim) return;
    // Twelve frames in 0.5 seconds need 24 frames per second. The call replaces the sprite's
    // frames, so anim may no longer be valid afterwards and must not be used below. The new speed
    // stays on the sprite for later calls with time -1.
    if (time != -1.0 && time > 0.0) set_animation_fps(*sprite, name, static_cast<float>(anim->frames.size() / time));
    sprite->stop();
    sprite->set_animation(std::string(name));
    sprite->set_frame(start_frame);
    sprite->play(std::string(name));
}

void fixed_fps(engine::AnimatedSprite2D* sprite, std::string_view name, double fps) {
    if (!animation_of(sprite, name)) return;
    set_animation_fps(*sprite, name, static_cast<float>(fps));
}

void print_time_cost(std::string_view prefix, std::string_view method_name, long long microseconds) {
    if (!has_services()) return;
    svc().test.p(std::string(prefix) + " " + std::string(method_name) + " took " + std::to_string(microseconds) +
                 " microseconds");
}

// Each removal shortens the child list, so the loop takes the first child until none is left
// instead of walking by index.
void clear_children(engine::Node* node) {
    if (!node) return;
    while (node->child_count() > 0) free_later(node->remove_child(node->child(0)));
}

bool is_valid(const engine::Weak<engine::Node>& node) {
    const engine::Node* n = node.get();
    return n && n->is_inside_tree();
}

// Errors of the walk go to ec instead of being thrown. A failed start gives an empty list, while a
// failure on the way keeps the paths found so far. The order is whatever the file system gives, so
// callers that need one must sort.
std::vector<std::string> get_dir_contents(std::string_view folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code ec;
    fs::recursive_directory_iterator it(fs::path(folder), fs::directory_options::skip_permission_denied, ec);
    if (ec) return files;
    for (const fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        if (it->is_regular_file(ec)) files.push_back(it->path().string());
    }
    return files;
}

void filter_print(std::string_view text, bool filter) {
    if (filter && has_services()) svc().test.p(text);
}

bool is_mobile() {
    const std::string name = engine::os().os_name();
    return name == "Android" || name == "iOS";
}

bool is_web() { return engine::os().os_name() == "Web"; }

bool request_save_permission() { return true; }

}  // namespace game::Util

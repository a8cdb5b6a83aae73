/*
 * Keeps the research state as two linked parts: a table that turns a key's count into a value, and
 * a graph of nodes that raise those counts. A purchase pays through learn, which raises the count
 * and notifies, and is then recorded by append_learned. Only learned names, repeat counts and the
 * view go into the save section; refresh derives the counts again from table defaults plus learned
 * nodes. The vectors previous_index_ and learned_flag_ run parallel to nodes_, so whatever
 * rebuilds nodes_ has to rebuild both.
 */
#include "game/progression/global_tree.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "engine/io/files.hpp"
#include "engine/resources/resource_root.hpp"
#include "engine/util/random.hpp"
#include "game/battle/difficulty.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/combat/tree_resource.hpp"
#include "game/core/constants.hpp"
#include "game/core/currencies.hpp"
#include "game/core/files.hpp"
#include "game/core/global.hpp"
#include "game/core/log.hpp"
#include "game/core/saves.hpp"
#include "game/core/signals.hpp"
#include "game/core/sound_player.hpp"
#include "game/core/test.hpp"
#include "game/progression/ascensions.hpp"
#include "game/progression/global_tree_boosts.hpp"
#include "game/progression/missions.hpp"
#include "game/progression/relics.hpp"
#include "game/services.hpp"
#include "engine/core/signal_registry.hpp"

namespace game {
namespace {

bool cell_empty(const Json& v) { return v.is_null() || (v.is_string() && v.get<std::string>().empty()); }

// A number cell; empty reads as `fallback`, anything else that is not a number is a problem.
double number_cell(const Json& row, std::string_view column, double fallback, std::string_view key,
                   std::vector<std::string>& problems) {
    auto it = row.find(std::string(column));
    if (it == row.end() || cell_empty(*it)) return fallback;
    if (it->is_number()) return it->get<double>();
    problems.push_back(std::string(GlobalTree::TABLE) + ": row \"" + std::string(key) + "\" column \"" +
                       std::string(column) + "\" is not a number");
    return fallback;
}

// Only a real JSON true counts. A missing column, the number 1 or the text "true" all read as
// false, and no problem is reported.
bool bool_cell(const Json& row, std::string_view column) {
    auto it = row.find(std::string(column));
    return it != row.end() && it->is_boolean() && it->get<bool>();
}

std::string text_cell(const Json& row, std::string_view column) {
    auto it = row.find(std::string(column));
    if (it == row.end() || !it->is_string()) return {};
    return it->get<std::string>();
}

std::optional<Json> read_json_resource(std::string_view relative) {
    auto text = engine::read_text(engine::resource_path(relative));
    if (!text) {
        log::error(std::string(relative) + ": " + text.error().message);
        return std::nullopt;
    }
    // With exceptions switched off, a syntax error comes back as a discarded value, which has to
    // be tested before the document is used.
    Json doc = Json::parse(*text, nullptr, false);
    if (doc.is_discarded()) {
        log::error(std::string(relative) + ": not JSON");
        return std::nullopt;
    }
    return doc;
}

// The engine's text form of a 2D vector, "(x, y)"; an array [x, y] is read as well.
std::optional<engine::Vec2> read_vec2(const Json& v) {
    if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number())
        return engine::Vec2{v[0].get<float>(), v[1].get<float>()};
    if (!v.is_string()) return std::nullopt;
    double x = 0, y = 0;
    char close = 0;
    // Three conversions are required, so the closing bracket must be there: "(3, 4)" gives 3,
    // while "(3, 4" stops at two and is refused. Text after the bracket is not looked at.
    if (std::sscanf(v.get<std::string>().c_str(), " (%lf , %lf %c", &x, &y, &close) != 3 || close != ')')
        return std::nullopt;
    // The %lf conversion also accepts "inf" and "nan", which would otherwise pass as coordinates.
    if (!std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
    return engine::Vec2{static_cast<float>(x), static_cast<float>(y)};
}

// Writes the form read_vec2 accepts. %g keeps six significant digits, so 1234.567 is stored as
// 1234.57.
std::string vec2_text(engine::Vec2 v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%g, %g)", static_cast<double>(v.x), static_cast<double>(v.y));
    return buf;
}

}  // namespace

GlobalTree::GlobalTree() : engine::Node("GlobalTree") { load_shipped(); }

GlobalTree::~GlobalTree() = default;

// The checks run last because they compare nodes with rows and need both loaded. If either JSON
// file cannot be read, set_tree is not called at all and the node list stays as it was.
void GlobalTree::load_shipped() {
    for (const std::string& p : set_table(Files::load_csv(TABLE))) log::error(p);
    const std::optional<Json> tree = read_json_resource(TREE_FILE);
    const std::optional<Json> layout = read_json_resource(LAYOUT_FILE);
    if (tree && layout)
        for (const std::string& p : set_tree(*tree, *layout)) log::warning(p);
    for (const std::string& p : check_data()) log::warning(p);
}

// Replaces the whole table. Clearing the entries also drops their counts, so every key reads count
// 0 until refresh_boosts or a purchase sets it. Rows that are not objects are skipped silently;
// bad number cells and unknown growth types are returned as messages while the row is still taken.
std::vector<std::string> GlobalTree::set_table(const Json& rows) {
    std::vector<std::string> problems;
    entries_.clear();
    row_order_.clear();
    if (!rows.is_object()) return problems;
    for (const auto& [key, cells] : rows.items()) {
        if (!cells.is_object()) continue;
        Row r;
        r.default_count = number_cell(cells, "default", 0.0, key, problems);
        r.start = number_cell(cells, "start", 0.0, key, problems);
        r.growth = number_cell(cells, "growth", 0.0, key, problems);
        const std::string type = text_cell(cells, "growth_type");
        r.exponential = type == "exponential";
        if (!type.empty() && type != "exponential" && type != "additional")
            problems.push_back(std::string(TABLE) + ": row \"" + key + "\" growth type \"" + type +
                               "\" counts as additional");
        r.use_ruby = bool_cell(cells, "use_ruby");
        r.show_name = text_cell(cells, "show_name");
        r.description = text_cell(cells, "description");
        r.extra = text_cell(cells, "extra");
        r.percentage = bool_cell(cells, "percentage");
        set_row(key, std::move(r));
    }
    return problems;
}

std::vector<std::string> GlobalTree::set_tree(const Json& tree, const Json& layout) {
    std::vector<std::string> problems;
    nodes_.clear();
    node_index_.clear();
    std::vector<std::string> names;
    if (auto it = layout.find("nodes"); layout.is_object() && it != layout.end() && it->is_array())
        for (const Json& n : *it)
            if (n.is_string()) names.push_back(n.get<std::string>());
    // The stored form checks its own slots (unknown keys, ranges, icons) and logs each repair.
    std::unique_ptr<TreeResource> resource = TreeResource::from_json(tree, TREE_FILE);
    // A resource of the wrong type is dropped here so that it takes the same path as one that
    // failed to parse.
    if (resource && resource->type() != TreeResource::GLOBAL) {
        problems.push_back(std::string(TREE_FILE) + ": not a research tree");
        resource.reset();
    }
    if (!resource) {
        // The node list is already empty at this point, so the parallel vectors are emptied with
        // it. The learned names are left alone and will match again if a later tree has those
        // nodes.
        tree_.reset();
        previous_index_.clear();
        rebuild_learned_flags();
        return problems;
    }
    resource->init(names);
    const Json no_positions = Json::object();
    const Json& positions = layout.is_object() && layout.contains("positions") ? layout["positions"] : no_positions;
    const Json& previous = layout.is_object() && layout.contains("previous") ? layout["previous"] : no_positions;
    for (const std::string& name : names) {
        // A layout node without data, an empty or inactive slot, or one that buys nothing is no
        // node of the tree.
        const std::optional<TreeResource::Slot> slot = resource->slot(name);
        if (!slot || slot->type != "boosts") continue;
        Node n;
        n.name = name;
        n.value = slot->value;
        n.price = slot->price;
        n.count = slot->count;
        n.unlock_ascension = slot->unlock_ascension;
        n.keep_on_ascension = slot->keep_on_ascension;
        n.infinite = slot->infinite;
        n.important = slot->important;
        n.show_name = slot->show_name;
        n.icon = slot->icon;
        if (auto p = positions.find(name); p != positions.end())
            if (auto v = read_vec2(*p)) n.position = *v;
        if (auto p = previous.find(name); p != previous.end() && p->is_array())
            for (const Json& q : *p)
                if (q.is_string()) n.previous.push_back(q.get<std::string>());
        // The size is taken before the push, which makes it the index the node is about to get.
        node_index_.emplace(n.name, nodes_.size());
        nodes_.push_back(std::move(n));
    }
    // Prerequisites are resolved in a second pass because a node may name one that comes later in
    // the layout, whose index is not known during the first.
    previous_index_.assign(nodes_.size(), {});
    for (std::size_t i = 0; i < nodes_.size(); ++i)
        for (const std::string& q : nodes_[i].previous) {
            // A prerequisite that is no node of the tree is skipped, as the view skips it.
            const std::ptrdiff_t j = node_index(q);
            if (j >= 0) previous_index_[i].push_back(static_cast<std::size_t>(j));
        }
    tree_ = std::move(resource);
    rebuild_learned_flags();
    return problems;
}

// Replacing a row keeps its count and its place in row_order_; only a key's first row appends to
// the order. An entry may already exist without a row, made by set_level or learn, and then the
// row joins the count it holds.
void GlobalTree::set_row(std::string_view key, Row row) {
    Entry& e = entry(key);
    if (!e.has_row) row_order_.emplace_back(key);
    e.row = std::move(row);
    e.has_row = true;
    // The signal is declared along with its row so that notify has a name to emit. Tables can also
    // be filled before the services exist, and then nothing is declared.
    if (has_services()) (void)svc().named_signals.declare(changed_signal(key));
}

// Sets the count directly, with no payment and no learned node. For a key with a row it lasts
// until the next refresh_boosts, which starts again from the default.
void GlobalTree::set_level(std::string_view key, double count) {
    entry(key).count = count;
    notify(key);
}

std::string GlobalTree::changed_signal(std::string_view key) { return std::string(key) + "_changed"; }

// Null also for an entry that has a count but no row, which is why has_row is tested and not just
// presence. The pointer refers into entries_, so it must not be kept across set_table.
const GlobalTree::Row* GlobalTree::row(std::string_view key) const {
    auto it = entries_.find(key);
    return it != entries_.end() && it->second.has_row ? &it->second.row : nullptr;
}

std::vector<std::string> GlobalTree::row_keys() const { return row_order_; }

const GlobalTree::Node* GlobalTree::node(std::string_view name) const {
    const std::ptrdiff_t i = node_index(name);
    return i < 0 ? nullptr : &nodes_[static_cast<std::size_t>(i)];
}

std::ptrdiff_t GlobalTree::node_index(std::string_view name) const {
    auto it = node_index_.find(name);
    return it == node_index_.end() ? -1 : static_cast<std::ptrdiff_t>(it->second);
}

const std::vector<std::string_view>& GlobalTree::read_keys() {
    static const std::vector<std::string_view> keys = [] {
        std::vector<std::string_view> k(GlobalTreeBoosts::BOOSTS.begin(), GlobalTreeBoosts::BOOSTS.end());
        k.push_back("record_trait");  // read by its query, carried by no slot
        return k;
    }();
    return keys;
}

// Changes nothing and only gathers messages: read keys without a row, nodes raising a key without
// a row, prerequisites that are no node, and at most one loop.
std::vector<std::string> GlobalTree::check_data() const {
    std::vector<std::string> out;
    for (std::string_view key : read_keys())
        if (!row(key)) out.push_back(std::string(TABLE) + ": no row for the research key \"" + std::string(key) + "\"");
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const Node& n = nodes_[i];
        if (!row(n.value))
            out.push_back(std::string(TREE_FILE) + ": node \"" + n.name + "\" raises \"" + n.value +
                          "\", which has no row");
        for (const std::string& q : n.previous)
            if (node_index(q) < 0)
                out.push_back(std::string(TREE_FILE) + ": node \"" + n.name + "\" requires \"" + q +
                              "\", which is no node");
    }
    // A loop of prerequisites would keep its nodes locked for ever.
    std::vector<int> state(nodes_.size(), 0);
    // Depth-first search with three states: 0 unseen, 1 on the current path, 2 finished. Meeting a
    // 1 means the path has come back to itself. If A requires B and B requires A, visiting A marks
    // both 1, then finds A again at 1 and returns false.
    std::function<bool(std::size_t)> visit = [&](std::size_t i) {
        if (state[i] == 1) return false;
        if (state[i] == 2) return true;
        state[i] = 1;
        for (std::size_t j : previous_index_[i])
            if (!visit(j)) return false;
        state[i] = 2;
        return true;
    };
    for (std::size_t i = 0; i < nodes_.size(); ++i)
        if (!visit(i)) {
            out.push_back(std::string(TREE_FILE) + ": node \"" + nodes_[i].name + "\" is in a loop of prerequisites");
            // A failed search leaves its path marked 1, so going on would report nodes that merely
            // lead to those marks. Hence the stop after the first message.
            break;
        }
    return out;
}

GlobalTree::Entry& GlobalTree::entry(std::string_view key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) it = entries_.emplace(std::string(key), Entry{}).first;
    return it->second;
}

// ---- Values -----------------------------------------------------------------------------

double GlobalTree::count(std::string_view key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? 0.0 : it->second.count;
}

// Exponential growth is added to the start, not multiplied by it. With start 1, growth 2 and count
// 3, an additional row gives 1 + 2 * 3 = 7 and an exponential one 1 + 8 = 9. At count 0 the
// exponential form is already start + 1, as any growth to the power 0 is 1. A key without a row
// gives 0.
double GlobalTree::value(std::string_view key) const {
    auto it = entries_.find(key);
    if (it == entries_.end() || !it->second.has_row) return 0.0;
    const Row& r = it->second.row;
    const double n = it->second.count;
    return r.exponential ? r.start + std::pow(r.growth, n) : r.start + r.growth * n;
}

// The same formula for a count supplied by the caller; the stored count plays no part, so other
// levels can be evaluated without changing state.
double GlobalTree::value(std::string_view key, double n) const {
    const Row* r = row(key);
    if (!r) return 0.0;
    return r->exponential ? r->start + std::pow(r->growth, n) : r->start + r->growth * n;
}

// The two soul bonuses add to each other before they multiply: 10 with 0.5 and 0.25 gives 17.5,
// not 18.75.
double GlobalTree::global_damage() const {
    return value("global_damage") * (1.0 + value("soul_of_power") + value("soul_of_power_r"));
}

bool GlobalTree::record_trait() const { return flag("record_trait") || (has_services() && svc().global.debug_build); }

// Draws a new random number on each call, so two calls for the same drop may disagree. Ask once
// and keep the answer.
bool GlobalTree::monster_drop_coin() const { return engine::global_random().randf() < value("monster_coin_chance"); }

double GlobalTree::start_mana() const { return std::min(value("start_mana"), 1.0); }

namespace {
bool test_mode() { return has_services() && svc().test.test(); }
}  // namespace

int GlobalTree::max_mode_choose() const { return whole("max_mode_choose") + (test_mode() ? 3 : 0); }

int GlobalTree::refresh_hero() const { return static_cast<int>(value("refresh_hero") + (test_mode() ? 1.0 : 0.0)); }

// Test mode replaces the researched number here, whereas the two methods above add to it.
int GlobalTree::max_pinned_hero() const { return test_mode() ? 5 : whole("max_pinned_hero"); }

int GlobalTree::your_daily_hero_rate() const { return std::max(1, whole("your_daily_hero_rate")); }

// 0 means not unlocked. Once unlocked the result is never below 1, so the two cases cannot be
// confused: a value of 3 gives 2, and a value of 6 would give -1 but is held at 1.
double GlobalTree::auto_choose() const {
    if (value("unlock_auto_choose") == 0.0) return 0.0;
    return std::max(1.0, 5.0 - value("auto_choose"));
}

// Three switches must all be on: the research itself, the player setting of the same name, and the
// general "auto_choose" setting.
bool GlobalTree::automation(std::string_view key) const {
    if (!has_services()) return false;
    const Global& hub = svc().global;
    return flag(key) && hub.setting(key) && hub.setting("auto_choose");
}

bool GlobalTree::quick_choose_hero_boost() const {
    return automation("quick_choose_hero_boost") && svc().global.setting("auto_boost");
}

// Only the listed names can pass. Another key gives false even when its research and settings are
// on, so a new automatic choice has to be added to the list.
bool GlobalTree::auto_choose_by_name(std::string_view key) const {
    static constexpr std::string_view kGates[] = {"auto_choose_coin", "auto_choose_repair", "auto_choose_paper",
                                                  "auto_choose_gold", "auto_choose_xp",     "auto_choose_hero",
                                                  "auto_choose_relics"};
    for (std::string_view g : kGates)
        if (g == key) return automation(key);
    return false;
}

// ---- Nodes and prices ---------------------------------------------------------------------

bool GlobalTree::is_learned(std::string_view node) const {
    return std::find(learned_.begin(), learned_.end(), node) != learned_.end();
}

// Every prerequisite must be learned; one of several is not enough. A name that is no node has
// nothing to wait for and counts as open.
bool GlobalTree::prerequisites_learned(std::string_view name) const {
    const std::ptrdiff_t i = node_index(name);
    if (i < 0) return true;
    for (std::size_t j : previous_index_[static_cast<std::size_t>(i)])
        if (!learned_flag_[j]) return false;
    return true;
}

// Counts purchases of infinite nodes. append_learned makes no entry for a one-time node, so that
// one stays at 0 even when learned; use is_learned for it.
int GlobalTree::level(std::string_view node) const {
    auto it = infinite_learned_.find(node);
    return it == infinite_learned_.end() ? 0 : it->second;
}

// The ruby extra is added after the multiplication, so it does not grow with the amount. An
// unknown name is priced from a base of 1.
double GlobalTree::price(std::string_view name, bool use_ruby) const {
    const Node* n = node(name);
    const double base = n ? n->price : 1.0;
    return next_amount(name) * base + (use_ruby ? RUBY_EXTRA : 0.0);
}

// Buys nothing: it tells whether an infinite node is still under its cap. Prerequisites and funds
// are for the caller to check.
bool GlobalTree::force_learn(std::string_view name) const {
    const Node* n = node(name);
    return n && n->infinite && level(name) < C::INFINITE_MAX;
}

// Payment comes before the count, so a refused purchase returns false with the count untouched.
// The amount passed to cost is negative because it is a change to the balance. This raises only
// the key's count; the caller must follow with append_learned, or the next refresh will drop the
// gain.
bool GlobalTree::learn(std::string_view key, double price, double count, bool use_ruby) {
    Currencies& wallet = svc().currencies;
    const std::string_view currency = use_ruby ? "ruby" : "paper";
    if (wallet.balance(currency) < price) return false;
    if (!wallet.cost(currency, -price)) return false;
    entry(key).count += count;
    notify(key);
    return true;
}

// The name enters learned_ once, while an infinite node's counter rises on every call. The flag is
// set in the same step because upgrade_pass and prerequisites_learned read the flags, not the
// names.
void GlobalTree::append_learned(std::string_view name) {
    if (!is_learned(name)) {
        learned_.emplace_back(name);
        const std::ptrdiff_t i = node_index(name);
        if (i >= 0) learned_flag_[static_cast<std::size_t>(i)] = 1;
    }
    const Node* n = node(name);
    if (n && n->infinite) {
        auto it = infinite_learned_.find(name);
        if (it == infinite_learned_.end()) it = infinite_learned_.emplace(std::string(name), 0).first;
        ++it->second;
    }
}

// Learned names that match no node are passed over but stay in learned_, so they are still written
// to the save section.
void GlobalTree::rebuild_learned_flags() {
    learned_flag_.assign(nodes_.size(), 0);
    for (const std::string& name : learned_) {
        const std::ptrdiff_t i = node_index(name);
        if (i >= 0) learned_flag_[static_cast<std::size_t>(i)] = 1;
    }
}

// The flag refuses a second run while one is spread over several frames; run_upgrade_all clears it
// after its last pass.
void GlobalTree::upgrade_all() {
    if (updating_) return;
    updating_ = true;
    upgrade_purchases_ = 0;
    upgrade_frames_ = 0;
    svc().sound_player.play_sfx("use_paper", false);
    engine::start(this, run_upgrade_all());
}

// Nodes whose row is bought with ruby are left out, so a bulk run spends paper only. The
// candidates are indices into nodes_, so the tree must not be replaced while the run is waiting
// for a frame.
engine::Task GlobalTree::run_upgrade_all() {
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const Row* r = row(nodes_[i].value);
        if (!r || !r->use_ruby) candidates.push_back(i);
    }
    // The first pass favours new nodes, the second goes by plain price. With 100 paper, a new node
    // at 500 and a repeat at 10, the first pass ranks them 500 and 100000, picks the new node,
    // cannot pay and ends. The second ranks the repeat first and buys it.
    co_await upgrade_pass(true, candidates);
    co_await upgrade_pass(false, candidates);
    updating_ = false;
}

engine::Task GlobalTree::upgrade_pass(bool weighted, const std::vector<std::size_t>& candidates) {
    int bought = 0;
    for (;;) {
        // One linear scan per purchase: the cheapest node whose prerequisites are learned and
        // that is new or may be bought again. The first met wins a tie.
        std::ptrdiff_t best = -1;
        double best_rank = 0.0;
        for (std::size_t i : candidates) {
            const Node& n = nodes_[i];
            bool open = true;
            for (std::size_t j : previous_index_[i])
                if (!learned_flag_[j]) {
                    open = false;
                    break;
                }
            if (!open) continue;
            const bool again = force_learn(n.name);
            if (learned_flag_[i] && !again) continue;
            double rank = price(n.name, false);
            // The factor affects the ranking only; the purchase below asks price again and pays
            // the real amount.
            if (weighted && again) rank *= 10000.0;
            if (best < 0 || rank < best_rank) {
                best = static_cast<std::ptrdiff_t>(i);
                best_rank = rank;
            }
        }
        if (best < 0) break;
        const Node& n = nodes_[static_cast<std::size_t>(best)];
        // In the unweighted pass the cheapest open node being too dear means that no other is
        // affordable either, so the pass can end here.
        if (!learn(n.value, price(n.name, false), n.count, false)) break;
        append_learned(n.name);
        ++upgrade_purchases_;
        // Yields a frame after each full batch so that a long run does not hold up the game. Were
        // the batch 4, the pauses would follow purchases 4, 8 and 12.
        if (++bought % C::UPGRADE_BATCH == 0) {
            ++upgrade_frames_;
            co_await engine::next_frame();
        }
    }
    // Each pass ends with a frame even if it bought nothing, so a complete run counts at least two
    // frames.
    ++upgrade_frames_;
    co_await engine::next_frame();
}

// Starts at 1 and adds 1 for each step the remaining damage covers, subtracting that step. If the
// steps were 10 and 20, a value of 25 would pass 10, leave 15, miss 20 and give 2. A missed step
// does not end the loop; later ones are still tried.
void GlobalTree::calculate_auto_click() {
    double t = value("touch_damage");
    int n = 1;
    for (int step : TOUCH_DAMAGE)
        if (t >= step) {
            t -= step;
            ++n;
        }
    auto_click_ = n;
}

// ---- Change notifications -----------------------------------------------------------------

void GlobalTree::notify(std::string_view key) {
    // Without services the count still changes, but nobody is told. Several keys share one signal:
    // the three ruby-wave keys all emit the changed signal of "max_ruby_from_wave", and the
    // automatic choices that of "auto_choose". A key with no branch below changes silently, so a
    // listener for it needs a new branch.
    if (!has_services()) return;
    Services& s = svc();
    if (key == "touch_damage") {
        s.global.touch_damage_changed();
    } else if (key == "game_speed_scale") {
        (void)s.named_signals.emit(changed_signal(key));
    } else if (key == "max_ruby_from_wave" || key == "ruby_from_wave" || key == "less_wave_for_ruby") {
        (void)s.named_signals.emit(changed_signal("max_ruby_from_wave"));
    } else if (key == "more_wish_energy") {
        s.signals.more_wish_energy_changed();
    } else if (key == "season" || key == "day_night" || key == "weather_effect" || key == "weather_effect_scale" ||
               key == "weather_lock" || key == "faster_weather_change") {
        s.all_boosts.emit_weather_changed();
    } else if (key == "start_wave") {
        s.difficulty.emit_game_mode_changed();
    } else if (key == "more_task") {
        s.missions.mission_count_changed();
    } else if (key == "higher_task_rarity") {
        s.missions.recreate_missions();
    } else if (key == "relics") {
        s.relics.relic_changed();
    } else if (std::find(std::begin(ALL_AUTO_CHOOSE), std::end(ALL_AUTO_CHOOSE), key) != std::end(ALL_AUTO_CHOOSE)) {
        (void)s.named_signals.emit(changed_signal("auto_choose"));
    }
}

// ---- Save section ---------------------------------------------------------------------------

void GlobalTree::refresh_boosts() {
    auto_click_ = 0;
    // All rows return to their defaults before any node is added, because several nodes may raise
    // the same key. Listeners told here see the default; keys raised by a learned node are
    // notified again below.
    for (const std::string& key : row_order_) {
        entry(key).count = entries_[key].row.default_count;
        notify(key);
    }
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        if (!learned_flag_[i]) continue;
        const Node& n = nodes_[i];
        auto bought = infinite_learned_.find(n.name);
        // A learned node without a purchase counter counts once. With a default of 1 and a node
        // count of 2 bought 3 times, the key ends at 1 + 2 * 3 = 7.
        const int times = bought == infinite_learned_.end() ? 1 : bought->second;
        entry(n.value).count += static_cast<double>(n.count) * times;
        notify(n.value);
    }
}

// The flags come first because refresh_boosts reads them to decide which nodes add to the counts.
void GlobalTree::refresh() {
    rebuild_learned_flags();
    refresh_boosts();
}

// Everything is reset before reading, so a missing or mistyped field simply keeps its default, and
// a section that is no object gives a tree with nothing learned. Duplicate learned names are
// dropped; names without a node are kept.
void GlobalTree::read_section(const Json& section) {
    learned_.clear();
    infinite_learned_.clear();
    position = FIXED_START;
    scale = C::TREE_SCALE;
    if (section.is_object()) {
        if (auto it = section.find("learned"); it != section.end() && it->is_array())
            for (const Json& n : *it)
                if (n.is_string() && !is_learned(n.get<std::string>())) learned_.push_back(n.get<std::string>());
        if (auto it = section.find("infinite_learned"); it != section.end() && it->is_object())
            for (const auto& [name, times] : it->items()) {
                // Purchases are whole and between 0 and the cap; anything else reads 0.
                int n = 0;
                if (times.is_number()) {
                    const double d = times.get<double>();
                    // Clamping comes before the cast, since converting a double outside the int
                    // range is undefined. 2.9 reads as 2 and -4 as 0.
                    if (std::isfinite(d)) n = static_cast<int>(std::clamp(d, 0.0, double(C::INFINITE_MAX)));
                }
                infinite_learned_[name] = n;
            }
        if (auto it = section.find("scale"); it != section.end() && it->is_number()) {
            const double v = it->get<double>();
            if (std::isfinite(v) && v > 0.0) scale = v;
        }
        if (auto it = section.find("position"); it != section.end())
            if (auto v = read_vec2(*it)) position = *v;
        // A pan offset with a positive coordinate is damaged: the default view instead.
        if (position.x > 0.0f || position.y > 0.0f) {
            // The scale goes back together with the position, even if it was valid by itself. An
            // offset of (0, 0) still passes.
            position = FIXED_START;
            scale = C::TREE_SCALE;
        }
    }
    refresh();
}

// The counts are not stored, as they follow from the learned nodes. Changed table defaults or node
// counts therefore take effect on the next load, and a level given by set_level is not kept.
Json GlobalTree::section() const {
    Json infinite = Json::object();
    for (const auto& [name, times] : infinite_learned_) infinite[name] = times;
    return Json{{"learned", learned_},
                {"infinite_learned", std::move(infinite)},
                {"position", vec2_text(position)},
                {"scale", scale}};
}

void GlobalTree::on_save_all() { svc().saves.s(SAVE_KEY, section()); }

void GlobalTree::on_load_all() { read_section(svc().saves.l(SAVE_KEY)); }

// Reads the section back after clearing it, so names, counters, view and counts are all replaced
// by the same path as a normal load.
void GlobalTree::reset_tree() {
    svc().saves.clear(SAVE_KEY);
    on_load_all();
}

// With all research kept, nothing is touched, not even the save section. Otherwise names and
// purchase counters are filtered by the same rule, so a kept infinite node keeps its level. A name
// that is no longer a node is dropped; the view position and scale stay.
void GlobalTree::on_start_ascension() {
    if (svc().ascensions.keep_all_research()) return;
    std::vector<std::string> kept;
    for (const std::string& name : learned_) {
        const Node* n = node(name);
        if (n && n->keep_on_ascension) kept.push_back(name);
    }
    std::map<std::string, int, std::less<>> kept_infinite;
    for (const auto& [name, times] : infinite_learned_) {
        const Node* n = node(name);
        if (n && n->keep_on_ascension) kept_infinite.emplace(name, times);
    }
    learned_ = std::move(kept);
    infinite_learned_ = std::move(kept_infinite);
    // The counts follow at once rather than at the reload, so nothing reads a dropped count.
    refresh();
    svc().saves.s(SAVE_KEY, section());
}

}  // namespace game

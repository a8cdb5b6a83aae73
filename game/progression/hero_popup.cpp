/*
 * Shows one hero at a time in three tabs and carries out the actions on it: ranking up, spending
 * rank points in the trait tree, resetting that tree, pinning and banning. init fills the widgets
 * for the key kept in current_, pop then sets the controls that depend on unlocks and shows the
 * window, and browse runs the two in that order. Ranking up and learning change the record that
 * Heroes holds for current_, then repaint from it through refresh_rank and the tree's
 * init_learned. The selected node is remembered by name in current_node_, so learn and rank_up
 * look it up in the tree again.
 */
#include "game/progression/hero_popup.hpp"

#include <algorithm>

#include "engine/i18n/text_format.hpp"
#include "engine/i18n/translations.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/progress_bar.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "game/battle/difficulty.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/combat/heroes.hpp"
#include "game/core/colors.hpp"
#include "game/core/constants.hpp"
#include "game/core/cut_texture_rect.hpp"
#include "game/core/global.hpp"
#include "game/core/notifications.hpp"
#include "game/core/signals.hpp"
#include "game/core/sound_player.hpp"
#include "game/core/times.hpp"
#include "game/core/util.hpp"
#include "game/progression/global_tree.hpp"
#include "game/progression/node_info.hpp"
#include "game/progression/screen_text.hpp"
#include "game/progression/skill_tree.hpp"
#include "game/progression/tree_holder.hpp"
#include "game/progression/tree_node.hpp"
#include "game/services.hpp"
#include "game/skills/skill_boosts.hpp"
#include "game/ui/stars.hpp"
#include "game/ui/info_pop.hpp"
#include "game/ui/team_widget.hpp"

namespace game {

namespace {

std::string colored(std::string_view text, engine::Color c) { return Util::add_color(text, std::nullopt, c); }

// Builds a bar on a 0 to 1 scale, the scale of the ratios that refresh_rank feeds it. The height
// for mobile is chosen once, while the popup is being built.
engine::ProgressBar* bar(engine::Node* parent, const char* name, engine::Color fill) {
    auto* b = parent->make_child<engine::ProgressBar>(name);
    b->set_range(0.0, 1.0);
    b->set_custom_minimum_size({220.0f, svc().global.is_mobile() ? 24.0f : 18.0f});
    b->set_fill_color(fill);
    b->set_h_size_flags(engine::kSizeExpandFill);
    return b;
}

}  // namespace

// Builds the widgets up front with empty texts; init supplies the hero later. The handlers read
// current_ when they fire, not when they are connected, so browsing needs no reconnecting.
HeroPopup::HeroPopup(std::string name) : Pop(std::move(name)) {
    auto* head = content()->make_child<engine::HBoxContainer>("Head");
    head->add_theme_constant_override("separation", 12);
    auto* left = head->make_child<engine::Button>("<", "Left");
    left->set_auto_translate(false);
    left->set_focus_mode(engine::FocusMode::None);
    left->pressed.connect(this, [this] { browse_step(-1); });
    portrait_ = head->make_child<CutTextureRect>("Portrait");
    portrait_->set_custom_minimum_size({80.0f, 80.0f});
    portrait_->clickable = true;
    portrait_->gui_input_signal.connect(this, [this](const engine::InputEvent& ev) {
        // The cast gives null for other kinds of input. Testing pressed as well leaves out the
        // release, so one click calls play_extra once.
        const auto* b = ev.as<engine::MouseButtonEvent>();
        if (b && b->pressed && b->button == engine::MouseButton::Left) portrait_->play_extra();
    });
    auto* names = head->make_child<engine::VBoxContainer>("Names");
    names->set_h_size_flags(engine::kSizeExpandFill);
    tier_ = names->make_child<engine::Label>("", "Tier");
    tier_->set_auto_translate(false);
    chance_ = names->make_child<engine::Label>("", "Chance");
    chance_->set_auto_translate(false);
    auto* toggles = names->make_child<engine::HBoxContainer>("Toggles");
    pin_ = toggles->make_child<engine::Button>("PIN", "Pin");
    pin_->set_toggle_mode(true);
    pin_->set_focus_mode(engine::FocusMode::None);
    // is_init_ keeps a toggle that happens during init from being stored as the player's choice.
    // With no pin slots the press changes nothing in Heroes.
    pin_->toggled.connect(this, [this](bool on) {
        if (is_init_ || svc().global_tree.max_pinned_hero() <= 0) return;
        svc().heroes.set_default(current_, on);
    });
    ban_ = toggles->make_child<engine::Button>("BAN", "Ban");
    ban_->set_toggle_mode(true);
    ban_->set_focus_mode(engine::FocusMode::None);
    ban_->toggled.connect(this, [this](bool on) {
        if (is_init_) return;
        svc().heroes.ban_hero(current_, on);
    });
    ban_traits_ = toggles->make_child<engine::Button>("BAN_TRAITS", "BanTraits");
    ban_traits_->set_focus_mode(engine::FocusMode::None);
    ban_traits_->pressed.connect(this, [this] {
        // Tree dragging stops before the ban list is asked for. hide_boosts_pop_signal later runs
        // update_drag, which allows it again if the trait tab is still open.
        view_->moveable = false;
        ban_boosts.emit(current_);
    });
    auto* right = head->make_child<engine::Button>(">", "Right");
    right->set_auto_translate(false);
    right->set_focus_mode(engine::FocusMode::None);
    right->pressed.connect(this, [this] { browse_step(1); });

    auto* tab_row = content()->make_child<engine::HBoxContainer>("Tabs");
    tab_row->set_alignment(engine::BoxContainer::Alignment::Center);
    // The buttons enter tabs_ in TABS order. The index is captured by value, so each button keeps
    // its own page number after the loop.
    for (std::size_t i = 0; i < TABS.size(); ++i) {
        auto* t = tab_row->make_child<engine::Button>(std::string(TABS[i]), "Tab");
        t->set_toggle_mode(true);
        t->set_focus_mode(engine::FocusMode::None);
        t->set_custom_minimum_size({140.0f, 40.0f});
        t->pressed.connect(this, [this, i] { show_tab(static_cast<int>(i)); });
        tabs_.push_back(t);
    }

    auto* pages = content()->make_child<engine::Control>("Pages");
    pages->set_custom_minimum_size({880.0f, 320.0f});
    pages->set_v_size_flags(engine::kSizeExpandFill);
    pages->set_mouse_filter(engine::MouseFilter::Ignore);
    stats_ = pages->make_child<engine::RichTextLabel>("", "Stats");
    stats_->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    stats_->set_scroll_active(true);
    // The clicked key names both texts: the title is looked up under the key itself and the
    // explanation under the key plus _DESP, so a link POWER needs POWER and POWER_DESP as
    // translations.
    stats_->meta_clicked.connect(this, [](const std::string& key) {
        svc().info_pop.show_info(engine::tr(key), engine::tr(key + "_DESP"));
    });
    // panels_ is filled in TABS order: stats 0, trait 1, team 2. show_tab pairs both lists by
    // index, so a new page must be pushed at its button's place.
    panels_.push_back(stats_);

    auto* trait = pages->make_child<engine::HBoxContainer>("Trait");
    trait->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    view_ = trait->make_child<TreeHolder>("Tree");
    view_->set_h_size_flags(engine::kSizeExpandFill);
    // A try_learn from the tree merely selects the node; points are spent when the side panel
    // sends its learn signal.
    view_->try_learn.connect(this, [this](TreeNode* n) { select_node(n); });
    auto* side = trait->make_child<engine::VBoxContainer>("Side");
    side->set_custom_minimum_size({300.0f, 0.0f});
    copy_label_ = side->make_child<engine::Label>("", "CopyLabel");
    copy_label_->set_auto_translate(false);
    copy_label_->set_tooltip_text("COPY_TOOLTIP");
    copy_bar_ = bar(side, "Copies", Colors::HP_PLAYER);
    exp_label_ = side->make_child<engine::Label>("", "ExpLabel");
    exp_label_->set_auto_translate(false);
    exp_label_->set_tooltip_text("RANK_XP_TOOLTIP");
    exp_bar_ = bar(side, "RankExp", Colors::PROGRESS);
    stars_ = side->make_child<Stars>("Stars");
    rank_up_ = side->make_child<engine::Button>("RANK_UP", "RankUp");
    rank_up_->set_focus_mode(engine::FocusMode::None);
    rank_up_->pressed.connect(this, [this] { rank_up(); });
    rank_points_ = side->make_child<engine::RichTextLabel>("", "RankPoints");
    rank_points_->set_fit_content(true);
    info_ = side->make_child<NodeInfo>("NodeInfo");
    info_->set_v_size_flags(engine::kSizeExpandFill);
    info_->learn.connect(this, [this] { learn(); });
    reset_ = side->make_child<engine::Button>("RESET", "Reset");
    reset_->set_focus_mode(engine::FocusMode::None);
    reset_->pressed.connect(this, [this] { reset_tree(); });
    panels_.push_back(trait);

    team_ = pages->make_child<TeamWidget>("Team");
    team_->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    team_->clickable = true;
    // Clicks on the hero already shown, or on one not unlocked, are dropped here, because browse
    // itself rejects just the empty key.
    team_->item_clicked.connect(this, [this](const std::string& k) {
        if (k != current_ && svc().heroes.unlocked(k)) browse(k);
    });
    panels_.push_back(team_);

    Services& s = svc();
    // Passing true limits this to the summon chance, so the selected node and the tree's position
    // stay as the player left them.
    s.times.can_refresh.connect(this, [this] { init(current_, true); });
    s.signals.hide_boosts_pop_signal.connect(this, [this] { update_drag(); });
    // Must follow the three pushes to panels_ and the creation of view_: show_tab indexes panels_
    // for each tab, and update_drag writes to view_.
    show_tab(DEFAULT);
}

// Dragging needs a visible popup and the trait tab, index 1. Nothing watches these conditions, so
// call this after either of them changes.
void HeroPopup::update_drag() {
    view_->moveable = is_visible() && tab_ == 1 && MOVE_TREE;
}

// The buttons are toggles, so a second click on the open tab would leave it unpressed; setting the
// whole row here presses it again.
void HeroPopup::show_tab(int index) {
    tab_ = index;
    for (std::size_t i = 0; i < tabs_.size(); ++i) {
        tabs_[i]->set_pressed_no_signal(static_cast<int>(i) == index);
        panels_[i]->set_visible(static_cast<int>(i) == index);
    }
    update_drag();
}

// Weighs the price against the unspent rank points alone; learnability is a separate question,
// answered by can_learn on the node. A node missing from the tree, one without detail, or a hero
// without a record counts as not affordable.
bool HeroPopup::node_affordable(std::string_view node) const {
    const TreeNode* n = view_->find_tree_node(node);
    if (!n || !n->detail) return false;
    const Heroes::Record* r = svc().heroes.record(current_);
    return r && n->detail->price <= static_cast<double>(r->rank_point);
}

// A full call loads the hero; a refresh call stops after the chance line and does nothing while
// the popup is hidden. Without a hero row the tier falls back to NORMAL, and the portrait, tree
// and team list get nothing to show.
void HeroPopup::init(std::string_view key, bool refresh) {
    if (refresh && !is_visible()) return;
    is_init_ = !refresh;
    current_ = std::string(key);
    Services& s = svc();
    Heroes& heroes = s.heroes;
    const Global& g = s.global;
    // gain_chance is a fraction: 0.025 becomes 2.5 here, and the doubled percent sign in the
    // format prints a single one after it.
    const double c = heroes.gain_chance(key) * 100.0;
    std::string chance = engine::format_text("%s %s%%", {engine::tr("SUMMON_CHANCE"), Util::number(c, false)});
    // The multiplier and the highlight colour apply to the daily hero while rate-up is switched
    // on; a rate_up of 3 appends (×3).
    const bool rated = heroes.daily_hero() == key && heroes.use_rate_up;
    if (rated) chance += engine::format_text("(×%d)", {heroes.rate_up()});
    chance_->set_text(chance);
    chance_->add_theme_color_override("font_color", rated ? Colors::HEAL : engine::colors::kWhite);
    if (refresh) return;

    const Heroes::HeroRow* row = heroes.find(key);
    const engine::Color tier = heroes.tier_color(key);
    tier_->set_text(engine::tr(row ? row->tier : std::string(Heroes::NORMAL)));
    tier_->add_theme_color_override("font_color", tier);
    title_label()->set_text(heroes.show_name(key));
    title_label()->add_theme_color_override("font_color", tier);
    // The portrait widget is reused while browsing, so a hero without a colour change must clear
    // the one set for the hero before.
    portrait_->set_cut_icon(row ? row->icon : nullptr);
    if (row && !row->change_color.empty()) portrait_->change_color(row->change_color);
    else portrait_->change_color(std::nullopt);
    portrait_->set_animated(true);
    stats_->set_text(heroes.hero_detail(key));

    // The tree goes in before init_learned, because node_affordable looks nodes up in view_ and
    // reads the record of current_, set further up.
    view_->set_boosts(row && row->tree_resource ? row->tree_resource.get() : nullptr);
    update_drag();
    const Heroes::Record* r = heroes.record(key);
    view_->init_learned(r ? r->learned : std::vector<std::string>{}, [this](std::string_view n) { return node_affordable(n); });
    refresh_rank();
    info_->set_visible(false);
    view_->show_default(TREE_START);

    team_->clear();
    TeamWidget::TeamLists teams;
    if (row)
        for (const std::string& t : row->team) teams.emplace_back(t, s.all_boosts.team_heroes(t));
    team_->refresh_teams(teams);
    // Opens the first team straight away. The check is needed because front() on an empty list is
    // undefined.
    if (!teams.empty()) team_->pressed(teams.front().first);

    const auto& pins = heroes.pinned_heroes();
    pin_->set_visible(s.global_tree.max_pinned_hero() > 0);
    // Mirrors the stored state without a signal, since the toggled handlers would write it back to
    // Heroes.
    pin_->set_pressed_no_signal(std::find(pins.begin(), pins.end(), key) != pins.end());
    ban_->set_pressed_no_signal(heroes.banned(key));
    is_init_ = false;
    (void)g;
}

// Repaints the side column from the hero's record; a missing record counts as zero copies,
// experience and points. Call it after a change to rank, points or learned nodes.
void HeroPopup::refresh_rank(bool animate) {
    Heroes& heroes = svc().heroes;
    const Heroes::Record* r = heroes.record(current_);
    const bool maxed = heroes.max_rank(current_);
    const double copies = r ? static_cast<double>(r->copy) : 0.0, exp = r ? r->exp : 0.0;
    const double need_copies = static_cast<double>(heroes.copy_required(current_)), need_exp = heroes.exp_required(current_);
    // A maxed hero or a requirement of zero gives a full bar, which also avoids a division by
    // zero. With 3 copies of 12 needed the ratio is 0.25.
    Util::show_ratio(copy_bar_, maxed ? 1.0 : (need_copies > 0 ? copies / need_copies : 1.0), C::BAR_CLAMP);
    Util::show_ratio(exp_bar_, maxed ? 1.0 : (need_exp > 0 ? exp / need_exp : 1.0), C::BAR_CLAMP);
    copy_label_->set_text(engine::format_text("%s/%s", {Util::number(copies), maxed ? std::string("MAX") : Util::number(need_copies)}));
    exp_label_->set_text(engine::format_text("%s/%s", {Util::number(exp), maxed ? std::string("MAX") : Util::number(need_exp)}));
    rank_up_->set_text(engine::tr(maxed ? "MAXED" : "RANK_UP"));
    rank_up_->set_disabled(!heroes.can_rank_up(current_));
    stars_->show_stars(heroes.rank(current_), animate);
    const long long points = r ? r->rank_point : 0;
    rank_points_->set_text(points > 0 ? "RP: " + Util::add_color("[b]" + std::to_string(points) + "[/b]", std::nullopt,
                                                                 Colors::BOLD_HIGHLIGHT)
                                      : std::string("RP: 0"));
    // can_reset is given the node count of the tree on show, so the tree must be loaded first. A
    // running game disables the button without hiding it, in line with the check in reset_tree.
    reset_->set_visible(heroes.can_reset(current_, view_->node_count()));
    reset_->set_disabled(svc().difficulty.has_game());
}

// Describes a node in the side panel and remembers its name, but spends nothing. learn and rank_up
// call it again so that the button follows the new balance. A null node, or one without detail,
// leaves the panel as it was.
void HeroPopup::select_node(TreeNode* node) {
    if (!node || !node->detail) return;
    current_node_ = node->name();
    const TreeResource::Slot& slot = *node->detail;
    Services& s = svc();
    Heroes& heroes = s.heroes;
    // The slot keeps its price as a double while rank points are whole numbers, so the price is
    // cut to an integer: 3.0 shows as 3 RP.
    const auto price = static_cast<long long>(slot.price);
    const bool affordable = node->can_learn() && heroes.has_rank_point(current_, price);
    const SkillBoosts& traits = s.skill_boosts;
    const engine::Color trait_color = Colors::tier_color(traits.row(slot.value) ? traits.row(slot.value)->tier : "");
    const std::string hero_name = "[i]" + colored(heroes.show_name(current_), heroes.tier_color(current_)) + "[/i]";
    const std::string trait_name = "[b]" + colored(engine::tr(traits.boost_name(slot.value)), trait_color) + "[/b]";
    std::string title, text;
    // These values take title and text from their own trait row. For start_points the slot's count
    // is the number shown, so 2 stays 2, whereas all_damage has its count converted by
    // traits.value first.
    if (std::find(SPECIAL.begin(), SPECIAL.end(), slot.value) != SPECIAL.end()) {
        const SkillBoostRow* row = traits.row(slot.value);
        title = engine::tr(row ? row->show_name : slot.value);
        const double n = slot.value == "start_points" ? slot.count : traits.value("all_damage", slot.count);
        text = ScreenText::fill_one(Util::bold_number(engine::tr(row ? row->description : "")), Util::number(n, false));
    } else if (slot.type == "init_boosts") {
        // For this type the count is a trait level: a count of 2 is worded as starting with the
        // trait at level 2. The remaining types get the unlock wording, which has no level.
        title = engine::tr("START_TRAIT");
        text = ScreenText::fill(engine::tr("START_WITH"),
                                {{"hero", hero_name}, {"trait", trait_name}, {"level", Util::add_color_and_bold(std::to_string(slot.count))}});
    } else {
        title = engine::tr("UNLOCK_TRAIT");
        text = ScreenText::fill(engine::tr("AVAILABLE_TO"), {{"hero", hero_name}, {"trait", trait_name}});
    }
    title = "[b]" + colored(title, trait_color) + "[/b]";
    info_->set_visible(true);
    info_->show_info(title, text, engine::format_text("%d RP", {price}), affordable, node->is_learned());
}

// Pays before it changes anything: if use_rank_point refuses, the node, the learned list and the
// panel stay as they were.
void HeroPopup::learn() {
    TreeNode* node = view_->find_tree_node(current_node_);
    if (!node || !node->detail) return;
    Heroes& heroes = svc().heroes;
    if (!node->can_learn() || !heroes.use_rank_point(current_, *node->detail)) return;
    svc().sound_player.play_sfx("level_up");
    node->learn();
    if (Heroes::Record* r = heroes.record(current_)) {
        // The search keeps the learned list free of duplicate names.
        if (std::find(r->learned.begin(), r->learned.end(), current_node_) == r->learned.end()) r->learned.push_back(current_node_);
        stats_->set_text(heroes.hero_detail(current_));
        select_node(node);
        // Spending changes the balance, so the nodes are judged again, and this comes after the
        // push so that the new name is in the list handed over.
        view_->init_learned(r->learned, [this](std::string_view n) { return node_affordable(n); });
    }
    refresh_rank();
    heroes.refresh_not_learned(current_);
}

// Refused while a game is running. A full init follows because the tree, the rank column and the
// stats text have to be read again from the reset record; the view then returns to its start
// position.
void HeroPopup::reset_tree() {
    if (svc().difficulty.has_game()) return;
    svc().heroes.reset_skill_tree(current_);
    init(current_);
    view_->move_on_start(TREE_START_POSITION);
}

// Checks can_rank_up again although the button is disabled without it, since the method is public
// and can be called directly.
void HeroPopup::rank_up() {
    Heroes& heroes = svc().heroes;
    if (!heroes.can_rank_up(current_)) return;
    svc().sound_player.play_sfx("level_up");
    heroes.rank_up(current_);
    stats_->set_text(heroes.hero_detail(current_));
    // Has the nodes judged against the record as it stands after the rank-up.
    if (const Heroes::Record* r = heroes.record(current_))
        view_->init_learned(r->learned, [this](std::string_view n) { return node_affordable(n); });
    refresh_rank(true);
    svc().notifications.emit(engine::format_text("%s+%s%%", {engine::tr(C::ALL_POWER_UP), std::to_string(heroes.tier_boost(current_))}));
    if (TreeNode* n = view_->find_tree_node(current_node_)) select_node(n);
}

// Expects init to have loaded the hero. With need_scale set, the popup opens on the first tab;
// browse clears the flag around its call, so the open tab survives a step to another hero.
void HeroPopup::pop() {
    const bool was = view_->moveable;
    view_->moveable = false;
    view_->moveable = was;
    if (need_scale) show_tab(0);
    engine::Vec2 start = TREE_START_POSITION;
    // On mobile the tree starts higher by half of EXPAND_ON_MOBILE. start is a copy, so reset_tree
    // still uses the plain constant.
    if (svc().global.is_mobile()) start.y -= C::EXPAND_ON_MOBILE / 2.0f;
    view_->move_on_start(start);
    Services& s = svc();
    const bool team = s.global_tree.team_unlocked();
    // Tab 2 is the synergy page. Its label is written on each opening, because the locked text has
    // to give way once teams are unlocked.
    tabs_[2]->set_disabled(!team);
    tabs_[2]->set_text(team ? std::string(TABS[2]) : std::string(C::LOCKED));
    ban_->set_visible(s.global_tree.ban_heroes());
    ban_traits_->set_visible(s.global_tree.ban_traits());
    ban_traits_->set_disabled(s.difficulty.has_game());
    Pop::pop();
    // Has to follow the base call, since update_drag reads is_visible().
    update_drag();
}

// Switches dragging off directly, so the result does not depend on what is_visible() reports at
// this point.
void HeroPopup::do_hide() {
    Pop::do_hide();
    view_->moveable = false;
}

// init comes first so that pop works on the new hero's tree. need_scale is cleared for that one
// call and then restored, leaving the next ordinary opening unchanged.
void HeroPopup::browse(std::string_view key) {
    if (key.empty()) return;
    init(key);
    const bool scale = need_scale;
    need_scale = false;
    pop();
    need_scale = scale;
}

// The left button passes -1 and the right one 1. If find_key gives an empty key, browse leaves the
// present hero on show.
void HeroPopup::browse_step(int diff) { browse(svc().heroes.find_key(current_, diff)); }

}  // namespace game

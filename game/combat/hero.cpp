/*
 * Runs a hero's start, trait picks, pointer input, going down and revival, and writes its run
 * record. Most work begins in a signal handler: status signals lead to texts, hints and the two
 * revival tasks, the click areas to offers and drags. Manual and automatic picks both end in
 * add_choose_boost, which spends the point, applies the trait and draws the seed of the next
 * offer. Status is looked up again after waits, since it may be gone by then, and a hero without
 * one (a wanderer) skips the battle parts.
 */
#include "game/combat/hero.hpp"

#include <algorithm>

#include <cmath>

#include "engine/i18n/translations.hpp"
#include "engine/physics/shape2d.hpp"
#include "engine/resources/texture_table.hpp"
#include "engine/scene/animated_sprite_2d.hpp"
#include "engine/scene/sprite_2d.hpp"
#include "engine/ui/label.hpp"
#include "engine/util/random.hpp"
#include "game/battle/difficulty.hpp"
#include "game/battle/hint.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/combat/heroes.hpp"
#include "game/combat/hit_range.hpp"
#include "game/combat/status.hpp"
#include "game/core/clickable.hpp"
#include "game/core/colors.hpp"
#include "game/core/constants.hpp"
#include "game/core/global.hpp"
#include "game/core/pool.hpp"
#include "game/core/records.hpp"
#include "game/core/signals.hpp"
#include "game/core/sound_player.hpp"
#include "game/core/test.hpp"
#include "game/core/util.hpp"
#include "game/progression/global_tree.hpp"
#include "game/progression/magic_dictionary.hpp"
#include "game/services.hpp"
#include "game/skills/skill.hpp"
#include "game/skills/skill_boosts.hpp"
#include "game/skills/skill_factory.hpp"

namespace game {
namespace {

bool is_extra_check(std::string_view key) {
    return std::find(SkillFactory::EXTRA_CHECK.begin(), SkillFactory::EXTRA_CHECK.end(), key) !=
           SkillFactory::EXTRA_CHECK.end();
}

std::int64_t fresh_seed() { return static_cast<std::int64_t>(engine::global_random().randi()); }

}  // namespace

Hero::Hero() : Character("Hero") {
    anchor_holder_ = make_child<engine::Node2D>("AnchorSpriteHolder");
    anchor_holder_->set_show_behind_parent(true);
    anchor_ = make_child<engine::Node2D>("Anchor");
    // The pointing hand over a hero the player should click, and the shaking marker of a spare
    // trait point above its head.
    auto* hand = make_child<engine::Sprite2D>("Hand");
    hand->set_texture(engine::textures().load(HAND_PICTURE));
    hand->set_z_index(HINT_Z);
    hand_ = hand;
    hand_->set_visible(false);
    hint_ = make_child<Hint>();
    hint_->set_z_index(HINT_Z);
    name_label_ = make_child<engine::Label>(std::string(), "NameLabel");
    click_area_ = make_child<Clickable>("ClickArea");
    click_area_->set_sprite(&sprite());
    links_.emplace_back(click_area_->click.connect([this] { on_click(); }));
    links_.emplace_back(click_area_->dragging.connect([this](engine::Vec2 p) { on_dragging(p); }));
    links_.emplace_back(click_area_->drag_to_origin.connect([this] { on_drag_to_origin(); }));
    links_.emplace_back(click_area_->drag_to.connect([this](engine::Vec2 p) { on_drag_to(p); }));
    choice_seed = fresh_seed();
}

Hero::~Hero() = default;

void Hero::set_clickable(bool b) {
    clickable_ = b;
    // A hero that takes no clicks does not dim under a press either.
    click_area_->set_sprite(b ? &sprite() : nullptr);
}

void Hero::set_handle_drag(bool b) {
    handle_drag_ = b;
    click_area_->handle_drag = b;
}

void Hero::set_can_abort_click(bool b) { click_area_->can_abort = b; }

// ---- Start -----------------------------------------------------------------------------------

void Hero::enter_tree() {
    // Once: a hero moved between holders enters the tree again without starting over.
    if (started_) {
        Character::enter_tree();
        return;
    }
    started_ = true;
    move_to_target = true;
    focus_on_current_enemy_flag = false;
    // Connected before the status check below, so a wanderer has this link too; start_auto_choose
    // returns at once for it.
    links_.emplace_back(svc().signals.auto_choose_changed.connect(this, [this] { start_auto_choose(); }));
    tween_alpha_duration = 1.5;
    Character::enter_tree();
    init_click_area();
    init_and_start();
    // Only the height is replaced; x stays as it was. A y_offset.y of 10 puts the area at -4.
    click_area_->set_position({click_area_->position().x, -y_offset.y + 6.0f});
    Status* s = status.get();
    if (!s) return;  // a wanderer

    hit_range().set_monitoring(battle_field);
    links_.emplace_back(s->exp_gained.connect(this, [this](double v) { on_exp_gained(v); }));
    links_.emplace_back(s->level_up.connect(this, [this](bool g, int n) { on_level_up(g, n); }));
    links_.emplace_back(s->hero_dying.connect(this, [this] { on_hero_dying(); }));
    links_.emplace_back(s->revived.connect(this, [this] { on_revived(); }));
    links_.emplace_back(svc().all_boosts.hero_hp_reg_changed.connect(this, [this] { on_hero_hp_reg_changed(); }));
    // Called once by hand, because the signal just connected only tells of later changes.
    on_hero_hp_reg_changed();
    // Comes after the links above, so a level gained from the starting experience already finds
    // its handlers connected.
    if (new_hero) s->gain_exp(svc().global_tree.start_exp(), false, true);
    for (const auto& [key, count] : init_boosts) {
        if (key == "start_points" && !new_hero) continue;  // the restored record holds those points
        add_boost(key, count, is_extra_check(key));
    }
    // Restored picks go straight to add_boost with their full count. Going through
    // add_choose_boost would spend points, count the traits in the dictionary again and change the
    // offer's seed.
    for (const auto& [key, count] : chose_boosts) add_boost(key, count, is_extra_check(key));
    // Runs after the restored traits are applied, so automatic picks are chosen from what is left
    // to offer.
    start_auto_choose();
    if (skill) skill->refresh_boost();
    update_hint();
    show_hero_name();
    hint_->set_position({0.0f, -height});
}

void Hero::init_click_area() {
    // The idle frame, a little wider and taller so a tap near the hero still counts.
    engine::Vec2 half{12.0f, 12.0f};
    if (sprite().sprite_frames() && sprite().sprite_frames()->find("idle")) {
        // The idle animation is made current just long enough to read its frame size, then the
        // shown one is put back.
        const std::string shown = sprite().animation();
        sprite().set_animation("idle");
        const engine::Vec2 size = sprite().rect().size;
        sprite().set_animation(shown);
        const engine::Vec2 scale = sprite_holder().scale();
        // The absolute value keeps the size positive when the holder is mirrored by a negative
        // scale. A 16 by 24 frame at scale 2 gives half extents of 16 and 24, which the margins
        // below raise to 18 and 32. Without an idle animation the 12 by 12 default becomes 14 by
        // 20.
        half = {std::fabs(size.x * scale.x) / 2.0f, std::fabs(size.y * scale.y) / 2.0f};
    }
    const Pool::Shape& shared = svc().pool.get_shape(Pool::SHAPE::Rectangle, {half.x + 2.0f, half.y + 8.0f});
    click_area_->set_shape(engine::Shape2D::rectangle(shared.half_extents));
}

void Hero::init_scale_and_radius() {
    Character::init_scale_and_radius();
    hand_->set_position({0.0f, -y_offset.y});
}

void Hero::get_ready() {
    Character::get_ready();
    if (!battle_field || !status.get()) return;
    // While this is set, all_enemies_gone leaves the animation and waiting_for_new_enemy alone.
    waiting = true;
    keep_attack_even_target_is_gone = true;
    set_facing(1);
    play("idle");
}

void Hero::on_seek_range_find_enemy(HitRange* area) {
    // Cleared before the base class handles the find, so that code already sees the wait as over.
    // all_enemies_gone sets the flag.
    if (battle_field) waiting_for_new_enemy = false;
    Character::on_seek_range_find_enemy(area);
}

void Hero::all_enemies_gone() {
    Character::all_enemies_gone();
    if (battle_field && !waiting) {
        waiting_for_new_enemy = true;
        play("idle");
    }
}

void Hero::on_dodge() {
    Status* s = status.get();
    // The gain is a share of the maximum: a jester_mana of 0.05 with 200 max_mp adds 10.
    if (s && character_key == Heroes::JEST) s->set_mp(s->mp() + svc().all_boosts.jester_mana() * s->max_mp);
}

void Hero::on_hero_hp_reg_changed() {
    Status* s = status.get();
    if (s && battle_field) s->set_hp_regeneration_percent(svc().all_boosts.hero_hp_reg());
}

// ---- Traits -----------------------------------------------------------------------------------

std::vector<std::string> Hero::last_choices() const {
    if (skill) return SkillFactory::last_choice(*skill);
    return {SkillFactory::LAST_CHOICE.begin(), SkillFactory::LAST_CHOICE.end()};
}

std::vector<std::string> Hero::available_boosts() {
    Status* s = status.get();
    if (!s || !skill || svc().difficulty.no_choice()) return last_choices();
    std::vector<std::string> added;
    // Only the keys matter here; the level counts in additional_boosts are not passed on.
    for (const auto& [key, _] : additional_boosts) added.push_back(key);
    auto list = SkillFactory::available_boosts(*skill, s->max_mp, added, svc().heroes.banned_traits(character_key),
                                               s->show_level());
    // The fallback means callers get an empty list only when the skill excludes every fallback
    // trait as well.
    return list.empty() ? last_choices() : list;
}

std::vector<std::string> Hero::current_choices() {
    std::vector<std::string> list = available_boosts();
    // Seeding anew on each call gives the same cards for as long as neither choice_seed nor the
    // available list changes.
    engine::Random rng(static_cast<std::uint64_t>(choice_seed));
    return Util::take(list, 3, rng);
}

bool Hero::check_point(bool from_click) {
    Status* s = status.get();
    if (s && s->has_point()) {
        // The answer is true whenever a point is spare, even if show_choices finds no card and
        // emits nothing.
        show_choices();
        return true;
    }
    if (from_click) show_boosts.emit(this);
    return false;
}

void Hero::show_choices() {
    std::vector<std::string> cards = current_choices();
    if (cards.empty()) return;
    offer_choices.emit(this, std::move(cards));
}

void Hero::select_boost(std::string_view key) {
    // The point is spent first, so the check below sees only the points that remain and offers the
    // next cards for them.
    add_choose_boost(key);
    Status* s = status.get();
    if (s && s->has_point()) show_choices();
    // Comes last because update_hint, run inside add_choose_boost, may have turned the hand on
    // again when many points are left.
    set_hand(false);
}

int Hero::chose_count(std::string_view key) const {
    auto it = std::find_if(chose_boosts.begin(), chose_boosts.end(), [&](const auto& e) { return e.first == key; });
    return it == chose_boosts.end() ? 0 : it->second;
}

void Hero::add_choose_boost(std::string_view key) {
    Services& sv = svc();
    if (sv.global_tree.record_trait()) sv.magic_dictionary.count(MagicDictionary::TRAITS, key);
    // A first pick is appended and a repeated one only raises its count, so each key has one
    // entry, in order of first pick.
    auto it = std::find_if(chose_boosts.begin(), chose_boosts.end(), [&](const auto& e) { return e.first == key; });
    if (it == chose_boosts.end()) chose_boosts.emplace_back(std::string(key), 1);
    else ++it->second;
    // Spent before update_hint below, which decides from the points that remain.
    if (Status* s = status.get()) s->use_point();
    // Picks made while the hero enters the tree come before its text holder is in it.
    if (sv.global.other_text && label_holder()->is_inside_tree()) show_text(engine::tr(sv.skill_boosts.boost_name(key)), Colors::POP_TEXT, 1.5f);
    add_boost(key, 1, true);
    // A new seed after each pick keeps the next offer from being drawn with the old one.
    choice_seed = fresh_seed();
    update_hint();
}

void Hero::start_auto_choose() {
    // Level-ups, the settings signal and the start of the hero all come here; choosing_ lets only
    // one picking task run at a time.
    if (choosing_ || !status.get()) return;
    engine::start(this, auto_choose());
}

engine::Task Hero::auto_choose() {
    if (choosing_ || !status.get()) co_return;
    choosing_ = true;
    int picks = 0;
    for (;;) {
        // Status and setting are read again for each pick: during the wait below the status may go
        // away, or the player may switch automatic choice off.
        Status* s = status.get();
        if (!s || !s->has_point() || !svc().global_tree.quick_choose_hero_boost()) break;
        set_hand(false);
        // The list is built anew each time, since the trait just taken can change what is
        // available.
        const auto pick = svc().skill_boosts.choose_boost(available_boosts());
        if (!pick) break;
        add_choose_boost(*pick);
        // Spreads many picks over several frames. Were the batch 10, a hero with 25 points would
        // pause after picks 10 and 20.
        if (++picks % C::UPGRADE_BATCH == 0) co_await engine::next_frame();
    }
    // Each break above leads here. If the flag stayed set, battle clicks would be ignored and no
    // further automatic choice would start.
    choosing_ = false;
}

// ---- Hint, name, anchor -------------------------------------------------------------------------

void Hero::set_hand(bool b) {
    hand_visible_ = b;
    hand_->set_visible(b);
}

void Hero::update_hint() {
    Status* s = status.get();
    // The evaluation order matters: s is known to exist wherever hint_shaking_ is true, which the
    // next use of s relies on.
    hint_shaking_ = s && s->has_point() && !available_boosts().empty();
    if (hint_->shaking() != hint_shaking_) hint_->show_hint(hint_shaking_);
    // This only turns the hand on. Falling from 5 points to 4 does not hide it; a click, a pick
    // from the cards or an automatic choice does.
    if (hint_shaking_ && s->unused_point >= HAND_POINTS) set_hand(true);
}

void Hero::show_hero_name() {
    const Status* s = status.get();
    name_text_ = s ? engine::format_text("%s Lv.%d", {hero_name, s->show_level()}) : hero_name;
    name_label_->set_text(name_text_);
}

void Hero::create_anchor_sprite() {
    // A second call would add another copy and move the markers again.
    if (anchor_made_) return;
    anchor_made_ = true;
    anchor_sprite_ = anchor_holder_->make_child<engine::AnimatedSprite2D>("AnchorSprite");
    anchor_sprite_->set_sprite_frames(sprite().sprite_frames());
    anchor_sprite_->set_position(sprite().position());
    anchor_sprite_->set_scale(sprite_holder().scale());
    // Half of the sprite's own alpha, so 0.8 becomes 0.4.
    anchor_sprite_->set_modulate(sprite().modulate().with_alpha(sprite().modulate().a * 0.5f));
    anchor_sprite_->set_show_behind_parent(true);
    if (anchor_sprite_->sprite_frames() && anchor_sprite_->sprite_frames()->find("idle")) anchor_sprite_->play("idle");
    anchor_click_area_ = anchor_holder_->make_child<Clickable>("AnchorClickArea");
    anchor_click_area_->set_sprite(anchor_sprite_);
    anchor_click_area_->set_shape(click_area_->shape());
    anchor_click_area_->set_position(click_area_->position());
    anchor_click_area_->handle_drag = handle_drag_;
    links_.emplace_back(anchor_click_area_->click.connect([this] { on_click(); }));
    // From here on the hero is clicked at its anchor, and the area on the moving body takes no
    // input.
    click_area_->handle_input = false;
    // The hand and the marker move over to the anchor holder. Both pointers are set again from
    // what add_child returns, so set_hand and update_hint keep working on them.
    hint_ = static_cast<Hint*>(anchor_holder_->add_child(hint_->detach()));
    hand_ = static_cast<engine::Node2D*>(anchor_holder_->add_child(hand_->detach()));
}

// ---- Clicks and drags -------------------------------------------------------------------------

void Hero::on_click() {
    if (!clickable_) return;
    set_hand(false);
    free_drag_copy();
    if (mode == BATTLE) {
        // Traits are being picked automatically, and an offer opened now could show cards for
        // points about to be spent.
        if (choosing_) return;
        check_point(true);
        if (svc().global.debug_build) {
            std::string traits;
            if (skill)
                for (const auto& [key, level] : skill->boosts()) traits += key + " " + std::to_string(level) + ", ";
            svc().test.p(hero_name, ": ", traits);
        }
    } else {
        show_hero.emit(character_key);
    }
}

void Hero::on_dragging(engine::Vec2 pointer) {
    if (!handle_drag_) return;
    // Made at the first drag report, then only moved until the drag ends.
    if (!drag_copy_) {
        drag_copy_ = make_child<engine::AnimatedSprite2D>("DragCopy");
        drag_copy_->set_sprite_frames(sprite().sprite_frames());
        drag_copy_->set_modulate(engine::Color{1, 1, 1, 0.5f});
        if (drag_copy_->sprite_frames() && drag_copy_->sprite_frames()->find("move")) drag_copy_->play("move");
    }
    const engine::Vec2 at = to_local(pointer);
    // The copy keeps the sprite's own vertical offset from the pointer. It is mirrored when the
    // pointer is left of the hero, for example at a local x of -30.
    drag_copy_->set_position({at.x, at.y + sprite().position().y});
    drag_copy_->set_flip_h(at.x < 0.0f);
}

void Hero::on_drag_to_origin() { free_drag_copy(); }

void Hero::on_drag_to(engine::Vec2 pointer) {
    // The copy goes even if dragging was switched off in the meantime; only the signal depends on
    // handle_drag_.
    free_drag_copy();
    if (handle_drag_) drag_to.emit(pointer);
}

void Hero::free_drag_copy() {
    if (!drag_copy_) return;
    drag_copy_->queue_free();
    // Cleared at once, so the next drag makes a new copy instead of moving one that is queued for
    // deletion.
    drag_copy_ = nullptr;
}

// ---- Levels, experience, going down --------------------------------------------------------

void Hero::on_level_up(bool gain_global_exp, int amount) {
    Services& sv = svc();
    // The upper bound is inclusive, hence the minus one: five texts give an index from 0 to 4.
    const auto i = engine::global_random().randi_range(0, static_cast<std::int64_t>(LEVEL_UP_TEXT.size()) - 1);
    bubble_show_text(engine::tr(LEVEL_UP_TEXT[static_cast<std::size_t>(i)]));
    sv.sound_player.play_sfx("level_up", false);
    // Scales with the levels gained at once: 3 levels at a rank_exp of 2 give 6.
    if (gain_global_exp) sv.heroes.gain_exp(character_key, amount * sv.global_tree.rank_exp());
    update_hint();
    start_auto_choose();
    show_hero_name();
    // A missing record and a stored 0 both count as the first level-up. The record is set even
    // when automatic boosts suppress the hint, so the hint does not come up later.
    if (!sv.records.has(Records::MISCS::FIRST_LEVEL_UP) || sv.records.value(Records::MISCS::FIRST_LEVEL_UP) == 0.0) {
        sv.records.record(Records::MISCS::FIRST_LEVEL_UP, 1);
        if (!sv.global.auto_boost) {
            bubble_show_text(engine::tr("ADD_TRAIT_HINT"));
            set_hand(true);
        }
    }
}

void Hero::on_exp_gained(double amount) {
    if (svc().global.other_number && label_holder()->is_inside_tree()) show_text("XP+" + svc().global.number(amount), Colors::POP_TEXT);
}

void Hero::on_hero_dying() { engine::start(this, going_down()); }

void Hero::on_revived() { engine::start(this, coming_back()); }

engine::Task Hero::going_down() {
    Status* s = status.get();
    if (!s) co_return;
    dying = true;
    hidden(true);
    // Stays set through the whole time down; coming_back clears it once the hero is up again.
    s->invincible = true;
    play("die", true);
    if (anchor_sprite_ && anchor_sprite_->sprite_frames() && anchor_sprite_->sprite_frames()->find("die"))
        anchor_sprite_->play("die");
    // Waits only when there is a "die" animation to finish; otherwise the revive timer starts
    // right away.
    if (sprite().sprite_frames() && sprite().sprite_frames()->find("die")) co_await sprite().animation_finished;
    // The hero may have lost its status during the wait. A revive of 10 with a scale of 0.8 starts
    // the timer at 8.
    if (Status* st = status.get()) st->start_revive(revive * revive_scale);
}

engine::Task Hero::coming_back() {
    Status* s = status.get();
    if (!s) co_return;
    s->stop_revive();
    // Held while "die" runs backwards and released before the last play call below.
    lock_animation = true;
    const bool has_die = sprite().sprite_frames() && sprite().sprite_frames()->find("die");
    if (has_die) sprite().play_backwards("die");
    if (anchor_sprite_ && has_die) anchor_sprite_->play_backwards("die");
    if (has_die) co_await sprite().animation_finished;
    if (anchor_sprite_ && anchor_sprite_->sprite_frames() && anchor_sprite_->sprite_frames()->find("idle"))
        anchor_sprite_->play("idle");
    lock_animation = false;
    // Both flags fall only after the animation, so the hero cannot be hurt while it is still
    // getting up.
    if (Status* st = status.get()) {
        st->dying = false;
        st->invincible = false;
    }
    hidden(false);
    // Reads standby before it is reset two lines further down; swapping them would make the hero
    // always play "move".
    play(standby ? "idle" : "move", true);
    dying = false;
    standby = false;
    try_attack = false;
    clear_target();
}

// ---- Record -------------------------------------------------------------------------------------

Json Hero::save() const {
    Json chose = Json::object();
    for (const auto& [key, count] : chose_boosts) chose[key] = count;
    const Status* s = status.get();
    // Without a status the record holds level 1 and zeros. init_boosts and additional_boosts are
    // left out; enter_tree applies init_boosts at the start of a restored hero too, except for the
    // start points.
    return Json{{"chose_boosts", std::move(chose)},
                {"experience", s ? s->experience : 0.0},
                {"level", s ? s->level : 1},
                {"boosted_level", s ? s->boosted_level() : 0},
                {"unused_point", s ? s->unused_point : 0},
                {"all_point", s ? s->all_point : 0},
                {"key", character_key},
                {"choice_seed", choice_seed}};
}

}  // namespace game

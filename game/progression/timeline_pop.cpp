/*
 * Builds the timeline window once in the constructor and refills its texts, prices and button
 * states on each opening and each badge change. The goal and the ball share one bar: show_goal()
 * works out the progress and ball_fill() turns it into the bar's value. A currency change only
 * checks again whether the upgrade can be paid. The ball's level rises only after all its prices
 * are taken; a refusal on the way gives back what was paid. Game state stays in the services, and
 * the window keeps its widgets, the last goal progress and the flash tween.
 */
#include "game/progression/timeline_pop.hpp"

#include <algorithm>

#include "engine/i18n/translations.hpp"
#include "engine/resources/texture_table.hpp"
#include "engine/time/tween.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/progress_bar.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "engine/ui/texture_rect.hpp"
#include "game/battle/difficulty.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/core/colors.hpp"
#include "game/core/currencies.hpp"
#include "game/core/global.hpp"
#include "game/core/log.hpp"
#include "game/core/saves.hpp"
#include "game/core/sound_player.hpp"
#include "game/core/util.hpp"
#include "game/progression/ascensions.hpp"
#include "game/progression/screen_text.hpp"
#include "game/services.hpp"
#include "game/ui/info_pop.hpp"

namespace game {

namespace {

std::string join_lines(const std::vector<std::string>& lines) {
    std::string text;
    // Newlines go between lines only, so an empty list gives an empty text and an empty entry
    // leaves a blank line.
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
    return text;
}

}  // namespace

TimelinePop::TimelinePop(std::string name) : Pop(std::move(name)) {
    title_label()->set_text("TIMELINE");
    auto* body = content()->make_child<engine::HBoxContainer>("Body");
    body->add_theme_constant_override("separation", 16);
    body->set_v_size_flags(engine::kSizeExpandFill);
    timeline_ = body->make_child<engine::RichTextLabel>("", "Timeline");
    timeline_->set_custom_minimum_size({360.0f, 420.0f});
    timeline_->set_scroll_active(true);
    // Keys clicked here and in the goal text are treated as sins by on_meta(); the ball's text
    // sends its keys to the global handler instead.
    timeline_->meta_clicked.connect(this, [this](const std::string& key) { on_meta(key); });

    auto* side = body->make_child<engine::VBoxContainer>("Side");
    side->set_custom_minimum_size({300.0f, 0.0f});
    side->add_theme_constant_override("separation", 8);
    goal_ = side->make_child<engine::RichTextLabel>("", "Goal");
    goal_->set_fit_content(true);
    goal_->meta_clicked.connect(this, [this](const std::string& key) { on_meta(key); });
    ball_ = side->make_child<engine::ProgressBar>("Ball");
    ball_->set_custom_minimum_size({300.0f, 24.0f});
    ball_->set_range(0.0, 1.0);
    ball_->set_fill_color(BALL_COLOR);
    ball_text_ = side->make_child<engine::RichTextLabel>("", "BallText");
    ball_text_->set_fit_content(true);
    ball_text_->meta_clicked.connect(this, [](const std::string& key) { svc().global.handle_meta(key, "default"); });
    auto* costs = side->make_child<engine::HBoxContainer>("Costs");
    costs->add_theme_constant_override("separation", 6);
    // One row per currency of the ball's base cost. The label is kept under the currency's key so
    // that refresh() can find it; it reads 0 until then.
    for (const auto& [currency, base] : Ascensions::BALL_COST) {
        auto* row = costs->make_child<engine::HBoxContainer>(std::string(currency));
        auto* icon = row->make_child<engine::TextureRect>(
            engine::textures().load("art/currencies/" + std::string(currency) + ".png"), "Icon");
        icon->set_custom_minimum_size({22.0f, 22.0f});
        icon->set_expand(true);
        icon->set_stretch(engine::TextureRect::Stretch::KeepAspectCentered);
        prices_[std::string(currency)] = row->make_child<engine::Label>("0", "Price");
    }
    upgrade_ = side->make_child<engine::Button>(engine::tr("UPGRADE"), "Upgrade");
    upgrade_->set_custom_minimum_size({170.0f, 44.0f});
    upgrade_->pressed.connect(this, [this] { on_upgrade(); });
    export_ = side->make_child<engine::Button>(engine::tr("EXPORT_SAVE"), "Export");
    export_->set_custom_minimum_size({170.0f, 44.0f});
    export_->pressed.connect(this, [this] { on_export(); });
    auto* world_row = side->make_child<engine::HBoxContainer>("NewWorld");
    new_world_row_ = world_row;
    new_world_button_ = world_row->make_child<engine::Button>(engine::tr("START_NEW_WORLD"), "StartNewWorld");
    new_world_button_->set_custom_minimum_size({170.0f, 44.0f});
    new_world_button_->set_self_modulate(Colors::UI_BUTTON_TINT);
    new_world_button_->pressed.connect(this, [this] { on_start_new_world(); });

    Services& s = svc();
    s.currencies.number_changed.connect(this, [this] { check_affordable(); });
    s.ascensions.badge_changed.connect(this, [this] { refresh(); });
}

TimelinePop::~TimelinePop() = default;

void TimelinePop::pop() {
    Pop::pop();
    // on_export() leaves the button disabled with another text, so each opening resets it.
    export_->set_disabled(false);
    export_->set_text(engine::tr("EXPORT_SAVE"));
    refresh();
}

void TimelinePop::refresh() {
    Services& s = svc();
    const Ascensions& a = s.ascensions;
    new_world_row_->set_visible(a.can_new_world());
    std::vector<std::string> sins;
    for (const auto& [difficulty, sin] : a.bosses) sins.push_back(sin);
    timeline_->set_text(a.create_ascension_text(a.ascension, sins, false));
    show_ball();
    for (const auto& [currency, price] : a.ball_cost())
        if (auto it = prices_.find(currency); it != prices_.end()) it->second->set_text(s.global.number(price));
    check_affordable();
    show_goal();
}

void TimelinePop::show_goal() {
    const Services& s = svc();
    const Ascensions& a = s.ascensions;
    std::vector<std::string> lines = {engine::tr("GOAL")};
    double v = 0.0;
    // With no bosses listed the goal is still the wave; otherwise each listed sin counts equally.
    // One of four beaten gives 0.25, and so does wave 50 when the goal is 200.
    if (a.bosses.empty()) {
        lines.push_back(ScreenText::format(Util::bold_number(engine::tr("REACH_WAVE")),
                                           {std::to_string(Ascensions::REACH_WAVE)}));
        v = static_cast<double>(s.difficulty.max_reached_wave) / Ascensions::REACH_WAVE;
    } else {
        int beaten = 0;
        for (const auto& [difficulty, sin] : a.bosses) {
            const bool defeated = a.defeated(sin);
            if (defeated) ++beaten;
            lines.push_back(Util::black_bold(ScreenText::fill(engine::tr(defeated ? "DEFEATED" : "DEFEAT"),
                                                              {{"boss", Util::meta(a.boss_name(sin), sin)}})));
        }
        // Without the casts this would be an integer division and stay 0 until the last sin falls.
        v = static_cast<double>(beaten) / static_cast<double>(a.bosses.size());
    }
    // The reached wave can pass the goal, which would give more than 1.
    goal_progress_ = std::clamp(v, 0.0, 1.0);
    goal_->set_text(join_lines(lines));
    // ball_fill() reads goal_progress_, so the bar is set after the new value is stored.
    ball_->set_value(ball_fill());
}

// Maps progress 0 to 1 onto the upper half of the bar: 0.25 gives 0.625 and 1 gives 1.
double TimelinePop::ball_fill() const { return 0.5 + goal_progress_ / 2.0; }

void TimelinePop::show_ball() {
    const Services& s = svc();
    const int level = s.ascensions.ball_level;
    std::vector<std::string> lines = {
        Util::black_bold(Util::meta(engine::tr("BALL_SPACE_TIME"), "BALL_SPACE_TIME")),
        Util::black_bold(engine::tr("WONT_RESET")),
    };
    // Level 0 shows neither the level line nor any boosts, only the two headings and a blank line.
    if (level > 0) lines.push_back("Lv." + std::to_string(level));
    lines.emplace_back();
    if (level > 0)
        for (const auto& [key, amount] : Ascensions::BALL_BOOSTS)
            lines.push_back(s.all_boosts.boost_description(key, amount, level, true));
    ball_text_->set_text(join_lines(lines));
}

std::string TimelinePop::price_text(const std::string& currency) const {
    auto it = prices_.find(currency);
    return it == prices_.end() ? std::string() : it->second->text();
}

// A balance equal to the price is enough; the first currency that falls short ends the check.
bool TimelinePop::can_afford() const {
    const Services& s = svc();
    for (const auto& [currency, price] : s.ascensions.ball_cost())
        if (s.currencies.balance(currency) < price) return false;
    return true;
}

void TimelinePop::check_affordable() { upgrade_->set_disabled(!can_afford()); }

void TimelinePop::on_upgrade() {
    Services& s = svc();
    // The balances are read again at the click: the button's state may be older than the last
    // payment, and a level must take all four prices or none.
    if (!can_afford()) {
        check_affordable();
        return;
    }
    // One copy of the prices serves the whole payment, so each currency is charged the amount read
    // at the start.
    const auto prices = s.ascensions.ball_cost();
    // What was taken so far, as positive amounts, so that a refusal can be undone. If the third
    // currency refuses, the first two are given back; if the first refuses, the list is empty.
    std::vector<std::pair<std::string, double>> paid;
    for (const auto& [currency, price] : prices) {
        // The price goes in negated. After a false result this currency counts as not charged,
        // since it joins the list only on success.
        if (!s.currencies.cost(currency, -price)) {
            log::warning("ball of space-time: " + currency + " refused its price, the upgrade is undone");
            for (const auto& [back, amount] : paid) s.currencies.modify(back, amount, false, {}, false);
            check_affordable();
            return;
        }
        paid.emplace_back(currency, price);
    }
    s.ascensions.upgrade_ball();
    s.sound_player.play_sfx("ball_upgrade");
    flash();
}

void TimelinePop::flash() {
    // A second upgrade during a flash must stop the old tween, or both would set the ball's
    // colour. Outside the scene tree the flash is left out; the upgrade itself has already
    // happened.
    if (flash_) flash_->kill();
    if (!is_inside_tree()) return;
    flash_ = engine::create_tween(this);
    auto set = [this](engine::Color c) { ball_->set_fill_color(c); };
    // Up to the flash colour and back, 0.3 seconds each way.
    flash_->tween_property<engine::Color>(set, BALL_COLOR, BALL_FLASH, FLASH_TIME);
    flash_->tween_property<engine::Color>(set, BALL_FLASH, BALL_COLOR, FLASH_TIME);
}

void TimelinePop::on_meta(const std::string& key) {
    const Ascensions& a = svc().ascensions;
    const std::string name = a.boss_name(key);
    // A beaten sin no longer waits at its wave; it may still come back, without its soul.
    const std::string text = a.defeated(key) ? ScreenText::format(engine::tr("MAY_APPEAR"), {name + engine::tr("SOULESS")})
                                             : a.boss_appear(key);
    svc().info_pop.show_info(name, text);
}

void TimelinePop::on_start_new_world() {
    // The setup runs before the signal, so listeners are called with it already done.
    svc().ascensions.setup_start_new_world();
    new_world.emit();
}

void TimelinePop::on_export() {
    (void)svc().saves.exporter.export_save(svc().global.save_slot, false);
    export_->set_disabled(true);
    export_->set_text(engine::tr("EXPORTED"));
}

}  // namespace game

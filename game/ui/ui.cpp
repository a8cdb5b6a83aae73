/*
 * Builds the HUD and its popups in code and keeps them in step with the game's services. The
 * constructor creates the nodes, and ready() then connects the service signals and fills the
 * displays. From there a service signal leads to a small refresh method that reads the current
 * state again, while buttons mostly emit signals for the run controller or open a popup. The speed
 * steps, the pause and the damage panel hang together through next_speed() and apply_speed_step().
 * Stored tweens are killed before a new one takes over the same display.
 */
#include "game/ui/ui.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/i18n/text_format.hpp"
#include "engine/i18n/translations.hpp"
#include "engine/input/input_event.hpp"
#include "engine/os/os.hpp"
#include "engine/io/paths.hpp"
#include "engine/scene/canvas_layer.hpp"
#include "engine/time/timer.hpp"
#include "engine/time/tween.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/file_dialog.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/popup.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "engine/ui/texture_button.hpp"
#include "engine/ui/texture_rect.hpp"
#include "game/battle/analyzer.hpp"
#include "game/battle/difficulty.hpp"
#include "game/combat/hero.hpp"
#include "game/combat/status.hpp"
#include "game/combat/heroes.hpp"
#include "game/combat/team_manager.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/combat/boosts.hpp"
#include "game/core/achievements.hpp"
#include "game/core/colors.hpp"
#include "game/core/constants.hpp"
#include "game/core/currencies.hpp"
#include "game/core/global.hpp"
#include "game/core/leaderboards.hpp"
#include "game/core/log.hpp"
#include "game/core/notifications.hpp"
#include "game/core/pool.hpp"
#include "game/core/saves.hpp"
#include "game/core/signals.hpp"
#include "game/core/sound_player.hpp"
#include "game/core/test.hpp"
#include "game/core/util.hpp"
#include "game/progression/ascensions.hpp"
#include "game/progression/building_boosts.hpp"
#include "game/progression/dialogue.hpp"
#include "game/progression/global_tree.hpp"
#include "game/progression/relics.hpp"
#include "game/devtools/debug_actions.hpp"
#include "game/devtools/printer.hpp"
#include "game/devtools/test_console.hpp"
#include "game/core/debug_label.hpp"
#include "game/devtools/test_scenes.hpp"
#include "game/services.hpp"
#include "game/skills/skill_boosts.hpp"
#include "game/ui/card.hpp"
#include "game/ui/change_log.hpp"
#include "game/ui/change_log_pop.hpp"
#include "game/ui/choices.hpp"
#include "game/ui/confirm_button.hpp"
#include "game/ui/confirm_pop.hpp"
#include "game/ui/currency.hpp"
#include "game/ui/credits_pop.hpp"
#include "game/ui/damage_info.hpp"
#include "game/ui/damage_info_item.hpp"
#include "game/ui/info_pop.hpp"
#include "game/ui/leaderboard_pop.hpp"
#include "game/ui/material_drop.hpp"
#include "game/ui/notification.hpp"
#include "game/ui/notification_pop.hpp"
#include "game/ui/pop.hpp"
#include "game/ui/pop_look.hpp"
#include "game/ui/popup_layer.hpp"
#include "game/ui/popup_router.hpp"
#include "game/ui/save_indicator.hpp"
#include "game/ui/save_management.hpp"
#include "game/ui/screen_saver.hpp"
#include "game/ui/segment.hpp"
#include "game/ui/team_widget.hpp"
#include "game/ui/terms_pop.hpp"
#include "game/ui/ui_text.hpp"
#include "game/ui/unstoppable_popup.hpp"
#include "game/ui/vignette.hpp"
#include "game/ui/weather_panel.hpp"

namespace game {
namespace {

// Scales the colour channels and keeps alpha: t = 0.1 leaves 90% of the brightness.
engine::Color darkened(engine::Color c, float t) { return {c.r * (1 - t), c.g * (1 - t), c.b * (1 - t), c.a}; }

// The search goes on behind the inserted text, so a replacement that contains the pattern is not
// replaced again. The pattern must not be empty: it would be found at every position and the loop
// would not end.
std::string replace_all(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Turns a key into its picture's path: "Iron Ore" becomes "art/materials/material_iron_ore.png".
// The cast to unsigned char is needed because std::tolower is undefined for negative values.
std::string material_file(std::string_view key) {
    std::string name;
    for (char c : key) name += c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return "art/materials/material_" + name + ".png";
}

// Makes a button of the HUD's usual minimum size. The caller connects it and may set another size,
// as the narrow speed arrows do.
engine::Button* hud_button(engine::Node* parent, std::string name, std::string text) {
    auto* b = parent->make_child<engine::Button>(std::move(text), std::move(name));
    b->set_custom_minimum_size({96.0f, 40.0f});
    return b;
}

}  // namespace

// The services must exist before the HUD, because the constructor and build() read them. Signals
// of the services are connected later, in ready().
UI::UI(std::string name) : engine::Control(std::move(name)) {
    set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    set_mouse_filter(engine::MouseFilter::Ignore);
    // The HUD is how the player leaves a pause: its speed arrows, the settings and home buttons
    // and the popups answer while the battle stands still. What measures battle time opts out.
    set_process_mode(engine::ProcessMode::Always);
    Pool& pool = svc().pool;
    // The pooled scenes are registered before anything can ask for them; on_add_material() later
    // takes its drops from this pool.
    DamageInfoItem::register_scene(pool);
    MaterialDrop::register_scene(pool);
    Notification::register_scene(pool);
    build();
}

// Covers a HUD destroyed with connections still held. After exit_tree() the list is empty, so
// nothing is disconnected twice.
UI::~UI() {
    for (auto& d : disconnects_) d();
}

// Creates the nodes and keeps plain pointers to those that change later; the parents own them.
// Texts that depend on the game's state stay empty here and are filled from ready() on.
void UI::build() {
    set_theme(PopLook::theme());
    engine::TextureTable& t = engine::textures();

    main_part_ = make_child<engine::Control>("Main");
    main_part_->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    main_part_->set_mouse_filter(engine::MouseFilter::Ignore);

    // Top bar: wave, bars, castle hit points and the speed button.
    auto* top = main_part_->make_child<engine::Panel>("TopBar");
    top->add_theme_stylebox_override("panel", PopLook::panel());
    top->set_position({8.0f, 6.0f});
    top->set_size({560.0f, 92.0f});
    auto* top_row = top->make_child<engine::HBoxContainer>("Row");
    top_row->set_position({16.0f, 12.0f});
    top_row->set_size({528.0f, 68.0f});
    auto* bars = top_row->make_child<engine::VBoxContainer>("Bars");
    bars->set_h_size_flags(engine::kSizeExpandFill);
    wave_label_ = bars->make_child<engine::Label>(std::string(), "Wave");
    wave_bar_ = bars->make_child<Segment>("WaveBar");
    wave_bar_->set_custom_minimum_size({300.0f, 10.0f});
    wave_time_bar_ = bars->make_child<Segment>("WaveTimeBar");
    wave_time_bar_->set_custom_minimum_size({300.0f, 8.0f});
    // It runs with the wave's clock: a pause holds it.
    wave_time_bar_->set_process_mode(engine::ProcessMode::Pausable);
    auto* hp_row = bars->make_child<engine::HBoxContainer>("HpRow");
    hp_bar_ = hp_row->make_child<Segment>("HpBar");
    hp_bar_->set_custom_minimum_size({240.0f, 14.0f});
    hp_bar_->set_h_size_flags(engine::kSizeExpandFill);
    hp_label_ = hp_row->make_child<engine::Label>(std::string(), "Hp");
    hp_label_->set_custom_minimum_size({56.0f, 0.0f});
    hp_label_->set_text("0");

    speed_box_ = top_row->make_child<engine::HBoxContainer>("Speed");
    auto* left = hud_button(speed_box_, "Left", "<");
    left->set_custom_minimum_size({32.0f, 40.0f});
    left->pressed.connect([this] { next_speed(true, -1); });
    auto* speed_col = speed_box_->make_child<engine::VBoxContainer>("SpeedColumn");
    speed_button_ = speed_col->make_child<engine::TextureButton>("SpeedButton");
    speed_button_->set_texture_normal(t.load(SPEED_NORMAL));
    speed_button_->pressed.connect([this] { next_speed(true, 1); });
    speed_label_ = speed_col->make_child<engine::Label>(std::string(), "SpeedLabel");
    speed_label_->set_horizontal_alignment(engine::HAlign::Center);
    auto* right = hud_button(speed_box_, "Right", ">");
    right->set_custom_minimum_size({32.0f, 40.0f});
    right->pressed.connect([this] { next_speed(true, 1); });
    speed_box_->add_to_group("battle");

    wave_buff_ = main_part_->make_child<engine::RichTextLabel>("WaveBuff");
    wave_buff_->set_position({16.0f, 102.0f});
    wave_buff_->set_size({540.0f, 24.0f});
    wave_buff_->set_fit_content(true);
    wave_buff_->set_mouse_filter(engine::MouseFilter::Ignore);
    wave_buff_->hide();

    // Currency bar, top right.
    auto* money = main_part_->make_child<engine::Panel>("CurrencyBar");
    money->add_theme_stylebox_override("panel", PopLook::panel());
    money->set_position({580.0f, 6.0f});
    money->set_size({412.0f, 92.0f});
    auto* grid = money->make_child<engine::VBoxContainer>("Rows");
    grid->set_position({16.0f, 10.0f});
    grid->set_size({380.0f, 72.0f});
    auto* row1 = grid->make_child<engine::HBoxContainer>("Row1");
    auto* row2 = grid->make_child<engine::HBoxContainer>("Row2");
    Currencies& wallet = svc().currencies;
    // The first two currencies go to the upper row, the rest to the lower one, where the daily
    // ruby counter follows them. The map made here is what currency() searches.
    for (std::size_t i = 0; i < wallet.REWARDS.size(); ++i) {
        const auto& r = wallet.REWARDS[i];
        auto* c = (i < 2 ? row1 : row2)->make_child<Currency>(std::string(r.key));
        c->set_texture(t.load(r.icon));
        c->set_custom_minimum_size({180.0f, 30.0f});
        // The amount takes the row's spare width, so the "?" keeps to the row's right end.
        c->amount_label()->set_h_size_flags(engine::kSizeExpandFill);
        currencies_.emplace(std::string(r.key), c);
    }
    daily_ruby_ = row2->make_child<Currency>("DailyRuby");
    // The daily counter borrows the icon of the last reward, so the ruby has to stay last in
    // REWARDS.
    daily_ruby_->set_texture(t.load(wallet.REWARDS.back().icon));
    daily_ruby_->set_opacity(0.8f);
    daily_ruby_->hide();

    // Town: battle button, run setup, mode label, run information, upgrade-all and leaderboard.
    auto* town = main_part_->make_child<engine::VBoxContainer>("Town");
    town->set_position({836.0f, 360.0f});
    town->set_size({150.0f, 200.0f});
    town->set_alignment(engine::BoxContainer::Alignment::End);
    run_setup_panel_ = town->make_child<engine::VBoxContainer>("RunSetup");
    mode_label_ = run_setup_panel_->make_child<engine::Label>(std::string(), "Mode");
    mode_label_->set_horizontal_alignment(engine::HAlign::Center);
    run_setup_button_ = hud_button(run_setup_panel_, "RunSetupButton", engine::tr("GAME_MODE"));
    battle_button_ = hud_button(town, "BattleButton", engine::tr("START"));
    battle_button_->set_custom_minimum_size({150.0f, 52.0f});
    battle_button_->pressed.connect([this] { on_battle_pressed(); });
    town->add_to_group("castle");
    upgrade_all_ = hud_button(main_part_, "UpgradeAll", engine::tr("UPGRADE_ALL"));
    upgrade_all_->set_position({16.0f, 520.0f});
    upgrade_all_->hide();
    upgrade_all_->pressed.connect([this] { on_upgrade_all_pressed(); });
    // The popup is looked up at the press, not now, because screens are registered afterwards
    // through set_extra_popup(). One that was not registered leaves the button without effect.
    run_setup_button_->pressed.connect([this] {
        if (Pop* p = extra_popup("GAME_MODE")) p->pop();
    });
    leaderboard_ = hud_button(main_part_, "Leaderboard", engine::tr("LEADERBOARD"));
    leaderboard_->set_position({124.0f, 520.0f});
    leaderboard_->hide();
    leaderboard_->pressed.connect([this] { on_leaderboard_pressed(); });
    settings_button_ = hud_button(main_part_, "Settings", engine::tr("SETTINGS"));
    settings_button_->set_position({16.0f, 130.0f});
    settings_button_->pressed.connect([this] { on_settings_pressed(); });
    home_button_ = hud_button(main_part_, "Home", engine::tr("HOME"));
    home_button_->set_position({120.0f, 130.0f});
    home_button_->pressed.connect([this] { on_home_pressed(); });
    home_button_->add_to_group("battle");

    run_info_ = main_part_->make_child<engine::VBoxContainer>("RunInfo");
    // Right of the button row, clear of the heroes' names and of the damage panel below.
    run_info_->set_position({440.0f, 130.0f});
    run_info_->set_mouse_filter(engine::MouseFilter::Ignore);
    score_label_ = run_info_->make_child<engine::Label>(std::string(), "Score");
    goal_label_ = run_info_->make_child<engine::Label>(std::string(), "Goal");
    // A vertical scale of 0 is the folded state, and run_info_open() reads the scale itself, so no
    // separate flag has to be kept in step.
    run_info_->set_scale({1.0f, 0.0f});
    run_info_button_ = hud_button(main_part_, "RunInfoButton", engine::tr("RUN_INFO"));
    run_info_button_->set_position({224.0f, 130.0f});
    run_info_button_->pressed.connect([this] { toggle_run_info(); });
    run_info_button_->add_to_group("battle");
    run_info_timer_ = run_info_->make_child<engine::Timer>("FoldTimer");
    // One shot: each unfolding starts it anew and it folds the panel once after RUN_INFO_TIME.
    run_info_timer_->set_one_shot(true);
    run_info_timer_->set_wait_time(RUN_INFO_TIME);
    run_info_timer_->timeout.connect([this] { fold_run_info(); });

    weather_panel_ = main_part_->make_child<WeatherPanel>("Weather");
    weather_panel_->set_position({820.0f, 140.0f});
    weather_panel_->hide();
    synergy_ = main_part_->make_child<TeamWidget>("Synergy");
    synergy_->set_position({420.0f, 220.0f});
    synergy_->hide();
    bag_ = hud_button(main_part_, "Bag", engine::tr("BAG"));
    bag_->set_position({328.0f, 130.0f});
    bag_->pressed.connect([this] { on_bag_pressed(); });
    bag_->hide();

    build_developer_tools();

    castle_icons_ = main_part_->make_child<engine::HBoxContainer>("CastleIcons");
    castle_icons_->set_position({16.0f, 470.0f});
    castle_icons_->set_mouse_filter(engine::MouseFilter::Ignore);

    drop_list_ = main_part_->make_child<engine::VBoxContainer>("Drops");
    drop_list_->set_position({470.0f, 520.0f});
    drop_list_->set_mouse_filter(engine::MouseFilter::Ignore);
    drop_list_->set_alignment(engine::BoxContainer::Alignment::End);

    damage_info_ = main_part_->make_child<DamageInfo>("DamageInfo");
    damage_info_->set_position({16.0f, 220.0f});
    damage_info_->set_custom_minimum_size({260.0f, 0.0f});
    damage_info_->background()->add_theme_stylebox_override("panel", PopLook::panel());
    // It shows while the battle is paused, and its bars still run up then.
    damage_info_->set_process_mode(engine::ProcessMode::Always);

    saving_ = main_part_->make_child<engine::HBoxContainer>("Saving");
    saving_->set_position({900.0f, 104.0f});
    saving_->set_mouse_filter(engine::MouseFilter::Ignore);
    loading_icon_ = saving_->make_child<engine::TextureRect>(engine::TextureId{}, "Loading");
    loading_icon_->set_texture(t.load(LOADING));
    // The loading picture is a strip of 32 pixel frames; this shows the first, and show_saving()
    // moves the region along.
    loading_icon_->set_region({{0.0f, 0.0f}, {32.0f, 32.0f}});
    loading_icon_->set_custom_minimum_size({24.0f, 24.0f});
    loading_icon_->set_expand(true);
    save_indicator_ = saving_->make_child<SaveIndicator>(engine::tr("SAVING"), "SavingLabel");
    saving_->hide();

    build_popups();
}

// The developer nodes are mostly made in every build and put in the "debug" group; the status line
// and the on-screen log are made only when debug_build is already set at this point.
void UI::build_developer_tools() {
    // Developer save copies: only a debug build shows them (group "debug"), and its handlers
    // check the build again.
    backup_box_ = main_part_->make_child<engine::HBoxContainer>("Backup");
    backup_box_->set_position({520.0f, 508.0f});
    // Left of the Start button; only its buttons take the pointer.
    backup_box_->set_mouse_filter(engine::MouseFilter::Ignore);
    auto* back_up = backup_box_->make_child<ConfirmButton>("Back Up", "BackUp");
    back_up->confirmed.connect([this] { open_backup_dialog(true); });
    auto* load = hud_button(backup_box_, "Load", "Load");
    load->pressed.connect([this] { open_backup_dialog(false); });
    backup_label_ = backup_box_->make_child<engine::Label>(std::string(), "BackName");
    backup_box_->add_to_group("debug");

    // Developer buttons: only a debug build shows them (group "debug"), and each handler checks
    // debug(). A "Dev" switch in the bottom strip, where nothing of the town stands, opens their
    // three rows above it; closed, they cover none of the town's buildings.
    auto* dev = main_part_->make_child<engine::Control>("DebugButtons");
    dev->set_mouse_filter(engine::MouseFilter::Ignore);
    dev->add_to_group("debug");
    auto* dev_switch = dev->make_child<engine::Button>("Dev", "Switch");
    dev_switch->set_auto_translate(false);
    dev_switch->set_toggle_mode(true);
    dev_switch->set_position({270.0f, 520.0f});
    dev_switch->set_custom_minimum_size({64.0f, 40.0f});
    auto* dev_rows_box = dev->make_child<engine::VBoxContainer>("Rows");
    dev_rows_box->set_position({16.0f, 376.0f});
    dev_rows_box->set_mouse_filter(engine::MouseFilter::Ignore);
    dev_rows_box->hide();
    dev_switch->toggled.connect([dev_rows_box](bool on) { dev_rows_box->set_visible(on); });
    const std::array<engine::HBoxContainer*, 3> dev_rows{dev_rows_box->make_child<engine::HBoxContainer>("Row1"),
                                                         dev_rows_box->make_child<engine::HBoxContainer>("Row2"),
                                                         dev_rows_box->make_child<engine::HBoxContainer>("Row3")};
    for (auto* row : dev_rows) row->set_mouse_filter(engine::MouseFilter::Ignore);
    int dev_count = 0;
    // Fills the rows six at a time: buttons 0 to 5 go to the first, 6 to 11 to the second, and the
    // rest to the third. The limit of 2 keeps any further button in the last row instead of
    // reading past the array.
    auto dev_button = [&dev_rows, &dev_count](const char* text, std::function<void()> fn) {
        auto* b = dev_rows[std::min(dev_count++ / 6, 2)]->make_child<engine::Button>(text, text);
        b->pressed.connect(std::move(fn));
        return b;
    };
    // The debug actions know nothing of the HUD; they reach it through these three callbacks,
    // which emit its signals.
    debug_actions_ = std::make_unique<DebugActions>(DebugActions::Requests{
        [this](bool clear) { give_up.emit(clear); },
        [this](std::string type) { test.emit(std::move(type)); },
        [this] { clean_up.emit(); },
    });
    // The button handlers copy this plain pointer, so debug_actions_ must not be replaced while
    // the buttons can still be pressed.
    const DebugActions* act = debug_actions_.get();
    dev_button("Give up", [act] { act->give_up(true); });
    dev_button("Break", [act] { act->give_up(false); });
    dev_button("Add hero", [act] { act->test("add_hero"); });
    dev_button("Bg", [act] { act->test("bg"); });
    dev_button("Clean", [act] { act->clean(); });
    test_button_ = dev_button("Test", [act] { act->toggle_test(); });
    dev_button("Speed up", [act] { act->speed_up(); });
    dev_button("Power up", [act] { act->power_up(); });
    dev_button("Clear stats", [act] { act->clear_stats(); });
    dev_button("Show start", [act] { act->show_start(); });
    dev_button("Next BGM", [act] { act->next_bgm(); });
    dev_button("Gallery", [] {
        (void)TestScenes::open(TestScenes::GALLERY_LOADER);
    });
    dev_button("Analysis", [] {
        (void)TestScenes::open(TestScenes::ANALYSIS_LOADER);
    });
    dev_button("Bullet", [] { (void)TestScenes::open(TestScenes::BULLET_TEST_LOADER); });
    dev_button("Curve", [] { (void)TestScenes::open(TestScenes::CURVE_TEST_LOADER); });
    dev_button("Sprites", [] { (void)TestScenes::open(TestScenes::SPRITES_TEST_LOADER); });

    // The status line of debug builds in the top right corner: mode, frames per second, seconds.
    if (svc().global.debug_build) {
        auto* corner = main_part_->make_child<engine::Control>("DebugCorner");
        corner->set_anchors_and_offsets_preset(engine::LayoutPreset::TopRight);
        corner->set_mouse_filter(engine::MouseFilter::Ignore);
        corner->add_to_group("debug");
        auto* line = corner->make_child<engine::Control>("DebugLine");
        line->set_position({-8.0f, 96.0f});
        line->set_mouse_filter(engine::MouseFilter::Ignore);
        line->make_child<DebugLabel>();
    }

    // The on-screen log of debug builds, shown with the rest of the debug display.
    if (svc().global.debug_build) {
        auto* printer = main_part_->make_child<Printer>("Printer");
        printer->set_position({880.0f, 140.0f});
        printer->add_to_group("debug");
    }

    // The developer console: shown exactly while test mode is on, which only a debug build allows.
    test_console_ = main_part_->make_child<TestConsole>("TestConsole");
    test_console_->set_position({300.0f, 140.0f});
    test_console_->set_visible(svc().test.test());
    test_console_->show_ascension.connect(this, [this](int index) { show_ascension(index); });
}

// Fills the popup layer before handing it over to the HUD. The router receives plain pointers to
// popups, so it can be made only once they and the layer exist. The confirmations for leaving and
// for loading, and the leaderboard, are not among them: the HUD opens those itself.
void UI::build_popups() {
    // The popup layer with the popups the run controller asks for; the toasts sit over it.
    auto layer = std::make_unique<PopupLayer>();
    warning_ = layer->make_child<Vignette>("Warning");
    warning_->tween = true;
    boost_choices_ = layer->make_child<Choices>("BoostChoices");
    wave_choices_ = layer->make_child<Choices>("WaveChoices");
    hero_choices_ = layer->make_child<Choices>("HeroChoices");
    hero_choices_->set_show_refresh(true);
    relic_choices_ = layer->make_child<Choices>("RelicChoices");
    terms_pop_ = layer->make_child<TermsPop>("TermsPop");
    back_confirm_ = layer->make_child<ConfirmPop>("BackConfirmPop");
    force_load_ = layer->make_child<ConfirmPop>("ForceLoadPop");
    save_management_ = layer->make_child<SaveManagement>();
    change_log_ = layer->make_child<ChangeLogPop>();
    credits_ = layer->make_child<CreditsPop>();
    leaderboard_pop_ = layer->make_child<LeaderboardPop>();
    popup_layer_ = add(std::move(layer));
    router_ = std::make_unique<PopupRouter>(PopupRouter::Popups{popup_layer_, boost_choices_, wave_choices_, hero_choices_,
                                                                relic_choices_, terms_pop_, save_management_, change_log_,
                                                                credits_});
    notification_pop_ = make_child<NotificationPop>("NotificationPop");
    // A first placement from the HUD's own size; ready() and on_layer_resized() repeat it with the
    // layer's size.
    notification_pop_->set_position({size().x * 0.5f - Notification::WIDTH * 0.5f, 110.0f});
    dialogue_ = make_child<Dialogue>("Dialogue");
    dialogue_->set_position({180.0f, 400.0f});
    backup_dialog_ = make_child<engine::FileDialog>("BackupDialog");
    backup_dialog_->set_filters({});
    backup_dialog_->file_selected.connect([this](const std::filesystem::path& p) { on_backup_selected(p.string()); });
    backup_dialog_->hide();
    screen_saver_ = make_child<ScreenSaver>("ScreenSaver");

    boost_choices_->choose.connect([this](int i) { choose_boost.emit(i); });
    // Besides the index, the reward signal carries the popup's current_center.
    wave_choices_->choose.connect([this](int i) { wave_reward.emit(i, wave_choices_->current_center); });
    hero_choices_->choose.connect([this](int i) { choose_hero.emit(i); });
    // Uses up one refresh, never going below zero, and then asks the run controller for a new
    // choice instead of drawing heroes here.
    hero_choices_->refresh.connect([this] {
        Difficulty& d = svc().difficulty;
        d.refresh_hero = std::max(0, d.refresh_hero - 1);
        start_choose_hero.emit();
    });
    relic_choices_->choose.connect([this](int i) { choose_relic.emit(i); });
    terms_pop_->on_confirm.connect([this] {
        // The flag is set before the save, because save_misc() writes whatever it holds when the
        // save signal arrives.
        terms_confirmed = true;
        svc().global.save_all();
        terms_confirmed_signal.emit();
    });
    terms_pop_->on_close.connect([] { svc().global.force_quit(); });
    back_confirm_->accept_cancel = true;
    back_confirm_->on_confirm.connect([this] {
        // Read before the signal, since its handlers may lower the flag before emit() returns.
        const bool was_in_battle = svc().global.in_battle;
        give_up.emit(false);
        // The achievement is for a battle actually left: the run controller refuses the request
        // during the start transition and the slow-down after a wave.
        if (was_in_battle && !svc().global.in_battle) svc().achievements.gain_achievement("RETREAT");
    });
    force_load_->on_confirm.connect([this] {
        // The label is refreshed afterwards, as the loaded state may name another backup.
        svc().saves.force_load();
        refresh_back_label();
    });
}

// Needs build() done and the services ready. The signals are connected before the first refreshes,
// so a change that one of them causes already reaches the HUD.
void UI::ready() {
    Global& hub = svc().global;
    // 1. The damage panel hidden, the run information folded.
    damage_info_->hide_and_recycle(false);
    run_info_->set_scale({1.0f, 0.0f});
    // 2. The signals; the popup layer itself follows the pause_over of its popups.
    connect_signals();
    // 3.
    refresh_mode_label();
    refresh_battle_button();
    refresh_screen_saver();
    hp_bar_->set_fill_color(Colors::HP_PLAYER);
    reset_wave();
    // 4. Flying icons land on the counters.
    Currencies& wallet = svc().currencies;
    // Weak references, so a flying icon does not keep a counter alive, nor point at one that is
    // gone.
    for (auto& r : wallet.REWARDS)
        if (Currency* c = currency(r.key)) r.target = engine::Weak<engine::Node>(c);
    // 5.
    refresh_weather();
    refresh_back_label();
    // 6. 7. 8. 9.
    Util::disable_children_focus(this);
    // Must follow the call above: the dialog is a child of the HUD and has just lost its focus
    // with the rest, but its fields need the keyboard.
    Util::enable_children_focus(backup_dialog_);
    if (InfoPop* tip = &svc().info_pop) popup_layer_->add_blur_ignore(tip);
    loading_icon_->set_modulate(hub.bg_color().lerp(engine::colors::kWhite, 0.6f));
    // Restores the saved speed steps and the terms flag, and decides whether the upgrade button
    // shows.
    load_misc();
    hub.castle_icons = engine::Weak<engine::Node>(castle_icons_);
    refresh_leaderboard();
    show_currency();
    // Centres the toasts: with a layer 1000 wide and toasts 300 wide the left edge would be at 500
    // - 150 = 350.
    notification_pop_->set_position({popup_layer_->size().x * 0.5f - Notification::WIDTH * 0.5f, 110.0f});
    // What the load had to choose among the copies of the save (or set aside) is told once.
    if (const std::string notice = svc().saves.take_load_notice(); !notice.empty()) notification_pop_->notify(notice, false);
}

// The service signals hold handlers that capture this HUD, so they are cut as soon as it leaves
// the tree. Clearing the list keeps the destructor from running them again.
void UI::exit_tree() {
    for (auto& d : disconnects_) d();
    disconnects_.clear();
}

void UI::connect_signals() {
    // Connects and stores the matching disconnect in one step. Every connection made in this
    // method goes through it; a direct connect() to a service would leave a handler pointing at a
    // HUD that no longer exists.
    auto keep = [this](auto& signal, auto fn) {
        auto c = signal.connect(std::move(fn));
        disconnects_.emplace_back([c]() mutable { c.disconnect(); });
    };
    Global& hub = svc().global;
    Notifications& note = svc().notifications;
    // The key "test" is replaced by a numbered text so that repeated test toasts can be told
    // apart; other keys go on unchanged.
    keep(note.notify, [this](const std::string& key, bool instant) {
        if (key == "test")
            notification_pop_->notify(tr_format("Notification Test %d", {svc().notifications.count()}), instant);
        else notification_pop_->notify(key, instant);
    });
    keep(note.clear_signal, [this] { notification_pop_->clear(); });
    keep(hub.screen_saver_changed, [this] { refresh_screen_saver(); });
    keep(hub.handle_nodes_signal, [this] {
        refresh_run_setup();
        setup_game_speed();
    });
    keep(hub.shut_down, [this] { on_shut_down(); });
    // Forced, because show_damage_info() otherwise leaves a visible panel as it is.
    keep(hub.refresh_damage_info, [this] {
        if (damage_info_->is_visible()) show_damage_info(true);
    });
    keep(svc().signals.show_easter_egg_signal, [this] {
        if (Pop* p = extra_popup("WISH_POOL")) p->pop();
    });
    Difficulty& d = svc().difficulty;
    keep(d.game_mode_changed, [this] { refresh_mode_label(); });
    keep(d.battle_state_changed, [this] { refresh_battle_button(); });
    keep(d.max_available_difficulty_changed, [this] { refresh_run_setup(); });
    Test& test_switch = svc().test;
    keep(test_switch.test_changed, [this] {
        refresh_run_setup();
        test_button_->set_text(svc().test.test() ? "Debug" : "Test");
        test_console_->set_visible(svc().test.test());
    });
    keep(test_switch.start_wave_changed, [this] { refresh_mode_label(); });
    Saves& saves = svc().saves;
    // A save of the game collects the HUD's part through this signal and shows the indicator with
    // it.
    keep(saves.save_all_signal, [this] {
        save_misc();
        show_saving();
    });
    keep(saves.load_all_signal, [this] { load_misc(); });
    keep(saves.old_save, [this] { on_old_save(); });
    keep(saves.save_failed, [this](const std::string& reason) { show_save_failed(reason); });
    AllBoosts& boosts = svc().all_boosts;
    keep(boosts.game_speed_changed, [this] { setup_game_speed(); });
    keep(svc().relics.add_material_signal, [this](const std::string& key, int count) { on_add_material(key, count); });
    keep(svc().leaderboards.has_initialized, [this] { refresh_leaderboard(); });
    // Once the popups no longer pause, a speed left on the pause step would keep the battle still,
    // so the button is checked.
    keep(popup_layer_->unpaused, [this] { check_speed_button(); });
    keep(popup_layer_->all_hide, [this] { hide_damage_info(); });
    keep(hub.show_synergy_changed, [this] { show_panels(); });
    keep(hub.weather_panel_changed, [this] { show_panels(); });
    keep(svc().building_boosts.show_extra, [this](const std::string& key) { on_show_extra(key); });
    keep(svc().team_manager.team_changed, [this] { on_team_changed(); });
    keep(svc().relics.relic_changed_signal, [this] { show_panels(); });
    keep(boosts.weather_changed, [this] { refresh_weather(); });
    keep(popup_layer_->resized, [this] { on_layer_resized(); });
}

// ---- Saved state -------------------------------------------------------------------------------

void UI::set_hp(double value) {
    // Whole numbers only, kept in hp_ as well, so the next tween of show_hp() starts from the
    // number on display.
    hp_ = std::round(value);
    hp_label_->set_text(svc().global.number(hp_, true, false));
}

// Writes the same three keys that load_misc() reads; a key changed in one place has to change in
// the other.
void UI::save_misc() {
    Json misc = Json::object();
    misc["speed_index"] = speed_index;
    misc["speed_index_debug"] = speed_index_debug;
    misc["terms_confirmed"] = terms_confirmed;
    svc().saves.s(SAVE_KEY, std::move(misc));
}

// Takes nothing in the saved object for granted: missing or mistyped entries fall back to
// defaults, so an old or damaged save still gives a usable HUD.
void UI::load_misc() {
    const Json misc = svc().saves.l(SAVE_KEY);
    // Reads a whole number or returns the default. Missing, non-numeric and non-finite values give
    // def, and 2.7 gives 2. The clamp comes before the cast, because converting a double outside
    // the range of int is undefined.
    auto whole = [&](std::string_view key, int def) {
        auto it = misc.find(std::string(key));
        if (it == misc.end() || !it->is_number()) return def;
        const double v = it->get<double>();
        return std::isfinite(v) ? static_cast<int>(std::clamp(v, -1e6, 1e6)) : def;
    };
    // Steps 1 and 2 are normal and research speed. A stored 0 becomes 1, so a battle does not
    // begin paused, and a stored 5 becomes 2.
    speed_index = std::clamp(whole("speed_index", 1), 1, 2);
    // Without a research speed above 1 there is no third step to stand on.
    if (svc().all_boosts.game_speed() <= 1.0) speed_index = 1;
    // Has no upper limit here, as the debug list's length varies; next_speed() brings it into the
    // list when it is used.
    speed_index_debug = whole("speed_index_debug", 1);
    // The pause step is never restored.
    if (speed_index_debug == PAUSE_INDEX) speed_index_debug = 1;
    auto terms = misc.find("terms_confirmed");
    // Anything but a stored true counts as not accepted.
    terms_confirmed = terms != misc.end() && terms->is_boolean() && terms->get<bool>();
    upgrade_all_->set_visible(!svc().global.in_battle && svc().ascensions.ascensioned());
}

// ---- Displays ----------------------------------------------------------------------------------

Currency* UI::currency(std::string_view key) const {
    auto it = currencies_.find(key);
    return it == currencies_.end() ? nullptr : it->second;
}

void UI::show_currency() {
    // Matched to REWARDS by index, so both must keep the same order and this array needs an entry
    // for each reward.
    static constexpr std::array<std::string_view, 4> TOOLTIPS = {"GOLD_TOOLTIP", "PAPER_TOOLTIP",
                                                                 "HERO_SCROLL_TOOLTIP", "RUBY_TOOLTIP"};
    Currencies& wallet = svc().currencies;
    for (std::size_t i = 0; i < wallet.REWARDS.size(); ++i) {
        Currency* c = currency(wallet.REWARDS[i].key);
        if (!c) continue;
        c->title = engine::tr(wallet.REWARDS[i].show_name);
        c->show_tooltip(engine::tr(TOOLTIPS[i]));
        c->show_currency(wallet.balance(wallet.REWARDS[i].key), "");
    }
    // The daily counter is visible only while rubies can still be earned; its texts are filled in
    // either case.
    const double left = wallet.wave_ruby_left();
    daily_ruby_->set_visible(left > 0.0);
    daily_ruby_->title = engine::tr("DAILY_RUBY");
    std::string tip = engine::tr("DAILY_RUBY_TOOLTIP");
    // The translated text carries the placeholders {ruby}, {wave} and {left}, so each language may
    // put them in its own order.
    tip = replace_all(tip, "{ruby}", svc().global.number(wallet.award_ruby_amount(svc().global_tree.ruby_from_wave())));
    tip = replace_all(tip, "{wave}", std::to_string(wallet.wave_left_for_ruby()));
    tip = replace_all(tip, "{left}", svc().global.number(left));
    daily_ruby_->show_tooltip(tip);
    daily_ruby_->show_currency(left, "");
}

std::string UI::goal() const {
    Difficulty& d = svc().difficulty;
    std::string tail;
    if (d.infinite()) {
        tail = engine::tr("AS_LONG_AS_YOU_CAN");
    } else {
        // The extra waves are shown apart from the base: 30 waves with 5 more give "30" and "+5",
        // and without extra waves the second part is empty.
        const int extra = svc().global_tree.max_wave();
        tail = tr_format("FOR_X_WAVES", {std::to_string(d.origin_max_wave()), extra > 0 ? "+" + std::to_string(extra) : ""});
    }
    return tr_format("DEFEND_THE_WALL", {tail});
}

// Updates the texts at once and animates the bar. The buff line hides when there is nothing to
// tell.
void UI::show_wave(int w) {
    Difficulty& d = svc().difficulty;
    wave_label_->set_text(tr_format("WAVE_TITLE", {w}));
    refresh_run_info_texts();
    const std::string buff = d.buff_info();
    wave_buff_->set_text("[i]" + buff + "[/i]");
    wave_buff_->set_visible(!buff.empty());

    if (wave_tween_) wave_tween_->kill();
    wave_tween_.reset();
    // Wave 15 of 60 fills a quarter; a maximum of 0 leaves the bar empty instead of dividing by
    // zero.
    const double target = d.max_wave() > 0 ? static_cast<double>(w) / d.max_wave() : 0.0;
    // Outside the tree no tween is made, so the final value is set directly. The other animated
    // displays here follow the same pattern.
    if (!is_inside_tree()) {
        wave_bar_->set_value(target);
        return;
    }
    const bool boss = d.is_boss_wave();
    const engine::Color progress = darkened(Colors::PROGRESS, 0.1f);
    auto bar_color = [this](engine::Color c) { wave_bar_->set_fill_color(c); };
    // Tints the time bar as well, so both bars glow together on a boss wave.
    auto both = [this](engine::Color c) {
        wave_bar_->set_fill_color(c);
        wave_time_bar_->set_fill_color(c);
    };
    wave_tween_ = engine::create_tween(this);
    wave_tween_->tween_property<double>([this] { return wave_bar_->value(); }, [this](double v) { wave_bar_->set_value(v); },
                                        target, 0.3);
    wave_tween_->tween_property<engine::Color>([this] { return wave_bar_->fill_color(); }, bar_color,
                                               boss ? Colors::DAMAGE : progress, 1.0);
    // A boss wave adds the glow and the fade back to the same tween. The next show_wave() kills
    // the tween, which ends the glow before the new wave's colours begin.
    if (boss) {
        wave_tween_->tween_property<engine::Color>([this] { return wave_bar_->fill_color(); }, both, Colors::DAMAGE_GLOW, 0.5);
        wave_tween_->tween_property<engine::Color>([this] { return wave_bar_->fill_color(); }, both,
                                                   Colors::DAMAGE.with_alpha(0.7f), 2.0);
        wave_tween_->set_loops(0);
    }
}

bool UI::wave_glowing() const { return wave_tween_ && wave_tween_->is_running(); }

void UI::show_wave_ratio(double d) {
    // Set again each time, because a boss wave's glow also colours this bar.
    wave_time_bar_->set_fill_color(darkened(Colors::PROGRESS, 0.1f));
    wave_time_bar_->show_ratio(d, 0.0, 1.0);
}

void UI::reset_wave() {
    wave_time_bar_->shine_on_end = true;
    wave_time_bar_->set_fill_color(darkened(Colors::PROGRESS, 0.1f));
    wave_time_bar_->stop_progress();
}

// Moves the bar and the number side by side. Only the bar's ratio is clamped; the number runs to
// the value as given. Killing the older tween lets a second hit start from what is shown instead
// of two tweens pulling at the same bar.
void UI::show_hp(double value, double ratio) {
    if (hp_tween_) hp_tween_->kill();
    hp_tween_.reset();
    const double r = Util::clamp_value(ratio, C::BAR_CLAMP);
    if (!is_inside_tree()) {
        hp_bar_->set_value(r);
        set_hp(value);
        return;
    }
    hp_tween_ = engine::create_tween(this);
    hp_tween_->set_parallel(true);
    hp_tween_->tween_property<double>([this] { return hp_bar_->value(); }, [this](double v) { hp_bar_->set_value(v); }, r,
                                      HP_DURATION);
    hp_tween_->tween_property<double>([this] { return hp_; }, [this](double v) { set_hp(v); }, value, HP_DURATION);
}

void UI::start_warning() { warning_->start(); }
void UI::stop_warning() { warning_->stop(); }

void UI::show_saving() {
    if (save_indicator_->showing_notice()) return;  // the reason of a failed save stays up
    saving_->show();
    if (saving_tween_) saving_tween_->kill();
    save_indicator_->show_indicator();
    if (!is_inside_tree()) return;
    // The hourglass turns through its frames while the word blinks, then both go.
    const double blink = save_indicator_->loops() * 4.0 * svc().global.normal_anim_duration();
    saving_tween_ = engine::create_tween(this);
    saving_tween_->set_pause_mode(engine::TweenPauseMode::Process);
    // Runs from 0 to ten times the duration, which makes ten frames a second. At 13.6 the frame is
    // 13 % 8 = 5 and the region starts at x = 160.
    saving_tween_->tween_method<double>(
        [this](double f) {
            const int frame = static_cast<int>(f) % 8;
            loading_icon_->set_region({{32.0f * frame, 0.0f}, {32.0f, 32.0f}});
        },
        0.0, 10.0 * blink, blink);
    saving_tween_->tween_callback([this] { saving_->hide(); });
}

// The running tween is killed first, because its last step would hide the row together with the
// reason.
void UI::show_save_failed(const std::string& reason) {
    if (saving_tween_) saving_tween_->kill();
    saving_tween_.reset();
    saving_->show();
    save_indicator_->show_notice(engine::tr(reason));
    if (!is_inside_tree()) return;
    saving_tween_ = engine::create_tween(this);
    saving_tween_->set_pause_mode(engine::TweenPauseMode::Process);
    const double scale = svc().global.speed_scale();
    // The wait is multiplied by the speed scale: at double speed it is twice NOTICE_SECONDS. A
    // scale of 0 counts as 1, so the notice does not vanish at once.
    saving_tween_->tween_interval(SaveIndicator::NOTICE_SECONDS * (scale > 0.0 ? scale : 1.0));
    saving_tween_->tween_callback([this] { saving_->hide(); });
}

// The list depends on the state: pause and normal always, then the research speed when it is above
// 1, then the debug speeds. Saved indexes are positions in this list, so pause must stay at 0 and
// normal at 1. A research speed of 1.5 becomes step 2 and moves the debug speeds one place on.
std::vector<UI::SpeedStep> UI::speed_steps() const {
    std::vector<SpeedStep> steps{{0.0, SPEED_PAUSE}, {1.0, SPEED_NORMAL}};
    const double research = svc().all_boosts.game_speed();
    if (research > 1.0) steps.push_back({research, SPEED_DOUBLE});
    if (svc().global.debug())
        for (double s : DEBUG_SPEEDS) steps.push_back({s, s <= 1.0 ? SPEED_NORMAL : SPEED_DOUBLE});
    return steps;
}

// With set_index it moves by diff and remembers the new step; without it only the current step is
// applied again. Outside a battle, or while the game blocks input, it does nothing.
void UI::next_speed(bool set_index, int diff) {
    Global& hub = svc().global;
    if (!hub.in_battle || hub.need_block()) return;
    const std::vector<SpeedStep> steps = speed_steps();
    const int n = static_cast<int>(steps.size());
    // A stored step past the list (the research speed dropped, or a debug step kept from a debug
    // run) comes back into it.
    current_speed_index = std::clamp(current_speed_index, 0, n - 1);
    if (set_index) {
        // Wraps in both directions: with three steps, 2 + 1 gives 0, and 0 - 1 gives 2, since
        // adding n lifts the negative remainder that C++ returns.
        current_speed_index = ((current_speed_index + diff) % n + n) % n;
        // Debug runs keep an index of their own, so trying out debug speeds does not change the
        // player's choice.
        if (hub.debug_index > 0) speed_index_debug = current_speed_index;
        else speed_index = current_speed_index;
    }
    const SpeedStep& step = steps[static_cast<std::size_t>(current_speed_index)];
    apply_speed_step(step.speed, step.icon);
}

// Pausing and speed are separate: a speed of 0 leaves the scale at its last value and only pauses.
// The damage panel opens with the pause step and goes with any other.
void UI::apply_speed_step(double speed, std::string_view icon) {
    Global& hub = svc().global;
    speed_button_->set_texture_normal(engine::textures().load(icon));
    speed_label_->set_text(speed == 0.0 ? "" : "×" + hub.number(speed, false));
    if (speed > 0.0) hub.set_speed_scale(speed);
    // A step that runs the battle waits for the open popups: they hold the pause until the last
    // one closes (a wave's start sets the speed again while the player may have the menu open).
    hub.pause(speed == 0.0 || (popup_layer_ && popup_layer_->holds_pause()));
    if (speed == 0.0) show_damage_info();
    else hide_damage_info();
}

// Takes the stored step for the current kind of run and applies it. In town next_speed() returns
// early, so only the index changes and the speed box hides.
void UI::setup_game_speed() {
    Global& hub = svc().global;
    current_speed_index = hub.debug_index > 0 ? speed_index_debug : speed_index;
    next_speed(false, 0);
    speed_box_->set_visible(hub.in_battle);
}

void UI::check_speed_button() {
    // Goes from the pause step to the next one, normal speed, and stores it as a press of the
    // right arrow would.
    if (current_speed_index == PAUSE_INDEX) next_speed(true, 1);
}

void UI::pause_over() { popup_layer_->pause_over(); }

// Fills the panel from the analyzer's present totals, in battle only. With force a visible panel
// is filled again.
void UI::show_damage_info(bool force) {
    if (!svc().global.in_battle) return;
    // A panel on its way out counts as hidden: pausing again during the fade brings it back.
    if (damage_info_->is_visible() && !damage_info_->hiding() && !force) return;
    Analyzer& a = svc().analyzer;
    damage_info_->init(a.damage(), a.heal());
}

void UI::hide_damage_info() {
    if (!damage_info_->is_visible()) return;
    damage_info_->hide_and_free(svc().global.in_battle);
}

// Must run while the HUD is in the tree, as it searches the tree's groups, and after the battle
// flag has changed, since the refreshes below read that flag.
void UI::switch_to(bool battle, bool quit) {
    // The battle flag is the run controller's and already says `battle` (or, when quitting,
    // still says a battle for the quit's save); the HUD only follows it.
    (void)quit;
    Global& hub = svc().global;
    engine::os().set_keep_screen_on(battle);
    if (hub.real_game) svc().sound_player.play_bgm(battle ? "battle" : "town");
    hub.handle_nodes();
    for (const auto& child : popup_layer_->children())
        if (auto* p = dynamic_cast<UnstoppablePopup*>(child.get())) p->raw_input = battle;
    // Back in town the battle's speed must not last, and the open run information belongs to the
    // run that ended.
    if (!battle) {
        hub.set_speed_scale(1.0);
        fold_run_info();
    }
    // Every popup goes at once: no closing animation and no resume.
    for (engine::Node* n : tree()->nodes_in_group(POP_GROUP))
        if (auto* c = dynamic_cast<engine::CanvasItem*>(n)) c->hide();
    refresh_run_setup();
    upgrade_all_->set_visible(!battle && svc().ascensions.ascensioned());
    refresh_leaderboard();
}

void UI::show_ui(bool b) {
    set_visible(b);
    // The screen saver rests while the HUD is hidden and goes on when it returns.
    screen_saver_->paused = !b;
    refresh_weather();
}

void UI::show_panels() {
    Global& hub = svc().global;
    GlobalTree& tree = svc().global_tree;
    const bool weather_was_shown = weather_panel_->is_visible();
    // Needs both the player's setting and at least one of the two researches, seasons or day and
    // night.
    weather_panel_->set_visible(hub.weather_panel && (tree.seasons() || tree.day_night()));
    // A hidden panel's text waits until it shows.
    if (!weather_was_shown && weather_panel_->is_visible()) weather_panel_->refresh();
    // The team widget needs its setting, a battle and more than a single-hero run; the bag needs a
    // battle and the relic research.
    synergy_->set_visible(hub.show_synergy && hub.in_battle && !svc().difficulty.single_hero());
    bag_->set_visible(tree.relic() && hub.in_battle);
}

// The lock is applied before the visibility is decided, and the text is refreshed only if the
// panel ends up visible.
void UI::refresh_weather() {
    weather_panel_->apply_lock();
    show_panels();
    if (weather_panel_->is_visible()) weather_panel_->refresh();
}

void UI::on_team_changed() {
    const auto& teams = svc().team_manager.teams();
    // refresh_teams() does not remove buttons, so an empty list has to clear the widget
    // explicitly.
    if (teams.empty()) synergy_->clear();
    show_panels();
    synergy_->refresh_teams(teams);
}

// The small threshold treats a barely opened panel as still folded.
bool UI::run_info_open() const { return run_info_->scale().y > 0.01f; }

void UI::refresh_run_info_texts() {
    Difficulty& d = svc().difficulty;
    score_label_->set_text(tr_format("RUN_SCORE", {std::to_string(d.calculate_high_score())}) + "\n" + d.modes_string(true));
    goal_label_->set_text(goal());
}

// Folds at once, without animation. The tween and the timer go first, otherwise an unfolding still
// under way would set the scale again.
void UI::fold_run_info() {
    if (run_info_tween_) run_info_tween_->kill();
    run_info_tween_.reset();
    run_info_timer_->stop();
    run_info_->set_scale({1.0f, 0.0f});
}

void UI::toggle_run_info() {
    if (run_info_open()) {
        fold_run_info();
        return;
    }
    // The texts are renewed before the panel opens, so it shows the present score.
    refresh_run_info_texts();
    if (run_info_tween_) run_info_tween_->kill();
    run_info_tween_.reset();
    if (!is_inside_tree()) {
        run_info_->set_scale({1.0f, 1.0f});
        return;
    }
    run_info_tween_ = engine::create_tween(this);
    run_info_tween_->tween_property<float>([this] { return run_info_->scale().y; },
                                           [this](float y) { run_info_->set_scale({1.0f, y}); }, 1.0f,
                                           svc().global.normal_anim_duration());
    // Started with the unfolding, so the time until it folds includes the animation.
    run_info_timer_->start();
}

// Centres the visible popups of the layer anew at their present size. Hidden ones are passed over,
// since opening a popup places it.
void UI::on_layer_resized() {
    for (const auto& child : popup_layer_->children()) {
        auto* p = dynamic_cast<engine::Popup*>(child.get());
        if (!p || !p->is_visible()) continue;
        p->popup_centered(p->size());
        if (auto* pop = dynamic_cast<Pop*>(p)) pop->center_child();
    }
    notification_pop_->set_position({popup_layer_->size().x * 0.5f - Notification::WIDTH * 0.5f, 110.0f});
    // What the load had to choose among the copies of the save (or set aside) is told once.
    if (const std::string notice = svc().saves.take_load_notice(); !notice.empty()) notification_pop_->notify(notice, false);
}

// True as long as some visible item is in the popup group, whichever parent it has. Outside the
// tree there is no group to search, so the answer is false.
bool UI::has_pop() const {
    if (!is_inside_tree()) return false;
    for (engine::Node* n : tree()->nodes_in_group(POP_GROUP))
        if (auto* c = dynamic_cast<engine::CanvasItem*>(n); c && c->is_visible()) return true;
    return false;
}

void UI::on_add_material(std::string_view key, int count) {
    if (svc().global.less_effect) return;
    if (static_cast<int>(drop_list_->children().size()) > MAX_DROP_LINES) return;
    auto drop = svc().pool.create_as<MaterialDrop>(Pool::MATERIAL_DROP);
    if (!drop) return;  // the pool has said why
    // The list takes over the drop; the plain pointer stays usable because the node itself does
    // not move.
    MaterialDrop* d = drop_list_->add(std::move(drop));
    // The icon comes from the material_icon hook when one is set, otherwise from a file named
    // after the key. The new drop already counts in the number given to show_up().
    d->init(material_icon ? material_icon(key) : engine::textures().load(material_file(key)), count);
    d->show_up(static_cast<int>(drop_list_->children().size()));
}

// The screen saver sees each event the HUD receives, and its answer decides whether the event is
// taken.
bool UI::input(const engine::InputEvent& event) { return screen_saver_->input(event); }

void UI::refresh_mode_label() {
    Difficulty& d = svc().difficulty;
    mode_label_->set_text(d.modes_string(false) + "\n\n" + tr_format("WAVE", {d.current_start_wave()}));
}

void UI::refresh_battle_button() { battle_button_->set_text(engine::tr(svc().difficulty.has_game() ? "CONTINUE" : "START")); }

void UI::refresh_run_setup() {
    Difficulty& d = svc().difficulty;
    // The mode cannot be changed while a saved run waits to be continued. The panel appears in
    // town only, once there is more than one difficulty or an ascension was made.
    run_setup_button_->set_disabled(d.has_game());
    run_setup_panel_->set_visible(!svc().global.in_battle && (d.max_difficulty() > 1 || svc().ascensions.ascensioned()));
}

void UI::refresh_leaderboard() {
    // Needs both an initialised service and the town, so it is checked again on either change.
    leaderboard_->set_visible(svc().leaderboards.initialized && !svc().global.in_battle);
}

void UI::refresh_screen_saver() { screen_saver_->enable(svc().global.screen_saver); }

// ---- Popup hub ---------------------------------------------------------------------------------

void UI::show_choice_popup(Choices* popup, std::string_view title, const std::vector<ChoiceRecord>& cards,
                           bool automatic, int index) {
    PopupRouter::show_choice_popup(popup, title, cards, automatic, index);
}

bool UI::show_choices(std::string_view hero_name, const std::vector<std::string>& choices,
                      const std::vector<ChoiceRecord>& cards) {
    // The popup calls from here on go to the router, which holds the popups; the HUD keeps these
    // methods so that callers need only know it.
    return router_->show_trait_choices(hero_name, choices, cards);
}

bool UI::show_choices(Hero& hero, const std::vector<std::string>& choices) {
    return router_->show_trait_choices(hero, choices);
}

void UI::show_wave_choices(const std::vector<ChoiceRecord>& choices, int index) {
    router_->show_wave_choices(choices, index);
}
void UI::show_hero_choices(const std::vector<ChoiceRecord>& choices) { router_->show_hero_choices(choices); }
void UI::show_relic_choices(const std::vector<ChoiceRecord>& choices) { router_->show_relic_choices(choices); }
void UI::show_terms() { router_->show_terms(); }

void UI::show_game_goal() { svc().notifications.emit(goal()); }

void UI::show_game_over(std::string_view title, bool from_retreat) {
    // The time is recorded before the summary is requested, so the summary can already read it.
    svc().difficulty.record_time();
    // The summary opens while the battle flag still stands, so its opening pauses the battle;
    // the run controller lowers the flag once it is open.
    summary_requested.emit(std::string(title), from_retreat);
    show_damage_info();
}

// The three ways out of a run differ only in the flags passed to over(): going back and restarting
// clear and save, breaking off does not, and quit is set only when the game shuts down.
void UI::on_summary_go_back() { over(false, true, false); }
void UI::on_summary_restart() { over(true, true, false); }
void UI::break_game(bool quit) { over(false, false, quit); }

// Ends the battle's display in a fixed order: lines, toasts, teams and the wave clock are cleared
// first, then go_back lets the run controller do its part. What follows reads in_battle and so has
// to come after that signal.
void UI::over(bool restart, bool clear_and_save, bool quit) {
    svc().signals.show_lines_signal.emit(false);
    notification_pop_->clear();
    svc().team_manager.clear();
    synergy_->clear();
    synergy_->hide();
    wave_time_bar_->stop_progress();
    go_back.emit(restart, clear_and_save, quit);
    show_panels();
    upgrade_all_->set_visible(!svc().global.in_battle && svc().ascensions.ascensioned());
    refresh_run_setup();
    // The swipe's own cursor belongs to the battle.
    engine::os().reset_cursor();
}

// The prepare_hero_popup hook is passed along, so the router needs no knowledge of who fills the
// popup.
void UI::on_show_hero(std::string_view key) { router_->show_hero(key, prepare_hero_popup); }

void UI::show_boosts(Hero& hero) {
    // An optional hook: while nobody has set it, the call does nothing.
    if (show_hero_boosts) show_hero_boosts(hero);
}

void UI::set_extra_popup(std::string_view key, Pop* popup) { router_->set_screen(key, popup); }
Pop* UI::extra_popup(std::string_view key) const { return router_->screen(key); }
void UI::set_building_popup(Pop* popup) { router_->set_building_popup(popup); }
void UI::on_show_extra(std::string_view key) { router_->open_extra(key); }

void UI::on_battle_pressed() {
    // An open popup blocks the start, so a press meant for it cannot begin a battle behind it.
    if (svc().global.need_block() || has_pop()) return;
    start_game.emit();
}

void UI::on_settings_pressed() {
    if (svc().global.need_block()) return;
    (void)router_->open("SETTINGS");
    // Does nothing in town, because show_damage_info() asks for a battle first.
    show_damage_info();
}

// Emits true, unlike the confirmation behind the home button, which emits false.
void UI::on_settings_retreat() { give_up.emit(true); }

void UI::show_saves() { router_->show_saves(); }
void UI::show_change_log() { router_->show_change_log(); }
void UI::show_credits() { router_->show_credits(); }

void UI::on_leaderboard_pressed() {
    // Without a score board an empty one is shown, so the popup opens in any case and no older
    // scores remain in it.
    leaderboard_pop_->scores = svc().leaderboards.score_board().value_or(Leaderboards::ScoreBoard{});
    leaderboard_pop_->pop();
}

// Sets the texts before init() and opens last, so the popup is prepared with its present content.
// Nothing is given up yet; that happens in the on_confirm handler made in build_popups().
void UI::on_home_pressed() {
    back_confirm_->accept_cancel = true;
    back_confirm_->set_title("BACK_TO_TOWN");
    back_confirm_->set_message(engine::tr("BACK_TO_TOWN_INFO"));
    back_confirm_->init();
    back_confirm_->pop();
}


void UI::on_out_pressed() { move_wanderer.emit(); }

// In a battle the popups' pause is lifted first and the run is then broken off with quit set.
// Afterwards the popups are hidden in two passes, by group and by layer, so one that is missing
// from the group is still reached.
void UI::on_shut_down() {
    if (svc().global.in_battle) {
        pause_over();
        break_game(true);
    }
    if (!is_inside_tree()) return;
    for (engine::Node* n : tree()->nodes_in_group(POP_GROUP))
        if (auto* p = dynamic_cast<Pop*>(n)) p->hide();
    for (const auto& child : popup_layer_->children())
        if (auto* p = dynamic_cast<Pop*>(child.get())) p->hide();
}

// Only asks the player; the load itself runs in the on_confirm handler of this popup.
void UI::on_old_save() {
    force_load_->set_title("FORCE_LOAD");
    force_load_->set_message(engine::tr("FORCE_LOAD_INFO"));
    force_load_->init();
    force_load_->pop();
}

void UI::on_upgrade_all_pressed() {
    // Gold for the buildings and paper for the research go side by side.
    svc().global.level_up_buildings();
    svc().global_tree.upgrade_all();
}

void UI::on_building_level_up(std::string_view building) { svc().global.level_up_building(building); }

void UI::on_bag_pressed() {
    if (Pop* p = extra_popup("BAG")) p->pop();
}

// ---- Dialogues ---------------------------------------------------------------------------------

engine::Task UI::play_dialogue(DialogueScript lines) {
    // The script is a parameter by value, so the coroutine holds its own copy while it waits.
    dialogue_->show_dialog(lines);
    // Waits only if the dialogue is really playing. With nothing to play, the over signal might
    // not come and the caller would wait forever.
    if (dialogue_->playing()) co_await dialogue_->over;
}

engine::Task UI::show_game_start_dialogue() {
    // The first match wins: after an ascension its own text is used even if new_world is also
    // above 0, and a first game gets the plain start.
    Ascensions& a = svc().ascensions;
    co_await play_dialogue(a.ascension > 0   ? Dialogues::NEW_ASCENSION()
                           : a.new_world > 0 ? Dialogues::NEW_WORLD()
                                             : Dialogues::GAME_START());
}

void UI::confirm_ascension() {
    // Runs as a task tied to the HUD, so the caller returns at once and the popup opens only after
    // the talk. The popup is looked up after the wait, when it is needed.
    engine::run(this, [this]() -> engine::Task {
        co_await play_dialogue(Dialogues::MYSTERIOUS_TALK());
        if (Pop* p = extra_popup("ASCENSION")) p->pop();
    });
}

void UI::show_save_the_world() {
    engine::run(this, [this]() -> engine::Task {
        svc().sound_player.play_bgm("win");
        // Marked before the talk begins, so the ending counts as watched even if the dialogue is
        // cut short.
        svc().ascensions.ending_watched = true;
        // The HUD's main part is hidden for the scene; the dialogue is not its child and stays
        // visible. Both the HUD and the town music return after the wait.
        main_part_->hide();
        co_await play_dialogue(Dialogues::MYSTERIOUS_TALK_SAVE_THE_WORLD());
        main_part_->show();
        svc().sound_player.play_bgm("town");
    });
}

// Plays one of three scripts for the developer console: 0 the start, 1 the first ascension, 2 the
// ending. Any other index plays nothing.
void UI::show_ascension(int index) {
    const DialogueScript* lines = index == 0   ? &Dialogues::ASCENSION_START()
                                  : index == 1 ? &Dialogues::ASCENSION(1)
                                  : index == 2 ? &Dialogues::MYSTERIOUS_TALK_SAVE_THE_WORLD()
                                               : nullptr;
    if (lines) dialogue_->show_dialog(*lines);
}

// ---- Debug save backups ------------------------------------------------------------------------

void UI::refresh_back_label() { backup_label_->set_text(svc().saves.back_name()); }

void UI::open_backup_dialog(bool save) {
    Global& hub = svc().global;
    // Needs a debug build and debug mode both; on_backup_selected() asks again, because the mode
    // may change while the dialog is open.
    if (!hub.debug_build || !hub.debug()) return;
    // Copies stay in the data folder (the game's own files may be read-only).
    auto folder = engine::make_user_dirs(engine::UserFolder::Data, Saves::BACKUP_FOLDER);
    if (!folder) {
        log::warning("no backup folder: " + folder.error().message);
        return;
    }
    // One dialog serves both directions. Its mode is set here and read again in
    // on_backup_selected() to tell writing from loading.
    backup_dialog_->set_mode(save ? engine::FileDialog::Mode::Save : engine::FileDialog::Mode::Open);
    backup_dialog_->set_stay_inside(true);
    backup_dialog_->set_start_folder(*folder);
    backup_dialog_->popup_centered(backup_dialog_->size());
}

void UI::on_backup_selected(const std::string& path) {
    Global& hub = svc().global;
    if (!hub.debug_build || !hub.debug()) return;
    const std::filesystem::path chosen(path);
    // The store takes names inside its backup folder only; a file elsewhere is refused.
    if (chosen.parent_path().lexically_normal() != backup_dialog_->start_folder().lexically_normal()) {
        log::print("backup outside the backup folder refused: " + path);
        return;
    }
    // Only the bare file name goes on to the store, not the path.
    const std::string name = chosen.filename().string();
    Saves& saves = svc().saves;
    if (backup_dialog_->mode() == engine::FileDialog::Mode::Open) {
        saves.load_backup(name);
    } else if (!saves.save_all() || !saves.back_up(name)) {
        log::warning("backup not written: " + name);
    }
    // Runs after success and failure alike, so the label shows the name the store holds now.
    refresh_back_label();
}

}  // namespace game

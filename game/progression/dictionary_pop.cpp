/*
 * Shows a browsable codex of monsters, traits and relics with materials, one section at a time.
 * build_tables gathers the keys, pop builds the buttons of every section, and show_tab passes
 * through build_list to select, which marks an entry as read and draws it through show_monster,
 * show_trait or show_relic. Links inside the texts come back through follow_link to the same
 * selection path. The current section, key and skin are shared by all these steps, and cleared_
 * tells select that the page is blank and must be drawn even for an unchanged key. Skin purchases
 * go through a confirmation whose handler reads that same state.
 */
#include "game/progression/dictionary_pop.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/message_queue.hpp"
#include "engine/i18n/text_format.hpp"
#include "engine/i18n/translations.hpp"
#include "engine/input/action_map.hpp"
#include "engine/io/files.hpp"
#include "engine/resources/resource_root.hpp"
#include "engine/resources/texture_table.hpp"
#include "engine/time/task.hpp"
#include "engine/time/tween.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "engine/ui/scroll_container.hpp"
#include "engine/ui/style_box.hpp"
#include "engine/ui/texture_rect.hpp"
#include "game/battle/monster_manager.hpp"
#include "game/battle/monsters.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/core/colors.hpp"
#include "game/core/constants.hpp"
#include "game/core/currencies.hpp"
#include "game/core/global.hpp"
#include "game/core/handle_meta.hpp"
#include "game/core/meta.hpp"
#include "game/core/sound_player.hpp"
#include "game/core/test.hpp"
#include "game/core/util.hpp"
#include "game/progression/ascensions.hpp"
#include "game/progression/global_tree.hpp"
#include "game/progression/hero_boosts.hpp"
#include "game/progression/magic_dictionary.hpp"
#include "game/progression/relics.hpp"
#include "game/progression/screen_text.hpp"
#include "game/progression/skins.hpp"
#include "game/services.hpp"
#include "game/skills/effects.hpp"
#include "game/skills/skill_boosts.hpp"
#include "game/skills/skill_factory.hpp"
#include "game/ui/confirm_pop.hpp"
#include "game/ui/list_button.hpp"

namespace game {

namespace {

using Row = nlohmann::json;

// The pointer leads into the live configuration, so it must not be kept across a reload. Callers
// may pass a null result straight to number_of, flag_of and list_of, which then give 0, false and
// an empty list.
const Row* monster_row(std::string_view key) {
    const Row& configs = svc().monster_manager.monster_configs;
    if (!configs.is_object()) return nullptr;
    auto it = configs.find(std::string(key));
    return it == configs.end() || !it->is_object() ? nullptr : &*it;
}

// A missing column or a text value counts as 0, even a text such as "5"; booleans count as 1 or 0.
double number_of(const Row* r, std::string_view column) {
    if (!r) return 0.0;
    auto it = r->find(std::string(column));
    if (it == r->end()) return 0.0;
    if (it->is_number()) return it->get<double>();
    if (it->is_boolean()) return it->get<bool>() ? 1.0 : 0.0;
    return 0.0;
}

// Accepts the forms a table cell can take. Text is set unless it is empty or exactly "FALSE", so
// the comparison depends on upper case.
bool flag_of(const Row* r, std::string_view column) {
    if (!r) return false;
    auto it = r->find(std::string(column));
    if (it == r->end()) return false;
    if (it->is_boolean()) return it->get<bool>();
    if (it->is_number()) return it->get<double>() != 0.0;
    if (it->is_string()) return !it->get<std::string>().empty() && it->get<std::string>() != "FALSE";
    return false;
}

// Reads a JSON array of texts or one text split at spaces, dropping empty items: "a  b" gives a
// and b.
std::vector<std::string> list_of(const Row* r, std::string_view column) {
    std::vector<std::string> out;
    if (!r) return out;
    auto it = r->find(std::string(column));
    if (it == r->end()) return out;
    if (it->is_array()) {
        for (const auto& v : *it)
            if (v.is_string() && !v.get<std::string>().empty()) out.push_back(v.get<std::string>());
    } else if (it->is_string()) {
        std::string word;
        // The added space closes the last word, which would otherwise stay in the buffer and be
        // lost.
        for (char c : it->get<std::string>() + " ") {
            if (c == ' ') {
                if (!word.empty()) out.push_back(word);
                word.clear();
            } else {
                word += c;
            }
        }
    }
    return out;
}

std::string italic(std::string_view t) { return "[i]" + std::string(t) + "[/i]"; }
std::string number_bold(double n) { return Util::add_color_and_bold(svc().global.number(n, false)); }

// The first existing file wins: monsters before bosses, and in each folder the scene name before
// the key. A skin's own scene is therefore preferred to the picture of its monster. With none of
// the four present the logo stands in, so the result is never empty.
std::string picture_of(std::string_view scene, std::string_view key) {
    for (const std::string& p : {"art/monsters/" + std::string(scene) + ".png", "art/monsters/" + std::string(key) + ".png",
                                 "art/bosses/" + std::string(scene) + ".png", "art/bosses/" + std::string(key) + ".png"}) {
        const std::string full = engine::resource_path(p);
        if (!full.empty() && engine::file_exists(full)) return p;
    }
    return "art/ui/logo.png";
}

}  // namespace

namespace {

// The monster catalogue's four lists, in the codex's order.
std::vector<DictionaryPop::EnemyEntry> catalogue_entries() {
    // Each entry gets its own strings and lists. For a repeated key the earlier list wins: a kind
    // that is both a rare monster and a boss keeps the rare monster's data and place.
    std::vector<DictionaryPop::EnemyEntry> out;
    for (const Monsters::Catalogue* list :
         {&Monsters::MONSTERS(), &Monsters::RARE_MONSTERS(), &Monsters::BOSSES(), &Monsters::RARE_BOSSES()})
        for (const Monsters::Entry& m : *list) {
            DictionaryPop::EnemyEntry e;
            e.key = std::string(m.key);
            e.show_name = std::string(m.show_name);
            e.description = std::string(m.description);
            e.scene = std::string(m.scene);
            e.range = m.range;
            e.heal_from_attack = m.heal_from_attack;
            e.elements = m.elements;
            e.element_resistance = m.element_resistance;
            for (const auto& [b, _] : m.buffs) e.buffs.emplace_back(b);
            for (std::string_view i : m.immune) e.immune.emplace_back(i);
            for (const Monsters::Skin& k : m.skins)
                e.skins.push_back({std::string(k.name), std::string(k.scene), static_cast<double>(k.price)});
            // A kind listed twice (a boss that is also a rare monster) has one entry.
            if (std::none_of(out.begin(), out.end(), [&](const auto& o) { return o.key == e.key; })) out.push_back(std::move(e));
        }
    return out;
}

}  // namespace

// The returned reference can be assigned to replace the source of monsters. The change takes
// effect at the next build_tables; popups already filled keep their entries, and an empty function
// gives an empty monster section.
std::function<std::vector<DictionaryPop::EnemyEntry>()>& DictionaryPop::enemy_source() {
    static std::function<std::vector<EnemyEntry>()> source = catalogue_entries;
    return source;
}

// follow_link takes this form apart again and cuts at the first separator after the prefix, so a
// section name must not contain the separator. The format has to change in both places together.
std::string DictionaryPop::link(std::string_view section, std::string_view key) {
    return std::string(PREFIX) + std::string(section) + std::string(SEPARATOR) + std::string(key);
}

// Lays out the tabs, the list and the page, then fills the tables. Entry buttons are not made
// here: they need lock states and names, which build_list reads when the popup opens.
DictionaryPop::DictionaryPop(std::string name) : Pop(std::move(name)) {
    title_label()->set_text("MAGIC_DICTIONARY");
    auto* tabs = content()->make_child<engine::HBoxContainer>("Tabs");
    tabs->set_alignment(engine::BoxContainer::Alignment::Center);
    for (std::string_view s : SECTIONS) {
        std::string caption(s);
        // The parameter is unsigned char because toupper is undefined for negative values, which a
        // plain char can hold.
        std::transform(caption.begin(), caption.end(), caption.begin(), [](unsigned char c) { return std::toupper(c); });
        auto* t = tabs->make_child<engine::Button>(caption, "Tab");
        t->set_toggle_mode(true);
        t->set_focus_mode(engine::FocusMode::None);
        t->set_custom_minimum_size({150.0f, 40.0f});
        // The handler keeps its own copy of the section name, as it runs long after this loop.
        const std::string section(s);
        t->pressed.connect(this, [this, section] { show_tab(section); });
        tabs_.push_back(t);
    }
    auto* body = content()->make_child<engine::HBoxContainer>("Body");
    body->set_v_size_flags(engine::kSizeExpandFill);
    body->add_theme_constant_override("separation", 14);
    list_scroll_ = body->make_child<engine::ScrollContainer>("List");
    list_scroll_->set_custom_minimum_size({240.0f, 420.0f});
    list_ = list_scroll_->make_child<engine::VBoxContainer>("Entries");
    list_->set_h_size_flags(engine::kSizeExpandFill);
    list_->add_theme_constant_override("separation", static_cast<int>(list_separation_));
    auto* right = body->make_child<engine::VBoxContainer>("Right");
    right->set_custom_minimum_size({560.0f, 0.0f});
    stage_ = right->make_child<engine::Control>("Stage");
    stage_->set_custom_minimum_size({560.0f, 170.0f});
    stage_->set_mouse_filter(engine::MouseFilter::Ignore);
    light_ = stage_->make_child<engine::Panel>("Light");
    light_->set_mouse_filter(engine::MouseFilter::Ignore);
    // Centred on the stage: 220 + 120 / 2 = 280 is half of 560, and 25 + 120 / 2 = 85 is half of
    // 170. The icon below has the same centre, so a change of the stage size means moving both.
    light_->set_position({220.0f, 25.0f});
    light_->set_size({120.0f, 120.0f});
    light_->set_visible(false);
    figure_ = stage_->make_child<engine::TextureRect>(0, "Figure");
    figure_->set_expand(true);
    figure_->set_stretch(engine::TextureRect::Stretch::KeepAspectCentered);
    figure_->set_nearest_filter(true);
    figure_->set_position({200.0f, 10.0f});
    figure_->set_size({160.0f, 160.0f});
    figure_->set_mouse_filter(engine::MouseFilter::Ignore);
    icon_ = stage_->make_child<engine::TextureRect>(0, "Icon");
    icon_->set_expand(true);
    icon_->set_stretch(engine::TextureRect::Stretch::KeepAspectCentered);
    icon_->set_nearest_filter(true);
    icon_->set_size({80.0f, 80.0f});
    icon_->set_position({240.0f, 45.0f});
    icon_->set_mouse_filter(engine::MouseFilter::Ignore);
    auto* bar = right->make_child<engine::HBoxContainer>("SkinBar");
    bar->set_alignment(engine::BoxContainer::Alignment::Center);
    skin_bar_ = bar;
    auto* left = bar->make_child<engine::Button>("<", "SkinLeft");
    // The arrows and the price are literal text, so they must not be looked up as translation
    // keys.
    left->set_auto_translate(false);
    left->set_focus_mode(engine::FocusMode::None);
    left->pressed.connect(this, [this] { step_skin(-1); });
    buy_ = bar->make_child<engine::Button>("", "Buy");
    buy_->set_auto_translate(false);
    buy_->set_focus_mode(engine::FocusMode::None);
    buy_->set_icon(engine::textures().load("art/currencies/ruby.png"));
    buy_->set_icon_size({24.0f, 24.0f});
    buy_->pressed.connect(this, [this] { buy_skin_pressed(); });
    auto* right_step = bar->make_child<engine::Button>(">", "SkinRight");
    right_step->set_auto_translate(false);
    right_step->set_focus_mode(engine::FocusMode::None);
    right_step->pressed.connect(this, [this] { step_skin(1); });
    skin_bar_->set_visible(false);
    text_ = right->make_child<engine::RichTextLabel>("", "Text");
    text_->set_scroll_active(true);
    text_->set_v_size_flags(engine::kSizeExpandFill);
    text_->meta_clicked.connect(this, [this](const std::string& l) { follow_link(l); });

    confirm_ = make_child<ConfirmPop>("Confirm");
    confirm_->accept_cancel = true;
    // Runs when the player confirms, so the monster and skin are looked up afresh from the current
    // selection. Nothing is bought if the entry is gone, the last price check failed or the
    // payment is refused.
    confirm_->on_confirm.connect(this, [this] {
        const EnemyEntry* e = enemy(current_key_);
        if (!e || !can_afford_) return;
        auto it = std::find_if(current_skins_.begin(), current_skins_.end(), [&](const auto& s) { return s.first == current_skin_; });
        if (it == current_skins_.end()) return;
        // The amount is negative because cost is given the change to apply. Payment comes before
        // the purchase is recorded, so a refusal leaves the skin locked.
        if (!svc().currencies.cost("ruby", -it->second.price)) return;
        svc().skins.purchase(e->key, current_skin_);
        // Redraws the same look with step 0: now that it is purchased it is selected, loses its
        // silhouette and hides the buy button.
        show_monster(*e, 0);
        svc().sound_player.play_sfx("purchase");
    });
    build_tables();
}

DictionaryPop::~DictionaryPop() = default;

void DictionaryPop::enter_tree() {
    Pop::enter_tree();
    // Registered here and not in the constructor, because the input handler belongs to the tree's
    // Gui and there is no tree before this point.
    engine::Gui::of(*tree()).add_unhandled_input(this, [this](const engine::InputEvent& ev) { return on_key(ev); });
}

// Returns true just for the two keys it acts on. A hidden popup or one without a selection leaves
// them to others.
bool DictionaryPop::on_key(const engine::InputEvent& ev) {
    if (!is_visible_in_tree() || current_key_.empty()) return false;
    const engine::ActionMap& map = engine::action_map();
    if (map.is_press(ev, "ui_up", true)) move(-1);
    else if (map.is_press(ev, "ui_down", true)) move(1);
    else return false;
    return true;
}

// Rebuilds the key tables from the services. Pointers returned by enemy lead into enemies_ and are
// invalid after this call.
void DictionaryPop::build_tables() {
    Services& s = svc();
    enemies_.clear();
    traits_.clear();
    relics_.clear();
    if (enemy_source())
        for (EnemyEntry& e : enemy_source()()) {
            const Row* r = monster_row(e.key);
            // Monsters of later timelines are left out altogether, not shown as locked: timeline 2
            // is dropped at ascension 1 and kept at ascension 2. A monster without a configuration
            // row reads as timeline 0.
            if (number_of(r, "timeline") > s.ascensions.ascension) continue;
            enemies_.push_back(std::move(e));
        }
    for (const SkillBoostRow& row : s.skill_boosts.all().rows())
        if (!s.skill_boosts.hide_in_dict(row.key)) traits_.push_back(row.key);
    for (const Relics::RelicRow& r : s.relics.all_relics())
        if (!s.relics.hide_in_dict(r.key)) relics_.push_back(r.key);
    // Materials follow the relics in the same list, so the third section holds both; relic_text
    // tells them apart by looking for a relic row.
    for (const Relics::MaterialRow& m : s.relics.all_materials())
        if (!s.relics.hide_in_dict(m.key)) relics_.push_back(m.key);
}

// Null also for a monster that exists in the catalogue but was left out by its timeline.
const DictionaryPop::EnemyEntry* DictionaryPop::enemy(std::string_view key) const {
    auto it = std::find_if(enemies_.begin(), enemies_.end(), [&](const EnemyEntry& e) { return e.key == key; });
    return it == enemies_.end() ? nullptr : &*it;
}

// Monsters and relics keep their table order, while traits are sorted on every call. Any name
// other than the first two sections is treated as relics.
std::vector<std::string> DictionaryPop::section_keys(std::string_view section) const {
    std::vector<std::string> keys;
    if (section == SECTIONS[0]) {
        for (const EnemyEntry& e : enemies_) keys.push_back(e.key);
    } else if (section == SECTIONS[1]) {
        keys = traits_;
        const SkillBoosts& t = svc().skill_boosts;
        // A stable sort keeps traits that compare equal in table order, so the list does not
        // shuffle between openings.
        std::stable_sort(keys.begin(), keys.end(), [&](const std::string& a, const std::string& b) { return t.sort_boosts(a, b); });
    } else {
        keys = relics_;
    }
    return keys;
}

// Entries without a display name fall back to their key in capitalized form, passed through the
// translation as well.
std::string DictionaryPop::entry_name(std::string_view section, std::string_view key) const {
    if (section == SECTIONS[0]) {
        const EnemyEntry* e = enemy(key);
        return e && !e->show_name.empty() ? engine::tr(e->show_name) : engine::tr(ScreenText::capitalize_key(key));
    }
    if (section == SECTIONS[1]) {
        const SkillBoostRow* row = svc().skill_boosts.row(key);
        std::string name = row && !row->show_name.empty() ? engine::tr(row->show_name) : engine::tr(ScreenText::capitalize_key(key));
        // The placeholder is filled with the translated meta, or removed when the trait has none,
        // so it never shows up in the list.
        return ScreenText::replace_all(name, "{name}", row && !row->meta.empty() ? engine::tr(row->meta) : std::string());
    }
    const Relics& relics = svc().relics;
    // A material's name comes translated, with its source filled in.
    if (relics.material_row(key)) return relics.material_name(key);
    const std::string shown = relics.show_name(key);
    // A display name equal to the key is treated as no name at all and gets the capitalized key
    // instead.
    std::string name = shown.empty() || shown == key ? engine::tr(ScreenText::capitalize_key(key)) : engine::tr(shown);
    const Relics::MaterialRow* m = relics.material_row(key);
    return ScreenText::replace_all(name, "{name}", m && !m->meta.empty() ? engine::tr(m->meta) : std::string());
}

// A section that is not built yet gives a shared empty list, so callers can loop without a check.
const std::vector<ListButton*>& DictionaryPop::buttons(std::string_view section) const {
    static const std::vector<ListButton*> none;
    auto it = buttons_.find(section);
    return it == buttons_.end() ? none : it->second;
}

ListButton* DictionaryPop::button(std::string_view section, std::string_view key) const {
    for (ListButton* b : buttons(section))
        if (b->key == key) return b;
    return nullptr;
}

// Refreshes everything that can have changed since the last opening: the relic tab's lock, the
// entries' locks and dots, and the page.
void DictionaryPop::pop() {
    Pop::pop();
    Services& s = svc();
    const bool relic = s.global_tree.relic();
    tabs_[2]->set_disabled(!relic);
    tabs_[2]->set_text(relic ? std::string("RELICS") : std::string(C::LOCKED));
    // All sections are built, not just the visible one, because links may lead to any of them.
    // Each build leaves its own section current, so show_tab must follow to return to the
    // monsters.
    for (std::string_view section : SECTIONS) build_list(section);
    show_tab(SECTIONS[0]);
    // A tween left from an earlier opening would go on writing the icon's position alongside the
    // new one.
    if (float_) float_->kill();
    float_ = engine::create_tween(this);
    float_->set_loops(0);
    // The icon moves for 2 seconds from Y_START to Y_END and for 3 seconds back. It ends where it
    // began, so a repeat starts without a jump. Just y is written; x is read back each time.
    float_->tween_property<float>([this](float y) { icon_->set_position({icon_->position().x, y + 145.0f}); }, Y_START, Y_END, 2.0)
        .set_trans(engine::TransitionType::Sine)
        .set_ease(engine::EaseType::InOut);
    float_->tween_property<float>([this](float y) { icon_->set_position({icon_->position().x, y + 145.0f}); }, Y_END, Y_START, 3.0)
        .set_trans(engine::TransitionType::Sine)
        .set_ease(engine::EaseType::InOut);
    skin_bar_->set_visible(false);
}

// With clear the old page is blanked first, which also makes select redraw an entry that was
// already current. follow_link passes false and chooses its own entry afterwards.
void DictionaryPop::show_tab(std::string_view section, bool clear) {
    if (clear) clear_shown();
    current_type_ = std::string(section);
    // Pressed states are set without a signal, since the pressed signal of a tab calls this
    // method.
    for (std::size_t i = 0; i < tabs_.size(); ++i) tabs_[i]->set_pressed_no_signal(SECTIONS[i] == section);
    build_list(section);
}

// Buttons are made once for each key and reused later; the lock and the dot are updated on every
// call. It ends by selecting the first open entry, so a caller that wants another one must select
// it afterwards.
void DictionaryPop::build_list(std::string_view section) {
    Services& s = svc();
    MagicDictionary& codex = s.magic_dictionary;
    current_type_ = std::string(section);
    current_keys_ = section_keys(section);
    std::vector<ListButton*>& list = buttons_[std::string(section)];
    const bool test = s.test.test();
    for (const std::string& key : current_keys_) {
        ListButton* b = button(section, key);
        if (!b) {
            b = list_->make_child<ListButton>(entry_name(section, key), "Entry");
            b->key = key;
            b->type = std::string(section);
            b->set_toggle_mode(true);
            b->set_focus_mode(engine::FocusMode::None);
            b->set_h_size_flags(engine::kSizeExpandFill);
            b->set_auto_translate(false);
            // The handler reads the key and section from the button itself, so it works whichever
            // section is current when it runs.
            b->pressed.connect(this, [this, b] {
                if (b->type != current_type_) show_tab(b->type);
                select(b->key);
            });
            list.push_back(b);
        }
        const bool unlocked = test || codex.unlocked(section, key);
        b->disable(!unlocked);
        // The entry is dereferenced just when the codex reports it unlocked; the order of the
        // conditions guards that. In test mode everything is open and dotted without a lookup.
        b->show_dot(test || (unlocked && !codex.entry(section, key)->read));
    }
    // The buttons of all sections are children of one container, so those of the other sections
    // have to be hidden.
    for (auto& [name, entries] : buttons_)
        for (ListButton* b : entries) b->set_visible(name == section);
    // The first entry that is not "????".
    for (std::size_t i = 0; i < current_keys_.size(); ++i) {
        ListButton* b = button(section, current_keys_[i]);
        if (b && !b->disabled()) {
            select(current_keys_[i]);
            scroll_to(i, true);
            break;
        }
    }
}

// Blanks the page but keeps current_key_. Without cleared_, selecting that same key again would
// return early and leave the page empty.
void DictionaryPop::clear_shown() {
    figure_->set_texture(0);
    figure_->set_visible(false);
    text_->set_text("");
    icon_->set_texture(0);
    light_->set_visible(false);
    cleared_ = true;
}

// Marks the entry as read, draws its page and presses its button. Both clicks and key moves end
// here.
void DictionaryPop::select(std::string_view key) {
    ListButton* b = button(current_type_, key);
    if (key == current_key_ && !cleared_) {
        // A click on a toggle button that is already pressed releases it, so the press is
        // restored.
        if (b) b->set_pressed_no_signal(true);
        return;
    }
    current_key_ = std::string(key);
    clear_shown();
    Services& s = svc();
    s.magic_dictionary.read(current_type_, key);
    if (b) b->show_dot(false);
    skin_bar_->set_visible(false);
    text_->scroll_to_top();
    if (current_type_ == SECTIONS[0]) {
        // Set before show_monster, which finds the look to display by this name.
        current_skin_ = s.skins.current(key);
        if (const EnemyEntry* e = enemy(key)) show_monster(*e, 0);
    } else if (current_type_ == SECTIONS[1]) {
        show_trait(key);
    } else {
        show_relic(key);
    }
    // Both key and section are compared, because two sections may use the same key. Every other
    // button is released, so the list acts as a radio group.
    for (auto& [_, entries] : buttons_)
        for (ListButton* other : entries) other->set_pressed_no_signal(other->key == key && other->type == current_type_);
    cleared_ = false;
}

// Draws one look of a monster, step places away from the current one. A step of 0 redraws the
// current look; 1 and -1 are the arrows.
void DictionaryPop::show_monster(const EnemyEntry& e, int step) {
    Services& s = svc();
    current_skins_.clear();
    // Place 0 is the monster's base look, known by an empty name. It is also the fallback when the
    // current name is not in the list.
    current_skins_.emplace_back("", Skin{"", e.scene, 0.0});
    for (const Skin& k : e.skins) current_skins_.emplace_back(k.name, k);
    auto at = std::find_if(current_skins_.begin(), current_skins_.end(), [&](const auto& p) { return p.first == current_skin_; });
    int i = at == current_skins_.end() ? 0 : static_cast<int>(at - current_skins_.begin());
    const int n = static_cast<int>(current_skins_.size());
    // Wraps in both directions. With 3 looks, a step of -1 from place 0 gives -1 % 3 = -1, then
    // (-1 + 3) % 3 = 2; the added n is needed because the remainder of a negative number is
    // negative in C++.
    i = ((i + step) % n + n) % n;
    skin_bar_->set_visible(n > 1);
    const auto& [look, skin] = current_skins_[static_cast<std::size_t>(i)];
    current_skin_ = look;
    const bool bought = s.skins.purchased(e.key, look);
    // Browsing to an owned look puts it in use at once. A look that is not owned is just
    // previewed, as a black figure with its price on the button.
    if (bought) s.skins.select(e.key, look);
    buy_->set_visible(!bought);
    buy_->set_text(s.global.number(skin.price));
    // A skin without a scene of its own uses the monster's scene.
    figure_->set_texture(engine::textures().load(picture_of(skin.scene.empty() ? e.scene : skin.scene, e.key)));
    figure_->set_self_modulate(bought ? engine::colors::kWhite : engine::colors::kBlack);
    figure_->set_visible(true);
    text_->set_text(HandleMeta::bold_links(monster_text(e)));
}

// The section is checked too, since a key of another section might also name a monster.
void DictionaryPop::step_skin(int d) {
    if (const EnemyEntry* e = enemy(current_key_); e && current_type_ == SECTIONS[0]) show_monster(*e, d);
}

void DictionaryPop::buy_skin_pressed() {
    auto it = std::find_if(current_skins_.begin(), current_skins_.end(), [&](const auto& p) { return p.first == current_skin_; });
    // The base look is not for sale.
    if (it == current_skins_.end() || it->first.empty()) return;
    const double price = it->second.price;
    // Kept in a member because the confirmation arrives later, and its handler refuses when this
    // was false. The dialog opens either way, with the shortage added to its message.
    can_afford_ = svc().currencies.can_afford_purchase(price);
    confirm_->set_title(ScreenText::fill_one(engine::tr("BUY"), engine::tr("SKIN")));
    std::string message = ScreenText::format(
        engine::tr("BUY_HINT"),
        {Util::add_color_and_bold(engine::format_text("%d %s", {static_cast<long long>(std::llround(price)), engine::tr("RUBY")})),
         italic(engine::tr("SKIN"))});
    if (!can_afford_) message += "\n" + Util::add_color(italic(engine::tr("INSUFFICIENT_RUBY")));
    confirm_->set_message(message);
    confirm_->init();
    confirm_->pop();
}

// Collects the page as lines and joins them at the end; an empty line makes a gap. Combat traits
// come from the catalogue entry, while difficulty, loot and flags come from the configuration row,
// which may be missing and then reads as zeros.
std::string DictionaryPop::monster_text(const EnemyEntry& e) const {
    Services& s = svc();
    const Row* r = monster_row(e.key);
    std::vector<std::string> lines;
    lines.push_back(italic(entry_name(SECTIONS[0], e.key)));
    lines.emplace_back();
    if (const double t = number_of(r, "timeline"); t > 0) lines.push_back(engine::tr("UNLOCK_TIMELINE") + number_bold(t));
    // Difficulty is stored from 0 and shown from 1, so a stored 4 reads as 5.
    lines.push_back(ScreenText::fill_one(engine::tr("UNLOCK_AT_REACH_DIFFICULTY"), number_bold(number_of(r, "difficulty") + 1)));
    const bool ranged = flag_of(r, "ranged");
    std::string attack = ScreenText::fill_one(engine::tr("ATTACK_TYPE_DETAIL"), engine::tr(ranged ? "RANGED" : "MELEE"));
    if (ranged) attack += " " + ScreenText::fill_one(engine::tr("HIT_RANGE_DETAIL"), number_bold(e.range));
    lines.push_back(attack);
    auto element_names = [](const std::vector<Elements::E>& list) {
        std::string out;
        for (Elements::E el : list) out += Util::element_color(static_cast<int>(el), AllBoosts::element_name(el)) + " ";
        return out;
    };
    // A monster without elements is listed as Normal, so this line is never blank.
    std::vector<Elements::E> elements = e.elements.empty() ? std::vector<Elements::E>{Elements::E::Normal} : e.elements;
    lines.push_back(engine::tr("ELEMENTS_DETAIL") + element_names(elements));
    std::vector<Elements::E> resistant, vulnerable;
    // The sign decides the list: 0.5 goes to resistant and -0.5 to vulnerable. The size of the
    // value is not shown.
    for (const auto& [el, v] : e.element_resistance) (v > 0 ? resistant : vulnerable).push_back(el);
    lines.push_back(engine::tr("RESISTANT_TO_DETAIL") + (resistant.empty() ? engine::tr("NONE") : element_names(resistant)));
    lines.push_back(engine::tr("VULNERABLE_TO_DETAIL") + (vulnerable.empty() ? engine::tr("NONE") : element_names(vulnerable)));
    lines.emplace_back();
    lines.push_back(engine::tr("ENEMY_ATTRIBUTES"));
    const char* ground = flag_of(r, "floating") ? "FLOATING" : "GROUND";
    // The visible word is translated but the link carries the untranslated key, so the target does
    // not depend on the language.
    lines.push_back(Util::meta(engine::tr(ground), std::string(ground)));
    if (e.heal_from_attack) lines.push_back(Util::meta(engine::tr("ELEMENT_ABSORB"), std::string("ELEMENT_ABSORB")));
    for (const std::string& effect : e.immune) {
        const Effects::Row* row = Effects::find(effect);
        // An effect without a table row or display name is shown under its own key.
        const std::string name = row && !row->show_name.empty() ? std::string(row->show_name) : effect;
        lines.push_back(Util::meta(ScreenText::replace_all(engine::tr("IMMUNE_TO"), "{meta}", engine::tr(name)), name));
    }
    lines.emplace_back();
    std::string talent = Util::meta(engine::tr("TALENT"), std::string("TALENT")) + ":";
    if (e.buffs.empty()) talent += " " + engine::tr("NONE");
    for (const std::string& b : e.buffs) {
        const std::string name = MonsterManager::buff_name(b);
        talent += " " + Util::meta(engine::tr(name), name);
    }
    lines.push_back(talent);
    lines.emplace_back();
    // Kill records and material loot belong to the relic system and stay hidden until it is open;
    // random currency further down is shown regardless.
    if (s.global_tree.relic()) {
        const bool boss = flag_of(r, "boss");
        if (s.global_tree.record_enemy()) {
            const int kills = s.magic_dictionary.get_count(MagicDictionary::ENEMIES, e.key);
            const int upper = Relics::current_upper(kills, boss);
            // The count is capped at the current goal: 120 kills with a goal of 100 read as
            // 100/100.
            lines.push_back(engine::format_text("%s (%s/%s)", {engine::tr("RECORD_PROGRESS"), std::to_string(std::min(kills, upper)),
                                                              std::to_string(upper)}));
        }
        const std::vector<std::string> materials = list_of(r, "materials");
        if (!materials.empty()) {
            // The chance is a fraction, turned into a whole percentage: 0.125 becomes 12.5 and
            // rounds to 13. The doubled percent sign prints a single one.
            std::string loot = engine::format_text(
                "%s %s%%", {engine::tr("LOOT_CHANCE"), number_bold(std::round(s.relics.drop_chance(e.key, boss) * 100.0))});
            for (const std::string& m : materials)
                loot += " " + italic(Util::meta(s.relics.material_name(m), link(SECTIONS[2], m)));
            lines.push_back(loot);
        }
        if (flag_of(r, "random_material")) lines.push_back(engine::tr("LOOT_RANDOM_MATERIAL"));
    }
    if (flag_of(r, "random_currency")) lines.push_back(engine::tr("LOOT_RANDOM_CURRENCY"));
    lines.emplace_back();
    lines.push_back(e.description.empty() ? std::string() : engine::tr(e.description));
    std::string out;
    // The line break goes before every line but the first, so the text has no trailing break.
    for (std::size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + lines[i];
    return out;
}

// Joins the trait's card with its requirements and conflicts. Named traits become links, so the
// player can walk from one to the next.
std::string DictionaryPop::trait_text(std::string_view key) const {
    const SkillBoosts& traits = svc().skill_boosts;
    const SkillBoostRow* t = traits.row(key);
    auto name = [&](std::string_view k) {
        return Util::meta("[b]" + Util::add_color(engine::tr(traits.boost_name(k)), std::nullopt, traits.boost_color(k)) + "[/b]",
                          link(SECTIONS[1], k));
    };
    std::vector<std::string> lines;
    lines.push_back(HandleMeta::bold_links(HeroBoosts::trait_card(nullptr, key, false).info));
    lines.emplace_back();
    lines.push_back(engine::tr("REQUIREMENT"));
    // Set by each kind of requirement found; if none sets it, the section says NONE and does not
    // end at its heading.
    bool any = false;
    if (t && !t->q_skills.empty()) {
        any = true;
        lines.push_back(engine::tr("REQUIRE_TRAIT"));
        const std::string& q = t->q_skills;
        // Two notations share this field. With a slash, the names stay on one line joined by
        // slashes and spaces are ignored, so "a / b" shows as a/b; without one, "a b" gives a line
        // for each name.
        if (q.find('/') != std::string::npos) {
            std::string joined, word;
            // As with the space in the other branch, the added slash flushes the last name.
            for (char c : q + "/") {
                if (c == '/') {
                    if (!word.empty()) joined += (joined.empty() ? "" : "/") + name(word);
                    word.clear();
                } else if (c != ' ') {
                    word += c;
                }
            }
            lines.push_back(joined);
        } else {
            std::string word;
            for (char c : q + " ") {
                if (c == ' ') {
                    if (!word.empty()) lines.push_back(name(word));
                    word.clear();
                } else {
                    word += c;
                }
            }
        }
    }
    if (t && !t->maxed_q_skills.empty()) {
        any = true;
        lines.push_back(engine::tr("REQUIRE_TRAIT_MAXED"));
        for (const std::string& k : t->maxed_q_skills) lines.push_back(name(k));
    }
    if (t && t->cost_more_mp) {
        any = true;
        lines.push_back(italic(engine::tr("REQUIRE_MAX_MP")));
    }
    if (t && t->level_required > 0) {
        any = true;
        lines.push_back(ScreenText::fill_one(engine::tr("HERO_LEVEL"), number_bold(t->level_required)));
    }
    if (std::find(SkillFactory::LAST_CHOICE.begin(), SkillFactory::LAST_CHOICE.end(), key) != SkillFactory::LAST_CHOICE.end()) {
        any = true;
        lines.push_back(engine::tr("LAST_CHOICE_REQ"));
    }
    if (!any) lines.push_back(engine::tr("NONE"));
    lines.emplace_back();
    // Unlike the requirements, conflicts have no NONE line; the heading is left out when there are
    // none.
    if (t && !t->conflicts.empty()) {
        lines.push_back(engine::tr("CONFLICTS"));
        for (const std::string& k : t->conflicts) lines.push_back(name(k));
        lines.emplace_back();
    }
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + lines[i];
    return out;
}

// A key with a relic row gives the relic page, and any other key is treated as a material.
std::string DictionaryPop::relic_text(std::string_view key) const {
    Relics& relics = svc().relics;
    // A link without its key. It is handed to the relic service for the materials it lists, and
    // must match what link produces or follow_link will not find the entry.
    const std::string prefix = std::string(PREFIX) + std::string(SECTIONS[2]) + std::string(SEPARATOR);
    if (const Relics::RelicRow* r = relics.relic_row(key)) {
        std::string text = relics.relic_info(key, true, false, true) + "\n\n";
        if (r->timeline > 0) text += engine::tr("UNLOCK_TIMELINE") + number_bold(r->timeline) + "\n";
        // Shown from 1, as on the monster page. Timeline and wave appear just when above 0.
        text += engine::tr("UNLOCK_AT_DIFFICULTY") + number_bold(r->difficulty + 1);
        if (r->wave > 0) text += "\n" + ScreenText::fill_one(engine::tr("REACH_WAVE"), number_bold(r->wave));
        text += "\n\n" + engine::tr("CRAFT_MATERIALS") + "\n" + relics.craft_materials_info(key, prefix, true);
        return text;
    }
    // A material's page points to monsters, so it gets the prefix of the first section.
    const std::string enemies = std::string(PREFIX) + std::string(SECTIONS[0]) + std::string(SEPARATOR);
    return relics.material_info(key, true, enemies, false);
}

void DictionaryPop::show_trait(std::string_view key) {
    Services& s = svc();
    const std::string icon = s.skill_boosts.icon(key);
    // A trait without an icon leaves the stage empty, as select has already cleared the previous
    // texture.
    if (!icon.empty()) icon_->set_texture(ScreenText::picture(icon));
    light_->add_theme_stylebox_override("panel", engine::StyleBox::flat(s.skill_boosts.boost_color(key).with_alpha(0.35f), 60.0f));
    light_->set_visible(true);
    text_->set_text(trait_text(key));
}

// Serves relics and materials alike; the tier colours the light behind the icon.
void DictionaryPop::show_relic(std::string_view key) {
    Relics& relics = svc().relics;
    icon_->set_texture(ScreenText::picture(relics.icon_texture(key)));
    light_->add_theme_stylebox_override("panel", engine::StyleBox::flat(Colors::tier_color(relics.tier(key)).with_alpha(0.35f), 60.0f));
    light_->set_visible(true);
    text_->set_text(relic_text(key));
}

void DictionaryPop::follow_link(std::string_view l) {
    // Links without the codex prefix, such as effects or the talent term, go to the general
    // handler.
    if (l.substr(0, PREFIX.size()) != PREFIX) {
        svc().global.handle_meta(l, Meta::DEFAULT);
        return;
    }
    const std::string_view rest = l.substr(PREFIX.size());
    const std::size_t cut = rest.find(SEPARATOR);
    // Without a separator there is no key to look up, so the link does nothing.
    if (cut == std::string_view::npos) return;
    const std::string section(rest.substr(0, cut));
    const std::string key(rest.substr(cut + SEPARATOR.size()));
    // Lists are built at opening; a section not built yet has no buttons to find.
    ListButton* b = button(section, key);
    if (!b) return;
    // A locked entry must not be opened through a link, so a notice with its name appears instead.
    if (b->disabled()) {
        std::string title;
        if (section == SECTIONS[1]) title = engine::tr(svc().skill_boosts.boost_name(key));
        else title = entry_name(section, key);
        svc().global.show_info(title, engine::tr("LOCKED"));
        return;
    }
    // This rebuilds the list and selects its first open entry, so the wanted key has to be
    // selected after it, not before.
    show_tab(section, false);
    select(key);
    // Searched after show_tab, because that call replaces current_keys_ with the keys of the
    // target section.
    auto at = std::find(current_keys_.begin(), current_keys_.end(), key);
    if (at == current_keys_.end()) return;
    const std::size_t index = static_cast<std::size_t>(at - current_keys_.begin());
    engine::run(this, [this, index]() -> engine::Task {
        // The short wait lets the scroll that build_list deferred for the first open entry start
        // before this one.
        co_await engine::wait(0.05);
        scroll_to(index, false);
    });
}

// Steps over locked entries in direction d and stops at the ends without wrapping. If the entries
// 3 and 4 are locked, moving down from 2 selects 5; with nothing open that way the selection
// stays.
void DictionaryPop::move(int d) {
    auto at = std::find(current_keys_.begin(), current_keys_.end(), current_key_);
    // A selection outside the list counts as the place before the first, so moving down starts at
    // entry 0 and moving up does nothing.
    int i = at == current_keys_.end() ? -1 : static_cast<int>(at - current_keys_.begin());
    const int n = static_cast<int>(current_keys_.size());
    for (i += d; i >= 0 && i < n; i += d) {
        ListButton* b = button(current_type_, current_keys_[static_cast<std::size_t>(i)]);
        if (b && !b->disabled()) {
            select(current_keys_[static_cast<std::size_t>(i)]);
            scroll_to(static_cast<std::size_t>(i), true);
            return;
        }
    }
}

// Slides the list so that the entry lies near the middle of the view. All rows are taken to be as
// high as the first one.
void DictionaryPop::scroll_to(std::size_t index, bool later) {
    const std::vector<ListButton*>& list = buttons(current_type_);
    const float height = list.empty() ? 32.0f : list.front()->combined_minimum_size().y;
    // With rows of 32, a gap of 4 and a view of 420, entry 10 gives 36 * 10 - 210 = 150. Entry 3
    // gives -102 and is held at 0, the top of the list.
    const float target = std::max(0.0f, (height + list_separation_) * static_cast<float>(index) - list_scroll_->size().y / 2.0f);
    auto slide = [this, target] {
        auto t = engine::create_tween(this);
        // Read when the slide starts, so a deferred slide begins from wherever the list is by
        // then; the target was fixed earlier.
        const float from = list_scroll_->scroll().y;
        t->tween_property<float>([this](float y) { list_scroll_->set_v_scroll(y); }, from, target, 0.1);
    };
    if (!later) {
        slide();
        return;
    }
    // The popup may be destroyed before the deferred call runs. The weak handle is checked first,
    // since slide itself holds a plain pointer.
    engine::Weak<DictionaryPop> self(this);
    engine::call_deferred([self, slide] {
        if (self.get()) slide();
    });
}

}  // namespace game

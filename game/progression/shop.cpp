/*
 * Runs the shop popup: opening it grants the platform's one-time pack when due and then shows the
 * day's reward. The reward fields and widgets are refilled from the wallet on opening and after
 * each claim. The keywords in the note carry the ids "1" and "2", which come back through
 * note_clicked.
 */
#include "game/progression/shop.hpp"

#include <algorithm>
#include <cmath>

#include "engine/i18n/translations.hpp"
#include "engine/os/os.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/resources/texture_table.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "engine/ui/texture_rect.hpp"
#include "game/core/currencies.hpp"
#include "game/core/global.hpp"
#include "game/core/notifications.hpp"
#include "game/core/test.hpp"
#include "game/core/util.hpp"
#include "game/progression/shops.hpp"
#include "game/services.hpp"

namespace game {

Shop::Shop() : Pop("Shop") {
    auto* reward = content()->make_child<engine::HBoxContainer>("Reward");
    reward->set_alignment(engine::BoxContainer::Alignment::Center);
    reward->add_theme_constant_override("separation", 8);
    reward_icon_ = reward->make_child<engine::TextureRect>(0u, "Icon");
    reward_icon_->set_custom_minimum_size({40.0f, 40.0f});
    reward_icon_->set_expand(true);
    reward_icon_->set_stretch(engine::TextureRect::Stretch::KeepAspectCentered);
    reward_icon_->set_nearest_filter(true);
    reward_label_ = reward->make_child<engine::Label>("", "Amount");
    reward_label_->set_auto_translate(false);
    claim_button_ = content()->make_child<engine::Button>("", "Claim");
    claim_button_->set_custom_minimum_size({160.0f, 44.0f});
    claim_button_->set_focus_mode(engine::FocusMode::None);
    claim_button_->pressed.connect(this, [this] { claim(); });
    note_label_ = content()->make_child<engine::RichTextLabel>("", "Note");
    note_label_->set_fit_content(true);
    note_label_->set_custom_minimum_size({420.0f, 0.0f});
    note_label_->meta_clicked.connect(this, [this](const std::string& id) { note_clicked(id); });
}

void Shop::pop() {
    // Returning here keeps the pack and the reward untouched while the popup is still changing.
    if (changing()) return;
    Pop::pop();
    title_label()->set_text(engine::tr("SHOP"));
    note_label_->set_text(note_text());
    gain_buy_game_pack();
    init_daily_reward();
}

// The Steam check comes first, so a Steam build gets its own pack whatever the system is.
std::string Shop::pack_name() {
    if (svc().global.is_steam()) return "Steam_pack";
    const std::string os = engine::os().os_name();
    if (os == "Android") return "Android_pack";
    if (os == "iOS") return "iOS_pack";
    return {};
}

// The name is recorded before the ruby is added, so is_purchased already answers true for anything
// that reacts to the new balance. A platform without a pack returns before anything is recorded.
bool Shop::gain_buy_game_pack() {
    const std::string name = pack_name();
    if (name.empty()) return false;
    Services& s = svc();
    if (s.shops.is_purchased(name)) return false;
    s.shops.append(name);
    s.currencies.modify("ruby", GAME_PURCHASE_RUBY);
    s.notifications.emit(engine::tr("GAME_PURCHASE_PACK_HINT"));
    // The pack must never be granted twice: it is written at once.
    s.global.save_all();
    return true;
}

// Copies the wallet's daily state into the public fields and from there into the widgets. The
// amount is cut to a whole number, so 12.9 shows as 12.
void Shop::init_daily_reward() {
    Currencies& wallet = svc().currencies;
    claim_disabled = wallet.daily_claimed();
    claim_text = engine::tr(claim_disabled ? "CLAIMED" : "CLAIM");
    daily_key = wallet.daily();
    for (const Currencies::Reward& r : wallet.REWARDS) {
        if (r.key != daily_key) continue;
        const double amount = wallet.shop_amount(r.key, r.shop_amount);
        amount_text = engine::tr(r.show_name) + "\u00d7" + std::to_string(static_cast<long long>(std::trunc(amount)));
        reward_icon_->set_texture(engine::textures().load(r.icon));
    }
    reward_label_->set_text(amount_text);
    claim_button_->set_text(claim_text);
    claim_button_->set_disabled(claim_disabled);
}

// The display is refilled whether or not the claim paid, so the button follows the wallet in both
// cases.
bool Shop::claim() {
    const bool paid = svc().currencies.claim_daily();
    init_daily_reward();
    return paid;
}

std::string Shop::note_text() const {
    std::string text = engine::tr("SHOPKEEPER_NOTE");
    auto put = [&text](std::string_view from, std::string to) {
        // The search resumes behind the inserted text, so a replacement that contained its own
        // placeholder could not loop.
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    };
    put("{shopkeeper}", Util::meta(engine::tr("SHOPKEEPER"), "1"));
    put("{return}", Util::meta(engine::tr("RETURN"), "2"));
    return text;
}

// Keeps the latest distinct ids in click order, no more than MATCH holds. An id clicked again
// moves to the end: "2", "1", "2" leaves "1", "2", which matches. The line is printed only in a
// debug build.
void Shop::note_clicked(std::string_view id) {
    auto it = std::find(clicks_.begin(), clicks_.end(), id);
    if (it != clicks_.end()) clicks_.erase(it);
    else clicks_.emplace_back(id);
    while (clicks_.size() > MATCH.size()) clicks_.erase(clicks_.begin());
    if (clicks_.size() == MATCH.size() && std::equal(clicks_.begin(), clicks_.end(), MATCH.begin()) &&
        svc().global.debug_build)
        svc().test.p("the shopkeeper will be back");
}

}  // namespace game

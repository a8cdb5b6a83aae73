#include "game/progression/shop.hpp"

#include <algorithm>
#include <cmath>

#include "engine/i18n/translations.hpp"
#include "engine/os/os.hpp"
#include "game/core/currencies.hpp"
#include "game/core/global.hpp"
#include "game/core/notifications.hpp"
#include "game/core/test.hpp"
#include "game/core/util.hpp"
#include "game/progression/shops.hpp"
#include "game/services.hpp"

namespace game {

Shop::Shop() : engine::Node("Shop") {}

void Shop::pop() {
    gain_buy_game_pack();
    init_daily_reward();
}

std::string Shop::pack_name() {
    if (svc().global.is_steam()) return "Steam_pack";
    const std::string os = engine::os().os_name();
    if (os == "Android") return "Android_pack";
    if (os == "iOS") return "iOS_pack";
    return {};
}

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

void Shop::init_daily_reward() {
    Currencies& wallet = svc().currencies;
    claim_disabled = wallet.daily_claimed();
    claim_text = engine::tr(claim_disabled ? "CLAIMED" : "CLAIM");
    daily_key = wallet.daily();
    for (const Currencies::Reward& r : wallet.REWARDS) {
        if (r.key != daily_key) continue;
        const double amount = wallet.shop_amount(r.key, r.shop_amount);
        amount_text = engine::tr(r.show_name) + "\u00d7" + std::to_string(static_cast<long long>(std::trunc(amount)));
    }
}

bool Shop::claim() {
    const bool paid = svc().currencies.claim_daily();
    init_daily_reward();
    return paid;
}

std::string Shop::note_text() const {
    std::string text = engine::tr("SHOPKEEPER_NOTE");
    auto put = [&text](std::string_view from, std::string to) {
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    };
    put("{shopkeeper}", Util::meta(engine::tr("SHOPKEEPER"), "1"));
    put("{return}", Util::meta(engine::tr("RETURN"), "2"));
    return text;
}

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

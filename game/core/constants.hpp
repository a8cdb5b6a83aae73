#pragma once
#include <array>
#include <span>
#include <string_view>

#include "engine/math/vec2.hpp"

// Shared constants of the whole game. Never instanced: a namespace of constexpr values and one
// function.
namespace game::C {

// Kinds of anything that can be hit; every stat block carries one.
enum class TYPE { CASTLE, HERO, MONSTER, BOSS, MOB };

// Tier weights, for every draw of a rarity tier by weight.
inline constexpr int WEIGHT_NORMAL = 20;
inline constexpr int WEIGHT_RARE = 14;
inline constexpr int WEIGHT_EPIC = 10;
inline constexpr int WEIGHT_LEGENDARY = 6;

// Exact and case-sensitive on purpose: stored tiers are upper case, anything else is common.
constexpr int weight(std::string_view tier) {
    if (tier == "LEGENDARY") return WEIGHT_LEGENDARY;
    if (tier == "EPIC") return WEIGHT_EPIC;
    if (tier == "RARE") return WEIGHT_RARE;
    return WEIGHT_NORMAL;
}

// Wave-reward card weights.
inline constexpr int BIG = 2;
inline constexpr double NORMAL_WEIGHT = 1.0;
inline constexpr double BIG_WEIGHT = 0.3;
inline constexpr double SCROLL_WEIGHT = 0.3;
inline constexpr double SWIPE_WEIGHT = 0.3;
inline constexpr double LV_WEIGHT = 0.1;
inline constexpr double RELIC_WEIGHT = 0.05;
inline constexpr double HERO_WEIGHT = 20;

// Scales, limits and timings.
inline constexpr int NUMBER_SCALER = 10;
inline constexpr int TOUCH_DAMAGE_SCALE = NUMBER_SCALER / 5;
inline constexpr int CASTLE_SHAKE_MAX = 10;
inline constexpr int TO_BATTLE_TIME_SCALE = 3;
inline constexpr double LOGO_HIDING = 0.5;
inline constexpr int EXPAND_ON_MOBILE = 8;
inline constexpr int INFINITE_MAX = 100;
inline constexpr double TREE_SCALE = 0.8;
inline constexpr double BAR_CLAMP = 0.02;
inline constexpr double PERCENT_DAMAGE_MIN = 0.05;
inline constexpr int REDUCED_COUNT = 20;
inline constexpr double FREEZE_CHANCE = 0.2;
inline constexpr double STUN_CHANCE = 0.5;
inline constexpr double SPLIT_DAMAGE = 0.4;
inline constexpr int UPGRADE_BATCH = 10;
inline constexpr engine::Vec2 POP_SIZE_SMALL{660.0f, 500.0f};

// Fixed texts.
inline constexpr std::string_view MOUSE_NAME = "Swipe";
inline constexpr std::string_view TEAM = "SYNERGY";
inline constexpr std::string_view SKILL_TREE = "TRAIT";
inline constexpr std::string_view LOCKED = "????";
inline constexpr std::string_view ALL_POWER_UP = "ALL_SKILL_POWER";
inline constexpr std::string_view TERMS_AND_POLICY = "TERMS";
inline constexpr bool SHOW_TERMS = true;

// Links opened in the browser or put into texts. They are build settings: a build for a store
// or a community gives its own addresses at configure time (-DTOLVANE_..._LINK=\"https://...\");
// the defaults are the game's own pages and lead to no one else's service. Only http and https
// addresses are ever opened (engine::Os::open_url).
#ifdef TOLVANE_CHAT_LINK
inline constexpr std::string_view CHAT_LINK = TOLVANE_CHAT_LINK;
#else
inline constexpr std::string_view CHAT_LINK = "https://tolvane.game/chat";
#endif
#ifdef TOLVANE_FORUM_LINK
inline constexpr std::string_view FORUM_LINK = TOLVANE_FORUM_LINK;
#else
inline constexpr std::string_view FORUM_LINK = "https://tolvane.game/forum";
#endif
// How the credits name the two community places.
#ifdef TOLVANE_CHAT_NAME
inline constexpr std::string_view CHAT_NAME = TOLVANE_CHAT_NAME;
#else
inline constexpr std::string_view CHAT_NAME = "Tolvane Chat";
#endif
#ifdef TOLVANE_FORUM_NAME
inline constexpr std::string_view FORUM_NAME = TOLVANE_FORUM_NAME;
#else
inline constexpr std::string_view FORUM_NAME = "Tolvane Forum";
#endif
#ifdef TOLVANE_TERMS_LINK
inline constexpr std::string_view TERMS = TOLVANE_TERMS_LINK;
#else
inline constexpr std::string_view TERMS = "https://tolvane.game/terms";
#endif
#ifdef TOLVANE_POLICY_LINK
inline constexpr std::string_view POLICY = TOLVANE_POLICY_LINK;
#else
inline constexpr std::string_view POLICY = "https://tolvane.game/privacy";
#endif

// Every save carries AUTHOR_TAG under AUTHOR; an import is accepted only with the same tag.
inline constexpr std::string_view AUTHOR = "author";
inline constexpr std::string_view AUTHOR_TAG = "tolvan";

// Preset terrain seeds, used for nine maps in ten.
inline constexpr std::array<unsigned long long, 10> MAP_SEEDS = {
    2488649500ULL, 396598654ULL,  427785983ULL,  3060521701ULL, 4024746543ULL,
    2017424583ULL, 655642381ULL,  1727282488ULL, 1641736193ULL, 1272870162ULL,
};

// Loading hints; number 9 was retired.
inline constexpr std::array<std::string_view, 12> HINTS = {
    "GAME_HINT_1",  "GAME_HINT_2",  "GAME_HINT_3",  "GAME_HINT_4",  "GAME_HINT_5",  "GAME_HINT_6",
    "GAME_HINT_7",  "GAME_HINT_8",  "GAME_HINT_10", "GAME_HINT_11", "GAME_HINT_12", "GAME_HINT_13",
};

// The automatic wave-reward choice: a setting (also the research that unlocks it) and the reward
// keys it prefers, best first. The row order is the default order of the player's auto order.
struct AutoChooseRow {
    std::string_view setting;
    std::array<std::string_view, 4> rewards;
    int reward_count;
    constexpr std::span<const std::string_view> preferred() const { return {rewards.data(), std::size_t(reward_count)}; }
};
inline constexpr std::array<AutoChooseRow, 7> AUTO_CHOOSE = {{
    {"auto_choose_hero", {"hero"}, 1},
    {"auto_choose_relics", {"relic"}, 1},
    {"auto_choose_coin", {"hero_coin_big", "hero_coin"}, 2},
    {"auto_choose_repair", {"repair"}, 1},
    {"auto_choose_paper", {"paper_big", "paper"}, 2},
    {"auto_choose_xp", {"lv_big", "lv", "exp_big", "exp"}, 4},
    {"auto_choose_gold", {"gold_big", "gold"}, 2},
}};

// Curves from which flying icons and the full-screen swipe effect pick one at random.
enum class TRANS { LINEAR, SINE, CIRC, BACK };
enum class EASE { EASE_OUT, EASE_IN };
inline constexpr std::array<TRANS, 4> TRANS_ALL = {TRANS::LINEAR, TRANS::SINE, TRANS::CIRC, TRANS::BACK};
inline constexpr std::array<EASE, 2> EASE_ALL = {EASE::EASE_OUT, EASE::EASE_IN};

}  // namespace game::C

/*
 * Holds the release notes as a fixed in-memory table that the change log popup pages through. The
 * table is built once and handed out by reference, and empty answers from that same table.
 */
#include "game/ui/change_log.hpp"

namespace game::ChangeLog {

// Order is meaning here: index 0 is the page the popup opens first, so a new version goes at the
// front. In each entry the title comes first, and a "*" in a note is shown as a dot by the popup.
const std::vector<Entry>& LOG() {
    // Built on the first call and kept until the program ends, so references to it stay valid. The
    // entries are string views: they may point at literals like these, but a temporary string
    // would leave them dangling.
    static const std::vector<Entry> log = {
        {"[i]v1.1.3[/i]",
         "* Save slots: play up to four games side by side, and move a game between machines as text.",
         "* Importing a save text checks it thoroughly and never grows past a safe size.",
         "* Deleting the slot you are playing starts it as a new game.",
         "* The leaderboard shows your new best score right after a run.",
         "* New change log and credits screens in the settings."},
        {"[i]v1.1.2[/i]",
         "* Task board: idle heroes earn rewards in real time, now also while a popup is open.",
         "* Relic workshop: pinned relics stay charged for every run.",
         "* Fixed: the reward cards could show twice after a fast double tap."},
        {"[i]v1.1.1[/i]",
         "* Research tree: upgrade-all buys the cheapest affordable nodes first.",
         "* The codex marks unread entries with a red dot.",
         "* Seasons follow the days in the town; winter covers the buildings in snow.",
         "* Fixed: a boss killed by a swipe did not count for its achievement."},
        {"[i]v1.1.0[/i]",
         "* Ascension: reach wave 200 and beat the sin bosses to start a new timeline.",
         "* Badges with permanent boosts for every sin defeated.",
         "* Automation: research lets reward cards choose themselves and runs restart on their own.",
         "* Half speed while a finished wave is cleared, when you keep that setting on."},
        {"[i]v1.0.2[/i]",
         "* The wish pool in the town pays a daily wish.",
         "* Faster start-up: the data tables load once.",
         "* Fixed: the castle's emergency repair could be used twice in one wave."},
        {"[i]v1.0.1[/i]",
         "* Team synergies show in a panel during battles.",
         "* Bigger font option for phones and tablets.",
         "* Fixed: the damage panel kept the last run's heroes."},
        {"[i]v1.0.0[/i]",
         "* First full release: three portals, forty skills, buildings, statues and hero summons.",
         "* Difficulty levels 1 to 10 and the game modes Boss Rush, Level Limited and Infinite."},
        {"[i]v0.9.0[/i]",
         "* First public beta. Thank you for playing and for every report!"},
    };
    return log;
}

// Calling this first also builds the table.
bool empty() { return LOG().empty(); }

}  // namespace game::ChangeLog

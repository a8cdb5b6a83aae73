/*
 * Sends developer text line by line through the test service: a start banner with the release
 * notes, a listing of hero boosts, and the totals of a random stake simulation. The two listings
 * need the services to be there; the simulation runs without them and then returns its figures
 * unprinted. The notes come from the callback stored in the object, so it has to be set before the
 * banner is printed.
 */
#include "game/devtools/print_on_start.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/util/random.hpp"
#include "game/combat/heroes.hpp"
#include "game/core/global.hpp"
#include "game/core/test.hpp"
#include "game/services.hpp"

namespace game {

void PrintOnStart::print_on_start() const {
    const Services& s = svc();
    if (!s.global.debug()) return;
    s.test.p(START);
    if (release_notes_) {
        const std::vector<std::string> notes = release_notes_();
        if (!notes.empty()) {
            s.test.p(CHANGELOG);
            for (const std::string& line : notes) s.test.p(line);
        }
    }
    s.test.p(END);
}

void PrintOnStart::show_additional_boosts() const {
    const Services& s = svc();
    s.test.p("");
    s.test.p("=== additional boosts of heroes ===");
    for (const Heroes::HeroRow& row : s.heroes.HEROES) {
        s.test.p("==" + row.key + "==");
        std::string list = "[";
        for (const std::string& b : s.heroes.additional_boosts(row.key)) list += (list.size() > 1 ? ", " : "") + b;
        s.test.p(list + "]");
    }
    s.test.p("");
}

// The stake is added before the draw changes it, so the first step always counts 1. Draws of 0.8,
// 0.8, 0.1 and anything give stakes 1, 2, 4, 2: sum 9, mean 2.25. The same seed repeats the run.
PrintOnStart::DiceRun PrintOnStart::dice_test(std::uint64_t seed, int steps) const {
    engine::Random random;
    random.set_seed(seed);
    DiceRun run;
    int stake = 1, streak = 0;
    for (int i = 0; i < steps; ++i) {
        run.sum += stake;
        streak = stake == DICE_CAP ? streak + 1 : 0;
        run.longest_at_cap = std::max(run.longest_at_cap, streak);
        const double r = random.randf();
        // Integer halving turns 1 into 0, and doubling could never leave 0 again, hence the floor
        // of 1.
        if (r < 0.3) stake = std::max(1, stake / 2);
        else if (r > 0.7) stake = std::min(DICE_CAP, stake * 2);
    }
    run.mean = steps > 0 ? run.sum / steps : 0.0;
    if (has_services()) {
        char line[128];
        std::snprintf(line, sizeof line, "%.0f %f %d", run.sum, run.mean, run.longest_at_cap);
        svc().test.p(line);
    }
    return run;
}

PrintOnStart::DiceRun PrintOnStart::dice_test() const {
    const auto now = std::chrono::system_clock::now().time_since_epoch().count();
    return dice_test(static_cast<std::uint64_t>(now));
}

}  // namespace game

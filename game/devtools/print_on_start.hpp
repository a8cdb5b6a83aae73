#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include <string>
#include <vector>

namespace game {

// The start print of debug runs (a banner around the newest release notes) and two developer
// printouts that are run by hand.
class PrintOnStart {
public:
    static constexpr std::string_view START = "========Start Printing========";
    static constexpr std::string_view CHANGELOG = "======Changelog======";
    static constexpr std::string_view END = "========End   Printing========";

    // The lines of the newest change-log entry, its title first; empty when the log has none.
    using ReleaseNotes = std::function<std::vector<std::string>()>;

    // Where the newest release notes come from; none gives no notes.
    void set_release_notes(ReleaseNotes source) { release_notes_ = std::move(source); }

    // Only in a debug build with its debug display on: the banner, the newest notes, the end line.
    void print_on_start() const;

    // Developer printout: every catalogue hero's additional boosts.
    void show_additional_boosts() const;

    // A stake that halves below 0.3, doubles above 0.7 and otherwise stays, 1 to CAP, over STEPS
    // draws; printed as one line and returned for whoever runs it.
    static constexpr int DICE_STEPS = 1000000;
    static constexpr int DICE_CAP = 256;
    struct DiceRun {
        double sum = 0.0;
        double mean = 0.0;
        int longest_at_cap = 0;
    };
    DiceRun dice_test(std::uint64_t seed, int steps = DICE_STEPS) const;
    DiceRun dice_test() const;

private:
    ReleaseNotes release_notes_;
};

}  // namespace game

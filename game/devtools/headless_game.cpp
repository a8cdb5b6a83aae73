/*
 * Plays the game without a window, one fixed frame per step(). The constructor prepares the random
 * sources and the clock, then the services, the scenes and the players, and finally asks for the
 * main scene; from there the tree runs the game as it is stepped. Callers step until a failed
 * load, an exit request or their own limit, and may call finish() to go through the quit sequence.
 * The seed, the clock and the message queue are engine-wide, so two of these games must not live
 * at the same time.
 */
#include "game/devtools/headless_game.hpp"

#include <cstdio>

#include "engine/audio/audio_device.hpp"
#include "engine/core/message_queue.hpp"
#include "engine/i18n/translations.hpp"
#include "engine/os/os.hpp"
#include "engine/util/random.hpp"
#include "game/battle/auto_player.hpp"
#include "game/battle/difficulty.hpp"
#include "game/battle/main_scene.hpp"
#include "game/core/global.hpp"
#include "game/core/main_loader.hpp"
#include "game/core/scene_loader.hpp"
#include "game/devtools/spending_player.hpp"
#include "game/services.hpp"

namespace game {

// The clocks of a seeded game: its date starts where the seed puts it and moves on with the
// frames played, whatever the wall clock does, so a replay reads the same times.
class HeadlessGame::Clock : public engine::Os {
public:
    explicit Clock(double start) : start_(start) {}
    double unix_time() const override { return start_ + seconds(); }
    // The engine's tick count in milliseconds; never 0, which the run timer reads as unset.
    double ticks_msec() const { return 1.0 + static_cast<double>(frames_) * 1000.0 / 60.0; }
    // Time stands still between steps: 60 calls move unix_time() on by one second and ticks_msec()
    // from 1 to 1001.
    void advance() { ++frames_; }

private:
    double seconds() const { return static_cast<double>(frames_) / 60.0; }
    double start_;
    long frames_ = 0;
};

// The same seed gives the same date. Day 31 and second 3600, for example, give 1 February, 01:00
// UTC; the last possible moment is day 364 at 23:59:59, so the date stays within the year.
double HeadlessGame::start_time(std::uint64_t seed) {
    const std::uint64_t h = engine::hash64(seed);
    const double day = static_cast<double>(h % 365);
    const double second = static_cast<double>((h >> 16) % 86400);
    return SEEDED_YEAR + day * 86400.0 + second;
}

HeadlessGame::HeadlessGame(Options options) : seeded_(options.seed.has_value()) {
    engine::message_queue().clear();
    if (options.seed) {
        // Seeds and clock must be in place before the services are made, or anything drawn or read
        // during their construction would differ between replays.
        engine::global_random().set_seed(*options.seed);
        engine::set_entropy_seed(*options.seed);
        auto clock = std::make_unique<Clock>(start_time(*options.seed));
        // The engine takes ownership of the clock; clock_ remains as a plain pointer for advancing
        // it.
        clock_ = clock.get();
        engine::set_os(std::move(clock));
    }
    StoreSettings store;
    // The option can turn the store build on but not off: a default that is already true stays
    // true.
    store.store_build = store.store_build || options.store;
    services_ = std::make_unique<Services>(tree_, store);
    if (clock_) services_->difficulty.set_ticks([clock = clock_] { return clock->ticks_msec(); });
    register_main_scene();
    MainLoader::register_scenes();
    player_ = tree_.root()->make_child<AutoPlayer>();
    if (options.spend) {
        spender_ = tree_.root()->make_child<SpendingPlayer>();
        player_->set_town_errands([spender = spender_] { return spender->shopping(); });
    }
    (void)services_->global.back_to_main(false);
}

HeadlessGame::~HeadlessGame() {
    // The services go first, while the clock is still installed, because the difficulty's tick
    // function holds a pointer to it.
    services_.reset();
    engine::message_queue().clear();
    if (clock_) engine::set_os(nullptr);
    if (seeded_) engine::clear_entropy_seed();
}

void HeadlessGame::step() {
    // The clock moves before the tree, so code run in this frame reads the time of this frame.
    if (clock_) clock_->advance();
    tree_.step(FRAME);
    engine::audio().update(FRAME);
    ++frames_;
}

bool HeadlessGame::load_failed() const {
    // The cast gives null for any other scene, or for none, and that counts as not failed.
    const auto* loader = dynamic_cast<const SceneLoader*>(tree_.current_scene());
    return loader && loader->failed();
}

bool HeadlessGame::exit_requested() const { return services_->global.exit_requested(); }

void HeadlessGame::finish() {
    Global& hub = services_->global;
    hub.quit();
    // The quit sequence needs frames to run. The limit of 120, two game seconds, ends the wait
    // even if no exit request comes.
    for (int f = 0; f < 120 && !hub.exit_requested(); ++f) step();
}

std::string HeadlessGame::summary(long frames, double seconds) const {
    const AutoPlayer& p = *player_;
    // Speed is frames per second of the time passed in: 3600 frames in 12 seconds read as 300. A
    // time of zero gives 0 instead of a division by zero.
    const double fps = seconds > 0.0 ? static_cast<double>(frames) / seconds : 0.0;
    char head[256];
    std::snprintf(head, sizeof head,
                  "frames %ld, wave reached %d (best %d), runs %d started, %d ended, cards %d, gold earned %.0f, ",
                  frames, p.wave(), p.best_wave(), p.runs_started(), p.runs_ended(), p.cards_confirmed(),
                  p.gold_earned());
    std::string line = head;
    if (spender_) line += spender_->bought_text() + ", ";
    const engine::Translations& texts = engine::translations();
    char tail[96];
    std::snprintf(tail, sizeof tail, "missed texts %zu, %.0f frames per second",
                  texts.missed_lookups() + texts.absent_lookups(), fps);
    return line + tail;
}

}  // namespace game

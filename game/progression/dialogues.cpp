/*
 * Builds the story scripts as lists of translation keys with portrait paths, sides and offsets.
 * Small helpers turn a speaker and its keys into lines, and each accessor keeps its script in a
 * function static, built on the first call and handed out by reference for the rest of the run.
 * The ascension scripts come from one table, whose order fixes both the text keys and the boss
 * pictures.
 */
#include "game/progression/dialogues.hpp"

#include <array>
#include <string_view>

#include "game/core/constants.hpp"

namespace game::Dialogues {
namespace {

constexpr std::string_view KAI = "KAI";
constexpr std::string_view MAGE = "BLACK_HOLE_MAGE";

// The file name is the speaker's key in lower case, so "ICY" gives art/portraits/icy.png; the
// mage's file does not follow its key and is named outright. A new speaker needs a picture under
// that name.
std::string portrait(std::string_view speaker) {
    if (speaker == MAGE) return "art/portraits/blackhole.png";
    std::string file;
    for (char c : speaker) file += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return "art/portraits/" + file + ".png";
}

DialogueLine line(std::string_view name, std::string talk, bool right, engine::Vec2 offset = {}) {
    return DialogueLine{std::string(name), std::move(talk), right, portrait(name), offset, false};
}

// "KAI" and the mage take turns, left and right, "KAI" first.
DialogueScript alternating(const std::vector<std::string>& talks) {
    DialogueScript out;
    for (std::size_t i = 0; i < talks.size(); ++i) out.push_back(line(i % 2 ? MAGE : KAI, talks[i], i % 2 == 1));
    return out;
}

// Keys count from 1 to n inclusive, and the same speaker stands on the left throughout.
DialogueScript numbered(std::string_view speaker, std::string_view prefix, int n) {
    DialogueScript out;
    for (int i = 1; i <= n; ++i) out.push_back(line(speaker, std::string(prefix) + std::to_string(i), false));
    return out;
}

// The key names the boss picture; the offset shifts that picture to fit the dialogue box.
struct Sin {
    std::string_view key;
    engine::Vec2 offset;
};
constexpr std::array<Sin, 8> SINS = {{{"greed", {-50, -50}},
                                      {"envy", {-100, 0}},
                                      {"wrath", {-40, -40}},
                                      {"sloth", {-40, 10}},
                                      {"gluttony", {-40, -60}},
                                      {"lust", {-85, 0}},
                                      {"pride", {0, -40}},
                                      {"maou", {0, -40}}}};

}  // namespace

const DialogueScript& GAME_START() {
    static const DialogueScript s = {line("ICY", "START_GAME_TALK_1", false, {0, -20}),
                                     line("SPARKY", "START_GAME_TALK_2", true, {0, -20})};
    return s;
}

const DialogueScript& MYSTERIOUS_TALK() {
    static const DialogueScript s = {line("MYSTERIOUS_MAN", "MYSTERIOUS_MAN_TALK", false)};
    return s;
}

const DialogueScript& MYSTERIOUS_TALK_SAVE_THE_WORLD() {
    static const DialogueScript s = numbered("MYSTERIOUS_MAN", "MYSTERIOUS_TALK_SAVE_THE_WORLD_", 3);
    return s;
}

const DialogueScript& ASCENSION_START() {
    static const DialogueScript s = [] {
        // Five lines in turn: "KAI" has 1, 3 and 5, the mage 2 and 4.
        std::vector<std::string> talks;
        for (int i = 1; i <= 5; ++i) talks.push_back("ASCENSION_TALK_START_" + std::to_string(i));
        return alternating(talks);
    }();
    return s;
}

const DialogueScript& NEW_ASCENSION() {
    // The second and third keys are also used by NEW_WORLD, so a change to those texts shows in
    // both scripts.
    static const DialogueScript s = alternating({"NEW_ASCENSION_START", "NEW_WORLD_START_2", "NEW_WORLD_START_3"});
    return s;
}

const DialogueScript& NEW_WORLD_START() {
    static const DialogueScript s = alternating({"NEW_WORLD_1", "NEW_WORLD_2", "NEW_WORLD_3", "NEW_WORLD_4"});
    return s;
}

const DialogueScript& NEW_WORLD() {
    static const DialogueScript s = alternating({"NEW_WORLD_START_1", "NEW_WORLD_START_2", "NEW_WORLD_START_3"});
    return s;
}

// All eight scripts are built together on the first call, whichever sin is asked for.
const DialogueScript& ASCENSION(int sin) {
    static const std::array<DialogueScript, 8> scripts = [] {
        std::array<DialogueScript, 8> out;
        // The table position plus one is the number in the text key: n = 1 (envy) uses
        // ASCENSION_TALK_2_1 to ASCENSION_TALK_2_3. Reordering the table would pair bosses with
        // other texts. The speaker's name stays the locked placeholder, to match the silhouette.
        for (std::size_t n = 0; n < SINS.size(); ++n)
            for (int i = 1; i <= 3; ++i)
                out[n].push_back(DialogueLine{std::string(C::LOCKED),
                                              "ASCENSION_TALK_" + std::to_string(n + 1) + "_" + std::to_string(i), true,
                                              "art/bosses/boss_" + std::string(SINS[n].key) + ".png", SINS[n].offset,
                                              true});
        return out;
    }();
    static const DialogueScript none;
    // The range is checked before the subtraction, so 0 never turns into a huge index; sin 8 reads
    // scripts[7].
    return sin >= 1 && sin <= 8 ? scripts[static_cast<std::size_t>(sin - 1)] : none;
}

}  // namespace game::Dialogues

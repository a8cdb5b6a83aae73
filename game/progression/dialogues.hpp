#pragma once
#include <string>
#include <vector>

#include "engine/math/vec2.hpp"

namespace game {

// One line of a story dialogue: the speaker, the line, the portrait's side, picture and offset.
struct DialogueLine {
    std::string name;    // translation key of the speaker's name
    std::string talk;    // translation key of the line
    bool right = false;  // the portrait stands on the right
    std::string sprite;  // the speaker's portrait
    engine::Vec2 offset{0.0f, 0.0f};
    bool black = false;  // drawn as a black silhouette
};
using DialogueScript = std::vector<DialogueLine>;

// The story's dialogue scripts; their texts are translation data.
namespace Dialogues {

const DialogueScript& GAME_START();
const DialogueScript& MYSTERIOUS_TALK();
const DialogueScript& MYSTERIOUS_TALK_SAVE_THE_WORLD();
const DialogueScript& ASCENSION_START();
const DialogueScript& NEW_ASCENSION();
const DialogueScript& NEW_WORLD_START();
const DialogueScript& NEW_WORLD();
// The sin's part of the ascension cut-scene, 1 (greed) to 8 (maou); empty outside that range.
const DialogueScript& ASCENSION(int sin);

}  // namespace Dialogues
}  // namespace game

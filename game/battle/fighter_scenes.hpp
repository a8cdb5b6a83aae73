#pragma once
#include <string>
#include <vector>

namespace game {

struct FighterScene;

// The scenes of every hero, monster, boss, monster skin and minion, built from the shipped scene
// descriptions with their frames cut from the art: the roster, the wave composition and the
// summons make their fighters through these names. Never instanced.
namespace FighterScenes {

// Registers each catalogue scene that is not registered yet and returns the names it added. A
// kind without a description, or whose sprite the art manifest lacks, logs an error naming it
// and still gets a scene (a fighter without frames), so a run goes on.
std::vector<std::string> register_all();

// The error text of a description whose sheet has no frames; empty when it has them.
std::string missing_sprite(const FighterScene& scene);

}  // namespace FighterScenes
}  // namespace game

#pragma once
#include <string>
#include <variant>
#include <vector>

namespace game {

// A value a catalogue row writes onto a new skill: a flag, a number (whole-number fields take
// it whole), a text, a list of element numbers, or a list of keys (minions).
using SkillAttributeValue = std::variant<bool, double, std::string, std::vector<int>, std::vector<std::string>>;

struct SkillAttribute {
    std::string key;
    SkillAttributeValue value;
};

using SkillAttributes = std::vector<SkillAttribute>;

// How writing one attribute went.
enum class AttributeWrite { Written, Unknown, WrongType };

// Writes a value into a field of the matching type; a number goes into an integer field only when
// it is whole.
AttributeWrite write_attribute(bool& field, const SkillAttributeValue& value);
AttributeWrite write_attribute(int& field, const SkillAttributeValue& value);
AttributeWrite write_attribute(double& field, const SkillAttributeValue& value);
AttributeWrite write_attribute(std::string& field, const SkillAttributeValue& value);
AttributeWrite write_attribute(std::vector<int>& field, const SkillAttributeValue& value);
AttributeWrite write_attribute(std::vector<std::string>& field, const SkillAttributeValue& value);

}  // namespace game

/*
 * Puts a variant value into a typed field. Five overloads need an exact type match and share one
 * template, while the int overload converts from double, since the variant holds no int. A refused
 * value leaves the field as it was.
 */
#include "game/skills/skill_attribute.hpp"

#include <cmath>
#include <limits>

namespace game {
namespace {

template <class T>
AttributeWrite write_same(T& field, const SkillAttributeValue& value) {
    const T* v = std::get_if<T>(&value);
    if (!v) return AttributeWrite::WrongType;
    field = *v;
    return AttributeWrite::Written;
}

}  // namespace

AttributeWrite write_attribute(bool& field, const SkillAttributeValue& value) { return write_same(field, value); }
AttributeWrite write_attribute(double& field, const SkillAttributeValue& value) { return write_same(field, value); }
AttributeWrite write_attribute(std::string& field, const SkillAttributeValue& value) {
    return write_same(field, value);
}
AttributeWrite write_attribute(std::vector<int>& field, const SkillAttributeValue& value) {
    return write_same(field, value);
}
AttributeWrite write_attribute(std::vector<std::string>& field, const SkillAttributeValue& value) {
    return write_same(field, value);
}

AttributeWrite write_attribute(int& field, const SkillAttributeValue& value) {
    const double* v = std::get_if<double>(&value);
    // The range is tested before the cast, because converting an out-of-range double to int is
    // undefined. 3.0 is written as 3; 2.5, infinity and NaN give WrongType.
    if (!v || std::trunc(*v) != *v || std::fabs(*v) > std::numeric_limits<int>::max()) return AttributeWrite::WrongType;
    field = static_cast<int>(*v);
    return AttributeWrite::Written;
}

}  // namespace game

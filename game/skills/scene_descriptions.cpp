/*
 * Turns JSON text into fighter and bullet descriptions that are looked up by key. Small readers
 * check one field each and throw Bad; the loop over a file's entries catches it, records a problem
 * and goes on with the next entry. An entry reaches its map only once all of it has been read.
 * load() runs the four files through these readers, and shape_of() later turns a stored shape into
 * an engine shape.
 */
#include "game/skills/scene_descriptions.hpp"

#include <cmath>
#include <optional>
#include <stdexcept>

#include "engine/io/files.hpp"
#include "engine/physics/shape2d.hpp"
#include "engine/resources/resource_root.hpp"

namespace game {
namespace {

// Thrown inside one entry's reading only; the entry is skipped and the text becomes its problem.
struct Bad : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The reference points into the entry, so it must not outlive the parsed document.
const Json& field(const Json& entry, const char* name) {
    auto it = entry.find(name);
    if (it == entry.end()) throw Bad(std::string("no \"") + name + "\"");
    return *it;
}

// A missing optional name gives an empty string, but one that is present must still be a non-empty
// string, so "skill": "" is rejected even though "skill" may be left out.
std::string text(const Json& entry, const char* name, bool required = true) {
    auto it = entry.find(name);
    if (it == entry.end()) {
        if (required) throw Bad(std::string("no \"") + name + "\"");
        return {};
    }
    if (!it->is_string() || it->get_ref<const std::string&>().empty())
        throw Bad(std::string("\"") + name + "\" is not a name");
    return it->get<std::string>();
}

// The lowest value is itself allowed: with a lowest of 1.0, 1 passes and 0.5 throws.
double number(const Json& entry, const char* name, double lowest) {
    const Json& v = field(entry, name);
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < lowest)
        throw Bad(std::string("\"") + name + "\" is not a number of at least " + std::to_string(lowest));
    return v.get<double>();
}

SceneShape shape(const Json& entry, const char* name) {
    const Json& s = field(entry, name);
    if (!s.is_object()) throw Bad(std::string("\"") + name + "\" is not a shape");
    const std::string kind = text(s, "shape");
    SceneShape out;
    const std::string where = std::string("\"") + name + "\": ";
    try {
        if (kind == "circle") {
            out.kind = SceneShape::Kind::Circle;
            out.radius = number(s, "radius", 0.0);
        } else if (kind == "capsule") {
            out.kind = SceneShape::Kind::Capsule;
            out.radius = number(s, "radius", 0.0);
            out.height = number(s, "height", 0.0);
        } else if (kind == "rectangle") {
            const Json& size = field(s, "size");
            // Only the form is checked here; a zero or negative side is caught by the empty() test
            // below.
            if (!size.is_array() || size.size() != 2 || !size[0].is_number() || !size[1].is_number())
                throw Bad("\"size\" is not [x, y]");
            out.kind = SceneShape::Kind::Rectangle;
            out.size_x = size[0].get<double>();
            out.size_y = size[1].get<double>();
        } else {
            throw Bad("unknown shape \"" + kind + "\"");
        }
    } catch (const Bad& e) {
        // Puts the field's name in front of the inner message, so a missing radius in "hit" reads:
        // "hit": no "radius".
        throw Bad(where + e.what());
    }
    // number() lets a radius of 0 through, so this is where a shape that could not touch anything
    // is refused.
    if (out.empty()) throw Bad(where + "the shape has no size");
    return out;
}

// At least one animation is required. A missing "loop" keeps the struct's default of true, while
// "frames" and "fps" must be given.
Animations animations(const Json& entry) {
    const Json& all = field(entry, "animations");
    if (!all.is_object() || all.empty()) throw Bad("\"animations\" lists none");
    Animations out;
    for (const auto& [name, a] : all.items()) {
        if (!a.is_object()) throw Bad("animation \"" + name + "\" is not an object");
        SceneAnimation animation;
        try {
            const double frames = number(a, "frames", 1.0);
            // JSON numbers are read as doubles, so 3.0 is accepted as three frames and 2.5 is
            // refused before the cast could cut it to 2.
            if (frames != std::floor(frames)) throw Bad("\"frames\" is not a whole number");
            animation.frames = static_cast<int>(frames);
            animation.fps = number(a, "fps", 0.0);
        } catch (const Bad& e) {
            throw Bad("animation \"" + name + "\": " + e.what());
        }
        if (auto loop = a.find("loop"); loop != a.end()) {
            if (!loop->is_boolean()) throw Bad("animation \"" + name + "\": \"loop\" is not true or false");
            animation.loop = loop->get<bool>();
        }
        out.emplace(name, animation);
    }
    return out;
}

std::optional<Json> parse_object(std::string_view text, std::string_view source, std::vector<std::string>& problems) {
    // The false turns parse exceptions off: broken text comes back as a discarded value, which the
    // next test reports like any other document that is not an object.
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        problems.push_back(std::string(source) + ": not a JSON object of entries");
        return std::nullopt;
    }
    return doc;
}

// std::less<> lets the map be searched with a string_view without building a string. The pointer
// leads into the map, so it is good only while the map and that entry exist.
template <class T>
const T* find_in(const std::map<std::string, T, std::less<>>& m, std::string_view key) {
    auto it = m.find(key);
    return it == m.end() ? nullptr : &it->second;
}

}  // namespace

// The tests are negated so that a NaN size also counts as empty. A capsule needs only a radius:
// with height 0 it is just its two caps.
bool SceneShape::empty() const {
    switch (kind) {
        case Kind::Circle: return !(radius > 0.0);
        case Kind::Capsule: return !(radius > 0.0);
        case Kind::Rectangle: return !(size_x > 0.0 && size_y > 0.0);
        case Kind::None: break;
    }
    return true;
}

const SceneAnimation* FighterScene::animation(std::string_view name) const { return find_in(animations, name); }
const SceneAnimation* BulletScene::animation(std::string_view name) const { return find_in(animations, name); }

// Shared by heroes, minions and monsters, which differ only in the map they fill. Problems collect
// in problems_ over all calls, and one bad field or skin drops the whole fighter, not just that
// part.
void SceneDescriptions::read_fighters(std::map<std::string, FighterScene, std::less<>>& into, std::string_view text_in,
                                      std::string_view source) {
    auto doc = parse_object(text_in, source, problems_);
    if (!doc) return;
    for (const auto& [key, entry] : doc->items()) {
        try {
            if (!entry.is_object()) throw Bad("not an object");
            FighterScene f;
            f.key = key;
            f.scene = text(entry, "scene");
            f.sprite = text(entry, "sprite");
            f.skill = text(entry, "skill", false);
            f.animations = animations(entry);
            f.body = shape(entry, "body");
            f.seek = shape(entry, "seek");
            f.hit = shape(entry, "hit");
            if (auto skins = entry.find("skins"); skins != entry.end()) {
                if (!skins->is_object()) throw Bad("\"skins\" is not an object");
                for (const auto& [skin, s] : skins->items()) {
                    if (!s.is_object()) throw Bad("skin \"" + skin + "\" is not an object");
                    // Copied after the shapes and animations were read, so the skin inherits them
                    // and replaces only its key, scene and sprite. Skin "b" of entry "a" gets the
                    // key "a b".
                    FighterScene look = f;
                    look.key = key + " " + skin;
                    look.scene = text(s, "scene");
                    look.sprite = text(s, "sprite");
                    // The copy also holds the skins read before this one; without the clear they
                    // would nest inside each other.
                    look.skins.clear();
                    f.skins.emplace(skin, std::move(look));
                }
            }
            // Reached only when nothing above threw, so a bad entry leaves an earlier one with the
            // same key in place, while a good one replaces it.
            into.insert_or_assign(key, std::move(f));
        } catch (const Bad& e) {
            problems_.push_back(std::string(source) + ": entry \"" + key + "\": " + e.what());
        }
    }
}

void SceneDescriptions::read_heroes(std::string_view text, std::string_view source) {
    read_fighters(heroes_, text, source);
}
void SceneDescriptions::read_minions(std::string_view text, std::string_view source) {
    read_fighters(minions_, text, source);
}
void SceneDescriptions::read_monsters(std::string_view text, std::string_view source) {
    read_fighters(monsters_, text, source);
}

void SceneDescriptions::read_bullets(std::string_view text_in, std::string_view source) {
    auto doc = parse_object(text_in, source, problems_);
    if (!doc) return;
    for (const auto& [key, entry] : doc->items()) {
        try {
            if (!entry.is_object()) throw Bad("not an object");
            BulletScene b;
            b.key = key;
            b.scene = text(entry, "scene");
            b.sprite = text(entry, "sprite");
            b.kind = text(entry, "kind");
            b.hit = shape(entry, "hit");
            b.animations = animations(entry);
            // Read without number(), because that needs a lower bound and here 0 or any negative
            // value is valid: it means no timed end.
            const Json& t = field(entry, "free_time");
            if (!t.is_number()) throw Bad("\"free_time\" is not a number");
            b.free_time = t.get<double>();
            if (auto s = entry.find("settings"); s != entry.end()) {
                if (!s->is_object()) throw Bad("\"settings\" is not an object");
                // Kept as raw JSON; the contents are not checked here, only that it is an object.
                b.settings = *s;
            }
            bullets_.insert_or_assign(key, std::move(b));
        } catch (const Bad& e) {
            problems_.push_back(std::string(source) + ": entry \"" + key + "\": " + e.what());
        }
    }
}

SceneDescriptions SceneDescriptions::load() {
    SceneDescriptions out;
    using Reader = void (SceneDescriptions::*)(std::string_view, std::string_view);
    // Pairs each file with its reader so that one loop handles them all; a new kind of scene needs
    // a row here.
    const std::pair<std::string_view, Reader> files[] = {{HEROES, &SceneDescriptions::read_heroes},
                                                         {MINIONS, &SceneDescriptions::read_minions},
                                                         {MONSTERS, &SceneDescriptions::read_monsters},
                                                         {BULLETS, &SceneDescriptions::read_bullets}};
    for (const auto& [file, read] : files) {
        auto text = engine::read_text(engine::resource_path(file));
        if (!text) {
            // An unreadable file costs only its own entries. The others still load, so callers
            // learn of the failure through problems().
            out.problems_.push_back(std::string(file) + ": " + text.error().message);
            continue;
        }
        (out.*read)(*text, file);
    }
    return out;
}

// These lookups return nullptr for an unknown key, which is also what an entry skipped for a
// problem gives.
const FighterScene* SceneDescriptions::hero(std::string_view key) const { return find_in(heroes_, key); }
const FighterScene* SceneDescriptions::minion(std::string_view key) const { return find_in(minions_, key); }
const FighterScene* SceneDescriptions::monster(std::string_view key) const { return find_in(monsters_, key); }
const BulletScene* SceneDescriptions::bullet(std::string_view key) const { return find_in(bullets_, key); }

std::shared_ptr<engine::Shape2D> shape_of(const SceneShape& s) {
    switch (s.kind) {
        case SceneShape::Kind::Circle: return engine::Shape2D::circle(static_cast<float>(s.radius));
        case SceneShape::Kind::Rectangle:
            // The engine shape is built from half extents, so a size of 20 by 10 becomes {10, 5}.
            return engine::Shape2D::rectangle({static_cast<float>(s.size_x / 2.0), static_cast<float>(s.size_y / 2.0)});
        case SceneShape::Kind::Capsule:
            // The description's height is only the straight part, so both caps are added: height
            // 10 with radius 4 gives 18.
            return engine::Shape2D::capsule(static_cast<float>(s.radius), static_cast<float>(s.height + 2.0 * s.radius));
        case SceneShape::Kind::None: break;
    }
    return nullptr;
}

}  // namespace game

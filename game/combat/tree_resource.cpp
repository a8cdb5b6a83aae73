/*
 * Keeps a tree of slots as one JSON object and serves it in three ways. from_json checks and
 * repairs a stored document, init then marks the slots that belong to the current layout, and slot
 * and active_slots turn the marked ones into typed values. get and set reach single fields by path
 * name without checking values, while set_checked takes text, holds it against editable_fields and
 * writes through set. The choice lists in hints_ and types_ depend on type_, so rebuild_hints has
 * to run after each change of the type.
 */
#include "game/combat/tree_resource.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/io/files.hpp"
#include "engine/resources/resource_root.hpp"
#include "game/core/log.hpp"
#include "game/progression/global_tree_boosts.hpp"
#include "game/skills/skill_factory.hpp"

namespace game {
namespace {

constexpr std::string_view kPrefix = "slots/";

bool ends_with(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// A picture inside the resource tree: relative, no step up, no drive or backslash tricks.
bool icon_inside_resources(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find(':') != std::string_view::npos)
        return false;
    // Compares whole parts between slashes, so "icons/../a.png" is refused and "icons/a..b.png"
    // passes. On the last part end equals the path's size, which puts start past it and ends the
    // loop.
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return ends_with(path, ".png") || ends_with(path, ".jpg");
}

// set_checked splits on this comma and nothing is escaped, so a part must not contain one. An
// empty last part leaves a trailing comma: "boosts" and "" give "boosts,".
std::string join(const std::vector<std::string>& parts) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? "," : "") + parts[i];
    return out;
}

// A stored number clamped into [lo, hi]; a whole number when `whole`. Returns false when it was
// changed (or was no number, in which case the key is dropped).
bool clamp_number(Json& slot, std::string_view key, double lo, double hi, bool whole) {
    auto it = slot.find(key);
    if (it == slot.end()) return true;
    // Tested before the clamp, because NaN passes through std::clamp unchanged and casting it to
    // int is undefined. The erased key later reads as its default in read_slot.
    if (!it->is_number() || !std::isfinite(it->get<double>())) {
        slot.erase(std::string(key));
        return false;
    }
    const double v = it->get<double>();
    double fixed = std::clamp(v, lo, hi);
    // With bounds 1 and 100, 150 becomes 100 and 2.5 becomes 2, both reported as changed; 3.0 is
    // rewritten as the integer 3 and counts as unchanged.
    if (whole) fixed = std::floor(fixed);
    if (whole) *it = static_cast<int>(fixed);
    else *it = fixed;
    return fixed == v;
}

}  // namespace

const TreeResource::Types& TreeResource::NORMAL_TYPES() {
    // The empty pair makes a slot without a type legal; its value then has no choice list.
    static const Types types = {{"init_boosts", "boosts"}, {"additional_boosts", "boosts"}, {"", ""}};
    return types;
}

const TreeResource::Types& TreeResource::GLOBAL_TYPES() {
    static const Types types = {{"boosts", "boosts"}, {"", ""}};
    return types;
}

std::vector<std::string> TreeResource::value_choices() const {
    std::vector<std::string> out;
    if (type_ == GLOBAL) {
        for (std::string_view k : GlobalTreeBoosts::BOOSTS) out.emplace_back(k);
    } else {
        for (std::string_view k : SkillFactory::ALL_BOOSTS) out.emplace_back(k);
    }
    return out;
}

void TreeResource::rebuild_hints() {
    hints_.clear();
    // The tables are function-local statics, so the pointer stays valid across later type changes.
    types_ = type_ == GLOBAL ? &GLOBAL_TYPES() : &NORMAL_TYPES();
    std::vector<std::string> values = value_choices();
    std::sort(values.begin(), values.end());
    hints_["boosts"] = join(values);
    std::vector<std::string> type_names;
    for (const auto& [t, _] : *types_) type_names.push_back(t);
    hints_["type"] = join(type_names);
    hints_[""] = "";
}

// Stored slots stay as they are, even if the new lists do not offer their types or values. The
// lists are rebuilt before the signal so that listeners read the new ones.
void TreeResource::set_type(std::string_view t) {
    type_ = std::string(t);
    rebuild_hints();
    renew_tree.emit();
}

std::string TreeResource::get_hint(std::string_view group) {
    auto it = hints_.find(group);
    // The "" group is stored empty, so asking for it rebuilds each time and still returns "". An
    // unknown group also costs a rebuild but adds no entry, since find does not insert.
    if (it == hints_.end() || it->second.empty()) {
        rebuild_hints();
        it = hints_.find(group);
    }
    return it == hints_.end() ? std::string() : it->second;
}

bool TreeResource::in_keys(std::string_view node) const {
    return std::find(keys_.begin(), keys_.end(), node) != keys_.end();
}

void TreeResource::init(const std::vector<std::string>& names) {
    keys_ = names;
    for (const std::string& name : names)
        if (!slots_.contains(name)) slots_[name] = nullptr;
    // Null and empty slots are skipped: adding "active" would make them non-empty, and slot would
    // then report them as present.
    for (auto it = slots_.begin(); it != slots_.end(); ++it) {
        if (!it->is_object() || it->empty()) continue;
        (*it)["active"] = in_keys(it.key());
    }
    rebuild_hints();
}

std::optional<Json> TreeResource::get(std::string_view name) {
    if (!name.starts_with(kPrefix)) return std::nullopt;
    const std::string_view rest = name.substr(kPrefix.size());
    // The last slash splits off the field, so a node name may contain slashes: "slots/a/b/price"
    // is node "a/b" and field "price".
    const std::size_t slash = rest.rfind('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const std::string node(rest.substr(0, slash));
    const std::string field(rest.substr(slash + 1));
    // operator[] creates a missing entry, so reading can add a slot, and no signal is sent for it.
    // For a layout node the new slot holds "active": true and from then on counts as present, with
    // default values.
    Json& slot = slots_[node];
    if (!slot.is_object() || slot.empty()) slot = Json::object();
    slot["active"] = in_keys(node);
    auto it = slot.find(field);
    return it == slot.end() ? Json("") : *it;
}

bool TreeResource::set(std::string_view name, const Json& value) {
    if (!name.starts_with(kPrefix)) return false;
    const std::string_view rest = name.substr(kPrefix.size());
    const std::size_t slash = rest.rfind('/');
    if (slash == std::string_view::npos) return false;
    const std::string node(rest.substr(0, slash));
    const std::string field(rest.substr(slash + 1));
    Json& slot = slots_[node];
    // A new type means a different kind of slot: nothing of the old one applies.
    if (field == "type" || !slot.is_object()) slot = Json::object();
    slot[field] = value;
    changed.emit();
    return true;
}

// A key that is missing or holds another JSON type gets its default, so values that set stored
// unchecked can still be read. The int fields lose their fraction: a count of 2.7 reads as 2.
TreeResource::Slot TreeResource::read_slot(std::string_view node, const Json& s) {
    Slot out;
    out.node = std::string(node);
    auto text = [&](std::string_view key) {
        auto it = s.find(key);
        return it != s.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    auto flag = [&](std::string_view key) {
        auto it = s.find(key);
        return it != s.end() && it->is_boolean() && it->get<bool>();
    };
    auto number = [&](std::string_view key, double def) {
        auto it = s.find(key);
        return it != s.end() && it->is_number() ? it->get<double>() : def;
    };
    out.type = text("type");
    out.value = text("value");
    out.icon = text("icon");
    out.show_name = text("show_name");
    out.price = number("price", 1.0);
    out.count = static_cast<int>(number("count", 1.0));
    out.unlock_ascension = static_cast<int>(number("unlock_ascension", 0.0));
    out.keep_on_ascension = flag("keep_on_ascension");
    out.infinite = flag("infinite");
    out.important = flag("important");
    return out;
}

std::optional<TreeResource::Slot> TreeResource::slot(std::string_view node) const {
    auto it = slots_.find(node);
    if (it == slots_.end() || !it->is_object() || it->empty()) return std::nullopt;
    // A slot stored without "active" is absent to readers until init or get adds it.
    auto active = it->find("active");
    if (active == it->end() || !active->is_boolean() || !active->get<bool>()) return std::nullopt;
    return read_slot(node, *it);
}

std::vector<TreeResource::Slot> TreeResource::active_slots() const {
    std::vector<Slot> out;
    for (auto it = slots_.begin(); it != slots_.end(); ++it)
        if (auto s = slot(it.key())) out.push_back(std::move(*s));
    return out;
}

// A fault in the document as a whole returns null, while a fault in one slot skips or repairs just
// that slot. The tree type is settled first, since it decides which slot types and values are
// known. The result has no layout names until init is called.
std::unique_ptr<TreeResource> TreeResource::from_json(const Json& doc, std::string_view source) {
    const std::string where(source);
    if (!doc.is_object()) {
        log::error(where + ": a tree is a JSON object");
        return nullptr;
    }
    auto tree = std::make_unique<TreeResource>();
    if (auto t = doc.find("type"); t != doc.end()) {
        if (!t->is_string() || (*t != NORMAL && *t != GLOBAL)) {
            log::error(where + ": unknown tree type " + t->dump());
            return nullptr;
        }
        tree->type_ = t->get<std::string>();
    }
    // The constructor built the lists for a normal tree, so a stored "global" needs them rebuilt
    // before known_type reads types_.
    tree->rebuild_hints();
    auto stored = doc.find("slots");
    if (stored == doc.end()) return tree;
    if (!stored->is_object()) {
        log::error(where + ": \"slots\" is no object");
        return nullptr;
    }
    const std::vector<std::string> values = tree->value_choices();
    auto known_value = [&](const std::string& v) { return std::find(values.begin(), values.end(), v) != values.end(); };
    auto known_type = [&](const std::string& t) {
        return std::any_of(tree->types_->begin(), tree->types_->end(), [&](const auto& e) { return e.first == t; });
    };
    for (auto it = stored->begin(); it != stored->end(); ++it) {
        const std::string node = it.key();
        const std::string at = where + ": slot \"" + node + "\"";
        if (it->is_null()) {
            tree->slots_[node] = nullptr;
            continue;
        }
        if (!it->is_object()) {
            log::warning(at + " is no object; skipped");
            continue;
        }
        Json slot = *it;
        if (slot.empty()) {
            tree->slots_[node] = std::move(slot);
            continue;
        }
        auto type = slot.find("type");
        const std::string type_text = type != slot.end() && type->is_string() ? type->get<std::string>() : "";
        if (type != slot.end() && (!type->is_string() || !known_type(type_text))) {
            log::warning(at + ": unknown type " + type->dump() + "; skipped");
            continue;
        }
        // A missing or empty type passes without a look at the value. In a normal tree {"type":
        // "init_boosts"} alone is skipped here for having no value, while type "boosts" was
        // already refused above.
        if (!type_text.empty()) {
            auto value = slot.find("value");
            if (value == slot.end() || !value->is_string() || !known_value(value->get<std::string>())) {
                log::warning(at + ": " + (value == slot.end() ? std::string("no value") : "unknown key " + value->dump()) +
                             "; skipped");
                continue;
            }
        }
        if (auto icon = slot.find("icon"); icon != slot.end()) {
            if (!icon->is_string() || !icon_inside_resources(icon->get<std::string>())) {
                log::warning(at + ": icon " + icon->dump() + " is no picture inside the resources; dropped");
                slot.erase("icon");
            }
        }
        // A key that was no number has been erased by now, so the message names the default that
        // read_slot will use. An absent key gives no warning.
        if (!clamp_number(slot, "price", PRICE_MIN, PRICE_MAX, false))
            log::warning(at + ": price out of range; clamped to " + (slot.contains("price") ? slot["price"].dump() : "1"));
        if (!clamp_number(slot, "count", COUNT_MIN, COUNT_MAX, true))
            log::warning(at + ": count out of range; clamped to " + (slot.contains("count") ? slot["count"].dump() : "1"));
        if (!clamp_number(slot, "unlock_ascension", 0, UNLOCK_ASCENSION_MAX, true))
            log::warning(at + ": unlock_ascension out of range; clamped to " +
                         (slot.contains("unlock_ascension") ? slot["unlock_ascension"].dump() : "0"));
        // A dropped flag reads as false. A valid "active" is kept, but init overwrites it from the
        // layout.
        for (std::string_view key : {"keep_on_ascension", "infinite", "important", "active"}) {
            auto f = slot.find(key);
            if (f != slot.end() && !f->is_boolean()) {
                log::warning(at + ": " + std::string(key) + " is no true or false; dropped");
                slot.erase(std::string(key));
            }
        }
        if (auto name = slot.find("show_name"); name != slot.end() && !name->is_string()) {
            log::warning(at + ": show_name is no text; dropped");
            slot.erase("show_name");
        }
        tree->slots_[node] = std::move(slot);
    }
    return tree;
}

std::unique_ptr<TreeResource> TreeResource::load(std::string_view stem) {
    const std::string file = std::string(FOLDER) + std::string(stem) + ".json";
    const std::string path = engine::resource_path(file);
    if (path.empty()) {
        log::error(file + ": no tree path");
        return nullptr;
    }
    auto text = engine::read_text(path);
    if (!text) {
        log::error(file + ": " + text.error().message);
        return nullptr;
    }
    // With exceptions turned off, a syntax error yields a discarded value, which has to be tested
    // before use.
    Json doc = Json::parse(*text, nullptr, false);
    if (doc.is_discarded()) {
        log::error(file + ": not JSON");
        return nullptr;
    }
    return from_json(doc, file);
}

std::vector<std::string> TreeResource::layout_names(std::string_view type) {
    const std::string file = std::string(LAYOUT_FOLDER) + std::string(type) + ".json";
    const std::string path = engine::resource_path(file);
    auto text = path.empty() ? engine::Result<std::string>(engine::Error{"no layout path"}) : engine::read_text(path);
    if (!text) {
        log::error(file + ": " + text.error().message);
        return {};
    }
    const Json doc = Json::parse(*text, nullptr, false);
    std::vector<std::string> names;
    auto nodes = doc.is_object() ? doc.find("nodes") : doc.end();
    if (doc.is_discarded() || !doc.is_object() || nodes == doc.end() || !nodes->is_array()) {
        log::error(file + ": a layout lists its node names under \"nodes\"");
        return {};
    }
    for (const Json& n : *nodes) {
        // One entry that is no text discards the names read so far, so the caller gets the full
        // list or none.
        if (!n.is_string()) {
            log::error(file + ": node name " + n.dump() + " is no text");
            return {};
        }
        names.push_back(n.get<std::string>());
    }
    return names;
}

std::vector<TreeResource::EditableField> TreeResource::editable_fields() const {
    std::vector<std::string> nodes;
    for (auto it = slots_.begin(); it != slots_.end(); ++it)
        if (in_keys(it.key())) nodes.push_back(it.key());
    std::sort(nodes.begin(), nodes.end());
    auto hint = [this](std::string_view group) {
        auto it = hints_.find(group);
        return it == hints_.end() ? std::string() : it->second;
    };
    std::vector<EditableField> out;
    out.reserve(nodes.size() * 10);
    for (const std::string& node : nodes) {
        const Json& slot = slots_.at(node);
        const std::string type = slot.is_object() && slot.contains("type") && slot["type"].is_string()
                                     ? slot["type"].get<std::string>()
                                     : std::string();
        // The slot's type selects the list for its value: "init_boosts" leads to the group
        // "boosts" and its keys, while an empty or unknown type leaves the group empty and makes
        // the value free text.
        std::string value_group;
        for (const auto& [t, group] : *types_)
            if (t == type) value_group = group;
        const std::string base = std::string(kPrefix) + node + "/";
        const std::string values = hint(value_group);
        out.push_back({base + "type", FieldKind::Choice, hint("type")});
        out.push_back({base + "value", values.empty() ? FieldKind::Text : FieldKind::Choice, values});
        out.push_back({base + "icon", FieldKind::File, "*.png,*.jpg"});
        // These texts repeat the PRICE, COUNT and UNLOCK_ASCENSION limits. set_checked tests
        // against the constants but quotes the texts, so both must change together, and the comma
        // must stay followed by one space.
        out.push_back({base + "price", FieldKind::Real, "1, 100000000"});
        out.push_back({base + "count", FieldKind::Whole, "1, 100"});
        out.push_back({base + "unlock_ascension", FieldKind::Whole, "0, 5"});
        out.push_back({base + "keep_on_ascension", FieldKind::Switch, ""});
        out.push_back({base + "infinite", FieldKind::Switch, ""});
        out.push_back({base + "show_name", FieldKind::Text, ""});
        out.push_back({base + "important", FieldKind::Switch, ""});
    }
    return out;
}

// Each refusal returns before set is called, so a rejected text changes no slot and emits no
// signal.
std::optional<std::string> TreeResource::set_checked(std::string_view name, std::string_view text) {
    const std::vector<EditableField> fields = editable_fields();
    auto field = std::find_if(fields.begin(), fields.end(), [&](const EditableField& f) { return f.name == name; });
    if (field == fields.end())
        return "\"" + std::string(name) + "\" is no editable field of this tree (the list shows them)";
    const std::string shown = "\"" + std::string(text) + "\"";
    Json value;
    switch (field->kind) {
    case FieldKind::Choice: {
        bool found = false;
        std::size_t start = 0;
        // Running on while start equals the size lets an empty choice after a trailing comma
        // match: in "boosts," the comma is at 6, start becomes 7, and the empty piece there equals
        // an empty text, which clears the type.
        while (!found && start <= field->hint.size()) {
            const std::size_t end = std::min(field->hint.find(',', start), field->hint.size());
            found = std::string_view(field->hint).substr(start, end - start) == text;
            start = end + 1;
        }
        if (!found) return shown + " is not among the choices of " + std::string(name);
        value = std::string(text);
        break;
    }
    case FieldKind::File:
        if (!text.empty() && !icon_inside_resources(text))
            return shown + " is no .png or .jpg picture inside the resources";
        value = std::string(text);
        break;
    case FieldKind::Real:
    case FieldKind::Whole: {
        const bool whole = field->kind == FieldKind::Whole;
        // strtod needs a terminated string, which a string_view does not promise, and the copy
        // must outlive end.
        const std::string digits(text);
        char* end = nullptr;
        // strtod sets errno on a range error but does not reset it, so an old ERANGE would refuse
        // a good number.
        errno = 0;
        const double v = std::strtod(digits.c_str(), &end);
        // Two fields are of kind Whole, so the name's ending picks the range: 0 to 5 for
        // unlock_ascension, 1 to 100 for count.
        const double lo = whole ? (name.ends_with("unlock_ascension") ? 0 : COUNT_MIN) : PRICE_MIN;
        const double hi = whole ? (name.ends_with("unlock_ascension") ? UNLOCK_ASCENSION_MAX : COUNT_MAX) : PRICE_MAX;
        // The number must use up the whole text, so "12x" is refused, as is "2.5" for a count.
        if (digits.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(v) || (whole && v != std::floor(v)) ||
            v < lo || v > hi)
            return shown + " is no " + (whole ? "whole number" : "number") + " from " + field->hint.substr(0, field->hint.find(',')) +
                   " to " + field->hint.substr(field->hint.find(',') + 2);
        // Whole prices are kept as the tree files write them: without a fraction.
        if (whole || v == std::floor(v)) value = static_cast<std::int64_t>(v);
        else value = v;
        break;
    }
    case FieldKind::Switch:
        if (text != "true" && text != "false") return shown + " is neither true nor false";
        value = text == "true";
        break;
    case FieldKind::Text:
        value = std::string(text);
        break;
    }
    (void)set(name, value);
    // A slot written while authoring is one of the layout's.
    const std::string_view rest = name.substr(kPrefix.size());
    // Writing "type" has just cleared the slot, and without "active" the node would be absent to
    // readers. editable_fields has already confirmed that the node is in keys_.
    slots_[std::string(rest.substr(0, rest.rfind('/')))]["active"] = true;
    return std::nullopt;
}

// Null and inactive slots are written too, but keys_ is not, so a reloaded tree needs init again.
Json TreeResource::to_json() const { return Json{{"type", type_}, {"slots", slots_}}; }

}  // namespace game

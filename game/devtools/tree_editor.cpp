/*
 * Reads a tree file and either lists its editable fields or changes some of them. Both ways share
 * the loading steps, from text to JSON document to TreeResource to layout, and a step that fails
 * ends the run with a code and a message. The tree checks and holds the new values, while the file
 * is written from the original document, into which the touched nodes are copied.
 */
#include "game/devtools/tree_editor.hpp"

#include <memory>

#include "engine/io/files.hpp"
#include "game/combat/tree_resource.hpp"
#include "game/core/save_json.hpp"

namespace game {
namespace {

const char* kind_name(TreeResource::FieldKind k) {
    switch (k) {
    case TreeResource::FieldKind::Choice: return "one of";
    case TreeResource::FieldKind::File: return "file";
    case TreeResource::FieldKind::Real: return "number";
    case TreeResource::FieldKind::Whole: return "whole number";
    case TreeResource::FieldKind::Switch: return "true or false";
    case TreeResource::FieldKind::Text: return "text";
    }
    // Reached by a kind that the switch does not list.
    return "text";
}

// The stored value of a field as the list shows it: "" for a field the slot lacks.
std::string shown(const Json& slots, const std::string& name) {
    // A name must begin with "slots/"; what follows is split at its last slash, so a node may
    // contain slashes itself: "slots/a/b/damage" gives the node "a/b" and the field "damage".
    const std::string rest = name.substr(std::string("slots/").size());
    const std::string node = rest.substr(0, rest.rfind('/'));
    const std::string field = rest.substr(rest.rfind('/') + 1);
    auto slot = slots.find(node);
    if (slot == slots.end() || !slot->is_object()) return "\"\"";
    auto v = slot->find(field);
    return v == slot->end() ? "\"\"" : v->dump();
}

}  // namespace

TreeEditor::Outcome TreeEditor::run(const std::string& file, const Sets& sets) {
    Outcome out;
    auto fail = [&out](int code, std::string error) {
        out.code = code;
        out.error = std::move(error);
        return out;
    };
    const auto text = engine::read_text(file);
    if (!text) return fail(2, text.error().message);
    // With exceptions turned off, text that is not JSON comes back as a discarded value, which the
    // next line tests for.
    const Json doc = Json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return fail(2, file + " is no JSON tree file");
    std::unique_ptr<TreeResource> tree = TreeResource::from_json(doc, file);
    if (!tree) return fail(2, file + " is no tree file (see the error above)");
    // A tree that needed repairs on reading would lose what was repaired away if written back.
    const bool repaired = tree->to_json() != Json{{"type", doc.value("type", std::string(TreeResource::NORMAL))},
                                                  {"slots", doc.value("slots", Json::object())}};
    const std::vector<std::string> names = TreeResource::layout_names(tree->type());
    if (names.empty()) return fail(2, "the layout of the tree type \"" + tree->type() + "\" does not read");
    // Comes after the comparison above, which has to judge the tree just as it was read.
    tree->init(names);

    // Listing writes nothing, so a file that needed repairs may still be listed. The values come
    // from the document, as the file has them, and not from the repaired tree.
    if (sets.empty()) {
        std::string& o = out.output;
        o += file + ": a " + tree->type() + " tree, " + std::to_string(names.size()) + " nodes on its layout\n";
        for (const auto& [group, list] : tree->hints())
            if (!group.empty()) o += "choices \"" + group + "\": " + list + "\n";
        for (const TreeResource::EditableField& f : tree->editable_fields()) {
            o += f.name + " = " + shown(doc.value("slots", Json::object()), f.name) + "  (" + kind_name(f.kind);
            if (f.kind == TreeResource::FieldKind::Choice) {
                std::string group;
                // A choice field carries its whole choice list as its hint. If a named group has
                // the same list, the group's name is printed in its place, since the list already
                // stands at the top.
                for (const auto& [g, list] : tree->hints())
                    if (!g.empty() && list == f.hint) group = g;
                o += " \"" + (group.empty() ? f.hint : group) + "\"";
            } else if (!f.hint.empty()) {
                o += " " + f.hint;
            }
            o += ")\n";
        }
        return out;
    }

    if (repaired)
        return fail(2, file + " needed repairs on reading (see the warnings above); mend it by hand before editing it here");
    for (const auto& [name, value] : sets) {
        if (auto problem = tree->set_checked(name, value)) return fail(2, *problem);
        out.output += name + " = " + shown(tree->slots(), name) + "\n";
    }
    // The file as it was but for the slots written: the rest keeps its own spelling.
    Json written = doc;
    // Assigning a node by key needs an object here, so a missing or unfit "slots" is replaced by
    // an empty one.
    if (!written.contains("slots") || !written["slots"].is_object()) written["slots"] = Json::object();
    for (const auto& [name, value] : sets) {
        const std::string rest = name.substr(std::string("slots/").size());
        const std::string node = rest.substr(0, rest.rfind('/'));
        // The node is copied whole, with all sets already applied, so several sets on one node
        // just repeat the same copy.
        written["slots"][node] = tree->slots().at(node);
    }
    if (auto saved = engine::write_atomic(file, written.dump(1) + "\n"); !saved) return fail(1, saved.error().message);
    return out;
}

}  // namespace game

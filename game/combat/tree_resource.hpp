#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/signal.hpp"
#include "game/core/save_json.hpp"

namespace game {

// A tree of purchasable slots: a hero's trait tree ("normal") or the research tree ("global").
// It holds only the slots, keyed by the node names of the layout that shows the tree; where the
// nodes stand and how they link is the layout's. Stored as JSON: {"type": ..., "slots": {...}}.
//
// Every reader treats a slot that is null, empty or not "active" as absent.
class TreeResource {
public:
    static constexpr std::string_view NORMAL = "normal";
    static constexpr std::string_view GLOBAL = "global";
    // Tree files and layout node lists, under the resource root.
    static constexpr std::string_view FOLDER = "trees/";
    static constexpr std::string_view LAYOUT_FOLDER = "trees/layouts/";

    static constexpr double PRICE_MIN = 1.0;
    static constexpr double PRICE_MAX = 100000000.0;
    static constexpr int COUNT_MIN = 1;
    static constexpr int COUNT_MAX = 100;
    static constexpr int UNLOCK_ASCENSION_MAX = 5;

    // Slot type -> the choice list its "value" uses.
    using Types = std::vector<std::pair<std::string, std::string>>;
    static const Types& NORMAL_TYPES();
    static const Types& GLOBAL_TYPES();

    // A present slot as readers see it, absent keys at their defaults.
    struct Slot {
        std::string node;
        std::string type;
        std::string value;
        std::string icon;  // "" for none
        double price = 1.0;
        int count = 1;
        int unlock_ascension = 0;
        bool keep_on_ascension = false;
        bool infinite = false;
        bool important = false;
        std::string show_name;
    };

    TreeResource() { rebuild_hints(); }
    TreeResource(const TreeResource&) = delete;
    TreeResource& operator=(const TreeResource&) = delete;

    // Reads a stored tree. A document that is not a tree (no object, an unknown type, slots that
    // are no object) is refused with an error naming `source`. Slots whose key the tree cannot
    // offer, or whose type it has no use for, are dropped; out-of-range numbers are clamped;
    // icons that leave the resource tree are dropped. Each such repair is one warning line.
    static std::unique_ptr<TreeResource> from_json(const Json& doc, std::string_view source);
    // "trees/<stem>.json" under the resource root.
    static std::unique_ptr<TreeResource> load(std::string_view stem);
    // The node names of the layout shown for a tree type ("trees/layouts/<type>.json": a list of
    // names under "nodes"); empty, with an error, when it does not read.
    static std::vector<std::string> layout_names(std::string_view type);
    Json to_json() const;

    const std::string& type() const { return type_; }
    // Sets the type, rebuilds the choice lists and emits renew_tree.
    void set_type(std::string_view t);

    // node name -> slot (an object) or null, in stored order.
    const Json& slots() const { return slots_; }
    // The layout's node names that init was last given.
    const std::vector<std::string>& keys() const { return keys_; }
    const Types& types() const { return *types_; }
    const std::map<std::string, std::string, std::less<>>& hints() const { return hints_; }

    // Binds the tree to a layout: null entries for nodes without data, "active" refreshed for
    // every stored slot (slots of nodes the layout no longer has stay stored, inactive).
    void init(const std::vector<std::string>& names);
    // The choice-list text of "boosts", "type" or "" (rebuilt when missing or empty).
    std::string get_hint(std::string_view group);

    // Slot fields by "slots/<node>/<field>". Reading makes a missing slot an empty one and
    // refreshes its "active"; "" for a field it lacks. Writing "type" clears the slot first.
    // Other names are not handled: nothing is returned or written.
    std::optional<Json> get(std::string_view name);
    bool set(std::string_view name, const Json& value);

    // ---- Authoring ----------------------------------------------------------------------------
    enum class FieldKind { Choice, File, Real, Whole, Switch, Text };
    // One editable slot field: its name ("slots/<node>/<field>"), its kind and its choice list
    // (comma-joined), range ("min, max") or file filter; "" when it has none.
    struct EditableField {
        std::string name;
        FieldKind kind = FieldKind::Text;
        std::string hint;
    };
    // Ten fields for every node of keys() that has an entry in slots(), nodes in ascending order.
    std::vector<EditableField> editable_fields() const;
    // Writes a field of editable_fields() given as text, kept to its kind, list and range. The
    // reason when the name is not in the list or the value does not fit; nothing is written then.
    std::optional<std::string> set_checked(std::string_view name, std::string_view text);

    // The slot of a node when it is present and active.
    std::optional<Slot> slot(std::string_view node) const;
    // Every present and active slot, in stored order.
    std::vector<Slot> active_slots() const;

    // A field of a slot was written.
    engine::Signal<> changed;
    // The type was set.
    engine::Signal<> renew_tree;

private:
    static Slot read_slot(std::string_view node, const Json& slot);
    // The keys a slot's "value" may name in a tree of this type.
    std::vector<std::string> value_choices() const;
    void rebuild_hints();
    bool in_keys(std::string_view node) const;

    std::string type_ = std::string(NORMAL);
    Json slots_ = Json::object();
    std::vector<std::string> keys_;
    const Types* types_ = &NORMAL_TYPES();
    std::map<std::string, std::string, std::less<>> hints_;
};

}  // namespace game

#pragma once
#include "engine/ui/container.hpp"

namespace engine {

// Children in a row (HBox) or a column (VBox), `separation` apart. Along the axis each child
// gets its minimum size; space left over goes to the children that expand, by stretch ratio,
// or else lies where the alignment puts it.
class BoxContainer : public Container {
public:
    enum class Alignment : std::uint8_t { Begin, Center, End };
    BoxContainer(bool vertical, std::string name);

    bool vertical() const { return vertical_; }
    void set_alignment(Alignment a);
    Alignment alignment() const { return alignment_; }
    std::string_view theme_type() const override { return vertical_ ? "VBoxContainer" : "HBoxContainer"; }

protected:
    Vec2 content_minimum_size() const override;
    void sort_children() override;

private:
    int separation() const;
    bool vertical_;
    Alignment alignment_ = Alignment::Begin;
};

class VBoxContainer : public BoxContainer {
public:
    explicit VBoxContainer(std::string name = "VBoxContainer") : BoxContainer(true, std::move(name)) {}
};

class HBoxContainer : public BoxContainer {
public:
    explicit HBoxContainer(std::string name = "HBoxContainer") : BoxContainer(false, std::move(name)) {}
};

}  // namespace engine

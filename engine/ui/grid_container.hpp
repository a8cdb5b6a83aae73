#pragma once
#include "engine/ui/container.hpp"

namespace engine {

// Children in rows of `columns`; each column is as wide as its widest child and each row as high
// as its highest. Columns (rows) with an expanding child share the space left over.
class GridContainer : public Container {
public:
    explicit GridContainer(int columns = 1, std::string name = "GridContainer");
    void set_columns(int columns);
    int columns() const { return columns_; }
    std::string_view theme_type() const override { return "GridContainer"; }

protected:
    Vec2 content_minimum_size() const override;
    void sort_children() override;

private:
    void measure(std::vector<float>& widths, std::vector<float>& heights, std::vector<bool>& expand_col,
                 std::vector<bool>& expand_row) const;
    int columns_;
};

}  // namespace engine

// Rectangles on the worksheet filed by the square cells of a grid that they
// touch, so that the rectangles that may meet a given one are found by
// looking only at its cells, not at every rectangle of the sheet. Cells are
// kept only where something lies, so a rectangle may lie anywhere (far out
// or at negative coordinates) at no cost.
#pragma once

#include <wx/gdicmn.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

class BoxGrid {
public:
    // `ids` is one more than the largest id that will be filed.
    BoxGrid(int cellSize, size_t ids);

    void Insert(int id, const wxRect& box);
    // Files a rectangle anew after it moved from `from` to `to`.
    void Move(int id, const wxRect& from, const wxRect& to);
    // The ids of every rectangle filed in a cell that `area` touches (a
    // superset of those that intersect it), each once and in ascending order.
    void Near(const wxRect& area, std::vector<int>& ids);

private:
    struct CellRange {
        int left, top, right, bottom; // inclusive cell numbers
        bool operator==(const CellRange& o) const
        {
            return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
        }
    };
    CellRange CellsOf(const wxRect& box) const;
    int CellOf(int coordinate) const;
    static uint64_t Key(int column, int row);
    void Remove(int id, const CellRange& cells);

    int cellSize_;
    std::unordered_map<uint64_t, std::vector<int>> cells_;
    // The query in which an id was last collected, so that a rectangle
    // filed in several of the cells looked at is reported once.
    std::vector<uint32_t> seen_;
    uint32_t query_ = 0;
};

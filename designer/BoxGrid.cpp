/*
 * Files each id under every grid cell its rectangle touches, in a map keyed by the cell's packed
 * column and row. Move refiles an id only when its range of cells changes, and Near collects the
 * ids of the cells an area touches, marking each in seen_ with the current query number so that it
 * is reported once. Ids index seen_, so each must be below the count given to the constructor.
 */
#include "BoxGrid.h"

#include <algorithm>

BoxGrid::BoxGrid(int cellSize, size_t ids) : cellSize_(cellSize), seen_(ids, 0)
{
    cells_.reserve(ids * 2);
}

int BoxGrid::CellOf(int coordinate) const
{
    // Rounded down, also left of and above the origin.
    const int64_t c = coordinate;
    // Widened to 64 bits so that -c + cellSize_ - 1 cannot overflow; with cells of 64, -1 and -64
    // give cell -1, and -65 gives cell -2.
    return int(c >= 0 ? c / cellSize_ : -((-c + cellSize_ - 1) / cellSize_));
}

BoxGrid::CellRange BoxGrid::CellsOf(const wxRect& box) const
{
    // A rectangle covers x to x + width - 1; an empty one stays in the cell
    // of its corner.
    const int right = box.x + std::max(box.width, 1) - 1;
    const int bottom = box.y + std::max(box.height, 1) - 1;
    return {CellOf(box.x), CellOf(box.y), CellOf(right), CellOf(bottom)};
}

uint64_t BoxGrid::Key(int column, int row)
{
    // The column goes through uint32_t first, so a negative column is not sign-extended over the
    // row's bits.
    return (uint64_t(uint32_t(column)) << 32) | uint32_t(row);
}

void BoxGrid::Insert(int id, const wxRect& box)
{
    const CellRange cells = CellsOf(box);
    for (int row = cells.top; row <= cells.bottom; ++row)
        for (int column = cells.left; column <= cells.right; ++column)
            cells_[Key(column, row)].push_back(id);
}

void BoxGrid::Remove(int id, const CellRange& cells)
{
    for (int row = cells.top; row <= cells.bottom; ++row) {
        for (int column = cells.left; column <= cells.right; ++column) {
            const auto found = cells_.find(Key(column, row));
            if (found == cells_.end())
                continue;
            std::vector<int>& ids = found->second;
            const auto at = std::find(ids.begin(), ids.end(), id);
            if (at != ids.end()) {
                *at = ids.back();
                ids.pop_back();
            }
        }
    }
}

void BoxGrid::Move(int id, const wxRect& from, const wxRect& to)
{
    const CellRange before = CellsOf(from);
    if (before == CellsOf(to))
        return;
    Remove(id, before);
    Insert(id, to);
}

void BoxGrid::Near(const wxRect& area, std::vector<int>& ids)
{
    ids.clear();
    if (++query_ == 0) {
        // The counter went round: old marks could pass for new ones.
        std::fill(seen_.begin(), seen_.end(), 0);
        query_ = 1;
    }
    const CellRange cells = CellsOf(area);
    for (int row = cells.top; row <= cells.bottom; ++row) {
        for (int column = cells.left; column <= cells.right; ++column) {
            const auto found = cells_.find(Key(column, row));
            if (found == cells_.end())
                continue;
            for (int id : found->second) {
                if (seen_[size_t(id)] != query_) {
                    seen_[size_t(id)] = query_;
                    ids.push_back(id);
                }
            }
        }
    }
    std::sort(ids.begin(), ids.end());
}

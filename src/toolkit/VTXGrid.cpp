/*
 * Lays a flat grid of cells around the node, finds the cell under a point and sorts cells into
 * named groups. UpdateCellMatrix has to run first: it fills the corners and cells that the lookups
 * read, and no other method here refreshes them when the node moves or the sizes change. Groups
 * are kept twice, as index lists in groupDatas_ and as the groupID on each cell, so the group
 * methods write both. A rebuild returns the cells to the default group, so groups must be applied
 * after it.
 */
#include "toolkit/VTXGrid.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/core/Node.h"

namespace Veltrix {
namespace {

// Whether `p` lies over the parallelogram spanned from `a` by `b - a` and `d - a`.
bool IsOverArea(const glm::vec3& a, const glm::vec3& b, const glm::vec3& d, const glm::vec3& p) {
    const glm::vec3 v = p - a;
    const glm::vec3 ab = b - a;
    const glm::vec3 ad = d - a;
    // Comparing the dot product with the side's squared length avoids a division: for a side of
    // length 4 and a point 3 along it, 12 lies between 0 and 16. This needs perpendicular sides,
    // which the grid's corners give. Distance from the plane is ignored, so a point above the area
    // counts as over it.
    const float x = glm::dot(v, ab);
    const float y = glm::dot(v, ad);
    return x >= 0 && x <= glm::dot(ab, ab) && y >= 0 && y <= glm::dot(ad, ad);
}

// Vectors closer than 1e-5 count as equal.
bool Approximately(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = a - b;
    // The squared distance is compared with the squared tolerance, which saves the square root.
    return glm::dot(d, d) < 1e-10f;
}

}  // namespace

bool GridCell::IsInCell(const glm::vec3& point) const {
    return IsOverArea(vertices[0], vertices[1], vertices[2], point);
}

glm::quat VTXGrid::GetQuaternionEuler() const {
    // Same order as the node's Euler angles: Z, then X, then Y.
    const glm::vec3 r = glm::radians(node()->eulerAngles());
    // A quaternion product applies its rightmost factor first, so Z has to stand last and Y first.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

void VTXGrid::UpdateCellMatrix() {
    const glm::quat rotation = node()->rotation();
    // Laid out in the node's rotated frame around the calibrated centre, so R * c is the
    // world position of a local point c.
    const glm::vec3 c = glm::inverse(rotation) * node()->position();
    // Here row is the number of cells along one line and column the number of lines, so row goes
    // with the width. Four cells of width 1 give w = 2.
    const float w = cellWidth * static_cast<float>(row) * 0.5f;
    const float h = cellHeight * static_cast<float>(column) * 0.5f;

    // Corner order is top left, top right, bottom left, bottom right in the local frame.
    // IsOverArea calls rely on it, taking corner 0 as origin and corners 1 and 2 as the side ends.
    vertices_ = {
        rotation * glm::vec3(c.x - w, c.y + h, c.z), rotation * glm::vec3(c.x + w, c.y + h, c.z),
        rotation * glm::vec3(c.x - w, c.y - h, c.z), rotation * glm::vec3(c.x + w, c.y - h, c.z)};
    // Right crossed with down points along the local -Z axis; swapping the operands would flip
    // every cell's normal.
    const glm::vec3 n = glm::cross(vertices_[1] - vertices_[0], vertices_[2] - vertices_[0]);
    normal_ = glm::dot(n, n) > 0 ? glm::normalize(n) : glm::vec3(0.0f);  // an empty grid has none

    // Old cells are dropped here, so pointers from CellAt do not outlive a rebuild. Negative
    // counts are taken as zero.
    cellArray_.assign(static_cast<size_t>(std::max(column, 0)), {});
    const float hw = cellWidth * 0.5f;
    const float hh = cellHeight * 0.5f;
    for (int ci = 0; ci < column; ++ci) {
        std::vector<GridCell>& line = cellArray_[static_cast<size_t>(ci)];
        line.resize(static_cast<size_t>(std::max(row, 0)));
        for (int ri = 0; ri < row; ++ri) {
            // Lines run from top to bottom and cells from left to right. With 4 by 3 unit cells, w
            // is 2 and h is 1.5, so the first centre lies at c.x - 1.5, c.y + 1.
            const glm::vec3 local(c.x - w + hw + cellWidth * static_cast<float>(ri),
                                  c.y + h - hh - cellHeight * static_cast<float>(ci), c.z);
            GridCell& cell = line[static_cast<size_t>(ri)];
            cell.groupID = defaultGroupName_;
            cell.center = rotation * local;
            cell.normal = normal_;
            cell.vertices = {rotation * glm::vec3(local.x - hw, local.y + hh, local.z),
                             rotation * glm::vec3(local.x + hw, local.y + hh, local.z),
                             rotation * glm::vec3(local.x - hw, local.y - hh, local.z),
                             rotation * glm::vec3(local.x + hw, local.y - hh, local.z)};
            cell.width = cellWidth;
            cell.height = cellHeight;
            cell.index = ri + ci * row;
            cell.rowIndex = ri;
            cell.columnIndex = ci;
        }
    }
}

bool VTXGrid::TryGet(int index, GridCell& cell) const {
    // Guards the division and remainder below against zero.
    if (row <= 0) {
        cell = GridCell{};
        return false;
    }
    // Undoes index = ri + ci * row: with row 4, index 6 becomes rowIndex 2 and columnIndex 1. A
    // negative index leaves at least one part negative, which the other overload rejects.
    return TryGet(index % row, index / row, cell);
}

bool VTXGrid::TryGet(int rowIndex, int columnIndex, GridCell& cell) const {
    // Bounds come from the stored cells, not the settings, which may have changed since.
    if (columnIndex < 0 || rowIndex < 0 || columnIndex >= static_cast<int>(cellArray_.size()) ||
        rowIndex >= static_cast<int>(cellArray_[static_cast<size_t>(columnIndex)].size())) {
        cell = GridCell{};
        return false;
    }
    cell = cellArray_[static_cast<size_t>(columnIndex)][static_cast<size_t>(rowIndex)];
    return true;
}

// Splits the index as TryGet does but returns the stored cell itself, so the group methods can
// change it in place; null when out of range.
GridCell* VTXGrid::CellAt(int index) {
    if (row <= 0)
        return nullptr;
    const int ri = index % row;
    const int ci = index / row;
    if (ci < 0 || ri < 0 || ci >= static_cast<int>(cellArray_.size()) ||
        ri >= static_cast<int>(cellArray_[static_cast<size_t>(ci)].size()))
        return nullptr;
    return &cellArray_[static_cast<size_t>(ci)][static_cast<size_t>(ri)];
}

bool VTXGrid::IsInAnyGrid(const glm::vec3& point, GridCell& cell) const {
    // The result is cleared first, so a miss never leaves the caller with an earlier cell.
    cell = GridCell{};
    if (cellArray_.empty() || cellWidth <= 0 || cellHeight <= 0)
        return false;
    const glm::vec3& a = vertices_[0];
    const glm::vec3 ab = vertices_[1] - a;
    const glm::vec3 ad = vertices_[2] - a;
    if (!IsOverArea(a, vertices_[1], vertices_[2], point))
        return false;
    const glm::vec3 d = point - a;
    // Dividing by the side's length turns the dot product into a distance along that side. With
    // unit cells and row 4, distances of 2.7 and 1.2 truncate to rowIndex 2 and columnIndex 1, the
    // cell with index 6.
    const float alongRow = glm::dot(d, ab) / glm::length(ab);
    const float alongColumn = glm::dot(d, ad) / glm::length(ad);
    // A point on the right or bottom edge lands one past the end and fails here.
    return TryGet(static_cast<int>(alongRow / cellWidth),
                  static_cast<int>(alongColumn / cellHeight), cell);
}

// Accepts only cells of the default group. On a group mismatch it returns false although the cell
// has been filled in.
bool VTXGrid::IsInGrid(const glm::vec3& point, GridCell& cell) const {
    return IsInAnyGrid(point, cell) && cell.groupID == defaultGroupName_;
}

// Cells of the default group are open to every groupID; other cells only to their own.
bool VTXGrid::IsInGrid(const glm::vec3& point, std::string_view groupID, GridCell& cell) const {
    return IsInAnyGrid(point, cell) &&
           (cell.groupID == defaultGroupName_ || cell.groupID == groupID);
}

// Compares place and size but not groupID, so a cell still equals its earlier copy after changing
// group.
bool VTXGrid::CompareCell(const GridCell& x, const GridCell& y) {
    return Approximately(x.center, y.center) && x.columnIndex == y.columnIndex &&
           x.rowIndex == y.rowIndex && x.height == y.height && x.width == y.width &&
           Approximately(x.normal, y.normal);
}

void VTXGrid::SetGroupDatas(std::span<const GroupData> groups) {
    // An empty span changes nothing, so it cannot be used to clear the groups.
    if (groups.empty())
        return;
    groupDatas_.assign(groups.begin(), groups.end());
    // A cell listed by several groups ends up in the last of them, and indices outside the grid
    // are skipped.
    for (const GroupData& g : groupDatas_)
        for (int index : g.indices)
            if (GridCell* cell = CellAt(index))
                cell->groupID = g.groupName;
}

void VTXGrid::SeparateCell(std::string_view groupID, int index) {
    for (GroupData& g : groupDatas_) {
        if (g.groupName == groupID) {
            // Adding the index only when absent matters to ReconnectCell, which erases a single
            // entry and would leave a duplicate behind.
            if (std::find(g.indices.begin(), g.indices.end(), index) == g.indices.end())
                g.indices.push_back(index);
            if (GridCell* cell = CellAt(index))
                cell->groupID = g.groupName;
        } else {
            // Taking the index out of the other groups keeps a cell from being listed by two
            // differently named groups.
            std::erase(g.indices, index);
        }
    }
}

void VTXGrid::ReconnectCell(std::string_view id, int index) {
    for (GroupData& g : groupDatas_) {
        if (g.groupName != id)
            continue;
        auto it = std::find(g.indices.begin(), g.indices.end(), index);
        // Another group of the same name may hold the index, so the search goes on; if none does,
        // the cell is left as it was.
        if (it == g.indices.end())
            continue;
        g.indices.erase(it);
        if (GridCell* cell = CellAt(index))
            cell->groupID.clear();
        return;
    }
}

}  // namespace Veltrix

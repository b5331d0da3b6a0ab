#pragma once
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Component.h"

namespace Veltrix {

/// One cell of a VTXGrid, handed out by value. World positions as of the last rebuild.
struct GridCell {
    std::string groupID;                  ///< group the cell belongs to
    glm::vec3 center{0.0f};               ///< world centre
    glm::vec3 normal{0.0f};               ///< the grid's unit normal
    std::array<glm::vec3, 4> vertices{};  ///< top-left, top-right, bottom-left, bottom-right
    float width = 0;                      ///< along the grid's local X, world units
    float height = 0;                     ///< along the grid's local Y, world units
    int index = 0;                        ///< rowIndex + columnIndex * row
    int rowIndex = 0;                     ///< along local X, 0 at the left edge
    int columnIndex = 0;                  ///< along local -Y, 0 at the top edge

    /// Whether `point` lies over this cell (boundaries included).
    bool IsInCell(const glm::vec3& point) const;
};

/// A rectangular grid of equal cells in the local XY plane of its node (the start grid of a
/// match). Cells are laid out by UpdateCellMatrix() and do not follow the node afterwards.
class VTXGrid : public sf::Component {
public:
    SF_COMPONENT(VTXGrid)

    /// A named set of cell indices.
    struct GroupData {
        std::string groupName;
        glm::vec4 editorColor{1.0f};  ///< editor display only
        std::vector<int> indices;
        void SetIndices(std::vector<int> list) { indices = std::move(list); }
    };

    int row = 5;           ///< cells per line, along local X
    int column = 5;        ///< number of lines, along local -Y
    float cellWidth = 5;   ///< along local X, world units
    float cellHeight = 5;  ///< along local Y, world units

    const std::string& defaultGroupName() const { return defaultGroupName_; }
    void SetDefaultGroupName(std::string name) { defaultGroupName_ = std::move(name); }

    /// Rebuilds every cell from the settings and the node's current position and rotation;
    /// every cell returns to the default group.
    void UpdateCellMatrix();

    int GetCellCount() const { return row * column; }
    /// The cell with that index; false and an all-zero cell outside the grid.
    bool TryGet(int index, GridCell& cell) const;
    /// The cell at rowIndex `rowIndex`, columnIndex `columnIndex`; false outside the grid.
    bool TryGet(int rowIndex, int columnIndex, GridCell& cell) const;

    float GetGridWidth() const { return cellWidth * static_cast<float>(row); }
    float GetGridHeight() const { return cellHeight * static_cast<float>(column); }
    /// The outer corners, in the cell corner order.
    const std::array<glm::vec3, 4>& GetVertices() const { return vertices_; }
    const glm::vec3& GetNormal() const { return normal_; }
    const std::vector<GroupData>& GetGroups() const { return groupDatas_; }
    /// The rotation built from the node's world Euler angles.
    glm::quat GetQuaternionEuler() const;

    /// Whether a world point lies over the grid, and in which cell.
    bool IsInAnyGrid(const glm::vec3& point, GridCell& cell) const;
    /// As IsInAnyGrid, and the cell must be in the default group.
    bool IsInGrid(const glm::vec3& point, GridCell& cell) const;
    /// As IsInAnyGrid, and the cell must be in the default group or in `groupID`.
    bool IsInGrid(const glm::vec3& point, std::string_view groupID, GridCell& cell) const;

    /// Same centre, indices, size and normal (vectors compared approximately).
    static bool CompareCell(const GridCell& x, const GridCell& y);

    /// Stores the groups and names their cells; an empty list is ignored.
    void SetGroupDatas(std::span<const GroupData> groups);
    /// Moves the cell into the group `groupID`, out of every other group's list.
    void SeparateCell(std::string_view groupID, int index);
    /// Takes the cell out of the first group `id` that lists it; its group name is cleared.
    void ReconnectCell(std::string_view id, int index);

private:
    GridCell* CellAt(int index);

    std::string defaultGroupName_;
    std::vector<GroupData> groupDatas_;
    std::vector<std::vector<GridCell>> cellArray_;  // [columnIndex][rowIndex]
    glm::vec3 normal_{0.0f};
    std::array<glm::vec3, 4> vertices_{};
};

}  // namespace Veltrix

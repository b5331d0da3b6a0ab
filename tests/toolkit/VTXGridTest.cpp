/*
 * Checks a grid component that cuts a plane into cells, numbered left to right and then top to
 * bottom, and finds the cell under a point. UpdateCellMatrix builds the cells from the settings
 * and the node's placement, and they stay as built until the next call, so tests call it after a
 * change. Lookups go by index, by row and column, or by a point projected onto the plane. Cells
 * also carry a group id, which the group calls rewrite and IsInGrid filters by.
 */
#include "toolkit/VTXGrid.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"

namespace {

using Veltrix::GridCell;
using Veltrix::VTXGrid;

// Compares axis by axis with a small tolerance, since rotated positions are not exact in floating
// point and a failure should name its axis.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
    EXPECT_NEAR(actual.z, expected.z, 1e-4);
}

class VTXGridTest : public ::testing::Test {
protected:
    sf::Engine engine;
    sf::Node* node = engine.CreateNode("StartGrid");
    VTXGrid* grid = node->AddComponent<VTXGrid>();

    // A failed lookup is reported with its index, but the test goes on with whatever TryGet left
    // in the cell.
    GridCell Cell(int index) {
        GridCell c;
        EXPECT_TRUE(grid->TryGet(index, c)) << index;
        return c;
    }
};

TEST_F(VTXGridTest, DefaultGridCentredOnTheOriginLaysCellsLeftToRightTopToBottom) {
    grid->SetDefaultGroupName("start");
    grid->UpdateCellMatrix();
    ASSERT_EQ(grid->GetCellCount(), 25);
    // Five cells of width 5 span 25 units, from -12.5 to 12.5, so the first centre lies half a
    // cell in: -12.5 + 2.5 = -10 across and 12.5 - 2.5 = 10 up.
    ExpectNear(Cell(0).center, {-10, 10, 0});
    ExpectNear(Cell(4).center, {10, 10, 0});
    ExpectNear(Cell(5).center, {-10, 5, 0});
    ExpectNear(Cell(24).center, {10, -10, 0});

    const GridCell c = Cell(0);
    // Corners run top-left, top-right, bottom-left, bottom-right. That is a zigzag and not a loop,
    // so drawing an outline in index order would cross the cell.
    ExpectNear(c.vertices[0], {-12.5f, 12.5f, 0});
    ExpectNear(c.vertices[1], {-7.5f, 12.5f, 0});
    ExpectNear(c.vertices[2], {-12.5f, 7.5f, 0});
    ExpectNear(c.vertices[3], {-7.5f, 7.5f, 0});
    ExpectNear(c.normal, {0, 0, -1});
    EXPECT_EQ(c.groupID, "start");
    EXPECT_EQ(c.width, 5);
    EXPECT_EQ(c.height, 5);

    ExpectNear(grid->GetVertices()[0], {-12.5f, 12.5f, 0});
    ExpectNear(grid->GetVertices()[3], {12.5f, -12.5f, 0});
    EXPECT_EQ(grid->GetGridWidth(), 25);
    EXPECT_EQ(grid->GetGridHeight(), 25);
}

TEST_F(VTXGridTest, IndexMapsToRowAndColumnAndEveryIndexNamesADifferentCell) {
    grid->row = 4;
    grid->column = 2;
    grid->UpdateCellMatrix();
    EXPECT_EQ(grid->GetCellCount(), 8);
    // The stride between lines is the row setting: 5 = 1 * 4 + 1. Dividing by the column setting
    // of 2 would give 2 and 1 instead.
    const GridCell c = Cell(5);
    EXPECT_EQ(c.index, 5);
    EXPECT_EQ(c.rowIndex, 1);
    EXPECT_EQ(c.columnIndex, 1);

    GridCell byPosition;
    ASSERT_TRUE(grid->TryGet(1, 1, byPosition));
    EXPECT_TRUE(VTXGrid::CompareCell(byPosition, c));
    for (int i = 0; i < 8; ++i)
        for (int j = i + 1; j < 8; ++j)
            EXPECT_FALSE(VTXGrid::CompareCell(Cell(i), Cell(j)));
}

TEST_F(VTXGridTest, LookupsOutsideTheGridFailWithAnAllZeroCell) {
    grid->UpdateCellMatrix();
    struct Case {
        int row, column;
    };
    GridCell cell;
    for (int index : {-1, 25, 100}) {
        // A leftover value, so that the 0 found afterwards proves the failed call reset the cell.
        // Since 0 is also a valid index, the return value alone tells a miss from a hit.
        cell.index = 7;
        EXPECT_FALSE(grid->TryGet(index, cell)) << index;
        EXPECT_EQ(cell.index, 0);
        EXPECT_EQ(cell.center, glm::vec3(0));
        EXPECT_TRUE(cell.groupID.empty());
    }
    // Row and column need separate range checks: 0 * 5 + 5 = 5 would be a valid index although a 5
    // by 5 grid has no sixth column.
    for (const Case c : {Case{-1, 0}, Case{0, -1}, Case{5, 0}, Case{0, 5}})
        EXPECT_FALSE(grid->TryGet(c.row, c.column, cell)) << c.row << "," << c.column;
}

TEST_F(VTXGridTest, LookupsBeforeTheFirstBuildOrWithoutRowsFail) {
    GridCell cell;
    EXPECT_FALSE(grid->TryGet(0, cell));
    // A zero count must build an empty grid. The origin, the centre of the default grid, then lies
    // in no cell.
    grid->row = 0;
    grid->UpdateCellMatrix();
    EXPECT_EQ(grid->GetCellCount(), 0);
    EXPECT_FALSE(grid->TryGet(0, cell));
    EXPECT_FALSE(grid->IsInAnyGrid({0, 0, 0}, cell));
}

TEST_F(VTXGridTest, PointTestIncludesLeftAndTopEdgesOnly) {
    grid->UpdateCellMatrix();
    struct Case {
        glm::vec3 point;
        bool inside;
        int index;
    };
    const Case cases[] = {
        {{-12.5f, 12.5f, 0}, true, 0},  // top-left corner
        {{-12.5f, 0, 0}, true, 10},     // left edge
        {{0, 12.5f, 0}, true, 2},       // top edge
        {{0, 0, 0}, true, 12},          // centre
        {{-7.5f, 10, 0}, true, 1},      // an inner cell border belongs to the next cell
        {{12.5f, 0, 0}, false, 0},      // right edge
        {{0, -12.5f, 0}, false, 0},     // bottom edge
        {{-13, 0, 0}, false, 0},       {{0, 13, 0}, false, 0},
        {{1, 1, 7}, true, 12},  // off the plane: projected onto it
    };
    for (const Case& c : cases) {
        GridCell cell;
        EXPECT_EQ(grid->IsInAnyGrid(c.point, cell), c.inside)
            << c.point.x << "," << c.point.y << "," << c.point.z;
        // The index is compared for hits alone; in the rows that miss, the 0 is just filler.
        if (c.inside) {
            EXPECT_EQ(cell.index, c.index);
            // The cell's own test must agree with the grid's, edges and the point off the plane
            // included.
            EXPECT_TRUE(cell.IsInCell(c.point));
        }
    }
    EXPECT_FALSE(Cell(0).IsInCell({0, 0, 0}));
}

TEST_F(VTXGridTest, PlacedAndRotatedGridLiesOnTheGroundAndKeepsItsCellsWhenMoved) {
    node->SetPosition({0, 0, 10});
    // A quarter turn about x carries +y to +z. The first centre (-10, 10, 0) becomes (-10, 0, 10),
    // and the node's offset of 10 makes that z = 20. The normal turns from -z to +y.
    node->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    grid->UpdateCellMatrix();
    ExpectNear(Cell(0).center, {-10, 0, 20});  // the top line lies furthest along +z
    ExpectNear(Cell(12).center, {0, 0, 10});
    ExpectNear(grid->GetNormal(), {0, 1, 0});
    GridCell cell;
    ASSERT_TRUE(grid->IsInAnyGrid({-10, 0.5f, 20}, cell));
    EXPECT_EQ(cell.index, 0);

    // Moving the node leaves the built cells behind, which is why the centre is still at z = 10
    // until the next build.
    node->SetPosition({100, 0, 0});
    ExpectNear(Cell(12).center, {0, 0, 10});
    grid->UpdateCellMatrix();
    ExpectNear(Cell(12).center, {100, 0, 0});

    const glm::quat q = grid->GetQuaternionEuler();
    // A quaternion and its negative describe the same rotation, so a dot product of either 1 or -1
    // counts as equal.
    EXPECT_NEAR(std::abs(glm::dot(q, node->rotation())), 1.0f, 1e-5);
}

TEST_F(VTXGridTest, CompareCellUsesApproximateVectorsAndExactSizes) {
    grid->UpdateCellMatrix();
    GridCell a = Cell(3);
    GridCell b = a;
    b.groupID = "other";  // not compared
    b.center.x += 1e-6f;
    EXPECT_TRUE(VTXGrid::CompareCell(a, b));
    // Adds to the earlier shift, for about 0.0001 in total, which is past the tolerance.
    b.center.x += 1e-4f;
    EXPECT_FALSE(VTXGrid::CompareCell(a, b));
    // Restores the centre, so that the tiny width change is the sole difference left.
    b = a;
    b.width += 1e-6f;
    EXPECT_FALSE(VTXGrid::CompareCell(a, b));
}

TEST_F(VTXGridTest, GroupsNameTheirCellsAndRebuildResetsThem) {
    grid->SetDefaultGroupName("free");
    // The cells must exist before groups are applied, because the group names are written into
    // them.
    grid->UpdateCellMatrix();
    VTXGrid::GroupData blocked;
    blocked.groupName = "blocked";
    blocked.SetIndices({0, 1, 99});  // an index outside the grid is skipped
    VTXGrid::GroupData team;
    team.groupName = "team";
    team.SetIndices({2});
    const VTXGrid::GroupData groups[] = {blocked, team};

    grid->SetGroupDatas({});  // ignored
    EXPECT_TRUE(grid->GetGroups().empty());
    grid->SetGroupDatas(groups);
    EXPECT_EQ(Cell(0).groupID, "blocked");
    EXPECT_EQ(Cell(2).groupID, "team");
    EXPECT_EQ(Cell(3).groupID, "free");

    GridCell cell;
    const glm::vec3 overCell0 = Cell(0).center;
    EXPECT_TRUE(grid->IsInAnyGrid(overCell0, cell));
    // Without a group name just the cells of the default group count. The point does lie in cell
    // 0, but that cell is now "blocked".
    EXPECT_FALSE(grid->IsInGrid(overCell0, cell));
    EXPECT_TRUE(grid->IsInGrid(overCell0, "blocked", cell));
    EXPECT_FALSE(grid->IsInGrid(overCell0, "team", cell));
    EXPECT_TRUE(grid->IsInGrid(Cell(3).center, "team", cell));  // default group always counts

    // Moves the cell between lists as well as renaming it: 0 leaves "blocked" and is appended to
    // "team". The skipped 99 remains listed.
    grid->SeparateCell("team", 0);
    EXPECT_EQ(Cell(0).groupID, "team");
    EXPECT_EQ(grid->GetGroups()[0].indices, (std::vector<int>{1, 99}));
    EXPECT_EQ(grid->GetGroups()[1].indices, (std::vector<int>{2, 0}));
    grid->SeparateCell("team", 0);  // listed once
    EXPECT_EQ(grid->GetGroups()[1].indices.size(), 2u);

    grid->ReconnectCell("blocked", 0);  // not listed there: nothing happens
    EXPECT_EQ(Cell(0).groupID, "team");
    grid->ReconnectCell("team", 0);
    EXPECT_EQ(Cell(0).groupID, "");
    EXPECT_EQ(grid->GetGroups()[1].indices, (std::vector<int>{2}));

    grid->UpdateCellMatrix();
    // A rebuild names the cells afresh, so a caller who wants the groups has to apply them again
    // afterwards.
    EXPECT_EQ(Cell(2).groupID, "free");
}

TEST_F(VTXGridTest, CloneCopiesSettings) {
    // Both values differ from the default of 5, so a clone that lost its settings would show.
    grid->row = 3;
    grid->cellWidth = 2;
    sf::Node* copy = engine.Clone(*node);
    VTXGrid* g = copy->GetComponent<VTXGrid>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->row, 3);
    EXPECT_EQ(g->cellWidth, 2);
}

}  // namespace

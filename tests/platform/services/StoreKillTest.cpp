#include <gtest/gtest.h>

#include "KillLoop.h"
#include "TempFolder.h"

namespace {

TEST(StoreCrashSafety, AProcessKilledWhileSavingLeavesTheOldOrTheNewRecord) {
    sftest::TempFolder temp;
    // Short delays land the kills inside writes, fsyncs and renames as well as between them.
    const storecheck::KillLoopResult r = storecheck::RunKillLoop(temp.path(), 60, 7, 8000);
    EXPECT_EQ(r.kills, 60);
    EXPECT_GT(r.writes, 0);
    EXPECT_EQ(r.lost, 0) << r.firstFault;
    EXPECT_EQ(r.corrupt, 0) << r.firstFault;
}

}  // namespace

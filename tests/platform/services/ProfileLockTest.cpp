/*
 * Checks that one run at a time holds a profile folder and that a run coming second can still read
 * it. The first test drives the lock directly, within one process and then against a forked child
 * that exits while holding it. The second goes through the installed services, where failing to
 * get the lock yields a read-only store instead of an error. Both also check that locking adds no
 * file to the folder.
 */
#include <unistd.h>

#include <chrono>

#include <gtest/gtest.h>

#include "ServiceWorld.h"
#include "StoreTestSupport.h"
#include "TempFolder.h"
#include "platform/core/Log.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/ProfileLock.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Result = sf::ProfileLock::Result;

TEST(ProfileLock, OneHolderAtATimeAndADeadHolderLeavesItFree) {
    sftest::TempFolder temp;
    std::string error;
    auto first = sf::ProfileLock::ForFolder(temp.path());
    auto second = sf::ProfileLock::ForFolder(temp.path());
    ASSERT_EQ(first->Acquire(0ms, error), Result::Held) << error;
    EXPECT_EQ(first->Acquire(0ms, error), Result::Held);  // already held
    const auto before = std::chrono::steady_clock::now();
    // Busy is returned only after the whole wait has been used up, which the clock reading taken
    // before the call confirms.
    EXPECT_EQ(second->Acquire(100ms, error), Result::Busy);
    EXPECT_GE(std::chrono::steady_clock::now() - before, 100ms);
    EXPECT_FALSE(second->held());
    first->Release();
    EXPECT_EQ(second->Acquire(0ms, error), Result::Held);
    // The lock must be free before the fork: the child tries with no wait, and would otherwise get
    // Busy and send 'n'.
    second.reset();

    // A holder that dies without letting go (killed, crashed) holds nothing any more, and a
    // waiting run gets the lock as soon as the holder goes.
    int ready[2];
    // The pipe orders the two processes: the parent's read blocks until the child has tried for
    // the lock and sent its one-byte answer.
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::string e;
        auto held = sf::ProfileLock::ForFolder(temp.path());
        const char ok = held->Acquire(0ms, e) == Result::Held ? 'y' : 'n';
        (void)!::write(ready[1], &ok, 1);
        ::usleep(300 * 1000);
        ::_exit(0);  // no Release
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    auto waiting = sf::ProfileLock::ForFolder(temp.path());
    // Runs while the child sleeps for 300 ms with the lock held. The next call may wait up to 10
    // s, far longer than the child lives, so it succeeds once the child exits.
    EXPECT_EQ(waiting->Acquire(0ms, error), Result::Busy);
    EXPECT_EQ(waiting->Acquire(10s, error), Result::Held) << error;
    ::waitpid(pid, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);

    EXPECT_EQ(sf::ProfileLock::ForFolder(temp / "missing")->Acquire(0ms, error), Result::Failed);
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
    // No lock file is left in the profile.
    EXPECT_TRUE(fs::is_empty(temp.path()));
}

TEST(ProfileLock, ASecondRunOnAHeldProfileReadsItAndWritesNothing) {
    sftest::TempFolder temp;
    const fs::path folder = temp / "profile";
    // Holds the lock for the rest of the test, because its services stay alive until the end of
    // the scope.
    servicetest::ServiceWorld first(servicetest::Settings(), folder);
    EXPECT_FALSE(first.services->readOnly());
    ASSERT_TRUE(first.services->store().SetString("data_1", "first run's profile"));
    // The exact bytes are kept, since even rewriting the same value would change the sealed
    // record.
    const std::string record = storetest::ReadBytes(folder / "data_1.rec");

    sf::LogCapture log;
    sf::Engine engine(servicetest::Deterministic());
    std::string error;
    sf::Services* second =
        sf::Services::Install(engine, servicetest::Settings(), folder, error, 50ms);
    ASSERT_TRUE(second) << error;
    EXPECT_TRUE(second->readOnly());
    EXPECT_FALSE(second->writableProfile());
    EXPECT_TRUE(log.Contains(folder.string() + ": in use by another run", sf::LogLevel::Warning));
    EXPECT_EQ(second->store().GetString("data_1", ""), "first run's profile");
    EXPECT_FALSE(second->store().SetString("data_1", "second run's profile"));
    EXPECT_TRUE(log.Contains("not saved", sf::LogLevel::Error));
    EXPECT_EQ(storetest::ReadBytes(folder / "data_1.rec"), record);
    EXPECT_EQ(first.services->store().GetString("data_1", ""), "first run's profile");

    // A read-only run without a key file makes none, and moves nothing aside.
    sftest::TempFolder other;
    const fs::path fresh = other / "fresh";
    // Keeps the new folder locked, so the reader below is read-only. Removing the key file leaves
    // the folder empty, and it must still be empty after the reader's lookup.
    servicetest::ServiceWorld holder(servicetest::Settings(), fresh);
    fs::remove(fresh / "store.key");
    sf::Engine third(servicetest::Deterministic());
    sf::Services* reader = sf::Services::Install(third, servicetest::Settings(), fresh, error, 0ms);
    ASSERT_TRUE(reader) << error;
    EXPECT_EQ(reader->store().GetString("data_1", "none"), "none");
    EXPECT_TRUE(fs::is_empty(fresh));
}

}  // namespace

// The catalogue lock between windows and writing commands of one root: a
// window waits for any holder, so a second window (one that a start could
// not hand to the first) opens only after the first has saved and ended; a
// writing command never waits and gives up on any holder.

#include "launcher/logic/catalogue_lock.h"
#include "tests/support/temp_root.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>

namespace {

enum class Holder { Window, Writer };

CatalogueLock::Outcome Take(CatalogueLock& lock, Holder holder, std::ostream& err) {
    switch (holder) {
    case Holder::Window:
        return lock.HoldForWindow(err);
    case Holder::Writer:
        return lock.HoldForWriting();
    }
    return CatalogueLock::Outcome::Failed;
}

struct LockCase {
    const char* name;
    Holder first;
    Holder second;
    // Whether the second waits for the first; otherwise it gives up at once.
    bool waits;
};

void PrintTo(const LockCase& c, std::ostream* out) {
    *out << c.name;
}

class CatalogueLockTest : public RootTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(CatalogueLockTest, SecondHolderWaitsOrGivesUp) {
    auto first = std::make_unique<CatalogueLock>();
    std::ostringstream ignored;
    ASSERT_EQ(Take(*first, GetParam().first, ignored), CatalogueLock::Outcome::Held);

    CatalogueLock second;
    std::ostringstream err;
    auto taken =
        std::async(std::launch::async, [&] { return Take(second, GetParam().second, err); });
    if (!GetParam().waits) {
        ASSERT_EQ(taken.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        EXPECT_EQ(taken.get(), CatalogueLock::Outcome::Busy);
        return;
    }
    EXPECT_EQ(taken.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout)
        << "the second took the lock while the first held it";
    first.reset();
    ASSERT_EQ(taken.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(taken.get(), CatalogueLock::Outcome::Held);
    EXPECT_EQ(err.str(), "launcher: another launcher window or command of this root is using "
                         "its catalogue; this window opens once it has ended.\n");
}

INSTANTIATE_TEST_SUITE_P(
    Holders, CatalogueLockTest,
    ::testing::Values(LockCase{"WindowAfterWindow", Holder::Window, Holder::Window, true},
                      LockCase{"WindowAfterWriter", Holder::Writer, Holder::Window, true},
                      LockCase{"WriterAfterWindow", Holder::Window, Holder::Writer, false},
                      LockCase{"WriterAfterWriter", Holder::Writer, Holder::Writer, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

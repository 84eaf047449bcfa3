#include "base/ordered_work.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <thread>
#include <vector>

namespace cartfolio {
namespace {

// A program started under taskset (or in a container given two CPUs) works
// on as many pictures at once as it may run on, not one per CPU of the
// machine.
TEST(WorkWidth, FollowsTheCpusTheProgramMayRunOn) {
  unsigned width = 0;
  std::thread([&] {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    width = WorkWidth();
  }).join();
  EXPECT_EQ(width, 1u);
  EXPECT_GE(WorkWidth(), 1u);
}

TEST(RunInOrder, TakesEveryResultInIndexOrderWhateverTheWidth) {
  for (unsigned width : {1u, 3u, 16u}) {
    std::vector<size_t> taken;
    RunInOrder(
        10, width, [](size_t) { return true; }, [](size_t i) { return i * i; },
        [&](size_t i, size_t square) {
          EXPECT_EQ(square, i * i);
          taken.push_back(i);
          return true;
        });
    EXPECT_EQ(taken, (std::vector<size_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9})) << width;
  }
}

}  // namespace
}  // namespace cartfolio

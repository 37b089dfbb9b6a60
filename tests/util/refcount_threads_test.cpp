#include "util/refcount.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

class Shared : public util::RefCount {
public:
    explicit Shared(std::atomic<int>* deletions)
        : m_deletions(deletions)
    {
    }
    ~Shared() override { m_deletions->fetch_add(1); }

private:
    std::atomic<int>* m_deletions;
};

// A drawing thread retains and releases images while the main thread does
// the same: no count may be lost, and the object dies exactly once, after
// the last release.
TEST(RefCountThreads, CountsChangedFromSeveralThreadsAddUp)
{
    std::atomic<int> deletions(0);
    Shared* shared = new Shared(&deletions);
    const int threads = 4;
    const int rounds = 20000;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        util::retain(shared);
        workers.emplace_back([shared] {
            for (int i = 0; i < rounds; ++i) {
                util::retain(shared);
                util::retain(shared);
                util::release(shared);
                util::release(shared);
            }
            util::release(shared);
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    EXPECT_EQ(1, shared->getRefCount());
    EXPECT_EQ(0, deletions.load());
    EXPECT_EQ(0, util::release(shared));
    EXPECT_EQ(1, deletions.load());
}

// The thread that takes the count to 0 deletes the object even when the
// other holders let go at the same moment.
TEST(RefCountThreads, LastOfConcurrentReleasesDeletesOnce)
{
    for (int round = 0; round < 200; ++round) {
        std::atomic<int> deletions(0);
        Shared* shared = new Shared(&deletions);
        const int threads = 4;
        for (int t = 1; t < threads; ++t) {
            util::retain(shared);
        }
        std::atomic<bool> go(false);
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t) {
            workers.emplace_back([shared, &go] {
                while (!go.load()) {
                }
                util::release(shared);
            });
        }
        go.store(true);
        for (std::thread& worker : workers) {
            worker.join();
        }
        ASSERT_EQ(1, deletions.load());
    }
}

}

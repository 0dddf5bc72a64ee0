// The pool of a build without threads (a single-threaded WebAssembly build): each job is done on
// the calling thread as it is handed over, its error kept for the caller, in the order handed.
// The threaded pool is tested through the conversion loop's block tests.
#undef QUELBEX_THREADS
#define QUELBEX_THREADS 0
#include "fileconv/block_pool.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace quelbex {
namespace {

struct Job {
    int Value = 0;
    int Result = 0;
    bool Done = false;
    std::exception_ptr Error;
};

TEST(BlockPoolWithoutThreads, DoesEachJobWhenHandedAndKeepsItsError) {
    std::vector<int> order;
    auto work = [&order, calls = 0](Job& job) mutable {
        ++calls;
        order.push_back(job.Value);
        if (job.Value < 0) {
            throw std::runtime_error("bad block");
        }
        job.Result = job.Value * 10 + calls;  // the pool's own copy of `work` counts the calls
    };
    BlockPool<Job, decltype(work)> pool(4, work);
    Job jobs[3];
    jobs[0].Value = 1;
    jobs[1].Value = -1;
    jobs[2].Value = 2;
    for (Job& job : jobs) {
        pool.Hand(job);
        EXPECT_TRUE(job.Done);
        pool.Wait(job);
    }
    EXPECT_EQ(order, (std::vector<int>{1, -1, 2}));
    EXPECT_EQ(jobs[0].Result, 11);
    EXPECT_FALSE(jobs[0].Error);
    ASSERT_TRUE(jobs[1].Error);
    EXPECT_THROW(std::rethrow_exception(jobs[1].Error), std::runtime_error);
    EXPECT_EQ(jobs[2].Result, 23);
}

}  // namespace
}  // namespace quelbex

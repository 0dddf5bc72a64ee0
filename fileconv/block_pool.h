// The threads that convert the blocks of a long input, or, in a build without threads, the
// calling thread itself.
#pragma once

#include <deque>
#include <exception>
#include <vector>

#if QUELBEX_THREADS
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

namespace quelbex {

// Runs `work(job)` for each job handed to it. A job has `bool Done` and `std::exception_ptr
// Error`: an error thrown by `work` is kept there for the caller to throw again. Each thread
// works with its own copy of `work`, so a working record captured by value is the thread's own.
// Without threads a job is done as soon as it is handed over.
template <class Job, class Work>
class BlockPool {
  public:
    BlockPool(unsigned threads, const Work& work) : work_(work) {
#if QUELBEX_THREADS
        for (unsigned i = 0; i < threads; ++i) {
            threads_.emplace_back([this] { Serve(); });
        }
#else
        (void)threads;
#endif
    }
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    // Stops and joins the threads; jobs not yet started are left undone.
    ~BlockPool() {
#if QUELBEX_THREADS
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        workReady_.notify_all();
        for (std::thread& t : threads_) {
            t.join();
        }
#endif
    }

    // `job` must stay where it is until it is done or the pool is gone.
    void Hand(Job& job) {
        job.Done = false;
        job.Error = nullptr;
#if QUELBEX_THREADS
        {
            std::lock_guard lock(mutex_);
            waiting_.push_back(&job);
        }
        workReady_.notify_one();
#else
        RunJob(work_, job);
        job.Done = true;
#endif
    }

    // Returns once `job`, handed over before, is done.
    void Wait(Job& job) {
#if QUELBEX_THREADS
        std::unique_lock lock(mutex_);
        jobDone_.wait(lock, [&] { return job.Done; });
#else
        (void)job;
#endif
    }

  private:
    static void RunJob(Work& work, Job& job) {
        try {
            work(job);
        } catch (...) {
            job.Error = std::current_exception();
        }
    }

    Work work_;
#if QUELBEX_THREADS
    void Serve() {
        Work own = work_;
        for (;;) {
            Job* job = nullptr;
            {
                std::unique_lock lock(mutex_);
                workReady_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
                if (stopping_) {
                    return;
                }
                job = waiting_.front();
                waiting_.pop_front();
            }
            RunJob(own, *job);
            {
                std::lock_guard lock(mutex_);
                job->Done = true;
            }
            jobDone_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable workReady_;
    std::condition_variable jobDone_;
    std::deque<Job*> waiting_;  // in input order
    bool stopping_ = false;
    std::vector<std::thread> threads_;
#endif
};

}  // namespace quelbex

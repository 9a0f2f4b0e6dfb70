#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace tolvane::app {

// One background thread, started by the first job, that runs file writes one after another in submission order, so the
// last write submitted for a file is the one that remains. Jobs still queued are run, not dropped, by drain() and at
// destruction.
class SerialWriter {
public:
    SerialWriter();
    ~SerialWriter();
    SerialWriter(const SerialWriter&) = delete;
    SerialWriter& operator=(const SerialWriter&) = delete;

    void submit(std::function<void()> job);
    // Returns when every job submitted before the call has finished.
    void drain();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace tolvane::app

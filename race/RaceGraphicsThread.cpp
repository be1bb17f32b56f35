#include "race/RaceGraphicsThread.h"

#include <atomic>
#include <system_error>
#include <thread>

#include "engine/Application.h"
#include "engine/FatalError.h"

namespace qv {
namespace {

struct Worker {
    std::thread thread;
    std::atomic<int> stop{0};
    std::atomic<int> done{0};
    std::atomic<int> failed{0};
    // Written by the worker before it sets failed, read by the main thread after the join.
    const char* failedFile = "";
    FileFault fault = FileFault::Missing;
};

Worker& worker() {
    static Worker w;
    return w;
}

void joinWorker() {
    Worker& w = worker();
    if (!w.thread.joinable()) return;
    while (w.done.load() == 0) std::this_thread::yield();
    w.thread.join();
    setBackgroundWorkStop(nullptr);
}

}  // namespace

bool startGraphicsThread(GraphicsWork work) {
    Worker& w = worker();
    if (work == nullptr || w.thread.joinable()) return false;
    w.stop = 0;
    w.done = 0;
    w.failed = 0;
    // The loads are then made on the main thread, after the title card, as when the system
    // has no thread to give.
    try {
        w.thread = std::thread([work] {
            work();
            worker().done = 1;
        });
    } catch (const std::system_error&) {
        return false;
    }
    setBackgroundWorkStop(&stopGraphicsThread);
    return true;
}

const void* raceGraphicsThreadHandle() {
    Worker& w = worker();
    return w.thread.joinable() ? &w.thread : nullptr;
}

void requestGraphicsThreadStop(int flag) { worker().stop = flag; }
bool isGraphicsThreadStopRequested() { return worker().stop.load() != 0; }
int graphicsThreadDone() { return worker().done.load(); }
void reportGraphicsThreadFailure(const char* file, FileFault fault) {
    Worker& w = worker();
    w.failedFile = file != nullptr ? file : "";
    w.fault = fault;
    w.failed = 1;
}
int graphicsThreadFailed() { return worker().failed.load(); }

void stopGraphicsThread() {
    if (raceGraphicsThreadHandle() == nullptr) return;
    requestGraphicsThreadStop(1);
    joinWorker();
}

void checkGraphicsThreadFailure() {
    if (graphicsThreadFailed() == 0) return;
    // The worker has given up and is finishing: once it is gone no one else uses the blocks
    // the fatal path frees.
    joinWorker();
    worker().failed = 0;
    fatalFileError(worker().failedFile, worker().fault);
}

}  // namespace qv

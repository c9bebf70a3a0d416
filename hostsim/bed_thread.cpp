#include "hostsim/bed_thread.h"

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>

namespace hostsim {

struct BedThread::State {
    std::mutex lock;
    std::condition_variable changed;
    unsigned start = 0;  // the start that counts; one that comes late leaves at once
    bool running = false;
    bool ending = false;
    std::function<void()> call;
    std::uint64_t handed = 0;
    std::uint64_t takenUp = 0;
    std::uint64_t returned = 0;
};

namespace {

constexpr int kStarts = 2;

std::string seconds(std::chrono::seconds time) { return std::to_string(time.count()) + " s"; }

void serve(const std::shared_ptr<BedThread::State>& s, unsigned start) {
    std::unique_lock<std::mutex> guard(s->lock);
    if (s->start != start) return;
    s->running = true;
    s->changed.notify_all();
    for (;;) {
        s->changed.wait(guard, [&] { return s->ending || s->handed > s->takenUp; });
        if (s->handed == s->takenUp) return;  // ending, with nothing left to do
        std::function<void()> call = std::move(s->call);
        s->takenUp = s->handed;
        s->changed.notify_all();
        guard.unlock();
        call();
        call = nullptr;  // what it holds goes before the call counts as returned
        guard.lock();
        s->returned = s->takenUp;
        s->changed.notify_all();
    }
}

}  // namespace

BedThread::BedThread(std::string role, IfStuck ifStuck)
    : role_(std::move(role)), ifStuck_(ifStuck), state_(std::make_shared<State>()) {
    for (unsigned start = 1; start <= kStarts; ++start) {
        std::unique_lock<std::mutex> guard(state_->lock);
        state_->start = start;
        std::thread thread;
        try {
            thread = std::thread(serve, state_, start);
        } catch (const std::system_error&) {
            continue;  // counts as a start that did not come
        }
        if (state_->changed.wait_for(guard, kGetInTime, [&] { return state_->running; })) {
            thread_ = std::move(thread);
            return;
        }
        thread.detach();  // should it come after all, it leaves at once
    }
    const std::lock_guard<std::mutex> guard(state_->lock);
    state_->start = 0;
    throw TestBedFault("the test bed's " + role_ + " thread did not start within " + seconds(kGetInTime) + ", in " +
                       std::to_string(kStarts) +
                       " tries: a fault of the machine running the tests, not of the plug-in");
}

// The thread is joined, so that nothing of it outlives its owner (natively the plug-in's
// thread-local data goes with it before the plug-in is unloaded), unless its call is stuck.
BedThread::~BedThread() {
    std::unique_lock<std::mutex> guard(state_->lock);
    state_->ending = true;
    if (state_->takenUp != state_->handed) {
        // A call the thread has not taken up is withdrawn: the caller is going.
        state_->call = nullptr;
        state_->handed = state_->returned = state_->takenUp;
    }
    state_->changed.notify_all();
    if (state_->changed.wait_for(guard, kGetInTime, [&] { return state_->returned == state_->handed; })) {
        guard.unlock();
        thread_.join();
        return;
    }
    if (ifStuck_ == IfStuck::LeaveBehind) {
        thread_.detach();
        return;
    }
    std::fprintf(stderr,
                 "the call on the test bed's %s thread has not returned within %s of the end of its test; the program "
                 "stops here rather than let it go on over memory that is gone\n",
                 role_.c_str(), seconds(kGetInTime).c_str());
    std::fflush(stderr);
    std::abort();
}

void BedThread::hand(std::function<void()> call) {
    const std::lock_guard<std::mutex> guard(state_->lock);
    if (state_->returned != state_->handed) throw std::logic_error("the " + role_ + " thread is still in its call");
    state_->call = std::move(call);
    ++state_->handed;
    state_->changed.notify_all();
}

bool BedThread::tookUp(std::chrono::milliseconds time) const {
    std::unique_lock<std::mutex> guard(state_->lock);
    return state_->changed.wait_for(guard, time, [&] { return state_->takenUp == state_->handed; });
}

void BedThread::takesUp() const {
    if (tookUp(kGetInTime)) return;
    throw TestBedFault("the test bed's " + role_ + " thread did not take up its call within " + seconds(kGetInTime) +
                       ": a fault of the machine running the tests, not of the plug-in");
}

bool BedThread::returned(std::chrono::milliseconds time) const {
    std::unique_lock<std::mutex> guard(state_->lock);
    return state_->changed.wait_for(guard, time, [&] { return state_->returned == state_->handed; });
}

}  // namespace hostsim

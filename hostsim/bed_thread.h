// A thread of the test bed's own, started and running before the calls it makes, so that
// what a check waits for afterwards is the plug-in and not the scheduler. On a loaded
// machine (or under Wine beside other programs) a new thread can take seconds to start,
// and now and then its start is lost: such a start is tried once more and, when it fails
// again, reported as the fault of the test bed that it is.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace hostsim {

// How long a check waits for another thread that must get somewhere: to start, to take
// up a call, to get PluginLock, to come back. A check that a thread is still waiting may
// be short, since a thread that is late can only make it pass.
inline constexpr std::chrono::seconds kGetInTime{10};

// The test bed could not do its part (a thread of its own did not start): a verdict on
// the machine the tests run on, never on the plug-in.
class TestBedFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class BedThread {
public:
    // What the thread's end does with a call that has not returned within kGetInTime:
    // stop the program (the call may use memory of its caller's that goes), or leave the
    // thread in it (the call keeps what it uses alive itself).
    enum class IfStuck { Stop, LeaveBehind };

    // Returns once the thread runs; throws TestBedFault naming `role` when neither of two
    // starts comes within kGetInTime (a start that comes later does nothing). The end
    // waits kGetInTime for a call still running and joins the thread.
    explicit BedThread(std::string role, IfStuck ifStuck = IfStuck::Stop);
    ~BedThread();
    BedThread(const BedThread&) = delete;
    BedThread& operator=(const BedThread&) = delete;

    // Hands `call` to the thread, which makes it at once; the call handed before must have
    // returned.
    void hand(std::function<void()> call);
    // Whether the thread has taken up the call handed last (it is in it or past it),
    // waiting up to `time` for that.
    [[nodiscard]] bool tookUp(std::chrono::milliseconds time) const;
    // Waits kGetInTime for the thread to take up the call handed last; throws TestBedFault
    // when it does not.
    void takesUp() const;
    // Whether the call handed last has returned, waiting up to `time` for that.
    [[nodiscard]] bool returned(std::chrono::milliseconds time) const;

    [[nodiscard]] const std::string& role() const { return role_; }

    struct State;

private:
    std::string role_;
    IfStuck ifStuck_;
    std::shared_ptr<State> state_;
    std::thread thread_;
};

}  // namespace hostsim

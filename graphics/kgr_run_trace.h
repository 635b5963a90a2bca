// KgrRunTrace: when and where the shared pool's work ran, for measuring a drawing's phases. While a trace
// is on, every KgrThreadPool::Run (on threads or alone) keeps when it was called and returned and, for each
// slot that took part, when that thread began its first task and ended its last and how many it took; the
// gaps between Runs are the calling thread's work alone. Off, a Run only reads one flag.
#pragma once

#include <vector>

struct KgrRunRecord {
    double called = 0, returned = 0;   // seconds since the trace started
    int tasks = 0;
    struct Slot {
        double begun = -1, ended = -1;   // -1: the slot took no task
        int taken = 0;                   // the tasks it took
    };
    std::vector<Slot> slots;   // slot 0: the calling thread
};

class KgrRunTrace {
public:
    // Starts a trace, dropping one in progress.
    static void Start();
    // Ends the trace: its Runs in the order they returned (a Run called from a task before the one it is in).
    static std::vector<KgrRunRecord> Stop();
    static bool On();
    // Seconds since the trace started.
    static double Now();
    // Keeps a Run's record (called by the pool).
    static void Keep(KgrRunRecord record);
};

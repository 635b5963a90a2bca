// The trace of the shared pool's Runs (kgr_run_trace.h).
#include "graphics/kgr_run_trace.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <utility>

namespace {

std::atomic<bool> tracing{false};
std::mutex kept;   // guards what follows
std::vector<KgrRunRecord> records;
std::chrono::steady_clock::time_point origin;

}  // namespace

void KgrRunTrace::Start()
{
    const std::lock_guard<std::mutex> lock(kept);
    records.clear();
    origin = std::chrono::steady_clock::now();
    // Stored last, with release order: a thread that sees true through On's acquire load also sees
    // the origin set above, which Now reads without the mutex.
    tracing.store(true, std::memory_order_release);
}

std::vector<KgrRunRecord> KgrRunTrace::Stop()
{
    tracing.store(false, std::memory_order_release);
    const std::lock_guard<std::mutex> lock(kept);
    return std::exchange(records, {});
}

bool KgrRunTrace::On()
{
    return tracing.load(std::memory_order_acquire);
}

double KgrRunTrace::Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin).count();
}

void KgrRunTrace::Keep(KgrRunRecord record)
{
    const std::lock_guard<std::mutex> lock(kept);
    // Tested again under the mutex, because a Run that was being traced when called may return
    // only after Stop; its record is then dropped instead of staying behind in the emptied list.
    if (tracing.load(std::memory_order_relaxed))
        records.push_back(std::move(record));
}

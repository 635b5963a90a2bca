// Process-wide state of the window devices: the paint counter (drawing calls since the last flush) and
// the KSYNC_COUNT setting, read once: its decimal value, -9999 when unset (a value that is not a number
// reads as 0). Band windows draw on several threads at once (kgr_banded_redraw.h): each thread counts its
// own drawing calls, and the setting is read before the bands start.
#pragma once

struct KgrXWindowShared {
    static constexpr int kSyncUnread = -1;

    // In line: every inner batch's end asks for the setting.
    static KgrXWindowShared& Get()
    {
        static constinit KgrXWindowShared shared;
        return shared;
    }
    // In line: every batch's end asks for it.
    int SyncCount() { return syncCount != kSyncUnread ? syncCount : ReadSyncCount(); }
    // For tests: forget the setting, so that the next batch reads KSYNC_COUNT again.
    void ForgetSyncCount() { syncCount = kSyncUnread; }

    static thread_local int paintCounter;
    int syncCount = kSyncUnread;

private:
    int ReadSyncCount();
};

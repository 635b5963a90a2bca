// Process setup, run once when the UI layer starts: copies of the arguments, the start clock and time,
// the character-length table, copies of the language, roots, group, user and host name, and (on request)
// the process-wide heap registry. Also the host and user names of this machine.
// Process-wide, unlocked state: used from the UI thread only.
#pragma once

#include "foundation/k_string.h"

#include <cstdint>
#include <ctime>

// The values the setup fills beside the process information. The texts exist (empty) from load time.
struct KProcessValues {
    std::clock_t startClock = 0;            // processor clock at setup
    std::uint64_t startFileTime = 0;        // UTC, 100-nanosecond intervals since 1601-01-01
    std::uintptr_t callerValue = 0;         // kept for the caller (the UI layer passes its message stream)
    KString language{""};                   // KLANG
    KString systemRoot{""};                 // KSYSROOT
    KString systemPath{""};                 // KSYSPATH
    KString localRoot{""};                  // KLOCALROOT
    KString group{""};                      // KGROUP, "Undefined" when empty
    KString user{""};                       // KUSER, "Undefined" when empty
    KString hostName{""};                   // "Undefined" when unknown
};
KProcessValues& KProcessGlobals();

class KProcessInfo {
public:
    KProcessInfo() = default;
    ~KProcessInfo();   // destroys the heap registry with it
    KProcessInfo(const KProcessInfo&) = delete;
    KProcessInfo& operator=(const KProcessInfo&) = delete;

    // With create set, makes the process-wide heap registry; clears bit 0 of status when that fails.
    void InitHeapRegistry(bool create, std::uint32_t* status);
    // Start clock and time, character lengths, and the copies of the configuration (see KProcessValues).
    void Setup();

    int ArgumentCount() const { return argumentCount_; }
    // Copies of the arguments followed by a null entry.
    char* const* Arguments() const { return arguments_; }
    // The value KLANG had at setup ("" when unset).
    static const KString& Language() { return KProcessGlobals().language; }

private:
    friend KProcessInfo* KInitProcess(int, const char* const*, std::uintptr_t, std::uint32_t*, bool);
    bool copyArguments(int count, const char* const* arguments);

    int argumentCount_ = 0;
    char** arguments_ = nullptr;
};

// Makes the process information (with the heap registry when withHeapRegistry is set), copies the count
// arguments, keeps value and runs Setup. Returns the information, also stored process-wide, or null on
// failure (then nothing is left behind). Bit 0 of *status reports success.
KProcessInfo* KInitProcess(int count, const char* const* arguments, std::uintptr_t value, std::uint32_t* status,
                           bool withHeapRegistry);
// The information made by KInitProcess, or null.
KProcessInfo* KCurrentProcessInfo();
// Ends the process information made by KInitProcess (and with it the heap registry).
void KEndProcess();

// Destroys the process-wide heap registry, and with it every heap still registered; called when the
// process information is deleted.
void KDestroyHeapRegistry();

// The host name into buffer (cut to size - 1 bytes); 0, or -1 with the buffer untouched.
int KGetHostName(char* buffer, int size);
// The login name of the effective user from the password database, in a static buffer of 256 bytes;
// null when unknown or longer than 255 bytes.
const char* KGetUserName();

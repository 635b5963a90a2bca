// Small wrappers of the operating system and the C library that several subsystems share.
#pragma once

#include <cstdio>

struct timeval;

// A set of descriptors for KSelect, of the layout and size of the C library's fd_set (descriptors 0 to
// 1023), so that this header does not bring in the system's select declarations.
struct KFdSet {
    unsigned long bits[1024 / (8 * sizeof(unsigned long))];
};
void KFdZero(KFdSet* set);
void KFdAdd(int fd, KFdSet* set);
bool KFdHas(int fd, const KFdSet* set);

// select(2) with the same arguments; the sets may be null.
int KSelect(int nfds, KFdSet* readFds, KFdSet* writeFds, KFdSet* exceptFds, timeval* timeout);
// Sleeps us / 1000 milliseconds (integer division); returns 0.
int KSleepMicroseconds(long us);
// Formats into a static buffer of 4096 bytes, overwritten by every call; longer results are cut at
// 4095 bytes.
const char* KFormatStatic(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A callback that long operations may call to ask whether to stop; stored only (nothing calls it).
using KInterruptCallback = int (*)(void* data);
void KSetInterruptHandler(KInterruptCallback callback, void* data);

// Opens a regular file for reading (stdio mode "r"); null for a missing path, a directory, a FIFO, a device
// or a socket. The open itself never waits: a FIFO named where a file is expected would otherwise block
// in open until some process wrote to it.
std::FILE* KOpenRegularFile(const char* path);

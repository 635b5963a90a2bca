// Small wrappers of the operating system and the C library that several subsystems share.
#pragma once

#include <sys/select.h>

// select(2) with the same arguments.
int KSelect(int nfds, fd_set* readFds, fd_set* writeFds, fd_set* exceptFds, timeval* timeout);
// Sleeps us / 1000 milliseconds (integer division); returns 0.
int KSleepMicroseconds(long us);
// Formats into a static buffer of 4096 bytes, overwritten by every call; longer results are cut at
// 4095 bytes.
const char* KFormatStatic(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A callback that long operations may call to ask whether to stop; stored only (nothing calls it).
using KInterruptCallback = int (*)(void* data);
void KSetInterruptHandler(KInterruptCallback callback, void* data);

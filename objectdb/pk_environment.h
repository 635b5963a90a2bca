// Small environment services of the store: configuration variables (environment first, then the runtime
// registry key), the identity of the process and its host, the data-server port, the store's version
// number, and file status in the store's fixed-width record.
#pragma once

#include <cstddef>
#include <cstdint>

// The value of a configuration variable, or null. The result lives in one process-wide buffer that the next
// successful look-up replaces. An empty environment value counts as set.
const char* PkGetenv(const char* name);

// The name of the user the process runs as (from the password database). 0, or -1 when it cannot be had or
// does not fit `size` bytes with its terminator.
int PkGetUserName(char* buffer, std::size_t size);
std::int32_t PkGetPid();
// Seconds since 1970-01-01 UTC.
std::int32_t PkGetTime();
// The local host name; 0 on success.
int PkGetHostName(char* buffer, std::size_t size);
// The TCP port of the data server: the "ovserver"/"tcp" service, else 8799; OV_PORTNO overrides when it
// converts to a number other than 0.
int PkGetPort();
inline constexpr const char* kPkVersionText = "12.002";
// The store's version number, read from kPkVersionText with "%f".
float PkVersionNo();
// The running program's base name with extension; empty when it cannot be read.
const char* PkGetCurrentProcessName();

// File status with the widths of the original's 32-bit status call.
struct PkStatRecord {
    std::uint32_t device;
    std::uint32_t inode;
    std::uint32_t specialDevice;
    std::int32_t size;
    std::int32_t accessTime;
    std::int32_t modificationTime;
    std::int32_t creationTime;
    std::uint16_t mode;
    std::int16_t linkCount;
    std::int16_t userId;
    std::int16_t groupId;
};

// Fills `record` from the file status of `path`; 0 on success, else non-zero and the record unchanged.
int PkStat(const char* path, PkStatRecord* record);

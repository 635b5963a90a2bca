// The store's error word: one process-wide 32-bit word through which file, path and data-server operations
// report why they failed (they return false and leave the code here). Bits 0-23 hold the last error code,
// bits 24-31 an information detail added after an error. Successful calls never clear it: a caller that
// wants a fresh code sets it first or reads it right after the failing call. Unguarded, like the original.
#pragma once

#include <cstdint>

// Codes of the store. Below 1000: file conditions; the data server reports codes of the same space.
enum : std::int32_t {
    kPkErrSystem = 1,            // a runtime call failed with an error number not listed below
    kPkErrNotFound = 3,
    kPkErrExists = 4,
    kPkErrBusy = 5,              // lock or save file present; access refused
    kPkErrPermission = 6,
    kPkErrInvalid = 7,
    kPkErrNotDatabase = 8,       // no database magic, or a damaged database
    kPkErrInUse = 9,
    kPkErrTooManyFiles = 10,
    kPkErrSameDatabase = 11,
    kPkErrNotDirectory = 12,
    kPkErrDiskFull = 13,
    kPkErrDiskLimit = 15,
    kPkErrConnectionRefused = 1001,
    kPkErrAuthentication = 1002,
    kPkErrServerNotOpened = 1003,      // sent by the data server: the database is not open there
    kPkErrServerTooOld = 1005,
    kPkErrServerTooManyFiles = 1006,   // sent by the data server: it has too many files open
};

// Stores `code` as the whole error word (clearing the information byte).
void PkSetLastError(std::int32_t code);
// The last error code: the low 24 bits of the word.
std::int32_t PkGetLastError();
// Or-s an information detail into the top byte of the word.
void PkSetLastInfo(std::int32_t info);
// The top byte of the word.
std::int32_t PkGetLastInfo();
// Maps the current errno to a store code and stores it in *target, or in the error word when null.
void PkSystemError(std::int32_t* target);
// The store code of an errno value.
std::int32_t PkErrnoToCode(int error);

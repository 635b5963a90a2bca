// Message numbers that the layout model and the shared persistent members push on the process error stack
// (foundation/k_error_stack.h). Their texts, in Japanese and English, are in strings/; numbers marked "no
// text" show as the generic "Message No.%d".
#pragma once

#include <cstdint>

enum : std::int32_t {
    // Refused opens and closes of a layout database, and the store's error codes mapped to messages.
    KlayMsgServerRefused = 9000,        // "MT-6400 data server refused Connection."
    KlayMsgDatabaseNotFound = 9002,     // "Database not found."
    KlayMsgDatabaseExists = 9003,       // "Database exists."
    KlayMsgDatabaseNotOpened = 9004,    // "Database is not opened."
    KlayMsgPermissionDenied = 9006,     // "Permission denied."
    KlayMsgNotDatabase = 9007,          // "File isn't database or file is old format. ..."
    KlayMsgSystemError = 9016,          // "System error occurred."
    KlayMsgIllegalType = 9021,          // "Illegal database type."
    KlayMsgIllegalVersion = 9022,       // "Illegal database version."
    KlayMsgAuthentication = 9028,       // "Authentication failure."
    KlayMsgDiskFull = 9039,             // "Not enough space on the disk."
    KlayMsgTooManyFiles = 9044,         // "Too much open files."
    KlayMsgServerTooOld = 9051,         // "Cannot connect to MT-6400 data server. ..."
    KlayMsgDiskLimit = 9052,            // no text
    KlayMsgDatabaseBusy = 20020,        // "Database busy."
    KlayMsgIllegalPath = 20077,         // "An illegal character is included in the file path name."
    KlayMsgInvalidCondition = 20017,    // "Invalid db condition."
    KlayMsgNoOpenedDatabase = 20009,    // "No opened database."
    KlayMsgPrecision = 20028,           // no text: the precision flag does not match KUE_HIGH_PRECISION

    // Failures of the model's operations.
    KlayMsgNotManaged = 9011,           // "Not managed by parent object." (list links disagree)
    KlayMsgIllegalParent = 9012,        // "Illegal parent object." (insertion without an owner)
    KlayMsgInternalError = 20001,       // "Internal error."
    KlayMsgAlreadyExist = 20002,        // "Already exist."
    KlayMsgIllegalData = 20003,         // "Illegal data."
    KlayMsgBadArgument = 20004,         // "Bad argument."
    KlayMsgNotFound = 20005,            // "Not found."
    KlayMsgNotSettingData = 20006,      // "Not setting data."
    KlayMsgSystemCallError = 20007,     // "System call error."
    KlayMsgIllegalVirtual = 20008,      // "Illegal virtual function call."
    KlayMsgTableOverflow = 20015,       // "Table overflow."
    KlayMsgNoData = 20016,              // "Data no exsit."

    // Status numbers without text, shown by number.
    KlayMsgNoPadTemplate = 20604,       // a pad number names no pad template
    KlayMsgNoPadNumber = 20606,         // a footprint pad has pad number 0
    KlayMsgNoPadstack = 20607,          // a padstack number names no padstack
    KlayMsgNoPadstackPair = 20609,      // a padstack position has no pair with a key and a number
    KlayMsgShapeNotCopied = 20611,      // a shape of a figure kind no shape class takes
    KlayMsgShapeMissing = 20612,        // removing the shape of an owner that has none
    KlayMsgShapeAlreadySet = 20613,     // setting a shape on an owner that has one
};

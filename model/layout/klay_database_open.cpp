// The open and close protocol of the layout database: see klay_database.h.
//
// Open: parse the path; check it (20077) and that this object is closed (20017); attach to the instance
// (the store's error mapped); check the header (kind 9021, version 9022, precision 20028), load the
// property names, cache the root entries, set the write version 1201 and the process precision. A failure
// after the attach closes and releases the instance again. A damaged header or root table refuses the open
// as a damaged database (9007); a damaged status record fails a writing close the same way, the close's
// own transaction aborted.
//
// Close: a writing close with save runs in a write transaction of its own (unless one is running): the
// status record is stamped, then the transaction is committed, then the instance is closed. A refused
// begin or a failed commit fails the close with the store's error on the stack and leaves the database
// open; a failed final write of a database opened for writing fails it too, the database being closed.
#include "model/layout/klay_database.h"

#include "foundation/k_error_stack.h"
#include "foundation/k_path_name.h"
#include "model/layout/klay_db_status.h"
#include "model/layout/klay_header.h"
#include "model/layout/klay_messages.h"
#include "model/layout/klay_open_rules.h"
#include "model/layout/klay_prop_names.h"
#include "model/layout/klay_txn.h"
#include "model/layout/klay_units.h"
#include "objectdb/pk_database.h"
#include "objectdb/pk_database_inst.h"
#include "objectdb/pk_error.h"
#include "objectdb/pk_exception.h"
#include "objectdb/pk_path.h"
#include "objectdb/pk_transaction.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

// The open mode the instance is attached with: it enters the data server's busy test and flag word.
enum : int { kOpenModeData = 3, kOpenModeLibrary = 0 };

// The two database kinds whose coordinates are not checked against the process precision.
constexpr std::int32_t kKindsWithoutPrecisionCheck[] = {3, 5};

std::int32_t g_openLibraries = 0;

bool IsPrecisionExempt(std::int32_t kind)
{
    return std::find(std::begin(kKindsWithoutPrecisionCheck), std::end(kKindsWithoutPrecisionCheck), kind) !=
           std::end(kKindsWithoutPrecisionCheck);
}

// The file part of a path: what follows the first ":" of the store's path part, or all of it.
bool IsValidFilePart(const char* path)
{
    const PkExtPathMake parsed(path);
    const char* pathPart = parsed.pathName.Text();
    const char* colon = std::strchr(pathPart, ':');
    return KIsValidPathName(colon ? colon + 1 : pathPart) != 0;
}

}  // namespace

int KlayDatabase::Open(const char* path, std::int32_t kind, std::uint32_t flags)
{
    if (PkIsOpenPath(path))
        return 0;
    PkTxnSetChecking(false);
    const int opened = OpenCommon(path, kind, flags, &KlayDatabase::AttachForData);
    PkTxnSetChecking(g_openLibraries > 0);
    return opened;
}

int KlayDatabase::LibraryOpen(const char* path, std::int32_t kind, std::uint32_t flags)
{
    if (KlayTxnState() != KlayTxnNone) {
        // The original ended the process here; the caller gets a refusal instead.
        std::fputs("Called outside the transaction : libraryOpen\n", stderr);
        return KReportError(KlayMsgInvalidCondition);
    }
    PkTxnSetChecking(false);
    const int opened = OpenCommon(path, kind, flags, &KlayDatabase::AttachForLibrary);
    if (opened)
        ++g_openLibraries;
    PkTxnSetChecking(g_openLibraries > 0);
    return opened;
}

int KlayDatabase::OpenCommon(const char* path, std::int32_t kind, std::uint32_t flags, AttachOperation attach)
{
    const bool readOnly = (flags & KlayOpenReadOnly) != 0;
    const bool precisionCheck = (flags & KlayOpenCheckPrecision) != 0;
    if (!path || ((flags & KlayOpenCheckPath) && !IsValidFilePart(path)))
        return KReportError(KlayMsgIllegalPath);
    if (m_openFlag == 1)
        return KReportError(KlayMsgInvalidCondition);
    if (!(this->*attach)(path, !readOnly)) {
        KlayReportDatabaseError();
        return 0;
    }
    if (!LoadRoots(kind, precisionCheck)) {
        Release(PkExtDatabase::Close(true));
        m_accessMode = KlayAccessClosed;
        return 0;
    }
    m_writeFlag = readOnly ? 0 : 1;
    m_openFlag = 1;
    return 1;
}

bool KlayDatabase::AttachForData(const char* path, bool write)
{
    SetFlag(kLockFile, true);
    if (!Attach(path, write, kOpenModeData))
        return false;
    m_accessMode = write ? KlayAccessWrite : KlayAccessRead;
    return true;
}

bool KlayDatabase::AttachForLibrary(const char* path, bool write)
{
    SetFlag(kLockFile, false);
    if (!Attach(path, write, kOpenModeLibrary))
        return false;
    m_accessMode = write ? KlayAccessWrite : KlayAccessRead;
    return true;
}

bool KlayDatabase::CheckHeader(std::int32_t kind, bool precisionCheck, std::int32_t* precision)
{
    auto* header = dynamic_cast<KlayHeader*>(KlayFindRootObject(Instance(), KlayRootHeader));
    if (!header || header->GetKind() != kind)
        return KReportError(KlayMsgIllegalType);
    if (!CheckVersion(*header, KlayFormatVersionOfKind(kind)))
        return KReportError(KlayMsgIllegalVersion);
    if (!IsPrecisionExempt(kind) && !KlayCheckPrecision(header->GetPrecision(), precisionCheck, precision))
        return KReportError(KlayMsgPrecision);
    return true;
}

bool KlayDatabase::LoadRoots(std::int32_t kind, bool precisionCheck)
{
    std::int32_t precision = 0;
    try {
        if (!CheckHeader(kind, precisionCheck, &precision) || !KlayLoadPropNames())
            return false;
        for (int n = 0; n < KlayRootCount; ++n)
            m_roots[n] = KlayFindRootEntry(Instance(), n);
    } catch (const PkException&) {
        PkSetLastError(kPkErrNotDatabase);   // a damaged header or directory
        KlayReportDatabaseError();
        return false;
    }
    PkSetWriteVersion(KlayFormatVersion);
    if (precisionCheck)
        KlaySetPrecision(precision);
    return true;
}

int KlayDatabase::Close(bool save, std::int32_t time)
{
    return CloseCommon(save, time);
}

int KlayDatabase::CloseWithoutSave()
{
    m_writeFlag = 0;
    return CloseCommon(false, 0);
}

int KlayDatabase::LibraryClose(bool save, std::int32_t time)
{
    PkTxnSetChecking(false);
    const int closed = CloseCommon(save, time);
    if (closed && g_openLibraries > 0)
        --g_openLibraries;
    PkTxnSetChecking(g_openLibraries > 0);
    return closed;
}

bool KlayDatabase::StampStatus(std::int32_t time)
{
    try {
        KlayDBStatus* status = GetStatusRoot();
        return !status || status->Stamp().TouchAt(time) != 0;
    } catch (const PkException&) {
        PkSetLastError(kPkErrNotDatabase);   // a damaged status record or user name table
        KlayReportDatabaseError();
        return false;
    }
}

int KlayDatabase::CloseCommon(bool save, std::int32_t time)
{
    if (m_openFlag != 1)
        return KReportError(KlayMsgNoOpenedDatabase);
    bool began = false;
    if (KlayTxnState() == KlayTxnNone && save) {
        if (!KlayTxnBegin(KlayTxnWrite))
            return 0;   // refused, and reported: nothing was begun, the database stays open
        began = true;
    } else if (KlayTxnState() == KlayTxnRead) {
        save = false;   // nothing is recorded in a read transaction
    }
    if (m_writeFlag && save && !StampStatus(time)) {
        if (began)
            KlayTxnAbort();
        return 0;
    }
    if (began && !KlayTxnEnd())
        return 0;   // the commit failed, and is reported: the database stays open
    const bool writing = m_writeFlag != 0;
    const bool closed = PkExtDatabase::Close(writing);
    m_openFlag = 0;
    m_accessMode = KlayAccessClosed;
    if (!closed && writing) {
        KlayReportDatabaseError();
        return 0;
    }
    return 1;
}

// The layout database: construction, root accessors and the mapping of store errors. The open and close
// protocol is in klay_database_open.cpp. See klay_database.h.
#include "model/layout/klay_database.h"

#include "foundation/k_config.h"
#include "foundation/k_error_stack.h"
#include "foundation/k_process_info.h"
#include "model/layout/klay_access_mode.h"
#include "model/layout/klay_class_cast.h"
#include "model/layout/klay_db_status.h"
#include "model/layout/klay_header.h"
#include "model/layout/klay_messages.h"
#include "model/layout/klay_open_rules.h"
#include "model/layout/klay_ref.h"
#include "model/layout/klay_status_stamp.h"
#include "model/layout/klay_string_tbl.h"
#include "objectdb/pk_database.h"
#include "objectdb/pk_database_inst.h"
#include "objectdb/pk_error.h"
#include "objectdb/pk_remote_database_inst.h"
#include "objectdb/pk_transaction.h"

#include <cstdio>

KlayDatabase::KlayDatabase(PkClassTable* classes, bool local)
    : PkExtDatabase(classes, local), m_userName(KGetUserName())
{
    KlayReadAccessMode();
}

KlayDatabase::~KlayDatabase() = default;

void KlayDatabase::ClearInstance()
{
    PkExtDatabase::ClearInstance();
    // The entries were looked up in the instance just let go. Nulling them also makes Root search
    // again by name once another instance is attached, because it looks up only null slots.
    for (PkRodEntry*& root : m_roots)
        root = nullptr;
}

PkDatabase* KlayDatabase::StoreDatabase() const
{
    return Instance();
}

bool KlayDatabase::MayAccessRoots() const
{
    // Refuses only when checking is switched on and no transaction runs; the open and close code
    // keeps checking on while libraries are open.
    if (!PkTxnIsChecking() || PkTxnGetState() != kPkTxnNone)
        return true;
    // The original ended the process here; the caller gets a refusal instead.
    std::fputs("Called outside the transaction : load-constructor (rootObject)\n", stderr);
    KReportError(KlayMsgInvalidCondition);
    return false;
}

PkRodEntry* KlayDatabase::RootEntry(int number) const
{
    // Numbers run from 0 to KlayRootCount - 1, so with 22 roots 21 is the last valid one and 22
    // gives null.
    return number >= 0 && number < KlayRootCount ? m_roots[number] : nullptr;
}

PkObject* KlayDatabase::CachedRoot(int number)
{
    if (!MayAccessRoots())
        return nullptr;
    return PkDatabase::ObjectOfEntry(RootEntry(number));
}

PkObject* KlayDatabase::Root(int number)
{
    // The range test comes first, so a bad number gives null without reporting an error and never
    // indexes m_roots.
    if (number < 0 || number >= KlayRootCount || !MayAccessRoots())
        return nullptr;
    // A found entry is kept until ClearInstance. A failed look-up leaves the slot null, so the
    // next call searches again and can find a root added meanwhile.
    if (!m_roots[number])
        m_roots[number] = KlayFindRootEntry(Instance(), number);
    return PkDatabase::ObjectOfEntry(m_roots[number]);
}

KlayDBStatus* KlayDatabase::GetStatusRoot() { return KlayRootAs<KlayDBStatus>(Root(KlayRootStatus)); }
KlayStringTbl* KlayDatabase::GetUserNameTable() { return KlayRootAs<KlayStringTbl>(Root(KlayRootUserPropNames)); }
KlayStringTbl* KlayDatabase::GetCachedUserNames() { return KlayRootAs<KlayStringTbl>(CachedRoot(KlayRootUserNames)); }
PkObject* KlayDatabase::GetPadNameRoot() { return Root(KlayRootPadNames); }
PkObject* KlayDatabase::GetPartRoot() { return Root(KlayRootParts); }
PkObject* KlayDatabase::GetPackageRoot() { return Root(KlayRootPackages); }
PkObject* KlayDatabase::GetLibraryRoot() { return Root(KlayRootLibrary); }
PkObject* KlayDatabase::GetCachedLibraryRoot() { return CachedRoot(KlayRootLibrary); }
PkObject* KlayDatabase::GetTechnologyRoot() { return Root(KlayRootTechnology); }
PkObject* KlayDatabase::GetCachedTechnologyRoot() { return CachedRoot(KlayRootTechnology); }
PkObject* KlayDatabase::GetBoardRoot() { return Root(KlayRootBoard); }
PkObject* KlayDatabase::GetCachedBoardRoot() { return CachedRoot(KlayRootBoard); }
PkObject* KlayDatabase::GetRuleRoot() { return Root(KlayRootRules); }
PkObject* KlayDatabase::GetParamRoot() { return Root(KlayRootParams); }
PkObject* KlayDatabase::GetCachedParamRoot() { return CachedRoot(KlayRootParams); }
// Unlike the typed accessors above, which go through KlayRootAs, this cast answers null for a root
// of another class, and GetKind then reports 0.
KlayHeader* KlayDatabase::GetHeader() { return KlayClassCast<KlayHeader>(Root(KlayRootHeader)); }

std::int32_t KlayDatabase::GetKind()
{
    const KlayHeader* header = GetHeader();
    // 0 is also the kind of a board, so a caller that must tell a board from a missing header has
    // to test GetHeader itself.
    return header ? header->GetKind() : 0;
}

std::int32_t KlayDatabase::GetFormatVersion()
{
    // Without a header, or when Root refuses access, the kind is 0 and the answer is therefore the
    // version of kind 0.
    return KlayFormatVersionOfKind(GetKind());
}

std::int32_t KlayDatabase::CurrentTime()
{
    return KlayCurrentTime();
}

std::int32_t KlayDatabase::CurrentUserIndex()
{
    // Searches the instance directly, passing by both m_roots and the transaction check of Root.
    auto* users = KlayFindRootAs<KlayStringTbl>(Instance(), KlayRootUserNames);
    // Indices start at 1, so 0 can only mean that there is no user name table. A null user name is
    // entered as an empty string.
    return users ? users->FindOrAdd(UserName() ? UserName() : "") : 0;
}

const char* KlayDatabase::GetClusterPath() const
{
    // The cast of a null instance is null too, so a local database, a missing instance and one of
    // another class all leave by the same return.
    const auto* remote = IsLocal() ? nullptr : dynamic_cast<const PkExtDatabaseInst*>(Instance());
    if (!remote)
        return nullptr;
    const char* cluster = KGetConfigVar("K_CLUSTER");
    // The host file is used only if the variable is set to "on" and the server reported one; an
    // empty host file falls through to the host name.
    if (cluster && KStrCaseCmp(cluster, "on") == 0 && !remote->HostFile().empty())
        return remote->HostFile().c_str();
    return remote->HostName().c_str();
}

std::int32_t KlayMessageOfStoreError(std::int32_t code)
{
    // Several codes may share a message, as busy and in use do, so the mapping can't be reversed.
    // A code without a case becomes KlayMsgInvalidCondition.
    switch (code) {
    case kPkErrSystem: return KlayMsgSystemError;
    case kPkErrNotFound: return KlayMsgDatabaseNotFound;
    case kPkErrExists: return KlayMsgDatabaseExists;
    case kPkErrBusy:
    case kPkErrInUse: return KlayMsgDatabaseBusy;
    case kPkErrPermission: return KlayMsgPermissionDenied;
    case kPkErrNotDatabase: return KlayMsgNotDatabase;
    case kPkErrTooManyFiles:
    case kPkErrServerNotOpened: return KlayMsgDatabaseNotOpened;
    case kPkErrDiskFull: return KlayMsgDiskFull;
    case kPkErrDiskLimit: return KlayMsgDiskLimit;
    case kPkErrConnectionRefused: return KlayMsgServerRefused;
    case kPkErrAuthentication: return KlayMsgAuthentication;
    case kPkErrServerTooOld: return KlayMsgServerTooOld;
    case kPkErrServerTooManyFiles: return KlayMsgTooManyFiles;
    default: return KlayMsgInvalidCondition;
    }
}

void KlayReportDatabaseError()
{
    // Reads the last error at the time of the call, so call it before another store operation can
    // replace the code. LoadRoots and StampStatus set kPkErrNotDatabase first to have damage
    // reported this way.
    KReportError(KlayMessageOfStoreError(PkGetLastError()));
}

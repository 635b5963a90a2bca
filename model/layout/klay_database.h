// KlayDatabase: the application database through which a board (".pcb", kind 0), panel (".pnl", kind 7) or
// footprint library (".ftp", kind 2, opened as a library) is opened, read and closed. On the store's
// application database (attach to a local instance, root look-up, close) it adds the layout open protocol:
// the header root KR18 must be of the expected kind, of format version 1201 (or an older one that the
// version rules accept) and of the process's coordinate precision; the built-in property names are loaded;
// and the directory entries of the 22 named roots KR0 to KR21 are cached without loading the roots.
//
// States: closed --Open/LibraryOpen--> open (roots cached, access mode 1 read or 2 write)
//         --Close/CloseWithoutSave/LibraryClose--> closed (roots cleared with the instance).
// Refusals push a message number with severity 2 (klay_messages.h): 9021 wrong kind or no header, 9022
// version, 20028 precision, 20077 path, 20017 open while open, 20009 close while closed, 20001 property
// names, and the store's last error mapped by KlayReportDatabaseError (a damaged database gives 9007).
//
// Root accessors refuse (20017, with a note on the error stream) to run outside a transaction while
// libraries are open; a cached accessor never looks a root up again, the others look a missing root up by
// name on every call. Root objects load on first access; a damaged image, or a root object of another class
// than its root holds, raises PkException.
#pragma once

#include "foundation/k_string.h"
#include "model/layout/klay_roots.h"
#include "objectdb/pk_ext_database.h"

#include <cstdint>

// How KlayDatabase::Open and LibraryOpen open a database; or-ed together.
enum KlayOpenFlag : std::uint32_t {
    KlayOpenReadOnly = 1u << 0,          // else opened for writing
    KlayOpenCheckPrecision = 1u << 1,    // the header's precision must be the process's (KUE_HIGH_PRECISION)
    KlayOpenCheckPath = 1u << 2,         // the path's file part must be a valid path name
    // What the viewer asks: read only, with both checks.
    KlayOpenForViewing = KlayOpenReadOnly | KlayOpenCheckPrecision | KlayOpenCheckPath,
};

// The access mode of a database (AccessMode).
enum KlayOpenAccess : std::int16_t {
    KlayAccessClosed = 0,
    KlayAccessRead = 1,
    KlayAccessWrite = 2,
};

class KlayDBStatus;
class KlayHeader;
class KlayStringTbl;
class PkDatabase;
struct PkRodEntry;

class KlayDatabase : public PkExtDatabase {
public:
    KlayDatabase(PkClassTable* classes, bool local = true);
    ~KlayDatabase() override;

    // Opens a board or panel (flags: KlayOpenFlag); 0 at once, with no message, when a database of the path
    // is open in the process.
    int Open(const char* path, std::int32_t kind, std::uint32_t flags);
    // Opens a footprint library; must be called outside a transaction (refused with 20017 otherwise).
    int LibraryOpen(const char* path, std::int32_t kind, std::uint32_t flags);
    // Closes, stamping the status record (KR1) when the database was opened for writing and save is asked;
    // time 0 stamps now. 0 with the message on the error stack when the stamp, the commit or the final
    // write fails: a close whose saving transaction did not go through leaves the database open (nothing
    // of it is marked saved), so that it can be closed again or closed without saving.
    int Close(bool save, std::int32_t time);
    int CloseWithoutSave();
    int LibraryClose(bool save, std::int32_t time);

    // Lets go of the instance and clears the cached roots.
    void ClearInstance() override;
    // 1201 for a header of kind 0 to 9 (kind 0 without header), else 0.
    virtual std::int32_t GetFormatVersion();
    // Accepts the header's version against the expected one: equal, older and accepted by the version rules
    // of klay_open_rules.h (the header's version is raised, marking it modified), or refused (false) when
    // newer or when no rule accepts the older one.
    static bool CheckVersion(KlayHeader& header, std::int32_t expected);

    // Root accessors (numbers: klay_roots.h).
    KlayDBStatus* GetStatusRoot();
    KlayStringTbl* GetUserNameTable();   // KR2, the user property names
    KlayStringTbl* GetCachedUserNames();   // KR3, the user login names
    PkObject* GetPadNameRoot();
    PkObject* GetPartRoot();
    PkObject* GetPackageRoot();
    PkObject* GetLibraryRoot();
    PkObject* GetCachedLibraryRoot();
    PkObject* GetTechnologyRoot();
    PkObject* GetCachedTechnologyRoot();
    PkObject* GetBoardRoot();
    PkObject* GetCachedBoardRoot();
    PkObject* GetRuleRoot();
    PkObject* GetParamRoot();
    PkObject* GetCachedParamRoot();
    KlayHeader* GetHeader();
    // Any root: cached (never looked up again) or looked up by name when its cached entry is null.
    PkObject* CachedRoot(int number);
    PkObject* Root(int number);
    PkRodEntry* RootEntry(int number) const;

    // The header's kind, 0 without header.
    std::int32_t GetKind();
    static std::int32_t CurrentTime();
    // The 1-based index of the process's user in KR3, added when missing.
    std::int32_t CurrentUserIndex();

    // Null for a local instance or without one; otherwise the data server's host name, or, when K_CLUSTER
    // is "on", the host file name the server reported for the path when it has one.
    const char* GetClusterPath() const;

    const char* UserName() const { return m_userName.Text(); }
    bool IsOpened() const { return m_openFlag == 1; }
    std::int32_t AccessMode() const { return m_accessMode; }
    PkDatabase* StoreDatabase() const;

private:
    using AttachOperation = bool (KlayDatabase::*)(const char* path, bool write);

    int OpenCommon(const char* path, std::int32_t kind, std::uint32_t flags, AttachOperation attach);
    bool AttachForData(const char* path, bool write);
    bool AttachForLibrary(const char* path, bool write);
    bool LoadRoots(std::int32_t kind, bool precisionCheck);
    bool CheckHeader(std::int32_t kind, bool precisionCheck, std::int32_t* precision);
    int CloseCommon(bool save, std::int32_t time);
    bool StampStatus(std::int32_t time);
    bool MayAccessRoots() const;

    PkRodEntry* m_roots[KlayRootCount] = {};
    KString m_userName;
    std::int32_t m_writeFlag = 0;
    std::int16_t m_openFlag = 0;
    std::int16_t m_accessMode = KlayAccessClosed;
};

// Pushes the message of the store's last error code with severity 2.
void KlayReportDatabaseError();
// The message number of a store error code.
std::int32_t KlayMessageOfStoreError(std::int32_t code);

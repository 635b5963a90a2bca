// PkExtDatabase: the application-facing database that the layout database derives from. It finds or
// creates the instance of a path (PkDatabaseInst, local or data-server) and attaches to it; several
// application databases of one path share one instance. Root look-up goes through the instance.
#pragma once

#include "objectdb/pk_class.h"

#include <cstdint>

class PkDatabaseInst;
class PkObject;

class PkExtDatabase {
public:
    enum Flag : std::uint32_t {
        kWrite = 1u << 0,          // opened for writing (set by Attach)
        kLockFile = 1u << 1,       // the instance keeps a lock file while open
        kCopied = 1u << 2,
        kDirectAccess = 1u << 3,   // a data-server instance may read the file directly on the server's host
        kLocal = 1u << 4,          // instances are local
    };

    PkExtDatabase(PkClassTable* classes, bool local);
    virtual ~PkExtDatabase();
    PkExtDatabase(const PkExtDatabase&) = delete;
    PkExtDatabase& operator=(const PkExtDatabase&) = delete;

    virtual void ClearInstance() { m_instance = nullptr; }

    // Attaches to the instance of `path`, creating and opening one when none is open. False with the store's
    // last error when the instance cannot be opened or refuses to be shared.
    bool Attach(const char* path, bool write, int openMode);
    // Lets go of the instance (the last user deletes it, which closes it).
    void Release(bool fileOpen);
    // Closes at the end of use: outside a transaction the instance is released at once (the last user
    // closes it); inside one, a local instance stays open and a data-server instance is released when the
    // transaction ends. False without an instance, and, for a user that wrote (`write`), when its part of
    // the transaction or the instance's final write failed.
    bool Close(bool write);
    // The instance's name as the caller gave it, or null.
    const char* GetPathText() const;
    PkObject* FindRoot(const char* name) const;

    PkDatabaseInst* Instance() const { return m_instance; }
    PkClassTable* Classes() const { return m_classes; }
    bool IsWritable() const { return HasFlag(kWrite); }
    bool IsLocal() const { return HasFlag(kLocal); }
    bool HasFlag(Flag flag) const { return (m_flags & flag) != 0; }
    void SetFlag(Flag flag, bool on) { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }

private:
    bool AttachToOpen(PkDatabaseInst* instance, bool write);

    PkClassTable* m_classes;
    PkDatabaseInst* m_instance = nullptr;
    std::uint32_t m_flags;
};

// Makes a new instance for an application database: a local one when it asks for local instances, else a
// data-server instance. Null (last error set) when none can be made.
PkDatabaseInst* PkCreateInstance(PkExtDatabase& owner);

// KlayStatusStamp: who made an object and who changed it last, and when. A member record of the database
// status (root KR1), of named objects and of footprints. Stored as three big-endian words (12 bytes):
//
//   u32 users: creating user in the low 16 bits, last modifying user in the high 16 bits (1-based indices
//       into the database's user name table KR3; 0 = none)
//   i32 creation time, i32 modification time (seconds since 1970; -1 = never)
//
// The owner (the object marked modified when the stamp changes) is not stored.
#pragma once

#include <cstdint>

class PkArchive;
class PkObject;

class KlayStatusStamp {
public:
    // Users 0, times -1; with stamp, then touched now and the creator and creation time set from it.
    void Init(PkObject* owner, bool withStamp);
    // Stamps as modified now by the process's user (added to KR3 when missing): 1, or 0 after pushing
    // 20007 with severity 3 when the clock cannot be read.
    int Touch();
    // The same at the given time (seconds since 1970); 0 means now.
    int TouchAt(std::int32_t time);

    std::uint16_t Creator() const { return static_cast<std::uint16_t>(m_users & 0xFFFF); }
    std::uint16_t Modifier() const { return static_cast<std::uint16_t>(m_users >> 16); }
    std::int32_t Created() const { return m_created; }
    std::int32_t Modified() const { return m_modified; }
    PkObject* Owner() const { return m_owner; }
    void SetOwner(PkObject* owner) { m_owner = owner; }

    void Read(PkArchive& archive);
    void Write(PkArchive& archive) const;

private:
    std::uint32_t m_users = 0;
    std::int32_t m_created = -1;
    std::int32_t m_modified = -1;
    PkObject* m_owner = nullptr;
};

// Seconds since 1970 as the database stamps them; -1 when the clock cannot be read.
std::int32_t KlayCurrentTime();
// The 1-based index of the process's user in the user name table (KR3) of the object's database, the name
// added when missing; 0 without such a table.
std::int32_t KlayCurrentUserIndex(const PkObject* object);

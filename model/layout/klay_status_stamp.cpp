// Status stamps: see klay_status_stamp.h.
#include "model/layout/klay_status_stamp.h"

#include "foundation/k_error_stack.h"
#include "foundation/k_process_info.h"
#include "model/layout/klay_database.h"
#include "model/layout/klay_messages.h"
#include "model/layout/klay_object.h"
#include "model/layout/klay_roots.h"
#include "model/layout/klay_string_tbl.h"
#include "objectdb/pk_archive.h"

#include <ctime>

// Records who changed an object and when, with both users packed into one 32-bit word. TouchAt
// does the work: it settles the time, marks the owner modified, looks up the user's index and
// replaces the modifier half. Init with a stamp touches once and then copies modifier and time to
// the creator side. The owner has to be set before a touch, since without one the user is recorded
// as 0.
std::int32_t KlayCurrentTime()
{
    const std::time_t now = std::time(nullptr);
    return now == static_cast<std::time_t>(-1) ? -1 : static_cast<std::int32_t>(now);
}

std::int32_t KlayCurrentUserIndex(const PkObject* object)
{
    auto* users = KlayFindRootAs<KlayStringTbl>(object->GetDatabase(), KlayRootUserNames);
    if (!users)
        return 0;
    const KlayDatabase* database = KlayDatabaseOf(object);
    const char* name = database ? database->UserName() : KGetUserName();
    return users->FindOrAdd(name ? name : "");
}

void KlayStatusStamp::Init(PkObject* owner, bool withStamp)
{
    m_users = 0;
    m_created = -1;
    m_modified = -1;
    m_owner = owner;
    if (withStamp && Touch()) {
        // Right after a touch by user 3 the word is 0x00030000; this makes it 0x00030003.
        m_users = (m_users & 0xFFFF0000u) | Modifier();
        m_created = m_modified;
    }
}

int KlayStatusStamp::Touch()
{
    return TouchAt(0);
}

int KlayStatusStamp::TouchAt(std::int32_t time)
{
    if (time == 0)
        time = KlayCurrentTime();
    // Checked before anything changes, so a failed clock leaves both stamp and owner as they were.
    if (time == -1) {
        KErrorStack::Push(KlayMsgSystemCallError, KSeverityStatus);
        return 0;
    }
    if (m_owner)
        m_owner->SetModified();
    const std::int32_t user = m_owner ? KlayCurrentUserIndex(m_owner) : 0;
    // The mask keeps the creator: user 5 touching 0x00030003 gives 0x00050003.
    m_users = (m_users & 0xFFFFu) | (static_cast<std::uint32_t>(user & 0xFFFF) << 16);
    m_modified = time;
    return 1;
}

void KlayStatusStamp::Read(PkArchive& archive)
{
    m_users = archive.ReadBe<std::uint32_t>();
    m_created = archive.ReadBe<std::int32_t>();
    m_modified = archive.ReadBe<std::int32_t>();
}

void KlayStatusStamp::Write(PkArchive& archive) const
{
    archive.WriteBe<std::uint32_t>(m_users);
    archive.WriteBe<std::int32_t>(m_created);
    archive.WriteBe<std::int32_t>(m_modified);
}

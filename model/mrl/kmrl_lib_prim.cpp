// Entries of a manufacturing library: see kmrl_lib_prim.h.
#include "model/mrl/kmrl_lib_prim.h"

#include "model/mrl/kmrl_lib.h"
#include "model/mrl/kmrl_list_walk.h"
#include "model/mrl/kmrl_members.h"

namespace {

// One constant serves ListKind, Unlink and the destructor, so all three reach the same heads and
// links through these two accessors.
const KlayListKind kLibraryList{&KlayHeadOf<KmrlLib>, &KlayLinksOf<KmrlLibPrim>};

}  // namespace

const KlayListKind& KmrlLibPrim::ListKind()
{
    return kLibraryList;
}

KmrlLibPrim::KmrlLibPrim(std::int16_t kind) : m_kind(kind) {}

KmrlLibPrim::KmrlLibPrim(PkArchive& archive) : KlayObject(archive)
{
    // The links are stored ahead of the name and numbers, so they are read first; Write keeps the
    // same order.
    ReadLinks(archive);
    KmrlReadMembers(archive, Members());
}

KmrlLibPrim::~KmrlLibPrim()
{
    // This has to happen in the destructor body: m_links is still alive here and is destroyed
    // right after it.
    KmrlLeaveList(this, kLibraryList);
}

void KmrlLibPrim::Write(PkArchive& archive)
{
    KlayObject::Write(archive);
    KlayWriteListLinks(archive, m_links);
    KmrlWriteMembers(archive, Members());
}

void KmrlLibPrim::ReleaseMembers()
{
    KlayObject::ReleaseMembers();
    // Only the name owns storage; the links and numbers stay as they are.
    m_name.Clear();
}

void KmrlLibPrim::SetName(const char* text)
{
    SetModified();
    m_name.AssignText(text);
}

void KmrlLibPrim::ReadLinks(PkArchive& archive)
{
    KpcbReadListLinks(m_links, archive);
}

KmrlLibPrim* KmrlLibPrim::Unlink()
{
    return static_cast<KmrlLibPrim*>(KlayListUnlink(this, kLibraryList));
}

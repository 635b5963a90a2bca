// Sub-board records: see kpcb_sub_board.h.
#include "model/netlist/kpcb_sub_board.h"

#include "model/layout/klay_fault.h"
#include "model/netlist/kpcb_layer_map.h"
#include "model/params/kpara_owned.h"
#include "objectdb/pk_archive.h"

#include <cstring>
#include <string_view>

// Keeps the record of a placed board: two paths, a type and references to two layer maps that are
// deleted with it. Loading and writing use the path members unchecked and in one field order, so a
// path that the accessors refuse is still written back as it was read. Readers get the paths
// through AbsolutePath and RelativePath, which run the static checks on each call and give null on
// refusal.
KpcbSubBoard::KpcbSubBoard(const char* absolutePath, const char* relativePath, std::int32_t type) : m_type(type)
{
    m_absolutePath.AssignText(absolutePath);
    m_relativePath.AssignText(relativePath);
}

KpcbSubBoard::KpcbSubBoard(PkArchive& archive) : KlayObject(archive)
{
    KpcbReadListLinks(m_links, archive);
    KparaReadString(archive, m_absolutePath);
    KparaReadString(archive, m_relativePath);
    m_type = archive.ReadBe<std::int32_t>();
    value5 = archive.ReadBe<std::int32_t>();
    KrulReadRef(archive, m_maps[0]);
    KrulReadRef(archive, m_maps[1]);
}

KpcbSubBoard::~KpcbSubBoard()
{
    KparaDeleting(this, [this] {
        KparaDeleteTarget(m_maps[0]);
        KparaDeleteTarget(m_maps[1]);
    });
}

void KpcbSubBoard::Write(PkArchive& archive)
{
    KlayObject::Write(archive);
    KlayWriteListLinks(archive, m_links);
    KparaWriteString(archive, m_absolutePath);
    KparaWriteString(archive, m_relativePath);
    archive.WriteBe<std::int32_t>(m_type);
    archive.WriteBe<std::int32_t>(value5);
    KlayWriteRef(archive, m_maps[0]);
    KlayWriteRef(archive, m_maps[1]);
}

void KpcbSubBoard::ReleaseMembers()
{
    KlayObject::ReleaseMembers();
    m_absolutePath.Clear();
    m_relativePath.Clear();
}

// Goes through the path once, collecting the current step and testing it at each separator and at
// the terminator.
bool KpcbSubBoard::IsSafePath(const char* path)
{
    if (!path || !*path)
        return false;
    std::string_view step;
    for (const char* c = path;; ++c) {
        // Unsigned, so that bytes from 0x80 up do not turn negative where char is signed and fall
        // under the control-character test.
        const auto byte = static_cast<unsigned char>(*c);
        if (byte == 0 || byte == '/' || byte == '\\') {
            // Tested before the end of the text is accepted, so "a/.." is refused like "a/../b"; a
            // step such as "a..b" is not equal to ".." and passes.
            if (step == "..")
                return false;
            if (byte == 0)
                return true;
            step = {};
        } else if (byte < 0x20 || byte == 0x7F) {
            return false;
        } else {
            // Widens the view by one character: for "ab" it is "a", then starts one character back
            // with length 2.
            step = std::string_view(c - step.size(), step.size() + 1);
        }
    }
}

bool KpcbSubBoard::IsRelativePath(const char* path)
{
    if (!path || path[0] == '/' || path[0] == '\\')
        return false;
    // The length test keeps the index inside the text. An empty path counts as relative here;
    // IsSafePath is what refuses it.
    return std::strlen(path) < 2 || path[1] != ':';
}

const char* KpcbSubBoard::AbsolutePath() const
{
    return IsSafePath(m_absolutePath.Text()) ? m_absolutePath.Text() : nullptr;
}

const char* KpcbSubBoard::RelativePath() const
{
    const char* path = m_relativePath.Text();
    return IsSafePath(path) && IsRelativePath(path) ? path : nullptr;
}

KpcbLayerMap* KpcbSubBoard::LayerMap(bool flipped) const
{
    return KlayExpectClass<KpcbLayerMap>(m_maps[flipped ? 1 : 0].Get(), this);
}

void KpcbSubBoard::SetLayerMaps(const KpcbLayerMap* map, const KpcbLayerMap* flipped)
{
    SetModified();
    m_maps[0].Assign(map);
    m_maps[1].Assign(flipped);
}

// Board assemblies: see klay_board_assy.h.
#include "model/layout/klay_board_assy.h"

#include "foundation/kgeo_angle.h"
#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_dot.h"
#include "model/layout/klay_noun_refer.h"
#include "objectdb/pk_archive.h"

#include <cstring>

namespace {

// Keeps a placed board's outline, origin and angle in step while the assembly is moved, turned or
// mirrored. Each operation updates the origin and angle held here, then applies the matching
// change to the outline through KpatSurface by qualified name. The angle is stored in degrees but
// worked on in radians, mostly through StoreRadians. Reading and writing share one field order.
constexpr double kPi = 3.141592653589793;

double Radians(double degrees)
{
    return degrees * kPi / 180.0;
}

}  // namespace

KlayBoardAssy::KlayBoardAssy(PkArchive& archive) : KlayFigurePrim(archive)
{
    try {
        KlayReadPoint(archive, m_origin);
        KparaReadString(archive, m_name);
        const std::uint32_t bits = archive.ReadBe<std::uint32_t>();
        // The angle travels as the raw bits of a 32-bit float, so it comes back exactly as Write
        // stored it.
        std::memcpy(&m_angle, &bits, sizeof bits);
        m_mirrorMode = archive.ReadBe<std::int32_t>();
        KrulReadRef(archive, m_board);
    } catch (...) {
        // The destructor does not run after a throwing constructor, so the surface record is
        // released by hand before rethrowing.
        KlayShapeRecord<KpatSurface>::Release(*this);
        throw;
    }
}

void KlayBoardAssy::Write(PkArchive& archive)
{
    KlayFigurePrim::Write(archive);
    KlayWritePoint(archive, m_origin);
    KparaWriteString(archive, m_name);
    std::uint32_t bits = 0;
    std::memcpy(&bits, &m_angle, sizeof bits);
    archive.WriteBe<std::uint32_t>(bits);
    archive.WriteBe<std::int32_t>(m_mirrorMode);
    KlayWriteRef(archive, m_board);
}

void KlayBoardAssy::ReleaseMembers()
{
    KlayFigurePrim::ReleaseMembers();
    m_name.Clear();
}

void KlayBoardAssy::StoreRadians(double radians)
{
    KgeoAngle angle(radians);
    // Keeps the stored angle within one turn: 350 degrees turned by 20 gives 370, stored as 10.
    angle.Normalize();
    m_angle = static_cast<float>(angle.Value() * 180.0 / kPi);
}

int KlayBoardAssy::Move(const KgeoPoint& offset)
{
    SetModified();
    m_origin += offset;
    return KpatSurface::Move(offset);
}

int KlayBoardAssy::MoveTo(const KgeoPoint& point)
{
    SetModified();
    // The offset must be taken before the origin is overwritten: from (10, 20) to (15, 18) it is
    // (5, -2), and the outline moves by the same amount.
    const KgeoPoint offset{point.x - m_origin.x, point.y - m_origin.y};
    m_origin = point;
    return KpatSurface::Move(offset);
}

int KlayBoardAssy::Rotate(double angle, const KgeoPoint& centre)
{
    SetModified();
    // Only the geometry turns the other way. With one mirrored axis, a turn of 20 degrees moves
    // the outline and origin by -20, while the stored angle still grows by 20.
    const double turn = MirroredOnce() ? -angle : angle;
    m_origin.RotateAbout(turn, centre);
    StoreRadians(angle + Radians(m_angle));
    return KpatSurface::Rotate(turn, centre);
}

void KlayBoardAssy::SetAngle(double degrees)
{
    SetModified();
    // Needs the old angle, so it comes before the store below: going from 30 to 90 turns the
    // outline by 60, or by -60 while mirrored in one axis.
    const double change = Radians(degrees - m_angle);
    KpatSurface::Rotate(MirroredOnce() ? -change : change, m_origin);
    m_angle = static_cast<float>(degrees);
}

template <class Mirror>
int KlayBoardAssy::MirrorWith(Mirror mirror, double newDegrees, KgeoPoint* origin)
{
    SetModified();
    // The mirror works on a temporary dot, so a refusal leaves the origin and angle untouched,
    // although the object is already marked modified. Callers then return 0 before they touch the
    // outline.
    KgeoDot dot(*origin);
    if (!mirror(dot))
        return 0;
    *origin = dot.position;
    StoreRadians(Radians(newDegrees));
    return 1;
}

int KlayBoardAssy::MirrorPoint(const KgeoPoint& point)
{
    if (!MirrorWith([&](KgeoDot& dot) { return dot.MirrorPoint(point); }, m_angle + 180.0, &m_origin))
        return 0;
    return KpatSurface::MirrorPoint(point);
}

int KlayBoardAssy::MirrorX(const KgeoPoint& point)
{
    // An angle of 30 becomes 150 here; in MirrorY it becomes -30, which is normalised to 330.
    if (!MirrorWith([&](KgeoDot& dot) { return dot.MirrorX(point); }, 180.0 - m_angle, &m_origin))
        return 0;
    return KpatSurface::MirrorX(point);
}

int KlayBoardAssy::MirrorY(const KgeoPoint& point)
{
    if (!MirrorWith([&](KgeoDot& dot) { return dot.MirrorY(point); }, -m_angle, &m_origin))
        return 0;
    return KpatSurface::MirrorY(point);
}

int KlayBoardAssy::MirrorLine(const KgeoPoint& a, const KgeoPoint& b)
{
    if (!MirrorWith([&](KgeoDot& dot) { return dot.MirrorLine(a, b); }, m_angle + 180.0, &m_origin))
        return 0;
    // The outline's own transform: the figure's generic mirror would come back through this class's.
    KgeoAffine mirror;
    KgeoMirrorLineAffine(&mirror, a, b);
    KpatSurface::Transform(mirror);
    return 1;
}

void KlayBoardAssy::Transform(const KgeoAffine& affine)
{
    SetModified();
    KgeoDot dot(m_origin);
    dot.Transform(affine);
    m_origin = dot.position;
    // The turn contained in the transform is added to the stored angle, so the angle follows the
    // outline.
    StoreRadians(Radians(m_angle) + affine.Angle());
    KpatSurface::Transform(affine);
}

int KlayBoardAssy::CopyAttributes(KlayLayoutPrim* source)
{
    KlayLayoutPrim::CopyAttributes(source);
    // A source of another class leaves the name and placement as they are.
    if (auto* assy = dynamic_cast<KlayBoardAssy*>(source)) {
        m_name.Assign(assy->m_name);
        m_angle = assy->m_angle;
        m_origin = assy->m_origin;
        m_mirrorMode = assy->m_mirrorMode;
        m_board = assy->m_board;
    }
    return 1;
}

int KlayBoardAssy::Detach()
{
    SetModified();
    return KlayLayoutPrim::Detach();
}

KlayLayoutPrim* KlayBoardAssy::CreateNounReferIn(KlayLayout* target)
{
    return KlayCreateNounReferTo(*this, target);
}

void KlayBoardAssy::SetPlacement(const char* name, const KgeoPoint& origin, float degrees, std::int32_t mirrorMode,
                                 const PkObject* board)
{
    SetModified();
    m_name.AssignText(name);
    m_origin = origin;
    m_angle = degrees;
    m_mirrorMode = mirrorMode;
    m_board.Assign(board);
}

// Footprint pads: see klay_foot_pad.h.
#include "model/layout/klay_foot_pad.h"

#include "geometry/kgeo_status.h"
#include "model/layout/klay_foot_container.h"
#include "model/layout/klay_lib_mgr.h"
#include "model/layout/klay_messages.h"
#include "model/layout/klay_pad_refer.h"
#include "model/layout/klay_pad_temp.h"
#include "objectdb/pk_archive.h"

namespace {

// Places a pad template by number and angle and passes that placement on to copies and pad
// references. A number has meaning within one library: the constructor gets it from the pad
// manager by name, PadTemplate turns it back into the template, and CopyTo goes by name so that
// the copy is numbered anew. Box and containment tests use the template's shapes and fall back to
// the bare position without them. The last two functions also serve the padstack positions.
double FootAngle(double degrees)
{
    // One turn is corrected at most: -30 becomes 330 and 400 becomes 40, but 725 becomes 365 and
    // -400 becomes -40.
    if (degrees < 0)
        degrees += 360.0;
    if (degrees >= 360.0)
        degrees -= 360.0;
    return degrees;
}

KlayPadMgr* PadManagerOf(const PkObject* object)
{
    KlayFootContainer* library = KlayLibraryOf(object);
    return library ? library->PadManager() : nullptr;
}

}  // namespace

KlayFootPad::KlayFootPad(const KgeoPoint& point, const char* padName, double angle) : KlayPlacementPrim(KgeoDot(point))
{
    // The angle is stored uncorrected, and GetAngle corrects it on the way out. Without a name, a
    // library or a pad manager the number stays 0.
    m_angle = static_cast<float>(angle);
    if (!padName)
        return;
    if (KlayPadMgr* pads = PadManagerOf(this))
        m_padNumber = static_cast<std::uint16_t>(pads->NameNumber(padName));
}

KlayFootPad::KlayFootPad(PkArchive& archive) : KlayPlacementPrim(archive)
{
    m_padNumber = archive.ReadBe<std::uint16_t>();
    attribute = archive.ReadBe<std::uint16_t>();
    m_angle = archive.ReadBe<float>();
}

void KlayFootPad::Write(PkArchive& archive)
{
    KlayPlacementPrim::Write(archive);
    archive.WriteBe<std::uint16_t>(m_padNumber);
    archive.WriteBe<std::uint16_t>(attribute);
    archive.WriteBe<float>(m_angle);
}

void KlayFootPad::SetAngle(double degrees)
{
    SetModified();
    m_angle = static_cast<float>(FootAngle(degrees));
}

double KlayFootPad::GetAngle() const
{
    return FootAngle(m_angle);
}

KlayPadTemp* KlayFootPad::PadTemplate() const
{
    const KlayPadMgr* pads = m_padNumber ? PadManagerOf(this) : nullptr;
    return pads ? pads->GetByNumber(m_padNumber) : nullptr;
}

KgeoBoxRep* KlayFootPad::BoundingBox(KgeoBoxRep* out) const
{
    const KlayPadTemp* pad = PadTemplate();
    KgeoBoxRep box;
    if (pad && pad->GetShapesBox(&box)) {
        *out = Place(box);
        return out;
    }
    return KgeoDot::BoundingBox(out);
}

KlayLayoutPrim* KlayFootPad::CopyTo(KlayLayout* layout, KlayPrimOwner* owner)
{
    const KlayPadMgr* pads = PadManagerOf(this);
    const char* name = pads && m_padNumber ? pads->NameText(m_padNumber) : nullptr;
    KlayFootPad* copy = layout->AddFootPad(owner, name, position, GetAngle());
    if (copy)
        copy->CopyAttributes(this);
    return copy;
}

int KlayFootPad::CopyAttributes(KlayLayoutPrim* source)
{
    KlayLayoutPrim::CopyAttributes(source);
    // A source of another class still hands over the base attributes above.
    if (const auto* pad = dynamic_cast<const KlayFootPad*>(source))
        attribute = pad->attribute;
    return 1;
}

int KlayFootPad::IsInside(const KgeoFigure& figure, int) const
{
    const KlayPadTemp* pad = PadTemplate();
    if (!pad)
        return figure.ContainsPoint(position);
    // The shapes belong to the template, so a temporary copy is turned and moved instead. Turning
    // about (0, 0) has to come before the move, or the pad would swing away from its position.
    KlayGeoList* copies = KlayGeoList::New(nullptr);
    if (!copies)
        return figure.ContainsPoint(position);
    if (!copies->Copy(pad->Shapes())) {
        KlayGeoList::Delete(copies);
        return figure.ContainsPoint(position);
    }
    if (const double radians = Radians(); radians != 0.0)
        copies->Rotate(radians, {0, 0});
    copies->Move(position);
    const int inside = copies->IsInside(figure);
    KlayGeoList::Delete(copies);
    return inside;
}

KlayLayoutPrim* KlayFootPad::CreateNounReferIn(KlayLayout* target)
{
    KlayPrimOwner* owner = DuplicateTargetOfOwner();
    if (m_padNumber == 0) {
        KgeoPostError(KlayMsgNoPadNumber);
        return nullptr;
    }
    KlayPadTemp* pad = PadTemplate();
    if (!pad) {
        KgeoPostError(KlayMsgNoPadTemplate);
        return nullptr;
    }
    KgeoPoint placed;
    double angle = 0;
    KlayPlaceIntoTarget(*target, position, GetAngle(), &placed, &angle);
    KlayPadRefer* made = target->AddPadRefer(owner, pad, placed, angle);
    if (!made)
        return nullptr;
    KlayCarryPlacementFlags(*this, *made);
    if (std::int16_t layer = 0; GetLayer(&layer) && layer <= 30)
        made->SetLayer(layer);
    return made;
}

void KlayPlaceIntoTarget(const KlayLayout& target, const KgeoPoint& position, double angle, KgeoPoint* placed,
                         double* placedAngle)
{
    // A target turned by 180 degrees with its origin at (100, 50) puts the position (10, 0) at
    // (90, 50): first the turn to (-10, 0), then the shift.
    const double rotation = target.GetAngle();
    KgeoDot dot(position);
    if (rotation != 0.0)
        dot.Rotate(rotation * KlayPi / 180.0, {0, 0});
    *placed = dot.position + target.GetOrigin();
    // Two angles below 360 sum to less than 720, so one subtraction is enough: 90 plus 300 gives
    // 390, then 30.
    float sum = static_cast<float>(rotation + angle);
    if (sum >= 360.0f)
        sum -= 360.0f;
    *placedAngle = sum;
}

void KlayCarryPlacementFlags(const KlayLayoutPrim& element, KlayLayoutPrim& made)
{
    // With both bits set, bit 6 wins and bit 7 is not carried.
    if (element.Flags() & KlayLayoutPrim::FlagBit6)
        made.SetFlagBit6(true);
    else if (element.Flags() & KlayLayoutPrim::FlagBit7)
        made.SetFlagBit7(true);
}

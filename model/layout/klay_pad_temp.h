// KlayPadTemp (class 12016): a pad template, a named pad drawn as a small set of shapes (klay_geo_list.h).
// Padstacks choose pad templates by number (up to four variants per layer); padstack instances copy their
// shapes. Listed by number in the pad manager (klay_lib_mgr.h). Stored after the object header:
//
//   offset  size  field
//   0       var   property list ("virtualPad" marks a virtual pad)
//   +0      var   shapes: u32 count, then one shape record per slot (klay_geometry.h)
//   +0      16    extent box x1, y1, x2, y2
//   +16     2     flags: 0x0002 the name ends in a 4-character side suffix the shown name drops
//   +18     2     value A (kept, not read)
//   +20     4     name number (low 16 bits used)
//   +24     8     grid origin x, y
//   +32     4+4   grid pitch x, y
//   +40     2+2   values B, C (kept)
//   +44     12    status stamp
//
// The shapes are read with the shape-reading version set to the template's own stored version.
#pragma once

#include "geometry/kgeo_box_rep.h"
#include "model/layout/klay_class_ids.h"
#include "model/layout/klay_geo_list.h"
#include "model/layout/klay_prop_owner.h"
#include "model/layout/klay_status_stamp.h"

#include <string>

class KlayPadTemp : public KlayPropOwner {
    PK_PERSISTENT_CLASS(KlayPadTemp, KlayClassPadTemp)

public:
    enum : std::uint16_t { SideSuffix = 0x0002 };

    KlayPadTemp();
    explicit KlayPadTemp(PkArchive& archive);

    void Write(PkArchive& archive) override;
    // Releases the properties and deletes the shapes.
    void ReleaseMembers() override;

    // The name text from the pad manager's name table; null when there is none.
    const char* GetName() const;
    // The shown name: without its last 4 characters when flag 0x0002 is set.
    std::string GetNameText() const;
    void GetBox(KgeoBoxRep* box) const { *box = m_extent; }
    // 1 and the union of the shapes' boxes, or 0.
    int GetShapesBox(KgeoBoxRep* box) const { return m_shapes.BoundingBox(box); }
    // 1 when the property "virtualPad" holds a text not starting with 'N' or 'n' (an empty text counts).
    int IsVirtualPad();

    KlayGeoList& Shapes() { return m_shapes; }
    const KlayGeoList& Shapes() const { return m_shapes; }
    void SetName(std::uint32_t number) { SetModified(); m_nameNumber = number; }
    void SetFlags(std::uint16_t flags) { SetModified(); m_flags = flags; }
    std::uint16_t Flags() const { return m_flags; }
    void SetExtent(const KgeoBoxRep& box) { SetModified(); m_extent = box; }
    void SetGrid(const KgeoPoint& origin, std::int32_t pitchX, std::int32_t pitchY);
    KgeoPoint GridOrigin() const { return m_gridOrigin; }
    std::int32_t GridPitchX() const { return m_pitchX; }
    std::int32_t GridPitchY() const { return m_pitchY; }
    KlayStatusStamp& Stamp() { return m_stamp; }

private:
    KlayGeoList m_shapes;
    KgeoBoxRep m_extent;
    std::uint16_t m_flags = 0;
    std::uint16_t m_valueA = 0;
    std::uint32_t m_nameNumber = 0;
    KgeoPoint m_gridOrigin{0, 0};
    std::int32_t m_pitchX = 0;
    std::int32_t m_pitchY = 0;
    std::uint16_t m_valueB = 0;
    std::uint16_t m_valueC = 0;
    KlayStatusStamp m_stamp;
};

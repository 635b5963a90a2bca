// KlayBoardAssy (class 12065, primitive kind 17): a board assembly: the outline of another board placed into
// a panel or board, with its name, its placement (origin, angle in degrees, mirror mode) and the object it
// places (answered as the linked object). Stored after the primitive base part (big-endian):
//
//   the surface record (klay_pat_records.h; the old polygon form below version 704); origin x, y; name
//   (KlayString: u16 length + 1, 0 for none, bytes and zero); angle (f32 bits, degrees); i32 mirror mode
//   (0 none, 1 mirrored in x, 2 in y, 3 both); board (object id, -1 for none)
//
// The placement applied to the placed board's shapes: move by the origin, rotate about it by the angle,
// then mirror about it in x for modes 1 and 3, in y for modes 2 and 3. A transform of the assembly keeps
// this meaning: the outline and the origin move together, the angle is updated in radians, normalised into
// [0, 2 pi) and stored in degrees; a rotation turns the other way while the assembly is mirrored in one axis.
// The mirrors leave the mirror mode as it is. Assemblies are not copied.
#pragma once

#include "model/layout/klay_figure_prim.h"
#include "model/layout/klay_geo_pat_shapes.h"
#include "model/layout/klay_string.h"

class KlayBoardAssy : public KlayFigurePrim<KlayBoardAssy, KpatSurface, KlayPrimBoardAssy, false> {
    PK_PERSISTENT_CLASS(KlayBoardAssy, KlayClassBoardAssy)

public:
    enum : std::int32_t { NotMirrored = 0, MirroredX = 1, MirroredY = 2, MirroredXY = 3 };

    explicit KlayBoardAssy(const KpatSurface& surface) : KlayFigurePrim(surface) {}
    explicit KlayBoardAssy(PkArchive& archive);

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    int Move(const KgeoPoint& offset) override;
    int MoveTo(const KgeoPoint& point) override;
    int Rotate(double angle, const KgeoPoint& centre) override;
    int MirrorPoint(const KgeoPoint& point) override;
    int MirrorX(const KgeoPoint& point) override;
    int MirrorY(const KgeoPoint& point) override;
    int MirrorLine(const KgeoPoint& a, const KgeoPoint& b) override;
    void Transform(const KgeoAffine& affine) override;
    // Turns the outline about the origin by the change of angle (the other way while mirrored in one axis)
    // and stores the angle as given, not normalised.
    void SetAngle(double degrees) override;
    double GetAngle() const override { return m_angle; }
    PkObject* GetLinkedObject() const override { return m_board.Get(); }
    KlayLayoutPrim* CopyTo(KlayLayout*, KlayPrimOwner*) override { return nullptr; }
    // Marks modified; base attributes, name, angle, origin, mirror mode and board.
    int CopyAttributes(KlayLayoutPrim* source) override;
    int Detach() override;
    KlayLayoutPrim* CreateNounReferIn(KlayLayout* target) override;

    const char* GetName() const { return m_name.Text(); }
    void GetOrigin(KgeoPoint* out) const { *out = m_origin; }
    std::int32_t GetMirrorMode() const { return m_mirrorMode; }
    // Marks modified and sets the name, the placement and the placed board without moving the outline.
    void SetPlacement(const char* name, const KgeoPoint& origin, float degrees, std::int32_t mirrorMode,
                      const PkObject* board);

private:
    bool MirroredOnce() const { return m_mirrorMode == MirroredX || m_mirrorMode == MirroredY; }
    // Stores normalise(radians) in degrees.
    void StoreRadians(double radians);
    // The origin as a dot through one of the dot's mirrors; 0 (nothing changed) when the dot refuses.
    template <class Mirror>
    int MirrorWith(Mirror mirror, double newDegrees, KgeoPoint* origin);

    KgeoPoint m_origin;
    KlayString m_name;
    float m_angle = 0;
    std::int32_t m_mirrorMode = NotMirrored;
    KlayRef m_board;
};

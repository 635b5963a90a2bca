// KlayFigurePrim: what every figure-bearing primitive class shares. The class derives the primitive base
// and, as second base, one figure class: the primitive is its own figure. Every transform entered through
// either interface marks the primitive modified and then runs the figure's operation; the figure's storage
// hooks allocate in the heap of the primitive's database, so outlines, vertex arrays and strings live with
// the object, and the primitive releases that storage itself (the figure's destructor would use the
// figure's default hooks).
//
// Stored form of every such class: the primitive base part (klay_layout_prim.h), the figure record
// (klay_geo_records.h and the record traits of klay_geo_shapes.h), then, for the classes that have one, the
// linked object (a reference), then the class's own fields. Beside the linked object a class keeps a link
// word that is never stored: 0 when the object loads, except while its database re-reads loaded objects in
// place.
#pragma once

#include "model/layout/klay_geo_shapes.h"
#include "model/layout/klay_layout.h"
#include "model/layout/klay_layout_prim.h"
#include "model/layout/klay_ref.h"
#include "model/layout/klay_ref_ids.h"

#include <type_traits>

template <class Derived, class Figure, int Kind, bool Linked = true>
class KlayFigurePrim : public KlayLayoutPrim, public Figure {
public:
    KlayFigurePrim() : m_linkWord(0) {}
    explicit KlayFigurePrim(const Figure& figure) : m_linkWord(0) { KlayCopyFigure<Figure>(*this, figure); }
    explicit KlayFigurePrim(PkArchive& archive) : KlayLayoutPrim(archive)
    {
        try {
            KlayShapeRecord<Figure>::Read(archive, *this, archive.Version());
            if constexpr (Linked) {
                if (!IsRefreshing(archive))
                    m_linkWord = 0;
                KlayReadStoredRef(archive, m_linked);
            }
        } catch (...) {
            KlayShapeRecord<Figure>::Release(*this);
            throw;
        }
    }
    ~KlayFigurePrim() override { KlayShapeRecord<Figure>::Release(*this); }

    void Write(PkArchive& archive) override
    {
        KlayLayoutPrim::Write(archive);
        KlayShapeRecord<Figure>::Write(archive, *this);
        if constexpr (Linked)
            KlayWriteRef(archive, m_linked);
    }
    void ReleaseMembers() override
    {
        KlayLayoutPrim::ReleaseMembers();
        KlayShapeRecord<Figure>::Release(*this);
    }

    int PrimKind() const override { return Kind; }
    int Move(const KgeoPoint& offset) override { SetModified(); return Figure::Move(offset); }
    int MoveTo(const KgeoPoint& point) override { SetModified(); return Figure::MoveTo(point); }
    int Rotate(double angle, const KgeoPoint& centre) override { SetModified(); return Figure::Rotate(angle, centre); }
    int MirrorPoint(const KgeoPoint& point) override { SetModified(); return Figure::MirrorPoint(point); }
    int MirrorX(const KgeoPoint& point) override { SetModified(); return Figure::MirrorX(point); }
    int MirrorY(const KgeoPoint& point) override { SetModified(); return Figure::MirrorY(point); }
    int MirrorLine(const KgeoPoint& a, const KgeoPoint& b) override { SetModified(); return Figure::MirrorLine(a, b); }
    void Transform(const KgeoAffine& affine) override { SetModified(); Figure::Transform(affine); }
    KgeoPoint* ReferencePoint(KgeoPoint* out) const override { return Figure::ReferencePoint(out); }
    KgeoBoxRep* BoundingBox(KgeoBoxRep* out) const override { return Figure::BoundingBox(out); }
    const KgeoFigure* GetFigure() const override { return static_cast<const Figure*>(this); }
    KgeoFigure* GetMutableFigure() override { SetModified(); return static_cast<Figure*>(this); }
    KgeoFigure* EditFigure() override { SetModified(); return static_cast<Figure*>(this); }
    const KgeoFigure* TestFigure() const override { return GetFigure(); }
    const KgeoFigure* PlainFigure() const override { return GetFigure(); }

    void SetLinkedObject(const PkObject* object) override
    {
        if constexpr (Linked) {
            SetModified();
            m_linked.Assign(object);
        }
    }
    PkObject* GetLinkedObject() const override
    {
        if constexpr (Linked)
            return m_linked.Get();
        return nullptr;
    }
    PkRodEntry* GetLinkedEntry() const override
    {
        if constexpr (Linked)
            return m_linked.Entry();
        return nullptr;
    }
    void SetLinkWord(std::int32_t value) override
    {
        if constexpr (Linked)
            m_linkWord = value;
    }
    std::int32_t GetLinkWord() const override { return Linked ? m_linkWord : 0; }

    // A copy through the layout's generic factory from this figure, then the copy's attribute copy. The
    // classes made from something else than their figure (the placements) copy themselves.
    KlayLayoutPrim* CopyTo(KlayLayout* layout, KlayPrimOwner* owner) override
    {
        if constexpr (std::is_constructible_v<Derived, const Figure&>) {
            Derived* copy = layout->Add<Derived>(owner, static_cast<const Figure&>(*this));
            if (copy)
                copy->CopyAttributes(this);
            return copy;
        } else {
            static_assert(sizeof(Derived) > 0, "placements override CopyTo");
            return nullptr;
        }
    }
    // A new figure in the process heap; not marked (the classes that mark say so).
    KgeoFigure* CreateFigureCopy() override
    {
        auto* copy = new Figure();
        KlayCopyFigure<Figure>(*copy, *this);
        return copy;
    }

    // The figure's storage lives in the heap of the primitive's database.
    void* Alloc(std::size_t size) const override { return AllocInStorageHeap(size); }
    void* Realloc(void* block, std::size_t size) const override { return StorageHeap()->Realloc(block, size); }
    void Free(void* block) const override
    {
        if (block)
            PkMemHeap::Of(block)->Free(block);
    }

    const Figure& FigurePart() const { return *this; }

protected:
    KlayRef m_linked;
    // No initialiser: a load in place during a refresh leaves the word as it was (the constructors above
    // and the load of a sound object set it).
    std::int32_t m_linkWord;
};

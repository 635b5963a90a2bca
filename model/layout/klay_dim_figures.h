// The dimension figures of the layout database: a dimension primitive (klay_dimension.h) holds its measured
// figure, and that figure holds its text, as objects of these classes. Each is a pattern figure
// (pattern/kpat_dimension.h, kpat_dim_text.h, kpat_dim_leader_text.h) that lives in a heap (a database's),
// takes the storage of its texts and outlines from that heap, and can write itself and be read back by its
// type code from a class table of its own (KlayDimFigureClasses, keyed by the codes 37 to 42). Stored form of
// a figure member (klay_dim_records.h):
//
//   i32 type code (0: no figure, nothing follows); the record of that class
//
// A figure made from a database's archive records no heap: its storage hooks use the heap that holds the
// object. Deleting a figure returns its block to that heap.
#pragma once

#include "model/layout/klay_class_ids.h"
#include "objectdb/pk_class.h"
#include "pattern/kpat_dim_leader_text.h"
#include "pattern/kpat_dim_text.h"
#include "pattern/kpat_dimension.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

class PkArchive;
class PkMemHeap;

class KlayDimBase {
public:
    explicit KlayDimBase(PkMemHeap* heap) : m_heap(heap) {}
    KlayDimBase(const KlayDimBase&) = delete;
    KlayDimBase& operator=(const KlayDimBase&) = delete;
    virtual ~KlayDimBase() = default;

    // A block in a heap (the process heap for null); deleting a figure returns it to the heap that owns it.
    static void* operator new(std::size_t size, PkMemHeap* heap) noexcept;
    static void operator delete(void* block, PkMemHeap* heap) noexcept;
    static void operator delete(void* block);

    // Virtual operations, in this order: the type code (the class id in the figure table), the descriptor,
    // and the record of the class.
    virtual int TypeCode() const { return 0; }
    virtual PkClass* GetClass() const;
    virtual void Write(PkArchive&) const {}

    // The figure part (every concrete class is a figure).
    virtual KgeoFigure* Figure() = 0;
    virtual const KgeoFigure* Figure() const = 0;

protected:
    // The heap of the figure's storage: the recorded one, else the one that holds the object.
    PkMemHeap* StorageHeap() const;

private:
    PkMemHeap* m_heap;
};

// The descriptor of a dimension figure class in the figure table: its factory reads the record and makes the
// figure in the heap of the archive's database.
class KlayDimClass final : public PkClass {
public:
    using Factory = KlayDimBase* (*)(PkArchive& archive);
    KlayDimClass(std::int32_t classId, Factory factory) : PkClass(classId, nullptr, nullptr, nullptr), m_factory(factory) {}
    KlayDimBase* NewFigure(PkArchive& archive) const { return m_factory(archive); }

private:
    Factory m_factory;
};

// The pattern part of a holder, constructed empty: a dimension without a text, or a text without strings.
// In a dimension it also makes the texts that the dimension holds: holders of their own (KlayDimText or
// KlayDimLeaderText) in the storage of the dimension.
template <class Pat, bool IsDimension = std::is_base_of_v<KpatDimension, Pat>>
class KlayDimPatPart : public Pat {
public:
    KlayDimPatPart() = default;
};

template <class Pat>
class KlayDimPatPart<Pat, true> : public Pat {
public:
    KlayDimPatPart() : Pat(0) {}
    void SetText(const KgeoFigure& text) override;
    void FreeText(KpatDimText* text) override;
};

// One dimension figure class: the pattern figure Pat (its type code is Code) held in a heap.
template <class Pat, std::int32_t Code>
class KlayDimFigure final : public KlayDimBase, public KlayDimPatPart<Pat> {
public:
    static constexpr std::int32_t kClassId = Code;

    // An empty figure (a dimension without a text) in a heap; a copy of a figure of the same kind.
    explicit KlayDimFigure(PkMemHeap* heap);
    KlayDimFigure(PkMemHeap* heap, const Pat& source);
    explicit KlayDimFigure(PkArchive& archive);
    ~KlayDimFigure() override;

    int TypeCode() const override { return Code; }
    void Write(PkArchive& archive) const override;
    KgeoFigure* Figure() override { return this; }
    const KgeoFigure* Figure() const override { return this; }

    void* Alloc(std::size_t size) const override;
    void* Realloc(void* block, std::size_t size) const override;
    void Free(void* block) const override;

    static KlayDimClass* Descriptor();

private:
    void ReleaseParts();
    static KlayDimBase* NewFromStream(PkArchive& archive);
};

using KlayLinearDimension = KlayDimFigure<KpatLinearDimension, KlayClassDimLinear>;
using KlayAngleDimension = KlayDimFigure<KpatAngleDimension, KlayClassDimAngle>;
using KlayDiameterDimension = KlayDimFigure<KpatDiameterDimension, KlayClassDimDiameter>;
using KlayRadiusDimension = KlayDimFigure<KpatRadiusDimension, KlayClassDimRadius>;
using KlayDimText = KlayDimFigure<KpatDimText, KlayClassDimText>;
using KlayDimLeaderText = KlayDimFigure<KpatDimLeaderText, KlayClassDimLeaderText>;

// The process-wide table of the six figure classes (made on first use; KlayRegisterDimFigures fills it in
// the order diameter, radius, linear, angle, text, leader text).
PkClassTable* KlayDimFigureClasses();
void KlayRegisterDimFigures(PkClassTable* table);

// A new holder of a copy of a pattern dimension (type codes 37 to 40) in a heap; null for any other figure
// or when the heap has no room.
KlayDimBase* KlayNewDimFigure(PkMemHeap* heap, const KgeoFigure& figure);

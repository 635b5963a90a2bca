// Dimension figures of the layout database: see klay_dim_figures.h.
#include "model/layout/klay_dim_figures.h"

#include "model/layout/klay_dim_records.h"
#include "objectdb/pk_archive.h"
#include "objectdb/pk_database.h"
#include "objectdb/pk_mem_heap.h"

#include <type_traits>

// Gives each kind of pattern dimension figure a holder that lives in a chosen heap and can be
// stored and read back. KlayNewDimFigure copies a figure from memory, while stored figures are
// made by NewFromStream, reached through the descriptors that KlayRegisterDimFigures puts into the
// figure table. A dimension makes its text as a second holder in its own storage and takes it
// apart again in FreeText. Blocks are returned to the heap that owns them, whichever heap the
// figure records.
void* KlayDimBase::operator new(std::size_t size, PkMemHeap* heap) noexcept
{
    return (heap ? heap : PkMemHeap::GetProcHeap())->Alloc(size);
}

// The language calls this form when a constructor throws inside new (heap); the heap argument is
// not needed, as the block leads to its owner.
void KlayDimBase::operator delete(void* block, PkMemHeap*) noexcept
{
    operator delete(block);
}

void KlayDimBase::operator delete(void* block)
{
    if (block)
        PkMemHeap::Of(block)->Free(block);
}

PkClass* KlayDimBase::GetClass() const
{
    // The descriptor comes from the figure table, so the table has to be filled first.
    return KlayDimFigureClasses()->Find(TypeCode());
}

PkMemHeap* KlayDimBase::StorageHeap() const
{
    return m_heap ? m_heap : PkMemHeap::Of(this);
}

namespace {

template <class Pat>
constexpr bool kIsDimension = std::is_base_of_v<KpatDimension, Pat>;

// A dimension copies its parts and its text; a text block copies its texts (a leader text its leader too).
template <class Pat>
void AssignPat(Pat& to, const Pat& from)
{
    if constexpr (kIsDimension<Pat>)
        to.Assign(from);
    else
        to = from;
}

}  // namespace

template <class Pat>
void KlayDimPatPart<Pat, true>::SetText(const KgeoFigure& text)
{
    // The old text goes first, so a failed allocation leaves the dimension with no text.
    this->ReleaseText();
    KlayDimBase* holder = nullptr;
    if (text.TypeCode() == KgeoTypePatDimLeaderText) {
        // The text holder records no heap, so its strings come from the heap that holds its block,
        // which is the dimension's storage.
        if (void* block = this->Alloc(sizeof(KlayDimLeaderText)))
            holder = ::new (block) KlayDimLeaderText(nullptr, static_cast<const KpatDimLeaderText&>(text));
    } else if (void* block = this->Alloc(sizeof(KlayDimText))) {
        // Every code but the leader text's is cast to a plain text, so callers must pass a text
        // figure.
        holder = ::new (block) KlayDimText(nullptr, static_cast<const KpatDimText&>(text));
    }
    this->m_text = holder ? static_cast<KpatDimText*>(holder->Figure()) : nullptr;
}

template <class Pat>
void KlayDimPatPart<Pat, true>::FreeText(KpatDimText* text)
{
    // Casts across from the figure part to the holder part of the same object. A text that has no
    // holder, or null, goes to the pattern figure's own release.
    auto* holder = dynamic_cast<KlayDimBase*>(text);
    if (!holder) {
        Pat::FreeText(text);
        return;
    }
    // Destroyed and freed in two steps because SetText built it in a raw block; this relies on
    // KlayDimBase being the first base, at the start of the block.
    holder->~KlayDimBase();
    this->Free(holder);
}

template <class Pat, std::int32_t Code>
KlayDimFigure<Pat, Code>::KlayDimFigure(PkMemHeap* heap) : KlayDimBase(heap)
{
}

template <class Pat, std::int32_t Code>
KlayDimFigure<Pat, Code>::KlayDimFigure(PkMemHeap* heap, const Pat& source) : KlayDimBase(heap)
{
    AssignPat<Pat>(*this, source);
}

template <class Pat, std::int32_t Code>
KlayDimFigure<Pat, Code>::KlayDimFigure(PkArchive& archive) : KlayDimBase(nullptr)
{
    try {
        KlayReadDimRecord(archive, static_cast<Pat&>(*this));
    } catch (...) {
        // The destructor of this class will not run after a throw, so what was read so far is
        // released while the hooks of this class still apply.
        ReleaseParts();
        throw;
    }
}

template <class Pat, std::int32_t Code>
KlayDimFigure<Pat, Code>::~KlayDimFigure()
{
    ReleaseParts();
}

template <class Pat, std::int32_t Code>
void KlayDimFigure<Pat, Code>::ReleaseParts()
{
    // Through this class's hooks: the pattern figure's destructor would use the figure's default ones.
    if constexpr (kIsDimension<Pat>)
        Pat::ReleaseText();
    else
        Pat::FreeTexts();
}

template <class Pat, std::int32_t Code>
void KlayDimFigure<Pat, Code>::Write(PkArchive& archive) const
{
    KlayWriteDimRecord(archive, static_cast<const Pat&>(*this));
}

template <class Pat, std::int32_t Code>
void* KlayDimFigure<Pat, Code>::Alloc(std::size_t size) const
{
    return StorageHeap()->Alloc(size);
}

template <class Pat, std::int32_t Code>
void* KlayDimFigure<Pat, Code>::Realloc(void* block, std::size_t size) const
{
    // An existing block is resized in the heap that owns it, which need not be the storage heap.
    return block ? PkMemHeap::Of(block)->Realloc(block, size) : StorageHeap()->Alloc(size);
}

template <class Pat, std::int32_t Code>
void KlayDimFigure<Pat, Code>::Free(void* block) const
{
    if (block)
        PkMemHeap::Of(block)->Free(block);
}

template <class Pat, std::int32_t Code>
KlayDimClass* KlayDimFigure<Pat, Code>::Descriptor()
{
    static KlayDimClass* const descriptor = [] {
        auto* made = new KlayDimClass(Code, &NewFromStream);
        // This reference is kept for the process, so the descriptor does not depend on a table to
        // stay alive.
        made->AddRef();
        return made;
    }();
    return descriptor;
}

template <class Pat, std::int32_t Code>
KlayDimBase* KlayDimFigure<Pat, Code>::NewFromStream(PkArchive& archive)
{
    PkDatabase* database = archive.Database();
    void* block = KlayDimBase::operator new(sizeof(KlayDimFigure), database ? database->Heap() : nullptr);
    if (!block)
        return nullptr;
    try {
        return ::new (block) KlayDimFigure(archive);
    } catch (...) {
        // Global placement new does not give the block back when the constructor throws, so it is
        // returned here.
        KlayDimBase::operator delete(block);
        throw;
    }
}

// The member templates are defined in this source only, so each class is instantiated here. A new
// kind needs a line here and one in KlayRegisterDimFigures, and a dimension also needs a case in
// KlayNewDimFigure.
template class KlayDimFigure<KpatLinearDimension, KlayClassDimLinear>;
template class KlayDimFigure<KpatAngleDimension, KlayClassDimAngle>;
template class KlayDimFigure<KpatDiameterDimension, KlayClassDimDiameter>;
template class KlayDimFigure<KpatRadiusDimension, KlayClassDimRadius>;
template class KlayDimFigure<KpatDimText, KlayClassDimText>;
template class KlayDimFigure<KpatDimLeaderText, KlayClassDimLeaderText>;

PkClassTable* KlayDimFigureClasses()
{
    // The process keeps one reference for the life of the program; each chaining table takes another.
    static PkClassTable* const table = PkClassTable::Create();
    return table;
}

void KlayRegisterDimFigures(PkClassTable* table)
{
    for (KlayDimClass* descriptor : {KlayDiameterDimension::Descriptor(), KlayRadiusDimension::Descriptor(),
                                     KlayLinearDimension::Descriptor(), KlayAngleDimension::Descriptor(),
                                     KlayDimText::Descriptor(), KlayDimLeaderText::Descriptor()})
        table->Register(descriptor);
}

KlayDimBase* KlayNewDimFigure(PkMemHeap* heap, const KgeoFigure& figure)
{
    switch (figure.TypeCode()) {
    // The casts trust the type code to name the real class. As operator new is noexcept, a heap
    // with no room gives null and the constructor is skipped.
    case KgeoTypePatLinearDimension:
        return new (heap) KlayLinearDimension(heap, static_cast<const KpatLinearDimension&>(figure));
    case KgeoTypePatAngleDimension:
        return new (heap) KlayAngleDimension(heap, static_cast<const KpatAngleDimension&>(figure));
    case KgeoTypePatDiameterDimension:
        return new (heap) KlayDiameterDimension(heap, static_cast<const KpatDiameterDimension&>(figure));
    case KgeoTypePatRadiusDimension:
        return new (heap) KlayRadiusDimension(heap, static_cast<const KpatRadiusDimension&>(figure));
    default:
        return nullptr;
    }
}

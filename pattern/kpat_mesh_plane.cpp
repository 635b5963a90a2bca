// The mesh plane: construction, copying and release of the grid arrays and of the pattern list.
#include "pattern/kpat_mesh_plane.h"

// Builds, copies and empties a mesh plane, which owns its grid arrays and the records of its
// pattern list. The constructors and Assign take over the grid's fields first and then have the
// arrays copied with this plane as owner. CopyPatternsFrom rebuilds the list and expects it to be
// empty; Clear releases everything.
KpatMeshPlane::KpatMeshPlane(const KpatSurface& outline, const KpatMeshGrid& source)
    : KpatSurface(outline), grid(source)
{
    KpatMeshGridCopyArrays(grid, source, this);
    ComputeClipBox();
}

KpatMeshPlane::KpatMeshPlane(const KpatMeshPlane& other)
    : KpatSurface(other), clipBox(other.clipBox), grid(other.grid)
{
    KpatMeshGridCopyArrays(grid, other.grid, this);
    CopyPatternsFrom(other);
}

KpatMeshPlane::~KpatMeshPlane()
{
    Clear();
}

KgeoFigure* KpatMeshPlane::Clone() const
{
    return new KpatMeshPlane(*this);
}

KgeoFigure* KpatMeshPlane::CopyInto(KgeoFigureStore&) const
{
    return nullptr;
}

int KpatMeshPlane::TypeCode() const
{
    return KgeoTypePatMeshPlane;
}

KpatMeshPlane& KpatMeshPlane::Assign(const KpatMeshPlane& other)
{
    // Without this check the arrays would be freed before they are copied from.
    if (this == &other)
        return *this;
    KpatSurface::Assign(other);
    KpatMeshGridFreeArrays(grid, this);
    grid = other.grid;
    KpatMeshGridCopyArrays(grid, other.grid, this);
    clipBox = other.clipBox;
    // The old list goes first: CopyPatternsFrom returns early for a source without patterns and
    // otherwise overwrites the head.
    FreePatterns();
    CopyPatternsFrom(other);
    return *this;
}

void KpatMeshPlane::Clear()
{
    KpatMeshGridFreeArrays(grid, this);
    FreePatterns();
    KpatSurface::Clear();
}

void KpatMeshPlane::FreePatterns()
{
    while (patterns != nullptr) {
        // Read before Delete gives the record's block back.
        KpatMeshPattern* next = patterns->next;
        KpatMeshPattern::Delete(patterns);
        patterns = next;
    }
}

void KpatMeshPlane::CopyPatternsFrom(const KpatMeshPlane& other)
{
    if (other.patterns == nullptr)
        return;
    patterns = KpatMeshPattern::New(this);
    if (patterns != nullptr)
        patterns->CopyFrom(*other.patterns);
}

KpatMeshPattern* KpatMeshPlane::AddPattern(const KpatMeshPattern& source)
{
    KpatMeshPattern* record = KpatMeshPattern::New(this);
    if (record == nullptr)
        return nullptr;
    record->CopyRecord(source);
    // Set after CopyRecord, which copies the source's flag: a source with 0 still yields a record
    // with 1.
    record->filled = 1;
    if (patterns == nullptr) {
        patterns = record;
    } else {
        KpatMeshPattern* last = patterns;
        while (last->next != nullptr)
            last = last->next;
        last->next = record;
    }
    return record;
}

int KpatMeshPlane::PatternCount() const
{
    int n = 0;
    for (const KpatMeshPattern* p = patterns; p != nullptr; p = p->next)
        ++n;
    return n;
}

// The result points at the plane's own records, which Clear and Assign release; count may be null.
const KpatVertex* KpatMeshPlane::AreaVertices(std::int32_t* count) const
{
    if (count != nullptr)
        *count = grid.shapeRecordCount;
    return grid.shapeRecords;
}

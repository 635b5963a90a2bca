// The shared primitive buffer: allocation with the first live mode, growth, release with the last.
#include "drawmodes/kpat_primitive_buffer.h"

#include <new>
#include <stdexcept>

#include "foundation/k_error_stack.h"
#include "geometry/kgeo_status.h"

// A mode whose buffer cannot be allocated is never made (its constructor throws, and no destructor will
// detach it): the count moves only once the buffer is there, or a later mode would find it live and empty.
void KpatPrimitiveBuffer::Attach()
{
    if (liveModes_ == 0)
        Allocate();
    ++liveModes_;
}

void KpatPrimitiveBuffer::Detach()
{
    if (liveModes_ > 0 && --liveModes_ == 0)
        Free();
}

// All or nothing: what was allocated before a failing part is released again.
void KpatPrimitiveBuffer::Allocate()
{
    try {
        stream_.assign(kStartStreamWords, 0);
        vertices_.assign(kStartVertices, KpatVertex{});
        points_.assign(kStartPoints, KgeoPoint{0, 0});
    } catch (...) {
        Free();
        throw;
    }
    cursor_ = 0;
    cut_ = false;
    verticesUsed_ = 0;
}

void KpatPrimitiveBuffer::Free()
{
    std::vector<std::int32_t>().swap(stream_);
    std::vector<KpatVertex>().swap(vertices_);
    std::vector<KgeoPoint>().swap(points_);
    cursor_ = 0;
    verticesUsed_ = 0;
}

int KpatPrimitiveBuffer::GrowStream(int blocks)
{
    if (blocks <= 0)
        return 1;
    try {
        stream_.resize(stream_.size() + static_cast<std::size_t>(blocks) * kStreamBlock, 0);
    } catch (const std::bad_alloc&) {
        return 0;
    } catch (const std::length_error&) {
        return 0;
    }
    return 1;
}

bool KpatPrimitiveBuffer::RoomForGrowing(std::int64_t words)
{
    if (cut_)
        return false;
    const std::int64_t d = std::int64_t{cursor_} + words - StreamCapacity();
    if (words >= 0 && d < 0)
        return true;
    // A count no figure can have is refused rather than allocated.
    if (words >= 0 && d <= (std::int64_t{1} << 30) && GrowStream(static_cast<int>(d / kStreamBlock) + 1) != 0)
        return true;
    CutFigure();
    return false;
}

void KpatPrimitiveBuffer::CutFigure()
{
    cursor_ = 0;
    if (cut_)
        return;
    cut_ = true;
    KReportSevereError(KgeoStatusNoMemory);
}

int KpatGrowRecords(std::vector<KpatVertex>& records, int used, int n)
{
    if (n < 0 || n > (1 << 28) || static_cast<long long>(used) + n < static_cast<long long>(records.size()))
        return 0;
    try {
        records.resize(records.size() + static_cast<std::size_t>(n / KpatPrimitiveBuffer::kVertexStep + 1) *
                                            KpatPrimitiveBuffer::kVertexStep);
    } catch (const std::bad_alloc&) {
        return 0;
    } catch (const std::length_error&) {
        return 0;
    }
    return 1;
}

int KpatPrimitiveBuffer::ReserveVertices(int n)
{
    return KpatGrowRecords(vertices_, verticesUsed_, n);
}

bool KpatPrimitiveBuffer::VertexRoomFor(int n)
{
    ReserveVertices(n);
    return n >= 0 && static_cast<long long>(verticesUsed_) + n <= VertexCapacity();
}

bool KpatPrimitiveBuffer::AppendVertexGrowing(const KpatVertex& record)
{
    if (!VertexRoomFor(1))
        return false;
    vertices_[static_cast<std::size_t>(verticesUsed_++)] = record;
    return true;
}

bool KpatPrimitiveBuffer::AppendVerticesGrowing(const KpatVertex* records, int n)
{
    bool all = true;
    for (int k = 0; k < n; ++k)
        all = AppendVertex(records[k]) && all;
    return all;
}

int KpatPrimitiveRecordLength(const std::int32_t* words, int pos, int cursor)
{
    if (pos < 0 || pos + KpatPrimitiveBuffer::kHeaderWords > cursor)
        return 0;
    const std::int32_t kind = words[pos];
    long long length = 0;
    if (kind == KpatPrimPolyline || kind == KpatPrimPolygon) {
        const std::int32_t count = words[pos + 2];
        if (count < 0)
            return 0;
        length = 4 + 4LL * count;
    } else if (kind == KpatPrimCircle || kind == KpatPrimBox) {
        length = 8;
    } else {
        return 0;
    }
    return pos + length <= cursor ? static_cast<int>(length) : 0;
}

// KplotBasePost: the defaults of the plot operations, the output stream, the writers and the flattening
// and splitting of figures (see kplot_base_post.h).
#include "plot/kplot_base_post.h"

#include "foundation/k_error_stack.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_polyline.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_vertex_itr.h"

#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

// Gives plot posts their shared machinery: default operations that accept a value and report
// success, an output stream with a text buffer in front of it, and helpers that reduce arcs to
// points and cut large figures. Text travels from WriteText through m_text and FlushText to
// WriteBytes, which can also be called directly. OpenOutput has to come before the writing and
// CloseOutput after it; a failed write in between stays recorded in m_writeFailed until the next
// OpenOutput. Figures pass element by element through AddFlattened into m_flattened, which
// polygons and polylines share, so one flattening must end before the next begins.
constexpr double kChordFactor = 152000000.0;

// True when the half is empty or its bounding box is lower than the piece it was cut from.
bool IsLower(const KpatSurface& half, const KpatSurface& piece)
{
    // An empty half counts as lower because it leaves nothing that could be cut again.
    if (half.VertexCount() == 0)
        return true;
    KgeoBoxRep a, b;
    half.BoundingBox(&a);
    piece.BoundingBox(&b);
    // Heights are taken in 64 bits: a box from -2000000000 to 2000000000 is 4000000000 high, more
    // than a signed 32-bit value holds. Equal heights answer false, since such a cut made no
    // progress.
    return std::int64_t{a.y2} - a.y1 < std::int64_t{b.y2} - b.y1;
}

} // namespace

std::int32_t KplotChordTolerance(std::int32_t radius)
{
    // A radius of 1000000 gives 152. A zero or negative radius answers 0 without dividing.
    return radius > 0 ? static_cast<std::int32_t>(kChordFactor / radius) : 0;
}

KplotBasePost::KplotBasePost()
{
    // Room for a page of figures, reserved once: users empty the buffers by count.
    m_flattened.SetSize(kPolygonPointLimit);
    m_flattened.SetSize(0);
    m_arcPoints.SetSize(kPolygonPointLimit);
    m_arcPoints.SetSize(0);
    m_text.reserve(kTextBufferSize);
}

KplotBasePost::~KplotBasePost()
{
    // Closes only a stream this object opened, so standard output stays usable for the rest of the
    // program. Text still waiting in m_text is not written here; CloseOutput has to run first for
    // that.
    if (m_ownsOutput && m_output != nullptr)
        std::fclose(m_output);
}

int KplotBasePost::SetColorTable(KgrXWinColor*) { return 1; }
int KplotBasePost::SetColorResource(KgrColorResource*) { return 1; }
int KplotBasePost::PutExtraValue(std::int32_t) { return 1; }
int KplotBasePost::Open(const KplotPaper&) { return 1; }
int KplotBasePost::Close() { return 1; }
int KplotBasePost::Abort() { return 1; }

int KplotBasePost::NewPage(const KplotPaper& paper)
{
    // Both calls are virtual, so the page change runs the derived post's own Close and Open, in
    // this order.
    Close();
    Open(paper);
    return 1;
}

int KplotBasePost::SetLineMode(std::int32_t) { return 1; }
int KplotBasePost::GetOption() { return m_option; }

int KplotBasePost::SetOption(std::int32_t value)
{
    m_option = value;
    return 1;
}

int KplotBasePost::SetDataWindow(const KgeoBox&) { return 1; }
int KplotBasePost::SetClipWindow(const KgeoBox&) { return 1; }
int KplotBasePost::SetMirror(std::int32_t) { return 1; }
int KplotBasePost::SetRotation(std::int32_t) { return 1; }
int KplotBasePost::SetScale(float) { return 1; }
int KplotBasePost::SetOffset(const KgeoPoint&) { return 1; }
int KplotBasePost::SetPen(std::int32_t) { return 1; }
int KplotBasePost::SetLineType(std::int32_t) { return 1; }
int KplotBasePost::SetFillPattern(std::int32_t) { return 1; }
int KplotBasePost::SetFillStyle(KpatDsmBase*) { return 1; }
int KplotBasePost::SetPenWidth(std::int32_t) { return 1; }
int KplotBasePost::SetHatchWidth(std::int32_t) { return 1; }
int KplotBasePost::SetHatchAngle(std::int32_t) { return 1; }
int KplotBasePost::SetCrossHatchAngle(std::int32_t) { return 1; }
int KplotBasePost::SetDashTable(const std::int32_t (&)[8]) { return 1; }
int KplotBasePost::SetLineWidth(std::int32_t) { return 1; }
int KplotBasePost::SetDashKind(std::int32_t) { return 1; }
int KplotBasePost::PutStringPair(const char*, const char*) { return 1; }
int KplotBasePost::PlotFigure(const KpatPolygon&) { return 1; }
int KplotBasePost::PlotOutline(const KgeoFigure&) { return 1; }
int KplotBasePost::DrawPolygon(const KgeoPolygon&) { return 1; }
int KplotBasePost::DrawPolyline(const KgeoPolyline&) { return 1; }
int KplotBasePost::PlotOval(const KgeoOval&) { return 1; }
int KplotBasePost::DrawLine(const KgeoLine&) { return 1; }
int KplotBasePost::DrawCircle(const KgeoCircle&) { return 1; }
int KplotBasePost::DrawBox(const KgeoBox&) { return 1; }
int KplotBasePost::DrawArc(const KgeoArc&) { return 1; }

int KplotBasePost::SetLayerIndex(std::int32_t index)
{
    m_layerIndex = index;
    return 1;
}

int KplotBasePost::OpenOutput(const KString& path)
{
    // Leftover text would otherwise land at the head of the new output, and an old failure would
    // make CloseOutput report 0 for it. The previous output must already be closed, because
    // m_output is overwritten below.
    m_text.clear();
    m_writeFailed = false;
    if (path == "-") {
        // Standard output carries bytes unchanged on this system: there is no text mode to leave.
        m_output = stdout;
        m_ownsOutput = false;
        // The error indicator of a stream stays set until it is cleared, so an earlier failed
        // write to standard output makes this open fail.
        if (std::ferror(stdout)) {
            KErrorStack::Push(KplotMsgNoBinaryStdout, KSeverityWarning);
            m_output = nullptr;
            return 0;
        }
        return 1;
    }
    // O_CLOEXEC keeps the descriptor out of programs started by exec while the plot is open.
    // O_NOFOLLOW makes open fail when the last component of the path is a symbolic link.
    const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | (m_temporaryOutput ? O_NOFOLLOW : 0);
    const int fd = open(path.Text() != nullptr ? path.Text() : "", flags, 0666);
    std::FILE* file = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    if (file == nullptr) {
        // When fdopen fails no stream has taken over the descriptor, so it has to be closed by
        // hand or it would leak.
        if (fd >= 0)
            close(fd);
        KErrorStack::Push(KplotMsgCannotCreateFile, KSeverityWarning);
        m_output = nullptr;
        return 0;
    }
    m_output = file;
    m_ownsOutput = true;
    return 1;
}

int KplotBasePost::CloseOutput()
{
    // The text buffer has to reach the stream before the stream is flushed and closed.
    int ok = FlushText();
    if (m_output != nullptr) {
        // The call stands before "&& ok" so that it still runs after an earlier failure; the same
        // holds for fclose below. Standard output is flushed but left open.
        ok = std::fflush(m_output) == 0 && ok;
        if (m_ownsOutput)
            ok = std::fclose(m_output) == 0 && ok;
    }
    m_output = nullptr;
    m_ownsOutput = false;
    // m_writeFailed also catches a write that failed earlier and whose answer the caller ignored.
    return ok && !m_writeFailed ? 1 : 0;
}

int KplotBasePost::WriteBytes(const void* bytes, std::size_t count)
{
    // Writing without a stream counts as a failed write and is remembered, so CloseOutput reports
    // it too. This method goes past m_text: a post that mixes both kinds of writing must call
    // FlushText first to keep the order.
    if (m_output == nullptr) {
        m_writeFailed = true;
        return 0;
    }
    const char* data = static_cast<const char*>(bytes);
    std::size_t written = 0;
    // A short write is continued with the rest, never repeated from the start.
    while (written < count) {
        const std::size_t n = std::fwrite(data + written, 1, count - written, m_output);
        if (n == 0) {
            // A write interrupted by a signal is not a real failure. The error indicator is
            // cleared before the retry, as it would otherwise stay set.
            if (std::ferror(m_output) && errno == EINTR) {
                std::clearerr(m_output);
                continue;
            }
            m_writeFailed = true;
            return 0;
        }
        written += n;
    }
    return 1;
}

int KplotBasePost::WriteText(const char* text, std::size_t length)
{
    // With 4000 bytes waiting, 200 more would make 4200, above 4096, so the 4000 go out first. A
    // single text longer than the limit is still accepted: the string grows for it and is written
    // whole at the next flush.
    if (m_text.size() + length > kTextBufferSize && !FlushText())
        return 0;
    m_text.append(text, length);
    return m_writeFailed ? 0 : 1;
}

int KplotBasePost::FlushText()
{
    if (m_text.empty())
        return m_writeFailed ? 0 : 1;
    const int ok = WriteBytes(m_text.data(), m_text.size());
    // The buffer is emptied even after a failure, so bytes that already went out are not written a
    // second time.
    m_text.clear();
    return ok;
}

const KPointArray& KplotBasePost::ArcPoints(const KgeoArc& arc, bool roundedTolerance)
{
    // The returned reference is to this shared array, so its points last only until the next
    // ArcPoints call.
    m_arcPoints.SetSize(0);
    double tolerance = KplotChordTolerance(arc.radius);
    if (roundedTolerance) {
        // Rounds to the nearest whole number but not below 1, where the plain tolerance truncates.
        // For a radius of 60000000 the quotient is about 2.53: the rounded tolerance is 3, the
        // plain one 2.
        const double quotient = arc.radius > 0 ? kChordFactor / arc.radius : 1.0;
        tolerance = quotient < 1.0 ? 1.0 : std::floor(quotient + 0.5);
    }
    arc.PolygonizeByTolerance(m_arcPoints, tolerance, 0);
    return m_arcPoints;
}

void KplotBasePost::AddFlattened(const KgeoFigure& element)
{
    auto addPoint = [this](const KgeoPoint& p) {
        // Consecutive elements share an end point, and it is stored once. Only the last stored
        // point is compared, so a closing point equal to the first one stays in the array.
        const int n = m_flattened.Count();
        if (n == 0 || !(m_flattened[n - 1] == p))
            m_flattened.Add(p);
    };
    if (element.TypeCode() == KgeoTypeLine) {
        const KgeoPoint* ends = element.Points();
        addPoint(ends[0]);
        addPoint(ends[1]);
        return;
    }
    if (element.TypeCode() != KgeoTypeArc)
        return;
    const auto& arc = static_cast<const KgeoArc&>(element);
    const bool closedEnds = arc.start == arc.end;
    if (closedEnds != (arc.IsFullCircle() == 1))
        return;   // a zero-length arc, or a whole circle whose ends differ, adds nothing
    // The arc's points sit in m_arcPoints, apart from m_flattened, so the loop can append to one
    // while reading the other.
    const KPointArray& points = ArcPoints(arc, true);
    for (int i = 0; i < points.Count(); ++i)
        addPoint(points.Items()[i]);
}

int KplotBasePost::FlattenPolygon(const KpatPolygon& polygon, KgeoPolygon& result)
{
    m_flattened.SetSize(0);
    for (KpatVertexItr it(polygon); it.IsValid(); it.Next())
        AddFlattened(*it.Current());
    // With fewer than three points the result stays as the caller passed it, and the answer is
    // still 1. The caller has to look at the result itself.
    if (m_flattened.Count() > 2)
        result = KgeoPolygon(m_flattened.Items(), m_flattened.Count());
    return 1;
}

int KplotBasePost::FlattenPolyline(const KgeoFigure& polyline, KgeoPolyline& result)
{
    m_flattened.SetSize(0);
    for (KpatVertexItr it(polyline); it.IsValid(); it.Next())
        AddFlattened(*it.Current());
    if (m_flattened.Count() > 1)
        result = KgeoPolyline(m_flattened.Items(), m_flattened.Count());
    return 1;
}

int KplotBasePost::SplitIntoPolygons(const KpatPolygon& polygon, KObjArray<KgeoFigure>& out)
{
    std::vector<std::unique_ptr<KpatSurface>> work;
    // The cutting works on a copy, so the caller's polygon is unchanged. A work list takes the
    // place of recursion.
    work.push_back(std::make_unique<KpatSurface>(polygon));
    while (!work.empty()) {
        std::unique_ptr<KpatSurface> surface = std::move(work.back());
        work.pop_back();
        auto flat = std::make_unique<KgeoPolygon>();
        FlattenPolygon(*surface, *flat);
        // The limit is tested on flattened points, not on vertices, because one arc can become
        // many points. Exactly 1024 points still pass.
        if (flat->PointCount() <= kPolygonPointLimit) {
            out.Add(flat.release());
            continue;
        }
        auto upper = std::make_unique<KpatSurface>();
        auto lower = std::make_unique<KpatSurface>();
        surface->SplitAtMiddle(*upper, *lower);
        // Each cut at the middle line must leave halves lower than the piece; a half that is not (the cut
        // failed, or a self-crossing outline came back whole) would split forever, so the piece is handed
        // on whole instead. The height shrinks with every cut, so the splitting ends.
        if (!IsLower(*upper, *surface) || !IsLower(*lower, *surface)) {
            // This piece has more than 1024 points, the one case in which out receives a polygon
            // above the limit.
            out.Add(flat.release());
            continue;
        }
        // The lower half is pushed last and so taken first, which puts its polygons into out
        // before those of the upper half.
        work.push_back(std::move(upper));
        work.push_back(std::move(lower));
    }
    return 1;
}

int KplotBasePost::SplitByVertexLimit(const KgeoPolyPoints& polygon, KObjArray<KgeoFigure>& out, int limit)
{
    std::vector<std::unique_ptr<KpatSurface>> work;
    work.push_back(std::make_unique<KpatSurface>(polygon));
    while (!work.empty()) {
        std::unique_ptr<KpatSurface> surface = std::move(work.back());
        work.pop_back();
        if (surface->VertexCount() <= limit) {
            out.Add(new KpatPolygon(static_cast<const KpatPolygon&>(*surface)));
            continue;
        }
        KgeoBoxRep box;
        surface->BoundingBox(&box);
        KgeoPoint cut[2];
        // The cut runs across the longer side. A box 100 wide and 400 high from the origin is cut
        // along y = 200 from x = 0 to x = 100; a square is cut vertically.
        if (box.x2 - box.x1 < box.y2 - box.y1) {
            // The sum is formed in 64 bits because two large coordinates of the same sign could
            // overflow 32 bits before the halving.
            const std::int32_t y = static_cast<std::int32_t>((std::int64_t{box.y1} + box.y2) / 2);
            cut[0] = {box.x1, y};
            cut[1] = {box.x2, y};
        } else {
            const std::int32_t x = static_cast<std::int32_t>((std::int64_t{box.x1} + box.x2) / 2);
            cut[0] = {x, box.y2};
            cut[1] = {x, box.y1};
        }
        KObjArray<KgeoFigure> pieces;
        surface->SplitByPolyline(KpatPolyline(cut, 2), pieces);
        // A cut that does not yield at least two pieces would come back to the work list unchanged
        // and loop forever, so its result goes to out although it is above the limit.
        const bool cutNothing = pieces.Count() <= 1;
        for (int i = 0; i < pieces.Count(); ++i) {
            auto* piece = static_cast<KpatSurface*>(pieces.Items()[i]);
            if (cutNothing)
                out.Add(new KpatPolygon(static_cast<const KpatPolygon&>(*piece)));   // cannot be cut further
            else
                work.emplace_back(piece);
        }
        // Only the copies in out are kept in this case, so the pieces are deleted. Otherwise the
        // work list has taken ownership of them, and deleting them here would free them twice.
        if (cutNothing)
            pieces.DeleteAll();
    }
    return 1;
}

int KplotBasePost::PlotFigureAsPolygons(const KpatPolygon& polygon)
{
    KObjArray<KgeoFigure> pieces;
    SplitIntoPolygons(polygon, pieces);
    int ok = 1;
    // The drawing stands before "&& ok", so the remaining pieces are still drawn after one has
    // failed.
    for (int i = 0; i < pieces.Count(); ++i)
        ok = DrawPolygon(static_cast<const KgeoPolygon&>(*pieces.Items()[i])) && ok;
    pieces.DeleteAll();
    return ok;
}

int KplotBasePost::PlotOutlineAsPolyline(const KgeoFigure& polyline)
{
    KgeoPolyline points;
    FlattenPolyline(polyline, points);
    // An outline that flattened to fewer than two points was not assigned to points. Having
    // nothing to draw counts as success.
    return points.PointCount() > 0 ? DrawPolyline(points) : 1;
}

// KplotBasePost: the base of every plot post, the object that turns the plot operations of the plot core
// and of the figure conversion into one output format (MT6400 and MT4300 binary files, HP-GL, LIPS III,
// the preview). It fixes the interface of the plot operations, each with a default that writes nothing
// and answers 1, and carries what the posts share: the output stream with the block writer, the buffered
// text writer, the flattening of vertex figures into point lists and the splitting of large figures into
// polygons of bounded size.
//
// States of a file-writing post: created (no stream) -> Open (stream open, first page) -> NewPage ...
// -> Close or Abort (stream closed). Values handed to the attribute operations mean what the conversion
// (kplot_convert.cpp) says; the base gives them no meaning.
#pragma once

#include "foundation/k_arrays.h"
#include "foundation/k_string.h"
#include "geometry/kgeo_figure.h"

#include <cstdint>
#include <cstdio>
#include <string>

class KgeoArc;
class KgeoBox;
class KgeoCircle;
class KgeoLine;
class KgeoOval;
class KgeoPolyPoints;
class KgeoPolygon;
class KgeoPolyline;
class KgrColorResource;
class KgrXWinColor;
class KpatDsmBase;
class KpatPolygon;

// The paper of a page in database units.
struct KplotPaper {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

class KplotBasePost {
public:
    static constexpr int kPolygonPointLimit = 1024;
    static constexpr int kTextBufferSize = 4096;

    KplotBasePost();
    virtual ~KplotBasePost();
    KplotBasePost(const KplotBasePost&) = delete;
    KplotBasePost& operator=(const KplotBasePost&) = delete;

    // The output file is a temporary whose name the system chose (an open by plotter label): it is opened
    // only as that file, never through a link planted under the name. A file the user named may be a link
    // (to a device such as /dev/stdout, say) and is written through it.
    void SetOutputIsTemporary(bool temporary) { m_temporaryOutput = temporary; }

    virtual int SetColorTable(KgrXWinColor* table);
    virtual int SetColorResource(KgrColorResource* resource);
    virtual int PutExtraValue(std::int32_t value);
    virtual int Open(const KplotPaper& paper);
    virtual int Close();
    virtual int Abort();
    // The default: Close, then Open with the same paper.
    virtual int NewPage(const KplotPaper& paper);
    virtual int SetLineMode(std::int32_t mode);
    virtual int GetOption();
    virtual int SetOption(std::int32_t value);
    virtual int SetDataWindow(const KgeoBox& box);
    virtual int SetClipWindow(const KgeoBox& box);
    virtual int SetMirror(std::int32_t mirror);
    virtual int SetRotation(std::int32_t rotation);
    virtual int SetScale(float scale);
    virtual int SetOffset(const KgeoPoint& offset);
    virtual int SetPen(std::int32_t pen);
    virtual int SetLineType(std::int32_t type);
    virtual int SetFillPattern(std::int32_t drawingMode);
    virtual int SetFillStyle(KpatDsmBase* mode);
    virtual int SetPenWidth(std::int32_t width);
    virtual int SetHatchWidth(std::int32_t width);
    virtual int SetHatchAngle(std::int32_t angle);
    virtual int SetCrossHatchAngle(std::int32_t angle);
    virtual int SetDashTable(const std::int32_t (&table)[8]);
    virtual int SetLineWidth(std::int32_t width);
    virtual int SetDashKind(std::int32_t kind);
    virtual int PutStringPair(const char* first, const char* second);
    virtual int PlotFigure(const KpatPolygon& polygon);
    virtual int PlotOutline(const KgeoFigure& polyline);
    virtual int DrawPolygon(const KgeoPolygon& polygon);
    virtual int DrawPolyline(const KgeoPolyline& polyline);
    virtual int PlotOval(const KgeoOval& oval);
    virtual int DrawLine(const KgeoLine& line);
    virtual int DrawCircle(const KgeoCircle& circle);
    virtual int DrawBox(const KgeoBox& box);
    virtual int DrawArc(const KgeoArc& arc);

    int SetLayerIndex(std::int32_t index);
    std::int32_t LayerIndex() const { return m_layerIndex; }

    // Writes count bytes to the output stream, resuming after a short write; 1, or 0 when the stream
    // took less (an error, or no stream).
    int WriteBytes(const void* bytes, std::size_t count);
    // Appends text to the 4096-byte text buffer, writing the buffer out first when both would not fit;
    // 0 once a write failed.
    int WriteText(const char* text, std::size_t length);
    int WriteText(const std::string& text) { return WriteText(text.data(), text.size()); }
    // Writes the buffered text out; 0 when that failed.
    int FlushText();
    // The outline of a board polygon, and the vertex chain of a polyline figure, as points with the arcs
    // approximated; the result is assigned only when more than 2 (polygon) or 1 (polyline) points remain.
    int FlattenPolygon(const KpatPolygon& polygon, KgeoPolygon& result);
    int FlattenPolyline(const KgeoFigure& polyline, KgeoPolyline& result);
    // New polygons of at most 1024 points covering the polygon figure, appended to out (the caller owns
    // them); 1.
    int SplitIntoPolygons(const KpatPolygon& polygon, KObjArray<KgeoFigure>& out);
    // PlotFigure of the stroke posts: the polygon as polygons of at most 1024 points, each through
    // DrawPolygon. PlotOutline of the stroke posts: the vertex chain as one point polyline through
    // DrawPolyline. 0 when a drawing failed.
    int PlotFigureAsPolygons(const KpatPolygon& polygon);
    int PlotOutlineAsPolyline(const KgeoFigure& polyline);
    // New board polygons of at most limit vertices covering the point polygon, appended to out; 1.
    int SplitByVertexLimit(const KgeoPolyPoints& polygon, KObjArray<KgeoFigure>& out, int limit);

protected:
    // Opens the output for writing: standard output in binary mode for "-", else the file, created or
    // emptied (a temporary output never through a link). 1, or 0 with message 3627 (standard output)
    // or 3334 (the file) on the error stack; nothing falls back to another output.
    int OpenOutput(const KString& path);
    // Flushes and closes the output; 0 when a buffered write failed.
    int CloseOutput();
    std::FILE* Output() const { return m_output; }
    // The points of an arc (or whole circle) at the chord tolerance of the posts: 152000000 / radius.
    const KPointArray& ArcPoints(const KgeoArc& arc, bool roundedTolerance);

private:
    void AddFlattened(const KgeoFigure& element);

    std::int32_t m_layerIndex = 0;
    std::int32_t m_option = 50;
    KPointArray m_flattened;
    KPointArray m_arcPoints;
    std::FILE* m_output = nullptr;
    bool m_ownsOutput = false;
    bool m_temporaryOutput = false;
    bool m_writeFailed = false;
    std::string m_text;
};

// Message numbers of the posts (severity 1).
enum : std::int32_t {
    KplotMsgCannotCreateFile = 3334,
    KplotMsgNoBinaryStdout = 3627,
};

// The chord tolerance with which the posts approximate an arc of radius r: 152000000 / r truncated (0,
// the geometry's integer tolerance, for radii above 152000000).
std::int32_t KplotChordTolerance(std::int32_t radius);

// KplotPostX: the preview in a plot window of the Scheme library (see kplot_post_x.h).
#include "plot/kplot_post_x.h"

#include "drawmodes/kpat_dsm_base.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_polyline.h"
#include "graphics/kgr_color_resource.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_device.h"
#include "graphics/kgr_display_list.h"
#include "pattern/kpat_polygon.h"
#include "plot/kplot_canvas.h"
#include "scheme/ksch_host.h"

#include <cstdlib>

namespace {

// Both keys of each record are this one value: Open clears it once, the drawing methods add under
// it, and the expose callback replays it.
constexpr int kKey = 1;
constexpr int kPenWrap = 152;

// A number printed by the Scheme library, or nothing when the text is not one.
bool ParseNumber(const std::string& text, int& value)
{
    // strtol leaves end at the start of the text when it finds no digits, so an answer such as
    // "#f" is refused and value keeps what it had. Text after the digits is ignored: "12 x" gives
    // 12.
    char* end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str())
        return false;
    value = static_cast<int>(n);
    return true;
}

} // namespace

bool KplotEvalScheme(const std::string& text, std::string& result)
{
    // The zeroed buffer makes result an empty string when nothing is printed. result is
    // overwritten on failure too; bit 0 of the status alone decides the answer.
    char buffer[256] = {};
    std::uint32_t status = 0;
    KschEvalString(text.c_str(), buffer, sizeof buffer, &status);
    result = buffer;
    return (status & 1) != 0;
}

// Takes effect only once Open has found a canvas; an earlier call changes nothing and still
// answers 1.
int KplotPostX::SetColorTable(KgrXWinColor* table)
{
    if (table != nullptr && m_canvas != nullptr)
        m_canvas->Context()->SetColorTable(table);
    return 1;
}

int KplotPostX::SetColorResource(KgrColorResource* resource)
{
    if (resource != nullptr && m_canvas != nullptr)
        resource->InstallColors(m_canvas->Context());
    return 1;
}

int KplotPostX::Open(const KplotPaper& paper)
{
    // Dropping the former canvas first makes the drawing methods answer 0 if one of the Scheme
    // steps below fails, instead of adding records to the previous window.
    m_canvas = nullptr;
    std::string value;
    if (!KplotEvalScheme("(klocal-load 'kplot-window \"system/kplotwin.scm\")", value))
        return 0;
    const std::string width = paper.width < 1 ? "297000" : std::to_string(paper.width);
    const std::string height = paper.height < 1 ? "210000" : std::to_string(paper.height);
    if (!KplotEvalScheme("(kplot-window 'new " + width + " " + height + ")", value) || !ParseNumber(value, m_window))
        return 0;
    int number = 0;
    // The steps rely on short-circuit order: number is looked up only after it has been parsed,
    // and m_canvas is set by the last test.
    if (!KplotEvalScheme("(kplot-window 'func " + std::to_string(m_window) + " 'context)", value) ||
        !ParseNumber(value, number) || (m_canvas = KplotFindCanvas(number)) == nullptr)
        return 0;
    KplotCanvas* canvas = m_canvas;
    // The lambda captures the canvas pointer and not the post, so a redraw uses no member of this
    // object.
    canvas->SetExposeCallback([canvas](const KgeoBox& box) {
        if (KgrDevice* device = canvas->Device()) {
            device->ClearAll();
            device->DrawDisplayKey2InBox(kKey, kKey, box);
        }
    });
    const int buckets[2] = {1, 100};
    KgrDisplayList* list = canvas->Context()->CreateDisplayList(2, buckets);
    if (list == nullptr)
        return 0;
    // Clearing the key before the first record means the preview holds only what is added from
    // here on. The pen record must precede the border lines, since it sets the pen for the records
    // after it.
    list->RemoveKey(kKey);
    list->AddChangePenTwoKeys(1, kKey, kKey);
    const KgeoPoint corners[4] = {{0, 0}, {paper.width, 0}, {paper.width, paper.height}, {0, paper.height}};
    // The modulo closes the border: for i = 3 the line runs from corner 3 back to corner 0.
    for (int i = 0; i < 4; ++i)
        list->AddLineTwoKeys(KgeoLine(corners[i], corners[(i + 1) % 4]), kKey, kKey);
    return 1;
}

// Asks the module to show the window. m_canvas and the display list stay in place, because the
// window still needs the records when it is exposed.
int KplotPostX::Close()
{
    std::string value;
    return KplotEvalScheme("(kplot-window 'func " + std::to_string(m_window) + " 'map)", value) ? 1 : 0;
}

int KplotPostX::AddPen(std::int32_t pen)
{
    if (m_canvas == nullptr || m_canvas->Context()->DisplayList() == nullptr)
        return 0;
    m_canvas->Context()->DisplayList()->AddChangePenTwoKeys(static_cast<std::int16_t>(pen), kKey, kKey);
    return 1;
}

int KplotPostX::SetPen(std::int32_t pen)
{
    // Pen 151 passes unchanged, 152 becomes 152 % 152 + 1 = 1, and 200 becomes 49.
    if (pen > kPenWrap - 1)
        pen = pen % kPenWrap + 1;
    // The wrapped pen is remembered even while line mode 1 forces pen 0, so that SetLineMode can
    // bring it back.
    m_drawingPen = m_lineMode == 1 ? 0 : pen;
    m_selectedPen = pen;
    return AddPen(m_drawingPen);
}

int KplotPostX::SetLineMode(std::int32_t mode)
{
    // Only entering or leaving mode 1 changes the pen. After SetPen(5), mode 1 draws with 0;
    // SetPen(7) then changes only the selected pen, and mode 0 draws with 7.
    if (mode == 1 && m_lineMode != 1)
        m_drawingPen = 0;
    else if (mode != 1 && m_lineMode == 1)
        m_drawingPen = m_selectedPen;
    m_lineMode = mode;
    return AddPen(m_drawingPen);
}

int KplotPostX::SetFillPattern(std::int32_t drawingMode)
{
    // The first group also adds a fill pattern record; the second only notes the number. An
    // unknown number leaves the last pattern in force and still answers 1.
    switch (drawingMode) {
    case 2:
    case 4:
    case 1002:
    case 1003:
    case 1006:
        if (m_canvas != nullptr && m_canvas->Context()->DisplayList() != nullptr)
            m_canvas->Context()->DisplayList()->AddFillPatternTwoKeys(1, kKey, kKey);
        m_fillPattern = drawingMode;
        break;
    case 1:
    case 3:
    case 5:
    case 6:
    case 1001:
    case 1004:
    case 1005:
        m_fillPattern = drawingMode;
        break;
    default:
        break;
    }
    return 1;
}

int KplotPostX::SetFillStyle(KpatDsmBase* mode)
{
    // A null mode counts as number 0 and is ignored like one outside 1 to 6. The pointer itself is
    // kept, so the object must live as long as the post uses it.
    const int number = mode != nullptr ? mode->ModeNumber() : 0;
    if (number < 1 || number > 6)
        return 1;
    if ((number == 2 || number == 4) && m_canvas != nullptr && m_canvas->Context()->DisplayList() != nullptr)
        m_canvas->Context()->DisplayList()->AddFillPatternTwoKeys(1, kKey, kKey);
    m_fillStyle = mode;
    return 1;
}

int KplotPostX::PlotFigure(const KpatPolygon& polygon)
{
    // The outline closed by its first point at both ends, then the area as polygons.
    KpatPolygon closed(polygon);
    KgeoPoint first;
    // A polygon without a first point skips the closing and is passed on as it is.
    if (closed.FirstPoint(first)) {
        closed.InsertPoint(first, 0);
        closed.AppendPoint(first);
    }
    PlotOutlineAsPolyline(closed);
    // The area is taken from the original polygon, so the repeated points serve the outline only.
    // The answer is that of the area; the outline's is dropped.
    return PlotFigureAsPolygons(polygon);
}

int KplotPostX::DrawPolygon(const KgeoPolygon& polygon)
{
    // Records carry no pen or pattern of their own here; they take those set by the records added
    // before them, so the order of calls decides how a figure looks.
    if (m_canvas == nullptr || m_canvas->Context()->DisplayList() == nullptr)
        return 0;
    m_canvas->Context()->DisplayList()->AddPolygonTwoKeys(polygon, kKey, kKey);
    return 1;
}

int KplotPostX::DrawPolyline(const KgeoPolyline& polyline)
{
    if (m_canvas == nullptr || m_canvas->Context()->DisplayList() == nullptr)
        return 0;
    m_canvas->Context()->DisplayList()->AddPolylineTwoKeys(polyline, kKey, kKey);
    return 1;
}

int KplotPostX::DrawLine(const KgeoLine& line)
{
    if (m_canvas == nullptr || m_canvas->Context()->DisplayList() == nullptr)
        return 0;
    m_canvas->Context()->DisplayList()->AddLineTwoKeys(line, kKey, kKey);
    return 1;
}

int KplotPostX::DrawCircle(const KgeoCircle& circle)
{
    if (m_canvas == nullptr || m_canvas->Context()->DisplayList() == nullptr)
        return 0;
    m_canvas->Context()->DisplayList()->AddCircleTwoKeys(circle, kKey, kKey);
    return 1;
}

int KplotPostX::DrawBox(const KgeoBox& box)
{
    if (m_canvas == nullptr || m_canvas->Context()->DisplayList() == nullptr)
        return 0;
    m_canvas->Context()->DisplayList()->AddBoxTwoKeys(box, kKey, kKey);
    return 1;
}

int KplotPostX::DrawArc(const KgeoArc& arc)
{
    if (m_canvas == nullptr || m_canvas->Context()->DisplayList() == nullptr)
        return 0;
    m_canvas->Context()->DisplayList()->AddArcTwoKeys(arc, kKey, kKey);
    return 1;
}

// Drawing a viewer context's canvas and its overlays: see khbv_context.h.
#include "viewer/core/khbv_context.h"

#include "geometry/kgeo_vector_text.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_device.h"
#include "graphics/kgr_display_list.h"
#include "graphics/kgr_xwindow.h"
#include "ui/kapp_app.h"
#include "viewer/core/khbv_canvas_draw.h"
#include "viewer/core/khbv_comp_table.h"
#include "viewer/core/khbv_context_comments.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_grid.h"
#include "viewer/core/khbv_units.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Paints a canvas in layers and switches its overlays on and off. DrawCanvas runs the painter
// first, then comments, pin marks and user lines, then highlights, ruler, origin, scale, grid and
// user labels, and the placed pictures last. Origin and scale are taken away by drawing the same
// shapes again in the erasing colour, the grid by clearing its plane. These three test their
// display flag themselves, so the setters at the end erase while the flag is still set and draw
// only after setting it.
constexpr int kOverlay = 153;
constexpr int kOverlayErase = 155;
// The same pair the highlight lists use: 152 draws, 154 takes away.
constexpr int kNotice = 152;
constexpr int kNoticeErase = 154;

KgeoPoint DataPoint(const KgrDevice& device, const KgeoPoint& pixel)
{
    KgeoPoint at;
    device.InverseTransformPoint(&at, pixel);
    return at;
}

// The height is in data units. Callers derive it from a pixel size with InverseTransformLength,
// which keeps labels equally large on the screen at any zoom.
KgeoVectorText Label(const char* string, const KgeoPoint& at, std::int32_t height, std::uint8_t alignment)
{
    KgeoVectorText text;
    text.SetString(string);
    text.characterHeight = height;
    text.characterWidth = height / 2;
    text.alignment = alignment;
    text.origin = at;
    return text;
}

// One scale along the window's lower (x) or left (y) edge: ticks every step from the corner line, long
// ones every fifth, labels every tenth.
void DrawOneScale(KgrDevice& device, bool horizontal, const KgeoPoint& corner, const KgeoPoint& shortEnd,
                  const KgeoPoint& longEnd, std::int32_t unit, double labelFactor)
{
    const std::int32_t height = device.InverseTransformLength(12);
    std::int64_t step = unit;
    int k = 0;
    // Ticks stand one unit apart while a unit covers at least 2 pixels. Below that, the step
    // becomes the power of ten above the length of 10 pixels: if 10 pixels are 730000 data units,
    // log10 is 5.86, k is 6 and the step 1000000. The lower bound of 1 keeps log10 defined when
    // that length rounds to 0.
    if (device.TransformLength(unit) >= 2) {
        k = static_cast<int>(std::floor(std::log10(double(unit))));
    } else {
        k = static_cast<int>(std::floor(std::log10(double(std::max(device.InverseTransformLength(10), 1))))) + 1;
        step = static_cast<std::int64_t>(std::pow(10.0, k));
    }
    // The step divides the window's edges below, so zero must not get through.
    if (step <= 0)
        return;
    const KgeoBox& window = device.GetVisibleBox();
    // Division truncates toward zero, so ticks lie on multiples of the step counted from data 0
    // and stay put when the view moves. It also keeps i * step no further from 0 than the window's
    // edges, so the narrowing to 32 bits loses nothing.
    const std::int64_t low = (horizontal ? window.x1 : window.y1) / step;
    const std::int64_t high = (horizontal ? window.x2 : window.y2) / step;
    for (std::int64_t i = low; i <= high; ++i) {
        const auto at = static_cast<std::int32_t>(i * step);
        const KgeoPoint& end = i % 5 == 0 ? longEnd : shortEnd;
        const KgeoPoint from = horizontal ? KgeoPoint{at, corner.y} : KgeoPoint{corner.x, at};
        const KgeoPoint to = horizontal ? KgeoPoint{at, end.y} : KgeoPoint{end.x, at};
        device.DrawWorldLine(from, to);
        if (i % 10 != 0)
            continue;
        char text[64];
        // The position is counted in units and then scaled: with unit 254000 and factor 0.1, the
        // tick at 2540000 is 10 units and reads 1.
        std::snprintf(text, sizeof text, "%.*f", k < 0 ? -k : 0, double(at) / unit * labelFactor);
        const KgeoPoint place = horizontal ? KgeoPoint{at, longEnd.y} : KgeoPoint{longEnd.x, at};
        device.DrawText(Label(text, place, height, horizontal ? 1 : 4));
    }
}

}  // namespace

// A null box means a whole drawing, otherwise only the box is painted again. The order of the
// calls is the order of the layers, so moving one changes what covers what.
void KhbvContext::DrawCanvas(KAppCanvas* canvas, const KgeoBox* box)
{
    const KhbvBusyScope busy(*this, kBusyDrawing);
    KgrDevice* device = canvas != nullptr ? canvas->device : nullptr;
    if (device == nullptr)
        return;
    // A picture shown without some figures is built again for a whole drawing of the main canvas, since
    // memory may be back; a repaint within a box shows the lists as they are, and so does a printed page,
    // which must not leave the screen's kept picture behind the lists.
    if (box == nullptr && canvas == MainCanvas() && printing == 0)
        BuildShownIncompleteLists();
    if (box != nullptr)
        device->RefreshWorldBox(*box);
    painter_->Draw(*device, *database_, KhbvViewSettings{flipX, flipY, reverseOrder});
    // Noted after painting, so the flag tells of the picture now on the canvas, not of lists
    // rebuilt later.
    incompleteShown_ = listsIncomplete_;
    Comments().DrawOn(*device);
    DrawPinMarks(canvas);
    DrawUserLines(canvas);
    // A whole drawing refreshes here, before the overlays go on; a drawing within a box does so
    // only after the user labels.
    if (box == nullptr)
        device->RefreshAll();
    DrawHighlights(canvas);
    // This mark goes to the first canvas, whichever canvas is being drawn.
    DrawNoticeMark(true);
    DrawRuler(device);
    DrawOrigin(canvas, true);
    DrawScale(canvas, true);
    DrawGrid(canvas, true);
    DrawUserLabels(canvas);
    if (box != nullptr)
        device->RefreshAll();
    // After a whole drawing the window's buffers hold the picture, and an expose (the paint that follows
    // every drawing) repaints from them. A drawing within a box cleared the planes of the whole window and
    // drew them again within the box only: the next expose draws everything.
    if (KgrXWindow* window = device->AsWindow())
        window->SetBackingStore(box == nullptr ? 1 : 0);
    if (bitmaps != nullptr)
        bitmaps->Draw(device);
}

void KhbvContext::SetDrawingThreads(int threads)
{
    // The old painter is destroyed here, so no drawing may be running in it. LastDrawingBands then
    // answers from the new one.
    painter_ = std::make_unique<KhbvLayerPainter>(threads);
}

int KhbvContext::LastDrawingBands() const
{
    return painter_->LastBands();
}

void KhbvContext::RedrawCanvas(KAppCanvas* canvas)
{
    const KhbvBusyScope busy(*this, kBusyDrawing);   // the host's callback runs inside the redraw
    DrawCanvas(canvas, nullptr);
    RaiseCanvasUpdated();
}

// Erasing repeats the shapes from the current home box, home point and marker size; if one of them
// changed since the drawing, the old mark would not be covered. Call with false before changing
// them.
void KhbvContext::DrawOrigin(KAppCanvas* canvas, bool on)
{
    KgrDevice* device = canvas != nullptr ? canvas->device : nullptr;
    if (device == nullptr || !IsDataOpen() || (settings.displayFlags & kShowOrigin) == 0)
        return;
    device->BeginBatch();
    device->SetColor(on ? kOverlay : kOverlayErase);
    device->SetFillPattern(0);
    device->DrawWorldBox(database_->HomeBox());
    device->MarkerSize().Set(markerSize);
    device->MarkerType().Set(3);
    device->DrawMarkerAt(database_->HomePoint());
    // The second marker is twice the size of the first, on the same point. Size and type are not
    // put back, so code that draws markers later must set what it needs.
    device->MarkerSize().Set(2 * markerSize);
    device->MarkerType().Set(1);
    device->DrawMarkerAt(database_->HomePoint());
    device->EndBatch();
}

void KhbvContext::DrawScale(KAppCanvas* canvas, bool on)
{
    KgrDevice* device = canvas != nullptr ? canvas->device : nullptr;
    if (device == nullptr || !IsDataOpen() || (settings.displayFlags & kShowScale) == 0)
        return;
    // The width is kept because the ticks are drawn with width 0, and it is put back before the
    // batch ends.
    const int width = device->GetLineWidth();
    device->BeginBatch();
    device->SetLineWidth(0);
    device->SetColor(on ? kOverlay : kOverlayErase);
    const int unit = KhbvDisplayUnit();
    // The display unit is read at each call, so an erase after a change of unit would trace other
    // ticks than those on the canvas. Units 2 and 3 share the tick spacing and differ only in the
    // label factor: the same tick at 2540000 reads 1 or 1000.
    scaleUnit = unit == 2 || unit == 3 ? 254000 : unit == 4 ? 100 : 100000;
    const double labelFactor = unit == 2 ? 0.1 : unit == 3 ? 100.0 : 1.0;
    const KgeoBox& pixels = device->WindowBox();
    // Tick lengths follow the window's height: 1000 pixels give d = 21, so short ticks are 21
    // pixels long and long ones 42. Each end point serves both scales, the lower one using its y
    // and the left one its x.
    const int d = (pixels.y2 - pixels.y1) / 50 + 1;
    const KgeoPoint corner = DataPoint(*device, {pixels.x1, pixels.y2});
    const KgeoPoint shortEnd = DataPoint(*device, {pixels.x1 + d, pixels.y2 - d});
    const KgeoPoint longEnd = DataPoint(*device, {pixels.x1 + 2 * d, pixels.y2 - 2 * d});
    device->SelectFont(rasterFont);
    DrawOneScale(*device, true, corner, shortEnd, longEnd, scaleUnit, labelFactor);
    DrawOneScale(*device, false, corner, shortEnd, longEnd, scaleUnit, labelFactor);
    device->SelectFont(0);
    device->SetLineWidth(width);
    device->EndBatch();
}

void KhbvContext::DrawGrid(KAppCanvas* canvas, bool on)
{
    KgrDevice* device = canvas != nullptr ? canvas->device : nullptr;
    // No grid is drawn or cleared while a padstack name is set.
    if (device == nullptr || !IsDataOpen() || (settings.displayFlags & kShowGrid) == 0 || padstackName_.Length() > 0)
        return;
    if (!on) {
        // The grid's plane (the second plane colour) cleared over any window's pixels; origin and scale
        // are drawn again, as they share the grid's place in the picture.
        device->ClearPlaneBox(KgeoBoxRep{0, 0, 10000, 10000}, 1);
        // Both calls test their own display flag, so an overlay that is switched off does not come
        // back here.
        DrawOrigin(canvas, true);
        DrawScale(canvas, true);
        return;
    }
    KhbvGrid grid;
    const int first[2] = {gridFirstMultiple.x, gridFirstMultiple.y};
    const int second[2] = {gridSecondMultiple.x, gridSecondMultiple.y};
    grid.Set(gridOrigin, gridPitch, first, second);
    device->BeginBatch();
    grid.Draw(device, 0, 10, 0, 1, 1);
    device->EndBatch();
    grid.Release();
}

void KhbvContext::DrawPinMarks(KAppCanvas* canvas)
{
    KgrDevice* device = canvas != nullptr ? canvas->device : nullptr;
    const std::uint32_t flags = settings.displayFlags;
    if (device == nullptr || (flags & (kShowPinNumbers | kShowPinReferences | kShowPadstackReferences)) == 0)
        return;
    device->BeginBatch();
    device->SetFillPattern(0);
    device->SelectFont(japaneseFont);
    device->MarkerSize().Set(markerSize);
    const std::int32_t height = device->InverseTransformLength(14);
    // The flag alone is not enough: pin names appear only in pin select mode, and pins with an
    // empty name are passed over.
    if ((flags & kShowPinNumbers) != 0 && IsPinSelectMode()) {
        device->SetColor(pinNumberColour);
        KhbvCompTable& components = database_->Components();
        for (int c = 0; c < components.Count(); ++c) {
            const KhbvCompRecord& record = *components.At(c);
            for (int p = 0; p < record.PinCount(); ++p) {
                const KhbvPinRecord& pin = *record.PinAt(p);
                if (pin.name.Length() > 0)
                    device->DrawText(Label(pin.name.Text(), pin.position, height, settings.pinNumberPlacement));
            }
        }
    }
    if ((flags & kShowPadstackReferences) != 0) {
        device->MarkerType().Set(padstackMarkerType);
        device->SetColor(padstackReferenceColour);
        KhbvPinPositionList& positions = database_->PinPositions();
        for (int i = 0; i < positions.Count(); ++i)
            device->DrawMarkerAt({positions.At(i)->x, positions.At(i)->y});
    }
    device->SelectFont(0);
    device->EndBatch();
}

void KhbvContext::DrawUserLines(KAppCanvas* canvas)
{
    KgrDevice* device = canvas != nullptr ? canvas->device : nullptr;
    if (device == nullptr || userLinesShown == 0)
        return;
    // Colour, width and fill are put back after the replay, so whatever the stored entries set
    // does not carry over into the drawing that follows.
    const int colour = device->Color();
    const int width = device->GetLineWidth();
    const int fill = device->FillPattern();
    device->DrawDisplayKey2(2, 7);
    device->SetColor(colour);
    device->SetLineWidth(width);
    device->SetFillPattern(fill);
}

void KhbvContext::DrawUserLabels(KAppCanvas* canvas)
{
    KgrDevice* device = canvas != nullptr ? canvas->device : nullptr;
    if (device == nullptr || userLabelsShown == 0)
        return;
    device->BeginBatch();
    device->SetFillPattern(0);
    device->SelectFont(japaneseFont);
    // User lines, user labels and the ruler share first key 2 with the highlight lists and are
    // told apart by the second key: 7, 8 and 9.
    device->DrawDisplayKey3(2, 8, 1);
    device->SelectFont(0);
    device->EndBatch();
}

// Erasing needs noticeShown and noticeList as they were for the drawing: clear them only after
// calling this with false, or the call returns early and the mark stays.
void KhbvContext::DrawNoticeMark(bool on)
{
    KAppCanvas* canvas = FirstCanvas();
    KgrDevice* device = canvas != nullptr ? canvas->device : nullptr;
    if (noticeList == nullptr || noticeShown == 0 || device == nullptr)
        return;
    device->BeginBatch();
    device->SetColor(on ? kNotice : kNoticeErase);
    device->SetFillPattern(0);
    device->MarkerSize().Set(10);
    noticeList->DrawAll(device);
    device->EndBatch();
}

void KhbvContext::DrawRuler(KgrDevice* device)
{
    if (device == nullptr)
        return;
    const int colour = device->Color();
    const int width = device->GetLineWidth();
    device->BeginBatch();
    device->SetColor(printing != 0 ? 0xffff : 1);
    device->SelectFont(japaneseFont);
    device->DrawDisplayKey3(2, 9, 1);
    device->SelectFont(0);
    device->SetColor(colour);
    device->SetLineWidth(width);
    device->EndBatch();
    // Sent at each drawing with a device, after the batch is closed and colour and width are
    // restored.
    SendHandlerMessage("DRAW_RULER");
}

// No drawing call is made here; the entry leaves the display list, and the message goes out even
// when there is no graphics context.
void KhbvContext::RemoveRuler()
{
    if (GraphicsContext() != nullptr && GraphicsContext()->DisplayList() != nullptr)
        GraphicsContext()->DisplayList()->RemoveKey3(2, 9, 1);
    SendHandlerMessage("DELETE_RULER");
}

namespace {

// Other canvases in the chain are not touched by the three setters below; they follow the new flag
// when they are next drawn. The null test comes first because strcmp needs a string.
bool IsSwitchedCanvas(const KAppCanvas& canvas)
{
    const char* name = canvas.name.Text();
    return name != nullptr && (std::strcmp(name, "MainCanvas") == 0 || std::strcmp(name, "Sub1Canvas") == 0 ||
                               std::strcmp(name, "Sub2Canvas") == 0);
}

// The host's pictures lie on the window above its buffers: an overlay switched on or off composites its
// plane over them, so they are drawn again after it.
void RedrawPlacedPictures(const KhbvContext& context)
{
    if (context.bitmaps != nullptr)
        context.bitmaps->Draw();
}

}  // namespace

void KhbvContext::SetOriginShown(int value)
{
    // Only one of the two loops runs, depending on the value. This one must come before the flag
    // is cleared, because DrawOrigin returns at once when the flag is off and the mark would stay
    // on the canvas.
    for (KAppCanvas* canvas = FirstCanvas(); value == 0 && canvas != nullptr; canvas = canvas->nextInContext) {
        if (IsSwitchedCanvas(*canvas))
            DrawOrigin(canvas, false);
    }
    settings.displayFlags = value != 0 ? settings.displayFlags | kShowOrigin : settings.displayFlags & ~kShowOrigin;
    for (KAppCanvas* canvas = FirstCanvas(); value != 0 && canvas != nullptr; canvas = canvas->nextInContext) {
        if (IsSwitchedCanvas(*canvas))
            DrawOrigin(canvas, true);
    }
    RedrawPlacedPictures(*this);
    RaiseCanvasUpdated();
}

void KhbvContext::SwitchGridShown(int value)
{
    for (KAppCanvas* canvas = FirstCanvas(); value == 0 && canvas != nullptr; canvas = canvas->nextInContext) {
        if (IsSwitchedCanvas(*canvas))
            DrawGrid(canvas, false);
    }
    // The flag changes between the two loops for the same reason as in SetOriginShown: DrawGrid
    // does nothing in either direction while it is off.
    SetGridShown(value);
    for (KAppCanvas* canvas = FirstCanvas(); value != 0 && canvas != nullptr; canvas = canvas->nextInContext) {
        if (IsSwitchedCanvas(*canvas))
            DrawGrid(canvas, true);
    }
    RedrawPlacedPictures(*this);
    RaiseCanvasUpdated();
}

void KhbvContext::SetScaleShown(int value)
{
    for (KAppCanvas* canvas = FirstCanvas(); value == 0 && canvas != nullptr; canvas = canvas->nextInContext) {
        if (IsSwitchedCanvas(*canvas))
            DrawScale(canvas, false);
    }
    // Only the scale's bit changes: with scale and grid both on, a value of 0 leaves the grid's
    // bit set.
    settings.displayFlags = value != 0 ? settings.displayFlags | kShowScale : settings.displayFlags & ~kShowScale;
    for (KAppCanvas* canvas = FirstCanvas(); value != 0 && canvas != nullptr; canvas = canvas->nextInContext) {
        if (IsSwitchedCanvas(*canvas))
            DrawScale(canvas, true);
    }
    // The pictures go back on before the host is told, so its callback finds the finished window.
    RedrawPlacedPictures(*this);
    RaiseCanvasUpdated();
}

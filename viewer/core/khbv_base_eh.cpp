// The base event handler of the viewer: see khbv_base_eh.h.
#include "viewer/core/khbv_base_eh.h"

#include "geometry/kgeo_vector_text.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_cursor.h"
#include "graphics/kgr_device.h"
#include "graphics/kgr_display_list.h"
#include "ui/kapp_app.h"
#include "ui/kapp_event.h"
#include "ui/kapp_messages.h"
#include "ui/kui_graphics.h"
#include "viewer/core/khbv_context.h"
#include "viewer/core/khbv_units.h"
#include "viewer/core/khbv_view_boxes.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Turns the canvas's pointer, key, wheel, stroke and expose events into view changes, picks,
// comment placing and host callbacks. View commands compute a new world box and hand it to
// SetView, which remembers the old box, sets the new one on the device and redraws. Area zoom and
// pan share mode_, previousMode_ and one rubber band: a press anchors the band, pointer moves
// redraw it, and a second press or the end of a drag turns anchor and end point into a new view.
// The band object and its drawn flag must stay in step, so code that changes the picture hides or
// redraws the band around the change.
constexpr int kClickPixels = 11;   // a release closer than this in both directions is a click

enum Key : std::uint16_t {
    kUp = kKeySpecial | 13, kDown = kKeySpecial | 14, kLeftKey = kKeySpecial | 15, kRight = kKeySpecial | 16,
    kEscape = 27,
};

// True when the key is one of the given characters. Zero is refused first because strchr would
// find the string's terminating null and report a match; codes from 128 up are not plain
// characters.
bool Is(std::uint16_t key, const char* characters)
{
    return key != 0 && key < 128 && std::strchr(characters, key) != nullptr;
}

}  // namespace

// Keeps both pointers without owning them, so they must outlive the handler. The context is used
// without a null test; the canvas may be null, in which case Device() is null and the view
// operations do nothing.
KhbvBaseEH::KhbvBaseEH(KhbvContext* context, KAppCanvas* canvas)
    : KCadEventHandler(context, nullptr, 0, kCadEventHandler), context_(context), canvas_(canvas)
{
}

KhbvBaseEH::~KhbvBaseEH() = default;

KgrDevice* KhbvBaseEH::Device() const
{
    return canvas_ != nullptr ? canvas_->device : nullptr;
}

int KhbvBaseEH::OnHandlerMessage(KMessage*, std::uint32_t*)
{
    lastEvent_ = kNone;
    return 0;
}

int KhbvBaseEH::OnPush(std::uint32_t*)
{
    lastEvent_ = kNone;
    return 0;
}

// Besides resetting the event code, this takes the band off the screen and frees it. Deactivation,
// by contrast, leaves band and mode as they are.
int KhbvBaseEH::OnPop(std::uint32_t*)
{
    lastEvent_ = kNone;
    DropRubberBand();
    return 0;
}

int KhbvBaseEH::OnDeactivate(std::uint32_t*)
{
    lastEvent_ = kNone;
    return 0;
}

int KhbvBaseEH::OnActivate(std::uint32_t*)
{
    lastEvent_ = kNone;
    return 0;
}

// ---- View operations ----

// By value: the box may be the context's previous view box, which this replaces.
void KhbvBaseEH::SetView(const KgeoBox box)
{
    KgrDevice* device = Device();
    if (device == nullptr)
        return;
    // Setting the box already shown must not overwrite the remembered view, or PreviousView would
    // have nothing different to return to.
    if (!(box == device->WorldBox()))
        context_->SetPreviousView(device->WorldBox());
    // Must follow the saving above, which reads the old box from the device.
    device->SetWorldBox(box);
    context_->infoShown = 0;
    context_->RedrawCanvas(canvas_);
}

void KhbvBaseEH::ZoomIn()
{
    KgrDevice* device = Device();
    // A box with an upper bound below its lower bound has no area to scale, so the command is
    // dropped.
    if (device == nullptr || device->WorldBox().x2 < device->WorldBox().x1 || device->WorldBox().y2 < device->WorldBox().y1)
        return;
    SetView(KhbvScaledBox(device->WorldBox(), context_->zoomFactor));
}

void KhbvBaseEH::ZoomOut()
{
    KgrDevice* device = Device();
    if (device == nullptr || device->WorldBox().x2 < device->WorldBox().x1 || device->WorldBox().y2 < device->WorldBox().y1)
        return;
    // The reciprocal of the factor ZoomIn uses, so that one step out undoes one step in, apart
    // from rounding.
    SetView(KhbvScaledBox(device->WorldBox(), 1.0 / context_->zoomFactor));
}

void KhbvBaseEH::ShowAllData()
{
    SetView(context_->homeViewBox);
}

void KhbvBaseEH::ShowWholeArea()
{
    const bool footprint = (context_->OpenMode() & KhbvContext::kFootprintData) != 0;
    SetView(KhbvWholeAreaBox(context_->DisplayDatabase(), footprint, context_->homeViewBox));
}

void KhbvBaseEH::Redraw()
{
    if (canvas_ != nullptr)
        context_->RedrawCanvas(canvas_);
}

// SetView stores the view being left as the new previous one, so repeating the command switches
// back and forth between two views.
void KhbvBaseEH::PreviousView()
{
    SetView(context_->previousViewBox);
}

// Both points are in data units of the current view. The box moves opposite to the drag, so the
// data under `from` ends up under `to`: from x 100 to x 160, a box starting at 0 moves to -60, and
// the data at 100 is now 160 from the left edge.
void KhbvBaseEH::Pan(const KgeoPoint& from, const KgeoPoint& to)
{
    KgrDevice* device = Device();
    if (device == nullptr || from == to)
        return;
    KgeoBox box = device->WorldBox();
    box.Move(KgeoPoint{from.x - to.x, from.y - to.y});
    SetView(box);
}

void KhbvBaseEH::ZoomToBox(const KgeoPoint& p1, const KgeoPoint& p2)
{
    if (p1 == p2)
        return;
    KgeoBox box(p1, p2);
    if (box.x1 == box.x2)
        box = KgeoBox(box.x1 - 1, box.y1, box.x1 + 1, box.y2);   // one unit wide about its line
    // At most one of the two widenings applies, since equal points have already returned. Points
    // (10, 0) and (10, 50) give a box from x 9 to 11 with y unchanged.
    if (box.y1 == box.y2)
        box = KgeoBox(box.x1, box.y1 - 1, box.x2, box.y1 + 1);
    SetView(box);
}

void KhbvBaseEH::Scroll(double fraction, bool vertical, int sign)
{
    KgrDevice* device = Device();
    if (device == nullptr)
        return;
    // The remembered text box is in pixels of the picture about to be replaced.
    context_->cursorPositionBox = KgeoBox(0, 0, 0, 0);
    HideRubberBand();
    // The keys, the wheel and the strokes pass -1.0 to get the context's fraction; a fraction of 0
    // is taken as given and moves nothing.
    if (fraction < 0)
        fraction = context_->panFraction;
    KgeoBox box = device->WorldBox();
    const bool mirrored = vertical ? context_->flipY != 0 : context_->flipX != 0;
    // One operand is made a double before subtracting, so that a very large view cannot overflow
    // the integer coordinates.
    const double extent = vertical ? double(box.y2) - box.y1 : double(box.x2) - box.x1;
    // With a view 1000 wide and a fraction of 0.25, ScrollRight moves the box by +250, or by -250
    // when the x axis is flipped.
    const auto step = static_cast<std::int32_t>(extent * fraction * (mirrored ? -sign : sign));
    box.Move(vertical ? KgeoPoint{0, step} : KgeoPoint{step, 0});
    SetView(box);
}

void KhbvBaseEH::ScrollUp(double fraction) { Scroll(fraction, true, 1); }
void KhbvBaseEH::ScrollDown(double fraction) { Scroll(fraction, true, -1); }
void KhbvBaseEH::ScrollRight(double fraction) { Scroll(fraction, false, 1); }
void KhbvBaseEH::ScrollLeft(double fraction) { Scroll(fraction, false, -1); }

// ---- Modes and the rubber band ----

void KhbvBaseEH::SetMode(std::int32_t mode)
{
    if (mode == kAreaZoom || mode == kPanning) {
        if (mode_ == mode)
            return;
        const std::int32_t other = mode == kAreaZoom ? kPanning : kAreaZoom;
        // Changing between zoom and pan keeps the mode remembered first, so previousMode_ never
        // receives zoom or pan here.
        if (mode_ != other)
            previousMode_ = mode_;
        mode_ = mode;
        ShowModeMenu();
        return;
    }
    if (previousMode_ == kNormal || previousMode_ == 5)
        mode_ = mode;
    else
        mode_ = previousMode_;   // back to the comment placing that the zoom or pan interrupted
    ShowModeMenu();
    // Sent for each request other than zoom or pan, whichever mode results.
    KContextMessage changed(context_, "CHANGED_NORMAL");
    std::uint32_t status = 0;
    if (KApp* app = KApp::Instance())
        app->Dispatch(&changed, &status);
}

// Drawing the band a second time at its last place removes it, so this may run only while the band
// is on the screen; the flag guards against a repeat that would bring it back. The object survives
// and the next pointer move shows it again.
void KhbvBaseEH::HideRubberBand()
{
    if (rubberBand_ != nullptr && rubberBandDrawn_ != 0 && Device() != nullptr) {
        rubberBand_->Redraw(Device());
        rubberBandDrawn_ = 0;
    }
}

void KhbvBaseEH::DropRubberBand()
{
    if (rubberBand_ == nullptr)
        return;
    // Hiding needs the object, so it comes before the reset.
    HideRubberBand();
    rubberBand_.reset();
}

// Keeps the anchor twice: in data units for the resulting view, and in pixels so that OnButtonUp
// can tell a click from a drag at any zoom.
void KhbvBaseEH::StartRubberBand(const KgeoPoint& at, const KgeoPoint& pixel)
{
    anchor_ = at;
    anchorPixel_ = pixel;
    if (KgrDevice* device = Device()) {
        device->SetFillPattern(0);
        device->SetColor(1);
        device->SetLineWidth(0);
    }
    rubberBand_ = std::make_unique<KgrFigCursor>();
    if (mode_ == kAreaZoom)
        rubberBand_->AddRubberBox(at);
    else
        rubberBand_->AddRubberLine(at);
}

void KhbvBaseEH::FinishRubberBand(const KgeoPoint& at)
{
    // The band goes before the view changes, as it can be erased only over the picture it was
    // drawn on. The anchor is kept apart from the band and is still valid below.
    DropRubberBand();
    if (mode_ == kAreaZoom)
        ZoomToBox(anchor_, at);
    else if (mode_ == kPanning)
        Pan(anchor_, at);
    SetMode(kNormal);
}

// ---- Events ----

int KhbvBaseEH::OnButtonDown(KEvent* event, std::uint32_t*)
{
    lastEvent_ = kDown;
    const KgeoPoint at{event->x, event->y};
    const int button = event->Button();
    // Button 2 cancels in normal mode and otherwise leaves the current mode. After leaving, the
    // branches below do nothing for it: the band is gone, SetMode does not return to zoom or pan,
    // and the rest need button 1.
    if (button == 2) {
        if (mode_ == kNormal) {
            CancelByButton();
            return 0;
        }
        DropRubberBand();
        SetMode(kNormal);
    }
    // Tested before the mode, so the press that follows an anchoring click finishes the band
    // instead of starting another.
    if (rubberBand_ != nullptr) {
        FinishRubberBand(at);
    } else if (mode_ == kAreaZoom || mode_ == kPanning) {
        StartRubberBand(at, {event->DataX(), event->DataY()});
    } else if (button == 1 && (mode_ == kCommentNew || mode_ == kCommentMove)) {
        PlaceComment(at);
    } else if (button == 1 && mode_ == kNormal) {
        PickAt(at, event->IsShiftDown());
    }
    return 0;
}

int KhbvBaseEH::OnButtonUp(KEvent* event, std::uint32_t*)
{
    lastEvent_ = kUp;
    const KgeoPoint at{event->x, event->y};
    // Raised before the early returns, so the host hears of each release whatever the mode.
    context_->RaiseButtonUp(at, event->Button(), PinText(at));
    if (stroke_ != 0 || mode_ == kCommentNew || mode_ == kCommentMove)
        return 0;
    if (event->Button() == 3 && (mode_ == kAreaZoom || mode_ == kPanning))
        return 0;
    if (rubberBand_ == nullptr)
        return 0;
    const KgeoPoint pixel{event->DataX(), event->DataY()};
    // With a press at (100, 100), a release at (110, 105) differs by 10 and 5 and leaves the band
    // open; a release at (111, 100) differs by 11 and finishes it.
    if (std::abs(pixel.x - anchorPixel_.x) < kClickPixels && std::abs(pixel.y - anchorPixel_.y) < kClickPixels)
        return 0;   // a click: the second click finishes
    FinishRubberBand(at);
    return 0;
}

int KhbvBaseEH::OnButtonDbClick(KEvent* event, std::uint32_t*)
{
    lastEvent_ = kDoubleClick;
    context_->RaiseDoubleClicked({event->x, event->y}, event->Button(), PinText({event->x, event->y}));
    return 0;
}

int KhbvBaseEH::OnMouseMove(KEvent* event, std::uint32_t*)
{
    const KgeoPoint at{event->x, event->y};
    // Kept even without a band, because OnKeyInput redraws an open band at this place after a view
    // command.
    lastPointer_ = at;
    if (rubberBand_ != nullptr && stroke_ == 0 && Device() != nullptr) {
        if (rubberBandDrawn_ != 0)
            rubberBand_->Redraw(Device());
        rubberBand_->DrawAt(at, Device());
        rubberBandDrawn_ = 1;
    }
    if ((context_->settings.displayFlags & KhbvContext::kShowCursorPosition) != 0 && context_->IsDataOpen())
        ShowCursorPosition(at);
    return 0;
}

// The position in the display unit at the lower right corner of the canvas, over a cleared box.
void KhbvBaseEH::ShowCursorPosition(const KgeoPoint& at)
{
    // The context's main canvas takes precedence over the handler's own, so the text appears there
    // even when the two differ.
    KAppCanvas* canvas = context_->MainCanvas() != nullptr ? context_->MainCanvas() : canvas_;
    KgrDevice* device = canvas != nullptr ? canvas->device : nullptr;
    if (device == nullptr)
        return;
    char text[128];
    std::snprintf(text, sizeof text, KhbvCursorPositionFormat(), KhbvDbToUnit(at.x), KhbvDbToUnit(at.y));
    const KgeoBox& pixels = device->WindowBox();
    // An estimate of 7 pixels a character, used to size the cleared area.
    const int width = 7 * static_cast<int>(std::strlen(text));
    KgeoPoint anchorPixel{pixels.x2 - 3, pixels.y2 - 20};
    if (context_->flipX != 0)
        anchorPixel.x -= width;
    // In an unflipped window whose lower right corner is (800, 600), a text of 20 characters is
    // 140 wide: the anchor is (797, 580) and the cleared box runs from (650, 566) to (797, 580).
    const KgeoBox cleared(anchorPixel.x - width - 7, anchorPixel.y - 14, anchorPixel.x, anchorPixel.y);
    // The device draws in data units, so the pixel box and the anchor are converted back through
    // the current view.
    KgeoBox world;
    device->InverseTransformBox(&world, cleared);
    KgeoPoint anchor;
    device->InverseTransformPoint(&anchor, anchorPixel);
    device->BeginBatch();
    device->SetColor(0);
    device->SetFillPattern(1);
    device->DrawWorldBox(world);
    context_->cursorPositionBox = cleared;
    KgeoVectorText label;
    label.SetString(text);
    label.characterWidth = 100;
    label.characterHeight = 200;
    label.alignment = 2;   // right-aligned at the anchor
    label.origin = anchor;
    device->SetColor(1);
    device->SetFillPattern(0);
    device->SelectFont(context_->rasterFont);
    device->DrawText(label);
    device->SelectFont(0);
    device->EndBatch();
}

int KhbvBaseEH::OnEnter(KEvent*, std::uint32_t*)
{
    HideRubberBand();
    lastEvent_ = kEntered;
    return 0;
}

int KhbvBaseEH::OnLeave(KEvent*, std::uint32_t*)
{
    HideRubberBand();
    lastEvent_ = kLeft;
    return 0;
}

int KhbvBaseEH::OnExpose(KEvent*, std::uint32_t*)
{
    if (canvas_ != nullptr)
        context_->DrawCanvas(canvas_, nullptr);
    lastEvent_ = kExposed;
    return 0;
}

int KhbvBaseEH::OnKeyInput(KEvent* event, std::uint32_t*)
{
    lastEvent_ = kKey;
    const std::uint16_t key = event->KeyCode();
    const bool shift = (key & kKeyShift) != 0;
    const std::uint16_t plain = static_cast<std::uint16_t>(key & ~kKeyShift);
    bool view = true;
    if (Is(key, "s1"))
        Redraw();
    else if (Is(key, "w0"))
        ShowWholeArea();
    else if (Is(key, "f3"))
        ShowAllData();
    else if ((shift && plain == kUp) || Is(key, "+"))
        ZoomIn();
    else if ((shift && plain == kDown) || Is(key, "-"))
        ZoomOut();
    else if (key == kUp || Is(key, "8"))
        ScrollUp(-1.0);
    else if (key == kDown || Is(key, "2"))
        ScrollDown(-1.0);
    else if (key == kLeftKey || Is(key, "4"))
        ScrollLeft(-1.0);
    else if (key == kRight || Is(key, "6"))
        ScrollRight(-1.0);
    else if (Is(key, "r"))
        PreviousView();
    else
        view = false;
    if (view) {
        // The command has redrawn the canvas, so an open band is put back and marked drawn; the
        // next move then erases it first. The anchor is in data units, which lets a zoom or pan
        // begin in one view and end in another.
        if (rubberBand_ != nullptr && Device() != nullptr) {
            rubberBand_->DrawAt(lastPointer_, Device());
            rubberBandDrawn_ = 1;
        }
        return 0;
    }
    if (Is(key, "z7") || Is(key, "p5")) {
        DropRubberBand();
        SetMode(Is(key, "z7") ? kAreaZoom : kPanning);
    } else if (key == kEscape) {
        if (mode_ != kNormal) {
            DropRubberBand();
            SetMode(previousMode_);
            // Cleared only after SetMode has read it. From a zoom that interrupted comment
            // placing, the first Escape returns to placing, the second to normal mode, and the
            // third cancels the selection.
            previousMode_ = kNormal;
        } else {
            Cancel();
        }
    } else if (Is(key, "n")) {
        Next();
    } else if (Is(key, "a")) {
        Another();
    } else if (Is(key, "c")) {
        if (mode_ != kNormal) {
            DropRubberBand();
            SetMode(kNormal);
        } else {
            Cancel();
        }
    }
    return 0;
}

// Unlike the other event methods here, sets bit 1 of the status and returns 1. Shift is tested
// before Control, so with both held the wheel scrolls sideways.
int KhbvBaseEH::OnWheel(KEvent* event, std::uint32_t* status)
{
    HideRubberBand();
    const auto* wheel = dynamic_cast<KWheelEvent*>(event);
    // An event that is not a KWheelEvent counts as forward; a delta of 0 counts as backward.
    const bool forward = wheel == nullptr || wheel->delta > 0;
    if (event->IsShiftDown())
        forward ? ScrollLeft(-1.0) : ScrollRight(-1.0);
    else if (event->IsControlDown())
        forward ? ZoomIn() : ZoomOut();
    else
        forward ? ScrollUp(-1.0) : ScrollDown(-1.0);
    if (status != nullptr)
        *status |= 1;
    return 1;
}

int KhbvBaseEH::OnStrokeBegin(KEvent*)
{
    HideRubberBand();
    // While set, pointer moves draw no band and a button release finishes none, so the stroke's
    // own drag is not taken for a zoom or pan.
    stroke_ = 1;
    return 0;
}

int KhbvBaseEH::OnStrokeEnd(KEvent* event)
{
    stroke_ = 0;
    HideRubberBand();
    KuiGraphics* graphics = canvas_ != nullptr ? canvas_->graphics : nullptr;
    if (graphics != nullptr)
        RunStroke(graphics->GetStrokeCode(), event);
    return 1;
}

// Needs a canvas with graphics, which OnStrokeEnd has checked: the drag box is read without
// another test. Unknown codes do nothing.
void KhbvBaseEH::RunStroke(int code, KEvent*)
{
    switch (code) {
    case 'P': PreviousView(); break;
    case 'S': Redraw(); break;
    case 'W': ShowWholeArea(); break;
    case 'Z':
    case 133: {
        KgeoBox pixels;
        canvas_->graphics->GetDragBox(pixels);
        KgeoBox world;
        // The drag box is in pixels and ZoomToBox takes data units; when the conversion returns
        // null the view stays as it is.
        if (Device() != nullptr && Device()->InverseTransformBox(&world, pixels) != nullptr)
            ZoomToBox({world.x1, world.y1}, {world.x2, world.y2});
        break;
    }
    case 128: ScrollUp(-1.0); break;
    case 129: ScrollRight(-1.0); break;
    case 130: ScrollDown(-1.0); break;
    case 131: ScrollLeft(-1.0); break;
    case 132: ZoomOut(); break;
    case 134: ZoomIn(); break;
    default: break;
    }
}

// ---- Selection ----

// The candidates at a pick point come from the selection operations, which set the pick point; without
// one there is nothing to step through.

void KhbvBaseEH::ClearHighlights()
{
    context_->ClearHighlightLists();
    context_->HideInfoBox(canvas_);
    context_->SetSelection1(nullptr);
    context_->SetSelection2(nullptr);
    context_->SetSelection3(nullptr);
}

void KhbvBaseEH::Cancel()
{
    // Read before the selection is emptied, so that the host is told of a pin change only when
    // pins had been selected.
    const bool pins = context_->SelectedPinCount() > 0;
    ClearHighlights();
    ResetPickIndices();
    pickedPins_.clear();
    context_->selectedBoardPins.clear();
    context_->selectedFootprintPins.clear();
    ShowModeMenu();
    if (pins)
        context_->RaiseSelPinUpdated();
    context_->RaiseCanvasUpdated();
}

void KhbvBaseEH::CancelByButton()
{
    Cancel();
}

std::int32_t KhbvBaseEH::ReportEndExpose(KgrDevice* device, const KgeoBox& box)
{
    return context_->ReportEndExpose(device, box);
}

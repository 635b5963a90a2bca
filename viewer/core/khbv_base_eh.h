// KhbvBaseEH: the event handler that a viewer context pushes first. It turns the main canvas's events into
// the viewer's reactions: zoom, pan, scroll, area zoom, previous, home and whole views, the cursor
// position text and the host's button callbacks; the C interface's view commands call the same view
// operations or send it keys.
//
// Modes: 0 normal, 1 area zoom, 2 pan (3 and 4, placing and moving a comment, belong to the comment
// commands). In modes 1 and 2 the first click anchors a rubber band (a box, a line) and the second click
// or the end of a drag finishes the zoom or the pan; Escape returns to the previous mode.
//
// Keys: s/1 redraw, w/0 whole area, f/3 all data, Shift+Up or + zoom in, Shift+Down or - zoom out, the
// cursor keys or 8 2 4 6 scroll, r previous view, z/7 area zoom, p/5 pan, Escape, n next, a another, c
// cancel. The wheel scrolls (sideways with Shift) or zooms (with Control); right-button strokes give the
// view commands of their codes.
//
// Every view change keeps the view box it replaces as the context's previous view (one level), clears
// the information box, redraws the main canvas and raises CanvasUpdated while data is open.
#pragma once

#include "foundation/kgeo_point.h"
#include "geometry/kgeo_box.h"
#include "ui/kapp_event_handler.h"

#include <memory>
#include <string>
#include <vector>

class KAppCanvas;
class KgrDevice;
class KgrFigCursor;
class KgrDisplayList;
class KhbvContext;
class KhbvDBPrim;
struct KhbvPinRecord;
class KString;
struct KhbvPinEntry;
class KStringArray;

class KhbvBaseEH : public KCadEventHandler {
public:
    enum Mode : std::int32_t { kNormal = 0, kAreaZoom = 1, kPanning = 2, kCommentNew = 3, kCommentMove = 4 };
    // Codes of the last event handled.
    enum LastEvent : std::int32_t {
        kNone = 0, kUp = 1, kDown = 2, kDoubleClick = 3, kKey = 5, kExposed = 6, kEntered = 7, kLeft = 8,
    };

    KhbvBaseEH(KhbvContext* context, KAppCanvas* canvas);
    ~KhbvBaseEH() override;

    int OnHandlerMessage(KMessage* message, std::uint32_t* status) override;
    int OnPush(std::uint32_t* status) override;
    int OnPop(std::uint32_t* status) override;
    int OnButtonDown(KEvent* event, std::uint32_t* status) override;
    int OnButtonUp(KEvent* event, std::uint32_t* status) override;
    int OnButtonDbClick(KEvent* event, std::uint32_t* status) override;
    int OnMouseMove(KEvent* event, std::uint32_t* status) override;
    int OnEnter(KEvent* event, std::uint32_t* status) override;
    int OnLeave(KEvent* event, std::uint32_t* status) override;
    int OnExpose(KEvent* event, std::uint32_t* status) override;
    int OnKeyInput(KEvent* event, std::uint32_t* status) override;
    int OnWheel(KEvent* event, std::uint32_t* status) override;
    int OnDeactivate(std::uint32_t* status) override;
    int OnActivate(std::uint32_t* status) override;
    int OnStrokeBegin(KEvent* event) override;
    int OnStrokeEnd(KEvent* event) override;

    // The next candidate and another part at the pick point of the selection operations; nothing while no
    // pick point is set.
    virtual void Next();
    virtual void Another();
    // Clears every highlight and the selections; raises CanvasUpdated.
    virtual void Cancel();
    virtual void CancelByButton();
    // 1 for kind 0 (the base handler).
    virtual int IsHandlerKind(int kind) const { return kind == 0 ? 1 : 0; }
    virtual void HideRubberBand();
    virtual void DropRubberBand();

    // View operations.
    void ZoomIn();
    void ZoomOut();
    void ShowAllData();
    void ShowWholeArea();
    void Redraw();
    void PreviousView();
    void Pan(const KgeoPoint& from, const KgeoPoint& to);
    void ZoomToBox(const KgeoPoint& p1, const KgeoPoint& p2);
    // By a fraction of the view (below 0: the context's pan fraction); mirrored axes turn the direction.
    void ScrollUp(double fraction);
    void ScrollDown(double fraction);
    void ScrollLeft(double fraction);
    void ScrollRight(double fraction);
    void SetMode(std::int32_t mode);
    void ClearHighlights();
    // The host's EndExpose callback with the exposed box.
    std::int32_t ReportEndExpose(KgrDevice* device, const KgeoBox& box);

    std::int32_t Mode() const { return mode_; }
    std::int32_t PreviousMode() const { return previousMode_; }
    std::int32_t StrokeFlag() const { return stroke_; }
    std::int32_t LastEventCode() const { return lastEvent_; }

    // Picking and searching (khbv_base_eh_pick.cpp).
    static constexpr std::int32_t kUnset = 0x7fffffff;
    // The pick of a left click: the next candidate under the point (the first after the last one found
    // there), made the first selection and highlighted. 1 when something was picked.
    int PickAt(const KgeoPoint& at, int keep);
    // 1 when another candidate lies under the pick point.
    int HasNextCandidate();
    // Draws away the previous pick and puts the primitive's figures in the other pick list.
    void HighlightPick(const KhbvDBPrim& prim);
    // The information box of the first selection at a point (khbv_base_eh_info.cpp): its description
    // and, after two picks, the distance from the previous selection with a line between the nearest
    // points; only while the context shows object information.
    void ShowInfoBox(const KgeoPoint& at, const KhbvDBPrim& prim);
    // The component and pin of a primitive to the host's CompSelected and PinSelected callbacks.
    void ReportSelection(const KhbvDBPrim& prim);
    // Pin selection by click (khbv_base_eh_pins.cpp). A click takes the first pin under the point into the
    // context's pin selection (emptied first unless keep); further clicks there, or "next", replace it by
    // the next pin under the point that this chain has not picked yet. 1 when a pin was selected.
    int SelectPinAt(const KgeoPoint& at, int keep);
    int NextPinAt(const KgeoPoint& at);
    // The first pin under a point from a running hit-test index on: a footprint pin entry (footprint data)
    // or a component pin record (other data, on the target board); primitives without one are passed
    // over. `running` gets the index of the primitive that gave it; null when none is left.
    KhbvPinEntry* FindFootprintPin(const KgeoPoint& at, int start, int* running);
    KhbvPinRecord* FindBoardPin(const KgeoPoint& at, int start, int* running);
    // The text of the pin under a point in pin selection ("reference pin" on a board, the pin name on a
    // footprint), for the button callbacks; empty outside pin selection or where no pin lies. Valid until
    // the next call.
    const char* PinText(const KgeoPoint& at);
    // Searches: the matching primitives on visible layers highlighted (into list (1, 1) of the given display
    // list, else the search list (2, 3)); with zoom the view shows them. 1 when something was found.
    int SearchRef(const KString& reference, const KString& pin, int zoom, KgrDisplayList* list);
    int SearchNet(const KString& net, int zoom, KgrDisplayList* list);
    int SearchPin(const KString& pin, int zoom);
    int SearchBoardAssy(const KString& name, int zoom);
    // Centres the view on the pins the texts name (pin names for footprint data, "reference pin" for other
    // data), zooming to them (their box enlarged by 1.5) with zoom 1; 1 when any pin was found.
    int CenterPins(const KStringArray& texts, int zoom);
    // Comments (khbv_base_eh_comments.cpp): placing the context's pending comment (a new one or a copy) or
    // moving it with the next click, deleting it, and picking a comment at a point (1 when one was).
    int StartCommentPlacing();
    int StartCommentMove();
    int DeleteComment();
    int PickComment(const KgeoPoint& at);
    const KgeoPoint& PickPoint() const { return pickPoint_; }
    std::int32_t CandidateIndex() const { return candidate_; }
    std::int32_t AnotherStage() const { return anotherStage_; }

protected:
    KgrDevice* Device() const;
    KhbvContext* Context() const { return context_; }
    KAppCanvas* Canvas() const { return canvas_; }
    // Forgets the pick chain: the candidate and "another" indices back to -1.
    void ResetPickIndices()
    {
        candidate_ = -1;
        anotherStage_ = -1;
    }
    void SetPickPoint(const KgeoPoint& at) { pickPoint_ = at; }

private:
    // Sets a new view box (the current one becomes the previous view when it differs).
    void SetView(KgeoBox box);
    void Scroll(double fraction, bool vertical, int sign);
    void FinishRubberBand(const KgeoPoint& at);
    void StartRubberBand(const KgeoPoint& at, const KgeoPoint& pixel);
    void ShowCursorPosition(const KgeoPoint& at);
    void RunStroke(int code, KEvent* event);
    // The pick boxes about a point: 5 pixels each way in data units.
    KgeoBox PickBoxAt(const KgeoPoint& at) const;
    // Draws away and forgets highlight list (2, type).
    void EraseHighlightList(int type);
    // Highlights the primitives in the search list (or the given list) and shows them; 1 when any.
    int ShowFound(const std::vector<const KhbvDBPrim*>& found, int zoom, KgrDisplayList* list);
    void ZoomToFound(const std::vector<const KhbvDBPrim*>& found);
    void StartSearch();
    // The popup menu of the mode: the canvas menu in area zoom, pan and comment placing, none otherwise.
    void ShowModeMenu();
    // The click of comment placing: the pending comment stored at the point (added, or moved).
    void PlaceComment(const KgeoPoint& at);
    // A pin of the open data: a footprint pin entry or a component pin record.
    struct PinPick {
        KhbvPinEntry* entry = nullptr;
        KhbvPinRecord* record = nullptr;
        bool operator==(const PinPick&) const = default;
        explicit operator bool() const { return entry != nullptr || record != nullptr; }
    };
    // The first pin under a point from a running index on that this chain has not picked (all of them
    // when `skipPicked` is false).
    PinPick FindPinCandidate(const KgeoPoint& at, int start, bool skipPicked, int* running);
    // A found pin made the pick of the chain: candidate index, menu, highlights and callbacks.
    void TakePin(const PinPick& pin, int running);

    KhbvContext* context_;
    KAppCanvas* canvas_;
    std::int32_t lastEvent_ = kNone;
    std::int32_t mode_ = kNormal;
    std::int32_t previousMode_ = kNormal;
    std::unique_ptr<KgrFigCursor> rubberBand_;
    std::int32_t rubberBandDrawn_ = 0;
    std::int32_t stroke_ = 0;
    KgeoPoint anchor_{0, 0};
    KgeoPoint anchorPixel_{0, 0};
    KgeoPoint lastPointer_{0, 0};
    KgeoPoint pickPoint_{kUnset, kUnset};
    std::int32_t candidate_ = -1;
    std::int32_t anotherStage_ = -1;
    std::int32_t highlightToggle_ = 0;
    std::int32_t commentIndex_ = -1;
    std::vector<PinPick> pickedPins_;   // the pins of the current chain of pin clicks
    std::string pinText_;
};

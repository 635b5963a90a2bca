// KhbvRulerEH: the measuring mode of the viewer canvas, pushed over the base handler while the ruler is on.
// The left button places a first and a second point; with searching on each point snaps to the object
// under the cursor (the nearest point of its outline, or its reference: the centre line of a line object,
// the centre of the figures' box otherwise). A horizontal or vertical lock keeps the second point on the
// line through the first; where the lock moved the point off the object a foot line joins it to the
// object. A complete measurement is drawn (scale line with ticks, distance text, foot line) and reported
// to the host; it stays in the display list (2, 9, 1) when the next one begins or the ruler is popped.
//
// States: Idle (no first point) -> Started (first point; the rubber band follows the mouse) -> Complete
// (both points; figures built, drawn and reported). Backspace and the middle button step back one state,
// Escape and 'c' go back to Idle, 'n' places the last point again on the next object under it.
//
// Handler messages: "DELETE_RULER" forgets a complete measurement, "DRAW_RULER" draws the figures,
// "CHANGED_NORMAL" restores the cursor and menu, "CLOSED" forgets the points.
#pragma once

#include "foundation/k_arrays.h"
#include "foundation/kgeo_point.h"
#include "viewer/core/khbv_base_eh.h"

#include <memory>
#include <string>

class KgeoFigure;
class KhbvDBPrim;
class KhbvDBNoun;
struct KhbvRulerParam;
struct KhbvPointPair;

class KhbvRulerEH : public KhbvBaseEH {
public:
    KhbvRulerEH(KhbvContext* context, KAppCanvas* canvas);
    ~KhbvRulerEH() override;

    int OnHandlerMessage(KMessage* message, std::uint32_t* status) override;
    int OnPush(std::uint32_t* status) override;
    int OnPop(std::uint32_t* status) override;
    int OnButtonDown(KEvent* event, std::uint32_t* status) override;
    int OnButtonUp(KEvent* event, std::uint32_t* status) override;
    int OnMouseMove(KEvent* event, std::uint32_t* status) override;
    int OnKeyInput(KEvent* event, std::uint32_t* status) override;
    void Next() override;
    void Cancel() override;
    void CancelByButton() override;
    void HideRubberBand() override;
    int IsHandlerKind(int kind) const override { return kind == 1 ? 1 : 0; }

    const KgeoPoint* FirstPoint() const { return first_.get(); }
    const KgeoPoint* SecondPoint() const { return second_.get(); }
    const KgeoPoint* FootPoint() const { return foot_.get(); }
    const KObjArray<KgeoFigure>& Figures() const { return figures_; }

    // The scale from p1 to p2 appended to the list: the line, then one tick per pitch on its left side,
    // every fifth 1.5 times and every tenth twice the tick height; no ticks for a pitch or height below 1.
    void AddScale(const KgeoPoint& p1, const KgeoPoint& p2, KObjArray<KgeoFigure>& list) const;
    // The distance text at p2 (with the x and y distances when xydist is set).
    void AddText(const KgeoPoint& p1, const KgeoPoint& p2, KObjArray<KgeoFigure>& list) const;
    // The preview from the first point to p (locked), drawn or (erase) drawn away.
    void DrawPreview(const KgeoPoint& p, int erase);
    // The nearest point S of the figures to c, with F the true point on the figure where a lock moved S
    // off it. With the containment rule closed figures count only when c lies inside them (open ones
    // always); when none qualifies the search runs again without the rule. 1 when a point was found.
    int NearestOnFigures(const KgeoPoint& c, const KObjArray<KgeoFigure>& list, KgeoPoint* s, KgeoPoint* f,
                         bool containment) const;

private:
    enum State { kIdle, kStarted, kComplete };
    State Current() const { return first_ == nullptr ? kIdle : second_ == nullptr ? kStarted : kComplete; }
    // Data open, and for footprint data a footprint shown.
    bool DataReady() const;
    KhbvRulerParam& Parameters() const { return *parameters_; }
    KgeoPoint Locked(const KgeoPoint& p, const KgeoPoint& to) const;
    void SetFirstPoint(const KgeoPoint& c);
    void SetSecondPoint(const KgeoPoint& c);
    void SetFootPoint(const KgeoPoint& s, const KgeoPoint& f);
    int PickAndSnap(const KgeoPoint& c, KgeoPoint* s, KgeoPoint* f);
    int Snap(const KgeoPoint& c, KgeoPoint* s, KgeoPoint* f);
    int SnapToReference(const KgeoPoint& c, int kind, const KhbvDBPrim& prim, KgeoPoint* s);
    int SnapToEdge(const KgeoPoint& c, const KhbvDBPrim& prim, KgeoPoint* s, KgeoPoint* f);
    void BuildFigures();
    void DrawFigures();
    void SendReport() const;
    int RetainMeasurement();
    void RetainFigures();
    void ResetPick();
    void InstallMenu();
    void EnsureCursor();
    void DropCursor();
    void ForgetMeasurement();

    KhbvRulerParam* parameters_;
    KgrDevice* device_;
    std::unique_ptr<KgeoPoint> first_;
    std::unique_ptr<KgeoPoint> second_;
    std::unique_ptr<KgeoPoint> foot_;
    std::unique_ptr<KhbvDBPrim> kept_;
    KObjArray<KgeoFigure> figures_;
    std::int32_t savedInformation_ = 0;
    std::unique_ptr<KgrFigCursor> cursor_;
    std::int32_t cursorDrawn_ = 0;
};

// The length of the line between two points, rounded, in the display unit without its suffix.
std::string KhbvRulerLengthText(const KgeoPoint& p1, const KgeoPoint& p2);
// The rubber-band cursor's drawing: the preview from the handler's first point to the point.
void KhbvRulerCursorCallback(void* handler, const KgeoPoint& point, KgrDevice* device);

// Cursors of a window device. KgrCursor is the base whose operations do nothing; KgrFigCursor is the
// rubber-band cursor drawn from figures: the viewer's handlers fill it with fixed figures that move with
// the mouse (points, lines, boxes, circles, arcs, texts and display keys, placed relative to the anchor)
// and rubber figures with one end at the mouse (lines, boxes, circles, arcs and circles through three
// points), then draw it at each mouse position. It draws in exclusive-or mode, so drawing the same figures
// at the same point again erases them: Redraw erases at the last point, DrawAt draws at the new one.
//
// Figure lists: groups (1 fixed, 2 rubber) in the order first added, under each the kinds in the order
// first added, under each the entries in the order added.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "foundation/kgeo_point.h"

class KgeoArc;
class KgeoBox;
class KgeoCircle;
class KgeoFigure;
class KgeoLine;
class KgeoText;
class KgrDevice;
class KgrXWindow;

class KgrCursor {
public:
    using DrawCallback = void (*)(void* userData, const KgeoPoint& point, KgrDevice* device);

    explicit KgrCursor(const KgeoPoint* anchor = nullptr);
    virtual ~KgrCursor() = default;
    KgrCursor(const KgrCursor&) = delete;
    KgrCursor& operator=(const KgrCursor&) = delete;

    virtual std::unique_ptr<KgrCursor> Clone() const { return nullptr; }
    virtual int SetColor(int) { return 0; }
    virtual void AddDisplayKey(int, const KgeoPoint&) {}
    virtual void AddText(const KgeoText&) {}
    virtual void AddCircle(const KgeoCircle&) {}
    virtual void AddArc(const KgeoArc&) {}
    virtual void AddBox(const KgeoBox&) {}
    virtual void AddLine(const KgeoFigure&) {}
    virtual void AddPoint(const KgeoPoint&) {}
    virtual void SetCrosshair(int) {}
    virtual void AddRubberLine(const KgeoPoint&, const KgeoPoint&) {}
    virtual void AddRubberCircle(const KgeoPoint&, const KgeoPoint&) {}
    virtual void AddRubberCircle3(const KgeoPoint&, const KgeoPoint&, const KgeoPoint&) {}
    virtual void AddRubberArc(const KgeoPoint&, const KgeoPoint&, const KgeoPoint&) {}
    // The rubber figures without an offset: q is the mouse point itself.
    void AddRubberLine(const KgeoPoint& p0) { AddRubberLine(p0, {0, 0}); }
    void AddRubberCircle(const KgeoPoint& centre) { AddRubberCircle(centre, {0, 0}); }
    void AddRubberCircle3(const KgeoPoint& p0, const KgeoPoint& p1) { AddRubberCircle3(p0, p1, {0, 0}); }
    void AddRubberArc(const KgeoPoint& p0, const KgeoPoint& p1) { AddRubberArc(p0, p1, {0, 0}); }
    virtual void DrawAt(const KgeoPoint&, KgrDevice*) {}
    virtual void Redraw(KgrDevice*) {}
    virtual void SetDrawCallback(void*, DrawCallback) {}
    virtual int SetOverrides(int) { return 1; }
    virtual void SetTranslateByTransform(int) {}
    virtual int Activate() { return 0; }
    virtual int CanAdd() { return 0; }

    void SetOwnerWindow(KgrXWindow* window) { ownerWindow_ = window; }
    KgrXWindow* OwnerWindow() const { return ownerWindow_; }
    const KgeoPoint& Anchor() const { return anchor_; }

protected:
    KgeoPoint anchor_{0, 0};
    KgrXWindow* ownerWindow_ = nullptr;
};

class KgrFigCursor : public KgrCursor {
public:
    enum Group { kFixed = 1, kRubber = 2 };
    enum Kind { kPoint = 3, kLine = 4, kBox = 5, kCircle = 6, kArc = 7, kCircle3 = 8, kText = 9, kDisplayKey = 10 };

    KgrFigCursor();
    ~KgrFigCursor() override;

    std::unique_ptr<KgrCursor> Clone() const override;
    int SetColor(int colour) override;
    void AddDisplayKey(int key, const KgeoPoint& reference) override;
    void AddText(const KgeoText& text) override;
    void AddCircle(const KgeoCircle& circle) override;
    void AddArc(const KgeoArc& arc) override;
    void AddBox(const KgeoBox& box) override;
    void AddLine(const KgeoFigure& figure) override;
    void AddPoint(const KgeoPoint& point) override;
    void SetCrosshair(int flag) override { crosshair_ = flag; }
    // p0 and an offset from the mouse point; the forms without an offset use (0, 0).
    using KgrCursor::AddRubberLine;
    using KgrCursor::AddRubberCircle;
    using KgrCursor::AddRubberCircle3;
    using KgrCursor::AddRubberArc;
    void AddRubberLine(const KgeoPoint& p0, const KgeoPoint& offset) override;
    void AddRubberBox(const KgeoPoint& p0);
    void AddRubberCircle(const KgeoPoint& centre, const KgeoPoint& offset) override;
    void AddRubberCircle3(const KgeoPoint& p0, const KgeoPoint& p1, const KgeoPoint& offset) override;
    void AddRubberArc(const KgeoPoint& p0, const KgeoPoint& p1, const KgeoPoint& offset) override;
    void DrawAt(const KgeoPoint& point, KgrDevice* device) override;
    void Redraw(KgrDevice* device) override;
    void SetDrawCallback(void* userData, DrawCallback callback) override;
    // 0 for flags above 31; else the overrides that the cursor sets on the device while it draws.
    int SetOverrides(int flags) override;
    void SetTranslateByTransform(int flag) override { translate_ = flag; }
    int Activate() override { return 1; }
    int CanAdd() override { return 1; }
    // Frees every figure; the lists are empty afterwards.
    void FreeFigures();

private:
    struct Entry {
        std::unique_ptr<KgeoFigure> figure;   // fixed points, lines, boxes, circles, arcs and texts
        KgeoPoint p0{0, 0}, p1{0, 0};         // rubber figures; a display key's reference point in p0
        KgeoPoint offset{0, 0};
        int key = 0;                          // a display key
    };
    struct KindList {
        int kind;
        std::vector<Entry> entries;
    };
    struct GroupList {
        int group;
        std::vector<KindList> kinds;
    };

    Entry& NewEntry(int group, int kind);
    const std::vector<Entry>* Entries(int group, int kind) const;
    void CopyFrom(const KgrFigCursor& other);
    void DrawRubber(const KgeoPoint& point, KgrDevice* device) const;
    void DrawFixed(const KgeoPoint& point, KgrDevice* device) const;

    int colour_ = 1;
    std::vector<GroupList> groups_;
    std::optional<KgeoPoint> lastPoint_;
    int crosshair_ = 0;
    int translate_ = 1;
    void* userData_ = nullptr;
    DrawCallback callback_ = nullptr;
    int overrides_ = 0;
    int overridesSet_ = 0;
};

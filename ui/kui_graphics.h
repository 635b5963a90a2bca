// KuiGraphics: the drawing surface of the UI layer. A control that owns no pixels of its own: realised, it
// creates a toolkit canvas (KtkGraphics) and forwards its settings to it (size, scroll bars, cursors, popup
// menu, stroke pattern files and trail pen, key-repeat folding, printing). It keeps every setting itself
// too, so settings made before realisation reach the widget when it is created; a second realisation makes
// the newest widget the canvas's widget, and freeing a slot leaves the canvas without one until the next.
// Its handler (KuiGraphicsHandler, counted) receives its input and expose events (kui_canvas_event.h).
//
// The canvas is the window of the graphics subsystem's window device: it is a KgrCanvas, and
// AttachWindowDevice makes a KgrXWindow that draws through it and lives with it. With a device, OnResize
// resizes the device's planes, MapFromWindow maps window pixels into the device's world, SetOutputOptions
// reaches the device's monochrome output, and GetDevice / GetWindowDevice answer it; without one they do
// nothing and answer null. The device draws into what GetHDC answers: the drawing context of the canvas
// window (of its printer while it prints), or, while a metafile copy is open, the copy's picture.
//
// Axes: the canvas numbers 0 horizontal and 1 vertical, the toolkit canvas the other way round.
// Scroll model per axis, starting at line step 1, page step 10, range -100..100, thumb 1, position 0:
//   line step 1..maximum; page step and thumb 1..maximum - minimum; position minimum..maximum; a range needs
//   minimum < maximum and clamps the position into it. A refused value answers 0 and changes nothing.
// Printing and the metafile copy: kui_canvas_print.cpp.
#pragma once

#include "foundation/k_string.h"
#include "graphics/kgr_canvas.h"
#include "ui/kui_canvas_event.h"
#include "ui/kui_color.h"
#include "ui/kui_control.h"
#include "ui/kui_list.h"

#include <memory>
#include <vector>

class GdiSurface;
class KgeoBox;
class KgrDevice;
class KgrXWindow;
class KtkGraphics;
class KuiAction;
class KuiCursor;
class KuiMenu;
class KuiPrintSetup;
class KuiWindow;

class KuiGraphics : public KuiControl, public KgrCanvas {
public:
    static constexpr char kTypeName[] = "kui-graphics";

    KuiGraphics(KuiGraphicsHandler* handler, int width, int height, int verticalBar, int horizontalBar);
    ~KuiGraphics() override;

    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiControl::IsA(name); }
    int FreeSlot(int slot, int release) override;
    void Realize(KtkObjectBase* parent, int slot) override;

    // ---- the canvas's own operations ----
    virtual void OnResize(const KuiBox* area);
    virtual void MapFromWindow(KuiPoint* point);
    // Window pixels to screen pixels, in place.
    virtual void ClientToScreen(KuiPoint* point);
    virtual void ExposeAll();
    virtual void Expose(const KuiBox* exposed);
    // The part of the canvas window that is visible, in window pixels.
    virtual void GetVisibleArea(KuiBox* area);
    virtual void SetMargins(int first, int second);
    virtual GdiDC* GetDC();
    virtual GdiDC* GetHDC();
    virtual void ReleaseDC();
    virtual KgrDevice* GetDevice();
    virtual KuiGraphics* GetGraphics() { return this; }
    virtual KgrXWindow* GetWindowDevice() { return device_.get(); }
    virtual void* GetAuxiliary() { return nullptr; }
    virtual void SetPopupMenu(KuiMenu* menu);
    virtual void SetKeyText(const char* text);
    virtual void SetPopupButton(int button);
    virtual void ExtensionA(int, int, int, int, int) {}
    virtual void ExtensionB(int, int, int, int) {}
    virtual void SetText(const char* text);
    virtual const char* GetText() const { return hasText_ ? text_.Text() : nullptr; }
    virtual void PushCursor(KuiCursor* cursor);
    virtual void PopCursor();
    virtual void SetSize(int width, int height);
    virtual int SetScrollLineStep(int axis, int step);
    virtual int SetScrollPageStep(int axis, int step);
    virtual int SetScrollThumb(int axis, int size);
    virtual int SetScrollPosition(int axis, int position);
    virtual int SetScrollRange(int axis, int minimum, int maximum);
    virtual int GetScrollLineStep(int axis) const;
    virtual int GetScrollPageStep(int axis) const;
    virtual int GetScrollThumb(int axis) const;
    virtual int GetScrollPosition(int axis);
    virtual void GetScrollRange(int axis, int* minimum, int* maximum) const;
    virtual void ScrollLineForward(int axis);
    virtual void ScrollLineBack(int axis);
    virtual void ScrollPageForward(int axis);
    virtual void ScrollPageBack(int axis);
    virtual void ShowScrollBar(int axis);
    virtual void HideScrollBar(int axis);
    virtual void RecordPosition(int x, int y);
    // Stores 1 for a flag of 0, else 0, and answers the stored value.
    virtual int SetInverseFlag(int flag);
    virtual void SetThirdAction(KuiAction* action);
    virtual void SetFourthAction(KuiAction* action);
    // Printing (kui_canvas_print.cpp).
    virtual int BeginPrint(const char* documentName, KuiWindow* parent, int showPanel);
    virtual void NextPage();
    virtual void EndPrint();
    virtual int IsPrinting() const { return printing_; }
    // The four margins of the print-setup panel and its unit text ("(inch)", "(cm)", "(mm)"); without a
    // panel the margins are 0 and the answer is null.
    virtual const char* GetPrintMargins(float* top, float* left, float* bottom, float* right);
    virtual void GetPixelsPerInch(int* vertical, int* horizontal);
    virtual void SetOutputOptions(int mode, int value);

    // ---- non-virtual operations ----
    KuiCursor* TopCursor() const { return cursors_.Count() ? cursors_.At(0) : nullptr; }
    void RefreshCursor();
    void AddPatternFile(const char* path);
    void RemoveFirstPatternFile();
    void ClearPatternFiles();
    int GetStrokeCode();
    void GetDragBox(KgeoBox& box);
    void SetStrokePen(const KuiColor& color, int width);
    void SetKeyRepeat(int on, int limit);
    // An event callback with its argument, stored for the plot output's preview; the application
    // framework never calls it.
    using EventCallback = void (*)(void* argument, KgrDevice* device, const KgeoBox* box);
    void SetEventCallback(EventCallback function, void* argument)
    {
        eventCallback_ = function;
        eventCallbackArgument_ = argument;
    }
    EventCallback GetEventCallback() const { return eventCallback_; }
    void* GetEventCallbackArgument() const { return eventCallbackArgument_; }
    void SetupPrinter();
    int BeginMetafileCopy();
    void EndMetafileCopy();
    void ApplyPrintMargins();
    void ApplyPrintPen();
    int RunPrintSetup(const char* documentName, KuiWindow* parent);

    // The window device that draws through this canvas, made on the first call.
    KgrXWindow* AttachWindowDevice();
    // ---- the window as the window device sees it ----
    GdiDC* WindowDC() override;
    void EndDrawing() override { ReleaseDC(); }
    KgeoPoint ScreenSize() const override;

    KuiGraphicsHandler* Handler() const { return handler_; }
    KtkGraphics* Widget() const { return widget_; }
    int CursorCount() const { return cursors_.Count(); }
    KuiCursor* CursorAt(int index) const { return cursors_.At(index); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int IsScrollBarShown(int axis) const;
    int KeyRepeatLimit() const { return keyRepeat_; }
    const std::vector<KString>& PatternFiles() const { return strokeFiles_; }
    const KuiColor& StrokePenColor() const { return strokeColor_; }
    int StrokePenWidth() const { return strokeWidth_; }
    KuiMenu* PopupMenu() const { return popupMenu_; }
    KuiPrintSetup* PrintSetup() const { return printSetup_.get(); }
    int PanelResult() const { return panelResult_; }
    void SetPanelResult(int result) { panelResult_ = result; }
    int IsMetafileOpen() const { return metafile_; }
    int MarginsSet() const { return marginsSet_; }
    int InverseFlag() const { return inverse_; }

    // Process-wide values shared by every canvas.
    static int WheelEnabled();
    static void SetWheelEnabled(int flag);
    static int PopupButton();
    static KuiPoint RecordedPosition();
    static const char* KeyText();
    // The picture of the open metafile copy (null when none is open).
    static GdiDC* MetafileDC();

private:
    struct ScrollAxis {
        int lineStep = 1;
        int pageStep = 10;
        int minimum = -100;
        int maximum = 100;
        int thumb = 1;
        int position = 0;
    };
    // The bounds of a scroll value: 1..maximum, 1..maximum - minimum, or minimum..maximum.
    enum class ScrollBound { Maximum, Span, Range };
    static int toolkitAxis(int axis) { return axis != 1 ? 1 : 0; }
    int setScrollValue(int axis, int value, int ScrollAxis::*field, ScrollBound bound,
                       int (KtkGraphics::*forward)(int, int));
    static bool validAxis(int axis) { return axis == 0 || axis == 1; }
    // Every realised toolkit canvas of the widget table.
    std::vector<KtkGraphics*> realizedWidgets() const;
    // Moves the axis's position by delta, clamped into its range, and hands it to every realisation.
    void scrollBy(int axis, int delta);
    // The menu's toolkit menu of the popup slot, realising it first when there is none.
    KtkObjectBase* popupWidget();

    std::int32_t panelResult_ = 0;
    KuiGraphicsHandler* handler_;             // counted
    KtkGraphics* widget_ = nullptr;           // the latest realisation's toolkit canvas
    KuiPtrList<KuiCursor> cursors_;           // counted; top first
    std::int32_t inverse_ = 0;
    KString text_;
    bool hasText_ = false;
    KuiMenu* popupMenu_ = nullptr;            // counted
    KuiAction* thirdAction_ = nullptr;        // counted
    KuiAction* fourthAction_ = nullptr;       // counted
    int popupSlot_ = 0;
    std::int32_t printing_ = 0;
    std::unique_ptr<KuiPrintSetup> printSetup_;   // the print-setup panel, built on the first use
    std::int32_t marginsSet_ = 0, firstMargin_ = 0, secondMargin_ = 0;
    std::int32_t metafile_ = 0;
    std::int32_t width_, height_;
    std::int32_t verticalBar_, horizontalBar_;
    ScrollAxis scroll_[2];
    std::vector<KString> strokeFiles_;        // most recently added first
    KuiColor strokeColor_;
    std::int32_t strokeWidth_ = 0;
    std::int32_t keyRepeat_ = 0;              // -1: folding off; else on with this limit
    std::unique_ptr<KgrXWindow> device_;
    EventCallback eventCallback_ = nullptr;
    void* eventCallbackArgument_ = nullptr;
};

// HbvQtPlatform: the control's window system on Qt. The control window is a child widget of the host's
// widget; the tool bar is a QToolBar that mirrors HbvToolBar's items (icons cut from bitmap 4, tips from
// the string table); the core's canvas is embedded through its toolkit peer; timers are QTimers and posted
// messages are queued calls on the control window, dropped when the window goes. The small dialogs are
// built from the dialog templates of the current resource module (hbv_qt_template_dialog.h); printing and
// the preview are in hbv_qt_preview.cpp.
//
// Ownership: the platform owns the control window (and through it the tool bar and the preview frame);
// the embedded canvas window belongs to the core's context, and is taken out of the control window before
// the window goes, so that the context deletes it.
#pragma once

#include "viewer/control/hbv_platform.h"

#include <QPointer>

#include <map>
#include <memory>
#include <string>

class HbvControl;
class HbvPreviewFrame;
class QTimer;
class QToolBar;
class QWidget;

class HbvQtPlatform final : public HbvPlatform {
public:
    explicit HbvQtPlatform(HbvControl& control);
    ~HbvQtPlatform() override;

    bool CreateWindow(void* parent, const HbvRect& rect) override;
    void DestroyWindow() override;
    bool HasWindow() override { return !window_.isNull(); }
    void* Window() override;
    void SetWindowRect(const HbvRect& rect) override;
    void ShowPropertyPage() override;
    void StartUiSession() override;
    bool CreateToolBarWindow(HbvToolBar& bar) override;
    void UpdateToolBarWindow(HbvToolBar& bar) override;
    void DestroyToolBarWindow() override;
    std::uint32_t EmbedCanvas(void* canvasWidget) override;
    void PlaceChildren(const HbvRect& toolBar, const HbvRect& canvas) override;
    HbvRect ClientRect() override;
    void StartTimer(std::uintptr_t id, int periodMs) override;
    void StopTimer(std::uintptr_t id) override;
    void Post(std::function<void()> message) override;
    void RunAboutBox() override;
    bool RunCommentDialog(std::string& text) override;
    void RunCommentList(const HbvCore& core, KhbvContext* context) override;
    bool RunPageSetup(bool& landscape) override;
    void PrintWithDialog(bool landscape, const std::function<void(GdiDC*)>& print) override;
    void OpenPreview(const std::function<bool()>& landscape, const std::function<void(GdiDC*)>& draw,
                     const std::function<void()>& printFromPreview) override;
    bool IsPreviewOpen() override;
    void RefreshPreview() override;
    void RefreshPreviewLater() override;
    void ClosePreview() override;

    // The canvas window (null without one).
    QWidget* CanvasWindow() const;
    QToolBar* ToolBarWindow() const;
    HbvPreviewFrame* PreviewFrame() const;

private:
    void rebuildToolBar(HbvToolBar& bar);

    HbvControl& control_;
    QPointer<QWidget> window_;
    QPointer<QToolBar> toolBar_;
    QPointer<QWidget> canvas_;
    QPointer<HbvPreviewFrame> preview_;
    std::map<std::uintptr_t, QPointer<QTimer>> timers_;
};

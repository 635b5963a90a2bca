// Test doubles of the control's surroundings: a recording core (every HbvCore entry logs "Name(arguments)"
// and answers as the test scripts), a platform that records what the control asks of the window system
// and runs posted messages and timers on demand (a fake clock), and display dialogs that only record.
// All of them write into one ordered log.
#pragma once

#include "viewer/control/hbv_control.h"
#include "viewer/control/hbv_core.h"
#include "viewer/control/hbv_platform.h"

#include <map>
#include <string>
#include <vector>

// The ordered log of calls.
std::vector<std::string>& TestLog();
// The log joined with " " from index first on.
std::string TestLogText(std::size_t first = 0);
void ClearTestLog();

// What the recording core answers: per entry name a number (results and out-numbers), and for every
// call the lists and text it fills into the arrays and strings it is given.
struct CoreScript {
    std::map<std::string, long long> answers;   // by entry name; 0 when absent
    std::vector<std::string> names;             // filled into KStringArray outputs
    std::vector<std::int32_t> flags;            // filled into flag arrays
    std::string text;                           // assigned to KString outputs
};
CoreScript& TestScript();
void ResetTestScript();

// The context the recording core creates.
KhbvContext* TestContext();
// The recording core.
const HbvCore& RecordingCore();

class TestPlatform final : public HbvPlatform {
public:
    explicit TestPlatform(HbvControl& control) : control_(control) {}

    bool CreateWindow(void* parent, const HbvRect& rect) override;
    void DestroyWindow() override;
    bool HasWindow() override { return hasWindow_; }
    void* Window() override { return hasWindow_ ? this : nullptr; }
    void SetWindowRect(const HbvRect& rect) override;
    void ShowPropertyPage() override;
    void StartUiSession() override;
    bool CreateToolBarWindow(HbvToolBar& bar) override;
    void UpdateToolBarWindow(HbvToolBar& bar) override;
    void DestroyToolBarWindow() override;
    std::uint32_t EmbedCanvas(void* canvasWidget) override;
    void PlaceChildren(const HbvRect& toolBar, const HbvRect& canvas) override;
    HbvRect ClientRect() override { return client_; }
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
    bool IsPreviewOpen() override { return previewOpen_; }
    void RefreshPreview() override;
    void RefreshPreviewLater() override;
    void ClosePreview() override;

    // The fake clock: advances time, ticking every running timer whose period passed.
    void Advance(int ms);
    // Runs the posted messages.
    void RunPosted();
    std::size_t RunningTimers() const { return timers_.size(); }

    bool toolBarFails = false;
    std::string commentText;    // what the comment dialog answers with OK (empty: Cancel)
    bool pageSetupOk = false;
    bool pageSetupLandscape = false;
    bool printDialogOk = true;
    std::function<void(GdiDC*)> previewDraw;   // how the open preview draws its page
    HbvRect toolBarRect;
    HbvRect canvasRect;

private:
    struct Timer {
        int period;
        int elapsed;
    };

    HbvControl& control_;
    bool hasWindow_ = false;
    bool previewOpen_ = false;
    HbvRect client_;
    std::map<std::uintptr_t, Timer> timers_;
    std::vector<std::function<void()>> posted_;
};

// A control on the recording core with a test platform and recording dialogs; the window is created when
// window is true.
HbvControl* MakeTestControl(bool window = true);
TestPlatform& PlatformOf(HbvControl& control);
// A control's dialogs that record "dialog.<name>.Refresh" and "dialog.<name>.Show".
HbvDisplayDialogs RecordingDialogs(const HbvCore& core, KhbvContext* context);

// Writes a colour resource file with the set "TEST" of 14 named colours (0 to 13; the user colours follow
// them) into a temporary directory of the process's own and answers its path.
std::string WriteTestPalette();

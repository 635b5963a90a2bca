// The recording core, the test platform and the recording dialogs (hbv_test_support.h).
#include "viewer/control/tests/hbv_test_support.h"

#include "foundation/k_arrays.h"
#include "foundation/k_string.h"
#include "platform/com/com_variant.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string_view>
#include <type_traits>

// Stands in for what the control talks to: a table of core calls, a window platform and the
// display dialogs, which write their calls as text into one shared log. Return values and outputs
// of core calls come from a shared script, while the platform takes its outcomes from its own
// fields. Time and posted messages move only when a test calls Advance or RunPosted. Log and
// script live for the whole process, so a test must clear them to be free of what earlier tests
// left.
std::vector<std::string>& TestLog()
{
    static std::vector<std::string> log;
    return log;
}

// Joins the entries from index first with single spaces: for a, b, c and first 1 the result is "b
// c". An index at or past the end gives an empty string, so a test can note the log's size and
// later read only what was added.
std::string TestLogText(std::size_t first)
{
    std::string text;
    for (std::size_t i = first; i < TestLog().size(); ++i)
        text += (i > first ? " " : "") + TestLog()[i];
    return text;
}

void ClearTestLog()
{
    TestLog().clear();
}

CoreScript& TestScript()
{
    static CoreScript script;
    return script;
}

void ResetTestScript()
{
    TestScript() = CoreScript{};
}

// Only the address matters: it is unique and not null, which lets format print it as "ctx". There
// is no real context behind it, so nothing may dereference it.
KhbvContext* TestContext()
{
    static char context;
    return reinterpret_cast<KhbvContext*>(&context);
}

namespace {

// Carries a string literal as a template argument, which a plain pointer to a literal cannot do. N
// counts the terminating zero, so text is a complete C string.
template <std::size_t N>
struct EntryName {
    char text[N];
    constexpr EntryName(const char (&name)[N]) { std::copy_n(name, N, text); }
};

std::string format(KhbvContext* context)
{
    return context == TestContext() ? "ctx" : context ? "other" : "null";
}
std::string format(const char* text)
{
    return text ? "\"" + std::string(text) + "\"" : "null";
}
std::string format(int value)
{
    return std::to_string(value);
}
std::string format(std::uint32_t value)
{
    return std::to_string(value) + "u";
}
// Prints a fixed word whatever the value, so the log does not depend on the handle passed.
std::string format(std::intptr_t)
{
    return "host";
}
std::string format(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}
std::string format(KStringArray& names)
{
    std::string text = "[";
    for (int i = 0; i < names.Count(); ++i)
        text += (i ? "," : "") + std::string(names[i].Text() ? names[i].Text() : "");
    return text + "]";
}
// Outputs, callbacks and records print as what they are.
template <typename T>
std::string format(T*)
{
    // Addresses differ between runs, so only the kind of pointer is printed.
    return std::is_function_v<T> ? "fn" : "&";
}
template <typename T>
std::string format(T&)
{
    return "&";
}

// A name without an answer gives 0. Using find keeps the look-up from adding entries to the
// script.
long long answerOf(const char* name)
{
    const auto found = TestScript().answers.find(name);
    return found == TestScript().answers.end() ? 0 : found->second;
}

// Fills the outputs a call was given from the script.
void fill(const char*, KStringArray& names)
{
    names.SetSize(0);
    for (const std::string& name : TestScript().names)
        names.AddEmpty().Assign(name.c_str());
}
void fill(const char*, HbvFlagArray& flags)
{
    flags.SetSize(0);
    // Writing at index Count() appends, which relies on the array growing on access; after
    // SetSize(0) the first flag lands at index 0.
    for (const std::int32_t flag : TestScript().flags)
        flags[flags.Count()] = flag;
}
void fill(const char*, KString& text)
{
    text.Assign(TestScript().text.c_str());
}
// The ".out" suffix keeps an output apart from the call's return value, which is scripted under
// the bare name. Without an answer the output becomes 0.
void fill(const char* name, std::int32_t* number)
{
    if (number)
        *number = static_cast<std::int32_t>(answerOf((std::string(name) + ".out").c_str()));
}
void fill(const char* name, double* number)
{
    if (number)
        *number = static_cast<double>(answerOf((std::string(name) + ".out").c_str()));
}
// Unlike the number outputs, a missing or zero answer leaves the caller's variant as it was.
void fill(const char* name, ComVariant* value)
{
    const long long signalType = answerOf((std::string(name) + ".out").c_str());
    if (value && signalType)
        *value = ComVariantFromLong(static_cast<std::int32_t>(signalType));
}
// Takes the arguments that no overload above matches exactly, so that Call can pass every argument
// to fill.
template <typename T>
void fill(const char*, T&&)
{
}

template <EntryName name, typename Signature>
struct Recorder;

// Splits the signature so that Call has exactly the type of the table's function pointer, with one
// instance per entry name.
template <EntryName name, typename R, typename... A>
struct Recorder<name, R(A...)> {
    static R Call(A... args)
    {
        std::string text = std::string(name.text) + "(";
        bool first = true;
        ((text += (first ? "" : ",") + format(args), first = false), ...);
        // Logged before the outputs are filled, so the entry shows the arguments as they came in.
        // The comma fold runs left to right; a context, 3 and a null string print as
        // "(ctx,3,null)" after the name.
        TestLog().push_back(text + ")");
        (fill(name.text, args), ...);
        // This test must precede the general pointer branch, which would otherwise turn the
        // scripted number into the context.
        if constexpr (std::is_same_v<R, KhbvContext*>)
            return TestContext();
        else if constexpr (std::is_pointer_v<R>)
            return reinterpret_cast<R>(static_cast<std::intptr_t>(answerOf(name.text)));
        else if constexpr (!std::is_void_v<R>)
            return static_cast<R>(answerOf(name.text));
    }
};

// HBV_CORE_CALLS supplies result, name and parameters for each entry, and the macro turns the name
// into the logged text, so an entry added to that list is recorded without a change here.
HbvCore makeRecordingCore()
{
    HbvCore core;
#define HBV_RECORD(result, name, params) core.name = &Recorder<#name, result params>::Call;
    HBV_CORE_CALLS(HBV_RECORD)
#undef HBV_RECORD
    return core;
}

class RecordingDialog final : public HbvDisplayDialog {
public:
    explicit RecordingDialog(std::string name) : name_(std::move(name)) {}
    void Refresh() override { TestLog().push_back("dialog." + name_ + ".Refresh"); }
    void Show() override { TestLog().push_back("dialog." + name_ + ".Show"); }

private:
    std::string name_;
};

std::string rectText(const HbvRect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

} // namespace

const HbvCore& RecordingCore()
{
    static const HbvCore core = makeRecordingCore();
    return core;
}

HbvDisplayDialogs RecordingDialogs(const HbvCore&, KhbvContext* context)
{
    TestLog().push_back("dialogs(" + format(context) + ")");
    HbvDisplayDialogs dialogs;
    dialogs.layers = std::make_unique<RecordingDialog>("layers");
    dialogs.order = std::make_unique<RecordingDialog>("order");
    dialogs.nets = std::make_unique<RecordingDialog>("nets");
    dialogs.options = std::make_unique<RecordingDialog>("options");
    return dialogs;
}

// The window flag and client area are set before OnCreate so that they already hold during that
// call. The client area starts at the origin: 10,20,110,70 becomes 0,0,100,50. A negative OnCreate
// takes the flag back, and OnShowWindow is not called.
bool TestPlatform::CreateWindow(void*, const HbvRect& rect)
{
    TestLog().push_back("ui.CreateWindow(" + rectText(rect) + ")");
    hasWindow_ = true;
    client_ = {0, 0, rect.right - rect.left, rect.bottom - rect.top};
    if (control_.OnCreate() < 0) {
        hasWindow_ = false;
        return false;
    }
    control_.OnShowWindow(true);
    return true;
}

// Does nothing, not even logging, without a window; the flag is cleared only after OnDestroy has
// run.
void TestPlatform::DestroyWindow()
{
    if (!hasWindow_)
        return;
    TestLog().push_back("ui.DestroyWindow");
    control_.OnDestroy();
    hasWindow_ = false;
}

void TestPlatform::SetWindowRect(const HbvRect& rect)
{
    client_ = {0, 0, rect.right - rect.left, rect.bottom - rect.top};
    control_.OnSize(client_.right, client_.bottom);
}

void TestPlatform::ShowPropertyPage()
{
    TestLog().push_back("ui.PropertyPage");
}

void TestPlatform::StartUiSession()
{
    TestLog().push_back("ui.StartUiSession");
}

bool TestPlatform::CreateToolBarWindow(HbvToolBar&)
{
    TestLog().push_back("ui.CreateToolBar");
    return !toolBarFails;
}

void TestPlatform::UpdateToolBarWindow(HbvToolBar&)
{
}

void TestPlatform::DestroyToolBarWindow()
{
    TestLog().push_back("ui.DestroyToolBar");
}

std::uint32_t TestPlatform::EmbedCanvas(void*)
{
    TestLog().push_back("ui.EmbedCanvas");
    return 0x51;
}

void TestPlatform::PlaceChildren(const HbvRect& toolBar, const HbvRect& canvas)
{
    toolBarRect = toolBar;
    canvasRect = canvas;
}

// Starting an id that is already running replaces its period and begins counting from 0 again.
void TestPlatform::StartTimer(std::uintptr_t id, int periodMs)
{
    TestLog().push_back("ui.StartTimer(" + std::to_string(periodMs) + ")");
    timers_[id] = {periodMs, 0};
}

void TestPlatform::StopTimer(std::uintptr_t id)
{
    TestLog().push_back("ui.StopTimer");
    timers_.erase(id);
}

void TestPlatform::Post(std::function<void()> message)
{
    posted_.push_back(std::move(message));
}

void TestPlatform::RunAboutBox()
{
    TestLog().push_back("ui.AboutBox");
}

// Empty commentText plays the cancelled dialog: the result is false, though text is overwritten
// either way.
bool TestPlatform::RunCommentDialog(std::string& text)
{
    TestLog().push_back("ui.CommentDialog");
    text = commentText;
    return !commentText.empty();
}

void TestPlatform::RunCommentList(const HbvCore&, KhbvContext* context)
{
    TestLog().push_back("ui.CommentList(" + format(context) + ")");
}

// The log shows the orientation passed in; landscape changes only when pageSetupOk is set.
bool TestPlatform::RunPageSetup(bool& landscape)
{
    TestLog().push_back(std::string("ui.PageSetup(") + (landscape ? "landscape" : "portrait") + ")");
    if (pageSetupOk)
        landscape = pageSetupLandscape;
    return pageSetupOk;
}

void TestPlatform::PrintWithDialog(bool landscape, const std::function<void(GdiDC*)>& print)
{
    TestLog().push_back(std::string("ui.PrintDialog(") + (landscape ? "landscape" : "portrait") + ")");
    if (printDialogOk)
        print(nullptr);
}

// Draws at once, with a null device context, only when the preview was closed. A repeated call
// just logs the focus and replaces the stored draw function.
void TestPlatform::OpenPreview(const std::function<bool()>&, const std::function<void(GdiDC*)>& draw,
                               const std::function<void()>&)
{
    TestLog().push_back(previewOpen_ ? "ui.FocusPreview" : "ui.OpenPreview");
    previewDraw = draw;
    if (!previewOpen_)
        draw(nullptr);
    previewOpen_ = true;
}

void TestPlatform::RefreshPreview()
{
    TestLog().push_back("ui.RefreshPreview");
}

void TestPlatform::RefreshPreviewLater()
{
    TestLog().push_back("ui.RefreshPreviewLater");
}

void TestPlatform::ClosePreview()
{
    if (previewOpen_)
        TestLog().push_back("ui.ClosePreview");
    previewOpen_ = false;
}

// Steps one millisecond at a time: a period of 20 advanced by 50 fires at 20 and 40 and keeps 10
// elapsed. Due ids are collected first because OnTimer may start or stop timers, which would
// disturb the loop over timers_.
void TestPlatform::Advance(int ms)
{
    for (int step = 0; step < ms; ++step) {
        std::vector<std::uintptr_t> due;
        for (auto& [id, timer] : timers_) {
            if (++timer.elapsed >= timer.period) {
                timer.elapsed = 0;
                due.push_back(id);
            }
        }
        for (const std::uintptr_t id : due)
            control_.OnTimer(id);
    }
}

// The swap empties the queue first, so a message posted by a running one waits for the next call
// instead of changing the vector being walked.
void TestPlatform::RunPosted()
{
    std::vector<std::function<void()>> messages;
    messages.swap(posted_);
    for (const auto& message : messages)
        message();
}

// With window set, one round of the messages posted during creation has run before the control is
// returned; otherwise no window is created.
HbvControl* MakeTestControl(bool window)
{
    auto* control = new HbvControl(
        RecordingCore(), [](HbvControl& c) { return std::make_unique<TestPlatform>(c); }, &RecordingDialogs);
    if (window) {
        control->CreateControlWindow(nullptr, 0, 0, HbvControl::kInitialWidth, HbvControl::kInitialHeight);
        PlatformOf(*control).RunPosted();
    }
    return control;
}

// The cast is unchecked, so the control must have been built on a TestPlatform, as MakeTestControl
// does.
TestPlatform& PlatformOf(HbvControl& control)
{
    return static_cast<TestPlatform&>(control.Platform());
}

std::string WriteTestPalette()
{
    // A directory of this process's own, so that tests run side by side never share or remove each other's
    // palette; it goes, with the file, when the process ends.
    static const TstTempDir directory;
    const std::string path = directory.File("palette.rsc");
    std::ofstream file(path);
    file << "TEST 3 {\n";
    const char* names[] = {"black", "white", "red", "green", "blue", "yellow", "cyan",
                           "magenta", "gray", "orange", "brown", "pink", "purple", "navy"};
    // The bound must match the number of names; index 2 writes "2 red red" after the indent.
    for (int i = 0; i < 14; ++i)
        file << "  " << i << " " << names[i] << " " << names[i] << "\n";
    file << "}\n";
    return path;
}

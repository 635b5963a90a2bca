// Test support: a platform that makes recording peers. Every peer call that a test may check is written to
// one log as "family.Operation args"; peers keep the little state a window would (visibility, text,
// selection, button state) so that the portable objects can be driven with no window system. The platform
// installs all four parts (peer factory, session services, fonts, palette) while it lives; every
// operation a test does not look at answers as the neutral platform does.
#pragma once

#include "foundation/tests/k_test_environment.h"
#include "toolkit/ktk_graphics.h"
#include "toolkit/ktk_list.h"
#include "toolkit/ktk_peer.h"
#include "toolkit/ktk_platform.h"
#include "toolkit/ktk_session.h"
#include "toolkit/tests/ktk_neutral_peers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A flat list of strings in call order, shared by all peers of one platform. A test either
// compares the whole vector, when order matters or nothing else may have been called, or counts
// single entries. Because entries are plain text, a change to the spelling or spacing of a logged
// line breaks the tests that name it.
struct FakeLog {
    std::vector<std::string> calls;
    void Add(const std::string& call) { calls.push_back(call); }
    // Compares the entire entry with its arguments: "bar.SetPosition 5" does not count
    // "bar.SetPosition 50". Use CountPrefix when the arguments do not matter.
    int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
    bool Has(const std::string& call) const { return Count(call) > 0; }
    int CountPrefix(const std::string& prefix) const
    {
        // rfind with position 0 can match at the start of the string and nowhere else, which makes
        // it a prefix test without a search through the rest.
        return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                              [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
    }
    void Clear() { calls.clear(); }
};

// Joins the values with single blanks and no blank at either end; an empty list gives an empty
// string. Flags may be passed as bool and come out as 1 or 0, so Args({2, true}) is "2 1".
inline std::string Args(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s += (s.empty() ? "" : " ") + std::to_string(v);
    return s;
}

// The operations every peer has, recorded, with a window made on the first Show. Base is the neutral peer
// of the family.
template <class Base>
class Recording : public Base {
public:
    // The log is held by reference and belongs to the platform, so a peer must be destroyed before
    // the platform that made it.
    Recording(FakeLog& log, std::string family) : log_(log), family_(std::move(family)) {}
    // The peer frees itself, so it has to come from new and must not be touched after this call.
    // The entry is written first, since log_ and family_ are gone after the delete.
    void Destroy() override
    {
        log_.Add(family_ + ".Destroy");
        delete this;
    }
    // False until the first Show and true from then on: Hide clears the visible flag but keeps the
    // window, so HasWindow and IsVisible differ for a hidden peer.
    bool HasWindow() override { return window_; }
    void Show() override
    {
        window_ = visible_ = 1;
        log_.Add(family_ + ".Show");
        // Runs last, when the flags are set and the entry is written, so the function sees a
        // visible peer and whatever it causes is logged after the Show.
        if (onShow)
            onShow();
    }
    void Hide() override
    {
        visible_ = 0;
        log_.Add(family_ + ".Hide");
    }
    bool IsVisible() override { return visible_; }
    void SetEnabled(bool flag) override { log_.Add(family_ + ".SetEnabled " + Args({flag})); }
    void SetFocus() override { log_.Add(family_ + ".SetFocus"); }
    void Redraw() override { log_.Add(family_ + ".Redraw"); }
    // The log tells whether a parent was given or taken away, but not which one.
    bool SetParent(KtkObjectBase* parent) override
    {
        log_.Add(family_ + (parent ? ".SetParent" : ".SetParent null"));
        return true;
    }
    bool SetText(const char* text) override
    {
        // Null is stored as empty text. The entry then ends in a blank after the operation name,
        // which a test that compares it has to include.
        text_ = text ? text : "";
        log_.Add(family_ + ".SetText " + text_);
        return true;
    }
    // With preferred at {0, 0} the caller's size stays as it is. One nonzero coordinate is enough
    // to replace both: {0, 20} also sets the width to 0.
    void AdjustSize(KgeoPoint& size) override
    {
        if (preferred.x || preferred.y)
            size = preferred;
    }

    // Optional hook for tests; FakePlatform uses it on window peers to pass the Show on to
    // onWindowShow.
    std::function<void()> onShow;
    KgeoPoint preferred{0, 0};

protected:
    FakeLog& log_;
    std::string family_;
    bool window_ = false;
    bool visible_ = false;
    std::string text_;
};

// The operations added here and in the peers below log a fixed family name, while the inherited
// ones use the name given to the constructor. The two must agree, as they do in FakePlatform, or
// the entries of one peer would fall into two families.
class FakeWindowPeer : public Recording<KtkNeutralWindowPeer> {
public:
    using Recording::Recording;
    void SetCursor(KtkCursor*) override { log_.Add("window.SetCursor"); }
    void Raise() override { log_.Add("window.Raise"); }
    // Logs and leaves the minimized flag alone; a test that needs the window restored has to clear
    // the flag itself.
    void Restore() override { log_.Add("window.Restore"); }
    bool IsMinimized() override { return minimized; }
    void AttachMenuBar(KtkMenuBar*) override { log_.Add("window.AttachMenuBar"); }
    void AddToolBar(KtkToolBar*) override { log_.Add("window.AddToolBar"); }
    bool minimized = false;
};

class FakePanelPeer : public Recording<KtkNeutralPanelPeer> {
public:
    using Recording::Recording;
    // The page is really shown, not just logged, so its own peer can record the Show. The panel's
    // entry is written first. The page must not be null.
    void ShowPage(KtkObjectBase* page) override
    {
        log_.Add("panel.ShowPage");
        page->Show();
    }
    void InsertTab(KtkObjectBase*, int position) override { log_.Add("panel.InsertTab " + Args({position})); }
    void RemoveTab(KtkObjectBase*) override { log_.Add("panel.RemoveTab"); }
    void AddImage(KtkObjectBase*) override { log_.Add("panel.AddImage"); }
    void UpdateTab(int index, const char* text, int image) override
    {
        // Gives for example "panel.UpdateTab 2 Name 0". The text is appended to a string and must
        // not be null.
        log_.Add("panel.UpdateTab " + Args({index}) + " " + text + " " + Args({image}));
    }
    // Replaces the inherited version, so preferred has no effect on a panel. The growth is added
    // to the size passed in: {100, 50} with grow {4, 20} becomes {104, 70}.
    void AdjustSize(KgeoPoint& size) override
    {
        size.x += grow.x;
        size.y += grow.y;
    }
    KgeoPoint grow{0, 0};
};

class FakeTablePeer : public Recording<KtkNeutralTablePeer> {
public:
    using Recording::Recording;
    void ShowScrollBar(bool horizontal, bool show) override { log_.Add("table.ShowScrollBar " + Args({horizontal, show})); }
    // The visible page is whatever the test put in the two fields; both start at 0, so a test of
    // scrolling by pages has to set them.
    int GetScrollPage(bool horizontal) override { return horizontal ? pageColumns : pageRows; }
    void SetScrollInfo(bool horizontal, int maximum, int page, int position) override
    {
        log_.Add("table.SetScrollInfo " + Args({horizontal, maximum, page, position}));
    }
    // One fixed thickness for both directions, so that expected layouts can be worked out by hand.
    int GetScrollBarThickness(bool) override { return 17; }
    int pageColumns = 0;
    int pageRows = 0;
};

class FakeListPeer : public Recording<KtkNeutralListPeer> {
public:
    using Recording::Recording;
    void InsertItem(const KtkListItem* item, int index) override
    {
        // An item without text is logged as "(bitmap)", because a null pointer could not be turned
        // into a string.
        log_.Add("list.InsertItem " + std::string(item->text ? item->text : "(bitmap)") + " " + Args({index}));
    }
    void RemoveItem(int index) override { log_.Add("list.RemoveItem " + Args({index})); }
    void RemoveAllItems() override { log_.Add("list.RemoveAllItems"); }
    // Logged but not stored, so the peer cannot be asked later which rows were selected.
    void SetSelected(int index, bool flag) override { log_.Add("list.SetSelected " + Args({index, flag})); }
};

// Keeps the text and selection as a window would (selection in characters of single-byte text).
class FakeTextPeer : public Recording<KtkNeutralTextPeer> {
public:
    // The text is set directly and not through SetText, so making the peer leaves no entry in the
    // log. It is assigned in the body because text_ belongs to the base class.
    FakeTextPeer(FakeLog& log, const char* text) : Recording(log, "text")
    {
        text_ = text ? text : "";
    }
    const char* GetText() override { return text_.c_str(); }
    // Positions are byte offsets and are stored unchecked. ReplaceSelection relies on 0 <= start
    // <= end and on start not being past the end of the text.
    void SetSelection(int start, int end) override
    {
        start_ = start;
        end_ = end;
    }
    void GetSelection(int* start, int* end) override
    {
        *start = start_;
        *end = end_;
    }
    void CollapseSelection() override { start_ = end_; }
    void SelectAll() override
    {
        start_ = 0;
        end_ = static_cast<int>(text_.size());
    }
    void SetCaret(int position) override { start_ = end_ = position; }
    void Clear() override { text_.clear(), start_ = end_ = 0; }
    // Replaces the selected bytes and leaves an empty selection behind the new text. With
    // "abcdef", selection 1 to 3 and "XYZ", the two bytes "bc" go, the text becomes "aXYZdef" and
    // both ends stand at 4. A start past the end of the text makes std::string throw
    // std::out_of_range.
    void ReplaceSelection(const char* text) override
    {
        text_.replace(static_cast<std::size_t>(start_), static_cast<std::size_t>(end_ - start_), text);
        start_ = end_ = start_ + static_cast<int>(std::string(text).size());
    }
    void SetRange(int minimum, int maximum) override { log_.Add("text.SetRange " + Args({minimum, maximum})); }
    void SetValue(int value) override { log_.Add("text.SetValue " + Args({value})); }
    // A plain case-sensitive search over the whole text. Both flags are ignored and the selection
    // does not move to the match.
    bool Find(const char* text, bool, bool) override { return text_.find(text) != std::string::npos; }
    // The inherited SetText does not touch the two positions, so after a shorter text is set they
    // can lie beyond it until the selection is set again.
    int start_ = 0;
    int end_ = 0;
};

class FakeBarPeer : public Recording<KtkNeutralBarPeer> {
public:
    using Recording::Recording;
    void SetRange(int minimum, int maximum) override { log_.Add("bar.SetRange " + Args({minimum, maximum})); }
    void SetPosition(int value) override { log_.Add("bar.SetPosition " + Args({value})); }
    void SetPageSize(int n) override { log_.Add("bar.SetPageSize " + Args({n})); }
    bool SetPane(int index, const char* text, bool enabled) override
    {
        // Gives for example "bar.SetPane 1 Ready 1". The text must not be null.
        log_.Add("bar.SetPane " + Args({index}) + " " + text + " " + Args({enabled}));
        return true;
    }
    void Repaint() override { log_.Add("bar.Repaint"); }
};

// Menu operations are logged by position and flags alone; the item or menu passed in leaves no
// trace, so tests tell entries apart by their position.
class FakeMenuPeer : public Recording<KtkNeutralMenuPeer> {
public:
    using Recording::Recording;
    void InsertItem(KtkMenuItem*, int position) override { log_.Add("menu.InsertItem " + Args({position})); }
    void DeleteItem(int index) override { log_.Add("menu.DeleteItem " + Args({index})); }
    void EnableItem(int position, bool flag) override { log_.Add("menu.EnableItem " + Args({position, flag})); }
    void CheckItem(int position, bool state, bool radio) override
    {
        log_.Add("menu.CheckItem " + Args({position, state, radio}));
    }
    void InsertMenu(KtkMenu*, int index) override { log_.Add("menu.InsertMenu " + Args({index})); }
    void RemoveMenu(int index) override { log_.Add("menu.RemoveMenu " + Args({index})); }
};

class FakeButtonPeer : public Recording<KtkNeutralButtonPeer> {
public:
    using Recording::Recording;
    // Keeps the value as given, so GetState answers the last state set, or 0 when none was.
    void SetState(int state) override
    {
        state_ = state;
        log_.Add("button.SetState " + Args({state}));
    }
    int GetState() override { return state_; }
    int state_ = 0;
};

class FakeImagePeer : public Recording<KtkNeutralImagePeer> {
public:
    using Recording::Recording;
    // Succeeds for the one path the test put in loadable, compared byte by byte; while that is
    // null every load fails. The picture size is not changed here, so a test sets picture itself.
    bool LoadFile(const char* path) override { return loadable && std::string(path) == loadable; }
    bool SetStandardIcon(int kind) override
    {
        log_.Add("image.SetStandardIcon " + Args({kind}));
        // Every kind of icon gets the same 32 by 32 picture.
        picture = {32, 32};
        return true;
    }
    KgeoPoint GetPictureSize() override { return picture; }
    // Takes 8 by 16 for a byte of text, the same cell FakePlatform::GetCharSize answers: "abc"
    // measures 24 by 16. Line breaks are not considered.
    KgeoPoint MeasureLabel(const char* text) override { return {8 * static_cast<int>(std::string(text).size()), 16}; }
    void Realize() override { log_.Add("image.Realize"); }
    // The peer keeps the pointer, not a copy, so the string must live as long as loads are tried.
    const char* loadable = nullptr;
    KgeoPoint picture{0, 0};
};

class FakeGraphicsPeer : public Recording<KtkNeutralGraphicsPeer> {
public:
    using Recording::Recording;
    KgeoBox GetAreaBox() override { return area; }
    // The number of points, the colour and the width are logged, the coordinates are not. The
    // colour is written as a signed decimal number, which is the form tests must use in their
    // expected entries.
    void DrawXorPolyline(const int*, const int*, int n, unsigned color, int width) override
    {
        log_.Add("graphics.DrawXorPolyline " + Args({n, static_cast<int>(color), width}));
    }
    void SetScrollPos(int axis, int pos) override { log_.Add("graphics.SetScrollPos " + Args({axis, pos})); }
    void SetScrollPage(int axis, int n) override { log_.Add("graphics.SetScrollPage " + Args({axis, n})); }
    void SetScrollRange(int axis, int min, int max) override
    {
        log_.Add("graphics.SetScrollRange " + Args({axis, min, max}));
    }
    void SetTopObject(KtkObjectBase*) override { log_.Add("graphics.SetTopObject"); }
    // The two values differ on purpose of telling the axes apart, and they differ from those of
    // the print peer, so a test can see which peer answered.
    void GetPixelsPerInch(int& vertical, int& horizontal) override
    {
        vertical = 120;
        horizontal = 96;
    }
    // Empty until a test sets it; the canvas gets this box when it asks for its drawing area.
    KgeoBox area{0, 0, 0, 0};
};

// Plays a printer by calling back into the canvas. SetCanvas stores the page count, StartPrinting
// sends the page size, and PrintPageRange asks the canvas for its pages with the stored count. It
// derives from the neutral peer directly and not from Recording, and so has its own log and
// Destroy.
class FakePrintPeer : public KtkNeutralPrintPeer {
public:
    FakePrintPeer(FakeLog& log, KtkGraphics* canvas) : log_(log), canvas_(canvas) {}
    void Destroy() override
    {
        log_.Add("print.Destroy");
        delete this;
    }
    void SetCanvas(int pageCount) override { pageCount_ = pageCount; }
    bool CheckPrinter() override { return true; }
    bool StartPrinting(const char* name) override
    {
        log_.Add(std::string("print.StartPrinting ") + name);
        // The resize reaches the canvas before StartPrinting returns, so a callback sees the page
        // size ahead of the first page.
        canvas_->SendPrintResize(page);
        return true;
    }
    // Passes on the count stored by SetCanvas, which is 0 until that has been called.
    void PrintPageRange(int first, int last) override { canvas_->SendPrintPages(first, last, pageCount_, page); }
    void NextPage() override { log_.Add("print.NextPage"); }
    void EndPrinting() override { log_.Add("print.EndPrinting"); }
    bool Run() override { return true; }
    const char* GetPrinterDescription() override { return "Laser on LPT1:"; }
    void GetPixelsPerInch(int& vertical, int& horizontal) override
    {
        vertical = 600;
        horizontal = 300;
    }
    KgeoBox page{0, 0, 100, 150};

private:
    FakeLog& log_;
    KtkGraphics* canvas_;
    int pageCount_ = 0;
};

// One object plays all four parts of the platform, so tests find the log, the switches and the
// recorded output in one place. The installation is global: keep one such object alive at a time,
// since the destructor of any of them installs an empty platform.
class FakePlatform : public KtkPeerFactory,
                     public KtkNeutralSessionServices,
                     public KtkNeutralFonts,
                     public KgrNeutralPalette {
public:
    // The same object is given four times, converted each time to the base that part needs. Its
    // members are already constructed here, so the log is ready for use once the platform is
    // installed.
    FakePlatform() { KtkInstallPlatform({this, this, this, this}); }
    // Uninstalls before the members are destroyed, so the toolkit holds no pointer to a dead log.
    ~FakePlatform() override { KtkInstallPlatform({}); }

    KtkPeer* MakePlainPeer(KtkObjectBase*) override { return makes(new Recording<KtkNeutralPeer>(log, "plain")); }
    KtkWindowPeer* MakeWindowPeer(KtkObjectBase*) override
    {
        auto* peer = makes(new FakeWindowPeer(log, "window"));
        // The pointer is null when makePeers is off. The inner function tests onWindowShow at the
        // time of the Show, so a test may set it after the window has been made.
        if (peer) {
            peer->onShow = [this] {
                if (onWindowShow)
                    onWindowShow();
            };
        }
        return peer;
    }
    KtkPanelPeer* MakePanelPeer(KtkObjectBase*) override { return makes(new FakePanelPeer(log, "panel")); }
    KtkTablePeer* MakeTablePeer(KtkObjectBase*) override { return makes(new FakeTablePeer(log, "table")); }
    KtkListPeer* MakeListPeer(KtkObjectBase*) override { return makes(new FakeListPeer(log, "list")); }
    KtkTextPeer* MakeTextPeer(KtkObjectBase*, const KtkTextPeerArgs& args) override
    {
        return makes(new FakeTextPeer(log, args.text));
    }
    KtkBarPeer* MakeBarPeer(KtkObjectBase*) override { return makes(new FakeBarPeer(log, "bar")); }
    KtkMenuPeer* MakeMenuPeer(KtkObjectBase*) override { return makes(new FakeMenuPeer(log, "menu")); }
    KtkButtonPeer* MakeButtonPeer(KtkObjectBase*, const char*) override
    {
        return makes(new FakeButtonPeer(log, "button"));
    }
    KtkImagePeer* MakeImagePeer(KtkObjectBase*) override { return makes(new FakeImagePeer(log, "image")); }
    KtkGraphicsPeer* MakeGraphicsPeer(KtkGraphics*) override { return makes(new FakeGraphicsPeer(log, "graphics")); }
    KtkPrintPeer* MakePrintPeer(KtkGraphics* canvas) override
    {
        return makePeers ? new FakePrintPeer(log, canvas) : nullptr;
    }

    bool StartTimer(int id, int milliseconds) override
    {
        // A refused timer is not logged, so a test can take a missing "timer.Start" entry as the
        // refusal.
        if (refuseTimers)
            return false;
        log.Add("timer.Start " + Args({id, milliseconds}));
        return true;
    }
    void StopTimer(int id) override { log.Add("timer.Stop " + Args({id})); }
    void PostQuit() override { log.Add("session.PostQuit"); }

    // Names this test platform knows: a few colour words, the system colours the session's defaults come
    // from, and #rrggbb.
    bool ResolveColorName(const char* name, int& r, int& g, int& b) override
    {
        static const std::map<std::string, unsigned> named = {
            {"black", 0x000000}, {"white", 0xFFFFFF}, {"red", 0xFF0000}, {"blue", 0x0000FF}, {"grey", 0x808080},
            {"colorwindowtext", 0x0A0A0A}, {"colorbuttonface", 0x141414}, {"colorbuttonhighlight", 0x1E1E1E},
            {"colorbuttonshadow", 0x282828}, {"colorwindow", 0x464646}};
        unsigned rgb = 0;
        std::string lower(name);
        // Lower case on both sides of the lookup makes names independent of case: "Red" finds
        // "red", and #FF0000 and #ff0000 are the same colour.
        std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
        // Exactly one # and six digits are taken as a number. The digits must be hexadecimal,
        // since std::stoul throws when it finds none. Anything of another length is looked up as a
        // name.
        if (lower.size() == 7 && lower[0] == '#')
            rgb = static_cast<unsigned>(std::stoul(lower.substr(1), nullptr, 16));
        else if (named.count(lower))
            rgb = named.at(lower);
        else
            return false;
        // Spreads 8 bits over 16: 255 * 257 is 65535, 0 stays 0, and the 128 of "grey" becomes
        // 32896.
        r = static_cast<int>(rgb >> 16) * 257;
        g = static_cast<int>((rgb >> 8) & 0xFF) * 257;
        b = static_cast<int>(rgb & 0xFF) * 257;
        return true;
    }
    // Hands out 0, 1, 2 and so on without looking at the colour, so asking twice for one colour
    // gives two entries. Tests can read the number of allocations from paletteEntries.
    int AllocRGB(int, int, int) override { return paletteEntries++; }
    void GetCharSize(const char*, KgeoPoint& size) override { size = {8, 16}; }
    bool WriteOutput(const char* text, int length) override
    {
        if (!outputWindow)
            return false;
        // Copies length bytes, so the text needs no terminating zero. With outputWindow off
        // nothing is kept and the caller is told so.
        output.emplace_back(text, static_cast<std::size_t>(length));
        return true;
    }
    const char* GetDefaultFontSpec() override { return "System/10/Normal"; }

    FakeLog log;
    // Turn this off to see how portable objects behave without peers: the Make functions then
    // answer null.
    bool makePeers = true;
    bool refuseTimers = false;
    bool outputWindow = false;
    int paletteEntries = 0;
    std::vector<std::string> output;
    std::function<void()> onWindowShow;

private:
    // The peer is already constructed when it gets here. If peers are switched off it is deleted
    // directly and not through Destroy, so the log stays free of an entry for a peer no object
    // ever had. The template keeps the concrete type for the caller.
    template <class P>
    P* makes(P* peer)
    {
        if (makePeers)
            return peer;
        delete peer;
        return nullptr;
    }
};

// A session over the fake platform, in an environment of its own (no style files, no KLANG).
// Points every variable the toolkit reads at the test's own directory, or unsets it.
inline void IsolateToolkitEnvironment(KTestEnvironment& env)
{
    env.Set("HOME", env.Directory().c_str());
    for (const char* name : {"KSYSPATH", "KLOCALROOT", "MT6_PROJECT_ROOT", "KSYSROOT", "K_TOOLTIP_TIME"})
        env.Set(name, nullptr);
    // Comes after the changes, so that values cached from the earlier environment are not used
    // again.
    KResetConfigVarCache();
}

// Base fixture: a private environment, the fake platform and a session on top, in that order. A
// derived SetUp must call this one before it makes any toolkit object, and a derived TearDown must
// release its objects before calling this one.
class ToolkitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to come before the session is made, which would otherwise see the variables of the
        // machine the test runs on.
        IsolateToolkitEnvironment(env);
        session = std::make_unique<KtkSession>("");
        // Drops whatever was logged while the session started, so a test begins with an empty log.
        platform.log.Clear();
    }
    void TearDown() override { session.reset(); }

    // Answers null when the object has no peer or one of another family, so a wrong type shows as
    // a null pointer. The object itself must not be null.
    template <class P>
    static P* PeerOf(KtkObjectBase* object)
    {
        return dynamic_cast<P*>(object->GetPeer());
    }

    // Members are destroyed in reverse order, so the session goes before the platform and the
    // platform before the environment. Keep this order when adding members.
    KTestEnvironment env;
    FakePlatform platform;
    std::unique_ptr<KtkSession> session;
};

// A widget whose preferred size is fixed (for layout tests).
class FixedWidget : public KtkWidgetBase {
public:
    FixedWidget(int w, int h) : w_(w), h_(h) {}
    // Overwrites the size passed in, whatever it was, so a layout cannot influence the answer.
    void AdjustSize(KgeoPoint& size) override { size = {w_, h_}; }
    // Changes the answer for the next AdjustSize and triggers nothing itself; a test has to run
    // the layout again to see the effect.
    void SetPreferred(int w, int h)
    {
        w_ = w;
        h_ = h;
    }

private:
    int w_, h_;
};

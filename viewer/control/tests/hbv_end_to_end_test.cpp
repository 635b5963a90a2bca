// The control library with the viewer core inside, as a host uses it: registered into a temporary user
// hive, created by class identifier, embedded in a host window, called only through IDispatch::Invoke by
// DISPID, its events sunk through its connection point. It opens the demo board and shows it in its
// window (grabbed offscreen), finds a component, and refuses a damaged board through its error box, whose
// text comes from the control's resources in either language.
#include "platform/com/com_connection_point.h"
#include "platform/com/com_control.h"
#include "platform/com/com_dispatch.h"
#include "platform/com/com_registration.h"
#include "platform/com/com_server.h"
#include "platform/com/com_string.h"
#include "platform/com/com_variant.h"
#include "testing/temp_dir.h"
#include "platform/res/res_module.h"
#include "viewer/control/hbv_ids.h"
#include "viewer/control/hbv_resources.h"

#include <QApplication>
#include <QImage>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr ComDispId kDBOpen = 1;
constexpr ComDispId kSearchRef = 4;
constexpr ComDispId kOpenMode = 30;

// A host's sink: the DISPIDs of the events it received, in order.
class EventSink final : public ComObject<EventSink, ComDispatch> {
public:
    ComResult GetTypeInfoCount(std::uint32_t* count) override
    {
        *count = 0;
        return kComOk;
    }
    ComResult GetTypeInfo(std::uint32_t, ComLcid, ComTypeInfo**) override { return kComNotImplemented; }
    ComResult GetIDsOfNames(const ComGuid&, ComChar**, std::uint32_t, ComLcid, ComDispId*) override
    {
        return kDispUnknownName;
    }
    ComResult Invoke(ComDispId member, const ComGuid&, ComLcid, std::uint16_t, ComDispParams*, ComVariant*,
                     ComExcepInfo*, std::uint32_t*) override
    {
        events.push_back(member);
        return kComOk;
    }
    static constexpr const ComGuid* kInterfaces[] = {&kIidDispatch};

    std::vector<ComDispId> events;
};

ComVariant text(const std::string& value)
{
    ComVariant v;
    v.vt = kVtString;
    v.bstrVal = ComStringFromBytes(value, kComCodePageWestern);
    return v;
}

ComVariant flag(bool value)
{
    ComVariant v;
    v.vt = kVtBool;
    v.boolVal = value ? kComTrue : kComFalseBool;
    return v;
}

// Calls a member with its arguments first to last; the arguments are cleared afterwards.
ComVariant call(ComDispatch* control, ComDispId member, std::vector<ComVariant> args = {})
{
    ComVariant result;
    EXPECT_EQ(ComInvoke(control, member, kDispatchMethod, args.data(), static_cast<std::uint32_t>(args.size()), &result),
              kComOk)
        << member;
    for (ComVariant& arg : args)
        ComVariantClear(&arg);
    return result;
}

void settle()
{
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
}

// The colours of a picture's pixels, and how many pixels differ from its top-left one.
struct PictureCensus {
    int colours = 0;
    int notBackground = 0;
};

PictureCensus census(const QImage& picture)
{
    QSet<QRgb> seen;
    PictureCensus result;
    const QRgb ground = picture.pixel(0, 0);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            seen.insert(pixel);
            result.notBackground += pixel != ground ? 1 : 0;
        }
    result.colours = static_cast<int>(seen.size());
    return result;
}

class ControlEndToEndTest : public testing::Test {
protected:
    void SetUp() override
    {
        setenv("HBV_REGISTRY_USER", dir_.File("user.ini").c_str(), 1);
        setenv("HBV_REGISTRY_MACHINE", dir_.File("machine.ini").c_str(), 1);
        setenv("KLANG", "english", 1);
        ASSERT_EQ(ComCallServerEntry(HBV_CONTROL_LIBRARY, "DllRegisterServer"), kComOk);
        // A copy: opening a design locks it, and other tests open the committed board at the same time.
        board_ = dir_.File("demo_board.pcb");
        std::filesystem::copy_file("../../../demo/designs/demo_board.pcb", board_);

        void* object = nullptr;
        ASSERT_EQ(ComCreateInstance(kHbvControlClassId, nullptr, kIidDispatch, &object), kComOk);
        control_ = static_cast<ComDispatch*>(object);
        void* container = nullptr;
        ASSERT_EQ(control_->QueryInterface(kIidConnectionPointContainer, &container), kComOk);
        ASSERT_EQ(static_cast<ComConnectionPointContainer*>(container)->FindConnectionPoint(kHbvEventsIid, &point_),
                  kComOk);
        static_cast<ComConnectionPointContainer*>(container)->Release();
        sink_ = new EventSink;
        ASSERT_EQ(point_->Advise(static_cast<ComDispatch*>(sink_), &cookie_), kComOk);

        // The control's library made the application session: the host's window comes after it.
        host_ = std::make_unique<QWidget>();
        host_->resize(480, 320);
        host_->show();
        void* embedding = nullptr;
        ASSERT_EQ(control_->QueryInterface(kIidControl, &embedding), kComOk);
        embedded_ = static_cast<ComControl*>(embedding);
        ASSERT_EQ(embedded_->CreateControlWindow(host_.get(), 0, 0, 480, 320), kComOk);
        ComWindow window = nullptr;
        ASSERT_EQ(embedded_->GetControlWindow(&window), kComOk);
        window_ = static_cast<QWidget*>(window);
        settle();
    }
    void TearDown() override
    {
        if (point_ != nullptr) {
            point_->Unadvise(cookie_);
            point_->Release();
        }
        if (sink_ != nullptr)
            sink_->Release();
        if (embedded_ != nullptr) {
            embedded_->DestroyControlWindow();
            embedded_->Release();
        }
        if (control_ != nullptr)
            control_->Release();
        host_.reset();
        settle();
        unsetenv("HBV_REGISTRY_USER");
        unsetenv("HBV_REGISTRY_MACHINE");
        unsetenv("KLANG");
    }

    TstTempDir dir_;
    std::string board_;
    std::unique_ptr<QWidget> host_;
    ComDispatch* control_ = nullptr;
    ComControl* embedded_ = nullptr;
    ComConnectionPoint* point_ = nullptr;
    EventSink* sink_ = nullptr;
    std::uint32_t cookie_ = 0;
    QWidget* window_ = nullptr;
};

} // namespace

TEST_F(ControlEndToEndTest, OpensTheDemoBoardShowsItFindsAComponentAndTellsTheSink)
{
    const QImage before = window_->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(call(control_, kDBOpen, {text(board_), flag(false)}).boolVal, kComTrue);
    settle();
    EXPECT_EQ(call(control_, kOpenMode).ulVal & 3u, 3u);   // data open, a board

    const QImage picture = window_->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (const char* keep = std::getenv("HBV_CONTROL_PICTURE"))
        picture.save(QString::fromLocal8Bit(keep));
    ASSERT_EQ(picture.size(), QSize(480, 320));
    EXPECT_NE(picture, before);
    // The canvas below the tool bar shows the board: many coloured pixels in many colours, not one ground.
    const QImage canvas = picture.copy(0, 40, 480, 280);
    const PictureCensus seen = census(canvas);
    EXPECT_GE(seen.colours, 6);
    EXPECT_GE(seen.notBackground, canvas.width() * canvas.height() / 20);

    // Found, and with zoom the view closes in on it.
    EXPECT_EQ(call(control_, kSearchRef, {text("U1"), text(""), flag(true)}).boolVal, kComTrue);
    settle();
    EXPECT_NE(window_->grab().toImage().convertToFormat(QImage::Format_RGB32), picture);
    EXPECT_EQ(call(control_, kSearchRef, {text("NO_SUCH_PART"), text(""), flag(false)}).boolVal, kComFalseBool);
    EXPECT_NE(std::find(sink_->events.begin(), sink_->events.end(), kHbvEventCanvasUpdated), sink_->events.end())
        << "the sink hears that the canvas was drawn";
}

TEST_F(ControlEndToEndTest, ADamagedBoardIsRefusedThroughTheErrorBox)
{
    const std::string damaged = dir_.File("damaged.pcb");
    {
        std::ifstream in(board_, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::size_t i = bytes.size() / 4; i < bytes.size(); i += 7)
            bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
        std::ofstream(damaged, std::ios::binary) << bytes;
    }
    // The failure is told in a modal box: the user closes it.
    int boxes = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&boxes] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            ++boxes;
            if (const char* keep = std::getenv("HBV_CONTROL_ERROR_PICTURE"))
                box->grab().save(QString::fromLocal8Bit(keep));
            box->close();
        }
    });
    closer.start(50);
    EXPECT_EQ(call(control_, kDBOpen, {text(damaged), flag(false)}).boolVal, kComFalseBool);
    closer.stop();
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(call(control_, kOpenMode).ulVal, 0u);

    // The control is still whole: the good board opens after it.
    ASSERT_EQ(call(control_, kDBOpen, {text(board_), flag(false)}).boolVal, kComTrue);
}

TEST_F(ControlEndToEndTest, AWindowMadeAgainShowsTheOpenBoardAgain)
{
    ASSERT_EQ(call(control_, kDBOpen, {text(board_), flag(false)}).boolVal, kComTrue);
    settle();
    ASSERT_EQ(embedded_->DestroyControlWindow(), kComOk);
    settle();
    ASSERT_EQ(embedded_->CreateControlWindow(host_.get(), 0, 0, 480, 320), kComOk);
    ComWindow window = nullptr;
    ASSERT_EQ(embedded_->GetControlWindow(&window), kComOk);
    window_ = static_cast<QWidget*>(window);
    settle();
    EXPECT_EQ(call(control_, kOpenMode).ulVal & 3u, 3u);
    const QImage canvas = window_->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(0, 40, 480, 280);
    EXPECT_GE(census(canvas).colours, 6);
}

TEST_F(ControlEndToEndTest, ABitmapTheCoreCannotLoadIsReportedAsNotLoaded)
{
    constexpr ComDispId kLoadBitmap = 74;
    std::int32_t id = 99;
    ComVariant out;
    out.vt = kVtByRef | kVtI4;
    out.plVal = &id;
    // The window has been shown, so the overlays exist: the answer is the core's own.
    EXPECT_EQ(call(control_, kLoadBitmap, {text(dir_.File("a.bmp")), text(""), out}).boolVal, kComFalseBool);
    EXPECT_EQ(id, -1);
}

// The core inside the control reads its messages from the control's current resource module: both the
// control's own (Japanese) texts and the English library hold them, so that a failure is told in words.
TEST(ControlResources, BothLanguagesCarryTheCoreMessages)
{
    ResModule* english = HbvLoadEnglishLibrary(HBV_ENGLISH_LIBRARY);
    ASSERT_NE(english, nullptr);
    for (const ResModule* module : {static_cast<const ResModule*>(&HbvOwnResources()), static_cast<const ResModule*>(english)}) {
        for (const std::uint32_t id : {55036u /* opening failed */, 9000u /* the layout model's first */}) {
            EXPECT_NE(module->FindString(id), nullptr) << module->Name() << " " << id;
        }
    }
    EXPECT_STREQ(english->FindString(55036), "Opening database file [%s] failed.");
}

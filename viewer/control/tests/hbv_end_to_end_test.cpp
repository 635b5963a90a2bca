// The control library with the viewer core inside, as a host uses it: registered into a temporary user
// hive, created by class identifier, embedded in a host window, called only through IDispatch::Invoke by
// DISPID, its events sunk through its connection point. It opens the demo board and shows it in its
// window (grabbed offscreen, held against a small golden picture), finds a component, a net and a pin,
// switches layers and keeps them in the parameter file, measures with the ruler by mouse, prints a page
// to PDF through the print dialog, and refuses a damaged board through its error box, whose text comes
// from the control's resources in either language.
#include "platform/com/com_connection_point.h"
#include "platform/com/com_control.h"
#include "platform/com/com_dispatch.h"
#include "platform/com/com_registration.h"
#include "platform/com/com_safe_array.h"
#include "platform/com/com_server.h"
#include "platform/com/com_string.h"
#include "platform/com/com_variant.h"
#include "testing/temp_dir.h"
#include "platform/res/res_module.h"
#include "viewer/control/hbv_ids.h"
#include "viewer/control/hbv_resources.h"
#include "viewer/control/tests/hbv_dispatch_calls.h"
#include "viewer/control/tests/hbv_page_compare.h"
#include "toolkit/qt/tests/ktk_map_golden.h"

#include <QApplication>
#include <QAbstractButton>
#include <QImage>
#include <QPrintDialog>
#include <QPrinter>
#include <QTest>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr ComDispId kDBOpen = 1;
constexpr ComDispId kSearchRef = 4;
constexpr ComDispId kOpenMode = 30;
constexpr ComDispId kDBClose = 3;
constexpr ComDispId kSearchNet = 6;
constexpr ComDispId kPrintOut = 31;
constexpr ComDispId kGetDispLayer = 42;
constexpr ComDispId kSetDispLayer = 43;
constexpr ComDispId kUnit = 49;
constexpr ComDispId kSelectPin = 64;
constexpr ComDispId kGetSelectedPin = 66;
constexpr ComDispId kRulerMode = 87;
constexpr ComDispId kSetRulerParam = 89;
constexpr ComDispId kGetRulerParam = 90;
constexpr ComDispId kEnableRuler = 92;
constexpr ComDispId kSetupPage = 93;

// A host's sink: the DISPIDs of the events it received, in order.
class EventSink final : public ComObject<EventSink, ComSinkDispatch> {
public:
    ComResult Invoke(ComDispId member, const ComGuid&, ComLcid, std::uint16_t, ComDispParams* params, ComVariant*,
                     ComExcepInfo*, std::uint32_t*) override
    {
        events.push_back(member);
        // The file named by an output-file event is the control's: it is read while the event runs.
        if (member == kHbvEventOutputStrChangeByFile && params && params->argCount == 1) {
            std::ifstream in(ComBytesFromString(params->args[0].bstrVal, kComCodePageWestern), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            reports.push_back(text.str());
        }
        return kComOk;
    }
    static constexpr const ComGuid* kInterfaces[] = {&kIidDispatch};
    bool Heard(ComDispId event) const { return std::find(events.begin(), events.end(), event) != events.end(); }

    std::vector<ComDispId> events;
    std::vector<std::string> reports;
};

ComVariant number(std::int32_t value)
{
    return ComVariantFromLong(value);
}

ComVariant real(double value)
{
    return ComVariantFromDouble(value);
}

// A by-value array of strings, as a host passes one.
ComVariant texts(const std::vector<std::string>& values)
{
    ComVariant v;
    v.vt = kVtArray | kVtString;
    v.parray = ComSafeArrayCreateVector(kVtString, 0, static_cast<std::uint32_t>(values.size()));
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(values.size()); ++i) {
        ComString s = ComStringFromBytes(values[static_cast<std::size_t>(i)], kComCodePageWestern);
        ComSafeArrayPutElement(v.parray, &i, s);
        ComFreeString(s);
    }
    return v;
}

// Calls a member whose one argument is an out-array of strings; answers the strings (the array freed).
std::vector<std::string> namesOf(ComDispatch* control, ComDispId member)
{
    ComVariant array;
    ComVariant ref;
    ref.vt = kVtByRef | kVtVariant;
    ref.pvarVal = &array;
    HbvCall(control, member, {ref});
    std::vector<std::string> names;
    if (array.vt == (kVtArray | kVtString)) {
        for (std::int32_t i = 0; i < static_cast<std::int32_t>(ComSafeArrayElementCount(array.parray)); ++i) {
            ComString name = nullptr;
            ComSafeArrayGetElement(array.parray, &i, &name);
            names.push_back(ComBytesFromString(name, kComCodePageWestern));
            ComFreeString(name);
        }
    }
    ComVariantClear(&array);
    return names;
}

void put(ComDispatch* control, ComDispId member, ComVariant value)
{
    EXPECT_EQ(ComPutProperty(control, member, value), kComOk) << member;
    ComVariantClear(&value);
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

    // The window in which the core draws the board.
    QWidget* canvas() const
    {
        for (QWidget* child : window_->findChildren<QWidget*>())
            if (child->windowTitle() == "HB-Viewer-Control")
                return child;
        return nullptr;
    }
    QImage canvasPicture() const { return canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

} // namespace

TEST_F(ControlEndToEndTest, OpensTheDemoBoardShowsItFindsAComponentAndTellsTheSink)
{
    const QImage before = window_->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(HbvCall(control_, kDBOpen, {HbvText(board_), HbvFlag(false)}).boolVal, kComTrue);
    settle();
    EXPECT_EQ(HbvCall(control_, kOpenMode).ulVal & 3u, 3u);   // data open, a board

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
    EXPECT_EQ(HbvCall(control_, kSearchRef, {HbvText("U1"), HbvText(""), HbvFlag(true)}).boolVal, kComTrue);
    settle();
    EXPECT_NE(window_->grab().toImage().convertToFormat(QImage::Format_RGB32), picture);
    EXPECT_EQ(HbvCall(control_, kSearchRef, {HbvText("NO_SUCH_PART"), HbvText(""), HbvFlag(false)}).boolVal, kComFalseBool);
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
    EXPECT_EQ(HbvCall(control_, kDBOpen, {HbvText(damaged), HbvFlag(false)}).boolVal, kComFalseBool);
    closer.stop();
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(HbvCall(control_, kOpenMode).ulVal, 0u);

    // The control is still whole: the good board opens after it.
    ASSERT_EQ(HbvCall(control_, kDBOpen, {HbvText(board_), HbvFlag(false)}).boolVal, kComTrue);
}

TEST_F(ControlEndToEndTest, AWindowMadeAgainShowsTheOpenBoardAgain)
{
    ASSERT_EQ(HbvCall(control_, kDBOpen, {HbvText(board_), HbvFlag(false)}).boolVal, kComTrue);
    settle();
    ASSERT_EQ(embedded_->DestroyControlWindow(), kComOk);
    settle();
    ASSERT_EQ(embedded_->CreateControlWindow(host_.get(), 0, 0, 480, 320), kComOk);
    ComWindow window = nullptr;
    ASSERT_EQ(embedded_->GetControlWindow(&window), kComOk);
    window_ = static_cast<QWidget*>(window);
    settle();
    EXPECT_EQ(HbvCall(control_, kOpenMode).ulVal & 3u, 3u);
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
    EXPECT_EQ(HbvCall(control_, kLoadBitmap, {HbvText(dir_.File("a.bmp")), HbvText(""), out}).boolVal, kComFalseBool);
    EXPECT_EQ(id, -1);
}

TEST_F(ControlEndToEndTest, LayersNetsAndPinsChangeTheCanvasAndTheLayersAreKeptInTheParameterFile)
{
    ASSERT_EQ(HbvCall(control_, kDBOpen, {HbvText(board_), HbvFlag(false)}).boolVal, kComTrue);
    settle();
    ASSERT_NE(canvas(), nullptr);
    const QImage opened = canvasPicture();
    // The board as a user sees it right after the open, at half size.
    EXPECT_TRUE(MatchesGolden(opened.scaled(opened.size() / 2, Qt::IgnoreAspectRatio, Qt::FastTransformation),
                              "control_demo_board"));

    // Only the first visible layer left on: the canvas shows less, and the control reports that layer.
    const std::vector<std::string> layers = namesOf(control_, kGetDispLayer);
    ASSERT_GE(layers.size(), 2u);
    EXPECT_EQ(HbvCall(control_, kSetDispLayer, {texts({layers[0]})}).boolVal, kComTrue);
    settle();
    const QImage fewer = canvasPicture();
    EXPECT_NE(fewer, opened);
    EXPECT_LT(census(fewer).notBackground, census(opened).notBackground);
    EXPECT_EQ(namesOf(control_, kGetDispLayer), std::vector<std::string>{layers[0]});

    // A net of the board is found and brought into view; an unknown one is not.
    EXPECT_EQ(HbvCall(control_, kSetDispLayer, {texts(layers)}).boolVal, kComTrue);
    settle();
    const QImage allAgain = canvasPicture();
    EXPECT_EQ(HbvCall(control_, kSearchNet, {HbvText("GND"), HbvFlag(true)}).boolVal, kComTrue);
    settle();
    EXPECT_NE(canvasPicture(), allAgain);
    EXPECT_EQ(HbvCall(control_, kSearchNet, {HbvText("NO_SUCH_NET"), HbvFlag(false)}).boolVal, kComFalseBool);

    // A pin selected by name is the control's selection, and the sink hears of it.
    sink_->events.clear();
    EXPECT_EQ(HbvCall(control_, kSelectPin, {texts({"U1 4", "U1 99"}), HbvFlag(false)}).boolVal, kComTrue);
    EXPECT_EQ(namesOf(control_, kGetSelectedPin), std::vector<std::string>{"U1 4"});
    EXPECT_TRUE(sink_->Heard(kHbvEventSelPinUpdated));

    // Closing saves the parameter file beside the board; opening again reads the layer choice back.
    EXPECT_EQ(HbvCall(control_, kSetDispLayer, {texts({layers[0]})}).boolVal, kComTrue);
    HbvCall(control_, kDBClose);
    ASSERT_TRUE(std::filesystem::is_regular_file(board_ + ".hbvp"));
    EXPECT_EQ(HbvCall(control_, kOpenMode).ulVal, 0u);
    ASSERT_EQ(HbvCall(control_, kDBOpen, {HbvText(board_), HbvFlag(false)}).boolVal, kComTrue);
    EXPECT_EQ(namesOf(control_, kGetDispLayer), std::vector<std::string>{layers[0]});
}

TEST_F(ControlEndToEndTest, TheRulerMeasuresBetweenTwoClicksOnTheCanvas)
{
    ASSERT_EQ(HbvCall(control_, kDBOpen, {HbvText(board_), HbvFlag(false)}).boolVal, kComTrue);
    settle();
    const std::int32_t unit = HbvCall(control_, kUnit).lVal;
    put(control_, kUnit, number(1));   // millimetres
    put(control_, kEnableRuler, HbvFlag(true));
    // No snapping to objects, no angle lock, X and Y distances reported: the ruler measures between the
    // clicked points.
    HbvCall(control_, kSetRulerParam,
         {HbvFlag(false), HbvFlag(false), HbvFlag(true), HbvFlag(true), HbvFlag(false), HbvFlag(false), real(0.5), real(0.25)});
    ComBool flags[6] = {7, 7, 7, 7, 7, 7};
    double lengths[2] = {0, 0};
    std::vector<ComVariant> outs;
    for (ComBool& f : flags) {
        ComVariant v;
        v.vt = kVtByRef | kVtBool;
        v.pboolVal = &f;
        outs.push_back(v);
    }
    for (double& d : lengths) {
        ComVariant v;
        v.vt = kVtByRef | kVtR8;
        v.pdblVal = &d;
        outs.push_back(v);
    }
    HbvCall(control_, kGetRulerParam, outs);
    EXPECT_EQ(std::vector<ComBool>(flags, flags + 6),
              (std::vector<ComBool>{kComFalseBool, kComFalseBool, kComTrue, kComTrue, kComFalseBool, kComFalseBool}));
    EXPECT_DOUBLE_EQ(lengths[0], 0.5);
    EXPECT_DOUBLE_EQ(lengths[1], 0.25);

    sink_->events.clear();
    put(control_, kRulerMode, HbvFlag(true));
    EXPECT_EQ(HbvCall(control_, kRulerMode).boolVal, kComTrue);
    EXPECT_TRUE(sink_->Heard(kHbvEventRulerModeSwitched));

    // Two clicks on one row of the canvas: the report gives a horizontal distance.
    const QImage before = canvasPicture();
    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(120, 140));
    settle();
    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(360, 140));
    settle();
    EXPECT_NE(canvasPicture(), before) << "the ruler is drawn";
    ASSERT_EQ(sink_->reports.size(), 1u);
    const std::string& report = sink_->reports[0];
    EXPECT_NE(report.find("=== Measurement Result ==="), std::string::npos) << report;
    double distance = -1, dx = -1, dy = -1;
    const std::size_t at = report.find("Distance bitween two Points:");
    ASSERT_NE(at, std::string::npos) << report;
    ASSERT_EQ(std::sscanf(report.c_str() + at, "Distance bitween two Points:%lf\nX Distance :%lf\nY Distance :%lf",
                          &distance, &dx, &dy),
              3)
        << report;
    EXPECT_GT(distance, 0);
    EXPECT_DOUBLE_EQ(distance, dx);
    EXPECT_DOUBLE_EQ(dy, 0);

    put(control_, kRulerMode, HbvFlag(false));
    put(control_, kUnit, number(unit));
}

TEST_F(ControlEndToEndTest, PrintsTheBoardOnALandscapePageThroughThePrintDialog)
{
    ASSERT_EQ(HbvCall(control_, kDBOpen, {HbvText(board_), HbvFlag(false)}).boolVal, kComTrue);
    settle();
    // The user picks Landscape in the page settings, then prints; the print dialog is answered with a
    // PDF file as the printer.
    QTimer::singleShot(0, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        for (const char* label : {"Landscape", "OK"})
            for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
                if (button->text().remove('&') == label)
                    button->click();
    });
    HbvCall(control_, kSetupPage);
    const std::string pdf = dir_.File("page.pdf");
    int dialogs = 0;
    QTimer::singleShot(0, [&dialogs, pdf] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        ++dialogs;
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(QString::fromStdString(pdf));
        dialog->done(QDialog::Accepted);
    });
    HbvCall(control_, kPrintOut);
    EXPECT_EQ(dialogs, 1);
    if (const char* keep = std::getenv("HBV_CONTROL_PAGE"))
        std::filesystem::copy_file(pdf, keep, std::filesystem::copy_options::overwrite_existing);

    const std::string info = HbvPdfInfo(pdf);
    EXPECT_NE(info.find("Pages: 1"), std::string::npos) << info;
    EXPECT_NE(info.find("Title: HB-Viewer"), std::string::npos) << info;
    int width = 0, height = 0;
    const std::size_t size = info.find("Page size: ");
    ASSERT_NE(size, std::string::npos) << info;
    std::sscanf(info.c_str() + size, "Page size: %d x %d", &width, &height);
    EXPECT_GT(width, height) << "landscape";

    // The header's words are text: the design's name and the date and time.
    const std::string words = HbvPdfText(pdf);
    EXPECT_NE(words.find("demo_board.pcb"), std::string::npos) << words;
    EXPECT_TRUE(std::regex_search(words, std::regex(R"(\d{4}/\d{2}/\d{2} \d{2}:\d{2})"))) << words;

    // The page rasterised: the board between two bands, the design's name centred above a line at the top,
    // the date at the right below a line at the bottom.
    const QImage page = HbvRasterisePdf(pdf, 150).convertToFormat(QImage::Format_Grayscale8);
    ASSERT_FALSE(page.isNull());
    ASSERT_GT(page.width(), page.height());
    const auto ink = [&page](int left, int top, int right, int bottom) {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                count += page.pixelColor(x, y).value() < 128 ? 1 : 0;
        return count;
    };
    const auto ruled = [&](int y) { return ink(0, y, page.width(), y + 1) > page.width() / 2; };
    int underline = 0;
    while (underline < page.height() / 4 && !ruled(underline))
        ++underline;
    int overline = page.height() - 1;
    while (overline > page.height() * 3 / 4 && !ruled(overline))
        --overline;
    ASSERT_LT(underline, page.height() / 4) << "a line under the title";
    ASSERT_GT(overline, page.height() * 3 / 4) << "a line over the date";
    EXPECT_GT(ink(page.width() / 3, 0, page.width() * 2 / 3, underline), 50) << "the title, centred";
    EXPECT_EQ(ink(0, 0, page.width() / 8, underline), 0);
    EXPECT_GT(ink(page.width() * 3 / 4, overline + 2, page.width(), page.height()), 50) << "the date, at the right";
    const QImage body = page.copy(0, underline + 2, page.width(), overline - underline - 4);
    EXPECT_GE(census(body).colours, 3);
    EXPECT_GT(census(body).notBackground, body.width() * body.height() / 10) << "the board";
}

TEST_F(ControlEndToEndTest, LibraryItemsNetAttributesAndBitmapsReachTheCore)
{
    constexpr ComDispId kOpenFoot = 28, kGetAllFoots = 29, kGetAllPadstks = 50, kOpenPadstk = 51, kGetAllPads = 52,
                        kOpenPad = 53, kDCtoVDC = 55, kLoadBitmap = 74, kDrawBitmap = 75, kShowBitmap = 78,
                        kEraseAllBitmap = 77, kNetAttr = 82, kBitmapAtCenter = 86;
    // A footprint library shows nothing until one of its items is opened by name.
    const std::string library = dir_.File("demo_library.ftp");
    std::filesystem::copy_file("../../../demo/designs/demo_library.ftp", library);
    ASSERT_EQ(HbvCall(control_, kDBOpen, {HbvText(library), HbvFlag(false)}).boolVal, kComTrue);
    EXPECT_EQ(HbvCall(control_, kOpenMode).ulVal & 9u, 8u);
    const struct {
        ComDispId list, open;
    } items[] = {{kGetAllFoots, kOpenFoot}, {kGetAllPadstks, kOpenPadstk}, {kGetAllPads, kOpenPad}};
    for (const auto& item : items) {
        const std::vector<std::string> names = namesOf(control_, item.list);
        ASSERT_FALSE(names.empty()) << item.list;
        EXPECT_EQ(HbvCall(control_, item.open, {HbvText(names.back())}).boolVal, kComTrue) << names.back();
        EXPECT_EQ(HbvCall(control_, kOpenMode).ulVal & 9u, 9u) << "an item is shown";
        EXPECT_EQ(HbvCall(control_, item.open, {HbvText("NO_SUCH_ITEM")}).boolVal, kComFalseBool) << item.open;
    }

    // A net's signal type comes back as a number.
    ASSERT_EQ(HbvCall(control_, kDBOpen, {HbvText(board_), HbvFlag(false)}).boolVal, kComTrue);
    settle();
    ComVariant value;
    ComVariant ref;
    ref.vt = kVtByRef | kVtVariant;
    ref.pvarVal = &value;
    EXPECT_EQ(HbvCall(control_, kNetAttr, {HbvText("GND"), HbvText("SignalType"), ref}).boolVal, kComTrue);
    EXPECT_EQ(value.vt, kVtI4);
    EXPECT_EQ(HbvCall(control_, kNetAttr, {HbvText("NO_SUCH_NET"), HbvText("SignalType"), ref}).boolVal, kComFalseBool);
    ComVariantClear(&value);

    // A picture placed at the data position under the canvas's centre shows there, and hides again.
    const std::string bitmap = dir_.File("mark.bmp");
    std::filesystem::copy_file("../resources/control.bmp", bitmap);
    std::int32_t id = -7, x = 0, y = 0;
    const auto longRef = [](std::int32_t& n) {
        ComVariant v;
        v.vt = kVtByRef | kVtI4;
        v.plVal = &n;
        return v;
    };
    ASSERT_EQ(HbvCall(control_, kLoadBitmap, {HbvText(bitmap), HbvText(""), longRef(id)}).boolVal, kComTrue);
    EXPECT_EQ(id, 0);
    const QSize size = canvas()->size();
    ASSERT_EQ(HbvCall(control_, kDCtoVDC, {number(size.width() / 2), number(size.height() / 2), longRef(x), longRef(y)})
                  .boolVal,
              kComTrue);
    const QImage plain = canvasPicture();
    EXPECT_EQ(HbvCall(control_, kDrawBitmap, {number(id), number(x), number(y)}).boolVal, kComTrue);
    settle();
    const QImage marked = canvasPicture();
    EXPECT_NE(marked, plain);
    EXPECT_EQ(HbvCall(control_, kShowBitmap, {number(id), number(0)}).boolVal, kComTrue);
    settle();
    EXPECT_NE(canvasPicture(), marked);
    EXPECT_EQ(HbvCall(control_, kEraseAllBitmap, {number(id)}).boolVal, kComTrue);
    put(control_, kBitmapAtCenter, HbvFlag(true));
    EXPECT_EQ(HbvCall(control_, kBitmapAtCenter).boolVal, kComTrue);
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

// The C interface: creating a viewer context, its resources and callbacks (see khbv_api.h).
#include "viewer/core/api/khbv_api.h"

#include "geometry/kgeo_user_font_table.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_device.h"
#include "graphics/kgr_font.h"
#include "graphics/kgr_image.h"
#include "ui/kapp_app.h"
#include "ui/kui_graphics.h"
#include "viewer/core/khbv_base_eh.h"
#include "viewer/core/khbv_canvas_handler.h"
#include "viewer/core/khbv_color_table.h"
#include "viewer/core/khbv_context.h"
#include "viewer/core/khbv_library_dir.h"
#include "viewer/core/khbv_messages.h"
#include "viewer/core/khbv_picture_view.h"

#include "foundation/k_arrays.h"

namespace {

// Builds a viewer context, gives it its drawing resources and stores the host's callbacks.
// KhbvCreateContext makes the context, its main canvas and the base handler, and registers them
// with the application in that order. KhbvInitResources then adds the fonts, colours, stipples and
// patterns and answers the widget to embed. The context's resourcesLoaded flag lets the host ask
// again without loading them twice.
constexpr int kListLevels = 3;
// Its length comes from kListLevels, and both go to CreateDisplayList. A level added without a
// number here would silently get 0.
constexpr int kListBuckets[kListLevels] = {3, 1111, 10};
constexpr std::uint8_t kClearStipple[8] = {0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::uint8_t kLatticeStipple[8] = {0x7E, 0xBD, 0xDB, 0xE7, 0xE7, 0xDB, 0xBD, 0x7E};

}  // namespace

extern "C" {

KhbvContext* KhbvCreateContext(intptr_t user)
{
    // The resource directory beside the library stays named for the life of the process: colours, the
    // default vector font of every canvas and the fonts of the draw modes are found there when used.
    KhbvUseResourceDirectory();
    KhbvUseMessageModule();
    auto* context = new KhbvContext("Khbv", user);
    std::uint32_t status = 0;
    context->AddToApp(&status);
    auto* graphics = new KuiGraphics(new KhbvCanvasHandler(), 600, 400, 0, 0);   // holds the handler
    graphics->AttachWindowDevice();
    graphics->Realize(nullptr, graphics->NewSlot());
    // The name matters: fitting the view and clearing the display look for the canvas by
    // kMainCanvas and pass over others.
    auto* canvas = new KAppCanvas(graphics, KhbvContext::kMainCanvas);
    KApp* app = KApp::Instance();
    app->AddCanvas(context, canvas, &status);
    // The base handler is given both the context and the canvas, so it is made and dispatched
    // last, when both are registered.
    auto* base = new KhbvBaseEH(context, canvas);
    app->Dispatch(base, &status);
    return context;
}

void KhbvDestroyContext(KhbvContext* context)
{
    // No busy scope is held here, unlike in KhbvInitResources: it would itself count as a use of
    // the context and put off the deletion.
    KhbvContext::Destroy(context);
}

void* KhbvInitResources(KhbvContext* context)
{
    const KhbvBusyScope held(context);
    if (context == nullptr)
        return nullptr;
    // A second call finds the fonts, bitmaps and pattern files in place: it only answers the widget.
    const bool loaded = context->resourcesLoaded;
    KhbvUseResourceDirectory();
    if (!loaded) {
        int missing = 0;
        KShortArray missingNumbers;
        KStringArray missingNames;
        KgeoUserFontTable().RegisterAll(&missing, &missingNumbers, &missingNames);
    }
    KgrContext* graphics = context->EnsureGraphicsContext();
    // The colour table and the display list are each tested for themselves, not through the loaded
    // flag, so one that already exists is kept.
    if (context->colourTable == nullptr) {
        context->colourTable = std::make_unique<KpcbColorTable>();
        context->colourTable->Lookup(graphics);
    }
    if (graphics->DisplayList() == nullptr)
        graphics->CreateDisplayList(kListLevels, kListBuckets);
    // Each AddImage and AddFont returns a number that the context keeps for later selection.
    // Running this again would add second copies and replace those numbers.
    if (!loaded) {
        context->stipples[0] = graphics->AddImage(std::make_unique<KgrBitmap>(kClearStipple, 8, 8, 0, 0));
        context->stipples[1] = graphics->AddImage(std::make_unique<KgrBitmap>(kLatticeStipple, 8, 8, 0, 0));
        context->rasterFont = graphics->AddFont(std::make_unique<KgrRastFont>("Lucida Console/14/Normal"));
        context->japaneseFont = graphics->AddFont(std::make_unique<KgrRastFont>("ＭＳ ゴシック/14/Normal"));
    }
    // Reset takes the context back to no data, so it runs only while there is no notice list; a
    // repeated call must not drop an open design.
    if (context->noticeList == nullptr)
        context->Reset();   // the notice list needs the graphics context
    void* widget = nullptr;
    const std::string pattern = KhbvLibraryDirectory() + "/hbvrsc/pattern.mesh";
    // With several canvases the answer is the widget of the last one that has graphics, and null
    // when none has.
    for (KAppCanvas* canvas = context->FirstCanvas(); canvas != nullptr; canvas = canvas->nextInContext) {
        if (canvas->device != nullptr) {
            canvas->device->SetAuxLineMode(1);
            canvas->device->SetWideLineMode(1);
        }
        if (canvas->graphics != nullptr) {
            // The line modes above are set on each call, but the pattern file is added only on the
            // first.
            if (!loaded)
                canvas->graphics->AddPatternFile(pattern.c_str());
            widget = canvas->graphics->Widget();
        }
    }
    // Set after the whole loop; the copy read at the start keeps every step of the first call on
    // the loading path.
    context->resourcesLoaded = true;
    return widget;
}

KgrColorResource* KhbvGetPalette(KhbvContext* context)
{
    // Null until KhbvInitResources has made the colour table, so the host has to call that first.
    return context != nullptr && context->colourTable != nullptr ? context->colourTable->Resource() : nullptr;
}

// Writes one registration function per callback. Once a destroy has been asked for, the function
// is not stored, so a silenced context cannot be given a voice again. The context is handed back
// in each case, null included.
#define HBV_CALLBACK(Function, Type, field)                                                                   \
    KhbvContext* Function(KhbvContext* context, Type function)                                                 \
    {                                                                                                          \
        if (context != nullptr && !context->destroyAsked)                                                      \
            context->callbacks.field = function;                                                              \
        return context;                                                                                        \
    }

// This line, for example, becomes a function that stores its argument in callbacks.outputText. A
// wrong field usually fails to compile because the types differ, but doubleClicked and buttonUp
// share KhbvButtonCallback, so a swap of those two would go unnoticed.
HBV_CALLBACK(KhbvSetOutputStrCallback, KhbvOutputStrCallback, outputText)
HBV_CALLBACK(KhbvSetOutputFileCallback, KhbvOutputFileCallback, outputFile)
HBV_CALLBACK(KhbvSetCompSelectedCallback, KhbvCompSelectedCallback, compSelected)
HBV_CALLBACK(KhbvSetPinSelectedCallback, KhbvPinSelectedCallback, pinSelected)
HBV_CALLBACK(KhbvSetEndExposeCallback, KhbvEndExposeCallback, endExpose)
HBV_CALLBACK(KhbvSetCanvasUpdatedCallback, KhbvCanvasUpdatedCallback, canvasUpdated)
HBV_CALLBACK(KhbvSetDoubleClickedCallback, KhbvButtonCallback, doubleClicked)
HBV_CALLBACK(KhbvSetSelPinUpdatedCallback, KhbvSelPinUpdatedCallback, selPinUpdated)
HBV_CALLBACK(KhbvSetButtonUpCallback, KhbvButtonCallback, buttonUp)
HBV_CALLBACK(KhbvSetRulerModeCallback, KhbvRulerModeCallback, rulerModeSwitched)

#undef HBV_CALLBACK

}  // extern "C"

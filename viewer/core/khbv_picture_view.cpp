// The viewer core without a window: see khbv_picture_view.h.
#include "viewer/core/khbv_picture_view.h"

#include "foundation/k_config.h"
#include "foundation/k_error_stack.h"
#include "graphics/kgr_canvas.h"
#include "graphics/kgr_color_resource.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_display_list.h"
#include "graphics/kgr_xwindow.h"
#include "viewer/core/cam/kcam_app_error.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_display_lists.h"
#include "viewer/core/khbv_library_dir.h"
#include "viewer/core/khbv_messages.h"
#include "viewer/core/khbv_open_failure.h"
#include "viewer/core/khbv_view_boxes.h"

#include <cstdlib>

namespace {

// Opens a design into a display database and paints it through a graphics context onto the view's
// own headless canvas or a caller's. Open starts from a fresh database, and the reader calls back
// into the view to fill in the path, open mode, view flags and extent. Both drawing calls meet in
// DrawInto, which fits the view to that extent, builds the display lists and lets the painter draw
// them. The context's display lists belong to the current database, so they are removed before
// that database is replaced.
constexpr int kListLevels = 3;
constexpr int kListBuckets[kListLevels] = {3, 1111, 10};

}  // namespace

int KhbvUseResourceDirectory()
{
    if (KGetConfigVar("KLOCALROOT") != nullptr)
        return 0;
    setenv("KLOCALROOT", (KhbvResourceDirectory() + "/").c_str(), 1);
    // Follows setenv so that later look-ups do not answer from values cached before the change.
    KResetConfigVarCache();
    return 1;
}

KhbvPictureView::KhbvPictureView(int width, int height)
    : context_(std::make_unique<KgrContext>()), canvas_(std::make_unique<KgrHeadlessCanvas>(width, height)),
      database_(std::make_unique<KhbvDisplayDB>()), viewBox_(KhbvSheetBox()),
      painter_(std::make_unique<KhbvLayerPainter>())
{
    // Comes before the colour table is made, since that table is found through the resource
    // directory.
    KhbvUseResourceDirectory();
    KhbvUseMessageModule();
    colours_ = std::make_unique<KgrColorResource>(nullptr, "KPCB");
    colours_->InstallColors(context_.get());
    context_->CreateDisplayList(kListLevels, kListBuckets);
    window_ = std::make_unique<KgrXWindow>(canvas_.get());
    context_->AddDevice(window_.get());
    // Resize takes the height before the width, the reverse of this constructor's order.
    window_->Resize(0, 0, height, width);
    window_->SetWorldBox(viewBox_);
}

KhbvPictureView::~KhbvPictureView()
{
    // Released by hand because members are destroyed only after this body, while the painter has
    // to go before its window leaves the context.
    painter_.reset();
    context_->RemoveDevice(window_.get());
}

void KhbvPictureView::SetDrawingThreads(int threads)
{
    painter_ = std::make_unique<KhbvLayerPainter>(threads);
}

void KhbvPictureView::ShowProgress(const char* line)
{
    // Calling an empty std::function would throw, so a view without a listener drops the line.
    if (progress)
        progress(line);
}

int KhbvPictureView::Open(const char* path)
{
    error_.clear();
    incomplete_.clear();
    // Needs the old database still alive, as the lists to remove are found through it.
    KhbvRemoveDisplayLists(*context_->DisplayList(), *database_);
    database_ = std::make_unique<KhbvDisplayDB>();
    openMode_ = 0;
    path_.clear();   // a failure names this open's path, not the last one read
    extent_ = KgeoBox{0, 0, 0, 0};   // a design without an extent sets none: it must not keep the last one's
    KcamAppErrorLog().Clear();
    // The reader fills whatever DisplayDatabase answers, so the new database is in place by now.
    // Execute answers 0 for success, the opposite of Open.
    KhbvReadPcbData read(*this, KString(path), 0);
    if (read.Execute() == 0)
        return 1;
    error_ = KhbvOpenFailureText(path_.empty() ? path : path_.c_str());
    // Drops what a failed read had already put into the database, so that a later drawing cannot
    // show part of a design.
    database_ = std::make_unique<KhbvDisplayDB>();
    return 0;
}

int KhbvPictureView::Draw()
{
    return DrawInto(*window_);
}

int KhbvPictureView::DrawOn(KgrCanvas& canvas, int width, int height)
{
    KgrXWindow window(&canvas);
    context_->AddDevice(&window);
    window.Resize(0, 0, height, width);
    const int drawn = DrawInto(window);
    // The window is a local of this call: the painter and the context both let go of it before it
    // is destroyed.
    painter_->Forget(&window);
    context_->RemoveDevice(&window);
    return drawn;
}

int KhbvPictureView::DrawInto(KgrXWindow& window)
{
    viewBox_ = KhbvHomeViewBox(extent_, KhbvSheetBox());
    incomplete_.clear();
    // Only results of -3 and below end the drawing, before any list is built; -1 and -2 go on.
    if (window.SetWorldBox(viewBox_) <= -3)
        return 0;
    const int threads = painter_->Threads();
    // The window's drawing buffer is made beside the build, on a thread that would wait for its last piece.
    const bool whole = KhbvBuildDisplayListsWhole(*context_->DisplayList(), *database_,
                                                  threads == KhbvLayerPainter::kMachineThreads ? kKhbvMachineThreads : threads,
                                                  painter_->BesideBuild(window));
    window.BeginBatch();
    painter_->Draw(window, *database_, view_);
    window.EndBatch();
    if (!whole) {
        incomplete_ = KcamAppErrorLog().Text(kKhbvMsgPictureIncomplete);
        // The lists that lack a figure are built again by the next drawing, which asks again.
        KhbvRemoveDisplayLists(*context_->DisplayList(), *database_);
    }
    // Tells whether the database has an extent, not whether the picture is whole: an incomplete
    // drawing can still answer 1, with the reason in IncompleteText.
    return database_->Extent() != nullptr ? 1 : 0;
}

// Writes the view's own canvas, so a picture made by DrawOn on another canvas is not in the file.
bool KhbvPictureView::WritePng(const std::string& path) const
{
    return canvas_->WritePng(path, GdiPngEncoding::Fast);
}

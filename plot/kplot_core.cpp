// KplotCore: opening a plot, creating its post, plotting pages and submitting the job (see kplot_core.h).
#include "plot/kplot_core.h"

#include "drawmodes/kpat_dsm_base.h"
#include "geometry/kgeo_font.h"
#include "plot/kplot_conversion.h"
#include "plot/kplot_plot_info.h"
#include "plot/kplot_post_hpgl.h"
#include "plot/kplot_post_lips3.h"
#include "plot/kplot_post_mt4.h"
#include "plot/kplot_post_mt6.h"
#include "plot/kplot_post_x.h"
#include "plot/manager/kplm_job_runner.h"
#include "plot/manager/kplm_manager.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// Carries a plot from opening to job submission. An open call clears the page state and settles
// the post kind and data file; PlotPage and Finish then create the post on first need, fit the
// paper and plot the layers through a KplotConversion. Finish also plots the last page, closes the
// post and, after an open by label, submits the data file as a job. m_submitOnFinish separates
// that case from an open by device, whose file belongs to the user.
constexpr const char* kPreviewLabel = "X-Window";

int KindOfDevice(const KString& device)
{
    if (device == "MT6400")
        return KplotPostMT6400;
    if (device == "MT4300")
        return KplotPostMT4300;
    if (device == "LIPS" || device == "LIPS2")
        return KplotPostLips;
    if (device == "HP-GL")
        return KplotPostHpgl;
    // A device name that matches none of the above ends up as a preview rather than an error.
    return KplotPostPreview;
}

} // namespace

KplotCore::KplotCore() : KplotCore(nullptr)
{
}

KplotCore::KplotCore(std::unique_ptr<KplmManager> manager) : m_manager(std::move(manager))
{
    ClearState();
}

KplotCore::~KplotCore()
{
    m_mode.reset();
    m_post.reset();
    DeleteLayerFigures();
}

// Can run more than once over the same layers, as PlotPage calls it and then ClearState does so
// again; deleting an entry's figures must therefore be repeatable.
void KplotCore::DeleteLayerFigures()
{
    for (int i = 0; i < m_layers.Count(); ++i)
        m_layers[i].DeleteFigures();
}

// Resets what belongs to one page. The post, margins, target, data file and page count are left
// alone, which lets PlotPage call this between pages of one plot.
void KplotCore::ClearState()
{
    // Must precede Clear: it walks the layer entries, and after Clear there would be none to walk.
    DeleteLayerFigures();
    m_layers.Clear();
    m_paper = KplotPaper{};
    m_orientation = 0;
    m_autoPaper = 0;
    m_paperFitted = 0;
    m_dataExtent = KgeoBox(0, 0, 0, 0);
    m_fitScale = 1.0;
    m_drawingMode = 3;
    m_clipWindow = KgeoBox(0, 0, 0, 0);
    m_dataWindow = KgeoBox(0, 0, 0, 0);
    m_fillSent = 0;
    m_placementOff = 0;
    m_mirrorMode = 0;
    m_rotation = 0;
    m_widePolylines = 0;
    m_lineWidth = 0;
    m_dashKind = 0;
    m_hatchWidth = 0;
    m_hatchAngle = 0;
    m_crossHatchAngle = 0;
    m_penWidth = 0;
    m_penSent = 1;
    m_lineTypeSent = 1;
    m_drawingParameter = 100;
}

void KplotCore::SetMargins(std::int32_t left, std::int32_t bottom, std::int32_t right, std::int32_t top)
{
    m_margins[0] = left;
    m_margins[1] = bottom;
    m_margins[2] = right;
    m_margins[3] = top;
}

// A new empty file in the temporary directory, made exclusively, for the plot or its error output.
int KplotCore::MakeTemporaryName(KString& out) const
{
    // mkstemp writes the final name over the X characters, so it needs this writable string. The
    // empty file stays after close, and removing it is up to the caller.
    std::string name = KplmTempDirectory() + "/MT6XXXXXX";
    const int fd = mkstemp(name.data());
    if (fd < 0)
        return 0;
    close(fd);
    out = name.c_str();
    return 1;
}

int KplotCore::OpenPlotter(KString label, int jobValue, KString outputFile)
{
    ClearState();
    // A post is created only when none exists, so one left from an earlier open would be used with
    // the wrong kind and file.
    m_post.reset();
    m_dataFile = KString();   // no name from an earlier open: the finish of this one may delete its data file
    m_jobValue = jobValue;
    m_submitOnFinish = 1;
    m_postKind = KplotPostPreview;
    if (!m_manager) {
        KplotStartPlotInfo(nullptr);
        return 0;
    }
    m_target = label;
    const bool preview = label == kPreviewLabel;
    // The preview label goes on even if the manager cannot select it; another label that fails
    // ends the open here.
    if (!m_manager->SelectPlotter(label) && !preview) {
        // The label names neither a usable plotter nor a printer: nothing is plotted for it.
        m_submitOnFinish = 0;
        return 0;
    }
    m_outputName = m_manager->IsSelectedPlotterOldStyle() != 0 ? KString("stdout") : outputFile;
    if (!preview) {
        // Format 1 gives MT6400 and 2 gives MT4300. Any other format becomes a preview, which
        // needs no temporary file.
        const int format = m_manager->GetSelectedDataFormat();
        m_postKind = format == 1 ? KplotPostMT6400 : format == 2 ? KplotPostMT4300 : KplotPostPreview;
        if (m_postKind != KplotPostPreview && !MakeTemporaryName(m_dataFile))
            return 0;
    }
    if (m_postKind != KplotPostMT6400)
        KplotStartPlotInfo(nullptr);
    return 1;
}

int KplotCore::OpenPlotterToStdout(KString label, int jobValue)
{
    const int result = OpenPlotter(label, jobValue, "stdout");
    // Set again because OpenPlotter can return before it reaches its own assignment.
    m_outputName = "stdout";
    return result;
}

int KplotCore::OpenDevice(KString device, KString file)
{
    ClearState();
    m_post.reset();
    // Makes Finish return before the job steps and keeps CreatePost from marking the user's file
    // as temporary.
    m_submitOnFinish = 0;
    m_target = device;
    m_outputName = "stdout";
    m_postKind = KindOfDevice(device);
    m_dataFile = file;
    if (m_postKind != KplotPostMT6400)
        KplotStartPlotInfo(nullptr);
    return 1;
}

std::unique_ptr<KplotBasePost> KplotCore::CreatePost()
{
    std::unique_ptr<KplotBasePost> post;
    switch (m_postKind) {
    case KplotPostMT4300: post = std::make_unique<KplotPostMT4>(m_dataFile); break;
    case KplotPostLips: post = std::make_unique<KplotPostLips3>(m_dataFile); break;
    case KplotPostHpgl: post = std::make_unique<KplotPostHPGL>(m_dataFile); break;
    case KplotPostMT6400: post = std::make_unique<KplotPostMT6>(m_dataFile); break;
    // Returns at once, so the preview post skips the temporary-file setting below.
    default: return std::make_unique<KplotPostX>();
    }
    // After an open by label the data file is the temporary named here; a device's file is the user's.
    post->SetOutputIsTemporary(m_submitOnFinish == 1);
    return post;
}

int KplotCore::PlotPageContents()
{
    return KplotConversion(*this).PlotPageContents();
}

int KplotCore::PlotPage()
{
    if (!m_post)
        m_post = CreatePost();
    FitPaper();
    const int contents = PlotPageContents();
    DeleteLayerFigures();
    ClearState();
    ++m_pageCount;
    // The result was taken before the state was cleared. Only a failed open counts as failure; a
    // page result of 0 still returns 1.
    return contents == KplotConversion::kOpenFailed ? 0 : 1;
}

int KplotCore::Finish()
{
    if (!m_post)
        m_post = CreatePost();
    FitPaper();
    const int contents = PlotPageContents();
    bool failed = contents == KplotConversion::kOpenFailed;
    // Close is tried only when the contents gave a result other than 0 and the open succeeded.
    if (contents != 0 && !failed)
        failed = m_post->Close() == 0;
    DeleteLayerFigures();
    m_pageCount = 0;
    KplotClosePlotInfo();
    // Previews and opens by device leave here, ahead of every path that deletes files.
    if (m_postKind == KplotPostPreview || m_submitOnFinish != 1)
        return failed ? 0 : 1;
    // After an open by label the data file is a temporary of our own: a plot that goes to no job leaves
    // none behind.
    if (!m_manager || failed)
        return DiscardTemporaryFiles({});   // no job for a plot that was not written
    // The selection is state of the manager and may have changed since the open, so the target is
    // selected again.
    m_manager->SelectPlotter(m_target);
    KString errorFile;
    if (!MakeTemporaryName(errorFile))
        return DiscardTemporaryFiles({});
    // With result 1 both temporary files are left in place for the job; otherwise both are
    // removed.
    if (m_manager->SubmitPlotJob(m_target, m_dataFile, errorFile, m_jobValue, m_outputName) == 1)
        return 1;
    return DiscardTemporaryFiles(errorFile);
}

// Returns 0 in every case, so Finish can pass the result on as its own failure. An empty errorFile
// means there is none to remove.
int KplotCore::DiscardTemporaryFiles(const KString& errorFile)
{
    // The post goes first, so that it no longer exists when its data file is unlinked.
    m_post.reset();
    // The cast gives both list elements the same pointer type, which the braced list needs.
    for (const KString* file : {static_cast<const KString*>(&m_dataFile), &errorFile}) {
        if (file->Text() != nullptr && *file->Text() != '\0')
            unlink(file->Text());
    }
    return 0;
}

int KplotCore::Reset()
{
    KplotStartPlotInfo(nullptr);
    ClearState();
    // With the preview kind a later Finish submits no job, even though m_submitOnFinish keeps its
    // value.
    m_postKind = KplotPostPreview;
    m_outputName = "stdout";
    m_post.reset();
    return 1;
}

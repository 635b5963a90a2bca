// Start-up, help and About.
#include "viewer/container/vc_app.h"

#include "foundation/k_mb_code_set.h"
#include "platform/com/com_string.h"
#include "viewer/container/vc_command_line.h"
#include "viewer/container/vc_icons.h"
#include "viewer/container/vc_main_frame.h"
#include "viewer/container/vc_resources.h"
#include "viewer/container/vc_text.h"

#include <QDesktopServices>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

namespace {

// Brings the program up in a fixed order: language, code page, main frame, then the units and
// design from the command line. The frame calls back into the application for help and About,
// which use the language and directory settled at the start.
constexpr std::uint32_t kAboutDialog = 100;

} // namespace

CViewerApp::CViewerApp(std::string programDirectory) : programDirectory_(std::move(programDirectory)) {}
// Defined here, where CMainFrame is complete: the header only declares it, and unique_ptr needs
// the full type to delete the frame.
CViewerApp::~CViewerApp() = default;

bool CViewerApp::InitInstance(const ViewerCommandLine& line)
{
    // Must come before the frame is created, since its menu texts are in the language chosen here.
    m_bEnglish = ViewerChooseResources(std::getenv("KLANG"), std::getenv("LANG"), programDirectory_);
    // Texts cross to the control in the code set of the process.
    ComSetThreadCodePage((KGetMbCodeSet() & 0x200) ? kComCodePageJapanese : kComCodePageWestern);

    frame_ = std::make_unique<CMainFrame>(CMainFrame::AppHandlers{[this] { OnHelp(); }, [this] { OnAppAbout(); }});
    if (!frame_->Create()) {
        // After a failure MainFrame() answers null instead of a half-made frame.
        frame_.reset();
        return false;
    }
    frame_->setWindowIcon(ViewerIcon(128));
    frame_->resize(1280, 800);
    frame_->show();

    // Units are applied in the order given and before the design opens: "-p:unit mm -p:unit mil"
    // calls SetUnit(1), then SetUnit(3).
    for (const int unit : line.units)
        frame_->SetUnit(unit);
    if (!line.design.empty()) {
        // The error-code form does not throw when the current directory is gone. The empty string
        // passed on then leaves the design's path as it was given.
        std::error_code failed;
        const std::filesystem::path here = std::filesystem::current_path(failed);
        const std::string design = ViewerFullDesignPath(line.design, failed ? std::string() : here.string());
        frame_->OpenPath(ViewerPathQString(design));
    }
    return true;
}

void CViewerApp::OnHelp()
{
    const std::string path = ViewerHelpPath(programDirectory_, m_bEnglish);
    std::error_code failed;
    // An error while looking counts as not found, again without an exception.
    if (path.empty() || !std::filesystem::exists(path, failed))
        return;
    QDesktopServices::openUrl(ViewerUrlFromPath(path));
}

void CViewerApp::OnAppAbout()
{
    // Lives on the stack for the length of exec(); its child widgets and layouts are deleted with
    // it.
    QDialog about(frame_.get());
    about.setWindowTitle(ViewerDialogText(kAboutDialog, 0));
    auto* layout = new QHBoxLayout(&about);
    auto* icon = new QLabel(&about);
    icon->setPixmap(ViewerIcon(128).pixmap(32, 32));
    layout->addWidget(icon, 0, Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    lines->addWidget(new QLabel(ViewerDialogText(kAboutDialog, 1), &about));
    lines->addWidget(new QLabel(ViewerDialogText(kAboutDialog, 2), &about));
    layout->addLayout(lines);
    auto* ok = new QPushButton("OK", &about);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &about, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignTop);
    about.exec();
}

// The application (CViewerApp): start-up (the language of the resources, the code set in which texts
// cross to the control, the main frame with the control), the command line, help and the About box.
#pragma once

#include "viewer/container/vc_resources.h"

#include <memory>
#include <string>

class CMainFrame;
struct ViewerCommandLine;

class CViewerApp {
public:
    // The program's directory, where the English library and the help pages are looked for: the
    // running program's own by default (a test gives the directory of the program it was built with).
    explicit CViewerApp(std::string programDirectory = ViewerProgramDirectory());
    ~CViewerApp();

    // Starts the program with its scanned command line; false ends it.
    bool InitInstance(const ViewerCommandLine& line);
    // Opens the help page of the language, beside the program, with the desktop's viewer; nothing when
    // it is not there.
    void OnHelp();
    void OnAppAbout();

    CMainFrame* MainFrame() const { return frame_.get(); }
    bool IsEnglish() const { return m_bEnglish; }

private:
    bool m_bEnglish = false;
    std::string programDirectory_;
    std::unique_ptr<CMainFrame> frame_;
};

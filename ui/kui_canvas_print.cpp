// Canvas printing, its print-setup panel and pen options, and the picture copy of a canvas.
//
// A print job runs from a successful BeginPrint to EndPrint: the toolkit canvas prepares its print dialog
// (the platform's print path), the panel optionally lets the user set printer, unit, margins and
// monochrome, the margins go to the toolkit canvas and the document starts; meanwhile the canvas's device
// context is the printer's. A picture copy runs from BeginMetafileCopy to EndMetafileCopy: while it is open
// and no print job runs, the canvas hands out the copy's picture as its device context, so what the window
// device draws meanwhile goes into the picture, which EndMetafileCopy puts on the clipboard. Only one copy
// can be open in the process.
#include "foundation/k_config.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_surface.h"
#include "toolkit/ktk_graphics.h"
#include "ui/kui_clipboard.h"
#include "ui/kui_graphics.h"
#include "ui/kui_print_setup.h"

#include <cstdlib>
#include <memory>

namespace {

struct MetafileCopy {
    std::unique_ptr<GdiSurface> picture;
    std::unique_ptr<GdiDC> dc;
    int verticalPpi = 0;
    int horizontalPpi = 0;
    bool clipboardOpen = false;
};
MetafileCopy metafileCopy;

KuiPictureClipboard* installedClipboard = nullptr;

// KDS_PRINT_PENWIDTH read as an integer, shifted left by 8 bits; 0 when unset.
int printPenValue()
{
    const char* width = KGetConfigVar("KDS_PRINT_PENWIDTH");
    return width ? static_cast<int>(std::atol(width) << 8) : 0;
}

}  // namespace

void KuiSetPictureClipboard(KuiPictureClipboard* clipboard) { installedClipboard = clipboard; }

KuiPictureClipboard* KuiGetPictureClipboard() { return installedClipboard; }

GdiDC* KuiGraphics::MetafileDC() { return metafileCopy.dc.get(); }

int KuiGraphics::BeginPrint(const char* documentName, KuiWindow* parent, int showPanel)
{
    if (!widget_)
        return printing_;
    int answer = widget_->OpenPrintDialog(0);
    if (showPanel == 1 && answer == 1)
        answer = RunPrintSetup(documentName, parent);
    if (answer == 1) {
        ApplyPrintMargins();
        printing_ = widget_->StartPrinting(documentName);
    } else {
        printing_ = 0;
    }
    return printing_;
}

void KuiGraphics::NextPage()
{
    if (widget_ && printing_ == 1)
        widget_->NextPage();
}

void KuiGraphics::EndPrint()
{
    if (widget_ && printing_ == 1)
        widget_->EndPrinting();
    printing_ = 0;
}

const char* KuiGraphics::GetPrintMargins(float* top, float* left, float* bottom, float* right)
{
    const KuiPrintSetup* panel = printSetup_.get();
    auto margin = [&](int which) {
        return panel ? static_cast<float>(std::atof(panel->MarginText(which))) : 0.0f;
    };
    *top = margin(KuiMarginTop);
    *left = margin(KuiMarginLeft);
    *bottom = margin(KuiMarginBottom);
    *right = margin(KuiMarginRight);
    return panel ? panel->UnitsValue() : nullptr;
}

void KuiGraphics::GetPixelsPerInch(int* vertical, int* horizontal)
{
    if (!printing_ && metafile_) {
        *vertical = metafileCopy.dc ? metafileCopy.verticalPpi : 0;
        *horizontal = metafileCopy.dc ? metafileCopy.horizontalPpi : 0;
    } else if (widget_) {
        widget_->GetPixelsPerInch(*vertical, *horizontal);   // the printer's while the canvas prints
    } else {
        *vertical = *horizontal = 0;
    }
}

void KuiGraphics::SetupPrinter()
{
    if (widget_)
        widget_->RunPrintDialog();
}

int KuiGraphics::RunPrintSetup(const char* documentName, KuiWindow* parent)
{
    if (!printSetup_)
        printSetup_ = std::make_unique<KuiPrintSetup>(this);
    KuiPrintSetup& panel = *printSetup_;
    ApplyPrintPen();
    panel.SetPrinterText(widget_ ? widget_->GetPrinterName() : "");
    KString title(panel.Labels().title);
    title.AppendChar(' ');
    title.Append(documentName);
    panel.SetTitle(title.Text());
    panelResult_ = 0;
    panel.Open(parent);
    return panelResult_;
}

void KuiGraphics::ApplyPrintMargins()
{
    if (!printSetup_)
        return;
    float top = 0, left = 0, bottom = 0, right = 0;
    const KString unit(GetPrintMargins(&top, &left, &bottom, &right));
    const int code = unit.IsEqual("(cm)") ? 2 : unit.IsEqual("(mm)") ? 1 : 0;
    if (widget_)
        widget_->SetPrintMargins(top, bottom, left, right, code);
}

void KuiGraphics::ApplyPrintPen()
{
    const int pen = printPenValue();
    const int monochrome = printSetup_ && KStrCaseCmp(printSetup_->MonochromeValue(), "#t") == 0 ? 1 : 0;
    if (widget_)
        widget_->SetPrintPenOptions(monochrome, pen);
    if (printSetup_ && GetWindowDevice())
        SetOutputOptions(monochrome, pen | 1);
}

int KuiGraphics::BeginMetafileCopy()
{
    // A copy already open (this canvas's or another's) keeps its picture and the clipboard to itself.
    if (metafileCopy.dc)
        return 0;
    KuiPictureClipboard* clipboard = installedClipboard;
    const bool opened = clipboard && clipboard->Open() == 1;
    if (opened && clipboard->Empty() == 1) {
        const KgeoBox* box = widget_ ? widget_->GetGeometryBox() : nullptr;
        const int w = box ? box->x2 - box->x1 : width_;
        const int h = box ? box->y2 - box->y1 : height_;
        metafileCopy.picture = GdiSurface::Create(w > 0 ? w : width_, h > 0 ? h : height_, 32);
        if (metafileCopy.picture) {
            metafileCopy.picture->Fill(kGdiWhite);
            metafileCopy.dc = std::make_unique<GdiDC>(metafileCopy.picture.get());
            GetPixelsPerInch(&metafileCopy.verticalPpi, &metafileCopy.horizontalPpi);
        }
    }
    SetOutputOptions(1, 1);
    metafile_ = metafileCopy.dc ? 1 : 0;
    if (metafile_)
        metafileCopy.clipboardOpen = true;
    else if (opened)
        clipboard->Close();
    return metafile_;
}

void KuiGraphics::EndMetafileCopy()
{
    if (metafile_ == 1 && metafileCopy.dc) {
        if (installedClipboard && metafileCopy.clipboardOpen) {
            installedClipboard->SetPicture(*metafileCopy.picture);
            installedClipboard->Close();
        }
        metafileCopy = MetafileCopy{};
    }
    SetOutputOptions(0, 0);
    metafile_ = 0;
}

// Printed pages against the raster engine's page: the raster page of a drawing, a PDF page rasterised
// without smoothing, and how many pixels of one find no match near them in the other.
#pragma once

#include <QImage>
#include <QRect>

#include <functional>
#include <string>

class GdiDC;

// The drawing on a white width x height raster page.
QImage HbvRasterPage(int width, int height, const std::function<void(GdiDC*)>& draw);

// Page 1 of the PDF at the resolution, without smoothing of shapes or text, cut to the area (in pixels of
// that resolution; a null area: the whole page). A null image when it cannot be made.
QImage HbvRasterisePdf(const std::string& pdf, int resolution, const QRect& area = {});

// The text of the PDF.
std::string HbvPdfText(const std::string& pdf);
// What pdfinfo tells of the PDF.
std::string HbvPdfInfo(const std::string& pdf);

// Pixels of either picture with no pixel of the other within one pixel of the same place whose colour is
// within a small step on every channel, and the pixels that are not white in either.
struct HbvPageDifference {
    long unmatched = 0;
    long inked = 0;
};
HbvPageDifference HbvComparePages(const QImage& a, const QImage& b);

// Writes both pictures and their difference beside each other, and a copy of the PDF, to files named by
// HBV_PRINT_DIFF and the tag (when it is set), for a look at a failing comparison.
void HbvKeepPageDifference(const QImage& a, const QImage& b, const std::string& tag, const std::string& pdf);

// Printed pages against the raster engine's page: see hbv_page_compare.h.
#include "viewer/control/tests/hbv_page_compare.h"

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_surface.h"
#include "testing/command_output.h"
#include "testing/temp_dir.h"

#include <QPainter>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

// Produces page pictures from two sources and measures how far they differ. A drawing is run on an
// in-memory surface, a PDF goes through pdftoppm, and both end as Format_RGB32 because the
// comparison reads scan lines directly as QRgb. The comparison runs the same neighbourhood search
// in both directions, and the kept difference sheet repeats it with a picture to mark.
constexpr int kColourStep = 60;

bool near(QRgb a, QRgb b)
{
    // Each channel is judged alone and the limit is inclusive: (60,60,60) is near black, (61,0,0)
    // is not.
    return std::abs(qRed(a) - qRed(b)) <= kColourStep && std::abs(qGreen(a) - qGreen(b)) <= kColourStep &&
           std::abs(qBlue(a) - qBlue(b)) <= kColourStep;
}

// Pixels of a with no near pixel of b around them.
long unmatchedIn(const QImage& a, const QImage& b, QImage* marks)
{
    long count = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            bool found = false;
            // Up to nine pixels of b are tried, fewer at its edges. A one-pixel line shifted by
            // one still matches, while one shifted by two on white paper does not.
            for (int dy = -1; dy <= 1 && !found; ++dy) {
                if (y + dy < 0 || y + dy >= b.height())
                    continue;
                const auto* other = reinterpret_cast<const QRgb*>(b.constScanLine(y + dy));
                for (int dx = -1; dx <= 1 && !found; ++dx)
                    found = x + dx >= 0 && x + dx < b.width() && near(row[x], other[x + dx]);
            }
            if (!found) {
                ++count;
                if (marks != nullptr)
                    marks->setPixel(x, y, qRgb(255, 0, 255));
            }
        }
    }
    return count;
}

}  // namespace

QImage HbvRasterPage(int width, int height, const std::function<void(GdiDC*)>& draw)
{
    std::unique_ptr<GdiSurface> surface = GdiSurface::Create(width, height, 32);
    if (!surface)
        return {};
    surface->Fill(kGdiWhite);
    GdiDC dc(surface.get());
    draw(&dc);
    // The first QImage only wraps the surface's memory. Converting to another format makes a copy,
    // which the result needs because the surface is destroyed on return.
    return QImage(reinterpret_cast<const uchar*>(surface->Row32(0)), width, height, width * 4,
                  QImage::Format_RGBX8888)
        .convertToFormat(QImage::Format_RGB32);
}

QImage HbvRasterisePdf(const std::string& pdf, int resolution, const QRect& area)
{
    TstTempDir dir;
    std::string crop;
    if (!area.isNull())
        crop = " -x " + std::to_string(area.x()) + " -y " + std::to_string(area.y()) + " -W " +
               std::to_string(area.width()) + " -H " + std::to_string(area.height());
    // With -singlefile the tool adds just .png to the given name, without a page number, hence
    // page here and page.png below.
    TstCommandOutput("pdftoppm -png -singlefile -aa no -aaVector no -r " + std::to_string(resolution) + crop + " '" + pdf +
               "' '" + dir.File("page") + "'");
    // If the tool wrote no file, the load gives a null image and the conversion keeps it null.
    return QImage(QString::fromStdString(dir.File("page.png"))).convertToFormat(QImage::Format_RGB32);
}

std::string HbvPdfText(const std::string& pdf)
{
    return TstCommandOutput("pdftotext '" + pdf + "' -");
}

std::string HbvPdfInfo(const std::string& pdf)
{
    // tr squeezes the padding after each label to one space, so callers can search for text such
    // as "Page size: ".
    return TstCommandOutput("pdfinfo '" + pdf + "' | tr -s ' '");
}

HbvPageDifference HbvComparePages(const QImage& a, const QImage& b)
{
    HbvPageDifference difference;
    // Both directions are needed. A thin line present only in b goes unseen from a, whose white
    // pixels find white beside it; the second pass counts the line's pixels.
    difference.unmatched = unmatchedIn(a, b, nullptr) + unmatchedIn(b, a, nullptr);
    const QRgb white = qRgb(255, 255, 255);
    for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        // A place inked in both pictures counts once, and only the area common to both is looked
        // at.
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            difference.inked += rowA[x] != white || rowB[x] != white ? 1 : 0;
    }
    return difference;
}

void HbvKeepPageDifference(const QImage& a, const QImage& b, const std::string& tag, const std::string& pdf)
{
    const char* path = std::getenv("HBV_PRINT_DIFF");
    if (path == nullptr)
        return;
    // Without overwrite_existing, copy_file would throw when a copy from an earlier run is there.
    std::filesystem::copy_file(pdf, std::string(path) + "-" + tag + ".pdf",
                               std::filesystem::copy_options::overwrite_existing);
    // Both passes mark this one copy, so it shows ink missing from either side. It has a's size,
    // so b must not be larger.
    QImage marks = a.copy();
    unmatchedIn(a, b, &marks);
    unmatchedIn(b, a, &marks);
    // Three panels side by side: for pages 900 wide they start at 0, 900 and 1800.
    QImage sheet(a.width() * 3, std::max(a.height(), b.height()), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.drawImage(0, 0, a);
    painter.drawImage(a.width(), 0, b);
    painter.drawImage(2 * a.width(), 0, marks);
    painter.end();
    sheet.save(QString::fromStdString(std::string(path) + "-" + tag + ".png"));
}

// Printing the main canvas of a viewer context onto one page: the page is a drawing context of the raster
// engine, either with a sink (a printer's page taking the drawing as vectors) or with a page surface that
// the caller turns into a PDF or an image; the sink's page or the surface is the page in printer pixels,
// W x H.
//
// The page is drawn by the canvas drawing of the screen (KhbvContext::DrawCanvas through the top handler's
// Redraw): for the time of the page the main canvas's device is a window device of its own over the page,
// which takes over the screen window's view and drawing state, draws straight into the page (no backing
// store) and has the context's raster fonts scaled to the page. The screen device is never touched, so the
// view, the window box and the buffers of the screen are the same afterwards. The shared colour table is
// in paper colours for the page (white background, colours too faint on white darkened: see
// khbv_paper_colours.h); it and the context's font handles and printing flag are put back as they were.
//
// Layout, in page pixels: a header and a footer band of height e = H / 50; print fonts of size H / 70.
//   whole data    the data (its extent enlarged by 1.1; without an extent the home view) fitted to
//                 (0, e)-(W, H - e), then the header and footer drawn over it;
//   current view  the header and footer first, then the screen window's picture scaled by one factor,
//                 from the left edge below the header band, clipped to its box.
#pragma once

#include "geometry/kgeo_box.h"

#include <string>

class GdiDC;
class KhbvContext;
struct GdiRect;

// The pixel box of the current view on a W x H page for a screen window box of w x h pixels: the window's
// aspect ratio kept, the picture at the left edge below the header band, as large as fits between the two
// bands. An empty box for an empty window or page.
KgeoBox KhbvPrintViewBox(const KgeoBox& window, int pageWidth, int pageHeight);

// The header (the title, centred on the first line, underlined across the page) and the footer (the local
// date and time "YYYY/MM/DD hh:mm", right-aligned on the last line, with a line above it) in black.
void KhbvDrawPrintHeader(GdiDC& dc, const GdiRect& page, const char* title);

// The header title of the context's data: the data path, and for footprint data " : " and the footprint.
std::string KhbvPrintTitle(const KhbvContext& context);

// Prints one page; 1 when it was drawn, 0 when the page cannot be drawn on (neither sink nor surface) or the
// context has no main canvas, and then nothing changes.
int KhbvPrintContextPage(KhbvContext& context, GdiDC& dc);

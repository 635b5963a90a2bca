// The peer of the full-redraw benchmark: Debian's Gerber viewer (gerbv), driven through its library.
//
// GerberBoard writes the generated board's mix as eight RS-274X files (one a layer), with the same
// primitive count, the same shares and the same sizes as the board generator of testing/layout
// (board_generator.h) over the same 300 x 200 mm board, drawn the way our redraw draws them: tracks as
// strokes of a round aperture of the track's width (one in four with an arc), vias and pins flashed on
// every layer, surfaces as regions with their windows cut in, holes, circles and donuts, and texts as the
// strokes of their characters (four a character, a thin aperture).
//
// GerbvRedraw loads the eight files once into a gerbv project (parsing is not timed), fits them into a
// 1920 x 1080 ARGB image surface as gerbv's export does (5 % border), and times one redraw: the surface
// cleared to black and every layer rendered with gerbv_render_all_layers_to_cairo_target in gerbv's
// normal (not antialiased) cairo mode. That is the work of a full redraw in gerbv's window.
#pragma once

#include <cairo.h>
#include <gerbv.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

class GerberBoard {
public:
    GerberBoard(std::int64_t primitives, int layers, const std::string& folder) : layers_(layers)
    {
        for (int i = 0; i < layers; ++i)
            paths_.push_back(folder + "/layer" + std::to_string(i + 1) + "-" + std::to_string(primitives) + ".gbr");
        text_.resize(static_cast<std::size_t>(layers));
        std::mt19937_64 random(7);
        for (std::int64_t i = 0; i < primitives; ++i)
            Add(random);
        for (int i = 0; i < layers; ++i)
            Write(i);
    }
    const std::vector<std::string>& Paths() const { return paths_; }

private:
    static constexpr std::int64_t kBoardWidth = 30000000, kBoardHeight = 20000000;   // database units of 10 nm

    // Apertures: D10..D13 track widths, D14 via pad, D15/D16 pin pad along x / y, D17 hole, D18/D19 oblong
    // hole along x / y, D20 donut, D21 the thin pen of circles and texts.
    static constexpr const char* kApertures =
        "%ADD10C,0.100*%\n%ADD11C,0.150*%\n%ADD12C,0.200*%\n%ADD13C,0.250*%\n%ADD14C,0.600*%\n"
        "%ADD15O,1.200X0.600*%\n%ADD16O,0.600X1.200*%\n%ADD17C,0.600*%\n%ADD18O,1.200X0.600*%\n"
        "%ADD19O,0.600X1.200*%\n%ADD20C,0.800X0.400*%\n%ADD21C,0.010*%\n";

    static std::string At(std::int64_t x, std::int64_t y) { return "X" + std::to_string(x * 10) + "Y" + std::to_string(y * 10); }

    std::string& On(std::mt19937_64& random) { return text_[random() % static_cast<std::uint64_t>(layers_)]; }
    static std::int64_t Coordinate(std::mt19937_64& random, std::int64_t range) { return std::int64_t(random() % std::uint64_t(range)); }

    void Add(std::mt19937_64& random)
    {
        const std::uint32_t pick = random() % 100;
        const std::int64_t x = Coordinate(random, kBoardWidth), y = Coordinate(random, kBoardHeight);
        if (pick < 55)
            Track(random, x, y);
        else if (pick < 82)
            Flash(pick < 67 ? "D14*\n" : random() % 2 ? "D15*\n" : "D16*\n", x, y);
        else if (pick < 87)
            Text(On(random), x, y, random() % 1000);
        else if (pick < 92)
            Surface(On(random), x, y, 500000 + Coordinate(random, 2000000), 1 + int(random() % 2));
        else if (pick < 97)
            On(random) += std::string(random() % 2 ? "D17*\n" : random() % 2 ? "D18*\n" : "D19*\n") + At(x, y) + "D03*\n";
        else if (pick % 2)
            Circle(On(random), x, y, 20000 + Coordinate(random, 20000));
        else
            On(random) += "D20*\n" + At(x, y) + "D03*\n";
    }

    // A pad of every layer (vias and pins are padstacks through the board).
    void Flash(const char* aperture, std::int64_t x, std::int64_t y)
    {
        for (std::string& layer : text_)
            layer += aperture + At(x, y) + "D03*\n";
    }

    void Track(std::mt19937_64& random, std::int64_t x, std::int64_t y)
    {
        std::string& layer = On(random);
        const int points = 2 + int(random() % 4);
        layer += "D1" + std::to_string(random() % 4) + "*\n" + At(x, y) + "D02*\n";
        for (int i = 1; i < points; ++i) {
            const std::int64_t nx = x + Coordinate(random, 2000000) - 1000000, ny = y + Coordinate(random, 2000000) - 1000000;
            if (i == 1 && random() % 4 == 0)
                Arc(layer, x, y, nx, ny);
            else
                layer += At(nx, ny) + "D01*\n";
            x = nx;
            y = ny;
        }
    }

    // The arc through the start, the end and the point 1 mm above their middle. Where that point lies
    // within 10 um of the chord (a chord near the vertical) the arc is all but straight and is drawn as its
    // chord: its centre would lie so far off that gerbv's multi-quadrant arcs, rounded to the format's
    // digits, could turn the long way round.
    static void Arc(std::string& layer, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1)
    {
        const double ax = double(x0), ay = double(y0), bx = (ax + double(x1)) / 2, by = (ay + double(y1)) / 2 + 100000;
        const double cx = double(x1), cy = double(y1);
        const double cross = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
        if (std::fabs(cross) < 1000 * std::hypot(cx - ax, cy - ay)) {
            layer += At(x1, y1) + "D01*\n";
            return;
        }
        const double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
        const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
        const double ux = (a2 * (by - cy) + b2 * (cy - ay) + c2 * (ay - by)) / d;
        const double uy = (a2 * (cx - bx) + b2 * (ax - cx) + c2 * (bx - ax)) / d;
        layer += std::string(cross > 0 ? "G03" : "G02") + At(x1, y1) + "I" + std::to_string(std::llround((ux - ax) * 10)) +
                 "J" + std::to_string(std::llround((uy - ay) * 10)) + "D01*\nG01*\n";
    }

    // "U" and one to three digits, 1 mm wide and 1.5 mm high: four strokes a character.
    static void Text(std::string& layer, std::int64_t x, std::int64_t y, std::uint64_t number)
    {
        const std::string label = "U" + std::to_string(number);
        layer += "D21*\n";
        for (std::size_t c = 0; c < label.size(); ++c) {
            const std::int64_t l = x + std::int64_t(c) * 120000, r = l + 100000, t = y + 150000;
            layer += At(l, t) + "D02*\n" + At(l, y) + "D01*\n" + At(r, y) + "D01*\n" + At(r, t) + "D01*\n" +
                     At(l, (y + t) / 2) + "D02*\n" + At(r, (y + t) / 2) + "D01*\n";
        }
    }

    // A square region with one or two square windows, each cut in from the outline.
    static void Surface(std::string& layer, std::int64_t x, std::int64_t y, std::int64_t size, int windows)
    {
        layer += "G36*\n" + At(x, y) + "D02*\n";
        for (int w = 0; w < windows; ++w) {
            const std::int64_t a = size / 8 + w * size / 2, s = size / 4;
            layer += At(x + a, y) + "D01*\n" + At(x + a, y + a) + "D01*\n" + At(x + a, y + a + s) + "D01*\n" +
                     At(x + a + s, y + a + s) + "D01*\n" + At(x + a + s, y + a) + "D01*\n" + At(x + a, y + a) + "D01*\n" +
                     At(x + a, y) + "D01*\n";
        }
        layer += At(x + size, y) + "D01*\n" + At(x + size, y + size) + "D01*\n" + At(x, y + size) + "D01*\n" + At(x, y) +
                 "D01*\nG37*\n";
    }

    static void Circle(std::string& layer, std::int64_t x, std::int64_t y, std::int64_t radius)
    {
        layer += "D21*\n" + At(x + radius, y) + "D02*\nG75*\nG03" + At(x + radius, y) + "I" + std::to_string(-radius * 10) +
                 "J0D01*\nG01*\n";
    }

    void Write(int i) const
    {
        std::FILE* f = std::fopen(paths_[std::size_t(i)].c_str(), "w");
        if (f == nullptr)
            throw std::runtime_error("cannot write " + paths_[std::size_t(i)]);
        const std::string head = std::string("%FSLAX46Y46*%\n%MOMM*%\n") + kApertures + "%LPD*%\nG01*\nG75*\n";
        std::fputs(head.c_str(), f);
        std::fputs(text_[std::size_t(i)].c_str(), f);
        std::fputs("M02*\n", f);
        std::fclose(f);
    }

    int layers_;
    std::vector<std::string> paths_;
    std::vector<std::string> text_;
};

// gerbv's project with the board's layers, fitted into a window of the given size.
class GerbvRedraw {
public:
    GerbvRedraw(const std::vector<std::string>& paths, const unsigned char (*colours)[3], int width, int height)
        : project_(gerbv_create_project())
    {
        for (std::size_t i = 0; i < paths.size(); ++i) {
            gerbv_open_layer_from_filename_with_color(project_, paths[i].c_str(), colours[i][0] * 257, colours[i][1] * 257,
                                                      colours[i][2] * 257, 0xFFFF);
        }
        if (project_->last_loaded + 1 != int(paths.size()))
            throw std::runtime_error("gerbv did not load every layer");
        info_ = gerbv_render_info_t{1, 1, 0, 0, GERBV_RENDER_TYPE_CAIRO_NORMAL, width, height, FALSE};
        gerbv_render_zoom_to_fit_display(project_, &info_);
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cr_ = cairo_create(surface_);
    }
    ~GerbvRedraw()
    {
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
        gerbv_destroy_project(project_);
    }
    GerbvRedraw(const GerbvRedraw&) = delete;
    GerbvRedraw& operator=(const GerbvRedraw&) = delete;

    void Redraw()
    {
        cairo_save(cr_);
        cairo_set_source_rgb(cr_, 0, 0, 0);
        cairo_paint(cr_);
        cairo_restore(cr_);
        gerbv_render_all_layers_to_cairo_target(project_, cr_, &info_);
        cairo_surface_flush(surface_);
    }
    bool WritePng(const std::string& path) { return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS; }

private:
    gerbv_project_t* project_;
    gerbv_render_info_t info_{};
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
};

}  // namespace bench

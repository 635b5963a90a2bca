// Laying out and stroking board text: 10^5 characters in 1000 texts of 100 characters, each laid out
// (extent, outline polygon, first-line start) and turned into pen strokes in world coordinates from the
// glyphs of a single-byte stroke font. The font is read into memory when first opened; the benchmark
// deletes the font file after that, so every draw runs from memory.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/k_config.h"
#include "geometry/kgeo_font_table.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_vector_text.h"
#include "testing/font_maker.h"

namespace {

constexpr int kTexts = 1000;
constexpr int kCharactersPerText = 100;

struct TextScene {
    std::vector<KgeoVectorText> texts;
    KgeoFont* font = nullptr;

    TextScene()
    {
        std::string root = (std::filesystem::temp_directory_path() / "hbv-bench-XXXXXX").string();
        if (!mkdtemp(root.data()))
            return;
        const std::string file = root + "/ksys/font/eng/kafont.vec";
        font_maker::WriteFile(file, font_maker::MakeVectorFont(font_maker::DemoStrokeFont()));
        setenv("KLOCALROOT", root.c_str(), 1);
        KResetConfigVarCache();
        font = KgeoFontTable::Instance().Font(1);   // read into memory here, once
        std::filesystem::remove_all(root);
        for (int i = 0; i < kTexts; ++i) {
            std::string s;
            for (int c = 0; c < kCharactersPerText; ++c)
                s += c % 41 == 40 ? '\n' : static_cast<char>(33 + (i * 7 + c * 13) % 94);
            KgeoVectorText t({i * 1000, i * 500}, s.c_str(), 800, 1200, 100, 60, static_cast<std::uint8_t>(i % 16),
                             0, 300, 0, 0, 0, 1, 0);
            t.angle = (i % 8) * 0.25;
            texts.push_back(t);
        }
    }
};

// Walks the glyphs of one text and answers the number of pen-down segments, summing their end points
// into *checksum so that the work cannot be optimised away.
int strokeText(const KgeoVectorText& t, KgeoFont* font, std::int64_t* checksum)
{
    const KgeoPoint start = t.AlignmentOffset();
    const double c = std::cos(t.angle), s = std::sin(t.angle);
    const double scaleX = double(t.characterWidth) / font->FixedAdvance();
    const double scaleY = double(t.characterHeight) / font->HeaderMetric24();
    double penX = 0, penY = 0;
    int segments = 0;
    for (const char* p = t.String(); *p; ++p) {
        if (*p == '\n') {
            penX = 0;
            penY -= t.characterHeight + t.lineGap;
            continue;
        }
        const int points = font->Glyph(static_cast<unsigned char>(*p));
        const unsigned char* g = KgeoFont::GlyphBuffer();
        for (int i = 0; i < points; ++i) {
            const double gx = penX + (g[2 * i] & 0x7f) * scaleX;
            const double gy = penY + (g[2 * i + 1] & 0x7f) * scaleY;
            const std::int64_t x = start.x + std::llround(c * gx - s * gy);
            const std::int64_t y = start.y + std::llround(s * gx + c * gy);
            if (g[2 * i] & 0x80) {
                ++segments;
                *checksum += x ^ y;
            }
        }
        penX += t.characterWidth + t.spacing;
    }
    return segments;
}

void BM_LayOutAndStrokeText(benchmark::State& state)
{
    static TextScene scene;
    if (!scene.font || scene.font->Kind() != 1) {
        state.SkipWithError("the stroke font did not load");
        return;
    }
    std::int64_t checksum = 0;
    int segments = 0;
    for (auto _ : state) {
        for (const KgeoVectorText& t : scene.texts) {
            KgeoPolygon outline;
            t.OutlinePolygon(&outline);
            KgeoBoxRep box;
            outline.BoundingBox(&box);
            checksum += box.x1 + box.y2;
            segments += strokeText(t, scene.font, &checksum);
        }
    }
    benchmark::DoNotOptimize(checksum);
    if (segments == 0)
        state.SkipWithError("no strokes were drawn: the glyphs were not in memory");
    state.SetItemsProcessed(state.iterations() * kTexts * kCharactersPerText);
}
BENCHMARK(BM_LayOutAndStrokeText)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

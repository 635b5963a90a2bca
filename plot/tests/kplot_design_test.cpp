// A small design (plot_design.h) through every post: byte goldens of each format, and outside checks of
// what the bytes mean. Debian's hp2xx reads our HP-GL; a LIPS decoder of these tests first reads what
// Ghostscript's lips4v device writes (to prove the decoder), then ours; the binary formats are read back
// record by record. Each is compared with the strokes the conversion handed to a recording post for the
// same layers. HBV_UPDATE_GOLDENS=1 rewrites the goldens (look at them again before committing).
#include "plot/tests/plot_design.h"
#include "plot/tests/plot_recording_core.h"

#include "foundation/tests/k_test_environment.h"
#include "plot/kplot_post_hpgl.h"
#include "plot/kplot_post_lips3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

namespace {

using PointSet = std::set<std::pair<long, long>>;

// The design plotted by a device into a file of a fresh local root; the file's bytes.
Bytes Plot(const char* device)
{
    KTestEnvironment env;
    TstTempDir root;
    env.Set("KLOCALROOT", root.Path().c_str());
    KResetConfigVarCache();
    WriteDesignFont(root.Path());
    const std::string path = root.File("design.plot");
    KplotDevice core;
    core.OpenDevice(device, path.c_str());
    AddDesignLayers(core);
    EXPECT_EQ(core.Finish(), 1);
    return ReadBytes(path);
}

// The strokes of the design as the conversion hands them to the stroke posts, mapped point by point.
template <typename Map>
PointSet Expected(Map map)
{
    KTestEnvironment env;
    TstTempDir root;
    env.Set("KLOCALROOT", root.Path().c_str());
    KResetConfigVarCache();
    WriteDesignFont(root.Path());
    RecordingCore core;
    AddDesignLayers(core);
    core.PlotPage();
    PointSet points;
    for (const auto& stroke : core.post->strokes) {
        for (const KgeoPoint& p : stroke)
            points.insert(map(p));
    }
    return points;
}

void CheckGolden(const std::string& name, const Bytes& bytes)
{
    const std::string path = "golden/" + name;
    if (std::getenv("HBV_UPDATE_GOLDENS") != nullptr) {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return;
    }
    const Bytes golden = ReadBytes(path);
    ASSERT_FALSE(golden.empty()) << path << " is missing";
    EXPECT_TRUE(bytes == golden) << name << " differs from its golden file";
}

bool HasProgram(const char* name)
{
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

long Width(const PointSet& points)
{
    long lo = points.begin()->first, hi = lo;
    for (const auto& p : points) {
        lo = std::min(lo, p.first);
        hi = std::max(hi, p.first);
    }
    return hi - lo;
}

// The vector-mode commands of a LIPS stream: the texts between RS bytes.
std::vector<std::string> LipsCommands(const std::string& stream)
{
    std::vector<std::string> commands;
    std::string current;
    for (const char c : stream) {
        if (c == '\x1e') {
            commands.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    return commands;
}

} // namespace

TEST(KplotDesign, GoldensOfEveryPost)
{
    CheckGolden("design.hpgl", Plot("HP-GL"));
    CheckGolden("design.lips", Plot("LIPS"));
    CheckGolden("design.mt4", Plot("MT4300"));
    CheckGolden("design.mt6", Plot("MT6400"));
}

TEST(KplotDesign, Hp2xxDrawsWhatTheConversionMeant)
{
    if (!HasProgram("hp2xx"))
        GTEST_SKIP() << "hp2xx is not installed";
    TstTempDir dir;
    const Bytes hpgl = Plot("HP-GL");
    std::ofstream(dir.File("in.hpgl"), std::ios::binary).write(reinterpret_cast<const char*>(hpgl.data()),
                                                               static_cast<std::streamsize>(hpgl.size()));
    const std::string command = "hp2xx -q -m hpgl -f '" + dir.File("out.hpgl") + "' '" + dir.File("in.hpgl") + "' </dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(dir.File("out.hpgl"));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // hp2xx writes absolute moves in a scale of its own: the ends of its PD moves are the points drawn.
    std::vector<std::pair<double, double>> drawn;
    std::istringstream commands(text);
    for (std::string c; std::getline(commands, c, ';');) {
        double x, y;
        if (std::sscanf(c.c_str(), "PD%lf,%lf", &x, &y) == 2)
            drawn.push_back({x, y});
    }
    const PointSet expected = Expected([](const KgeoPoint& p) {
        return std::pair<long, long>{KplotPostHPGL::PlotterUnits(p.x), KplotPostHPGL::PlotterUnits(p.y)};
    });
    ASSERT_FALSE(drawn.empty());
    ASSERT_FALSE(expected.empty());
    // Back into plotter units: the scale from the two widths, the lower-left corners put together.
    double minX = drawn[0].first, maxX = minX, minY = drawn[0].second;
    for (const auto& [x, y] : drawn) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
    }
    long ourMinX = expected.begin()->first, ourMinY = expected.begin()->second;
    for (const auto& [x, y] : expected) {
        ourMinX = std::min(ourMinX, x);
        ourMinY = std::min(ourMinY, y);
    }
    const double factor = (maxX - minX) / Width(expected);
    int matched = 0;
    PointSet seen;
    for (const auto& [x, y] : drawn) {
        const long ux = std::lround((x - minX) / factor) + ourMinX;
        const long uy = std::lround((y - minY) / factor) + ourMinY;
        seen.insert({ux, uy});
        matched += expected.count({ux, uy}) != 0;
    }
    EXPECT_EQ(matched, static_cast<int>(drawn.size()));   // every point hp2xx drew is one we meant
    EXPECT_GE(seen.size() * 10, expected.size() * 9);
}

TEST(KplotDesign, LipsDecoderReadsGhostscriptThenUs)
{
    if (!HasProgram("gs"))
        GTEST_SKIP() << "Ghostscript is not installed";
    TstTempDir dir;
    std::ofstream(dir.File("angle.ps")) << "%!PS\nnewpath 72 72 moveto 144 72 lineto 144 144 lineto stroke\nshowpage\n";
    const std::string command = "gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=lips4v -sOutputFile='" + dir.File("angle.lips") +
                                "' '" + dir.File("angle.ps") + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // The stroked path: the path between "P(" and "P)" that a stroke ("PS") follows, of a move (p1) and
    // two line segments (p4), each ending in its point (600 dpi).
    std::vector<std::pair<long, long>> path, current;
    for (const std::string& c : LipsCommands(Text(ReadBytes(dir.File("angle.lips"))))) {
        if (c.rfind("P(", 0) == 0) {
            current.clear();
        } else if (c.rfind("PS", 0) == 0) {
            path = current;
        } else if (c.rfind("p1", 0) == 0 || c.rfind("p4", 0) == 0) {
            const std::vector<long> values = DecodeLipsIntegers(c, 2);
            ASSERT_GE(values.size(), 2u) << c;
            current.push_back({values[values.size() - 2], values.back()});
        }
    }
    ASSERT_EQ(path.size(), 3u);
    EXPECT_EQ(std::abs(path[1].first - path[0].first) + std::abs(path[1].second - path[0].second), 600);
    EXPECT_EQ(std::abs(path[2].first - path[1].first) + std::abs(path[2].second - path[1].second), 600);
    EXPECT_NE(path[1].first - path[0].first == 0, path[2].first - path[1].first == 0);   // a right angle

    // Ours: polylines ("1") and filled polygons ("2"), an absolute first point then steps; US restarts.
    PointSet decoded;
    for (const std::string& c : LipsCommands(Text(Plot("LIPS")))) {
        if (c.empty() || (c[0] != '1' && c[0] != '2'))
            continue;
        std::size_t at = 1;
        while (at < c.size()) {
            const std::size_t end = c.find('\x1f', at);
            const std::vector<long> values = DecodeLipsIntegers(c.substr(at, end == std::string::npos ? std::string::npos : end - at), 0);
            long x = 0, y = 0;
            for (std::size_t i = 0; i + 1 < values.size(); i += 2) {
                x = i == 0 ? values[0] : x + values[i];
                y = i == 0 ? values[1] : y + values[i + 1];
                decoded.insert({x, y});
            }
            at = end == std::string::npos ? c.size() : end + 1;
        }
    }
    const PointSet expected = Expected([](const KgeoPoint& p) {
        return std::pair<long, long>{KplotPostLips3::Hundredths(p.x), KplotPostLips3::Hundredths(p.y)};
    });
    for (const auto& p : decoded)
        EXPECT_EQ(expected.count(p), 1u) << p.first << "," << p.second;
    EXPECT_GE(decoded.size() * 10, expected.size() * 9);   // filled polygons may leave out near points
}

TEST(KplotDesign, BinaryFormatsReadBack)
{
    // MT4300: every move, draw and polygon vertex is a stroke point of the conversion, in millimetres.
    PointSet mt4;
    for (const PlotRecord& r : Mt4Records(Plot("MT4300"))) {
        if (r.id == 10 || r.id == 11 || r.id == 18)
            mt4.insert({std::lround(BeFloat(r.payload, 0) * 100000.0), std::lround(BeFloat(r.payload, 4) * 100000.0)});
    }
    const PointSet expected = Expected([](const KgeoPoint& p) { return std::pair<long, long>{p.x, p.y}; });
    EXPECT_EQ(mt4, expected);

    // MT6400: the structure of the page and the whole figures of each layer.
    const auto records = Mt6Records(Plot("MT6400"));
    EXPECT_EQ(Ids(records), "1 50 10 12 13 14 15 4 23 21 22 26 70 70 4 23 21 71 46 44 4 23 21 74 52 999");
    std::map<std::int32_t, const PlotRecord*> first;
    for (const PlotRecord& r : records)
        first.emplace(r.id, &r);
    EXPECT_EQ(first[1]->Int(1), 29700000);
    EXPECT_EQ(first[10]->Int(2), 1000000);
    EXPECT_EQ(first[71]->Int(0), 1);   // the area's one window
    const std::string text(first[74]->payload.begin(), first[74]->payload.end());
    EXPECT_EQ(text.substr(text.size() - 2), "HB");
}

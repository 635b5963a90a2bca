// The container's two speed goals.
//
// RefreshContents: the contents tree of a board with 20,000 components of 5 pins each (120,000 entries)
// and 20,000 nets, asked of a control through dispatch calls (the lists cross as arrays of strings in
// variants, as from the real control), built into the tree. Goal: under 1 s. The peer fills a plain
// QTreeWidget with the same names from lists already in memory: what is left of the ratio is the price of
// the dispatch calls, the arrays and the pane's own work.
//
// Output appends: 10,000 fragments of one line each, and a 1 MB output file read and appended at once, into
// the output window; the peer appends the same text to a QPlainTextEdit (appendPlainText for the fragments,
// one appendPlainText of the file's text). Run at several sizes: linear means the time per fragment and per
// megabyte stays flat as the size grows.
#include "bench/bench_home.h"
#include "bench/bench_pair.h"

#include "platform/com/com_dispatch.h"
#include "platform/com/com_object.h"
#include "platform/com/com_safe_array.h"
#include "viewer/container/vc_contents.h"
#include "viewer/container/vc_output.h"
#include "viewer/container/vc_viewer_ctl.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kComponents = 20000;
constexpr int kPinsPerComponent = 5;

struct BoardLists {
    std::vector<std::u16string> refs;
    std::vector<std::int32_t> states;
    std::vector<std::u16string> nets;
};

const BoardLists& board()
{
    static const BoardLists lists = [] {
        BoardLists b;
        for (int i = 0; i < kComponents; ++i) {
            const std::string name = (i % 3 == 0 ? "R" : i % 3 == 1 ? "C" : "U") + std::to_string(i + 1);
            b.refs.emplace_back(name.begin(), name.end());
            b.states.push_back(i % 7 == 0 ? 0 : 1);
            for (int pin = 1; pin <= kPinsPerComponent; ++pin) {
                const std::string p = std::to_string(pin);
                b.refs.emplace_back(p.begin(), p.end());
                b.states.push_back(-1);
            }
            const std::string net = "N" + std::to_string(i + 1);
            b.nets.emplace_back(net.begin(), net.end());
        }
        return b;
    }();
    return lists;
}

ComSafeArray* strings(const std::vector<std::u16string>& names)
{
    ComSafeArray* array = ComSafeArrayCreateVector(kVtString, 0, static_cast<std::uint32_t>(names.size()));
    void* data = nullptr;
    ComSafeArrayAccessData(array, &data);
    auto* elements = static_cast<ComString*>(data);
    for (std::size_t i = 0; i < names.size(); ++i)
        elements[i] = ComAllocString(std::u16string_view(names[i]));
    ComSafeArrayUnaccessData(array);
    return array;
}

void store(const ComVariant& ref, ComVarType type, ComSafeArray* array)
{
    ComVariant* target = ref.pvarVal;
    ComVariantClear(target);
    target->vt = kVtArray | type;
    target->parray = array;
}

// A control that answers the contents pane's calls for an open board with the lists above.
class BoardControl final : public ComObject<BoardControl, ComDispatch> {
public:
    static constexpr const ComGuid* kInterfaces[] = {&kIidDispatch};

    ComResult GetTypeInfoCount(std::uint32_t* count) override
    {
        *count = 0;
        return kComOk;
    }
    ComResult GetTypeInfo(std::uint32_t, ComLcid, ComTypeInfo**) override { return kComNotImplemented; }
    ComResult GetIDsOfNames(const ComGuid&, ComChar**, std::uint32_t, ComLcid, ComDispId*) override
    {
        return kDispUnknownName;
    }
    ComResult Invoke(ComDispId id, const ComGuid&, ComLcid, std::uint16_t, ComDispParams* params, ComVariant* result,
                     ComExcepInfo*, std::uint32_t*) override
    {
        ComVariant answer;
        if (id == 30) {   // OpenMode: a board, shown
            answer.vt = kVtUi4;
            answer.ulVal = 3;
        } else if (id == 5) {   // GetAllRefs(names, states)
            ComSafeArray* states = ComSafeArrayCreateVector(kVtI4, 0, static_cast<std::uint32_t>(board().states.size()));
            void* data = nullptr;
            ComSafeArrayAccessData(states, &data);
            std::copy(board().states.begin(), board().states.end(), static_cast<std::int32_t*>(data));
            ComSafeArrayUnaccessData(states);
            store(params->args[1], kVtString, strings(board().refs));
            store(params->args[0], kVtI4, states);
            answer = ComVariantFromLong(static_cast<std::int32_t>(board().refs.size()));
        } else if (id == 7) {   // GetAllNets(names)
            store(params->args[0], kVtString, strings(board().nets));
        }
        if (result)
            *result = answer;
        return kComOk;
    }
};

void RefreshContents(benchmark::State& state)
{
    auto* control = new BoardControl;
    CViewerCtl ctl;
    ctl.Attach(control);
    control->Release();
    CInfoView pane(ctl, {});
    QTreeWidget plain;
    QStringList refs;
    QStringList nets;
    for (const std::u16string& name : board().refs)
        refs.append(QString::fromStdU16String(name));
    for (const std::u16string& name : board().nets)
        nets.append(QString::fromStdU16String(name));

    const auto ours = [&] { pane.RefreshContents(); };
    const auto peer = [&] {
        plain.clear();
        auto* parts = new QTreeWidgetItem(QStringList("Parts"));
        QList<QTreeWidgetItem*> components;
        QTreeWidgetItem* last = nullptr;
        for (qsizetype i = 0; i < refs.size(); ++i) {
            if (board().states[static_cast<std::size_t>(i)] == -1) {
                last->addChild(new QTreeWidgetItem(QStringList(refs[i])));
            } else {
                last = new QTreeWidgetItem(QStringList(refs[i]));
                components.append(last);
            }
        }
        parts->addChildren(components);
        plain.addTopLevelItem(parts);
        auto* netFolder = new QTreeWidgetItem(QStringList("Nets"));
        QList<QTreeWidgetItem*> netItems;
        for (const QString& net : nets)
            netItems.append(new QTreeWidgetItem(QStringList(net)));
        netFolder->addChildren(netItems);
        plain.addTopLevelItem(netFolder);
    };
    bench::RunAlternating(state, ours, peer, "refresh_vs_plain_tree");
}
BENCHMARK(RefreshContents)->Unit(benchmark::kMillisecond)->MinTime(3.0);

QString fragment(int i)
{
    return QString("Length: %1.%2 mm  dx %3  dy %4\r\n").arg(i).arg(i % 1000, 3, 10, QChar('0')).arg(i * 3).arg(i * 7);
}

// Fragments: state.range(0) of them per run.
void OutputFragments(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    QStringList pieces;
    for (int i = 0; i < count; ++i)
        pieces.append(fragment(i));
    const auto ours = [&] {
        COutputBar bar(nullptr);
        for (const QString& piece : pieces)
            bar.Append(piece);
    };
    const auto peer = [&] {
        QPlainTextEdit edit;
        edit.setReadOnly(true);
        edit.setLineWrapMode(QPlainTextEdit::NoWrap);
        for (const QString& piece : pieces)
            edit.appendPlainText(piece.chopped(2));
    };
    bench::RunAlternating(state, ours, peer, "append_vs_plain_edit");
    state.counters["ours_us_per_fragment"] = 1e3 * state.counters["ours_ms"] / count;
}
BENCHMARK(OutputFragments)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

// An output file of state.range(0) bytes of 60-byte lines, read and appended at once.
void OutputFile(benchmark::State& state)
{
    const long bytes = state.range(0);
    char path[] = "/tmp/hbvbenchoutXXXXXX";
    const int fd = mkstemp(path);
    close(fd);
    {
        std::ofstream out(path);
        for (long written = 0; written < bytes; written += 60)
            out << "Net N" << (written / 60) % 100000 << std::string(50 - std::to_string((written / 60) % 100000).size(), '.') << "  ok\n";
    }
    const auto ours = [&] {
        COutputBar bar(nullptr);
        const std::optional<std::string> text = ViewerReadOutputFile(path);
        bar.Append(QString::fromLatin1(text->data(), static_cast<qsizetype>(text->size())));
    };
    const auto peer = [&] {
        QPlainTextEdit edit;
        edit.setReadOnly(true);
        edit.setLineWrapMode(QPlainTextEdit::NoWrap);
        std::ifstream in(path);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        edit.appendPlainText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    };
    bench::RunAlternating(state, ours, peer, "file_vs_plain_edit");
    state.counters["ours_ms_per_mb"] = state.counters["ours_ms"] * 1048576.0 / static_cast<double>(bytes);
    std::remove(path);
}
BENCHMARK(OutputFile)->Arg(256 << 10)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    bench::UseTemporaryHome();
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

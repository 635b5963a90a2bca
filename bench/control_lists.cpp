// The control's list members as a host calls them: GetAllRefs (20,000 components with 5 pins each, so
// 120,000 names and placement flags) and GetAllNets (20,000 names), by DISPID through the dispatch map,
// from a core that hands over its lists at once. The peer is a plain conversion of the same names into
// UTF-16 strings in a vector: what is left of the ratio is the price of the dispatch call and of the
// arrays of strings in variants that the host frees.
#include "bench/bench_pair.h"

#include "foundation/k_arrays.h"
#include "foundation/k_string.h"
#include "platform/com/com_safe_array.h"
#include "viewer/control/hbv_control.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kComponents = 20000;
constexpr int kPinsPerComponent = 5;

std::vector<std::string>& names()
{
    static std::vector<std::string> list;
    return list;
}
std::vector<std::int32_t>& flags()
{
    static std::vector<std::int32_t> list;
    return list;
}

// A core that answers every call with nothing, except the lists.
template <typename Signature>
struct Quiet;
template <typename R, typename... A>
struct Quiet<R(A...)> {
    static R Call(A...)
    {
        if constexpr (!std::is_void_v<R>)
            return R{};
    }
};

HbvCore listCore()
{
    HbvCore core;
#define HBV_QUIET(result, name, params) core.name = &Quiet<result params>::Call;
    HBV_CORE_CALLS(HBV_QUIET)
#undef HBV_QUIET
    static char context;
    core.CreateContext = [](std::intptr_t) { return reinterpret_cast<KhbvContext*>(&context); };
    // The arrays are sized once, so that the array's stepwise growth is not charged to the control.
    core.GetAllRefs = [](KhbvContext*, KStringArray& out, HbvFlagArray& outFlags) {
        const int count = static_cast<int>(names().size());
        out.SetSize(count);
        outFlags.SetSize(count);
        for (int i = 0; i < count; ++i) {
            out[i].Assign(names()[static_cast<std::size_t>(i)].c_str());
            outFlags[i] = flags()[static_cast<std::size_t>(i)];
        }
    };
    core.GetAllNets = [](KhbvContext*, KStringArray& out) {
        out.SetSize(kComponents);
        for (int i = 0; i < kComponents; ++i)
            out[i].Assign(names()[static_cast<std::size_t>(i) * (kPinsPerComponent + 1)].c_str());
    };
    return core;
}

// A window system that has a window and nothing else.
class QuietPlatform final : public HbvPlatform {
public:
    explicit QuietPlatform(HbvControl& control) : control_(control) {}
    bool CreateWindow(void*, const HbvRect&) override
    {
        hasWindow_ = true;
        return control_.OnCreate() == 0;
    }
    void DestroyWindow() override { hasWindow_ = false; }
    bool HasWindow() override { return hasWindow_; }
    void* Window() override { return hasWindow_ ? this : nullptr; }
    void SetWindowRect(const HbvRect&) override {}
    void ShowPropertyPage() override {}
    void StartUiSession() override {}
    bool CreateToolBarWindow(HbvToolBar&) override { return false; }
    void UpdateToolBarWindow(HbvToolBar&) override {}
    void DestroyToolBarWindow() override {}
    std::uint32_t EmbedCanvas(void*) override { return 1; }
    void PlaceChildren(const HbvRect&, const HbvRect&) override {}
    HbvRect ClientRect() override { return {}; }
    void StartTimer(std::uintptr_t, int) override {}
    void StopTimer(std::uintptr_t) override {}
    void Post(std::function<void()>) override {}
    void RunAboutBox() override {}
    bool RunCommentDialog(std::string&) override { return false; }
    void RunCommentList(const HbvCore&, KhbvContext*) override {}
    bool RunPageSetup(bool&) override { return false; }
    void PrintWithDialog(bool, const std::function<void(GdiDC*)>&) override {}
    void OpenPreview(const std::function<bool()>&, const std::function<void(GdiDC*)>&,
                     const std::function<void()>&) override {}
    bool IsPreviewOpen() override { return false; }
    void RefreshPreview() override {}
    void RefreshPreviewLater() override {}
    void ClosePreview() override {}

private:
    HbvControl& control_;
    bool hasWindow_ = false;
};

void makeNames()
{
    if (!names().empty())
        return;
    char text[32];
    for (int c = 0; c < kComponents; ++c) {
        std::snprintf(text, sizeof text, "U%d", c + 1);
        names().emplace_back(text);
        flags().push_back(1);
        for (int p = 1; p <= kPinsPerComponent; ++p) {
            std::snprintf(text, sizeof text, "%d", p);
            names().emplace_back(text);
            flags().push_back(-1);
        }
    }
}

// The same names as UTF-16 strings, with the same conversion the control uses.
std::size_t plainConversion(std::size_t step)
{
    std::vector<std::u16string> out;
    for (std::size_t i = 0; i < names().size(); i += step) {
        ComString text = ComStringFromBytes(names()[i], ComThreadCodePage());
        out.emplace_back(ComStringView(text));
        ComFreeString(text);
    }
    return out.size();
}

void BM_GetAllRefs(benchmark::State& state)
{
    makeNames();
    static const HbvCore core = listCore();
    HbvControl* control = new HbvControl(
        core, [](HbvControl& c) { return std::make_unique<QuietPlatform>(c); },
        [](const HbvCore&, KhbvContext*) { return HbvDisplayDialogs{}; });
    control->CreateControlWindow(nullptr, 0, 0, 400, 250);
    bench::RunAlternating(
        state,
        [control, &state] {
            ComVariant refs, placed;
            ComVariant args[2];
            args[0].vt = kVtByRef | kVtVariant;
            args[0].pvarVal = &refs;
            args[1].vt = kVtByRef | kVtVariant;
            args[1].pvarVal = &placed;
            ComVariant result;
            ComInvoke(control, 5, kDispatchMethod, args, 2, &result);
            if (result.ulVal != names().size())
                state.SkipWithError("GetAllRefs did not return every name");
            ComVariantClear(&refs);
            ComVariantClear(&placed);
        },
        [] { benchmark::DoNotOptimize(plainConversion(1)); }, "refs_ratio");
    control->Release();
}
BENCHMARK(BM_GetAllRefs)->Unit(benchmark::kMillisecond);

void BM_GetAllNets(benchmark::State& state)
{
    makeNames();
    static const HbvCore core = listCore();
    HbvControl* control = new HbvControl(
        core, [](HbvControl& c) { return std::make_unique<QuietPlatform>(c); },
        [](const HbvCore&, KhbvContext*) { return HbvDisplayDialogs{}; });
    control->CreateControlWindow(nullptr, 0, 0, 400, 250);
    bench::RunAlternating(
        state,
        [control, &state] {
            ComVariant nets;
            ComVariant arg;
            arg.vt = kVtByRef | kVtVariant;
            arg.pvarVal = &nets;
            ComVariant result;
            ComInvoke(control, 7, kDispatchMethod, &arg, 1, &result);
            if (result.ulVal != static_cast<std::uint32_t>(kComponents))
                state.SkipWithError("GetAllNets did not return every net");
            ComVariantClear(&nets);
        },
        [] { benchmark::DoNotOptimize(plainConversion(kPinsPerComponent + 1)); }, "nets_ratio");
    control->Release();
}
BENCHMARK(BM_GetAllNets)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

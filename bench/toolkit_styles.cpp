// Style look-ups behind the colour getters: every paint of a widget asks the style database for its
// colours. The database holds a realistic kui.rsc (a dozen styles of a dozen classes each); the getters
// of widgets in a named style fall back through the class "default" and the style "Global".
#include <benchmark/benchmark.h>

#include "toolkit/ktk_attribute.h"
#include "toolkit/ktk_style_database.h"

#include <cstdio>
#include <string>

namespace {

std::string StyleText()
{
    std::string text = "Attribute foreground color\nAttribute background color\nAttribute trough color\n"
                       "Attribute font font\nSetGui mswindows\n";
    const char* classes[] = {"pushbutton", "checkbox", "radiolist", "field",   "texteditor", "label",
                             "listbox",    "optionlist", "menu",    "menubar", "scalebar",   "grpahics"};
    for (int s = 0; s < 12; ++s) {
        text += s == 0 ? "SetStyle Global\ntrough grey\nforeground black\n" : "SetStyle style" + std::to_string(s) + "\n";
        for (const char* c : classes)
            text += std::string(c) + ".background white\n" + c + ".font Mono/10/Normal\n";
    }
    return text;
}

void BM_ColourGetterLookups(benchmark::State& state)
{
    const std::string text = StyleText();
    std::FILE* file = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    KtkStyleDatabase db;
    db.ParseStyleFile(file);
    std::fclose(file);
    const char* attributes[] = {"foreground", "background", "bright", "dark", "select", "selectback",
                                "disabled",   "mark",       "focus",  "focusitem", "trough"};
    std::size_t found = 0;
    for (auto _ : state) {
        for (const char* attribute : attributes)
            found += db.Lookup(attribute, "listbox", "style7") != nullptr;
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * 11);
}
BENCHMARK(BM_ColourGetterLookups);

}  // namespace

BENCHMARK_MAIN();

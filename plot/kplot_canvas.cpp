// The registry of plot-window canvases (see kplot_canvas.h). Used from the UI thread only.
#include "plot/kplot_canvas.h"

#include <map>

namespace {

std::map<int, KplotCanvas*>& Canvases()
{
    static std::map<int, KplotCanvas*> canvases;
    return canvases;
}

int g_lastNumber = 0;

} // namespace

int KplotRegisterCanvas(KplotCanvas* canvas)
{
    Canvases()[++g_lastNumber] = canvas;
    return g_lastNumber;
}

void KplotUnregisterCanvas(int number)
{
    Canvases().erase(number);
}

KplotCanvas* KplotFindCanvas(int number)
{
    const auto it = Canvases().find(number);
    return it != Canvases().end() ? it->second : nullptr;
}

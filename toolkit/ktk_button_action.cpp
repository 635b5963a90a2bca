// The two act-on-press flags.
#include "toolkit/ktk_button_action.h"

namespace {

// Holds two independent flags; setting one leaves the other alone, and values are stored and
// returned as given.
int toolkitActOnPress = 0;
int gridActOnPress = 0;

}  // namespace

void KtkSetButtonActionOnPress(int flag) { toolkitActOnPress = flag; }
int KtkGetButtonActionOnPress() { return toolkitActOnPress; }
void KtkGridSetButtonActionOnPress(int flag) { gridActOnPress = flag; }
int KtkGridGetButtonActionOnPress() { return gridActOnPress; }

// The current macro recorder.
#include "ui/kui_macro.h"

namespace {

KuiMacro baseRecorder;
KuiMacro* currentRecorder = &baseRecorder;

}  // namespace

KuiMacro* KuiGetMacro() { return currentRecorder; }

void KuiSetMacro(KuiMacro* recorder) { currentRecorder = recorder ? recorder : &baseRecorder; }

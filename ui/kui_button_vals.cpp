// The item record of button lists.
#include "ui/kui_button_vals.h"

#include "ui/kui_bitmap.h"

KuiButtonVals::~KuiButtonVals() { KuiReleaseRef(bitmap); }

// A graphics source that reaches up into the toolkit: the include-order check must refuse it.
#include "toolkit/ktk_color.h"

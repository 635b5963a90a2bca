// The process-wide dimension settings record: see kpat_dim_settings.h.
#include "pattern/kpat_dim_settings.h"

KpatDimSettings& KpatProcessDimSettings()
{
    static KpatDimSettings settings;
    return settings;
}

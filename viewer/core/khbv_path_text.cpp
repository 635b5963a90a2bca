/*
 * Converts a path in two steps, through a ComString that is freed once its bytes are taken.
 */
#include "viewer/core/khbv_path_text.h"

#include "platform/com/com_string.h"
#include "ui/kui_code_cvt.h"

std::string KhbvPathText(const char* path)
{
    if (path == nullptr)
        return {};
    ComString units = ComStringFromPath(path);
    std::string text = ComBytesFromString(units, KuiAnsiCodePage());
    ComFreeString(units);
    return text;
}

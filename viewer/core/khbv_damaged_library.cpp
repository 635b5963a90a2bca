// A damaged footprint library reported: see khbv_damaged_library.h.
#include "viewer/core/khbv_damaged_library.h"

#include "foundation/k_error_stack.h"
#include "foundation/k_string.h"
#include "viewer/core/cam/kcam_app_error.h"
#include "viewer/core/khbv_error_box.h"
#include "viewer/core/khbv_open_failure.h"

#include <cstdint>

namespace {

constexpr std::int32_t kMsgLibraryDamaged = 55057;

}  // namespace

void KhbvReportDamagedLibrary(const KString& path)
{
    const char* file = path.Text() != nullptr ? path.Text() : "";
    // What the interrupted read left on the stack (a walk's end marker, say) is no cause of its own.
    KErrorStack::Clear();
    KcamAppErrorLog().Error(kMsgLibraryDamaged, file);
    KhbvShowErrorBox(KhbvOpenFailureText(file).c_str());
}

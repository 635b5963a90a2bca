// The open command of a viewer context: see khbv_read_pcb_cmd.h.
#include "viewer/core/khbv_read_pcb_cmd.h"

#include "viewer/core/khbv_context.h"
#include "viewer/core/khbv_open_data.h"

// Execute runs the open-data read on the viewer context and keeps its outcome for Result, which
// answers 1 until then.
KhbvReadPcbAppCmd::KhbvReadPcbAppCmd(KhbvContext* context, const KString& path, int pathCheck)
    : KAppCommand(context, "KhbvReadPcbAppCmd", 0, KMessage::kCommand), viewer_(context), path_(path),
      pathCheck_(pathCheck)
{
}

int KhbvReadPcbAppCmd::Execute()
{
    KhbvReadPcbData read(*viewer_, path_, pathCheck_);
    result_ = read.Execute();
    // A failed read shows only in result_.
    return 1;
}

// KhbvReadPcbAppCmd: the open command of a viewer context, delivered through the application object and
// run in place by the context: the open-data reading part (khbv_open_data.h) on the context. Its result is
// 0 when the data was read.
#pragma once

#include "foundation/k_string.h"
#include "ui/kapp_messages.h"

class KhbvContext;

class KhbvReadPcbAppCmd : public KAppCommand {
public:
    KhbvReadPcbAppCmd(KhbvContext* context, const KString& path, int pathCheck);
    int Execute() override;
    int Result() const { return result_; }

private:
    KhbvContext* viewer_;
    KString path_;
    int pathCheck_;
    int result_ = 1;
};

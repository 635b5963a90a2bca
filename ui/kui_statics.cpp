#include "ui/kui_statics.h"

#include "toolkit/ktk_message_stream.h"
#include "ui/kui_code_cvt.h"
#include "ui/kui_macro.h"

namespace {

KuiStatics* g_statics = nullptr;

}  // namespace

KuiStatics::KuiStatics()
{
    MakeAll();
}

void KuiStatics::MakeAll()
{
    sessionTable = std::make_unique<KSet>();
    timerTable = std::make_unique<KSet>();
    macro = new KuiMacro;
    styleStackTable = std::make_unique<KSet>();
    windows = new KPtrArray;
    converter = new LocaleCvt;
    gridEmptyText = std::make_unique<KString>();
    messageStream = std::make_unique<owinstream>();
}

KuiStatics::~KuiStatics()
{
    // The process's end keeps the recorder, the window list and the converter alive; see Reset.
}

void KuiStatics::FreeAll()
{
    messageStream.reset();
    gridEmptyText.reset();
    delete converter;
    converter = nullptr;
    delete windows;
    windows = nullptr;
    styleStackTable.reset();
    delete macro;
    macro = nullptr;
    currentMacro = nullptr;
    timerTable.reset();
    sessionTable.reset();
}

KuiStatics& KuiStatics::Get()
{
    if (g_statics == nullptr) {
        static KuiStatics first;
        g_statics = &first;
    }
    return *g_statics;
}

void KuiStatics::Reset()
{
    KuiStatics& statics = Get();
    statics.FreeAll();
    statics.MakeAll();
}

std::ostream& KuiMessageStream()
{
    return *KuiStatics::Get().messageStream;
}

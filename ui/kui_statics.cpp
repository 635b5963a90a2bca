/*
 * Keeps one set of shared UI objects, made on the first call of Get. Reset swaps the contents in
 * place, so a KuiStatics reference stays good while pointers taken from its members go stale.
 * KuiMessageStream goes through Get, so it too can trigger the making.
 */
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
    macro = new KuiMacro;
    converter = new LocaleCvt;
    messageStream = std::make_unique<owinstream>();
}

KuiStatics::~KuiStatics()
{
    // The process's end keeps the recorder and the converter alive; see Reset.
}

void KuiStatics::FreeAll()
{
    // Freed in the reverse of MakeAll's order.
    messageStream.reset();
    delete converter;
    converter = nullptr;
    delete macro;
    macro = nullptr;
    // An installed recorder is not owned, so it is forgotten without being deleted.
    currentMacro = nullptr;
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

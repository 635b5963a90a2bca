// Walking the manufacturing roots of a layout database: see mrl_walker.h.
#include "testing/layout/mrl_walker.h"

#include "model/layout/klay_database.h"
#include "model/layout/klay_roots.h"
#include "model/mrl/kmrl_aptr.h"
#include "model/mrl/kmrl_container.h"
#include "model/mrl/kmrl_formats.h"
#include "model/mrl/kmrl_lib.h"
#include "model/mrl/kmrl_line.h"
#include "model/mrl/kmrl_machine_spec.h"
#include "model/mrl/kmrl_panel_spec.h"
#include "model/mrl/kmrl_process.h"
#include "model/mrl/kmrl_tool.h"
#include "model/mrl/kmrl_tool_tables.h"
#include "testing/layout/visit_once.h"

#include <cstring>

namespace {

// The walk: each object once (TstVisitOnce), read whole by Visit.
class Walk : public TstVisitOnce {
public:
    using TstVisitOnce::Push;
    // Queues the entries by index, so an empty list adds nothing. The using-declaration above is
    // needed because this overload would otherwise hide the inherited Push, which the loop calls
    // with an object pointer.
    void Push(const KmrlEntryList& list)
    {
        for (std::int32_t i = 0; i < list.Count(); ++i)
            Push(list.ObjectAt(i));
    }
    // Hands Visit to the base class as the callback, and returns the base's count unchanged.
    int Run() { return TstVisitOnce::Run([this](PkObject* object) { Visit(object); }); }

private:
    void Visit(PkObject* object);
    template <class Format>
    void ReadFormat(Format* format);
};

// A null text has length 0, because strlen needs a valid pointer. Callers pass possibly null texts
// straight in and ignore the number.
std::size_t Length(const KlayString& text)
{
    return text.Text() ? std::strlen(text.Text()) : 0;
}

// A template because both format classes are read through the same accessor names. Whatever type
// is passed must offer SeqNumber, Coords, Codes and Get.
template <class Format>
void Walk::ReadFormat(Format* format)
{
    Length(format->SeqNumber().Prefix());
    Length(format->Coords().Digits());
    // The fixed codes are read by enumerator value, from 0 to KmrlCodeCount - 1. The extra codes
    // below form a list with its own length.
    for (int k = 0; k < KmrlCodeCount; ++k)
        Length(format->Codes().Code(static_cast<KmrlCode>(k)));
    const KmrlStringArray& extra = format->Codes().ExtraCodes();
    for (std::int32_t i = 0; i < extra.Count(); ++i)
        Length(extra[i]);
    const KmrlStringArray& templates = format->Get().templateList;
    for (std::int32_t i = 0; i < templates.Count(); ++i)
        Length(templates[i]);
}

// Picks the branch by dynamic type, and the first cast that succeeds wins, so a class derived from
// another one tested here has to come before it. Referenced objects go back through Push instead
// of being visited directly, which keeps the once-only rule in one place. An object of a class not
// named here has nothing read from it.
void Walk::Visit(PkObject* object)
{
    if (auto* root = dynamic_cast<KmrlContainer*>(object)) {
        for (int k = 0; k < KmrlContainer::kOwnedCount; ++k)
            Push(root->Owned(k));
        Push(root->Entry());
        Push(root->Line());
    } else if (auto* library = dynamic_cast<KmrlLib*>(object)) {
        for (KmrlLibIter it(library); it.More(); it.Step())
            Push(it.Current());
    } else if (auto* line = dynamic_cast<KmrlLine*>(object)) {
        for (KmrlLineIter it(line); it.More(); it.Step())
            Push(it.Current());
    } else if (auto* process = dynamic_cast<KmrlProcess*>(object)) {
        Push(process->MachineSpecs());
    } else if (auto* machine = dynamic_cast<KmrlMachineSpec*>(object)) {
        Push(machine->ToolTables());
        Push(machine->Formats());
    } else if (auto* photo = dynamic_cast<KmrlPhotoToolTable*>(object)) {
        Push(photo->Flash());
        Push(photo->Stream());
        Push(photo->Polygon());
    } else if (auto* drill = dynamic_cast<KmrlDrillToolTable*>(object)) {
        Push(drill->Tools());
    } else if (auto* panel = dynamic_cast<KmrlPanelSpec*>(object)) {
        Push(panel->BoardSpec());
        Push(panel->DesignRule());
    } else if (auto* photoFormat = dynamic_cast<KmrlPhotoFormat*>(object)) {
        ReadFormat(photoFormat);
    } else if (auto* drillFormat = dynamic_cast<KmrlDrillFormat*>(object)) {
        ReadFormat(drillFormat);
    } else if (auto* aperture = dynamic_cast<KmrlAptr*>(object)) {
        Length(aperture->Name());
    } else if (auto* tool = dynamic_cast<KmrlTool*>(object)) {
        Length(tool->Name());
    }
}

}  // namespace

int TstWalkMrlRoots(KlayDatabase& database)
{
    // One Walk serves all roots, so an object shared by two of them is still visited once. The
    // roots are queued first and Run is called after the loop.
    Walk walk;
    for (int n = 0; n < KlayRootCount; ++n) {
        // The cast gives null for an empty root and for a root of another class, and both are
        // skipped.
        if (auto* root = dynamic_cast<KmrlContainer*>(database.Root(n)))
            walk.Push(root);
    }
    return walk.Run();
}

// Gate definitions: see kpart_gate_def.h.
#include "model/layout/kpart_gate_def.h"

#include "model/layout/klay_fault.h"
#include "model/layout/kpart_function.h"
#include "objectdb/pk_archive.h"

// Ties a gate definition to its function by a counted use: this constructor takes one and the
// destructor gives it back.
KpartGateDef::KpartGateDef(KpartFunction* function)
{
    m_function.Assign(function);
    if (function)
        function->AddUse();
}

// Takes no use, because the function's stored use count already includes this definition.
KpartGateDef::KpartGateDef(PkArchive& archive) : KlayPropOwner(archive, false)
{
    KrulReadRef(archive, m_function);
    KrulReadRefArray(archive, m_terminals);
}

KpartGateDef::~KpartGateDef()
{
    try {
        // Function loads the object on demand and may throw, so the call stays inside the try.
        if (KpartFunction* function = Function())
            function->ReleaseUse();
    } catch (const PkException&) {
        // A damaged function keeps its count; the store is marked damaged and writes nothing more.
    }
}

void KpartGateDef::Write(PkArchive& archive)
{
    KlayPropOwner::Write(archive);
    KlayWriteRef(archive, m_function);
    KrulWriteRefArray(archive, m_terminals);
}

void KpartGateDef::ReleaseMembers()
{
    KlayPropOwner::ReleaseMembers();
    m_terminals.Free();
}

KpartFunction* KpartGateDef::Function() const
{
    return KlayExpectClass<KpartFunction>(m_function.Get(), this);
}

// KpartGateDef (class 15009): a gate definition of the part library, which holds one use of its function
// and lists its terminals. Stored after the KlayPropOwner part (big-endian):
//
//   function (object id, -1 for none); terminals: u32 count, object ids (-1 for none)
//
// Deleting a gate definition gives back its use of the function.
#pragma once

#include "model/layout/klay_class_ids.h"
#include "model/layout/klay_prop_owner.h"
#include "model/layout/klay_ref.h"
#include "model/layout/klay_word_array.h"

class KpartFunction;

class KpartGateDef : public KlayPropOwner {
    PK_PERSISTENT_CLASS(KpartGateDef, KpartClassGateDef)

public:
    // A definition of a function (taking one use of it).
    explicit KpartGateDef(KpartFunction* function);
    explicit KpartGateDef(PkArchive& archive);
    ~KpartGateDef() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    KpartFunction* Function() const;
    KlayWordArray& Terminals() { return m_terminals; }

private:
    KlayRef m_function;
    KlayWordArray m_terminals;
};

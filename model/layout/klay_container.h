// KlayContainer (class 10007): the base of the root containers of the library and data families (the
// footprint library root, the logical-board root, ...). Stored after the object header:
//
//   i32 value (read, stored and written unchanged; answered by GetValue)
#pragma once

#include "model/layout/klay_class_ids.h"
#include "objectdb/pk_object.h"

#include <cstdint>

class KlayContainer : public PkObject {
    PK_PERSISTENT_CLASS(KlayContainer, KlayClassContainer)

public:
    explicit KlayContainer(std::int32_t value = 0) : m_value(value) {}
    explicit KlayContainer(PkArchive& archive);

    void Write(PkArchive& archive) override;
    // The one virtual operation it adds.
    virtual std::int32_t GetValue() const { return m_value; }

private:
    std::int32_t m_value;
};

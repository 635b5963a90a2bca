// KlayDBStatus (class 10003): the status record of a layout database, root KR1: who created the database
// and who changed it last, and when. Stored after the object header:
//
//   status stamp (12 bytes, klay_status_stamp.h)
#pragma once

#include "model/layout/klay_class_ids.h"
#include "model/layout/klay_status_stamp.h"
#include "objectdb/pk_object.h"

class KlayDBStatus : public PkObject {
    PK_PERSISTENT_CLASS(KlayDBStatus, KlayClassDBStatus)

public:
    // A new record, stamped as made now when withStamp is set, else never stamped.
    explicit KlayDBStatus(bool withStamp);
    explicit KlayDBStatus(PkArchive& archive);

    void Write(PkArchive& archive) override;
    KlayStatusStamp& Stamp() { return m_stamp; }

private:
    KlayStatusStamp m_stamp;
};

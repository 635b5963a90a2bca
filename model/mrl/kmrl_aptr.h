// KmrlAptr (class 18005): the base of the apertures, the shapes a photo plotter exposes a board with, and
// KmrlAptrOf, from which each aperture class is declared (kmrl_apertures.h). Photo tool tables list
// apertures in three lists by type: 0-9 flash, 10-19 stream, 20-29 polygon apertures. Stored after the
// object header:
//
//   offset  size  field
//   0       2     type (set by the class)
//   2       2     number (0 in a new aperture; not interpreted)
//   4       2+L   name (u16 L counting the zero, 0 for none; L bytes); only printable text is accepted
//   +0      ...   the members of the class, in the order its Values list them
//
// A copy into another database (CloneInto) takes the name through the constructor's check again, the
// number as it is, and each member only when the class's check accepts it; a refused member is reported
// and the copy keeps its default.
#pragma once

#include "foundation/k_error_stack.h"
#include "model/layout/klay_object.h"
#include "model/layout/klay_string.h"
#include "model/mrl/kmrl_class_ids.h"
#include "model/mrl/kmrl_lib_object.h"
#include "model/mrl/kmrl_members.h"

#include <cstdint>
#include <tuple>

class KmrlAptr : public KlayObject, public KmrlLibObject {
    PK_PERSISTENT_CLASS(KmrlAptr, KmrlClassAptr)

public:
    explicit KmrlAptr(PkArchive& archive);

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;
    // The abstract base makes no copy.
    PkObject* CloneInto(const PkObject* target) const override;
    int DeleteDependants() override { return 1; }

    std::int16_t Type() const { return m_type; }
    std::int16_t Number() const { return m_number; }
    const KlayString& Name() const { return m_name; }

protected:
    // A new aperture of a type: named by the text when KmrlTextIsPrintable accepts it (marking it
    // modified), otherwise 21220 is reported and the name stays the empty text; number 0.
    KmrlAptr(std::int16_t type, const char* name);
    // A new aperture of class X in the target's database named as this one, with this one's number, marked
    // modified; null when the database has no room.
    template <class X>
    X* NewCopy(const PkObject* target) const;

private:
    auto Members() { return std::tie(m_type, m_number, m_name); }

    std::int16_t m_type = 0;
    std::int16_t m_number = 0;
    KlayString m_name;
};

template <class X>
X* KmrlAptr::NewCopy(const PkObject* target) const
{
    X* copy = new (KmrlTargetDatabase(target)) X(m_name.Text());
    if (copy) {
        static_cast<KmrlAptr*>(copy)->m_number = m_number;
        copy->SetModified();
    }
    return copy;
}

// The aperture class Self of a type whose members are a Values record: V holds the members with the defaults
// of a new aperture, lists them in stored order (Members) and copies them with the class's checks
// (CopyChecked, reporting what it refuses).
template <class Self, class V, std::int16_t AptrType>
class KmrlAptrOf : public KmrlAptr {
public:
    using Values = V;
    static constexpr std::int16_t kType = AptrType;

    explicit KmrlAptrOf(const char* name) : KmrlAptr(AptrType, name) {}
    explicit KmrlAptrOf(PkArchive& archive) : KmrlAptr(archive) { KmrlReadMembers(archive, m_values.Members()); }

    void Write(PkArchive& archive) override
    {
        KmrlAptr::Write(archive);
        KmrlWriteMembers(archive, m_values.Members());
    }
    void ReleaseMembers() override
    {
        KmrlAptr::ReleaseMembers();
        KmrlReleaseMembers(m_values.Members());
    }
    PkObject* CloneInto(const PkObject* target) const override
    {
        Self* copy = NewCopy<Self>(target);
        if (copy)
            copy->Get().CopyChecked(m_values);
        return copy;
    }

    V& Get() { return m_values; }
    const V& Get() const { return m_values; }

private:
    V m_values;
};

// Declares the aperture class X (identifier id, type) over its Values record.
#define KMRL_APERTURE(X, id, type, V)                          \
    class X final : public KmrlAptrOf<X, V, type> {            \
        PK_PERSISTENT_CLASS(X, id)                             \
                                                               \
    public:                                                    \
        using KmrlAptrOf::KmrlAptrOf;                          \
    }

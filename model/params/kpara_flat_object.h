// The flat parameter classes: records whose stored form is their members in one fixed order, told by a
// member layout (kpara_fields.h). KparaFlatObject is the base of those derived from PkObject directly (no
// base part in the stream); KparaFlatParam of those kept in a parameter root's list (the KparaParaBase
// part first, a parameter kind, and a copy between objects of that kind). No flat class branches on the
// stored version. A class is declared with its identifier and its layout:
//
//   KPARA_FLAT_OBJECT(Kpara_HG_CmPr, KparaClassHgCmPr, "3i");
//   KPARA_FLAT_PARAM(KparaWirNetEdt, KparaClassWirNetEdt, "2i", KparaKindWirNetEdt);
//
// A new object (the constructor without archive) holds zeros, null texts, null references and empty
// arrays. Values() hands the members out as they are (for readers and the test builder); a caller that
// changes them marks the object modified itself.
#pragma once

#include "model/params/kpara_fields.h"
#include "model/params/kpara_owned.h"
#include "model/params/kpara_para_base.h"
#include "objectdb/pk_object.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// A layout string as a template argument.
template <std::size_t N>
struct KparaLayout {
    char text[N]{};
    constexpr KparaLayout(const char (&s)[N])
    {
        for (std::size_t i = 0; i < N; ++i)
            text[i] = s[i];
    }
    constexpr std::string_view View() const { return {text, N - 1}; }
};

// The members of a layout, with the accessors both kinds of flat class share.
template <KparaLayout L>
class KparaFlatFields {
public:
    static constexpr std::string_view kLayout = L.View();
    static constexpr KparaFieldCounts kCounts = KparaCountFields(kLayout);
    using Bank = KparaFieldBank<kCounts>;

    Bank& Values() { return m_values; }
    const Bank& Values() const { return m_values; }
    KparaFieldView Fields() { return m_values.View(kLayout); }

private:
    Bank m_values;
};

template <KparaLayout L>
class KparaFlatObject : public PkObject, public KparaFlatFields<L> {
public:
    KparaFlatObject() = default;
    explicit KparaFlatObject(PkArchive& archive) : PkObject(archive) { KparaReadFields(archive, this->Fields()); }

    void Write(PkArchive& archive) override { KparaWriteFields(archive, this->Fields()); }
    // Texts and arrays; references stay.
    void ReleaseMembers() override { KparaReleaseFields(this->Fields()); }
};

// A flat record that owns the objects of its references: deleting it deletes them, loading each on
// demand (kpara_owned.h), from reference FirstDeleted on to the last and then from the first.
template <KparaLayout L, std::int32_t FirstDeleted = 0>
class KparaOwningObject : public KparaFlatObject<L> {
public:
    using KparaFlatObject<L>::KparaFlatObject;
    ~KparaOwningObject() override
    {
        KparaDeleting(this, [this] {
            auto& refs = this->Values().refs;
            const std::int32_t n = static_cast<std::int32_t>(refs.size());
            for (std::int32_t k = 0; k < n; ++k)
                KparaDeleteTarget(refs[(FirstDeleted + k) % n]);
        });
    }
};

// Keep: the member kinds that CopyFrom leaves as they are (kpara_fields.h).
template <KparaLayout L, std::int32_t Kind, std::uint32_t Keep = KparaKeepNone>
class KparaFlatParam : public KparaParaBase, public KparaFlatFields<L> {
public:
    KparaFlatParam() = default;
    explicit KparaFlatParam(PkArchive& archive) : KparaParaBase(archive) { KparaReadFields(archive, this->Fields()); }

    void Write(PkArchive& archive) override
    {
        KparaParaBase::Write(archive);
        KparaWriteFields(archive, this->Fields());
    }
    void ReleaseMembers() override
    {
        KparaParaBase::ReleaseMembers();
        KparaReleaseFields(this->Fields());
    }
    std::int32_t GetParamKind() const override { return Kind; }
    // Copies the members (not the base part) of an object of the same kind and marks this one modified; 0
    // and nothing changed for another kind.
    int CopyFrom(KparaParaBase* other) override
    {
        auto* source = KparaCopySource(this, other);
        if (!source)
            return 0;
        if (source != this)
            KparaCopyFields(this->Fields(), source->Fields(), Keep);
        return 1;
    }
};

#define KPARA_FLAT_OBJECT(X, id, layout)                  \
    class X final : public KparaFlatObject<layout> {      \
        PK_PERSISTENT_CLASS(X, id)                        \
                                                          \
    public:                                               \
        using KparaFlatObject::KparaFlatObject;           \
    }

#define KPARA_OWNING_OBJECT(X, id, layout, ...)                                 \
    class X final : public KparaOwningObject<layout __VA_OPT__(,) __VA_ARGS__> { \
        PK_PERSISTENT_CLASS(X, id)                                              \
                                                                                \
    public:                                                                     \
        using KparaOwningObject::KparaOwningObject;                             \
    }

#define KPARA_FLAT_PARAM(X, id, layout, kind, ...)                      \
    class X final : public KparaFlatParam<layout, kind __VA_OPT__(,) __VA_ARGS__> { \
        PK_PERSISTENT_CLASS(X, id)                                      \
                                                                        \
    public:                                                             \
        using KparaFlatParam::KparaFlatParam;                           \
    }

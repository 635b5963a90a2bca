// Small records of the rule data that tie two objects together, each end pinned while it is named. Stored
// after the object header, big-endian (the members after the property list are read only from version 815
// where it says so; older objects load with no ends and zero values):
//
//   KrulEnetDiffpairrouting (14061)  property list; reference: net rule A (pinned); reference: net rule B
//                                    (pinned), A being the rule whose electrical net is net 0 of the pair.
//                                    From 815.
//   KrulActivepinpair (14060)        the same form: end A, end B. From 815.
//   KrulEnetDiffpinpair (14062)      property list; reference: pin A (pinned); reference: pin B (pinned);
//                                    i32 value. From 815.
//   KrulItempair (14059)             property list; reference: item A (pinned); reference: item B (pinned);
//                                    i32; i32. From 815.
//   KrulDiffPairPinpair (14066)      property list; reference: the differential pair (KrulEnetPair);
//                                    reference: pin pair 0 (pinned); reference: pin pair 1 (pinned). Every
//                                    version.
//
// Deleting one drops its pins; none of them changes other objects.
#pragma once

#include "model/layout/klay_prop_owner.h"
#include "model/rules/krul_class_ids.h"
#include "model/rules/krul_members.h"

class KrulEnetPair;
class KrulPinpair;

// The shared part: a property list and two pinned ends, read from version 815.
class KrulTwoEnds : public KlayPropOwner {
public:
    void Write(PkArchive& archive) override;

    // End 0 or 1, loaded on demand; null for none or a deleted object; null after pushing 20004 for an
    // index above 1.
    PkObject* GetEnd(std::int32_t index) const;
    template <class T>
    T* GetEndAs(std::int32_t index) const
    {
        return KlayExpectClass<T>(GetEnd(index), this);
    }
    void SetEnd(std::int32_t index, const PkObject* object);

protected:
    KrulTwoEnds() = default;
    KrulTwoEnds(const PkObject* a, const PkObject* b);
    explicit KrulTwoEnds(PkArchive& archive);
    // Whether the members after the property list are stored (version 815 or later).
    bool HasMembers() const;

private:
    KrulPinnedRef m_ends[2];
};

class KrulEnetDiffpairrouting : public KrulTwoEnds {
    PK_PERSISTENT_CLASS(KrulEnetDiffpairrouting, KrulClassEnetDiffpairrouting)

public:
    KrulEnetDiffpairrouting(const PkObject* a, const PkObject* b) : KrulTwoEnds(a, b) {}
    explicit KrulEnetDiffpairrouting(PkArchive& archive) : KrulTwoEnds(archive) {}
};

class KrulActivepinpair : public KrulTwoEnds {
    PK_PERSISTENT_CLASS(KrulActivepinpair, KrulClassActivepinpair)

public:
    KrulActivepinpair(const PkObject* a, const PkObject* b) : KrulTwoEnds(a, b) {}
    explicit KrulActivepinpair(PkArchive& archive) : KrulTwoEnds(archive) {}
};

class KrulEnetDiffpinpair : public KrulTwoEnds {
    PK_PERSISTENT_CLASS(KrulEnetDiffpinpair, KrulClassEnetDiffpinpair)

public:
    KrulEnetDiffpinpair(const PkObject* a, const PkObject* b, std::int32_t value) : KrulTwoEnds(a, b), value(value) {}
    explicit KrulEnetDiffpinpair(PkArchive& archive);

    void Write(PkArchive& archive) override;

    std::int32_t value = 0;
};

class KrulItempair : public KrulTwoEnds {
    PK_PERSISTENT_CLASS(KrulItempair, KrulClassItempair)

public:
    KrulItempair(const PkObject* a, const PkObject* b) : KrulTwoEnds(a, b) {}
    explicit KrulItempair(PkArchive& archive);

    void Write(PkArchive& archive) override;

    std::int32_t values[2] = {};
};

class KrulDiffPairPinpair : public KlayPropOwner {
    PK_PERSISTENT_CLASS(KrulDiffPairPinpair, KrulClassDiffPairPinpair)

public:
    KrulDiffPairPinpair(KrulEnetPair* pair, KrulPinpair* first, KrulPinpair* second);
    explicit KrulDiffPairPinpair(PkArchive& archive);

    void Write(PkArchive& archive) override;

    KrulEnetPair* GetPair() const;
    const KlayRef& PinpairRef(int end) const { return m_pinpairs[end].Ref(); }
    // The two pin pairs, loaded on demand (null for none or deleted); runs the consistency check and
    // ignores its answer, as the original does.
    void GetPinpairs(KrulPinpair** first, KrulPinpair** second) const;
    // 1 when both pin pairs load and each leads to this object's pair: an electrical-net pin pair through
    // the electrical net that owns it, any other through the electrical net of the net rule that owns it.
    int IsConsistent() const;

private:
    KlayRef m_pair;
    KrulPinnedRef m_pinpairs[2];
};

// The remembered class casts: with more classes than the table has slots, met in turn and again, every
// answer (the pointer of a second base, or null for an unrelated class) stays the one dynamic_cast gives,
// while classes push each other out of their runs.
#include "model/layout/klay_class_cast.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

// A second base, so that the cast's answer lies at an offset within the object.
struct CastPadding {
    virtual ~CastPadding() = default;
    long word = 0;
};

struct CastTarget {
    virtual ~CastTarget() = default;
    int mark = 0;
};

// Class n: every fourth one is no CastTarget; the others hold it at one of three offsets (behind the
// padding base, in front of it, or ahead of the object base itself), so that a class given another
// class's remembered offset answers a wrong pointer.
template <int N>
struct CastProbeBehind : PkObject, CastPadding, CastTarget {
    CastProbeBehind() { mark = N; }
};

template <int N>
struct CastProbeInFront : PkObject, CastTarget, CastPadding {
    CastProbeInFront() { mark = N; }
};

template <int N>
struct CastProbeFirst : CastTarget, CastPadding, PkObject {
    CastProbeFirst() { mark = N; }
};

template <int N>
struct CastStranger : PkObject {};

template <int N>
std::unique_ptr<PkObject> MakeProbe()
{
    switch (N % 4) {
    case 0: return std::make_unique<CastStranger<N>>();
    case 1: return std::make_unique<CastProbeBehind<N>>();
    case 2: return std::make_unique<CastProbeInFront<N>>();
    default: return std::make_unique<CastProbeFirst<N>>();
    }
}

template <int... N>
std::vector<std::unique_ptr<PkObject>> MakeProbes(std::integer_sequence<int, N...>)
{
    std::vector<std::unique_ptr<PkObject>> objects;
    (objects.push_back(MakeProbe<N>()), ...);
    return objects;
}

TEST(ClassCast, AnswersStayThoseOfDynamicCastWhenClassesOutnumberTheSlots)
{
    const auto objects = MakeProbes(std::make_integer_sequence<int, static_cast<int>(3 * kKlayCastSlots)>());
    // Forward, backward and forward again: later rounds meet classes whose slots others have taken.
    for (int round = 0; round < 3; ++round) {
        for (std::size_t k = 0; k < objects.size(); ++k) {
            PkObject* object = objects[round == 1 ? objects.size() - 1 - k : k].get();
            CastTarget* expected = dynamic_cast<CastTarget*>(object);
            CastTarget* cast = KlayClassCast<CastTarget>(object);
            ASSERT_EQ(cast, expected) << "round " << round << ", object " << k;
        }
    }
    EXPECT_EQ(KlayClassCast<CastTarget>(static_cast<PkObject*>(nullptr)), nullptr);
}

}  // namespace

// Parameter objects in their owner's list: deletion takes them out (or reports links that disagree and
// leaves the list alone), they have no dictionary chain, and the family's registration.
#include "params_test_support.h"

#include "model/layout/klay_messages.h"
#include "model/params/kpara_dimension.h"

#include <vector>

namespace {

// Each test gets its own owner, and its elements join the owner's list through MakeList. The list
// is a ring: the head stores the last element and a count, and the last element's next leads back
// to the first.
class ParamListTest : public ParamsTest {
protected:
    // Appends in index order, so with n = 3, e[0] is the first element and e[2] the one the head
    // calls last.
    std::vector<KparaDimension*> MakeList(int n)
    {
        std::vector<KparaDimension*> elements;
        for (int i = 0; i < n; ++i) {
            elements.push_back(Make<KparaDimension>());
            EXPECT_TRUE(m_owner->Append(elements.back()));
        }
        return elements;
    }

    TstParamOwner* m_owner = Make<TstParamOwner>();
};

}  // namespace

TEST_F(ParamListTest, DeletingTheOnlyElementEmptiesTheOwner)
{
    KparaDimension* only = MakeList(1)[0];
    // Fetched before the delete, because the object can no longer be asked afterwards; the entry
    // outlives it and carries the deleted flag.
    PkRodEntry* entry = only->GetRodEntry();
    delete only;
    EXPECT_TRUE(entry->IsDeleted());
    EXPECT_TRUE(m_owner->ParamListHead().last.IsNull());
    EXPECT_EQ(m_owner->ParamListHead().count, 0);
    EXPECT_EQ(KErrorStack::Top(), -1);
}

TEST_F(ParamListTest, DeletingAnElementRelinksItsNeighbours)
{
    std::vector<KparaDimension*> e = MakeList(3);
    delete e[2];   // the last element: its previous becomes the last
    EXPECT_EQ(m_owner->ParamListHead().last.Get(), e[1]);
    EXPECT_EQ(m_owner->ParamListHead().count, 2);
    // With e[2] gone, e[1] is the last element, so its next must wrap round to e[0].
    EXPECT_EQ(e[1]->Links().next.Get(), e[0]);
    EXPECT_EQ(e[0]->Links().previous.Get(), e[1]);
}

TEST_F(ParamListTest, LinksThatDisagreeAreReportedAndTheListStays)
{
    std::vector<KparaDimension*> e = MakeList(3);
    e[0]->Links().next.Assign(e[2]);   // e[1]'s previous does not point back
    // A copy by value, so the links can be compared after the failed removals.
    const KlayListLinks before = e[2]->Links();
    EXPECT_FALSE(e[1]->Unlink());
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgNotManaged);
    EXPECT_EQ(KErrorStack::SeverityAt(0), KSeverityError);

    // Cleared so that the code read after the delete comes from the destructor and not from the
    // Unlink call above.
    KErrorStack::Clear();
    delete e[1];
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgNotManaged);
    EXPECT_EQ(m_owner->ParamListHead().count, 3);
    EXPECT_EQ(m_owner->ParamListHead().last.Get(), e[2]);
    // Compared as stored references and not through Get(), since this one still names the deleted
    // e[1].
    EXPECT_EQ(e[2]->Links().previous, before.previous);
    EXPECT_EQ(e[2]->Links().next, before.next);
    EXPECT_EQ(e[0]->Links().next.Get(), e[2]);
}

TEST_F(ParamListTest, ParameterObjectsHaveNoDictionaryChain)
{
    auto* dim = Make<KparaDimension>();
    // Passing the object itself would show in GetDictNext if it were stored. The setter and the
    // two getters each report once, so the top index is 2.
    dim->SetDictNext(dim);
    EXPECT_EQ(dim->GetDictNext(), nullptr);
    EXPECT_EQ(dim->GetDictName(), nullptr);
    ASSERT_EQ(KErrorStack::Top(), 2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(KErrorStack::CodeAt(i), KlayMsgIllegalVirtual);
        EXPECT_EQ(KErrorStack::SeverityAt(i), KSeveritySevere);
    }
    EXPECT_EQ(dim->GetPropList(), dim->GetMutablePropList());
    EXPECT_NE(dim->GetPropList(), nullptr);
}

TEST(KparaRegisterTest, RegistersTheBaseDescriptorAndTheDimensionClass)
{
    PkClassTable* table = PkClassTable::Create();
    const std::size_t before = table->Count();   // the store's own classes
    EXPECT_EQ(KparaRegisterClasses(table), 1);
    EXPECT_EQ(table->Count() - before, 75u);
    for (std::int32_t id = 17001; id <= 17081; ++id) {
        // The 81 identifiers have 7 gaps (1 + 4 + 1 + 1), which leaves 74 classes. The 75
        // additions counted above therefore include one descriptor outside this range.
        const bool unused = id == 17016 || (id >= 17058 && id <= 17061) || id == 17064 || id == 17069;
        ASSERT_EQ(table->Find(id) == nullptr, unused) << id;
        if (!unused) {
            EXPECT_EQ(table->Find(id)->ClassId(), id);
        }
    }
    ASSERT_NE(table->Find(KparaClassDimension), nullptr);
    EXPECT_EQ(table->Find(KparaClassDimension), PkTypedClass<KparaDimension>::Get());
    EXPECT_EQ(table->Find(0), PkTypedClass<PkObject>::Get());
    EXPECT_EQ(KparaDimension().GetClass(), PkTypedClass<KparaDimension>::Get());
    table->Release();
    // With the last table gone the descriptor is made again on demand, with the same identifier.
    EXPECT_EQ(PkTypedClass<KparaDimension>::Get()->ClassId(), KparaClassDimension);
}

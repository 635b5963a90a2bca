// Rings and chains: order of appending, the anchor on unlink and insert, misuse errors, ownership.
#include "foundation/k_ring.h"

#include "foundation/k_double_ll_item.h"
#include "foundation/k_error_stack.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Item is a ring element with an id that shows the order and an optional counter that its
// destructor raises. The tests build chains of Items, change them through the chain or through the
// element itself, and then compare ids, anchor, owner and count. Since the destructor overrides a
// virtual one, deleting through a KRing pointer reaches the counter too.
struct Item : KRing {
    explicit Item(int id, int* deaths = nullptr) : id(id), deaths(deaths) {}
    ~Item() override
    {
        if (deaths != nullptr)
            ++*deaths;
    }
    int id;
    int* deaths;
};

std::vector<int> Ids(const KChain& chain)
{
    std::vector<int> ids;
    // The loop relies on Current turning null after the last element; an iterator that ran on
    // round the ring would never end here. The cast below is unchecked, so the chain may hold
    // nothing but Items.
    for (KChainIterator it(chain); it.Current() != nullptr; it.Step())
        ids.push_back(static_cast<Item*>(it.Current())->id);
    return ids;
}

// The chains' invariant checker, run after each change.
#define EXPECT_SOUND(...)                                  \
    for (const KChain* checked : {__VA_ARGS__})            \
        EXPECT_EQ(checked->Check(), "") << "line " << __LINE__

} // namespace

TEST(KChain, IteratesInTheOrderOfAppending)
{
    KChain chain;
    // Elements left in a chain are deleted with it, so they come from new here; the raw pointer
    // stays good while the chain lives.
    Item* a = new Item(1);
    chain.Append(a);
    EXPECT_SOUND(&chain);
    chain.Append(new Item(2));
    EXPECT_SOUND(&chain);
    chain.Append(new Item(3));
    EXPECT_SOUND(&chain);
    EXPECT_EQ(chain.First(), a);
    EXPECT_EQ(static_cast<Item*>(chain.Last())->id, 3);
    EXPECT_EQ(Ids(chain), (std::vector<int>{1, 2, 3}));
}

TEST(KChain, UnlinkMovesTheAnchor)
{
    KChain chain;
    Item a(1), b(2), c(3);
    chain.Append(&a);
    EXPECT_SOUND(&chain);
    chain.Append(&b);
    EXPECT_SOUND(&chain);
    chain.Append(&c);
    EXPECT_SOUND(&chain);
    EXPECT_EQ(c.Unlink(), &c);
    EXPECT_SOUND(&chain);
    EXPECT_EQ(chain.Last(), &b);
    EXPECT_EQ(c.Owner(), nullptr);
    // An unlinked element is a ring of one: its next is itself, not null.
    EXPECT_EQ(c.Next(), &c);
    a.Unlink();
    EXPECT_SOUND(&chain);
    EXPECT_EQ(Ids(chain), (std::vector<int>{2}));
    // Removing the only element left must clear the anchor, or First and Last would still lead to
    // b.
    b.Unlink();
    EXPECT_SOUND(&chain);
    EXPECT_EQ(chain.Last(), nullptr);
    EXPECT_EQ(chain.Count(), 0);
    EXPECT_EQ(chain.First(), nullptr);
}

TEST(KChain, InsertNextAfterLastMovesTheAnchorAndInsertPreviousDoesNot)
{
    KChain chain;
    // The items are declared after the chain, so they are destroyed before it and unlink
    // themselves. Declared the other way round, the chain would delete objects on the stack.
    Item a(1), b(2), x(10), y(11);
    chain.Append(&a);
    EXPECT_SOUND(&chain);
    chain.Append(&b);
    EXPECT_SOUND(&chain);
    EXPECT_EQ(b.InsertNext(&x), &x);
    EXPECT_SOUND(&chain);
    EXPECT_EQ(chain.Last(), &x);
    // In a ring the place before the first is also the place after the last, so y lands between x
    // and a. Only the anchor, which stays on x, makes y the first and not the last.
    EXPECT_EQ(a.InsertPrevious(&y), &y);
    EXPECT_SOUND(&chain);
    EXPECT_EQ(chain.Last(), &x);
    EXPECT_EQ(Ids(chain), (std::vector<int>{11, 1, 2, 10}));   // before the first: the new first
    a.InsertNext(&x);                                          // moves x within the chain
    EXPECT_SOUND(&chain);
    EXPECT_EQ(Ids(chain), (std::vector<int>{11, 1, 10, 2}));
    EXPECT_EQ(chain.Last(), &b);                               // x left the last place to its predecessor
    EXPECT_EQ(a.InsertNext(nullptr), nullptr);
    EXPECT_SOUND(&chain);
    EXPECT_EQ(a.InsertNext(&a), nullptr);
    EXPECT_SOUND(&chain);
    Item lone(5);
    EXPECT_EQ(lone.InsertNext(&b), nullptr);   // not in a chain
    // The refused insert must not have unlinked b on the way.
    EXPECT_EQ(b.Owner(), &chain);
}

TEST(KChain, MisuseIsReportedAndChangesNothing)
{
    KChain one, other;
    Item a(1), b(2);
    one.Append(&a);
    EXPECT_SOUND(&one, &other);
    KErrorStack::Clear();
    EXPECT_EQ(other.Append(&a), nullptr);
    EXPECT_SOUND(&one, &other);
    EXPECT_EQ(KErrorStack::CodeAt(0), 516);
    EXPECT_EQ(KErrorStack::SeverityAt(0), 2);
    EXPECT_EQ(other.Remove(&a), nullptr);
    EXPECT_SOUND(&one, &other);
    // The stack was not cleared after the 516, so index 0 is the latest report.
    EXPECT_EQ(KErrorStack::CodeAt(0), 517);
    EXPECT_EQ(other.Remove(&b), nullptr);   // an unlinked element belongs to no chain
    EXPECT_EQ(one.Count(), 1);
    EXPECT_EQ(other.Count(), 0);
    KErrorStack::Clear();
    EXPECT_EQ(one.Append(nullptr), nullptr);
    EXPECT_EQ(KErrorStack::Top(), -1);   // null is refused without a report
    EXPECT_SOUND(&one, &other);
    EXPECT_EQ(one.Remove(nullptr), nullptr);
    EXPECT_SOUND(&one, &other);
    EXPECT_EQ(one.Remove(&a), &a);
    EXPECT_SOUND(&one, &other);
    EXPECT_EQ(one.Count(), 0);
}

TEST(KChain, OwnsItsElements)
{
    int deaths = 0;
    {
        KChain chain;
        for (int i = 0; i < 4; ++i) {
            chain.Append(new Item(i, &deaths));
            EXPECT_SOUND(&chain);
        }
        // One death comes from this delete and three from the chain's end, 4 in all. If the
        // element stayed linked, the chain would delete it again.
        delete chain.First();   // deleting an element unlinks it
        EXPECT_SOUND(&chain);
        EXPECT_EQ(chain.Count(), 3);
    }
    EXPECT_EQ(deaths, 4);
}

TEST(KDoubleLLItem, LinksAfterAndUnlinks)
{
    KDoubleLLItem head, a, b;
    // The head is an ordinary item. Linking after it pushes to the front: first head, a; then
    // head, b, a.
    a.LinkAfter(&head);
    b.LinkAfter(&head);   // the front of the list
    EXPECT_EQ(head.next, &b);
    EXPECT_EQ(b.next, &a);
    EXPECT_EQ(a.prev, &b);
    b.Unlink();
    EXPECT_EQ(head.next, &a);
    EXPECT_EQ(a.prev, &head);
    EXPECT_FALSE(b.IsLinked());
    b.Unlink();   // twice is harmless
    a.Unlink();
    EXPECT_EQ(head.next, nullptr);
}

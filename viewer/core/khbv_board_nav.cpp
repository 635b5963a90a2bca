// The board navigation: see khbv_board_nav.h.
#include "viewer/core/khbv_board_nav.h"

#include "foundation/k_error_stack.h"
#include "model/layout/klay_board_assy.h"
#include "model/layout/klay_database.h"
#include "model/layout/klay_dictionary.h"
#include "model/layout/klay_layout.h"
#include "model/layout/klay_prim_owner.h"
#include "model/layout/klay_prop_list.h"
#include "model/layout/ktech_layer.h"
#include "model/layout/ktech_tech.h"
#include "model/netlist/kpcb_board.h"
#include "model/netlist/kpcb_class_ids.h"
#include "model/netlist/kpcb_comp.h"
#include "model/netlist/kpcb_comp_term.h"
#include "model/netlist/kpcb_container.h"
#include "model/netlist/kpcb_sub_board.h"
#include "model/rules/krul_comp_map.h"
#include "model/rules/krul_container.h"

#include <cstring>

namespace {

// Walks the primitives or components of a main board and then of each board in the manager's
// assembly table, and answers which rule and destination apply to the current one. The table is
// built by OpenSubBoards, so that call has to come before a walk that should reach the sub-boards.
// An index_ below 0 means the main board; otherwise it is the table position. Both walks share
// index_, depth_, assembly_ and subBoard_, so starting one moves the board position of the other.
// The rule queries read that shared position together with item_ or component_, and so describe
// the last step taken.
constexpr std::int32_t kMsgWalkEnd = 21110;
constexpr std::int32_t kMsgEmptyIdentifier = 21107;
constexpr std::int32_t kMsgNoAssembly = 21108;

KpcbBoard* BoardOf(KlayDatabase* database)
{
    auto* root = database != nullptr ? dynamic_cast<KpcbContainer*>(database->GetBoardRoot()) : nullptr;
    return root != nullptr ? root->Board() : nullptr;
}

// The component a primitive's owner stands for: the component, or a terminal's component.
const KpcbComp* ComponentOf(const KlayLayoutPrim* item)
{
    KlayLayout* owner = item != nullptr ? item->Layout() : nullptr;
    if (auto* comp = dynamic_cast<KpcbComp*>(owner))
        return comp;
    auto* terminal = dynamic_cast<KpcbCompTerm*>(owner);
    return terminal != nullptr ? terminal->Comp() : nullptr;
}

}  // namespace

// The manager receives the second database whatever its kind; only one of kind 1 also serves as
// the rule source for the main board.
KhbvBoardNav::KhbvBoardNav(KlayDatabase* main, KlayDatabase* second)
    : manager_(std::make_unique<KhbvPnlMgr>(main, second)), main_(main)
{
    if (second != nullptr && second->GetKind() == 1)
        topRule_ = second;
}

KhbvBoardNav::~KhbvBoardNav() = default;

// When opening fails, the old ruleCheck_ stays and the table is not rebuilt.
int KhbvBoardNav::OpenSubBoards(int openArgument, int libraryMode, int requestedDepth, int ruleCheck)
{
    if (!manager_->OpenSubBoards(openArgument, libraryMode, requestedDepth, ruleCheck))
        return 0;
    ruleCheck_ = ruleCheck;
    manager_->BuildAssemblyTable();
    return 1;
}

int KhbvBoardNav::CloseSubBoards()
{
    return manager_->CloseAll();
}

const char* KhbvBoardNav::CurrentAssemblyId() const
{
    return index_ >= 0 ? manager_->AssemblyTable()[static_cast<std::size_t>(index_)].unqAsyID.Text() : nullptr;
}

KlayBoardAssy* KhbvBoardNav::AssemblyAt(int index) const
{
    const auto& table = manager_->AssemblyTable();
    return index >= 0 && index < static_cast<int>(table.size()) ? table[static_cast<std::size_t>(index)].boardAssy
                                                                 : nullptr;
}

// Pushes an error for an empty or unknown identifier, whereas DatabaseOf does its own lookup and
// pushes neither message.
KlayBoardAssy* KhbvBoardNav::FindAssembly(const char* identifier) const
{
    if (identifier == nullptr || *identifier == '\0') {
        KErrorStack::Push(kMsgEmptyIdentifier, KSeverityError);
        return nullptr;
    }
    const int index = manager_->IndexOfAssembly(identifier);
    if (index < 0) {
        KErrorStack::Push(kMsgNoAssembly, KSeverityError);
        return nullptr;
    }
    return AssemblyAt(index);
}

KpcbSubBoard* KhbvBoardNav::FindSubBoard(const char* identifier) const
{
    KlayBoardAssy* assembly = FindAssembly(identifier);
    return assembly != nullptr ? dynamic_cast<KpcbSubBoard*>(assembly->GetLinkedObject()) : nullptr;
}

KlayDatabase* KhbvBoardNav::DatabaseOf(const char* identifier) const
{
    // No identifier means the main board, so a caller that needs a sub-board has to rule out the
    // empty name first, as MapSubBoardLayerUp does.
    if (identifier == nullptr || *identifier == '\0')
        return main_;
    const int index = manager_->IndexOfAssembly(identifier);
    KlayBoardAssy* assembly = AssemblyAt(index);
    auto* record = assembly != nullptr ? dynamic_cast<KpcbSubBoard*>(assembly->GetLinkedObject()) : nullptr;
    return manager_->DatabaseOfSubBoard(record);
}

PkObject* KhbvBoardNav::MapSubBoardLayerUp(int layerClass, int index, const char* identifier) const
{
    if (identifier == nullptr || *identifier == '\0' || manager_->IndexOfAssembly(identifier) < 0)
        return nullptr;
    KlayDatabase* database = DatabaseOf(identifier);
    // The stack is read only from an opened database; a closed one gives null just like an unknown
    // layer class.
    KtechTech* stack = database != nullptr && database->IsOpened() ? KhbvLayerStack(database) : nullptr;
    if (stack == nullptr)
        return nullptr;
    KtechLayer* layer = layerClass == 1   ? stack->LayerAt(KtechCondList, index)
                        : layerClass == 2 ? stack->LayerAt(KtechNonCondList, index)
                        : layerClass == 3 ? stack->GetListItem(index)
                                          : nullptr;
    return layer != nullptr ? manager_->MapLayerUp(layer, identifier) : nullptr;
}

// The index must lie within the table, as it is not checked here. The four position fields change
// together, since the walks and rule queries combine them.
void KhbvBoardNav::EnterAssembly(int index)
{
    const KhbvAssemblyEntry& entry = manager_->AssemblyTable()[static_cast<std::size_t>(index)];
    index_ = index;
    depth_ = entry.depth;
    assembly_ = entry.boardAssy;
    subBoard_ = assembly_ != nullptr ? dynamic_cast<KpcbSubBoard*>(assembly_->GetLinkedObject()) : nullptr;
}

void KhbvBoardNav::EnterMainBoard()
{
    index_ = -1;
    depth_ = 0;
    assembly_ = nullptr;
    subBoard_ = nullptr;
}

// The group is remembered because the same one is passed to the manager for every sub-board. An
// empty or null group on the main board moves straight on to table entry 0.
KlayLayoutPrim* KhbvBoardNav::FirstItem(KlayPrimOwner* group)
{
    group_ = group;
    item_ = nullptr;
    EnterMainBoard();
    items_ = group != nullptr ? std::make_unique<KlayPrimOwnerIter>(group) : nullptr;
    item_ = items_ != nullptr ? items_->First() : nullptr;
    return item_ != nullptr ? item_ : NextAssemblyItem(0);
}

KlayLayoutPrim* KhbvBoardNav::NextItem()
{
    item_ = index_ < 0 ? (items_ != nullptr ? items_->Next() : nullptr) : manager_->NextInAssembly();
    // From the main board index_ is -1, so the search starts at entry 0; from entry 2 it goes on
    // at 3.
    return item_ != nullptr ? item_ : NextAssemblyItem(index_ + 1);
}

KlayLayoutPrim* KhbvBoardNav::NextAssemblyItem(int from)
{
    const auto& table = manager_->AssemblyTable();
    for (int i = from; i < static_cast<int>(table.size()); ++i) {
        // The entry is made current before the test, because the test reads the depth_ and
        // subBoard_ it sets. Panels at the maximum depth are passed over.
        EnterAssembly(i);
        if (depth_ == manager_->MaximumDepth() && KhbvPnlMgr::IsPanelSubBoard(subBoard_))
            continue;
        item_ = manager_->FirstInAssembly(i, group_);
        if (item_ != nullptr)
            return item_;
    }
    // The end of the walk is reported as a status and not as an error. index_ stays at the last
    // entry tried, so CurrentAssemblyId still names that board.
    KErrorStack::Push(kMsgWalkEnd, KSeverityStatus);
    item_ = nullptr;
    return nullptr;
}

KlayObject* KhbvBoardNav::FirstComponent()
{
    component_ = nullptr;
    EnterMainBoard();
    KpcbBoard* board = BoardOf(main_);
    components_ = std::make_unique<KlayDictIter>();
    if (board != nullptr)
        board->StartBoardComps(*components_);
    component_ = components_->Current();
    return component_ != nullptr ? component_ : NextAssemblyComponent(0);
}

KlayObject* KhbvBoardNav::NextComponent()
{
    // On the main board Next is called only while the iterator still has a current element, so an
    // exhausted iterator is not stepped again.
    if (index_ < 0)
        component_ = components_ != nullptr && components_->Current() != nullptr ? components_->Next() : nullptr;
    else
        component_ = manager_->NextComponent();
    return component_ != nullptr ? component_ : NextAssemblyComponent(index_ + 1);
}

KlayObject* KhbvBoardNav::NextAssemblyComponent(int from)
{
    const auto& table = manager_->AssemblyTable();
    for (int i = from; i < static_cast<int>(table.size()); ++i) {
        EnterAssembly(i);
        // Unlike the primitive walk, this one also skips entries without a sub-board record, since
        // the manager finds components by that record.
        if (subBoard_ == nullptr || (depth_ == manager_->MaximumDepth() && KhbvPnlMgr::IsPanelSubBoard(subBoard_)))
            continue;
        component_ = manager_->FirstComponentOfSubBoard(subBoard_);
        if (component_ != nullptr)
            return component_;
    }
    KErrorStack::Push(kMsgWalkEnd, KSeverityStatus);
    component_ = nullptr;
    return nullptr;
}

// Returns 1 even when nothing matches; a missing map, component or name shows only as a null rule.
int KhbvBoardNav::RuleOf(const KlayObject* component, KlayDatabase* rules, PkObject** rule) const
{
    auto* root = rules != nullptr ? dynamic_cast<KrulContainer*>(rules->GetRuleRoot()) : nullptr;
    KrulCompMap* map = root != nullptr ? root->GetCompMap() : nullptr;
    const auto* comp = dynamic_cast<const KpcbComp*>(component);
    *rule = map != nullptr && comp != nullptr ? map->FindByName(comp->Name()) : nullptr;
    return 1;
}

// The rule belongs to the component that owns the primitive, directly or through a terminal.
// Without a rule database or such a component the result is 0, which ForDestination passes on as
// "not for this destination".
int KhbvBoardNav::ItemRule(PkObject** rule) const
{
    *rule = nullptr;
    KlayDatabase* rules = index_ < 0 ? topRule_ : manager_->RuleDatabaseOfSubBoard(subBoard_);
    const KpcbComp* comp = ComponentOf(item_);
    if (item_ == nullptr || rules == nullptr || comp == nullptr)
        return 0;
    return RuleOf(comp, rules, rule);
}

int KhbvBoardNav::ComponentRule(PkObject** rule) const
{
    *rule = nullptr;
    if (component_ == nullptr)
        return 0;
    // A component without a rule database yields 1 and a null rule, so it counts for any
    // destination, where ItemRule would return 0. The last line does the same for sub-boards.
    if (index_ < 0 && topRule_ == nullptr)
        return 1;
    KlayDatabase* rules = index_ < 0 ? topRule_ : manager_->RuleDatabaseOfSubBoard(subBoard_);
    return rules != nullptr ? RuleOf(component_, rules, rule) : 1;
}

// Without a rule the caller's result decides. A rule without the property accepts every
// destination, while a property without text accepts none.
int KhbvBoardNav::ForDestination(int found, PkObject* rule, const char* text) const
{
    if (rule == nullptr)
        return found;
    auto* object = dynamic_cast<KlayObject*>(rule);
    const KlayPropEntry* destination = object != nullptr ? object->FindPropByName("destination") : nullptr;
    if (destination == nullptr)
        return 1;
    return destination->Text() != nullptr ? HasDestinationToken(text, destination->Text()) : 0;
}

int KhbvBoardNav::IsItemForDestination(const char* text) const
{
    // With rule checking off or no destination given the answer is 0, not "all destinations".
    if (ruleCheck_ == 0 || text == nullptr || *text == '\0')
        return 0;
    PkObject* rule = nullptr;
    return ForDestination(ItemRule(&rule), rule, text);
}

int KhbvBoardNav::IsComponentForDestination(const char* text) const
{
    if (ruleCheck_ == 0 || text == nullptr || *text == '\0')
        return 0;
    PkObject* rule = nullptr;
    return ForDestination(ComponentRule(&rule), rule, text);
}

// Compares whole words, case included, and only those at even positions: in "A x B y" the words A
// and B can match, x and y cannot. "AB" does not match "A", as the lengths must agree.
int KhbvBoardNav::HasDestinationToken(const char* text, const char* list)
{
    if (text == nullptr || list == nullptr)
        return 0;
    int word = 0;
    for (const char* start = list;; ++word) {
        // Each single space ends a word, so two in a row produce an empty word that takes up a
        // position: in "A  B" the B is word 2.
        const char* end = std::strchr(start, ' ');
        const std::size_t length = end != nullptr ? static_cast<std::size_t>(end - start) : std::strlen(start);
        if (word % 2 == 0 && length == std::strlen(text) && std::strncmp(start, text, length) == 0)
            return 1;
        if (end == nullptr)
            return 0;
        start = end + 1;
    }
}

// KhbvBoardNav: a board with its placed boards, or a panel with its boards, walked as one body of data.
// It owns the panel manager (khbv_pnl_mgr.h); its walks go through the primitives of one layer, or through
// the components, first of the main board and then of the board of every board assembly in table order,
// and it always knows which assembly the object it stands on comes from, so that the placement helpers
// (khbv_read_helpers.h) can move figures into the main board's coordinates.
//
// The end of every walk leaves code 21110 (severity 3) on the error stack; table access out of range 21113;
// assembly look-up 21107 (empty identifier) and 21108 (not found). These codes have no message text.
#pragma once

#include "viewer/core/khbv_pnl_mgr.h"

#include <memory>
#include <vector>

class KlayDictIter;
class KlayPrimOwnerIter;

class KhbvBoardNav {
public:
    KhbvBoardNav(KlayDatabase* main, KlayDatabase* second);
    ~KhbvBoardNav();
    KhbvBoardNav(const KhbvBoardNav&) = delete;
    KhbvBoardNav& operator=(const KhbvBoardNav&) = delete;

    // Opens the sub-boards with the layout model's checks on and builds the assembly table; 0 when the
    // panel manager could not open them.
    int OpenSubBoards(int openArgument, int libraryMode, int requestedDepth, int ruleCheck);
    int CloseSubBoards();
    KhbvPnlMgr& PanelManager() { return *manager_; }
    KlayDatabase* MainDatabase() const { return main_; }

    int SubBoardCount() const { return manager_->SubBoardCount(); }
    KlayDatabase* DatabaseAt(int index) const { return manager_->DatabaseAt(index); }
    KlayDatabase* RuleDatabaseAt(int index) const { return manager_->RuleDatabaseAt(index); }
    KpcbSubBoard* SubBoardAt(int index) const { return manager_->SubBoardAt(index); }

    KlayBoardAssy* CurrentAssembly() const { return assembly_; }
    KlayLayoutPrim* CurrentItem() const { return item_; }
    KlayObject* CurrentComponent() const { return component_; }
    // The current entry's unique identifier, null in the main board; its depth, 0 in the main board.
    const char* CurrentAssemblyId() const;
    int CurrentDepth() const { return depth_; }
    KlayBoardAssy* AssemblyAt(int index) const;
    void AssemblyChain(std::vector<int>& list, const char* identifier) const
    {
        manager_->AssemblyChain(list, identifier);
    }
    KlayBoardAssy* FindAssembly(const char* identifier) const;
    KpcbSubBoard* FindSubBoard(const char* identifier) const;
    // The main database for an empty identifier, else the identified assembly's board database.
    KlayDatabase* DatabaseOf(const char* identifier) const;
    // DatabaseOf(CurrentAssemblyId()), without a search in the main board.
    KlayDatabase* CurrentDatabase() const { return index_ < 0 ? main_ : DatabaseOf(CurrentAssemblyId()); }
    PkObject* MapLayerDown(PkObject* layer, const char* identifier) const
    {
        return manager_->MapLayerDown(layer, identifier);
    }
    // The layer of the identified assembly's board (class 1 conductive by index, 2 non-conductive by
    // index, 3 system slot) mapped up to the main board; null when any step fails.
    PkObject* MapSubBoardLayerUp(int layerClass, int index, const char* identifier) const;

    // Walks: the primitives of a layer group, then the components; each answers the new current object.
    KlayLayoutPrim* FirstItem(KlayPrimOwner* group);
    KlayLayoutPrim* NextItem();
    KlayObject* FirstComponent();
    KlayObject* NextComponent();

    // Rule checks of the "destination" property of a component's rule (rule check on).
    int ItemRule(PkObject** rule) const;
    int ComponentRule(PkObject** rule) const;
    int IsItemForDestination(const char* text) const;
    int IsComponentForDestination(const char* text) const;
    // Every other word of a blank-separated list, from the first, compared with the text.
    static int HasDestinationToken(const char* text, const char* list);

private:
    void EnterAssembly(int index);
    void EnterMainBoard();
    // Steps to the next assembly from `from` that yields a primitive of the walked group (items) or a
    // component (components); the answer, or null at the end (21110).
    KlayLayoutPrim* NextAssemblyItem(int from);
    KlayObject* NextAssemblyComponent(int from);
    int RuleOf(const KlayObject* component, KlayDatabase* rules, PkObject** rule) const;
    int ForDestination(int found, PkObject* rule, const char* text) const;

    std::unique_ptr<KhbvPnlMgr> manager_;
    KlayDatabase* main_;
    KlayDatabase* topRule_ = nullptr;
    int ruleCheck_ = 0;
    KlayPrimOwner* group_ = nullptr;
    KlayLayoutPrim* item_ = nullptr;
    std::unique_ptr<KlayPrimOwnerIter> items_;
    KlayBoardAssy* assembly_ = nullptr;
    KpcbSubBoard* subBoard_ = nullptr;
    KlayObject* component_ = nullptr;
    std::unique_ptr<KlayDictIter> components_;
    int depth_ = 0;
    int index_ = -1;
};

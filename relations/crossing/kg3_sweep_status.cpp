// The sweep status: the steps of one column in their order.
#include "relations/crossing/kg3_sweep_status.h"

#include <algorithm>
#include <cassert>

#include "relations/crossing/kg3_sort_unless_sorted.h"

Kg3SweepStatus::Kg3SweepStatus(Kg3EdgePool* pool, std::size_t edgeCount) : line_(pool, edgeCount) {}

void Kg3SweepStatus::BeginColumn(std::int32_t x, const std::vector<Kg3SweepEdge*>& columnEdges)
{
    Kg3ColumnWork& column = line_.column;
    line_.x = x;
    // The edges that may bound the result on this column (the vertical ones and those ending here) have
    // their source curves fetched now: the output takes the curves' marks when the column ends.
    for (Kg3SweepEdge* e : columnEdges) {
        if (e->IsDegenerate()) {
            line_.pool->Free(e);
        } else if (e->IsVertical()) {
            __builtin_prefetch(e->curve);
            column.vertical.push_back(e);
        } else {
            column.pending.push_back(e);
        }
    }
    // The column points are known before the left order is looked at: the ends of vertical and starting
    // edges, and the right ends of the edges ending here (kept by right x in a queue).
    column.actions.clear();
    line_.active.TakeEndingAt(x, [&column, &order = line_.leftOrder](Kg3SweepEdge* e) {
        __builtin_prefetch(e->curve);
        column.hot.Add(e->Right());
        column.actions.push_back(order.SlotOf(*e));
    });
    cuts_.CollectColumnPoints();
    line_.steep.ListFromHere(x);
    assert(line_.leftOrder.Matches(line_.active.List()));
    // In slot order of the left order (the active list, kept as an array between columns), the slots to act
    // on: the edges ending here leave the list (their neighbours become new to each other); edges passing
    // through the cell of a column point are cut there and placed again with the new edges, so that the
    // list holds only edges that keep their order across the column when the new ones are placed.
    cuts_.AddPassingNear(column.hot.Points());
    Kg3SortUnlessSorted(column.actions.begin(), column.actions.end());
    column.actions.erase(std::unique(column.actions.begin(), column.actions.end()), column.actions.end());
    for (const std::size_t slot : column.actions) {
        Kg3SweepEdge* e = line_.leftOrder.Edge(slot);
        if (line_.leftOrder.Key(slot).rightX == x) {
            if (Kg3SweepEdge* near = e->prev ? e->prev : e->next)
                column.endHints.emplace_back(e->Right(), near);
            line_.Retire(e, slot);
        } else {
            cuts_.CutPassing(e, slot);
        }
    }
    line_.PlacePending();
}

// Rounds until no new column point appears: edges passing through the cell of a column point are cut
// there and take their place among the edges starting here by the exact order (an edge may have crossed
// a neighbour inside the cell unseen, when coincident edges kept the two apart); then new neighbours are
// tested, which may add crossing points on the column (a level line crossed on its own line alone is cut
// at once, without a round). Last, the edges starting or ending here are cut at the column points they
// meet (the vertical ones are cut as they are classified).
void Kg3SweepStatus::ProcessColumn(std::vector<Kg3SweepEdge*>* requeue)
{
    Kg3ColumnWork& column = line_.column;
    for (;;) {
        column.levelCrossings.clear();
        crossingTests_.TestNeighbours(requeue);
        crossingTests_.WalkBundles();
        crossingTests_.TestColumnCrossings();
        if (!column.levelCrossings.empty())
            cuts_.CutLevelCrossings();
        if (!column.hot.HasNewPoints())
            break;   // no point came: the points are as settled, and nothing is new (most columns' last round)
        column.hot.SettleRound(&column.added, &column.fresh);
        if (column.fresh.empty())
            break;
        line_.ClearChanged();
        cuts_.SplitPassing(column.added, column.fresh);
        line_.PlacePending();
    }
    cuts_.SplitTouching();
}

// The change marks go, the steep edges the column has passed leave their list, and the ending slots are put
// in slot order, each once, as the classifier and then EndColumn read them.
void Kg3SweepStatus::EndRounds()
{
    line_.ClearChanged();
    line_.steep.DropPassed(line_.x);
    line_.SortEndingSlots();
}

void Kg3SweepStatus::Classify(Kg3EdgeList* boundary)
{
    EndRounds();
    std::vector<Kg3SweepEdge*>& kept = line_.column.kept;
    kept.clear();
    classifier_.Classify(&kept);
    for (Kg3SweepEdge* e : kept)
        boundary->PushBack(e);
    line_.EndColumn();
}

void Kg3SweepStatus::WindingRange(int* lo, int* hi)
{
    EndRounds();
    classifier_.WindingRange(lo, hi);
    line_.EndColumn();
}

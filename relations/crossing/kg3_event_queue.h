// The sweep's event queue: the columns (x coordinates where something happens) in increasing order, each
// with the edges that start there sorted by their left y. It is built once from the region's loops with
// one sort (a column at every curve end point) and grows only by the right-hand parts of cut edges, which
// go into a heap; a column's edges are the sorted entries and the heap entries of its x, merged by y.
// The edges of the sorted entries are made from their curves as their column is taken, so that the pool
// holds only the edges the sweep is working with.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/kg3_curve_list.h"
#include "relations/crossing/kg3_kept_buffers.h"
#include "relations/crossing/kg3_radix_sort.h"
#include "relations/crossing/kg3_sweep_edge.h"

class Kg3EventQueue {
public:
    // Edges for every curve of the positive loops (sign 0) and then the negative loops (sign 1), the loops
    // numbered from 0; curves whose start equals their end are skipped.
    Kg3EventQueue(const Kg3LoopList& positive, const Kg3LoopList& negative, Kg3EdgePool* pool);
    Kg3EventQueue(const Kg3EventQueue&) = delete;
    Kg3EventQueue& operator=(const Kg3EventQueue&) = delete;

    std::size_t EdgeCount() const { return sorted_.size(); }   // the edges it is built with
    bool IsEmpty() const;
    std::int32_t NextX() const;   // the next column (the queue must not be empty)
    // Removes the next column and appends its edges to out, by ascending left y (an edge queued later
    // comes before an earlier one of equal left y). Answers the column's x.
    std::int32_t PopColumn(std::vector<Kg3SweepEdge*>* out);
    void Insert(Kg3SweepEdge* e);   // a right-hand part, queued at its left x

private:
    struct Queued {
        std::int32_t x, y;
        std::int64_t order;        // later insertions get smaller values: they sort first on equal y
        Kg3SweepEdge* edge;
    };
    // The heap's order (inline: every push and pop compares through it).
    struct LaterOrder {
        bool operator()(const Queued& a, const Queued& b) const
        {
            if (a.x != b.x)
                return a.x > b.x;
            if (a.y != b.y)
                return a.y > b.y;
            return a.order > b.order;
        }
    };

    // A curve an edge is made from, with what the sort of the edges reads of it.
    struct Source {
        const Kg3Curve* curve;
        std::int32_t loop, sign;
        KgeoPoint left;        // the edge's left end
        std::int32_t rightX;
    };
    // The arrays below, kept with the thread between operations (kg3_kept_buffers.h).
    struct Arrays {
        std::vector<Source> sources;
        std::vector<Kg3SortKey> lefts, rights, scratch;   // the constructor's sorts; lefts stays as the sorted run
        std::vector<std::int32_t> columns;
        std::vector<Queued> heap;
        std::vector<Kg3SweepEdge*> merged;
        void Recycle();
    };
    Kg3Kept<Arrays> arrays_;
    Kg3EdgePool* pool_;
    std::vector<Source>& sources_ = arrays_->sources;
    // The sources of the initial edges by left x, left y (an index into sources_ each), made into edges
    // from nextSorted_ on as their columns come.
    std::vector<Kg3SortKey>& sorted_ = arrays_->lefts;
    std::size_t nextSorted_ = 0;
    std::vector<std::int32_t>& columns_ = arrays_->columns;   // every curve end x, ascending, unique
    std::size_t nextColumn_ = 0;
    std::vector<Queued>& heap_ = arrays_->heap;               // min-heap of the re-queued parts
    std::int64_t insertions_ = 0;
    std::vector<Kg3SweepEdge*>& merged_ = arrays_->merged;   // PopColumn's merge of the two runs
};

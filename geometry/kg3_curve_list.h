// Kg3CurveList: one loop of region curves, a singly linked list of curve pointers. The list holds nodes
// {next, curve}, allocated one by one; it owns its nodes but not its curves, except that DeleteItems and
// Clear delete the curves too. Also here: the point-in-loop test and the monotone split of a loop's arcs.
//
// The list's front node stands before the head, so "link after the front" is "link at the head" and an
// empty list's tail is the front node itself: every insertion is a link after some node.
#pragma once

#include <vector>

#include "geometry/kg3_curve.h"

struct Kg3CurveNode {
    Kg3CurveNode* next = nullptr;
    Kg3Curve* curve = nullptr;
};

class Kg3CurveList;

struct Kg3CurveIterator {
    const Kg3CurveList* list = nullptr;
    Kg3CurveNode* node = nullptr;

    bool AtEnd() const { return node == nullptr; }
    Kg3Curve* Curve() const { return node->curve; }
    void Next() { node = node->next; }
};

class Kg3CurveList {
public:
    Kg3CurveList() = default;
    Kg3CurveList(const Kg3CurveList&) = delete;
    Kg3CurveList& operator=(const Kg3CurveList&) = delete;
    ~Kg3CurveList();                     // frees the nodes, never the curves

    Kg3CurveIterator Begin() const { return {this, front_.next}; }
    Kg3CurveNode* Head() const { return front_.next; }
    Kg3CurveNode* LastNode() const { return IsEmpty() ? nullptr : tail_; }
    bool IsEmpty() const { return front_.next == nullptr; }
    int Count() const;

    void Append(Kg3Curve* curve);                       // in a new node at the tail
    void AppendNode(Kg3CurveNode* node);                // links an existing node at the tail
    void PrependNode(Kg3CurveNode* node);               // links at the head
    // Links before the given node (found by walking from the front); a null given node links at the tail,
    // one that is not in the list links nothing.
    void InsertNodeBefore(Kg3CurveNode* given, Kg3CurveNode* node);
    void RemoveNode(Kg3CurveNode* node);                // unlinks it (next becomes null); absent: no change
    void DeleteItems();                                 // deletes every curve, keeps the nodes
    void Clear();                                       // deletes the curves and the nodes
    void TakeAll(Kg3CurveList* other);                  // moves the other list's curves to the tail

    int IsChained() const;     // 1 for a closed chain: each curve starts where the previous one ends
    void Reverse();            // reverses the order and every curve
    void SplitArcsMonotone();  // replaces each arc by its monotone pieces
    // 1 inside, -1 outside, 0 on the loop (exact).
    int ContainsPoint(const KgeoPoint& p) const;

private:
    void LinkAfter(Kg3CurveNode* before, Kg3CurveNode* node);
    Kg3CurveNode* PredecessorOf(Kg3CurveNode* node);    // null when node is not in the list

    Kg3CurveNode front_;             // front_.next is the head
    Kg3CurveNode* tail_ = &front_;   // the last node, or the front node when the list is empty
};

// Walks the loop from the iterator and collects the curves that the vertical ray upward from the point
// crosses. Answers 0 (stopping early) when the point lies on the loop, else 1.
int Kg3LoopWinding(const KgeoPoint& p, Kg3CurveIterator it, std::vector<const Kg3Curve*>* crossed);
// Sum over the collected curves of +1 for a curve running to smaller x, -1 for one running to larger x.
int Kg3LoopDirectionSum(const std::vector<const Kg3Curve*>& crossed);

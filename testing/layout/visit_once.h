// TstVisitOnce: the worklist of a walk over objects that name each other. Every object is visited once,
// however many objects name it, so loops in the references of a damaged file end.
#pragma once

#include "model/layout/klay_ref.h"
#include "objectdb/pk_object.h"

#include <set>
#include <vector>

class TstVisitOnce {
public:
    void Push(PkObject* object)
    {
        if (object && m_seen.insert(object).second)
            m_pending.push_back(object);
    }
    void Push(const KlayRef& ref) { Push(ref.Get()); }

    // Visits what is pending, and what the visits push, until nothing is; the number of objects visited.
    template <class Visit>
    int Run(Visit visit)
    {
        int visited = 0;
        while (!m_pending.empty()) {
            PkObject* object = m_pending.back();
            m_pending.pop_back();
            visit(object);
            ++visited;
        }
        return visited;
    }

private:
    std::set<PkObject*> m_seen;
    std::vector<PkObject*> m_pending;
};

// KtkElement: a node of the toolkit's object tree. Windows, panels, widgets, menus, timers, cursors, status
// panes, stroke recognisers and the style database's nodes are all elements: a parent with an ordered list
// of children, kept by intrusive links. Deleting an element unlinks it and deletes its whole subtree.
// A class that is also an event receiver carries the element as its second base; links point at the
// element part and AsObject() converts back to the toolkit object (null for plain elements).
#pragma once

class KtkObjectBase;

class KtkElement {
public:
    KtkElement() = default;
    virtual ~KtkElement();
    KtkElement(const KtkElement&) = delete;
    KtkElement& operator=(const KtkElement&) = delete;

    // 1 when e is a child or a deeper descendant.
    virtual int Contains(const KtkElement* e) const;
    // Deletes the descendant e; 0 when e is null or not inside this element.
    virtual int RemoveDescendant(KtkElement* e);
    // Leaves the parent and the siblings; the children stay. The answer is used by objects (their peer's
    // re-parenting answer); plain elements answer 0.
    virtual int Unlink();
    virtual void DeleteSelf() { delete this; }
    virtual KtkObjectBase* AsObject() { return nullptr; }

    void AppendChild(KtkElement* e);
    // Inserts e before the child at position; a negative position or one at or past the end appends.
    void InsertChild(KtkElement* e, int position);

    KtkElement* GetNext() const { return next_; }
    KtkElement* GetPrevious() const { return previous_; }
    KtkElement* GetParent() const { return parent_; }
    KtkElement* GetFirstChild() const { return firstChild_; }
    KtkElement* GetLastChild() const { return lastChild_; }
    void SetNext(KtkElement* e) { next_ = e; }
    void SetPrevious(KtkElement* e) { previous_ = e; }
    void SetParent(KtkElement* e) { parent_ = e; }
    void SetFirstChild(KtkElement* e) { firstChild_ = e; }
    void SetLastChild(KtkElement* e) { lastChild_ = e; }
    void Clear() { lastChild_ = parent_ = next_ = previous_ = firstChild_ = nullptr; }

    int ChildCount() const;
    KtkElement* ChildAt(int index) const;     // null outside 0..count-1
    int IndexOfChild(const KtkElement* e) const;   // -1 when e is not a child

protected:
    // Detaches from the parent and siblings; clears the own links when clearLinks is set.
    void detachLinks(bool clearLinks);

private:
    KtkElement* lastChild_ = nullptr;
    KtkElement* parent_ = nullptr;
    KtkElement* next_ = nullptr;
    KtkElement* previous_ = nullptr;
    KtkElement* firstChild_ = nullptr;
};

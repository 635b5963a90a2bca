// The toolkit object tree's links: append, insert, unlink, containment and subtree deletion.
#include "toolkit/ktk_element.h"

// Maintains a tree whose parent, sibling and child links live in the nodes themselves, so no
// separate list has to be kept in step. Inserting first takes a node out of its old parent, and
// destruction takes it out of its neighbours and then deletes its children through DeleteSelf.
// Removal and destruction share detachLinks, which repairs the links around a node. A parent
// therefore owns its children until they are unlinked.
KtkElement::~KtkElement()
{
    detachLinks(false);
    KtkElement* child = firstChild_;
    while (child) {
        // The next sibling is read first, because DeleteSelf may free the child together with its
        // links.
        KtkElement* following = child->next_;
        child->DeleteSelf();
        child = following;
    }
}

// Searches depth first and starts with the children, so an element does not contain itself.
int KtkElement::Contains(const KtkElement* e) const
{
    for (KtkElement* c = firstChild_; c; c = c->next_) {
        if (c == e || c->Contains(e))
            return 1;
    }
    return 0;
}

int KtkElement::RemoveDescendant(KtkElement* e)
{
    if (!e || !Contains(e))
        return 0;
    // The destructor does the unlinking, so no separate Unlink is needed here.
    e->DeleteSelf();
    return 1;
}

void KtkElement::detachLinks(bool clearLinks)
{
    if (parent_) {
        if (parent_->firstChild_ == this)
            parent_->firstChild_ = next_;
        if (parent_->lastChild_ == this)
            parent_->lastChild_ = previous_;
    }
    // Siblings are repaired even without a parent, which lets parentless chains such as the
    // canvas's stroke recognisers use the same code.
    if (previous_)
        previous_->next_ = next_;
    if (next_)
        next_->previous_ = previous_;
    if (clearLinks)
        parent_ = previous_ = next_ = nullptr;
}

int KtkElement::Unlink()
{
    detachLinks(true);
    return 0;
}

void KtkElement::AppendChild(KtkElement* e)
{
    // Unlinking comes before lastChild_ is read, so appending a node already in this list moves it
    // to the end. A node without a parent is expected to have null sibling links. e must not be
    // null.
    if (e->parent_)
        e->Unlink();
    e->parent_ = this;
    if (lastChild_) {
        lastChild_->next_ = e;
        e->previous_ = lastChild_;
    } else {
        firstChild_ = e;
    }
    lastChild_ = e;
}

void KtkElement::InsertChild(KtkElement* e, int position)
{
    if (e->parent_)
        e->Unlink();
    // The position is counted after e has left its old place. With children A, B, C, inserting A
    // at 1 finds C in the remaining B, C and gives B, A, C.
    KtkElement* p = position >= 0 ? ChildAt(position) : nullptr;
    if (!p) {
        AppendChild(e);
        return;
    }
    e->parent_ = this;
    if (firstChild_ == p)
        firstChild_ = e;
    if (p->previous_) {
        p->previous_->next_ = e;
        e->previous_ = p->previous_;
    }
    p->previous_ = e;
    e->next_ = p;
}

int KtkElement::ChildCount() const
{
    int n = 0;
    for (KtkElement* c = firstChild_; c; c = c->next_)
        ++n;
    return n;
}

KtkElement* KtkElement::ChildAt(int index) const
{
    if (index < 0)
        return nullptr;
    KtkElement* c = firstChild_;
    for (; c && index > 0; c = c->next_)
        --index;
    return c;
}

int KtkElement::IndexOfChild(const KtkElement* e) const
{
    int i = 0;
    for (KtkElement* c = firstChild_; c; c = c->next_, ++i) {
        if (c == e)
            return i;
    }
    return -1;
}

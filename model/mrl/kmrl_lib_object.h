// KmrlLibObject: the two operations that the manufacturing library adds to the layout object, for the
// apertures, tools, tool tables, machine specifications and NC formats (not for the root, the library, lines,
// processes or panel specifications). A class that has them derives from this beside its persistent base.
//
//   CloneInto(target)   a copy in the database of `target` (any object of that database), built by the
//                       class's constructor for new objects from this object's name and given the members
//                       one by one, each checked as the class says (a refused one is reported and the copy
//                       keeps its default); marked modified and linked into nothing. Null when the database
//                       has no room (some classes post a message then).
//   DeleteDependants    deletes the objects the entry owns (only the tool tables own any); answers 1.
//
// The four abstract bases (apertures, tool tables, machine specifications, formats) are registered and can
// be loaded although nothing makes them: for them CloneInto makes no copy and DeleteDependants deletes
// nothing.
#pragma once

#include "foundation/k_error_stack.h"
#include "model/params/kpara_owned.h"
#include "objectdb/pk_exception.h"

#include <cstdint>

class PkDatabase;
class PkObject;

class KmrlLibObject {
public:
    virtual PkObject* CloneInto(const PkObject* target) const = 0;
    virtual int DeleteDependants() = 0;

protected:
    ~KmrlLibObject() = default;
};

// The open database that a copy goes to: the one whose index the target's handle carries; null for a null
// target or a closed database.
PkDatabase* KmrlTargetDatabase(const PkObject* target);

// Copies a member that the check accepts; otherwise reports the message and leaves the copy's value.
template <class T>
void KmrlCopyChecked(T& to, T from, bool accepted, std::int32_t message)
{
    if (accepted)
        to = from;
    else
        KReportError(message);
}

// Marks an object whose deleting operation runs (DeleteDependants, DeleteContents, DeleteProcesses, a
// deleting destructor) for as long as the scope lives. The lists of a damaged file may name their owner or
// an owner further up; the deletions below pass over marked objects, so no operation deletes the object it
// runs on. The mark is also the one that the parameter family's deletions honour (kpara_owned.h).
class KmrlDeletionScope {
public:
    explicit KmrlDeletionScope(const PkObject* object);
    ~KmrlDeletionScope();
    KmrlDeletionScope(const KmrlDeletionScope&) = delete;
    KmrlDeletionScope& operator=(const KmrlDeletionScope&) = delete;

    static bool IsMarked(const PkObject* object);

private:
    const PkObject* m_object;
    KparaOwnerDeletion m_deletion;
};

// Runs the deletion steps of a destructor with its object marked. A PkException (damaged data, or a change
// refused outside a transaction while transactions are checked) ends the steps and leaves what remains:
// the store records it, and nothing is thrown out of the destructor.
template <class Steps>
void KmrlDeleting(const PkObject* object, Steps steps) noexcept
{
    KmrlDeletionScope running(object);
    try {
        steps();
    } catch (const PkException&) {
        // Recorded by the store.
    }
}

// Deletes a listed object of the family after what it owns (DeleteDependants, then its deleting
// destructor). Nothing for null or for a marked object; an object outside the family is damaged data of the
// holder (PkException).
void KmrlDeleteWithDependants(PkObject* object, const PkObject* holder);
// Deletes a listed object through its deleting destructor; nothing for null or for a marked object.
void KmrlDeleteListed(PkObject* object);

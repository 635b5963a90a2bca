// KlayIDObject: a named layout object kept in a name dictionary (klay_dictionary.h), with a status stamp and
// with its properties stored in a separate property object (KlayPropObject). An abstract base: subclasses
// say which dictionary holds them. Stored after the object header (the inherited property list is not
// stored here):
//
//   i32 property object identifier (-1: none); status stamp (12 bytes, klay_status_stamp.h);
//   name (store string); reference to the successor in the dictionary bucket (-1: none)
//
// Its property list is the property object's list, loaded on first access; without a property object it
// is the object's own list, which is never stored.
#pragma once

#include "model/layout/klay_prop_owner.h"
#include "model/layout/klay_ref.h"
#include "model/layout/klay_status_stamp.h"
#include "objectdb/pk_string.h"

class KlayDictionary;
class KlayPropObject;

class KlayIDObject : public KlayPropOwner {
public:
    // A new object with a name, no property object and a stamp that was never set.
    explicit KlayIDObject(const char* name);
    explicit KlayIDObject(PkArchive& archive);
    // Deletes the property object.
    ~KlayIDObject() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    KlayPropList* GetPropList() override;
    KlayPropList* GetMutablePropList() override { return GetPropList(); }
    void SetDictNext(KlayObject* next) override;
    KlayObject* GetDictNext() override;
    const char* GetDictName() override { return m_name.Text(); }

    // Virtual operations added after those of KlayObject, in this order.
    // Renames the object in its dictionary: 1, or 0 after pushing 20002 when another object has the name
    // (20001, severity 4, when the dictionary refuses the change).
    virtual int Rename(const char* name);
    virtual int Touch() { return m_stamp.Touch(); }
    virtual int HasStamp() const { return m_stamp.Created() != -1 ? 1 : 0; }
    // A pair of 16-bit codes that some subclasses store; the base keeps none.
    virtual void SetFirstCode(std::int16_t) {}
    virtual std::int16_t GetFirstCode() const { return 0; }
    virtual void SetSecondCode(std::int16_t) {}
    virtual std::int16_t GetSecondCode() const { return 0; }
    // The dictionary that holds the object; none in the base.
    virtual KlayDictionary* GetDictionary() { return nullptr; }
    virtual const char* TypeTag() const { return "ss_idobject"; }

    const char* Name() const { return m_name.Text(); }
    KlayStatusStamp& Stamp() { return m_stamp; }
    // The property object, loaded on demand; null when there is none.
    KlayPropObject* PropertyObject() const;
    // Makes a property object the store of this object's properties.
    void SetPropertyObject(KlayPropObject* object);

private:
    KlayRef m_propObject;
    KlayStatusStamp m_stamp;
    PkString m_name;
    KlayRef m_dictNext;
};

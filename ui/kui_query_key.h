// The keys of the session's object registry: a name and a number. KuiQueryKey holds them; KuiQueryObjKey
// reads them from a registered object each time it is asked (its RegistryName and RegistryNumber), so an
// entry follows its object's name. An object whose name changes after registration is found under the new
// name only when the new name hashes to the same bucket.
#pragma once

#include "ui/kui_base.h"
#include "ui/kui_hash_map.h"

class KuiQueryKey {
public:
    KuiQueryKey() = default;
    KuiQueryKey(const char* text, int number) : key_(text), number_(number) {}
    virtual ~KuiQueryKey() = default;
    KuiQueryKey(const KuiQueryKey&) = default;
    KuiQueryKey& operator=(const KuiQueryKey&) = default;

    virtual const KuiNameKey& Key() const { return key_; }
    virtual int Number() const { return number_; }

    std::uint32_t Hash() const { return Key().Hash(); }
    bool operator==(const KuiQueryKey& other) const { return Number() == other.Number() && Key() == other.Key(); }

protected:
    mutable KuiNameKey key_;
    mutable int number_ = 0;
};

class KuiQueryObjKey : public KuiQueryKey {
public:
    KuiQueryObjKey() = default;
    explicit KuiQueryObjKey(const KuiBase* object) : object_(object) {}
    KuiQueryObjKey(const char* text, int number) : KuiQueryKey(text, number) {}

    // With an object, the name key and the number are first taken again from the object.
    const KuiNameKey& Key() const override
    {
        if (object_)
            key_ = KuiNameKey(object_->RegistryName());
        return key_;
    }
    int Number() const override
    {
        if (object_)
            number_ = object_->RegistryNumber();
        return number_;
    }
    const KuiBase* Object() const { return object_; }

private:
    const KuiBase* object_ = nullptr;   // not referenced
};

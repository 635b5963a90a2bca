// KuiHashMap: the chained hash map of every table of the UI layer (styles, attribute declarations, the
// lookup cache, timers, the object registry, key bindings). The bucket count is fixed at construction:
// 32, doubled until it reaches the requested size; the bucket of a key is its hash AND (count - 1).
// Insert puts a new entry at the head of its chain without looking for an equal key, so the newest entry
// of a key is found first. The map owns its entries, never the values.
//
// A key type gives Hash() and operator==. KuiNameKey is the key of the name-keyed tables: a borrowed text
// pointer (it points into the name held by the value it indexes) and the text's hash.
#pragma once

#include "ui/kui_str_hash.h"

#include <cstdint>
#include <cstring>
#include <vector>

struct KuiNameKey {
    KuiNameKey() = default;
    explicit KuiNameKey(const char* t) : text(t), hash(KuiStrHash(t)) {}

    std::uint32_t Hash() const { return hash; }
    // Equal hashes and equal texts; a null text equals only a null text.
    bool operator==(const KuiNameKey& other) const
    {
        if (hash != other.hash)
            return false;
        if (!text || !other.text)
            return text == other.text;
        return std::strcmp(text, other.text) == 0;
    }

    const char* text = nullptr;
    std::uint32_t hash = 0;
};

template <class Key, class Value>
class KuiHashMap {
public:
    explicit KuiHashMap(int requestedSize)
    {
        std::size_t count = 32;
        while (count < static_cast<std::size_t>(requestedSize > 0 ? requestedSize : 0))
            count *= 2;
        buckets_.assign(count, nullptr);
    }
    ~KuiHashMap() { Clear(); }
    KuiHashMap(const KuiHashMap&) = delete;
    KuiHashMap& operator=(const KuiHashMap&) = delete;

    int BucketCount() const { return static_cast<int>(buckets_.size()); }

    void Insert(const Key& key, Value value)
    {
        Entry*& head = bucket(key);
        head = new Entry{key, value, head};
    }
    // 1 and the value of the newest equal entry, else 0.
    int Find(const Key& key, Value* value) const
    {
        for (Entry* e = buckets_[index(key)]; e; e = e->next) {
            if (e->key == key) {
                if (value)
                    *value = e->value;
                return 1;
            }
        }
        return 0;
    }
    // Unlinks the newest equal entry and gives its value; 1, or 0 when there is none.
    int Take(const Key& key, Value* value)
    {
        for (Entry** link = &bucket(key); *link; link = &(*link)->next) {
            if ((*link)->key == key) {
                Entry* gone = *link;
                *link = gone->next;
                if (value)
                    *value = gone->value;
                delete gone;
                return 1;
            }
        }
        return 0;
    }
    void Remove(const Key& key) { Take(key, nullptr); }
    // Frees every entry (the values are the caller's).
    void Clear()
    {
        for (Entry*& head : buckets_) {
            while (head) {
                Entry* gone = head;
                head = gone->next;
                delete gone;
            }
        }
    }
    // Calls visit(key, value) for every entry, bucket by bucket, each chain from its head. The visitor
    // must not change the map.
    template <class Visit>
    void ForEach(Visit visit) const
    {
        for (Entry* head : buckets_) {
            for (Entry* e = head; e; e = e->next)
                visit(e->key, e->value);
        }
    }

private:
    struct Entry {
        Key key;
        Value value;
        Entry* next;
    };
    std::size_t index(const Key& key) const { return key.Hash() & (buckets_.size() - 1); }
    Entry*& bucket(const Key& key) { return buckets_[index(key)]; }

    std::vector<Entry*> buckets_;
};

// The key of tables indexed by an object's address (the address itself is the hash).
struct KuiAddressKey {
    explicit KuiAddressKey(const void* a) : address(a) {}
    std::uint32_t Hash() const { return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(address)); }
    bool operator==(const KuiAddressKey& other) const { return address == other.address; }
    const void* address;
};

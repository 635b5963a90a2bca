// DesignDbBuilder: writes a database file through the object store for tests, fuzz seeds, benchmarks and
// the demo designs. It creates (replacing) the file, stores objects of registered classes through their
// own write operations, adds roots (the store itself only reads them), chooses the format version written
// into object words, and places raw object images of any class and version, for the older layouts that
// the classes read but no longer write. Families of design classes add their own helpers on top of it.
//
//   DesignDbBuilder b(path, classes);           // the database is open, empty
//   auto* r = b.Create<TstRecord>(7, "net");    // new object, stored at the next Flush or Close
//   b.AddRoot("KR0", r);
//   b.PlaceImage(TstLeaf::kClassId, 900, BeBytes().U32(5));   // an image as version 900 wrote it
//   b.Close();
#pragma once

#include "objectdb/pk_database.h"
#include "objectdb/pk_object.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class DesignDbBuilder {
public:
    static constexpr std::int32_t kCurrentVersion = 1201;

    // Creates the file at `path` (an existing file is replaced) on the given class table. IsOpen tells
    // whether that worked (else the store's last error says why).
    DesignDbBuilder(const std::string& path, PkClassTable* classes, std::int32_t writeVersion = kCurrentVersion);
    ~DesignDbBuilder();
    DesignDbBuilder(const DesignDbBuilder&) = delete;
    DesignDbBuilder& operator=(const DesignDbBuilder&) = delete;

    bool IsOpen() const { return m_database.IsOpen(); }
    PkDatabase& Database() { return m_database; }

    // A new object of class X in the database, built by X's constructor for new objects.
    template <class X, class... Args>
    X* Create(Args&&... args)
    {
        return new (&m_database) X(std::forward<Args>(args)...);
    }
    // Adds a root (or moves an existing root of that name) to an object; null gives the root identifier -1.
    void AddRoot(const char* name, const PkObject* object);
    void AddRoot(const char* name, std::int32_t id);
    // Stores an image of a class and version: the object word, then `fields` as they are. Returns the new
    // object's identifier (-1 when the database is not open). The image is in the file at once; the
    // directory records it at the next write.
    std::int32_t PlaceImage(std::int32_t classId, std::int32_t version, const std::vector<std::uint8_t>& fields);
    // The version written into the object words of the objects stored from now on.
    void SetWriteVersion(std::int32_t version) { m_writeVersion = version; }

    // Writes every new or changed object and the directory with the builder's write version.
    bool Flush();
    bool Close();

private:
    template <class Step>
    bool WithWriteVersion(Step step);

    PkDatabase m_database;
    std::int32_t m_writeVersion;
};

// LayoutDbBuilder: the design-database builder (design_db_builder.h) taught the core classes of a layout
// database, so tests, fuzz seeds and benchmarks write small board, panel and footprint-library databases:
// the header (KR18), the status record (KR1), the user name and user property name tables (KR3, KR2),
// containers at the family roots, name dictionaries of named objects and their property objects.
//
//   LayoutDbBuilder b(path, classes);          // classes: TstRegisterLayoutClasses
//   b.AddUserNames({"alice"});                 // before a stamped status record
//   b.AddHeader(KlayKindBoard);
//   b.AddStatus(true);
//   auto* d = b.AddDictionary(7, KlayRootLibrary);
//   b.AddNamed(d, "R1")->SetValueProp(31, 5);  // with a property object
//   b.Close();
//
// TstWriteLayoutDatabase writes a whole small database of a kind in one call, for the header cases of the
// open protocol (wrong kind, version, precision).
#pragma once

#include "model/layout/klay_dictionary.h"
#include "model/layout/klay_header.h"
#include "model/layout/klay_id_object.h"
#include "model/layout/klay_ref.h"
#include "testing/design_db_builder.h"

#include <cstdint>
#include <string>
#include <vector>

class KlayContainer;
class KlayDBStatus;
class KlayStringTbl;
class KlayUserNameTbl;

// A named object for tests (class 30101): a KlayIDObject that stores a reference to its dictionary.
//   stored after the KlayIDObject part: reference to the dictionary (-1: none)
class TstNamedObject : public KlayIDObject {
    PK_PERSISTENT_CLASS(TstNamedObject, 30101)

public:
    TstNamedObject(const char* name, KlayDictionary* dictionary);
    explicit TstNamedObject(PkArchive& archive);

    void Write(PkArchive& archive) override;
    KlayDictionary* GetDictionary() override { return m_dictionary.GetAs<KlayDictionary>(); }

private:
    KlayRef m_dictionary;
};

// The layout core, logical-board, layout, parameter, rule and panel classes and the test classes.
void TstRegisterLayoutClasses(PkClassTable* table);

class LayoutDbBuilder {
public:
    LayoutDbBuilder(const std::string& path, PkClassTable* classes);

    bool IsOpen() const { return m_base.IsOpen(); }
    DesignDbBuilder& Base() { return m_base; }
    PkDatabase& Database() { return m_base.Database(); }

    KlayHeader* AddHeader(std::int32_t kind, std::int32_t version = KlayFormatVersion, std::uint8_t precision = 0);
    // KR3 (add it first when the status record is stamped: the stamp names its user by index).
    KlayStringTbl* AddUserNames(const std::vector<std::string>& names);
    KlayUserNameTbl* AddUserPropNames(const std::vector<std::string>& names);
    KlayDBStatus* AddStatus(bool stamped);
    KlayContainer* AddContainer(int root, std::int32_t value);
    // A dictionary, at a root unless root is -1.
    KlayDictionary* AddDictionary(std::uint32_t bucketCount, int root = -1);
    // A named object inserted into the dictionary, with an empty property object.
    TstNamedObject* AddNamed(KlayDictionary* dictionary, const char* name);

    bool Flush() { return m_base.Flush(); }
    bool Close() { return m_base.Close(); }

private:
    template <class Table>
    Table* AddTable(int root, const std::vector<std::string>& names);

    DesignDbBuilder m_base;
};

struct LayoutDbPlan {
    std::int32_t kind = KlayKindBoard;
    std::int32_t version = KlayFormatVersion;
    std::uint8_t precision = 0;
    std::vector<std::string> users{"builder"};
    std::vector<std::string> userPropNames{"userProp"};
    std::vector<std::string> names{"R1", "R2", "C1"};   // named objects in a dictionary at KR11
};

// The roots that hold family containers in a database of a kind (stand-ins for the family roots).
std::vector<int> TstContainerRoots(std::int32_t kind);
// Writes a small database of the plan's kind: header, stamped status, user names, user property names, a
// container at each family root, and at KR11 a dictionary of named objects, each with a property.
bool TstWriteLayoutDatabase(const std::string& path, PkClassTable* classes, const LayoutDbPlan& plan);

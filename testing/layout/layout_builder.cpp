// The layout database builder: see layout_builder.h.
#include "testing/layout/layout_builder.h"

#include "model/layout/klay_container.h"
#include "model/layout/klay_db_status.h"
#include "model/layout/klay_prop_object.h"
#include "model/layout/klay_roots.h"
#include "model/layout/klay_string_tbl.h"
#include "model/layout/kpart_container.h"
#include "model/layout/kpkg_container.h"
#include "model/layout/ktech_container.h"
#include "model/netlist/kpcb_container.h"
#include "model/rules/krul_container.h"
#include "model/rules/krul_design_classes.h"
#include "objectdb/pk_archive.h"

TstNamedObject::TstNamedObject(const char* name, KlayDictionary* dictionary) : KlayIDObject(name)
{
    m_dictionary.Assign(dictionary);
}

// Reads in the order Write stores: the KlayIDObject part first, then the dictionary reference.
// Changing one without the other shifts every later field of the stored image.
TstNamedObject::TstNamedObject(PkArchive& archive) : KlayIDObject(archive)
{
    KrulReadRef(archive, m_dictionary);
}

void TstNamedObject::Write(PkArchive& archive)
{
    KlayIDObject::Write(archive);
    KlayWriteRef(archive, m_dictionary);
}

void TstRegisterLayoutClasses(PkClassTable* table)
{
    KrulRegisterDesignClasses(table);
    table->Register(PkTypedClass<TstNamedObject>::Get());
}

LayoutDbBuilder::LayoutDbBuilder(const std::string& path, PkClassTable* classes) : m_base(path, classes) {}

KlayHeader* LayoutDbBuilder::AddHeader(std::int32_t kind, std::int32_t version, std::uint8_t precision)
{
    auto* header = m_base.Create<KlayHeader>(kind, version, precision, "builder");
    m_base.AddRoot(KlayRootName(KlayRootHeader).c_str(), header);
    return header;
}

// Creates the table, enters the names in the order given, then makes it a root. The template is
// defined in this source file, so only code here can instantiate it; the two public functions
// below do so.
template <class Table>
Table* LayoutDbBuilder::AddTable(int root, const std::vector<std::string>& names)
{
    auto* table = m_base.Create<Table>();
    for (const std::string& name : names)
        table->FindOrAdd(name.c_str());
    m_base.AddRoot(KlayRootName(root).c_str(), table);
    return table;
}

KlayStringTbl* LayoutDbBuilder::AddUserNames(const std::vector<std::string>& names)
{
    return AddTable<KlayStringTbl>(KlayRootUserNames, names);
}

KlayUserNameTbl* LayoutDbBuilder::AddUserPropNames(const std::vector<std::string>& names)
{
    return AddTable<KlayUserNameTbl>(KlayRootUserPropNames, names);
}

KlayDBStatus* LayoutDbBuilder::AddStatus(bool stamped)
{
    auto* status = m_base.Create<KlayDBStatus>(stamped);
    m_base.AddRoot(KlayRootName(KlayRootStatus).c_str(), status);
    return status;
}

// The class of the container depends on the root: parts, packages and technology get their own,
// every other root a plain KlayContainer. The family walker recognises roots by these classes, so
// a plain container at the parts root would not be walked as parts.
KlayContainer* LayoutDbBuilder::AddContainer(int root, std::int32_t value)
{
    // The family roots hold their family's container.
    KlayContainer* container = nullptr;
    if (root == KlayRootParts)
        container = m_base.Create<KpartContainer>(value);
    else if (root == KlayRootPackages)
        container = m_base.Create<KpkgContainer>(value);
    else if (root == KlayRootTechnology)
        container = m_base.Create<KtechContainer>(value);
    else
        container = m_base.Create<KlayContainer>(value);
    m_base.AddRoot(KlayRootName(root).c_str(), container);
    return container;
}

KlayDictionary* LayoutDbBuilder::AddDictionary(std::uint32_t bucketCount, int root)
{
    auto* dictionary = m_base.Create<KlayDictionary>(bucketCount);
    // Root 0 is a valid index, so the test is for negative numbers. With -1 the dictionary is no
    // root, and the caller has to hook it to something itself.
    if (root >= 0)
        m_base.AddRoot(KlayRootName(root).c_str(), dictionary);
    return dictionary;
}

// Links both ways: the object refers to its dictionary and the dictionary holds the object. The
// dictionary must not be null, as Insert is called on it directly.
TstNamedObject* LayoutDbBuilder::AddNamed(KlayDictionary* dictionary, const char* name)
{
    auto* named = m_base.Create<TstNamedObject>(name, dictionary);
    // The property object is attached here so that callers can chain SetValueProp onto the result,
    // as TstWriteLayoutDatabase does.
    named->SetPropertyObject(m_base.Create<KlayPropObject>());
    dictionary->Insert(named);
    return named;
}

// Footprint libraries and panels have three container roots each. Any other kind, an unknown one
// included, gets the six of a board, so a plan with a wrong kind still yields a full database.
std::vector<int> TstContainerRoots(std::int32_t kind)
{
    switch (kind) {
    case KlayKindFootprintLibrary:
        return {KlayRootParts, KlayRootPackages, KlayRootTechnology};
    case KlayKindPanel:
        return {KlayRootTechnology, KlayRootBoard, KlayRootParams};
    default:
        return {KlayRootParts, KlayRootPackages, KlayRootTechnology, KlayRootBoard, KlayRootRules, KlayRootParams};
    }
}

bool TstWriteLayoutDatabase(const std::string& path, PkClassTable* classes, const LayoutDbPlan& plan)
{
    LayoutDbBuilder builder(path, classes);
    if (!builder.IsOpen())
        return false;
    builder.AddUserNames(plan.users);
    builder.AddUserPropNames(plan.userPropNames);
    builder.AddHeader(plan.kind, plan.version, plan.precision);
    builder.AddStatus(true);
    // Each container gets a value derived from its root index, such as 300 for root 3, so
    // containers at different roots can be told apart when read back.
    for (int root : TstContainerRoots(plan.kind))
        builder.AddContainer(root, root * 100);
    KlayDictionary* dictionary = builder.AddDictionary(7, KlayRootLibrary);
    std::int32_t value = 0;
    // The value is incremented before use, so the first name gets 1; the default plan gives R1 =
    // 1, R2 = 2 and C1 = 3, all under property 31.
    for (const std::string& name : plan.names)
        builder.AddNamed(dictionary, name.c_str())->SetValueProp(31, ++value);
    return builder.Close();
}

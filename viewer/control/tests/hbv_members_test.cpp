// The one member table against what is built from it: each row's handler takes and answers what the row
// declares (the dispatch map agrees with the type information), the interface's members and DISPIDs are
// the published ones, the type information counts methods and properties, and the IDL compiles.
#include "viewer/control/hbv_members.h"

#include "platform/com/com_idl.h"
#include "platform/com/com_type_info.h"
#include "viewer/control/hbv_ids.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>

// Four independent tests approach one member table from different sides. The first compares the
// signature derived from each row's declared types with the one recorded beside its handler, and
// the second pins the identifiers and a few chosen rows. The third builds type information from
// the interface and reads back its counts. The last writes the IDL text, searches it for sample
// declarations and, where HBV_WIDL is defined, runs that compiler on it.
TEST(HbvMembers, EveryHandlerTakesAndAnswersWhatItsRowDeclares)
{
    for (const ComMemberInfo& member : HbvDispatchMembers()) {
        ASSERT_NE(member.call.invoke, nullptr) << member.name;
        EXPECT_TRUE(ComSameWireSignature(ComDeclaredSignature(member), member.call.signature)) << member.name;
        // Only a plain Property carries a second handler, for writing. Methods and read-only
        // properties both take the else branch, so a put handler on either fails.
        if (member.kind == ComMemberKind::Property) {
            ASSERT_NE(member.put.invoke, nullptr) << member.name;
            EXPECT_TRUE(ComSameWireSignature(ComDeclaredPutSignature(member), member.put.signature)) << member.name;
        } else {
            EXPECT_EQ(member.put.invoke, nullptr) << member.name;
        }
    }
}

TEST(HbvMembers, TheInterfaceHasItsPublishedMembers)
{
    // The members by DISPID; those the old type library named or typed otherwise are checked by name.
    const std::span<const ComMemberInfo> members = HbvDispatchMembers();
    ASSERT_EQ(members.size(), 106u);
    // The set drops duplicates, so 106 rows leaving 106 identifiers means that no two rows share
    // one.
    std::set<ComDispId> ids;
    for (const ComMemberInfo& member : members)
        ids.insert(member.dispId);
    EXPECT_EQ(ids.size(), 106u);
    // A std::set is sorted, so its first element is the lowest identifier. The loop below then
    // looks for the 105 numbered ones.
    EXPECT_EQ(*ids.begin(), kDispIdAboutBox);
    for (ComDispId id = 1; id <= 105; ++id)
        EXPECT_TRUE(ids.count(id)) << id;

    struct Expected {
        ComDispId id;
        const char* name;
        ComMemberKind kind;
        ComType result;
    };
    const Expected expected[] = {
        {10, "Zoom", ComMemberKind::Method, ComType::Void},
        {48, "ShowHaveANotice", ComMemberKind::Property, ComType::Bool},
        {64, "SelectPin", ComMemberKind::Method, ComType::Bool},
        {65, "CancelPin", ComMemberKind::Method, ComType::Bool},
        {66, "GetSelectedPin", ComMemberKind::Method, ComType::ULong},
        {77, "EraseAllBitmap", ComMemberKind::Method, ComType::Bool},
        {78, "ShowBitmap", ComMemberKind::Method, ComType::Bool},
        {85, "UnsetAllBitmapPos", ComMemberKind::Method, ComType::Bool},
        {104, "StrokeMode", ComMemberKind::ReadOnlyProperty, ComType::Long},
        {105, "CommandMode", ComMemberKind::ReadOnlyProperty, ComType::Long},
    };
    for (const Expected& e : expected) {
        const ComMemberInfo* member = ComFindMember(members, e.id);
        // The lines below dereference the pointer, so a missing row has to end the test here.
        ASSERT_NE(member, nullptr);
        EXPECT_STREQ(member->name, e.name);
        EXPECT_EQ(member->kind, e.kind) << e.name;
        EXPECT_EQ(member->result, e.result) << e.name;
    }
    // Index 1 is the second parameter. The lookup is used unchecked because the loop above has
    // already found 78.
    EXPECT_EQ(ComFindMember(members, 78)->params[1].type, ComType::Long);   // onoff is a long
    EXPECT_EQ(HbvEventMembers().size(), 10u);
}

TEST(HbvMembers, TypeInformationCountsMethodsAndProperties)
{
    ComTypeInfo* info = ComCreateTableTypeInfo(HbvDispatchInterface());
    ComTypeAttr attr;
    ASSERT_EQ(info->GetTypeAttr(&attr), kComOk);
    EXPECT_EQ(attr.guid, kHbvDispatchIid);
    // 81 functions and 25 variables add up to the table's 106 rows. Turning a property into a
    // method would shift one between the counts and keep the sum.
    EXPECT_EQ(attr.functionCount, 81);
    EXPECT_EQ(attr.variableCount, 25);
    info->Release();
}

TEST(HbvMembers, TheTypeLibraryDescriptionCompiles)
{
    const std::string idl = ComWriteIdl(HbvTypeLibrary());
    EXPECT_NE(idl.find("library hbvctlLib"), std::string::npos);
    EXPECT_NE(idl.find("[id(48)] VARIANT_BOOL ShowHaveANotice;"), std::string::npos);
    EXPECT_NE(idl.find("[id(104), readonly] long StrokeMode;"), std::string::npos);
    EXPECT_NE(idl.find("[id(64)] VARIANT_BOOL SelectPin(VARIANT pinarray, VARIANT_BOOL toggle);"), std::string::npos);
    // The searched text stops at x1, so the parameters after it are not checked here.
    EXPECT_NE(idl.find("[id(5)] void EndExpose(OLE_HANDLE hwnd, OLE_XPOS_PIXELS x1"), std::string::npos);
    EXPECT_NE(idl.find("[default, source] dispinterface IhbvctlEvents;"), std::string::npos);
#ifdef HBV_WIDL
    // mkdtemp replaces the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char directory[] = "/tmp/hbvidlXXXXXX";
    ASSERT_NE(mkdtemp(directory), nullptr);
    const std::string base = directory;
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before the compiler starts.
    std::ofstream(base + "/hbvctl.idl") << idl;
    const std::string command = std::string(HBV_WIDL) + " -t -o " + base + "/hbvctl.tlb " + base + "/hbvctl.idl";
    EXPECT_EQ(std::system(command.c_str()), 0) << idl;
    std::ifstream tlb(base + "/hbvctl.tlb", std::ios::binary);
    // If no library was written, the read fails and the zeros stay, so the comparison with MSFT
    // fails too.
    char magic[4] = {};
    tlb.read(magic, 4);
    EXPECT_EQ(std::string(magic, 4), "MSFT");
    std::system(("rm -rf '" + base + "'").c_str());
#else
    // The text checks above have already run by now; only the compile step is left out.
    GTEST_SKIP() << "no type-library compiler (mingw-w64-tools) to compile the IDL";
#endif
}

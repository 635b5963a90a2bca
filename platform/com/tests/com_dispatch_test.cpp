// Dispatch through a member table: argument order (the last argument first in the parameters), named
// arguments, property puts, refused calls, out-parameters, names to DISPIDs, and the type information and
// IDL written from the same table (the IDL compiled by a type-library compiler when one is installed).
#include "platform/com/com_dispatch_map.h"
#include "platform/com/com_idl.h"
#include "platform/com/com_object.h"
#include "platform/com/com_safe_array.h"
#include "platform/com/com_type_info.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Records what its members receive.
class Target {
public:
    void Record(std::int32_t number, const std::string& text, double real)
    {
        calls += "Record(" + std::to_string(number) + "," + text + "," + std::to_string(real) + ")";
    }
    ComBool RawFlag(ComBool flag)
    {
        lastFlag = flag;
        return flag;
    }
    void Outputs(ComBool* flag, std::int32_t* number, ComString* text)
    {
        *flag = kComTrue;
        *number = 42;
        ComFreeString(*text);   // an in-out string: the old one is the callee's to replace
        *text = ComAllocString(u"out");
    }
    std::int32_t GetLevel() const { return level; }
    void SetLevel(std::int32_t value) { level = value; }
    std::uint32_t GetSize() const { return 7; }
    std::uint32_t Elements(const ComVariant& array)
    {
        return (array.vt & kVtArray) && array.parray ? static_cast<std::uint32_t>(ComSafeArrayElementCount(array.parray)) : 0;
    }

    ComPath Reopen(const ComPath& file, const std::string& title)
    {
        received = file.bytes;
        receivedTitle = title;
        return file;
    }

    std::string calls;
    std::string received, receivedTitle;
    ComBool lastFlag = 0;
    std::int32_t level = 1;
};

using T = ComType;

const ComMemberInfo kMembers[] = {
    {1, "Record", ComMemberKind::Method, T::Void, {{{"number", T::Long}, {"text", T::String}, {"real", T::Double}}},
     ComBind<&Target::Record>()},
    {2, "RawFlag", ComMemberKind::Method, T::Bool, {{{"flag", T::Bool}}}, ComBind<&Target::RawFlag>()},
    {3, "Outputs", ComMemberKind::Method, T::Void,
     {{{"flag", T::BoolRef}, {"number", T::LongRef}, {"text", T::StringRef}}}, ComBind<&Target::Outputs>()},
    {4, "Level", ComMemberKind::Property, T::Long, {}, ComBind<&Target::GetLevel>(), ComBind<&Target::SetLevel>()},
    {5, "Size", ComMemberKind::ReadOnlyProperty, T::ULong, {}, ComBind<&Target::GetSize>()},
    {6, "Elements", ComMemberKind::Method, T::ULong, {{{"array", T::Variant}}}, ComBind<&Target::Elements>()},
    {7, "Reopen", ComMemberKind::Method, T::Path, {{{"file", T::Path}, {"title", T::String}}},
     ComBind<&Target::Reopen>()},
    {-552, "AboutBox", ComMemberKind::Method, T::Void, {}, ComBind<&Target::GetSize>()},
};

const ComInterfaceInfo kInterface{{0x11112222, 0x3333, 0x4444, {5, 5, 6, 6, 7, 7, 8, 8}}, "ITarget", "a test", kMembers};

ComResult call(Target& target, ComDispId id, std::uint16_t flags, std::vector<ComVariant> reversed,
               ComVariant* result = nullptr, std::vector<ComDispId> named = {}, std::uint32_t* argError = nullptr)
{
    ComDispParams params{reversed.data(), named.data(), static_cast<std::uint32_t>(reversed.size()),
                         static_cast<std::uint32_t>(named.size())};
    std::uint32_t ignored = 0;
    const ComResult r = ComDispatchInvoke(kMembers, &target, id, flags, &params, result, argError ? argError : &ignored);
    for (ComVariant& v : reversed)
        ComVariantClear(&v);
    return r;
}

} // namespace

TEST(ComDispatch, ParametersArriveLastArgumentFirst)
{
    Target target;
    // args[0] is the last parameter (real), args[2] the first (number); strings convert from numbers.
    ASSERT_EQ(call(target, 1, kDispatchMethod, {ComVariantFromDouble(0.5), ComVariantFromLong(12), ComVariantFromLong(3)}),
              kComOk);
    EXPECT_EQ(target.calls, "Record(3,12,0.500000)");

    // Named arguments come first in args and name the parameter's position.
    target.calls.clear();
    ASSERT_EQ(call(target, 1, kDispatchMethod,
                   {ComVariantFromLong(9), ComVariantFromString(u"named"), ComVariantFromLong(1)}, nullptr, {2, 1}),
              kComOk);
    EXPECT_EQ(target.calls, "Record(1,named,9.000000)");
}

TEST(ComDispatch, RefusedCallsNameTheirCause)
{
    Target target;
    std::uint32_t argError = 99;
    EXPECT_EQ(call(target, 77, kDispatchMethod, {}), kDispMemberNotFound);
    EXPECT_EQ(call(target, 1, kDispatchMethod, {ComVariantFromLong(1)}), kDispBadParamCount);
    EXPECT_EQ(call(target, 1, kDispatchMethod,
                   {ComVariantFromDouble(1), ComVariantFromString(u"t"), ComVariantFromString(u"not a number")}, nullptr,
                   {}, &argError),
              kDispTypeMismatch);
    EXPECT_EQ(argError, 2u);   // the first parameter sits at the end of args
    EXPECT_EQ(call(target, 1, kDispatchMethod, {ComVariantFromLong(1), ComVariantFromLong(2), ComVariantFromLong(3)},
                   nullptr, {5}, &argError),
              kDispParamNotFound);
    EXPECT_EQ(argError, 0u);
    EXPECT_EQ(call(target, 1, kDispatchMethod, {ComVariantFromLong(1), ComVariantFromLong(2), ComVariantFromLong(3)},
                   nullptr, {0, 0}),
              kDispParamNotFound);   // named twice
    // An out-parameter must be a reference of its exact type.
    std::int32_t number = 0;
    ComVariant wrongRef;
    wrongRef.vt = kVtByRef | kVtI4;
    wrongRef.plVal = &number;
    EXPECT_EQ(call(target, 3, kDispatchMethod, {wrongRef, wrongRef, wrongRef}, nullptr, {}, &argError), kDispTypeMismatch);
    EXPECT_EQ(argError, 2u);
    EXPECT_TRUE(target.calls.empty());
}

TEST(ComDispatch, PropertiesGetPutAndReadOnly)
{
    Target target;
    ComVariant result;
    ASSERT_EQ(call(target, 4, kDispatchPropertyGet, {}, &result), kComOk);
    EXPECT_EQ(result.vt, kVtI4);
    EXPECT_EQ(result.lVal, 1);
    ASSERT_EQ(call(target, 4, kDispatchPropertyPut, {ComVariantFromString(u"5")}, nullptr, {kDispIdPropertyPut}), kComOk);
    EXPECT_EQ(target.level, 5);
    // A get may come as a method call without arguments; a put with a named id other than the put's fails.
    ASSERT_EQ(call(target, 4, kDispatchMethod, {}, &result), kComOk);
    EXPECT_EQ(result.lVal, 5);
    EXPECT_EQ(call(target, 4, kDispatchPropertyPut, {ComVariantFromLong(6)}, nullptr, {0}), kDispParamNotFound);
    EXPECT_EQ(target.level, 5);

    ASSERT_EQ(call(target, 5, kDispatchPropertyGet, {}, &result), kComOk);
    EXPECT_EQ(result.vt, kVtUi4);
    EXPECT_EQ(call(target, 5, kDispatchPropertyPut, {ComVariantFromLong(1)}, nullptr, {kDispIdPropertyPut}),
              kDispMemberNotFound);
    EXPECT_EQ(call(target, 1, kDispatchPropertyPut, {ComVariantFromLong(1)}, nullptr, {kDispIdPropertyPut}),
              kDispMemberNotFound);   // a method has no put
}

TEST(ComDispatch, BooleansOutParametersAndVariantArguments)
{
    Target target;
    ComVariant result;
    ASSERT_EQ(call(target, 2, kDispatchMethod, {ComVariantFromLong(1)}, &result), kComOk);
    EXPECT_EQ(target.lastFlag, kComTrue);   // any nonzero number is true
    ComVariant raw;
    raw.vt = kVtBool;
    raw.boolVal = 1;   // a host's nonstandard true keeps its value
    ASSERT_EQ(call(target, 2, kDispatchMethod, {raw}, &result), kComOk);
    EXPECT_EQ(target.lastFlag, 1);
    EXPECT_EQ(result.vt, kVtBool);

    ComBool flag = 0;
    std::int32_t number = 0;
    ComString text = ComAllocString(u"in");
    ComVariant refs[3];
    refs[0].vt = kVtByRef | kVtString;
    refs[0].pbstrVal = &text;
    refs[1].vt = kVtByRef | kVtI4;
    refs[1].plVal = &number;
    refs[2].vt = kVtByRef | kVtBool;
    refs[2].pboolVal = &flag;
    ASSERT_EQ(call(target, 3, kDispatchMethod, {refs[0], refs[1], refs[2]}), kComOk);
    EXPECT_EQ(flag, kComTrue);
    EXPECT_EQ(number, 42);
    EXPECT_EQ(ComStringView(text), u"out");
    ComFreeString(text);

    // A variant argument reaches the member as it is, also through a by-reference variant; it stays the
    // caller's, so the caller's clear is the only one.
    ComVariant array;
    array.vt = kVtArray | kVtString;
    array.parray = ComSafeArrayCreateVector(kVtString, 0, 4);
    ComVariant byRef;
    byRef.vt = kVtByRef | kVtVariant;
    byRef.pvarVal = &array;
    ComDispParams params{&byRef, nullptr, 1, 0};
    std::uint32_t argError = 0;
    ASSERT_EQ(ComDispatchInvoke(kMembers, &target, 6, kDispatchMethod, &params, &result, &argError), kComOk);
    EXPECT_EQ(result.ulVal, 4u);
    ComVariantClear(&array);
}

TEST(ComDispatch, NamesFindMembersAndParameters)
{
    std::u16string member = u"record";
    std::u16string param = u"TEXT";
    std::u16string unknown = u"nothing";
    ComChar* names[] = {member.data(), param.data(), unknown.data()};
    ComDispId ids[3] = {};
    EXPECT_EQ(ComDispatchGetIDsOfNames(kMembers, names, 3, ids), kDispUnknownName);
    EXPECT_EQ(ids[0], 1);
    EXPECT_EQ(ids[1], 1);
    EXPECT_EQ(ids[2], kDispIdUnknown);
    ComChar* missing[] = {unknown.data()};
    EXPECT_EQ(ComDispatchGetIDsOfNames(kMembers, missing, 1, ids), kDispUnknownName);
}

TEST(ComDispatch, TableHandlersMatchTheirDeclarations)
{
    for (const ComMemberInfo& member : kMembers) {
        if (member.dispId == -552) {
            // The deliberately wrong row: a handler answering a number for a member declared void.
            EXPECT_FALSE(ComSameWireSignature(ComDeclaredSignature(member), member.call.signature));
            continue;
        }
        EXPECT_TRUE(ComSameWireSignature(ComDeclaredSignature(member), member.call.signature)) << member.name;
        if (member.kind == ComMemberKind::Property) {
            EXPECT_TRUE(ComSameWireSignature(ComDeclaredPutSignature(member), member.put.signature)) << member.name;
        }
    }
}

TEST(ComDispatch, PathsCrossInTheFileSystemEncodingWhateverTheCodePage)
{
    // File names as Linux stores them: UTF-8, and bytes that are no UTF-8 at all (a Shift-JIS name, a
    // stray continuation byte, a cut sequence, an encoded surrogate, an overlong slash).
    const std::string names[] = {
        "/tmp/dir \xC3\xA4/board.pcb",                 // a-umlaut
        "/tmp/\xE5\x9F\xBA\xE6\x9D\xBF.pcb",         // two kanji
        "/tmp/\xF0\x9F\x94\x8C.pcb",                 // outside the 16-bit plane
        "/tmp/\x8A\xEE\x94\xC2.pcb",                 // Shift-JIS bytes
        "/a\x80" "b\xE5\x9F/c\xED\xB2\x80\xC0\xAF\xFF",
    };
    const int previous = ComThreadCodePage();
    for (const int codePage : {kComCodePageWestern, kComCodePageJapanese}) {
        ComSetThreadCodePage(codePage);
        for (const std::string& name : names) {
            SCOPED_TRACE(testing::Message() << codePage << " " << name);
            Target target;
            ComVariant result;
            ASSERT_EQ(call(target, 7, kDispatchMethod,
                           {ComVariantFromString(u"\u57FA\u677F"), ComVariantTakeString(ComStringFromPath(name))}, &result),
                      kComOk);
            EXPECT_EQ(target.received, name);
            ASSERT_EQ(result.vt, kVtString);
            EXPECT_EQ(ComPathFromString(result.bstrVal), name);
            // A text of the design still takes the thread code page, which may lack the characters.
            EXPECT_EQ(target.receivedTitle, codePage == kComCodePageJapanese ? "\x8A\xEE\x94\xC2" : "??");
            ComVariantClear(&result);
        }
    }
    ComSetThreadCodePage(previous);

    // The host sees the characters themselves; a lone surrogate it makes up becomes "?".
    ComString kanji = ComStringFromPath("/tmp/\xE5\x9F\xBA\xE6\x9D\xBF.pcb");
    EXPECT_EQ(ComStringView(kanji), u"/tmp/\u57FA\u677F.pcb");
    ComFreeString(kanji);
    EXPECT_EQ(ComPathFromUnits(u"a\xD800" u"b\xDC41"), "a?b?");

    // A row that declares a plain string for a path handler (or the reverse) does not match it.
    ComMemberInfo wrong = kMembers[6];
    wrong.params[0].type = T::String;
    EXPECT_FALSE(ComSameWireSignature(ComDeclaredSignature(wrong), wrong.call.signature));
}

TEST(ComTypeInfo, DescribesMethodsAndPropertiesFromTheTable)
{
    ComTypeInfo* info = ComCreateTableTypeInfo(kInterface);
    ComTypeAttr attr;
    ASSERT_EQ(info->GetTypeAttr(&attr), kComOk);
    EXPECT_EQ(attr.functionCount, 6);
    EXPECT_EQ(attr.variableCount, 2);
    ComFuncDesc func;
    ASSERT_EQ(info->GetFuncDesc(2, &func), kComOk);   // Outputs
    EXPECT_EQ(func.memberId, 3);
    EXPECT_EQ(func.paramCount, 3);
    EXPECT_EQ(func.paramTypes[0], kVtByRef | kVtBool);
    EXPECT_EQ(func.paramTypes[2], kVtByRef | kVtString);
    ASSERT_EQ(info->GetFuncDesc(4, &func), kComOk);   // Reopen: a path is a string to every host
    EXPECT_EQ(func.memberId, 7);
    EXPECT_EQ(func.resultType, kVtString);
    EXPECT_EQ(func.paramTypes[0], kVtString);
    EXPECT_EQ(info->GetFuncDesc(6, &func), kDispBadIndex);
    ComVarDesc var;
    ASSERT_EQ(info->GetVarDesc(1, &var), kComOk);
    EXPECT_EQ(var.memberId, 5);
    EXPECT_TRUE(var.readOnly);

    ComString names[4] = {};
    std::uint32_t count = 0;
    ASSERT_EQ(info->GetNames(1, names, 4, &count), kComOk);
    ASSERT_EQ(count, 4u);
    EXPECT_EQ(ComStringView(names[0]), u"Record");
    EXPECT_EQ(ComStringView(names[3]), u"real");
    for (ComString& name : names)
        ComFreeString(name);
    EXPECT_EQ(info->GetNames(99, names, 4, &count), kTypeElementNotFound);
    info->Release();
}

TEST(ComIdl, DescribesTheTableAndCompiles)
{
    const ComInterfaceInfo events{{0x11112222, 0x3333, 0x4444, {5, 5, 6, 6, 7, 7, 8, 9}}, "ITargetEvents", "events",
                                  std::span<const ComMemberInfo>(kMembers, 1)};
    const ComInterfaceInfo* interfaces[] = {&kInterface, &events};
    ComLibraryInfo library;
    library.libid = {0x11112222, 0x3333, 0x4444, {5, 5, 6, 6, 7, 7, 8, 10}};
    library.name = "targetLib";
    library.helpString = "\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88 library";   // help strings may be Japanese
    library.control = true;
    library.interfaces = interfaces;
    library.coclass = {{0x11112222, 0x3333, 0x4444, {5, 5, 6, 6, 7, 7, 8, 11}}, "Target", "the target", &kInterface, &events, true};
    const std::string idl = ComWriteIdl(library);
    EXPECT_NE(idl.find("[id(5), readonly] unsigned long Size;"), std::string::npos) << idl;
    EXPECT_NE(idl.find("[id(4)] long Level;"), std::string::npos);
    EXPECT_NE(idl.find("[id(3)] void Outputs(VARIANT_BOOL* flag, long* number, BSTR* text);"), std::string::npos);
    EXPECT_NE(idl.find("[default, source] dispinterface ITargetEvents;"), std::string::npos);

#ifdef HBV_WIDL
    char directory[] = "/tmp/comidlXXXXXX";
    ASSERT_NE(mkdtemp(directory), nullptr);
    const std::string base = directory;
    std::ofstream(base + "/target.idl") << idl;
    const std::string command = std::string(HBV_WIDL) + " -t -o " + base + "/target.tlb " + base + "/target.idl 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << idl;
    std::ifstream tlb(base + "/target.tlb", std::ios::binary);
    char magic[4] = {};
    tlb.read(magic, 4);
    EXPECT_EQ(std::string(magic, 4), "MSFT");
    std::system(("rm -rf '" + base + "'").c_str());
#else
    GTEST_SKIP() << "no type-library compiler (mingw-w64-tools) to compile the IDL";
#endif
}

// Writing a type library's IDL from its member tables.
#include "platform/com/com_idl.h"

#include <sstream>

namespace {

// The GUID without braces, as IDL's uuid attribute takes it.
std::string uuidText(const ComGuid& guid)
{
    // Relies on ComGuidToString always writing both braces: 38 characters become 36.
    const std::string braced = ComGuidToString(guid);
    return braced.substr(1, braced.size() - 2);
}

// Gives an IDL string literal. A null text yields an empty pair of quotes, and quotes and
// backslashes get a backslash in front, so the path C:\a is written as "C:\\a".
std::string quoted(const char* text)
{
    std::string out = "\"";
    for (const char* p = text; p && *p; ++p) {
        if (*p == '"' || *p == '\\')
            out += '\\';
        out += *p;
    }
    return out + "\"";
}

// The base types the interfaces use, declared here so that no system include file is needed. The root
// and dispatch interfaces carry the identifiers of our model (com_unknown.h).
constexpr const char* kBaseDeclarations = R"(    typedef short VARIANT_BOOL;
    typedef unsigned short OLECHAR;
    typedef OLECHAR* BSTR;
    typedef long HRESULT;
    typedef struct tagVARIANT {
        unsigned short vt;
        unsigned short reserved1;
        unsigned short reserved2;
        unsigned short reserved3;
        double value;
    } VARIANT;
    typedef [uuid(66504301-BE0F-101A-8BBB-00AA00300CAB), public] long OLE_XPOS_PIXELS;
    typedef [uuid(66504302-BE0F-101A-8BBB-00AA00300CAB), public] long OLE_YPOS_PIXELS;
    typedef [uuid(66504313-BE0F-101A-8BBB-00AA00300CAB), public] long OLE_HANDLE;

    [object, uuid(4C1E0000-5A0B-4E6D-9B21-484256434F4D)]
    interface IUnknown
    {
        HRESULT QueryInterface();
        unsigned long AddRef();
        unsigned long Release();
    }

    [object, uuid(4C1E0001-5A0B-4E6D-9B21-484256434F4D)]
    interface IDispatch : IUnknown
    {
        HRESULT GetTypeInfoCount();
        HRESULT GetTypeInfo();
        HRESULT GetIDsOfNames();
        HRESULT Invoke();
    }

)";

// Writes the parameters in table order, the order ComDispatchInvoke uses for positional arguments.
// A member without parameters still gets its empty parentheses.
void writeParams(std::ostringstream& out, const ComMemberInfo& member)
{
    out << "(";
    const std::uint32_t count = member.ParamCount();
    for (std::uint32_t i = 0; i < count; ++i) {
        out << (i ? ", " : "") << ComTypeIdlName(member.params[i].type) << " " << member.params[i].name;
    }
    out << ")";
}

// Goes through the members twice because a dispinterface lists its properties and its methods in
// separate sections, while the table may mix them. Both section headings are written even when
// nothing follows them.
void writeInterface(std::ostringstream& out, const ComInterfaceInfo& iface)
{
    out << "    [uuid(" << uuidText(iface.iid) << ")";
    if (iface.helpString)
        out << ", helpstring(" << quoted(iface.helpString) << ")";
    out << "]\n    dispinterface " << iface.name << "\n    {\n    properties:\n";
    for (const ComMemberInfo& member : iface.members) {
        if (member.kind == ComMemberKind::Method)
            continue;
        // The id comes from the same dispId field that ComFindMember is asked for at run time, so
        // a client built from the library calls the numbers the map knows.
        out << "        [id(" << member.dispId << ")"
            << (member.kind == ComMemberKind::ReadOnlyProperty ? ", readonly" : "") << "] "
            << ComTypeIdlName(member.result) << " " << member.name << ";\n";
    }
    out << "    methods:\n";
    for (const ComMemberInfo& member : iface.members) {
        if (member.kind != ComMemberKind::Method)
            continue;
        out << "        [id(" << member.dispId << ")] " << ComTypeIdlName(member.result) << " " << member.name;
        writeParams(out, member);
        out << ";\n";
    }
    out << "    };\n\n";
}

} // namespace

// Builds the whole text in memory, in an order where names are declared before use: the base
// types, then the interfaces, then the coclass that refers to the interfaces by name.
std::string ComWriteIdl(const ComLibraryInfo& library)
{
    std::ostringstream out;
    out << "// Written from the member tables; the type-library compiler reads it without include files.\n";
    out << "[uuid(" << uuidText(library.libid) << "), version(" << library.major << "." << library.minor << ")";
    // Each optional attribute brings its own leading comma; this works because uuid and version
    // are always written before them. A null text leaves the attribute out.
    if (library.helpFile)
        out << ", helpfile(" << quoted(library.helpFile) << ")";
    if (library.helpString)
        out << ", helpstring(" << quoted(library.helpString) << ")";
    if (library.control)
        out << ", control";
    out << "]\nlibrary " << library.name << "\n{\n" << kBaseDeclarations;
    // The table holds pointers, and each one is dereferenced, so the list must not contain null.
    for (const ComInterfaceInfo* iface : library.interfaces)
        writeInterface(out, *iface);
    const ComCoClassInfo& coclass = library.coclass;
    out << "    [uuid(" << uuidText(coclass.clsid) << ")";
    if (coclass.helpString)
        out << ", helpstring(" << quoted(coclass.helpString) << ")";
    if (coclass.control)
        out << ", control";
    out << "]\n    coclass " << coclass.name << "\n    {\n";
    // Only the name is written here, so the default interface, like the default source below, must
    // also be in library.interfaces for its definition to appear in the text. A null pointer
    // leaves the line out.
    if (coclass.defaultInterface)
        out << "        [default] dispinterface " << coclass.defaultInterface->name << ";\n";
    if (coclass.defaultSource)
        out << "        [default, source] dispinterface " << coclass.defaultSource->name << ";\n";
    out << "    };\n};\n";
    return out.str();
}

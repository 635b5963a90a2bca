// The token exchange of a "windows" data server through GSSAPI: see pk_auth_gssapi.h.
#include "objectdb/pk_auth_gssapi.h"

#include "objectdb/pk_environment.h"
#include "objectdb/pk_server_socket.h"

#include <dlfcn.h>
#include <gssapi/gssapi.h>
#include <gssapi/gssapi_ext.h>
#include <netdb.h>
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <optional>

// The functions of the library, looked up by name (the library is not linked).
struct PkGssApi {
    // decltype takes each signature from the library's header without referring to the function
    // itself, so nothing here has to be resolved at link time.
    decltype(&gss_import_name) importName;
    decltype(&gss_release_name) releaseName;
    decltype(&gss_acquire_cred) acquireCred;
    decltype(&gss_acquire_cred_with_password) acquireCredWithPassword;
    decltype(&gss_release_cred) releaseCred;
    decltype(&gss_init_sec_context) initSecContext;
    decltype(&gss_delete_sec_context) deleteSecContext;
    decltype(&gss_release_buffer) releaseBuffer;
    decltype(&gss_indicate_mechs) indicateMechs;
    decltype(&gss_release_oid_set) releaseOidSet;
    decltype(&gss_test_oid_set_member) testOidSetMember;
    decltype(&gss_inquire_context) inquireContext;
};

namespace {

constexpr const char* kLibrary = "libgssapi_krb5.so.2";
constexpr std::size_t kTokenBlockBytes = 12288;   // an NTLM token travels in one such raw block
constexpr OM_uint32 kContextRequirements = 0x1F;  // delegation, mutual, replay, sequence, confidentiality
// Byte offsets of the little-endian header fields in a token block; the token itself follows the
// header.
constexpr std::size_t kCountOffset = 4;
constexpr std::size_t kLengthOffset = 12;
constexpr std::size_t kTypeOffset = 16;
constexpr std::uint32_t kTokenType = 2;

struct GssPackage {
    const char* name;
    const char* oid;
    // The length is stored beside the bytes because an object identifier is binary data, not
    // zero-terminated text.
    OM_uint32 oidBytes;
    std::uint32_t maxToken;
};
const GssPackage kPackages[] = {
    {"NTLM", "\x2b\x06\x01\x04\x01\x82\x37\x02\x02\x0a", 10, 2888},   // 1.3.6.1.4.1.311.2.2.10
    {"Kerberos", "\x2a\x86\x48\x86\xf7\x12\x01\x02\x02", 9, 12000},    // 1.2.840.113554.1.2.2
    {"Negotiate", "\x2b\x06\x01\x05\x05\x02", 6, 12000},               // 1.3.6.1.5.5.2
};
gss_OID_desc g_userName{10, const_cast<char*>("\x2a\x86\x48\x86\xf7\x12\x01\x02\x01\x01")};
gss_OID_desc g_hostService{10, const_cast<char*>("\x2a\x86\x48\x86\xf7\x12\x01\x02\x01\x04")};

// The descriptor points into the static table, so copies of it stay valid for the life of the
// process.
gss_OID_desc OidOf(const GssPackage& package) { return {package.oidBytes, const_cast<char*>(package.oid)}; }

// Package names are compared without regard to case, as the platform's security interface does.
const GssPackage* FindPackage(const std::string& name)
{
    for (const GssPackage& package : kPackages) {
        if (::strcasecmp(name.c_str(), package.name) == 0)
            return &package;
    }
    return nullptr;
}

std::uint32_t ReadLe32(const std::uint8_t* at)
{
    // Assembling the value byte by byte makes it independent of the host's byte order: 48 0B 00 00
    // (hex) reads as 0x0B48, which is 2888. Each byte is widened before its shift so that the top
    // one cannot run into the sign bit of an int.
    return std::uint32_t(at[0]) | (std::uint32_t(at[1]) << 8) | (std::uint32_t(at[2]) << 16) | (std::uint32_t(at[3]) << 24);
}

void WriteLe32(std::uint8_t* at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

bool MechanismPresent(const PkGssApi& api, gss_OID_desc oid)
{
    OM_uint32 minor = 0;
    gss_OID_set mechanisms = GSS_C_NO_OID_SET;
    // The library allocates the set of mechanisms, so it is released below once membership has
    // been tested; a failed query counts as the mechanism being absent.
    if (GSS_ERROR(api.indicateMechs(&minor, &mechanisms)))
        return false;
    int present = 0;
    api.testOidSetMember(&minor, &oid, mechanisms, &present);
    api.releaseOidSet(&minor, &mechanisms);
    return present != 0;
}

// The reply that ends the exchange: "-success", "-retry" or "-denied"; anything else is an error.
int ExchangeEnd(const std::string& reply) { return reply.rfind('-', 0) == 0 ? PkAuthResult(reply) : kPkAuthError; }

// The name of the package whose mechanism a context uses; empty when it cannot be told.
std::string NegotiatedPackage(const PkGssApi& api, gss_ctx_id_t context)
{
    OM_uint32 minor = 0;
    gss_OID mechanism = GSS_C_NO_OID;
    if (context == GSS_C_NO_CONTEXT ||
        GSS_ERROR(api.inquireContext(&minor, context, nullptr, nullptr, nullptr, &mechanism, nullptr, nullptr, nullptr)) ||
        mechanism == GSS_C_NO_OID)
        return {};
    for (const GssPackage& package : kPackages) {
        // The lengths are compared first, so memcmp stays inside both identifiers and one that is
        // merely a prefix of another does not match.
        if (mechanism->length == package.oidBytes && std::memcmp(mechanism->elements, package.oid, package.oidBytes) == 0)
            return package.name;
    }
    return {};
}

}  // namespace

PkSecHandle& PkSecHandle::Instance()
{
    // The static local is built on the first call, so the library is searched for once per process
    // and a failed load is not tried again.
    static PkSecHandle handle;
    return handle;
}

PkSecHandle::PkSecHandle()
{
    void* library = ::dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return;
    auto api = std::make_unique<PkGssApi>();
    bool found = true;
    auto look = [&](auto& slot, const char* name) {
        slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(::dlsym(library, name));
        // One missing function clears the flag for good, and the table is then dropped as a whole,
        // so callers get either a complete table or none. The library stays open because the
        // pointers are valid only while it is loaded.
        found = found && slot;
    };
    look(api->importName, "gss_import_name");
    look(api->releaseName, "gss_release_name");
    look(api->acquireCred, "gss_acquire_cred");
    look(api->acquireCredWithPassword, "gss_acquire_cred_with_password");
    look(api->releaseCred, "gss_release_cred");
    look(api->initSecContext, "gss_init_sec_context");
    look(api->deleteSecContext, "gss_delete_sec_context");
    look(api->releaseBuffer, "gss_release_buffer");
    look(api->indicateMechs, "gss_indicate_mechs");
    look(api->releaseOidSet, "gss_release_oid_set");
    look(api->testOidSetMember, "gss_test_oid_set_member");
    look(api->inquireContext, "gss_inquire_context");
    if (found)
        m_api = std::move(api);
}

PkSecBuffer::PkSecBuffer(std::uint32_t maxToken) : m_maxToken(maxToken), m_block(kHeaderBytes + maxToken, 0)
{
    // The count and type are fixed for the life of a buffer that is filled through SetToken; only
    // the length changes from token to token.
    WriteLe32(m_block.data() + kCountOffset, 1);
    WriteLe32(m_block.data() + kTypeOffset, kTokenType);
    Reset();
}

std::span<const std::uint8_t> PkSecBuffer::Token() const
{
    // The length comes from the block header, so it is capped at the room behind the header: a
    // stored length of 5000 in a 2888-byte buffer yields 2888 bytes.
    return {m_block.data() + kHeaderBytes, std::min<std::size_t>(ReadLe32(m_block.data() + kLengthOffset), m_maxToken)};
}

void PkSecBuffer::SetToken(std::span<const std::uint8_t> token)
{
    // A longer token would be cut to the buffer's capacity. Exchange compares the length with
    // m_maxToken first, so its tokens arrive here whole.
    const std::size_t n = std::min<std::size_t>(token.size(), m_maxToken);
    std::copy_n(token.begin(), n, m_block.begin() + kHeaderBytes);
    WriteLe32(m_block.data() + kLengthOffset, static_cast<std::uint32_t>(n));
}

// An emptied buffer announces its full capacity as its length, so Token then spans the whole token
// area, not zero bytes.
void PkSecBuffer::Reset() { WriteLe32(m_block.data() + kLengthOffset, m_maxToken); }

bool PkSecBuffer::CopyFrom(const std::uint8_t* block)
{
    // The length is checked before anything is copied, so a refused block leaves the buffer as it
    // was. The caller must supply at least m_block.size() readable bytes.
    if (ReadLe32(block + kLengthOffset) > m_maxToken)
        return false;
    std::copy_n(block, m_block.size(), m_block.begin());
    // The addresses meant something only in the sender's memory.
    WriteLe32(m_block.data() + 8, 0);
    WriteLe32(m_block.data() + 20, 0);
    return true;
}

bool PkSendSecurityContext(PkExtSockClient& connection, const PkSecBuffer& buffer)
{
    std::uint8_t size[4];
    // The total size goes first as four little-endian bytes, then the block in pieces of at most
    // 12288 bytes; a block of 30000 bytes would travel as 12288, 12288 and 5424.
    WriteLe32(size, static_cast<std::uint32_t>(buffer.BlockBytes()));
    if (!connection.SendData(size, sizeof size))
        return false;
    for (std::size_t sent = 0; sent < buffer.BlockBytes(); sent += kTokenBlockBytes) {
        if (!connection.SendData(buffer.Block() + sent, std::min(kTokenBlockBytes, buffer.BlockBytes() - sent)))
            return false;
    }
    return true;
}

bool PkReceiveSecurityContext(PkExtSockClient& connection, PkSecBuffer& buffer)
{
    std::uint8_t size[4];
    // The announced size must equal the local block size exactly, so both ends have to use the
    // same token limit, and the peer's number never sets the size of the allocation.
    if (!connection.RecvData(size, sizeof size) || ReadLe32(size) != buffer.BlockBytes())
        return false;
    // The pieces are gathered in a separate block, so a connection that breaks off halfway leaves
    // the caller's buffer unchanged.
    std::vector<std::uint8_t> block(buffer.BlockBytes());
    for (std::size_t got = 0; got < block.size(); got += kTokenBlockBytes) {
        if (!connection.RecvData(block.data() + got, std::min(kTokenBlockBytes, block.size() - got)))
            return false;
    }
    return buffer.CopyFrom(block.data());
}

PkSecIdentity PkSplitIdentity(const char* text)
{
    const std::string whole = text ? text : "";
    const std::size_t slash = whole.find('\\');
    if (slash == std::string::npos || slash == 0 || slash + 1 == whole.size())
        return {"", whole};
    return {whole.substr(0, slash), whole.substr(slash + 1)};
}

std::string PkMakeSpn(const std::string& host)
{
    // A name set in the environment is used as it stands, with no host lookup.
    if (const char* spn = PkGetenv("OV_AUTH_SPN"); spn && *spn)
        return spn;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_flags = AI_CANONNAME;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
        return {};
    const std::string official = found->ai_canonname ? found->ai_canonname : "";
    ::freeaddrinfo(found);
    // The result is built from the canonical name only if that begins with the given host,
    // ignoring case. An alias that resolves to a different name gives an empty string, and Acquire
    // then uses the plain host.
    if (official.size() < host.size() || ::strncasecmp(official.c_str(), host.c_str(), host.size()) != 0)
        return {};
    const std::string rest = official.size() > host.size() + 1 ? official.substr(host.size() + 1) : std::string();
    // Host "node" with canonical name "node.lab" gives "node@lab"; a bare "node" gives "node@",
    // whose trailing sign Acquire removes.
    return official.substr(0, host.size()) + "@" + rest;
}

// The credentials, context and target name of one attempt, released with it.
struct PkExtAuthClient_ww::Session {
    const PkGssApi& api;
    gss_OID_desc mechanism;
    gss_cred_id_t credentials = GSS_C_NO_CREDENTIAL;
    gss_ctx_id_t context = GSS_C_NO_CONTEXT;
    gss_name_t target = GSS_C_NO_NAME;

    // Each handle is released only if it was obtained, so Acquire can return at any step without
    // cleaning up itself.
    ~Session()
    {
        OM_uint32 minor = 0;
        if (context != GSS_C_NO_CONTEXT)
            api.deleteSecContext(&minor, &context, GSS_C_NO_BUFFER);
        if (credentials != GSS_C_NO_CREDENTIAL)
            api.releaseCred(&minor, &credentials);
        if (target != GSS_C_NO_NAME)
            api.releaseName(&minor, &target);
    }

    gss_name_t Import(const std::string& text, gss_OID type) const
    {
        OM_uint32 minor = 0;
        // The buffer carries an explicit length, so the text needs no terminator; the const_cast
        // only satisfies the library's non-const field.
        gss_buffer_desc buffer{text.size(), const_cast<char*>(text.data())};
        gss_name_t name = GSS_C_NO_NAME;
        return GSS_ERROR(api.importName(&minor, &buffer, type, &name)) ? GSS_C_NO_NAME : name;
    }

    bool AcquireCredentials(const std::string& package, const char* user, const char* password)
    {
        OM_uint32 minor = 0;
        gss_OID_set_desc mechanisms{1, &mechanism};
        // With no user given, the library picks the default credentials of the process, limited to
        // the chosen mechanism.
        if (!user)
            return !GSS_ERROR(api.acquireCred(&minor, GSS_C_NO_NAME, GSS_C_INDEFINITE, &mechanisms, GSS_C_INITIATE,
                                              &credentials, nullptr, nullptr));
        const PkSecIdentity identity = PkSplitIdentity(user);
        std::string name = identity.user;
        if (!identity.domain.empty())
            name = package == "NTLM" ? identity.domain + "\\" + identity.user : identity.user + "@" + identity.domain;
        gss_name_t principal = Import(name, &g_userName);
        if (principal == GSS_C_NO_NAME)
            return false;
        OM_uint32 major;
        // A null password asks for credentials the process already holds for this principal,
        // whereas an empty string is tried as a real password.
        if (password) {
            gss_buffer_desc secret{std::strlen(password), const_cast<char*>(password)};
            major = api.acquireCredWithPassword(&minor, principal, &secret, GSS_C_INDEFINITE, &mechanisms,
                                                GSS_C_INITIATE, &credentials, nullptr, nullptr);
        } else {
            major = api.acquireCred(&minor, principal, GSS_C_INDEFINITE, &mechanisms, GSS_C_INITIATE, &credentials,
                                    nullptr, nullptr);
        }
        // The imported name is needed only for the acquisition, so it is released on success and
        // failure alike.
        api.releaseName(&minor, &principal);
        return !GSS_ERROR(major);
    }
};

PkExtAuthClient_ww::PkExtAuthClient_ww(PkExtSockClient& connection, std::string host)
    : PkExtAuthClient(connection, std::move(host))
{
    const char* chosen = PkGetenv("OV_AUTH_TYPE");
    m_package = chosen && *chosen ? chosen : "NTLM";
    const PkGssApi* api = PkSecHandle::Instance().Api();
    const GssPackage* package = FindPackage(m_package);
    if (package)
        m_package = package->name;   // "ntlm" is NTLM, with NTLM's token framing
    // The token limit is set only when the library loaded, the package is in the table and its
    // mechanism is installed. A name outside the table is kept as written but gets no limit.
    if (api && package && MechanismPresent(*api, OidOf(*package)))
        m_maxToken = package->maxToken;
}

PkExtAuthClient_ww::~PkExtAuthClient_ww() = default;

int PkExtAuthClient_ww::Acquire(const char* user, const char* password)
{
    if (!IsPackageOffered())
        return kPkAuthError;
    m_spn = PkMakeSpn(m_host);
    Session session{*PkSecHandle::Instance().Api(), OidOf(*FindPackage(m_package))};
    // Local credentials are obtained before the server is asked for anything, so a failure here
    // sends no request.
    if (!session.AcquireCredentials(m_package, user, password))
        return kPkAuthError;
    // The target: the SPN as a host-based service name (a trailing "@" dropped), else the server's host.
    std::string target = m_spn.empty() ? m_host : m_spn;
    if (!target.empty() && target.back() == '@')
        target.pop_back();
    session.target = session.Import(target, &g_hostService);
    const std::optional<std::string> acquired = m_connection.Request("authentication acquire");
    if (!acquired || !PkReplyIsPlus(*acquired))
        return kPkAuthError;
    const int result = Exchange(session);
    // The context is questioned while the session still owns it. With "Negotiate" the mechanism in
    // use may be another one, such as Kerberos, and that name is the one recorded.
    m_negotiated = result == kPkAuthSuccess ? NegotiatedPackage(session.api, session.context) : std::string();
    return result;
}

int PkExtAuthClient_ww::Exchange(Session& session)
{
    PkSecBuffer in(m_maxToken);
    PkSecBuffer out(m_maxToken);
    bool first = true;
    // One round makes a token, announces it with "+ok", sends it and reads the verdict. A plus
    // reply means the server has a token in return, which feeds the next round; any other reply
    // ends the loop.
    for (;;) {
        OM_uint32 minor = 0;
        const std::span<const std::uint8_t> received = in.Token();
        // The input points into the receiving buffer without a copy, which holds because that
        // buffer is not refilled until the library call is over.
        gss_buffer_desc input{received.size(), const_cast<std::uint8_t*>(received.data())};
        gss_buffer_desc output{0, nullptr};
        const OM_uint32 major = session.api.initSecContext(
            &minor, session.credentials, &session.context, session.target, &session.mechanism, kContextRequirements,
            0, GSS_C_NO_CHANNEL_BINDINGS, first ? GSS_C_NO_BUFFER : &input, nullptr, &output, nullptr, nullptr);
        const bool made = !GSS_ERROR(major) && output.length <= m_maxToken;
        if (made)
            out.SetToken({static_cast<const std::uint8_t*>(output.value), output.length});
        // SetToken has already copied the output, so the library's memory is released here for
        // both outcomes.
        session.api.releaseBuffer(&minor, &output);
        if (!made) {
            // The server is told that no token will follow; its answer does not matter, as the
            // attempt has failed either way.
            m_connection.Request("-err");
            return kPkAuthError;
        }
        const std::optional<std::string> ready = m_connection.Request("+ok");
        if (!ready || !PkReplyIsPlus(*ready) || !SendToken(out))
            return kPkAuthError;
        const std::optional<std::string> reply = m_connection.RecvMess();
        if (!reply)
            return kPkAuthError;
        // The final verdict carries a minus sign even when it is good: "-success" ends the
        // exchange as kPkAuthSuccess.
        if (!PkReplyIsPlus(*reply))
            return ExchangeEnd(*reply);
        // Post is used instead of Request because the next thing to arrive is the raw token, not a
        // text reply.
        if (!m_connection.Post("+ok") || !ReceiveToken(in))
            return kPkAuthError;
        out.Reset();
        first = false;
    }
}

bool PkExtAuthClient_ww::SendToken(const PkSecBuffer& out)
{
    if (m_package != "NTLM")
        return PkSendSecurityContext(m_connection, out);
    // The block is built in the connection's own message buffer, so the hold spans filling and
    // sending it.
    auto hold = m_connection.Hold();
    std::uint8_t* buffer = m_connection.Buffer();
    // The whole 12288 bytes are sent, so the buffer is cleared first to keep remains of earlier
    // messages out of the part behind the token.
    std::memset(buffer, 0, kTokenBlockBytes);
    std::memcpy(buffer, out.Block(), out.BlockBytes());
    return m_connection.SendData(nullptr, kTokenBlockBytes);
}

bool PkExtAuthClient_ww::ReceiveToken(PkSecBuffer& in)
{
    if (m_package != "NTLM")
        return PkReceiveSecurityContext(m_connection, in);
    auto hold = m_connection.Hold();
    // The null pointer makes the data land in the connection's buffer. The full raw block is taken
    // off the stream, but CopyFrom uses only its leading part, the size of the local block.
    return m_connection.RecvData(nullptr, kTokenBlockBytes) && in.CopyFrom(m_connection.Buffer());
}

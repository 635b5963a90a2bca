// The token exchange of a "windows" data server (PkExtAuthClient_ww), through GSSAPI in place of the
// platform security interface. The GSSAPI library is loaded at run time (PkSecHandle); the package is
// OV_AUTH_TYPE when set, else "NTLM" (the gss-ntlmssp mechanism), or "Kerberos" or "Negotiate". When the
// library or the package's mechanism is missing, every attempt answers "error", which the connect reports
// as an authentication failure.
//
//   "authentication acquire" -> "+..."; then per step: "+ok" -> "+...", the client's token, a reply:
//   "+..." -> "+ok" (not answered) and the server's token, next step; else "-success", "-retry",
//   "-denied" (anything else: error). A failing step sends "-err".
//
// Token block (PkSecBuffer; M is the package's maximum token size, little-endian numbers):
//   0 u32 version 0; 4 u32 buffer count 1; 8 u32 address (no meaning on the wire); 12 u32 token length
//   (M when empty); 16 u32 type 2 (token); 20 u32 address; 24 M bytes token.
// NTLM tokens travel as 12288-byte raw blocks that begin with the token block; other packages send a
// 4-byte size (M + 24, little-endian) and then the block in raw pieces of at most 12288 bytes.
#pragma once

#include "objectdb/pk_auth_client.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct PkGssApi;

// The loaded GSSAPI library: made on first use, never unloaded. Api is null when it could not be loaded.
class PkSecHandle {
public:
    static PkSecHandle& Instance();
    const PkGssApi* Api() const { return m_api.get(); }

private:
    PkSecHandle();
    std::unique_ptr<PkGssApi> m_api;
};

class PkSecBuffer {
public:
    static constexpr std::size_t kHeaderBytes = 24;

    explicit PkSecBuffer(std::uint32_t maxToken);
    std::size_t BlockBytes() const { return m_block.size(); }
    const std::uint8_t* Block() const { return m_block.data(); }
    // The token after a step; Reset makes it empty again.
    std::span<const std::uint8_t> Token() const;
    void SetToken(std::span<const std::uint8_t> token);
    void Reset();
    // Takes a block received from the peer; false when its token length exceeds the maximum.
    bool CopyFrom(const std::uint8_t* block);

private:
    std::uint32_t m_maxToken;
    std::vector<std::uint8_t> m_block;
};

// Token transfer for packages other than NTLM.
bool PkSendSecurityContext(PkExtSockClient& connection, const PkSecBuffer& buffer);
bool PkReceiveSecurityContext(PkExtSockClient& connection, PkSecBuffer& buffer);

// A user text split as the identity record holds it: "domain\user" gives both when text stands before and
// after the backslash; any other text is the user alone.
struct PkSecIdentity {
    std::string domain;
    std::string user;
};
PkSecIdentity PkSplitIdentity(const char* text);

// The service principal name for a host: OV_AUTH_SPN when set, else the host's official name split after
// the host name ("srv.example.com" for host "srv" gives "srv@example.com"); empty when the official name does
// not begin with the host name.
std::string PkMakeSpn(const std::string& host);

class PkExtAuthClient_ww final : public PkExtAuthClient {
public:
    PkExtAuthClient_ww(PkExtSockClient& connection, std::string host);
    ~PkExtAuthClient_ww() override;
    int Acquire(const char* user, const char* password) override;

    // Whether the package is offered: the library loaded and its mechanism present.
    bool IsPackageOffered() const { return m_maxToken != 0; }
    const std::string& Package() const { return m_package; }
    std::uint32_t MaxToken() const { return m_maxToken; }
    // The package the context of the last successful attempt negotiated ("NTLM", "Kerberos", "Negotiate");
    // empty before one, or when the library cannot tell.
    std::string GetAuthType() const override { return m_negotiated; }

private:
    struct Session;
    int Exchange(Session& session);
    bool SendToken(const PkSecBuffer& out);
    bool ReceiveToken(PkSecBuffer& in);

    std::string m_package;
    std::uint32_t m_maxToken = 0;   // 0: the package is not offered
    std::string m_spn;
    std::string m_negotiated;
};

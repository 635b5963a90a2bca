// Server replacement from KDEFAULT_SERVER: see pk_server_repl.h.
#include "objectdb/pk_server_repl.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>

#include <cstdlib>
#include <cstring>

// Parses a server list into a default name and address pairs, then rewrites host names from them.
// Init cuts the text at colons, PushElem turns each element into a default or into pairs, and
// Replace compares resolved addresses. Names are resolved both while parsing and while replacing,
// so either step can wait on a name lookup.
std::uint32_t GetInAddr(const char* host)
{
    in_addr dotted{};
    if (::inet_aton(host, &dotted) != 0)
        return dotted.s_addr;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host, nullptr, &hints, &found) != 0 || !found)
        return 0xFFFFFFFFu;
    const std::uint32_t address = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    ::freeaddrinfo(found);
    return address;
}

void remove_space(char* text)
{
    char* out = text;
    for (const char* in = text; *in && *in != '\n'; ++in) {
        if (*in != ' ' && *in != '\t')
            *out++ = *in;
    }
    *out = '\0';
}

PkExtServerRepl::PkExtServerRepl()
{
    if (const char* text = std::getenv("KDEFAULT_SERVER"))
        Init(text);
}

void PkExtServerRepl::Init(const char* text)
{
    std::string stripped(text);
    remove_space(stripped.data());
    // remove_space only moves the terminator, so the string's own length is cut back to match it.
    stripped.resize(std::strlen(stripped.c_str()));
    std::size_t start = 0;
    while (start <= stripped.size()) {
        const std::size_t colon = stripped.find(':', start);
        const std::size_t end = colon == std::string::npos ? stripped.size() : colon;
        // Empty elements are skipped: "a::b,c" yields "a" and then "b,c".
        if (end > start)
            PushElem(stripped.substr(start, end - start));
        start = end + 1;
    }
}

void PkExtServerRepl::PushElem(const std::string& element)
{
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= element.size()) {
        const std::size_t comma = element.find(',', start);
        const std::size_t end = comma == std::string::npos ? element.size() : comma;
        if (end > start)
            names.push_back(element.substr(start, end - start));
        start = end + 1;
    }
    if (names.empty())
        return;
    // A lone name is the default; a later one overwrites an earlier one.
    if (names.size() == 1) {
        m_default = names[0];
        return;
    }
    // The first name is the target and the others lead to it: "s,n1,n2" stores n1 to s and n2 to
    // s.
    for (std::size_t i = 1; i < names.size(); ++i)
        m_pairs.push_back(Pair{names[i], names[0], GetInAddr(names[i].c_str())});
}

bool PkExtServerRepl::Replace(std::string& host) const
{
    if (m_pairs.empty()) {
        if (m_default.empty())
            return false;
        host = m_default;
        return true;
    }
    const std::uint32_t address = GetInAddr(host.c_str());
    // Pairs are tried in the order they were parsed, so the first one wins when two share an
    // address.
    for (const Pair& pair : m_pairs) {
        if (pair.address == address) {
            host = pair.latter;
            return true;
        }
    }
    return false;
}

bool PkExtServerRepl::Do(std::string& host)
{
    return PkExtServerRepl().Replace(host);
}

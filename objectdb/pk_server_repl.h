// PkExtServerRepl: the redirection of data-server host names by KDEFAULT_SERVER. The variable holds
// elements separated by ":"; an element of one host name sets the default server, an element
// "server,node,node..." redirects each node to that server. Blanks are ignored and a line feed ends the
// text. A default server applies only when there are no pairs; hosts are matched by IPv4 address, so any
// alias or dotted form of a node matches. The list is built each time it is used; nothing is cached.
#pragma once

#include "objectdb/pk_string.h"

#include <cstdint>
#include <string>
#include <vector>

// The IPv4 address of a dotted address or host name (first address), network byte order; 0xFFFFFFFF when
// it cannot be resolved.
std::uint32_t GetInAddr(const char* host);
// Removes spaces and tabs in place; a line feed ends the text.
void remove_space(char* text);

class PkExtServerRepl {
public:
    struct Pair {
        std::string former;     // the host to replace
        std::string latter;     // the server that replaces it
        std::uint32_t address;  // GetInAddr (former)
    };

    // Reads KDEFAULT_SERVER from the process environment (never the registry) and parses it.
    PkExtServerRepl();
    // An empty list (for parsing a given text).
    explicit PkExtServerRepl(std::nullptr_t) {}

    void Init(const char* text);
    void PushElem(const std::string& element);
    // Redirects `host` in place; true when it was replaced.
    bool Replace(std::string& host) const;
    // The same for any host name, with a list built from KDEFAULT_SERVER.
    static bool Do(std::string& host);

    const std::string& DefaultServer() const { return m_default; }
    const std::vector<Pair>& Pairs() const { return m_pairs; }

private:
    std::string m_default;
    std::vector<Pair> m_pairs;
};

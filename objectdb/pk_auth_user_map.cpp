// The user map of the data-server authentication: see pk_auth_user_map.h.
#include "objectdb/pk_auth_user_map.h"

#include <algorithm>
#include <cstring>

// Offers a host's stored credentials one by one, then asks the prompt. Next keeps its place in
// m_next, which goes on across calls until Rewind, so a refused record is not offered twice in a
// round. Remember ties a record to a connection; Forget cuts the tie and drops records left with
// none.
PkUserMap& PkUserMap::Instance()
{
    static PkUserMap map;
    return map;
}

bool PkUserMap::Next(const char* host, char* user, std::size_t userSize, char* password, std::size_t passwordSize)
{
    std::memset(user, 0, userSize);
    std::memset(password, 0, passwordSize);
    for (; m_next < m_records.size(); ++m_next) {
        const Record& record = m_records[m_next];
        // Sizes include the ending zero: a 20-byte buffer takes 19 characters, and a longer record
        // is passed over, not cut.
        if (record.host != host || record.user.size() >= userSize || std::strlen(record.password.get()) >= passwordSize)
            continue;
        std::memcpy(user, record.user.data(), record.user.size());
        std::strcpy(password, record.password.get());
        // The return skips the loop's own increment, so without this the next call would offer the
        // same record again.
        ++m_next;
        return true;
    }
    if (m_prompt && m_prompt(host, user, userSize, password, passwordSize) && user[0] != '\0') {
        user[userSize - 1] = '\0';
        password[passwordSize - 1] = '\0';
        return true;
    }
    ::explicit_bzero(password, passwordSize);
    std::memset(user, 0, userSize);
    return false;
}

void PkUserMap::Remember(const char* host, const char* user, const char* password, const void* connection)
{
    auto same = std::find_if(m_records.begin(), m_records.end(),
                             [&](const Record& record) { return record.host == host && record.user == user; });
    if (same == m_records.end()) {
        // make_unique zeroes the array, so copying at most 19 bytes leaves it terminated.
        auto secret = std::make_unique<char[]>(kFieldBytes);
        std::strncpy(secret.get(), password, kFieldBytes - 1);
        m_records.push_back(Record{host, user, std::move(secret), {}});
        same = std::prev(m_records.end());
    }
    if (std::find(same->connections.begin(), same->connections.end(), connection) == same->connections.end())
        same->connections.push_back(connection);
}

void PkUserMap::Forget(const void* connection)
{
    for (Record& record : m_records)
        std::erase(record.connections, connection);
    for (auto it = m_records.begin(); it != m_records.end();) {
        if (it->connections.empty()) {
            ::explicit_bzero(it->password.get(), kFieldBytes);
            // Erasing frees the password array, so the wipe has to come first.
            it = m_records.erase(it);
        } else {
            ++it;
        }
    }
}

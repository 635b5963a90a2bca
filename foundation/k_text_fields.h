// Splitting a text into fields at separator bytes: the common walk of search lists (";"), message
// library lists (":") and path components ("/" and "\").
#pragma once

#include <string_view>

// Calls visit(field) for every field of text between separator bytes, empty fields included, in order,
// while visit returns true. Returns false when visit stopped the walk.
template <typename Visit>
bool KForEachField(std::string_view text, std::string_view separators, Visit visit)
{
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(separators, start);
        if (end == std::string_view::npos)
            end = text.size();
        if (!visit(text.substr(start, end - start)))
            return false;
        start = end + 1;
    }
    return true;
}

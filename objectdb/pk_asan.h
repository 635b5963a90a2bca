// Poisoning hooks for AddressSanitizer. The store's heaps hand out pieces of large segments, which the
// sanitizer sees as one live allocation; poisoning the free parts lets it catch a read of a freed object or of
// a database heap after its close. Without the sanitizer the hooks compile to nothing.
#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define PK_HAVE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PK_HAVE_ASAN 1
#endif
#endif

#ifdef PK_HAVE_ASAN
#include <sanitizer/asan_interface.h>
inline void PkPoison(const void* address, std::size_t bytes) { ASAN_POISON_MEMORY_REGION(address, bytes); }
inline void PkUnpoison(const void* address, std::size_t bytes) { ASAN_UNPOISON_MEMORY_REGION(address, bytes); }
#else
inline void PkPoison(const void*, std::size_t) {}
inline void PkUnpoison(const void*, std::size_t) {}
#endif

// How the manufacturing-library classes read, write and release their stored members. A class lists its
// own members once, in stored order, as a tuple of references (std::tie); the load constructor reads that
// list, Write writes it and ReleaseMembers frees what it owns, so the orders cannot disagree. By member type:
//
//   member                      stored form (big-endian)                       released
//   std::uint8_t                1 byte                                          -
//   std::int16_t, std::uint16_t 2 bytes                                         -
//   std::int32_t                4 bytes                                         -
//   float                       4 bytes, IEEE single precision                  -
//   KlayString                  u16 L counting the zero (0: null); L bytes      text freed
//   KlayRef                     u32 object identifier, -1 for none              -
//   entry and string arrays     kmrl_entry_arrays.h, kmrl_string_array.h        storage freed
//   NC format records           kmrl_nc_records.h                               their strings freed
//
// Copying (KmrlCopyMembers) goes through two such listings of the same class member by member: numbers are
// assigned, texts and arrays copied into the copying object's heap, records copied by their CopyFrom.
// The overloads for the class types sit beside those types and are found by argument-dependent lookup.
// Reading checks every length and count against the image (PkArchive::Corrupt refuses a damaged image).
#pragma once

#include "model/layout/klay_ref.h"
#include "model/layout/klay_string.h"
#include "objectdb/pk_archive.h"

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

template <class T>
    requires std::is_arithmetic_v<T>
void KmrlReadMember(PkArchive& archive, T& value)
{
    value = archive.ReadBe<T>();
}
template <class T>
    requires std::is_arithmetic_v<T>
void KmrlWriteMember(PkArchive& archive, const T& value)
{
    archive.WriteBe<T>(value);
}
template <class T>
    requires std::is_arithmetic_v<T>
void KmrlReleaseMember(T&)
{
}
template <class T>
    requires std::is_arithmetic_v<T>
void KmrlCopyMember(T& to, const T& from)
{
    to = from;
}

inline void KmrlReadMember(PkArchive& archive, KlayString& string) { KparaReadString(archive, string); }
inline void KmrlWriteMember(PkArchive& archive, const KlayString& string) { KparaWriteString(archive, string); }
inline void KmrlReleaseMember(KlayString& string) { string.Clear(); }
inline void KmrlCopyMember(KlayString& to, const KlayString& from) { to.Assign(from); }

// A stored -1 leaves the reference as it was: load constructors start every reference null.
inline void KmrlReadMember(PkArchive& archive, KlayRef& ref) { KrulReadRef(archive, ref); }
inline void KmrlWriteMember(PkArchive& archive, const KlayRef& ref) { KlayWriteRef(archive, ref); }
inline void KmrlReleaseMember(KlayRef&) {}

// The elements of an array member as a listing (a tuple of references).
template <class Array>
auto KmrlTie(Array& array)
{
    return std::apply([](auto&... element) { return std::tie(element...); }, array);
}

template <class Members>
void KmrlReadMembers(PkArchive& archive, Members&& members)
{
    std::apply([&archive](auto&... member) { (KmrlReadMember(archive, member), ...); }, members);
}

template <class Members>
void KmrlWriteMembers(PkArchive& archive, Members&& members)
{
    std::apply([&archive](auto&... member) { (KmrlWriteMember(archive, member), ...); }, members);
}

template <class Members>
void KmrlReleaseMembers(Members&& members)
{
    std::apply([](auto&... member) { (KmrlReleaseMember(member), ...); }, members);
}

template <class To, class From>
void KmrlCopyMembers(To&& to, From&& from)
{
    static_assert(std::tuple_size_v<std::remove_cvref_t<To>> == std::tuple_size_v<std::remove_cvref_t<From>>);
    [&]<std::size_t... k>(std::index_sequence<k...>) {
        (KmrlCopyMember(std::get<k>(to), std::get<k>(from)), ...);
    }(std::make_index_sequence<std::tuple_size_v<std::remove_cvref_t<To>>>());
}

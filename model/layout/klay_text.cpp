// Text and symbol primitives: see klay_text.h.
#include "model/layout/klay_text.h"

#include "objectdb/pk_archive.h"

// Reads, writes and copies the five extra fields that texts and symbols keep after the base part.
// Constructor and Write must keep the same order and widths: three 16-bit values, then two bytes,
// 8 bytes in all.
template <class Derived, int Kind>
KlayTextPrim<Derived, Kind>::KlayTextPrim(PkArchive& archive) : Base(archive)
{
    for (std::uint16_t& value : values)
        value = archive.ReadBe<std::uint16_t>();
    for (std::uint8_t& byte : bytes)
        byte = archive.ReadBe<std::uint8_t>();
}

template <class Derived, int Kind>
void KlayTextPrim<Derived, Kind>::Write(PkArchive& archive)
{
    Base::Write(archive);
    for (std::uint16_t value : values)
        archive.WriteBe<std::uint16_t>(value);
    for (std::uint8_t byte : bytes)
        archive.WriteBe<std::uint8_t>(byte);
}

template <class Derived, int Kind>
int KlayTextPrim<Derived, Kind>::CopyAttributes(KlayLayoutPrim* source)
{
    KlayLayoutPrim::CopyAttributes(source);
    // The cast matches only the same instantiation, so a symbol copied onto a text passes on the
    // base attributes without the five fields.
    if (const auto* text = dynamic_cast<const KlayTextPrim*>(source)) {
        std::copy(std::begin(text->values), std::end(text->values), values);
        std::copy(std::begin(text->bytes), std::end(text->bytes), bytes);
    }
    return 1;
}

template <class Derived, int Kind>
KgeoFigure* KlayTextPrim<Derived, Kind>::CreateFigureCopy()
{
    this->SetModified();
    return Base::CreateFigureCopy();
}

// The member templates are defined in this source file, so each class that uses them needs its
// instantiation here to link.
template class KlayTextPrim<KlayText, KlayPrimText>;
template class KlayTextPrim<KlaySymbol, KlayPrimSymbol>;

// Byte strings of the process code set to and from Qt's Unicode strings.
#include "toolkit/qt/ktk_map_text.h"

#include "foundation/k_mb_code_set.h"
#include "platform/gdi/gdi_text_codec.h"

#include <QStringEncoder>

#include <cstring>

QString KtkMapText(const char* bytes) { return bytes ? KtkMapText(bytes, static_cast<int>(std::strlen(bytes))) : QString(); }

// Null bytes and a length of zero or less give a null QString.
QString KtkMapText(const char* bytes, int length)
{
    if (!bytes || length <= 0)
        return QString();
    // Outside Shift-JIS each byte becomes the one character of the same value, so positions agree
    // with byte offsets.
    if (KGetMbCodeSet() != KMbCodeSetSjis)
        return QString::fromLatin1(bytes, length);
    const std::u32string text = GdiDecodeText(bytes, length, GdiCharset::ShiftJis);
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

std::string KtkMapBytes(const QString& text)
{
    if (KGetMbCodeSet() == KMbCodeSetSjis) {
        QStringEncoder encoder("Shift_JIS");
        // The converter may be unavailable in a Qt build; the text then falls through to Latin-1.
        if (encoder.isValid()) {
            const QByteArray bytes = encoder.encode(text);
            return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        }
    }
    // Latin-1 holds only characters up to 255; others are lost here.
    const QByteArray bytes = text.toLatin1();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Conversions between QString, the object model's strings and code-page bytes.
#include "viewer/container/vc_text.h"

// Converts texts between QString, object model strings, code-page bytes and file-path bytes. The
// code-page functions pass through a temporary ComString that they free themselves, so a caller
// owns only the result. Paths go through UTF-16 units without any code page.
QString ViewerQString(const ComChar* text)
{
    const std::u16string_view view = ComStringView(text);
    return QString::fromUtf16(view.data(), static_cast<qsizetype>(view.size()));
}

std::string ViewerBytes(const QString& text, int codePage)
{
    ComString string = ComAllocStringLen(reinterpret_cast<const ComChar*>(text.utf16()),
                                         static_cast<std::uint32_t>(text.size()));
    std::string bytes = ComBytesFromString(string, codePage);
    ComFreeString(string);
    return bytes;
}

QString ViewerFromBytes(const std::string& bytes, int codePage)
{
    ComString string = ComStringFromBytes(bytes, codePage);
    QString text = ViewerQString(string);
    // QString::fromUtf16 has copied the units, so the string can be freed before text is returned.
    ComFreeString(string);
    return text;
}

QString ViewerPathQString(const std::string& bytes)
{
    const std::u16string units = ComUnitsFromPath(bytes);
    return QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size()));
}

std::string ViewerPathBytes(const QString& path)
{
    return ComPathFromUnits(std::u16string_view(reinterpret_cast<const char16_t*>(path.utf16()),
                                                static_cast<std::size_t>(path.size())));
}

QString ViewerPathFromUrl(const QUrl& url)
{
    if (!url.isLocalFile())
        return QString();
    // The fully encoded path is pure ASCII, so toLatin1 loses nothing, and "%FF" becomes the
    // single byte 0xFF.
    std::string bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
    // Another host's file keeps its host in front, as QUrl::toLocalFile gives it.
    const QString host = url.host();
    if (!host.isEmpty() && host.compare("localhost", Qt::CaseInsensitive) != 0)
        bytes = "//" + host.toStdString() + (bytes.empty() || bytes.front() == '/' ? "" : "/") + bytes;
    return ViewerPathQString(bytes);
}

QUrl ViewerUrlFromPath(const std::string& absolutePath)
{
    // Slashes stay as separators, while "#" becomes "%23" and so cannot start a fragment.
    return QUrl::fromEncoded("file://" + QByteArray::fromStdString(absolutePath).toPercentEncoding("/"));
}

#include "textdecoding.h"

#include <QStringDecoder>

#include <array>

namespace {

// 0x80..0x9F of Windows-1252.
constexpr std::array<char16_t, 32> Cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Calls take(line, lineEnd) for each line of bytes, the line without its end; a line ends at CR LF,
// LF or a lone CR, and the last one may have no end.
template <typename Take> void ForEachLine(QByteArrayView bytes, Take take)
{
    const qsizetype size = bytes.size();
    qsizetype start = 0;
    while (start < size) {
        qsizetype end = start;
        while (end < size && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        qsizetype next = end;
        if (next < size)
            next += bytes.sliced(next).startsWith("\r\n") ? 2 : 1;
        take(bytes.sliced(start, end - start), bytes.sliced(end, next - end));
        start = next;
    }
}

} // namespace

QString DecodeWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        *out++ = (b >= 0x80 && b <= 0x9F) ? QChar(Cp1252High[b - 0x80]) : QChar(b);
    }
    return text;
}

QString DecodeTextLine(QByteArrayView bytes)
{
    return bytes.isValidUtf8() ? QString::fromUtf8(bytes) : DecodeWindows1252(bytes);
}

QString DecodeUtf8OrWindows1252Lines(QByteArrayView bytes)
{
    if (bytes.isValidUtf8())
        return QString::fromUtf8(bytes);
    QString text;
    text.reserve(bytes.size());
    ForEachLine(bytes, [&text](QByteArrayView line, QByteArrayView lineEnd) {
        text += DecodeTextLine(line);
        text += QLatin1StringView(lineEnd);
    });
    return text;
}

QString DecodeTextFile(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    // Spreadsheets save "Unicode text" as UTF-16; read as UTF-8 its lines would split in the middle
    // of a character. Its mark tells it.
    const bool little = bytes.startsWith("\xFF\xFE");
    if (little || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decode(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        return decode(bytes.sliced(2));
    }
    return DecodeUtf8OrWindows1252Lines(bytes);
}

#include "textdecoding.h"

#include <array>

namespace {

// 0x80..0x9F of Windows-1252.
constexpr std::array<char16_t, 32> Cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n';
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

QString DecodeUtf8OrWindows1252Lines(QByteArrayView bytes)
{
    if (bytes.isValidUtf8())
        return QString::fromUtf8(bytes);
    QString text;
    text.reserve(bytes.size());
    qsizetype pos = 0;
    const qsizetype size = bytes.size();
    while (pos < size) {
        qsizetype end = pos;
        while (end < size && !IsLineEnd(bytes[end]))
            ++end;
        const QByteArrayView line = bytes.sliced(pos, end - pos);
        text += line.isValidUtf8() ? QString::fromUtf8(line) : DecodeWindows1252(line);
        while (end < size && IsLineEnd(bytes[end]))
            text += QLatin1Char(bytes[end++]);
        pos = end;
    }
    return text;
}

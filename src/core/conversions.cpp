#include "conversions.h"

#include "tamraerror.h"

namespace {

int HexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

bool IsBlank(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= 32;
}

} // namespace

std::optional<qint32> TryStrToInt(const QString& text)
{
    const qsizetype length = text.size();
    qsizetype i = 0;
    while (i < length && text[i] == u' ')
        ++i;

    bool negative = false;
    if (i < length && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }

    bool hex = false;
    if (i < length && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < length && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }

    if (i >= length)
        return std::nullopt;

    if (hex) {
        quint32 value = 0;
        int significant = 0;
        for (; i < length; ++i) {
            const int digit = HexDigitValue(text[i]);
            if (digit < 0)
                return std::nullopt;
            if (significant > 0 || digit != 0)
                ++significant;
            if (significant > 8)
                return std::nullopt;
            value = (value << 4) | quint32(digit);
        }
        // Up to 32 bits taken as a signed value, so "$FFFFFFFF" is -1; the sign works in the same width.
        if (negative)
            value = 0u - value;
        return qint32(value);
    }

    const qint64 limit = negative ? 2147483648LL : 2147483647LL;
    qint64 value = 0;
    for (; i < length; ++i) {
        const char16_t u = text[i].unicode();
        if (u < '0' || u > '9')
            return std::nullopt;
        value = value * 10 + (u - '0');
        if (value > limit)
            return std::nullopt;
    }
    return qint32(negative ? -value : value);
}

QString InvalidIntegerText(const QString& text)
{
    return QStringLiteral("'") + text + QStringLiteral("' is not a valid integer value");
}

qint32 StrToInt(const QString& text)
{
    const std::optional<qint32> value = TryStrToInt(text);
    if (!value)
        throw TamraError(InvalidIntegerText(text));
    return *value;
}

QStringList SplitCommaText(const QString& text)
{
    QStringList items;
    // A NUL ends the text, as it does for the platform's reading.
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    const qsizetype length = nul < 0 ? text.size() : nul;
    qsizetype i = 0;
    while (i < length && IsBlank(text[i]))
        ++i;

    while (i < length) {
        QString item;
        if (text[i] == u'"') {
            ++i;
            bool closed = false;
            while (i < length) {
                if (text[i] == u'"') {
                    if (i + 1 < length && text[i + 1] == u'"') {
                        item += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                item += text[i];
                ++i;
            }
            // The platform's reading loses the last character of an unclosed quoted item.
            if (!closed)
                item.chop(1);
        } else {
            const qsizetype start = i;
            while (i < length && text[i].unicode() > 32 && text[i] != u',')
                ++i;
            item = text.mid(start, i - start);
        }
        items.append(item);

        while (i < length && IsBlank(text[i]))
            ++i;
        if (i < length && text[i] == u',') {
            if (i + 1 == length)
                items.append(QString());
            do {
                ++i;
            } while (i < length && IsBlank(text[i]));
        }
    }
    return items;
}

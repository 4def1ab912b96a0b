#include "numberformat.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

// The decimal digits of |value| rounded to `significant` digits, without trailing zeros, and the power
// of ten of the first digit: 0.0125 gives ("125", -2). Zero gives ("", 0). std::to_chars is exact
// and ignores the C locale, unlike printf.
struct TDecimalDigits
{
    std::string digits;
    int exponent = 0;
};

TDecimalDigits DecimalDigits(long double value, int significant)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::scientific, significant - 1);
    const std::string text(buffer, result.ptr);

    TDecimalDigits decimal;
    const std::size_t e = text.find('e');
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] >= '0' && text[i] <= '9')
            decimal.digits += text[i];
    }
    decimal.exponent = std::stoi(text.substr(e + 1));
    while (!decimal.digits.empty() && decimal.digits.back() == '0')
        decimal.digits.pop_back();
    if (decimal.digits.empty())
        decimal.exponent = 0;
    return decimal;
}

QString NonFiniteText(long double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

} // namespace

QString FormatTwoDigits(qint64 value)
{
    const quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    QString text = QString::number(magnitude).rightJustified(2, u'0');
    if (value < 0)
        text.prepend(u'-');
    return text;
}

QString FormatFixed(long double value, int decimals)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);
    decimals = qMax(decimals, 0);

    const TDecimalDigits decimal = DecimalDigits(value, 18);
    // Digits of |value| x 10^decimals up to the units place; the next digit decides the rounding.
    const int kept = decimal.exponent + 1 + decimals;
    std::string units;
    if (!decimal.digits.empty() && kept >= 0) {
        const std::size_t take = std::min<std::size_t>(std::size_t(kept), decimal.digits.size());
        units = decimal.digits.substr(0, take);
        if (std::size_t(kept) > decimal.digits.size())
            units.append(std::size_t(kept) - decimal.digits.size(), '0');
        // Half away from zero, on the decimal digits rather than on the binary value.
        if (std::size_t(kept) < decimal.digits.size() && decimal.digits[std::size_t(kept)] >= '5') {
            int i = int(units.size()) - 1;
            while (i >= 0 && units[std::size_t(i)] == '9')
                units[std::size_t(i--)] = '0';
            if (i >= 0)
                ++units[std::size_t(i)];
            else
                units.insert(units.begin(), '1');
        }
    }
    if (units.size() < std::size_t(decimals) + 1)
        units.insert(0, std::size_t(decimals) + 1 - units.size(), '0');

    const bool zero = units.find_first_not_of('0') == std::string::npos;
    std::string text = (value < 0 && !zero) ? "-" : "";
    text += units.substr(0, units.size() - std::size_t(decimals));
    if (decimals > 0) {
        text += '.';
        text += units.substr(units.size() - std::size_t(decimals));
    }
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

QString FormatGeneral(long double value)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);

    const TDecimalDigits decimal = DecimalDigits(value, 15);
    if (decimal.digits.empty())
        return QStringLiteral("0");

    std::string text = value < 0 ? "-" : "";
    const std::string& digits = decimal.digits;
    const int exponent = decimal.exponent;
    // The exponent of the rounded value decides, so 999999999999999.9 becomes "1E15".
    if (exponent >= -4 && exponent < 15) {
        if (exponent < 0) {
            text += "0.";
            text.append(std::size_t(-exponent - 1), '0');
            text += digits;
        } else if (digits.size() <= std::size_t(exponent) + 1) {
            text += digits;
            text.append(std::size_t(exponent) + 1 - digits.size(), '0');
        } else {
            text += digits.substr(0, std::size_t(exponent) + 1);
            text += '.';
            text += digits.substr(std::size_t(exponent) + 1);
        }
    } else {
        text += digits[0];
        if (digits.size() > 1) {
            text += '.';
            text += digits.substr(1);
        }
        text += 'E';
        text += std::to_string(exponent);
    }
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

qint64 RoundHalfEven(long double value)
{
    if (std::isnan(value))
        return 0;
    constexpr long double limit = 9223372036854775807.0L;
    if (value >= limit)
        return std::numeric_limits<qint64>::max();
    if (value <= -limit)
        return std::numeric_limits<qint64>::min();

    const long double floor = std::floor(value);
    const long double fraction = value - floor;
    qint64 result = qint64(floor);
    if (fraction > 0.5L || (fraction == 0.5L && (result & 1) != 0))
        ++result;
    return result;
}

std::optional<double> ParseDecimal(const QString& text)
{
    // Only spaces around, one sign, digits with at most one ".", an optional exponent: no locale, no
    // "inf" or "nan", no group separators.
    const QString trimmed = [&] {
        qsizetype first = 0;
        qsizetype last = text.size();
        while (first < last && text[first] == u' ')
            ++first;
        while (last > first && text[last - 1] == u' ')
            --last;
        return text.mid(first, last - first);
    }();

    std::string ascii;
    ascii.reserve(std::size_t(trimmed.size()));
    for (const QChar c : trimmed) {
        if (c.unicode() > 127)
            return std::nullopt;
        ascii += char(c.unicode());
    }

    std::size_t i = 0;
    bool negative = false;
    if (i < ascii.size() && (ascii[i] == '+' || ascii[i] == '-')) {
        negative = ascii[i] == '-';
        ++i;
    }
    const std::size_t mantissaStart = i;
    int digitCount = 0;
    bool point = false;
    // Roughly the power of ten of the first non-zero digit; tells an overflow from an underflow when
    // the conversion reports a range error.
    long long magnitude = 0;
    bool nonZeroSeen = false;
    int integerDigits = 0;
    for (; i < ascii.size(); ++i) {
        const char c = ascii[i];
        if (c >= '0' && c <= '9') {
            ++digitCount;
            if (!point)
                ++integerDigits;
            if (c != '0' && !nonZeroSeen) {
                nonZeroSeen = true;
                magnitude = point ? -(digitCount - integerDigits) : integerDigits;
            }
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digitCount == 0)
        return std::nullopt;

    long long exponent = 0;
    if (i < ascii.size() && (ascii[i] == 'e' || ascii[i] == 'E')) {
        ++i;
        bool exponentNegative = false;
        if (i < ascii.size() && (ascii[i] == '+' || ascii[i] == '-')) {
            exponentNegative = ascii[i] == '-';
            ++i;
        }
        const std::size_t exponentStart = i;
        for (; i < ascii.size() && ascii[i] >= '0' && ascii[i] <= '9'; ++i)
            exponent = std::min<long long>(exponent * 10 + (ascii[i] - '0'), 1000000);
        if (i == exponentStart)
            return std::nullopt;
        if (exponentNegative)
            exponent = -exponent;
    }
    if (i != ascii.size())
        return std::nullopt;

    double value = 0.0;
    const char* first = ascii.data() + mantissaStart;
    const char* last = ascii.data() + ascii.size();
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    if (result.ptr != last && result.ec == std::errc())
        return std::nullopt;
    if (result.ec == std::errc::result_out_of_range) {
        if (nonZeroSeen && magnitude + exponent > 0)
            return std::nullopt;
        value = 0.0;
    } else if (result.ec != std::errc()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

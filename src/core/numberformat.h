#pragma once

#include <QString>
#include <optional>

// "%2.2d": at least two digits, zero-padded, the sign in front ("05", "123", "-05").
QString FormatTwoDigits(qint64 value);
// "%.Nf" as the program shows decimals: reduced to 18 significant digits, then rounded half away from
// zero; "." as the separator; no minus sign on a result that rounds to zero.
QString FormatFixed(long double value, int decimals);
// The general format with 15 significant digits: shortest text, fixed for 1E-4 <= |x| < 1E15, else
// "d[.ddd]E[-]n" ("1E-5", "1.5E-7", "1E15").
QString FormatGeneral(long double value);
// Rounds to the nearest integer, a half to the even neighbour.
qint64 RoundHalfEven(long double value);
// A decimal number as the configuration file holds it: "." separator, surrounding spaces and an
// exponent allowed; nothing else.
std::optional<double> ParseDecimal(const QString& text);

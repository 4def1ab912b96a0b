#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The standard string-to-integer conversion: leading spaces, an optional sign, decimal or hexadecimal
// ("$", "x", "X", "0x", "0X"), nothing after the digits, the 32-bit range. Throws TamraError with
// "'%s' is not a valid integer value".
qint32 StrToInt(const QString& text);
// The same conversion without the error.
std::optional<qint32> TryStrToInt(const QString& text);
// The text of the conversion error for the given text.
QString InvalidIntegerText(const QString& text);

// The comma-text reading: blanks are the characters 1..32, items end at a blank or a comma, quoted
// items run to their closing quote, a comma as the very last character adds one empty item.
QStringList SplitCommaText(const QString& text);

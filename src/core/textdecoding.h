#pragma once

#include <QByteArrayView>
#include <QString>

// Windows-1252, the ANSI code page older Windows installations wrote their files in; the five bytes
// it leaves undefined keep their own code point.
QString DecodeWindows1252(QByteArrayView bytes);

// A line's bytes as text: UTF-8 when they are valid UTF-8, else Windows-1252, decided for each line
// on its own, so that a file edited on two systems (or one hand-added line in the old code page)
// garbles nothing else.
QString DecodeTextLine(QByteArrayView bytes);

// Text whose encoding is decided line by line with DecodeTextLine. A line ends at CR LF, LF or a lone
// CR; the line ends are kept as they are.
QString DecodeUtf8OrWindows1252Lines(QByteArrayView bytes);

// A whole text file: a leading byte order mark dropped (one of UTF-16 decodes the file as such), else
// as DecodeUtf8OrWindows1252Lines, the line ends kept.
QString DecodeTextFile(QByteArrayView bytes);

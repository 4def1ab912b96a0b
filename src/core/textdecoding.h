#pragma once

#include <QByteArrayView>
#include <QString>

// Windows-1252, the ANSI code page older Windows installations wrote their files in; the five bytes
// it leaves undefined keep their own code point.
QString DecodeWindows1252(QByteArrayView bytes);

// Text whose encoding is decided line by line: a line that is valid UTF-8 reads as UTF-8, any other as
// Windows-1252, so that one hand-added line in the old code page garbles nothing else. A line ends at
// CR or LF; the line ends are kept as they are.
QString DecodeUtf8OrWindows1252Lines(QByteArrayView bytes);

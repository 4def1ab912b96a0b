#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One line of a text file with its 1-based number in the file.
struct TTextLine
{
    int number = 0;
    QString text;
};

// A line's bytes as text: UTF-8 when they are valid UTF-8, else Windows-1252, decided for each line
// on its own, so that a file edited on two systems reads whole.
QString DecodeTextLine(QByteArrayView bytes);

// The lines of a file: a leading byte order mark dropped, a line ending at CR LF, LF or a lone CR,
// each line decoded with DecodeTextLine. A final line break adds no line.
QList<TTextLine> ReadTextLines(QByteArrayView bytes);

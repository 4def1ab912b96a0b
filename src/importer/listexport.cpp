#include "listexport.h"

#include "core/tamraerror.h"

#include <QDir>
#include <QSaveFile>

#include <algorithm>

QByteArray CombinationsCsv(const QStringList& entries, int guess)
{
    // An entry with more numbers than the system draws keeps them all, under columns of their own.
    qsizetype columns = guess;
    for (const QString& entry : entries)
        columns = std::max(columns, entry.isEmpty() ? 0 : entry.count(u',') + 1);
    QByteArray out = "No";
    for (qsizetype n = 1; n <= columns; ++n)
        out += ";N" + QByteArray::number(n);
    out += "\r\n";
    for (qsizetype i = 0; i < entries.size(); ++i) {
        out += QByteArray::number(i + 1);
        if (!entries[i].isEmpty())
            for (const QString& number : entries[i].split(u','))
                out += ';' + number.toUtf8();
        out += "\r\n";
    }
    return out;
}

QByteArray CombinationsText(const QStringList& entries)
{
    QByteArray out;
    for (const QString& entry : entries)
        out += entry.toUtf8() + "\r\n";
    return out;
}

void WriteExportFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    const auto fail = [&]() {
        return TamraError(
            QString("Cannot create file \"%1\". %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    };
    if (!file.open(QIODevice::WriteOnly))
        throw fail();
    // A short write, or one that only the flush finds failed (a full disk), must not be committed.
    if (file.write(bytes) != bytes.size() || !file.flush() || file.error() != QFileDevice::NoError) {
        const TamraError error = fail();
        file.cancelWriting();
        throw error;
    }
    if (!file.commit())
        throw fail();
}

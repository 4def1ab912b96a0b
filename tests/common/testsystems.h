#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>

// count draws of a 6-of-49 lottery, each as the history stores it ("03,17,22,30,41,45"), the same
// for the same seed.
inline QStringList GeneratedDraws(int count, quint32 seed)
{
    QStringList draws;
    for (int d = 0; d < count; ++d) {
        QList<int> numbers;
        while (numbers.size() < 6) {
            seed = seed * 134775813u + 1u;
            const int n = int((quint64(seed) * 49u) >> 32) + 1;
            if (!numbers.contains(n))
                numbers.append(n);
        }
        std::sort(numbers.begin(), numbers.end());
        QStringList items;
        for (const int n : numbers)
            items.append(QString::asprintf("%02d", n));
        draws.append(items.join(','));
    }
    return draws;
}

// A system's section of tamra.conf as the window writes it (CR LF): its keys (each line ending in
// CR LF), the history count and the history, newest first.
inline QByteArray SystemConfig(const QByteArray& name, const QByteArray& keys, const QStringList& newestFirst)
{
    QByteArray text = "[" + name + "]\r\n" + keys + "history=" + QByteArray::number(newestFirst.size()) +
                      "\r\n[" + name + "-Hist]\r\n";
    for (qsizetype i = 0; i < newestFirst.size(); ++i)
        text += QByteArray::number(newestFirst.size() - i) + '=' + newestFirst[i].toUtf8() + "\r\n";
    return text;
}

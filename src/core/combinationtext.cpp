#include "combinationtext.h"

#include "conversions.h"
#include "numberformat.h"

#include <set>

bool CheckStringCombination(QString& text, int guess, int pool)
{
    const QStringList items = SplitCommaText(text);
    if (items.size() < guess)
        return false;

    std::set<QString> numbers;
    for (const QString& item : items) {
        const std::optional<qint32> value = TryStrToInt(item);
        if (!value || *value > pool || *value < 1)
            return false;
        numbers.insert(FormatTwoDigits(*value));
    }
    if (numbers.size() < std::size_t(qMax(guess, 0)))
        return false;

    QStringList canonical(numbers.begin(), numbers.end());
    text = canonical.join(u',');
    return true;
}

QString NormalizeHistoryLine(const QString& line)
{
    QString kept;
    for (const QChar c : line.trimmed()) {
        if (c == u',' || (c >= u'0' && c <= u'9'))
            kept += c;
    }
    if (kept.isEmpty())
        return QString();

    QStringList items = SplitCommaText(kept);
    for (QString& item : items)
        item = FormatTwoDigits(StrToInt(item));
    items.sort();
    return items.join(u',');
}

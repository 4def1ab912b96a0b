#pragma once

#include <QStringView>

// The text without the characters at either end that isBlank holds for. QStringView::trimmed() knows
// only Unicode white space; each file format has blanks of its own.
template <typename IsBlank> QStringView TrimmedBy(QStringView text, IsBlank isBlank)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

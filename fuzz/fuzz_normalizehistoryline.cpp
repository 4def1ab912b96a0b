// NormalizeHistoryLine on any pasted line. The integer conversion error is the one expected failure;
// any other exception escapes and counts as a crash.
#include "combinationtext.h"
#include "fuzzcheck.h"
#include "tamraerror.h"

#include <QStringList>

#include <algorithm>
#include <cstdint>

namespace {

bool IsKept(QChar c)
{
    return c == u',' || (c >= u'0' && c <= u'9');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString line = FuzzText(data, size);
    QString result;
    try {
        result = NormalizeHistoryLine(line);
    } catch (const TamraError& error) {
        FUZZ_REQUIRE(error.text().startsWith(u'\''));
        FUZZ_REQUIRE(error.text().endsWith(QStringLiteral("' is not a valid integer value")));
        return 0;
    }

    FUZZ_REQUIRE(std::all_of(result.cbegin(), result.cend(), IsKept));
    FUZZ_REQUIRE(result.isEmpty() == std::none_of(line.cbegin(), line.cend(), IsKept));
    if (result.isEmpty())
        return 0;

    const QStringList items = result.split(u',');
    for (qsizetype i = 0; i < items.size(); ++i) {
        FUZZ_REQUIRE(items[i].size() >= 2);
        if (i > 0)
            FUZZ_REQUIRE(items[i - 1] <= items[i]);
    }
    // A normalised line is a fixed point: the history editor may normalise it again at every "Next".
    FUZZ_REQUIRE(NormalizeHistoryLine(result) == result);
    return 0;
}

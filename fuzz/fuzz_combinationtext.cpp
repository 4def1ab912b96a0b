// CheckStringCombination on any text for any system the definition dialog allows.
#include "combinationtext.h"
#include "fuzzcheck.h"

#include <cstdint>

namespace {

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Two-digit items in 1..pool, strictly ascending, at least guess of them, joined by single commas.
void RequireCanonical(const QString& text, int guess, int pool)
{
    FUZZ_REQUIRE(text.size() % 3 == 2);
    const qsizetype count = (text.size() + 1) / 3;
    FUZZ_REQUIRE(count >= guess);
    int previous = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const QChar tens = text[3 * i];
        const QChar ones = text[3 * i + 1];
        FUZZ_REQUIRE(IsDigit(tens) && IsDigit(ones));
        if (i + 1 < count)
            FUZZ_REQUIRE(text[3 * i + 2] == u',');
        const int value = (tens.unicode() - '0') * 10 + (ones.unicode() - '0');
        FUZZ_REQUIRE(value > previous && value <= pool);
        previous = value;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int guess = 1 + data[0] % 49;
    const int pool = 1 + data[1] % 99;
    const QString input = FuzzText(data + 2, size - 2);

    QString text = input;
    if (!CheckStringCombination(text, guess, pool)) {
        FUZZ_REQUIRE(text == input);
        return 0;
    }
    RequireCanonical(text, guess, pool);

    QString again = text;
    FUZZ_REQUIRE(CheckStringCombination(again, guess, pool));
    FUZZ_REQUIRE(again == text);
    return 0;
}

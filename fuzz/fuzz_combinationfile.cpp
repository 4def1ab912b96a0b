// ParseCombinationLines on any file content: what it returns must survive being saved and read again.
#include "combinationfile.h"
#include "fuzzcheck.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList entries = ParseCombinationLines(bytes);

    // The file as the program writes it: every entry ended by CR LF.
    QByteArray saved;
    for (const QString& entry : entries) {
        FUZZ_REQUIRE(!entry.contains(u'\r') && !entry.contains(u'\n'));
        saved += entry.toUtf8();
        saved += "\r\n";
    }
    FUZZ_REQUIRE(ParseCombinationLines(saved) == entries);
    return 0;
}

// TIniFile on any file content: reads agree with each other, writes read back at once, and what
// flush() saves reads back as the state it was saved from.
#include "fuzzcheck.h"
#include "inifile.h"
#include "systemsettings.h"
#include "tamraerror.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdint>
#include <memory>

namespace {

// TIniFile reads only from disk, so every input goes through one file. tools/fuzz.sh points TMPDIR at
// a tmpfs, which keeps that and the atomic replace of flush() cheap.
const QString& ScratchPath()
{
    static const auto dir = [] {
        auto made = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tamra-fuzz-XXXXXX"));
        FUZZ_REQUIRE(made->isValid());
        return made;
    }();
    static const QString path = dir->filePath(QStringLiteral("tamra.conf"));
    return path;
}

void WriteInput(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    FUZZ_REQUIRE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_REQUIRE(file.write(bytes) == bytes.size());
}

// A key name that, written as "name=value", reads back as that key: a name that opens with ";" or
// "[" would turn the line into a comment or a header.
bool IsWritableKey(const QString& name)
{
    const QString trimmed = TrimmedIniName(name);
    return !trimmed.startsWith(u';') && !trimmed.startsWith(u'[') && !trimmed.contains(u'=') &&
           !trimmed.contains(u'\r') && !trimmed.contains(u'\n');
}

// Names before the first "=" of the input's lines, as far as a UTF-8 reading finds them.
QStringList CandidateKeys(const QByteArray& bytes, int limit)
{
    QStringList keys;
    const QString text = QString::fromUtf8(bytes);
    qsizetype pos = 0;
    while (pos < text.size() && keys.size() < limit) {
        qsizetype end = pos;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        const QString line = text.mid(pos, end - pos);
        const qsizetype equals = line.indexOf(u'=');
        if (equals >= 0) {
            const QString name = TrimmedIniName(line.left(equals));
            if (!keys.contains(name))
                keys.append(name);
        }
        pos = end + 1;
    }
    return keys;
}

QString Sentinel()
{
    return QStringLiteral("\x01missing");
}

// The four readers agree on whether a key is there and on what an integer value means.
void CheckReads(const TIniFile& ini, const QString& section, const QString& key)
{
    const bool missing = ini.readString(section, key,
                                        QStringLiteral("\x01"
                                                       "a")) != ini.readString(section, key,
                                                                               QStringLiteral("\x01"
                                                                                              "b"));
    const qint32 integerA = ini.readInteger(section, key, 7);
    const qint32 integerB = ini.readInteger(section, key, -3);
    const bool isInteger = integerA == integerB;
    const double floatA = ini.readFloat(section, key, 0.25);
    const double floatB = ini.readFloat(section, key, 0.5);
    const bool isFloat = floatA == floatB;
    if (missing) {
        FUZZ_REQUIRE(integerA == 7 && integerB == -3);
        FUZZ_REQUIRE(floatA == 0.25 && floatB == 0.5);
    }
    if (isFloat)
        FUZZ_REQUIRE(std::isfinite(floatA));
    FUZZ_REQUIRE(ini.readBool(section, key, false) == (isInteger && integerA != 0));
    FUZZ_REQUIRE(ini.readBool(section, key, true) == (!isInteger || integerA != 0));
}

// Printable ASCII without quotes, so that what reads back is the value less its outer spaces.
QString PlainValue(const QByteArray& bytes)
{
    QString value;
    for (qsizetype i = bytes.size() - 1; i >= 0 && value.size() < 24; --i) {
        const char c = bytes[i];
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\'')
            value += QLatin1Char(c);
    }
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString& path = ScratchPath();
    WriteInput(path, bytes);

    TIniFile ini(path);
    const QStringList sections = ini.sections();
    for (const QString& section : sections)
        FUZZ_REQUIRE(ini.sectionExists(section));

    // A few names are enough: the mutator moves the file's own keys and headers into them.
    QStringList probeSections = sections.mid(0, 3);
    probeSections << QStringLiteral("Fuzz-New");
    QStringList probeKeys = CandidateKeys(bytes, 4);
    probeKeys << QStringLiteral("history");
    for (const QString& section : std::as_const(probeSections))
        for (const QString& key : std::as_const(probeKeys))
            CheckReads(ini, section, key);

    const QStringList systems = ListSystems(sections);
    if (!systems.isEmpty())
        ReadSystemSettings(ini, systems.first());

    const unsigned char pick = size > 0 ? data[0] : 0;
    if (!sections.isEmpty()) {
        const QString& section = sections[pick % sections.size()];
        const QString key = probeKeys[(pick / 8) % probeKeys.size()];
        if (IsWritableKey(key)) {
            const QString value = PlainValue(bytes);
            ini.writeString(section, key, value);
            FUZZ_REQUIRE(ini.readString(section, key, Sentinel()) == value.trimmed());
        }
    }

    const qint32 number = size >= 4 ? qint32(quint32(data[size - 1]) << 24 | quint32(data[size - 2]) << 16 |
                                             quint32(data[size - 3]) << 8 | data[size - 4])
                                    : qint32(size);
    ini.writeInteger(QStringLiteral("Fuzz-New"), QStringLiteral("n"), number);
    FUZZ_REQUIRE(ini.readInteger(QStringLiteral("Fuzz-New"), QStringLiteral("n"), number ^ 1) == number);

    // A decimal that went through the 15-digit format once is stable from then on.
    for (const QString& key : std::as_const(probeKeys)) {
        for (const QString& section : sections.mid(0, 2)) {
            const double first = ini.readFloat(section, key, 0.0);
            ini.writeFloat(QStringLiteral("Fuzz-New"), QStringLiteral("f"), first);
            const double second = ini.readFloat(QStringLiteral("Fuzz-New"), QStringLiteral("f"), -1.0);
            ini.writeFloat(QStringLiteral("Fuzz-New"), QStringLiteral("f"), second);
            FUZZ_REQUIRE(ini.readFloat(QStringLiteral("Fuzz-New"), QStringLiteral("f"), -1.0) == second);
        }
    }

    if (sections.size() > 1) {
        const QString erased = sections[(pick / 2) % sections.size()];
        QStringList expected = ini.sections();
        for (qsizetype i = 0; i < expected.size(); ++i) {
            if (expected[i].toCaseFolded() == erased.toCaseFolded()) {
                expected.removeAt(i);
                break;
            }
        }
        ini.eraseSection(erased);
        FUZZ_REQUIRE(ini.sections() == expected);
    }
    ini.eraseSection(QStringLiteral("no such section"));

    try {
        ini.flush();
    } catch (const TamraError&) {
        FUZZ_REQUIRE(!"flush into the scratch folder failed");
    }

    const TIniFile reread(path);
    FUZZ_REQUIRE(reread.sections() == ini.sections());
    probeSections = ini.sections().mid(0, 3);
    probeSections << QStringLiteral("Fuzz-New");
    probeKeys << QStringLiteral("n") << QStringLiteral("f");
    for (const QString& section : std::as_const(probeSections))
        for (const QString& key : std::as_const(probeKeys))
            FUZZ_REQUIRE(reread.readString(section, key, Sentinel()) ==
                         ini.readString(section, key, Sentinel()));
    return 0;
}

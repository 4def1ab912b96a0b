#include "version.h"

#include <string_view>

#define TAMRA_STRINGIFY_(x) #x
#define TAMRA_STRINGIFY(x) TAMRA_STRINGIFY_(x)

namespace {

// The build passes the four numbers as compile definitions; an absent or empty one counts 0.
#ifdef TAMRA_VERSION_MAJOR
constexpr std::string_view kMajor = TAMRA_STRINGIFY(TAMRA_VERSION_MAJOR);
#else
constexpr std::string_view kMajor;
#endif
#ifdef TAMRA_VERSION_MINOR
constexpr std::string_view kMinor = TAMRA_STRINGIFY(TAMRA_VERSION_MINOR);
#else
constexpr std::string_view kMinor;
#endif
#ifdef TAMRA_VERSION_PATCH
constexpr std::string_view kPatch = TAMRA_STRINGIFY(TAMRA_VERSION_PATCH);
#else
constexpr std::string_view kPatch;
#endif
#ifdef TAMRA_VERSION_TWEAK
constexpr std::string_view kTweak = TAMRA_STRINGIFY(TAMRA_VERSION_TWEAK);
#else
constexpr std::string_view kTweak;
#endif

// -1 when the text is not a plain decimal that fits 16 bits.
constexpr long VersionPart(std::string_view digits)
{
    long value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
        if (value > 0xFFFF)
            return -1;
    }
    return value;
}

static_assert(VersionPart(kMajor) >= 0 && VersionPart(kMinor) >= 0 && VersionPart(kPatch) >= 0 &&
                  VersionPart(kTweak) >= 0,
              "each part of the program version must be a decimal number from 0 to 65535");

} // namespace

TProgramVersion ReadProgramVersion()
{
    TProgramVersion version;
    version.Major = static_cast<quint16>(VersionPart(kMajor));
    version.Minor = static_cast<quint16>(VersionPart(kMinor));
    version.Release = static_cast<quint16>(VersionPart(kPatch));
    version.Build = static_cast<quint16>(VersionPart(kTweak));
    return version;
}

QString FormatVersion(const TProgramVersion& version)
{
    return QStringLiteral("Version %1.%2 (Build %3.%4)")
        .arg(version.Major)
        .arg(version.Minor)
        .arg(version.Release)
        .arg(version.Build);
}

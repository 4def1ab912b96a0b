#pragma once

#include <QString>
#include <QtGlobal>

struct TProgramVersion
{
    quint16 Major = 0;
    quint16 Minor = 0;
    quint16 Release = 0;
    quint16 Build = 0;
};

// The four-number version the build stamped into the program (all 0 when none).
TProgramVersion ReadProgramVersion();
// "Version %d.%d (Build %d.%d)".
QString FormatVersion(const TProgramVersion& version);

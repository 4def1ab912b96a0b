#pragma once

#include <QString>

// The program's title: the caption of its message boxes and the name of its desktop entry.
inline const QString ApplicationTitle = QStringLiteral("Tamra Combinations - Brevadi Software");

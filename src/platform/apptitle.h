#pragma once

#include <QString>

// The program's title, shown as the caption of its message boxes.
inline const QString ApplicationTitle = QStringLiteral("Tamra Combinations - Brevadi Software");

#pragma once

#include <QString>

// Validates a list of numbers against a system of guess numbers from 1..pool and, on success, rewrites
// it as a combination text ("%2.2d" items, ascending, distinct, joined by ","). At least guess distinct
// numbers are needed. On failure the text is left as it was.
bool CheckStringCombination(QString& text, int guess, int pool);

// A pasted history line: keeps only commas and digits, then writes each item "%2.2d" and sorts the
// items as texts (duplicates stay). Returns "" when nothing is left. Throws TamraError with the
// integer conversion error for an empty or too large item.
QString NormalizeHistoryLine(const QString& line);

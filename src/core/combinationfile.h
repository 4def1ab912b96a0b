#pragma once

#include <QString>
#include <QStringList>

// The configuration file in the data folder.
QString ConfigurationFilePath(const QString& dataFolder);

// The file that holds a system's combination list: data folder + name + ".comb". Characters that
// would make the name leave the folder or name a special file ("/", "\", NUL and other control
// characters, "%", a name of "." or "..") are written as "%XX" (their UTF-8 bytes in hex); every other
// name is used as it stands, less its blanks at either end.
QString CombinationFilePath(const QString& dataFolder, const QString& systemName);
// That file's name without the folder and the ".comb", for other files named after the system.
QString CombinationFileStem(const QString& systemName);
// Whether the system's list file has a name the file system takes when the list is saved again: the
// name and the save's temporary name beside it within 255 bytes.
bool CombinationFileNameFits(const QString& systemName);

// One entry per line; a line ends at CR, LF or CR LF; a final line break adds no entry, an inner
// empty line adds an empty entry.
QStringList ParseCombinationLines(const QByteArray& bytes);
// Reads the file; an empty list when it does not exist or cannot be read.
QStringList ReadCombinationFile(const QString& path);
// Replaces the file atomically, each entry ended by CR LF. Throws TamraError with
// "Cannot create file \"%s\". %s" (the path and the system's reason) when that fails.
void WriteCombinationFile(const QString& path, const QStringList& entries);

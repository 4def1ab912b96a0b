#pragma once

#include <QString>

// Opens a file or web address with the user's default program; the result is ignored.
void OpenWithDefaultProgram(const QString& fileOrUrl);
// The folder "html" beside the running executable.
QString LocalHelpFolder();
bool LocalHelpAvailable();
QString LocalHelpIndex();
// The maker's site, over plain HTTP.
QString MakerSiteUrl();
QString OnlineManualUrl();

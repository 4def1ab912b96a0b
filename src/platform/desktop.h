#pragma once

#include <QString>

#include <functional>

class QObject;

// Opens a file or web address with the user's default program; false when the desktop has none.
bool OpenWithDefaultProgram(const QString& fileOrUrl);
// Opens a local page or a web address with the user's default program and tells, once it is known,
// whether that worked: false when the desktop has no program for it (no opener, or an opener that finds
// no browser). The answer may come after the call returns, and never when context is gone by then.
void OpenPage(const QString& pathOrUrl, QObject* context, std::function<void(bool opened)> done);
// The folder "html" beside the running executable.
QString LocalHelpFolder();
bool LocalHelpAvailable();
QString LocalHelpIndex();
// The maker's site, over plain HTTP.
QString MakerSiteUrl();
QString OnlineManualUrl();

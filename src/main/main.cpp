#include "dialogs/uistyle.h"
#include "main/fmain.h"
#include "platform/singleinstance.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("tamra");
    QApplication::setApplicationDisplayName("Tamra Combinations - Brevadi Software");
    QApplication::setDesktopFileName("tamra");
    TamraStyle::InstallFontSubstitutes();

    // A second copy hands over to the first before it shows anything or touches the configuration.
    TSingleInstanceGuard guard(QApplication::applicationFilePath());
    if (!guard.becomePrimary())
        return 0;

    TMainForm window;
    guard.setMainWindow(&window);
    window.show();
    // The workspace starts once the window stands, so that its dialogs open over it.
    QTimer::singleShot(0, &window, &TMainForm::FormCreate);
    app.exec();
    return 0;
}

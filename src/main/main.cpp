#include "dialogs/combaccessible.h"
#include "main/mainwindow.h"
#include "platform/singleinstance.h"
#include "widgets/uistyle.h"

#include <QApplication>
#include <QIcon>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_signalPipe[2] = {-1, -1};

void OnTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_signalPipe[1], &byte, 1);
}

// A termination request (logout, kill) closes the window the normal way, so that the settings are
// saved and the user is asked about an unsaved list.
void CloseOnTerminationSignals(QWidget& window)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] {
        char byte;
        [[maybe_unused]] const auto read = ::read(g_signalPipe[0], &byte, 1);
        window.close();
    });
    struct sigaction action = {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("tamra");
    // Qt would append a display name to every window caption; the title lives in the desktop entry
    // and in the message boxes instead.
    QApplication::setDesktopFileName("tamra");
    TamraStyle::InstallFontSubstitutes();
    QApplication::setWindowIcon(TamraStyle::ProgramIcon());
    InstallTamraAccessibility();

    // A second copy hands over to the first before it shows anything or touches the configuration.
    TSingleInstanceGuard guard(QApplication::applicationFilePath());
    if (!guard.becomePrimary())
        return 0;

    TMainWindow window;
    guard.setMainWindow(&window);
    CloseOnTerminationSignals(window);
    window.show();
    // The workspace starts once the window stands, so that its dialogs open over it.
    QTimer::singleShot(0, &window, &TMainWindow::startUp);
    app.exec();
    return 0;
}

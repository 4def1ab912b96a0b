#pragma once

#include "common/files.h"
#include "common/scriptedprompter.h"
#include "main/mainwindow.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <memory>

// The main window over a data folder of its own: XDG_DATA_HOME points into a fresh temporary folder,
// every question goes to a scripted prompter, and every dialog the window runs goes to onDialog (a
// dialog it does not handle is cancelled). Make one in init() and drop it in cleanup().
class TWindowFixture
{
private:
    QTemporaryDir m_home; // outlives the prompter and every window of the test
    std::unique_ptr<TScriptedPrompter> m_prompter;

public:
    // A test may bring a prompter of its own that records more.
    explicit TWindowFixture(
        std::unique_ptr<TScriptedPrompter> scripted = std::make_unique<TScriptedPrompter>())
        : m_prompter(std::move(scripted)), prompter(*m_prompter)
    {
        qputenv("XDG_DATA_HOME", m_home.path().toLocal8Bit());
    }
    TWindowFixture(const TWindowFixture&) = delete;
    TWindowFixture& operator=(const TWindowFixture&) = delete;

    TScriptedPrompter& prompter;
    // The class names of the dialogs the window ran, in order.
    QStringList dialogsRun;
    std::function<int(QDialog&)> onDialog;
    // Runs on a new window before its start-up.
    std::function<void(TMainWindow&)> beforeStart;

    bool valid() const { return m_home.isValid(); }
    // The test's home: XDG_DATA_HOME, with the data folder "Tamra/" in it.
    QString homePath() const { return m_home.path(); }
    QString dataFolder() const { return m_home.path() + "/Tamra/"; }
    QString configPath() const { return dataFolder() + "tamra.conf"; }

    // A file of the data folder with exactly these bytes.
    void writeDataFile(const QString& name, const QByteArray& bytes) const
    {
        QDir().mkpath(dataFolder());
        WriteBytes(dataFolder() + name, bytes);
    }

    // A window that has run its start-up.
    std::unique_ptr<TMainWindow> startWindow()
    {
        auto window = std::make_unique<TMainWindow>();
        window->setDialogRunner([this](QDialog& dialog) {
            dialogsRun << dialog.metaObject()->className();
            return onDialog ? onDialog(dialog) : int(QDialog::Rejected);
        });
        if (beforeStart)
            beforeStart(*window);
        window->startUp();
        return window;
    }

    static QAction* action(TMainWindow& window, const char* name) { return window.findChild<QAction*>(name); }
};

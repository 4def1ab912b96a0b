#pragma once

#include <QObject>
#include <memory>

class QWidget;

// Keeps one running copy per executable path (compared without regard to case). The first copy
// listens on a local socket; a later copy hands over its command line, asks the first to raise its
// window and is told to end. A guard left behind by a copy that crashed does not block the next one.
class TSingleInstanceGuard : public QObject
{
    Q_OBJECT
public:
    // Copies belong together when their executables' paths are the same, without regard to case.
    explicit TSingleInstanceGuard(const QString& executablePath, QObject* parent = nullptr);
    ~TSingleInstanceGuard() override;

    // True when this is the first copy (it then listens); false when another copy runs and was told
    // to raise its window.
    bool becomePrimary();
    // The window to bring to the front when a later copy starts.
    void setMainWindow(QWidget* window);

    static QString KeyFor(const QString& executablePath);

signals:
    // A later copy's command line; the program ignores it.
    void commandLineReceived(const QStringList& arguments);

private:
    struct Data;
    std::unique_ptr<Data> d;
};

#include "backtest/backtestreport.h"
#include "common/files.h"
#include "common/screenfit.h"
#include "common/scriptedprompter.h"
#include "common/taborder.h"
#include "common/testsystems.h"
#include "dialogs/backtestwindow.h"
#include "main/mainwindow.h"

#include <QAction>
#include <QChartView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QStringList Draws(int count)
{
    return GeneratedDraws(count, 3);
}

TSystemSettings Lotto()
{
    TSystemSettings settings;
    settings.Name = QStringLiteral("Lotto");
    settings.Guess = 6;
    settings.Pool = 49;
    settings.Network.EpochCount = 7;
    return settings;
}

QString Cell(const QTableView* table, int row, int column)
{
    return table->model()->index(row, column).data().toString();
}

int Rows(const TBacktestWindow& dialog, const char* table)
{
    return dialog.findChild<QTableView*>(table)->model()->rowCount();
}

} // namespace

class TestBacktestWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TScriptedPrompter> m_prompter;

private slots:
    void init() { m_prompter = std::make_unique<TScriptedPrompter>(); }
    void cleanup() { m_prompter.reset(); }

    void runShowsTheSummaryAndEveryChartWithItsTable()
    {
        TBacktestWindow dialog(Lotto(), Draws(12));
        QCOMPARE(dialog.findChild<QSpinBox*>("edRounds")->value(), 10); // 20, but the history allows 10
        QCOMPARE(dialog.findChild<QSpinBox*>("edTickets")->value(), 10);
        QCOMPARE(dialog.findChild<QSpinBox*>("edEpochs")->value(), 7);
        QVERIFY(!dialog.findChild<QPushButton*>("btnSaveCsv")->isEnabled());

        dialog.findChild<QSpinBox*>("edRounds")->setValue(4);
        dialog.findChild<QSpinBox*>("edTickets")->setValue(3);
        QSignalSpy finished(&dialog, &TBacktestWindow::runFinished);
        dialog.findChild<QPushButton*>("btnStart")->click();
        QVERIFY(dialog.running());
        QVERIFY(!dialog.findChild<QPushButton*>("btnStart")->isEnabled());
        QVERIFY(finished.wait(60000));
        QVERIFY(!dialog.running());
        QVERIFY(dialog.result().has_value());
        QCOMPARE(dialog.result()->Rounds.size(), 4);
        QVERIFY(m_prompter->errors.isEmpty());

        const auto* summary = dialog.findChild<QTableView*>("SummaryTable");
        QCOMPARE(Rows(dialog, "SummaryTable"), 4);
        QCOMPARE(Cell(summary, 0, 0), QString("Most probable"));
        QCOMPARE(Cell(summary, 2, 1), QString("12"));
        // The verdict follows the p corrected for the four strategies, not the raw one.
        for (int row = 0; row < 4; ++row) {
            const bool better = Cell(summary, row, 6).toDouble() < 0.05;
            QVERIFY(
                Cell(summary, row, 7).startsWith(better ? "better than chance" : "no better than chance"));
            QVERIFY(Cell(summary, row, 6).toDouble() >= Cell(summary, row, 5).toDouble());
        }
        QCOMPARE(Cell(summary, 2, 7).endsWith("(the control)"), true);
        QCOMPARE(Rows(dialog, "CumulativeTable"), 4);
        QCOMPARE(Rows(dialog, "DistributionTable"), 7);
        QCOMPARE(Rows(dialog, "ReliabilityTable"), 10);
        QCOMPARE(dialog.findChild<QChartView*>("CumulativeChart")->chart()->series().size(), 5);
        QCOMPARE(dialog.findChild<QChartView*>("ReliabilityChart")->chart()->series().first()->name(),
                 QString("Perfectly calibrated"));

        QTemporaryDir folder;
        const QString path = folder.filePath("rounds.csv");
        QCOMPARE(dialog.saveCsv(path), QString());
        QCOMPARE(ReadBytes(path), BacktestCsv(*dialog.result()).toUtf8());
        QVERIFY(dialog.saveCsv(folder.filePath("missing/rounds.csv")).startsWith("Unable to write to "));
        QVERIFY(dialog.findChild<QPushButton*>("btnSaveCsv")->isEnabled());
    }

    void cancelKeepsTheWindowUsableAndShowsWhatFinished()
    {
        TBacktestWindow dialog(Lotto(), Draws(30));
        dialog.findChild<QSpinBox*>("edRounds")->setValue(3);
        dialog.findChild<QSpinBox*>("edEpochs")->setValue(50000000);
        dialog.start();
        QVERIFY(dialog.running());
        dialog.findChild<QPushButton*>("btnCancel")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.running(), 60000);
        QVERIFY(dialog.result()->Cancelled);
        QCOMPARE(dialog.result()->Rounds.size(), 0);
        QVERIFY(dialog.findChild<QLabel*>("lblStatus")->text().startsWith("Cancelled: 0 of 3 rounds"));
        QCOMPARE(Rows(dialog, "CumulativeTable"), 0);
        QVERIFY(dialog.findChild<QPushButton*>("btnStart")->isEnabled());
    }

    // Closing mid-run asks; "Cancel" keeps the run going, "OK" stops it and closes. A second start does
    // nothing while one runs. A window deleted mid-run stops its run and leaves nothing behind (the
    // sanitizer build sees a leaked thread).
    void closingOrDeletingMidRunStopsTheRun()
    {
        TBacktestWindow dialog(Lotto(), Draws(30));
        dialog.findChild<QSpinBox*>("edRounds")->setValue(3);
        dialog.findChild<QSpinBox*>("edEpochs")->setValue(50000000);
        dialog.show();
        dialog.start();
        dialog.start();
        QVERIFY(dialog.running());
        m_prompter->answers = {false, true};
        dialog.reject();
        QVERIFY(dialog.running());
        QVERIFY(dialog.isVisible());
        dialog.reject();
        QVERIFY(!dialog.running());
        QVERIFY(!dialog.isVisible());
        QVERIFY(dialog.result()->Cancelled);
        QCOMPARE(m_prompter->questions.size(), 2);

        auto running = std::make_unique<TBacktestWindow>(Lotto(), Draws(30));
        running->findChild<QSpinBox*>("edRounds")->setValue(2);
        running->findChild<QSpinBox*>("edEpochs")->setValue(50000000);
        running->start();
        QVERIFY(running->running());
        running.reset();
        QVERIFY(m_prompter->errors.isEmpty());
    }

    // From the keyboard alone: Return in a field starts the run, and Tab leaves every table it filled.
    void returnStartsTheRunAndTabLeavesEveryTable()
    {
        TBacktestWindow dialog(Lotto(), Draws(12));
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(TooLargeForASmallScreen(&dialog), QString());
        auto* rounds = dialog.findChild<QSpinBox*>("edRounds");
        auto* progress = dialog.findChild<QProgressBar*>("BacktestProgress");
        // Before the first run the bar counts the rounds that are set.
        QCOMPARE(progress->text(), QString("0 of 10 rounds"));
        rounds->setFocus(Qt::TabFocusReason);
        rounds->selectAll();
        QTest::keyClicks(rounds, "4");
        QCOMPARE(progress->text(), QString("0 of 4 rounds"));
        QSignalSpy finished(&dialog, &TBacktestWindow::runFinished);
        QTest::keyClick(rounds, Qt::Key_Return);
        QVERIFY(dialog.running());
        QVERIFY(finished.wait(60000));
        QCOMPARE(dialog.result()->Rounds.size(), 4);
        QCOMPARE(TablesKeepingTab(&dialog), QStringList());
        QCOMPARE(TooLargeForASmallScreen(&dialog), QString());
        QVERIFY(m_prompter->errors.isEmpty());
    }

    // The main window: the item's place, and a command that changes the tested system asks first.
    void mainWindowAsksBeforeChangingTheTestedSystem()
    {
        QTemporaryDir home;
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        QDir().mkpath(home.path() + "/Tamra");
        WriteBytes(home.path() + "/Tamra/tamra.conf",
                   SystemConfig("Lotto", "Guess=6\r\nPool=49\r\nEpochCount=3\r\n", Draws(8)));

        TMainWindow window;
        QStringList dialogsRun;
        window.setDialogRunner([&dialogsRun](QDialog& dialog) {
            dialogsRun << dialog.metaObject()->className();
            return int(QDialog::Rejected);
        });
        window.startUp();
        m_prompter->questions.clear();

        QMenu* network = window.menuBar()->findChild<QMenu*>("MenuNetwork");
        QStringList captions;
        for (QAction* action : network->actions())
            captions << action->text();
        QCOMPARE(captions.mid(captions.indexOf("View draw predictions"), 2),
                 (QStringList{"View draw predictions", "Backtest..."}));

        window.findChild<QAction*>("Backtest")->trigger();
        auto* backtest = window.findChild<TBacktestWindow*>();
        QVERIFY(backtest);
        QCOMPARE(backtest->systemName(), QString("Lotto"));
        backtest->findChild<QSpinBox*>("edRounds")->setValue(2);
        backtest->findChild<QSpinBox*>("edEpochs")->setValue(50000000);
        backtest->start();
        QVERIFY(backtest->running());

        m_prompter->answers = {false};
        window.findChild<QAction*>("HistImport")->trigger();
        QCOMPARE(m_prompter->questions, QStringList{"A backtest of Lotto is running. Stop it and go on?"});
        QVERIFY(dialogsRun.isEmpty());
        QVERIFY(backtest->running());

        m_prompter->answers = {true};
        window.findChild<QAction*>("HistImport")->trigger();
        QVERIFY(!backtest->running());
        QCOMPARE(dialogsRun, QStringList{"THistoryEditor"});
        QVERIFY(backtest->result()->Cancelled);

        // Asked again for the same system and history, the open window comes to the front.
        window.findChild<QAction*>("Backtest")->trigger();
        QCOMPARE(window.findChildren<TBacktestWindow*>().size(), 1);
        QCOMPARE(window.findChild<TBacktestWindow*>(), backtest);
    }
};

QTEST_MAIN(TestBacktestWindow)
#include "tst_backtestwindow.moc"

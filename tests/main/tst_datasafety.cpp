#include "common/files.h"
#include "common/scriptedprompter.h"
#include "common/smalldisk.h"
#include "common/windowfixture.h"
#include "core/inifile.h"
#include "dialogs/historyeditor.h"
#include "dialogs/systemdialog.h"
#include "main/mainwindow.h"
#include "main/statusfield.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

namespace {

// Records, besides the script, what the window's message list held when an error was shown.
class TRecordingPrompter : public TScriptedPrompter
{
public:
    std::function<QStringList()> messageList;
    QStringList messagesAtFirstError;

    void error(QWidget* parent, const QString& text) override
    {
        if (errors.isEmpty() && messageList)
            messagesAtFirstError = messageList();
        TScriptedPrompter::error(parent, text);
    }
};

// A 6-of-49 system: its section, then its history section under the given header.
QByteArray SixOfFortyNine(const QByteArray& name, const QStringList& draws, const QByteArray& historyHeader,
                          const QByteArray& extra = {})
{
    QByteArray text = "[" + name + "]\r\nGuess=6\r\nPool=49\r\nOrUp=3\r\nEpochCount=20\r\n" + extra +
                      "history=" + QByteArray::number(draws.size()) + "\r\n";
    for (int n = 1; n <= 49; ++n)
        text +=
            "p " + QByteArray::number(n) + "=" + QByteArray::number(n <= 10 ? 0.9 - n * 0.01 : 0.05) + "\r\n";
    text += "[" + historyHeader + "]\r\n";
    for (int i = 0; i < draws.size(); ++i)
        text += QByteArray::number(draws.size() - i) + "=" + draws[i].toUtf8() + "\r\n";
    return text;
}

const QStringList TwoDraws{"02,04,06,08,10,12", "01,03,05,07,09,11"};
const QStringList FiveDraws{"01,02,03,04,05,06", "02,03,04,05,06,07", "03,04,05,06,07,08",
                            "04,05,06,07,08,09", "05,06,07,08,09,10"};

} // namespace

// What the user stored survives: failed and full-disk saves leave files and window as they were, and
// names with outer blanks or beside a line in the old code page come back whole after a restart.
class TestDataSafety : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TWindowFixture> m_fixture;
    TRecordingPrompter* m_prompter = nullptr;

    QString dataFolder() const { return m_fixture->dataFolder(); }
    QString configPath() const { return m_fixture->configPath(); }
    std::unique_ptr<TMainWindow> startWindow() { return m_fixture->startWindow(); }
    static QAction* action(TMainWindow& window, const char* name)
    {
        return TWindowFixture::action(window, name);
    }
    static QStringList systemItems(TMainWindow& window)
    {
        QStringList names;
        for (QAction* item : window.systemMenu()->actions())
            names << item->text();
        return names;
    }

    // The window's state that a failed round must leave as it was.
    static QStringList roundState(TMainWindow& window)
    {
        return {"history " + window.history().join(' '), "list " + window.combinations().join(' '),
                "winning " + window.winCombText(),
                QString("counters %1 %2 %3")
                    .arg(window.epochsField()->caption(), window.historyField()->caption(),
                         window.listField()->caption())};
    }

    // A window in the middle of a round: two draws, one combination in the list, new winning numbers.
    std::unique_ptr<TMainWindow> startRound()
    {
        QDir().mkpath(dataFolder());
        WriteBytes(configPath(), SixOfFortyNine("A", TwoDraws, "A-Hist", "Draw=01,03,07,11,14,25\r\n"));
        auto window = startWindow();
        window->executeAction(action(*window, "AddMostProbable"));
        return window;
    }

private slots:
    void init()
    {
        auto prompter = std::make_unique<TRecordingPrompter>();
        m_prompter = prompter.get();
        m_fixture = std::make_unique<TWindowFixture>(std::move(prompter));
        QVERIFY(m_fixture->valid());
        m_fixture->beforeStart = [this](TMainWindow& window) {
            m_prompter->messageList = [w = &window] { return w->messages(); };
        };
    }
    void cleanup()
    {
        m_fixture.reset();
        m_prompter = nullptr;
    }

    void aListSaveOnAFullDiskKeepsTheFileAndTheFlag()
    {
        MOUNT_SMALL_DISK_OR_SKIP(disk, dataFolder(), 64);
        WriteBytes(configPath(), SixOfFortyNine("A", TwoDraws, "A-Hist"));
        const QByteArray oldList = "07,08,09,10,11,12\r\n";
        WriteBytes(dataFolder() + "A.comb", oldList);
        auto window = startWindow();
        window->executeAction(action(*window, "AddMostProbable"));
        QVERIFY(disk.fill());

        window->updateActions();
        action(*window, "ResSave")->trigger();
        QCOMPARE(m_prompter->errors.size(), 1);
        const QString prefix =
            QString("Cannot create file \"%1\". ").arg(QDir::toNativeSeparators(dataFolder() + "A.comb"));
        QVERIFY2(m_prompter->errors.first().startsWith(prefix), qPrintable(m_prompter->errors.first()));
        QVERIFY(window->unsaved());
        QCOMPARE(ReadBytes(dataFolder() + "A.comb"), oldList);

        // Yes to the question at exit fails the same way and keeps the window open.
        m_prompter->answers = {true};
        QVERIFY(!window->close());
        QCOMPARE(m_prompter->errors.size(), 2);
        QVERIFY(m_prompter->errors.last().startsWith(prefix));
        QCOMPARE(ReadBytes(dataFolder() + "A.comb"), oldList);
    }

    void aRoundClosedOnAFullDiskChangesNothing()
    {
        MOUNT_SMALL_DISK_OR_SKIP(disk, dataFolder(), 64);
        auto window = startRound();
        const QByteArray oldConfig = ReadBytes(configPath());
        const QStringList before = roundState(*window);
        QVERIFY(disk.fill());

        m_prompter->answers = {true};
        action(*window, "NextRound")->trigger();
        QCOMPARE(m_prompter->errors, QStringList{"Unable to write to " + configPath()});
        QCOMPARE(ReadBytes(configPath()), oldConfig);
        QCOMPARE(roundState(*window), before);

        // The same failure through the settings save of "System properties".
        m_fixture->onDialog = [](QDialog&) { return int(QDialog::Accepted); };
        action(*window, "EditSystem")->trigger();
        QCOMPARE(m_prompter->errors.size(), 2);
        QCOMPARE(m_prompter->errors.last(), "Unable to write to " + configPath());
        QCOMPARE(ReadBytes(configPath()), oldConfig);
    }

    void aFailedRoundSaveLeavesTheRoundForARetry()
    {
        auto window = startRound();
        const QStringList before = roundState(*window);
        // A folder in the file's place makes every write fail, even as root.
        const QString moved = dataFolder() + "moved.conf";
        QVERIFY(QFile::rename(configPath(), moved));
        QVERIFY(QDir().mkpath(configPath()));

        m_prompter->answers = {true};
        action(*window, "NextRound")->trigger();
        QCOMPARE(m_prompter->errors, QStringList{"Unable to write to " + configPath()});
        QCOMPARE(roundState(*window), before);

        QVERIFY(QDir().rmdir(configPath()));
        QVERIFY(QFile::rename(moved, configPath()));
        m_prompter->questions.clear();
        m_prompter->answers = {true};
        action(*window, "NextRound")->trigger();
        // No repeat question: the draw was never stored.
        QCOMPARE(m_prompter->questions, QStringList{"Close this round and prepare for new draw!?"});
        QCOMPARE(window->history(), QStringList{"01,03,07,11,14,25"} + TwoDraws);
        const TIniFile ini(configPath());
        QCOMPARE(ini.readInteger("A", "history", 0), 3);
        QCOMPARE(ini.readString("A-Hist", "3", ""), QString("01,03,07,11,14,25"));
        QCOMPARE(ini.readString("A-Hist", "2", ""), TwoDraws.first());
    }

    void aDrawThatIsNoNumberStopsTheRunAfterItStarted()
    {
        QDir().mkpath(dataFolder());
        WriteBytes(configPath(), SixOfFortyNine("A", {"02,04,06,08,10,12", "01,03,xx,07,09,11"}, "A-Hist"));
        auto window = startWindow();
        const TProbabilityList before = window->probabilities();
        action(*window, "CalculateNetwork")->trigger();
        QCOMPARE(m_prompter->errors, QStringList{"'xx' is not a valid integer value"});
        QCOMPARE(m_prompter->messagesAtFirstError.last(), QString("network training started"));
        QCOMPARE(window->probabilities().size(), before.size());
        for (int i = 0; i < before.size(); ++i)
            QCOMPARE(window->probabilities()[i].Number, before[i].Number);
        QVERIFY(!window->longOperationRunning());
    }

    void aNameWithOuterBlanksKeepsItsHistoryAfterARestart()
    {
        m_fixture->onDialog = [](QDialog& dialog) {
            if (auto* definition = qobject_cast<TSystemDialog*>(&dialog)) {
                definition->findChild<QLineEdit*>("name")->setText(" Lotto ");
                return int(QDialog::Accepted);
            }
            if (auto* editor = qobject_cast<THistoryEditor*>(&dialog)) {
                editor->drawsEditor()->setPlainText(
                    "01,02,03,04,05,06,07\n02,03,04,05,06,07,08\n03,04,05,06,07,08,09\n"
                    "04,05,06,07,08,09,10\n05,06,07,08,09,10,11");
                editor->nextButton()->click();
                editor->saveAndExitButton()->click();
                return editor->result();
            }
            return int(QDialog::Rejected);
        };
        QStringList stored;
        {
            auto window = startWindow();
            QCOMPARE(window->history().size(), 5);
            stored = window->history();
            window->close();
        }
        QVERIFY(TIniFile(configPath()).sectionExists("Lotto-Hist"));
        m_fixture->dialogsRun.clear();
        m_fixture->onDialog = nullptr;
        auto window = startWindow();
        QCOMPARE(window->settings().Name, QString("Lotto"));
        QCOMPARE(window->history(), stored);
        QVERIFY(!m_fixture->dialogsRun.contains("THistoryEditor"));
    }

    void aHistoryWrittenForAnUntrimmedNameLoadsAndIsDeleted()
    {
        QDir().mkpath(dataFolder());
        WriteBytes(configPath(), SixOfFortyNine("A", TwoDraws, "A-Hist") +
                                     SixOfFortyNine("Lotto", FiveDraws, "Lotto -Hist"));
        auto window = startWindow();
        window->systemMenu()->actions().last()->trigger();
        QCOMPARE(window->settings().Name, QString("Lotto"));
        QCOMPARE(window->history(), FiveDraws);
        QVERIFY(!m_fixture->dialogsRun.contains("THistoryEditor"));

        m_prompter->answers = {true};
        action(*window, "DeleteSystem")->trigger();
        QCOMPARE(m_prompter->errors, QStringList());
        QCOMPARE(window->settings().Name, QString("A"));
        const QStringList sections = TIniFile(configPath()).sections();
        QCOMPARE(sections.filter("Lotto"), QStringList());
        QVERIFY(sections.contains("A-Hist"));
    }

    void namesBesideALineInTheOldCodePageStayWhole()
    {
        QDir().mkpath(dataFolder());
        WriteBytes(configPath(),
                   SixOfFortyNine("Lott\xc3\xb3", FiveDraws, "Lott\xc3\xb3-Hist") + "; caf\xe9\r\n");
        WriteBytes(dataFolder() + "Lott\u00f3.comb", "01,02,03,04,05,06\r\n");
        for (int start = 0; start < 2; ++start) {
            auto window = startWindow();
            QCOMPARE(window->settings().Name, QString("Lott\u00f3"));
            QCOMPARE(systemItems(*window), QStringList{"Lott\u00f3"});
            QCOMPARE(window->history(), FiveDraws);
            QCOMPARE(window->combinations(), QStringList{"01,02,03,04,05,06"});
            window->close();
        }
        const QByteArray text = ReadBytes(configPath());
        QVERIFY(text.startsWith("[Lott\xc3\xb3]\r\n"));
        QVERIFY(text.contains("\r\n; caf\xc3\xa9\r\n"));
    }
};

QTEST_MAIN(TestDataSafety)
#include "tst_datasafety.moc"

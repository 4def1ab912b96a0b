#include "fmain.h"

#include "combinationlist.h"
#include "menukeys.h"
#include "roundledger.h"
#include "splash.h"

#include "core/tamraerror.h"
#include "core/trainingrunner.h"
#include "dialogs/dComb.h"
#include "dialogs/dGuess.h"
#include "dialogs/dHistory.h"
#include "dialogs/dNetSett.h"
#include "dialogs/dRandom.h"
#include "dialogs/helpwindow.h"
#include "network/fannnetwork.h"
#include "platform/datafolderlock.h"
#include "platform/desktop.h"
#include "platform/prompter.h"
#include "widgets/uistyle.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QListWidget>
#include <QMenu>
#include <QSplitter>
#include <QTimer>
#include <algorithm>
#include <optional>

namespace {

const QString InitialCaption = QStringLiteral("Tamra Artificial Inteligence - Brevadi Software");
// A training run on its own thread reports progress and lines, and hears Stop, this often: ten steps
// a second still move the bar smoothly, and each report's repaint costs the run's core a little.
constexpr int TrainingReportIntervalMs = 100;

} // namespace

// A long operation as the window shows it: the busy state set and the progress bar in place of the
// summary, both undone on every way out.
class TMainForm::LongRun
{
public:
    LongRun(TMainForm& form, int total) : m_form(form), m_operation(std::in_place, form.m_busy)
    {
        form.showProgress(total);
    }
    ~LongRun()
    {
        m_operation.reset();
        m_form.hideProgress();
    }
    LongRun(const LongRun&) = delete;
    LongRun& operator=(const LongRun&) = delete;

    // Shows the progress and lets the window process its events now and then.
    void step(int completed)
    {
        m_form.setProgress(completed);
        if (m_operation->timeForEvents())
            QCoreApplication::processEvents();
    }
    bool stopRequested() const { return m_operation->stopRequested(); }

private:
    TMainForm& m_form;
    std::optional<TBusyState::LongOperationScope> m_operation;
};

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("TMainForm");
    setWindowTitle(InitialCaption);
    setFont(TamraStyle::PixelFont("Verdana", 11));
    setMinimumSize(700, 620);
    resize(700, 620);

    NN = TFannNetwork::CreateNN(this);

    createActions();
    createWidgets();
    createMenus();
    assignShortcuts();
    nameAccessibleObjects();
    connectViews();

    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &TMainForm::updateActions);
    updateActions();
}

TMainForm::~TMainForm() = default;

void TMainForm::setDialogRunner(DialogRunner runner)
{
    m_dialogRunner = std::move(runner);
}

int TMainForm::runDialog(QDialog& dialog)
{
    // A close is waiting for the running command to end; no new question holds it up.
    if (m_busy.closeRequested())
        return QDialog::Rejected;
    return m_dialogRunner ? m_dialogRunner(dialog) : dialog.exec();
}

// ---------------------------------------------------------------------------------------------
// Actions, widgets and menus

QAction* TMainForm::makeAction(const char* objectName, const QString& caption, const QString& hint,
                               void (TMainForm::*handler)(), std::function<bool()> update)
{
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(objectName));
    // Hints show as tool tips: in the status bar they would cover its fields.
    if (!hint.isEmpty())
        action->setToolTip(hint);
    if (update)
        m_updateRules.insert(action, update);
    m_handlers.insert(action, handler);
    connect(action, &QAction::triggered, this, [this, action] {
        if (!blockedByModalDialog())
            runCommand([this, action] { executeAction(action); });
    });
    return action;
}

void TMainForm::createActions()
{
    const auto idle = [this] { return !m_busy.longOperationRunning(); };
    // Without a current system (the first definition cancelled) there is no pool to make numbers from.
    const auto hasSystem = [this] { return !m_state.settings().Name.isEmpty(); };
    const auto idleWithSystem = [idle, hasSystem] { return idle() && hasSystem(); };

    HistImport = makeAction("HistImport", "Edit earlier draws", "Bulk edit all known history of draws",
                            &TMainForm::HistImportExecute, idle);
    const auto listNotEmpty = [this] { return !m_state.combinations().isEmpty(); };
    ImportDraws =
        makeAction("ImportDraws", "Import draws...", "Add the draws of a result file to the history",
                   &TMainForm::ImportDrawsExecute,
                   [this] { return !m_busy.longOperationRunning() && !m_state.settings().Name.isEmpty(); });
    ResExport = makeAction("ResExport", "Export...", "Save the list as CSV, text or PDF",
                           &TMainForm::ResExportExecute, listNotEmpty);
    ResPrint =
        makeAction("ResPrint", "Print...", "Print the list", &TMainForm::ResPrintExecute, listNotEmpty);
    ResCopyAll = makeAction("ResCopyAll", "Copy all", "Copy every combination of the list",
                            &TMainForm::ResCopyAllExecute, listNotEmpty);
    ResSave = makeAction("ResSave", "Save", "Save result list in file (.comb)", &TMainForm::ResSaveExecute,
                         listNotEmpty);
    ResClear = makeAction("ResClear", "Clear all", "Clear all combination for result list",
                          &TMainForm::ResClearExecute, listNotEmpty);
    ResDelete = makeAction("ResDelete", "Delete selected", "Delete selected combination from result list",
                           &TMainForm::ResDeleteExecute, [this] {
                               const int selected = ListBox1 ? ListBox1->selectedIndex() : -1;
                               const bool enabled = ListBox1 && ListBox1->count() > 0 && selected >= 0;
                               ResDelete->setText(enabled ? QString("Delete (No. %1)").arg(selected + 1)
                                                          : QString("Delete selected"));
                               return enabled;
                           });
    ResCalculate = makeAction("ResCalculate", "Add pseudo-random ",
                              "Add quasy random numbers (with modified probabilities according to Neural "
                              "Network calculation) to the result set",
                              &TMainForm::ResCalculateExecute, idleWithSystem);
    CalculateNetwork =
        makeAction("CalculateNetwork", "Recalculate network",
                   "Recalculate probabilities for a current draw using Back Propagated Neural Networks ",
                   &TMainForm::CalculateNetworkExecute,
                   [this] { return !m_busy.longOperationRunning() && m_state.history().size() > 1; });
    NuralNetSettings =
        makeAction("NuralNetSettings", "Neural network settings",
                   "Change settings used by Back Propagation Teaching algorithm for Neural Network",
                   &TMainForm::NuralNetSettingsExecute, idle);
    EnterWin = makeAction("EnterWin", "Winning numbers", {}, &TMainForm::EnterWinExecute, hasSystem);
    ShowProbabilities =
        makeAction("ShowProbabilities", "View draw predictions", {}, &TMainForm::ShowProbabilitiesExecute);
    Backtest =
        makeAction("Backtest", "Backtest...", "Does it beat chance? Replay the past against the exact odds",
                   &TMainForm::BacktestExecute, [this] { return m_state.history().size() >= 3; });
    ShowStatistics = makeAction("ShowStatistics", "Statistics...", {}, &TMainForm::ShowStatisticsExecute);
    PlayedRounds = makeAction("PlayedRounds", "Played rounds...", {}, &TMainForm::PlayedRoundsExecute);
    AddMostProbable =
        makeAction("AddMostProbable", "Add most probable", {}, &TMainForm::AddMostProbableExecute, hasSystem);
    AddLastProbable =
        makeAction("AddLastProbable", "Add last time probable", {}, &TMainForm::AddLastProbableExecute,
                   [this, hasSystem] { return hasSystem() && !m_state.lastProb().isEmpty(); });
    NextRound = makeAction("NextRound", "Go to next round", {}, &TMainForm::NextRoundExecute,
                           [this] { return !m_busy.longOperationRunning() && !m_state.winning().isEmpty(); });
    AddSystem = makeAction("AddSystem", "Add new system", {}, &TMainForm::AddSystemExecute, idle);
    EditSystem = makeAction("EditSystem", "System properties", {}, &TMainForm::EditSystemExecute, idle);
    DeleteSystem = makeAction("DeleteSystem", "Delete system", {}, &TMainForm::DeleteSystemExecute, [this] {
        return !m_busy.longOperationRunning() && System1 && System1->actions().size() > 1;
    });
    AddManual = makeAction("AddManual", "Add manual", {}, &TMainForm::AddManualExecute, hasSystem);
    HelpLocal = makeAction("HelpLocal", "Local help", {}, &TMainForm::HelpLocalExecute, &LocalHelpAvailable);
    HelpOnLine = makeAction("HelpOnLine", "Help on Internet", {}, &TMainForm::HelpOnLineExecute);

    m_about = new QAction("About", this);
    m_about->setObjectName("About1");
    connect(m_about, &QAction::triggered, this, [this] { runCommand([this] { About1Click(); }); });
    m_makerSite = new QAction("Brevadi Software on the Net", this);
    m_makerSite->setObjectName("BrevadiSoftwareOnTheNet");
    connect(m_makerSite, &QAction::triggered, this, [] { OpenWithDefaultProgram(MakerSiteUrl()); });

    m_stopAction = new QAction("Stop", this);
    m_stopAction->setObjectName("StopLongOperation");
    m_stopAction->setShortcut(Qt::Key_Escape);
    m_stopAction->setShortcutContext(Qt::WindowShortcut);
    m_stopAction->setToolTip("Stop the running operation (Esc)");
    m_stopAction->setEnabled(false);
    connect(m_stopAction, &QAction::triggered, this, &TMainForm::stopLongOperation);
    addAction(m_stopAction);
}

// Every view follows the working state from here; commands only change the state.
void TMainForm::connectViews()
{
    connect(&m_state, &TWorkState::listChanged, this, [this] {
        UpdateCounters();
        RefreshStats();
    });
    connect(&m_state, &TWorkState::historyChanged, this, &TMainForm::UpdateCounters);
    connect(&m_state, &TWorkState::winningChanged, this, [this] {
        showWinning();
        RefreshStats();
        RefreshErrorStatus();
        repaintBoard();
    });
    connect(&m_state, &TWorkState::settingsChanged, this, [this] {
        UpdateCounters();
        RefreshStats();
        repaintBoard();
    });
    connect(&m_state, &TWorkState::messageAdded, this, &TMainForm::AddMessage);
    // The ledger keeps each closed round with the list it was played with.
    connect(&m_state, &TWorkState::roundClosing, this, [this] {
        if (m_ledger)
            m_ledger->recordRound(this, m_state.settings(), m_state.winning(), m_state.lastProb(),
                                  m_state.errorStatusText(), m_state.combinations());
    });
    connect(ListBox1, &TCombinationList::selectionChanged, this, &TMainForm::ListBox1Click);
    connect(JvSplitter1, &QSplitter::splitterMoved, this, [this] {
        repaintBoard();
        ListBox1->viewport()->update();
    });
}

void TMainForm::updateActions()
{
    for (auto it = m_updateRules.cbegin(); it != m_updateRules.cend(); ++it)
        it.key()->setEnabled(it.value()());
    const bool idle = !m_busy.longOperationRunning();
    for (QAction* item : m_systemGroup->actions())
        item->setEnabled(idle);
    m_stopAction->setEnabled(!idle);
}

bool TMainForm::executeAction(QAction* action)
{
    const auto rule = m_updateRules.constFind(action);
    if (rule != m_updateRules.cend()) {
        const bool enabled = rule.value()();
        action->setEnabled(enabled);
        if (!enabled)
            return false;
    }
    const auto handler = m_handlers.constFind(action);
    if (handler == m_handlers.cend())
        return false;
    (this->*handler.value())();
    return true;
}

void TMainForm::runCommand(const std::function<void()>& command)
{
    {
        const TBusyState::CommandScope running(m_busy);
        try {
            command();
        } catch (const TamraError& error) {
            TPrompter::instance().error(this, error.text());
        } catch (const std::exception& error) {
            TPrompter::instance().error(this, QString::fromLocal8Bit(error.what()));
        }
    }
    updateActions();
    closeIfRequested();
}

bool TMainForm::blockedByModalDialog() const
{
    // The mouse cannot reach the window behind an open dialog, but assistive technology can press its
    // buttons; a command must not run in the middle of another one's question.
    return QApplication::activeModalWidget() != nullptr;
}

void TMainForm::closeIfRequested()
{
    if (m_busy.takeCloseRequest())
        QTimer::singleShot(0, this, &QWidget::close);
}

void TMainForm::FormDestroy()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    runCommand([this] { SaveSettings(); });
    if (m_ledger)
        m_ledger->programEnding(this);
    m_state.closeWorkspace();
}

bool TMainForm::FormCloseQuery()
{
    if (!m_state.combinations().isEmpty() && m_state.unsaved() &&
        TPrompter::instance().confirmYesNo(this, "Save combinations?")) {
        try {
            m_state.writeList();
        } catch (const TamraError& error) {
            // The list would be lost with the window; keep it open so the user can try again or
            // answer No.
            TPrompter::instance().error(this, error.text());
            return false;
        }
    }
    return true;
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // In the middle of a command (a run, or a load waiting for its history editor) the state is half
    // made; the window closes as soon as the command has ended.
    if (m_busy.longOperationRunning() || m_busy.commandRunning()) {
        m_busy.requestClose();
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
        event->ignore();
        return;
    }
    if (!m_destroyed && !FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormDestroy();
    event->accept();
}

void TMainForm::stopLongOperation()
{
    m_busy.requestStop();
}

// ---------------------------------------------------------------------------------------------
// Commands: each changes the working state and returns; the views follow its signals.

void TMainForm::HistImportExecute()
{
    if (!mayChangeTestedSystem())
        return;
    const TSystemSettings& settings = m_state.settings();
    TdlgHistory dialog(m_state.history(), settings.Guess, settings.Pool, this);
    if (runDialog(dialog) == QDialog::Accepted)
        m_state.setHistory(dialog.history());
}

void TMainForm::ResSaveExecute()
{
    m_state.saveList();
}

void TMainForm::ResClearExecute()
{
    if (TPrompter::instance().confirmOkCancel(this, "Delete all combination from the list?"))
        m_state.clearList();
}

void TMainForm::ResDeleteExecute()
{
    m_state.deleteCombination(ListBox1->selectedIndex());
}

void TMainForm::ResCalculateExecute()
{
    const TSystemSettings& settings = m_state.settings();
    TdlgRandom dialog(settings.Random1, settings.Random2, settings.Random3, this);
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    m_state.setRandomPresets({dialog.preset(1), dialog.preset(2), dialog.preset(3)});
    const int wanted = dialog.chosenCount();

    if (wanted > 0 && !m_state.canDrawPseudoRandom()) {
        AddMessage("no pseudo-random combinations: too few numbers have a probability above zero");
        TPrompter::instance().message(this, "Too few numbers have a probability above zero to draw a "
                                            "combination. Please, recalculate network!");
        return;
    }
    QStringList batch;
    {
        LongRun run(*this, wanted);
        // The closed dialog leaves the screen before the work starts.
        QCoreApplication::processEvents();
        batch = m_state.drawPseudoRandom(wanted, [&run](int found) {
            if (run.stopRequested())
                return false;
            run.step(found);
            return true;
        });
    }
    m_state.appendCombinations(batch);
}

void TMainForm::CalculateNetworkExecute()
{
    const TSystemSettings& settings = m_state.settings();
    TTrainingRunner runner(m_state.history(), settings.Guess, settings.Pool, settings.Network.MiddleLayers,
                           settings.Network.EpochCount);
    TTrainingOutcome outcome;
    {
        LongRun progress(*this, runner.epochCount());
        // The epochs train on a thread of their own; this one keeps the window painted and answering.
        outcome = runner.exec(*NN,
                              {[this](int epoch) { setProgress(epoch); },
                               [this](const QStringList& lines) { AddMessages(lines); },
                               [&progress] { return progress.stopRequested(); }},
                              TrainingReportIntervalMs);
        m_state.setTrainingErrors(outcome.epochErrors);
        if (!outcome.stopped)
            m_state.setPrediction(outcome.outputs);
    }
    if (outcome.stopped) {
        AddMessage(QString("training stopped at epoch %1; the prediction was kept").arg(outcome.epochs));
        return;
    }
    if (settings.MostProbableGoes)
        executeAction(AddMostProbable);
    if (settings.LastMatchProbabilityGoes)
        executeAction(AddLastProbable);
    TPrompter::instance().beepInfo();
}

void TMainForm::NuralNetSettingsExecute()
{
    const TSystemSettings& settings = m_state.settings();
    TdlgNeuralNet dialog((settings.Guess + 1 + settings.Pool) / 2, this);
    dialog.setSettings(NN->settingsInUse(settings.Network));
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    m_state.setNetworkSettings(dialog.settings());
    NN->applySettings(m_state.settings().Network);
    if (TPrompter::instance().confirmOkCancel(
            this, "Neural network configuration has changed. Recalculate network?"))
        executeAction(CalculateNetwork);
}

void TMainForm::EnterWinExecute()
{
    const TSystemSettings& settings = m_state.settings();
    TdlgComb picker(settings.Pool, m_state.weights().TotalWeight, m_state.probabilities(), m_state.winning(),
                    settings.TableCols, settings.Guess, this);
    if (runDialog(picker) != QDialog::Accepted)
        return;
    m_state.setWinning(picker.selectionText());
    RefreshLastProb();
}

void TMainForm::ShowProbabilitiesExecute()
{
    m_state.rebuildWeights();
    const TSystemSettings& settings = m_state.settings();
    TdlgProbabilities dialog(m_state.probabilities(), m_state.weights().TotalWeight, settings.Pool,
                             settings.Guess, this);
    runDialog(dialog);
}

void TMainForm::AddMostProbableExecute()
{
    if (!m_state.addMostProbable())
        TPrompter::instance().beepError();
}

void TMainForm::AddLastProbableExecute()
{
    if (!m_state.addLastProbable())
        TPrompter::instance().beepError();
}

void TMainForm::RefreshLastProb()
{
    if (!m_state.refreshLastProb())
        TPrompter::instance().beepError();
}

void TMainForm::NextRoundExecute()
{
    if (!mayChangeTestedSystem())
        return;
    if (!TPrompter::instance().confirmOkCancel(this, "Close this round and prepare for new draw!?"))
        return;
    RefreshLastProb();
    QString text = m_state.winning();
    if (!m_state.checkCombination(text)) {
        TPrompter::instance().beepError();
        return;
    }
    const QStringList& history = m_state.history();
    if (!history.isEmpty() && history.first() == text &&
        !TPrompter::instance().confirmYesNo(this,
                                            "This combination is already entered as last!\r\nEnter again?!"))
        return;
    m_state.closeRound(text);
    executeAction(CalculateNetwork);
}

void TMainForm::AddManualExecute()
{
    const TSystemSettings& settings = m_state.settings();
    TdlgComb picker(settings.Pool, m_state.weights().TotalWeight, m_state.probabilities(), QString(),
                    settings.TableCols, settings.Guess, this);
    if (runDialog(picker) == QDialog::Accepted)
        m_state.addManualCombination(picker.selectionText());
}

void TMainForm::WinCombDblClick()
{
    if (EnterWin->isEnabled())
        runCommand([this] { executeAction(EnterWin); });
}

void TMainForm::HelpLocalExecute()
{
    OpenLocalPage(LocalHelpIndex(), this, [this](bool opened) {
        if (!opened)
            THelpWindow::Show(this, LocalHelpIndex());
    });
}

void TMainForm::HelpOnLineExecute()
{
    OpenWithDefaultProgram(OnlineManualUrl());
}

void TMainForm::About1Click()
{
    Tsplashform about(this);
    runDialog(about);
}

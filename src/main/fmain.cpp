#include "fmain.h"

#include "combinationlist.h"
#include "groupbar.h"
#include "menukeys.h"
#include "numberboard.h"
#include "roundledger.h"
#include "sizebar.h"
#include "splash.h"
#include "statusfield.h"
#include "wincombpanel.h"

#include "core/combinationfile.h"
#include "core/combinationtext.h"
#include "core/inifile.h"
#include "core/matchstats.h"
#include "core/numberformat.h"
#include "core/randomgen.h"
#include "core/rankings.h"
#include "core/tamraerror.h"
#include "core/training.h"
#include "dialogs/dBacktest.h"
#include "core/trainingrunner.h"
#include "dialogs/dComb.h"
#include "dialogs/dGuess.h"
#include "dialogs/dHistory.h"
#include "dialogs/dNetSett.h"
#include "dialogs/dNew.h"
#include "dialogs/dRandom.h"
#include "dialogs/helpwindow.h"
#include "dialogs/uistyle.h"
#include "network/fannnetwork.h"
#include "platform/datafolder.h"
#include "platform/datafolderlock.h"
#include "platform/desktop.h"
#include "platform/prompter.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScopeGuard>
#include <QScreen>
#include <QSet>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString InitialCaption = QStringLiteral("Tamra Artificial Inteligence - Brevadi Software");
// Long operations hand control to the window at most this often, so that painting and input stay
// alive without costing the work more than a trifle.
constexpr qint64 EventProcessingIntervalMs = 15;
// A training run on its own thread reports progress and lines, and hears Stop, this often: the bar
// still moves smoothly, and its repaints stay a trifle beside the run.
constexpr int TrainingReportIntervalMs = 40;

// The properties of a system that can change after it exists.
void ApplyGameProperties(TSystemSettings& settings, const TSystemDefinition& definition)
{
    settings.OrUp = definition.orUp;
    settings.TableCols = definition.tableCols;
    settings.MostProbableGoes = definition.mostProbable;
    settings.LastMatchProbabilityGoes = definition.lastProbable;
}

// The length of a combination text of exactly Guess numbers: the quick test of stored lists.
int CombinationTextLength(const TSystemSettings& s)
{
    return s.Guess * 3 - 1;
}

} // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent), m_random(std::make_unique<TRandomGenerator>())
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

    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &TMainForm::UpdateActions);
    UpdateActions();
}

TMainForm::~TMainForm() = default;

void TMainForm::setDialogRunner(DialogRunner runner)
{
    m_dialogRunner = std::move(runner);
}

int TMainForm::runDialog(QDialog& dialog)
{
    // A close is waiting for the running command to end; no new question holds it up.
    if (m_closeRequested)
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
            runCommand([this, action] { ExecuteAction(action); });
    });
    return action;
}

void TMainForm::createActions()
{
    const auto idle = [this] { return !m_longOperation; };
    // Without a current system (the first definition cancelled) there is no pool to make numbers from.
    const auto hasSystem = [this] { return !m_settings.Name.isEmpty(); };
    const auto idleWithSystem = [idle, hasSystem] { return idle() && hasSystem(); };

    HistImport = makeAction("HistImport", "Edit earlier draws", "Bulk edit all known history of draws",
                            &TMainForm::HistImportExecute, idle);
    const auto listNotEmpty = [this] { return ListBox1 && ListBox1->count() > 0; };
    ImportDraws = makeAction("ImportDraws", "Import draws...",
                             "Add the draws of a result file to the history", &TMainForm::ImportDrawsExecute,
                             [this] { return !m_longOperation && !m_settings.Name.isEmpty(); });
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
    CalculateNetwork = makeAction(
        "CalculateNetwork", "Recalculate network",
        "Recalculate probabilities for a current draw using Back Propagated Neural Networks ",
        &TMainForm::CalculateNetworkExecute, [this] { return !m_longOperation && m_history.size() > 1; });
    NuralNetSettings =
        makeAction("NuralNetSettings", "Neural network settings",
                   "Change settings used by Back Propagation Teaching algorithm for Neural Network",
                   &TMainForm::NuralNetSettingsExecute, idle);
    EnterWin = makeAction("EnterWin", "Winning numbers", {}, &TMainForm::EnterWinExecute, hasSystem);
    ShowProbabilities =
        makeAction("ShowProbabilities", "View draw predictions", {}, &TMainForm::ShowProbabilitiesExecute);
    Backtest =
        makeAction("Backtest", "Backtest...", "Does it beat chance? Replay the past against the exact odds",
                   &TMainForm::BacktestExecute, [this] { return m_history.size() >= 3; });
    ShowStatistics = makeAction("ShowStatistics", "Statistics...", {}, &TMainForm::ShowStatisticsExecute);
    PlayedRounds = makeAction("PlayedRounds", "Played rounds...", {}, &TMainForm::PlayedRoundsExecute);
    AddMostProbable =
        makeAction("AddMostProbable", "Add most probable", {}, &TMainForm::AddMostProbableExecute, hasSystem);
    AddLastProbable =
        makeAction("AddLastProbable", "Add last time probable", {}, &TMainForm::AddLastProbableExecute,
                   [this, hasSystem] { return hasSystem() && !LastProbText().isEmpty(); });
    NextRound = makeAction("NextRound", "Go to next round", {}, &TMainForm::NextRoundExecute,
                           [this] { return !m_longOperation && !m_winComb.isEmpty(); });
    AddSystem = makeAction("AddSystem", "Add new system", {}, &TMainForm::AddSystemExecute, idle);
    EditSystem = makeAction("EditSystem", "System properties", {}, &TMainForm::EditSystemExecute, idle);
    DeleteSystem = makeAction("DeleteSystem", "Delete system", {}, &TMainForm::DeleteSystemExecute, [this] {
        return !m_longOperation && System1 && System1->actions().size() > 1;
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
    connect(m_stopAction, &QAction::triggered, this, &TMainForm::StopLongOperation);
    addAction(m_stopAction);
}

void TMainForm::createWidgets()
{
    auto* central = new QWidget(this);
    auto* centralLayout = new QHBoxLayout(central);
    centralLayout->setContentsMargins(0, 0, 0, 0);
    centralLayout->setSpacing(0);

    RzGroupBar1 = new TGroupBar(central);
    RzGroupBar1->setObjectName("RzGroupBar1");
    RzGroupBar1->setFixedWidth(185);
    RzGroupBar1->addGroup("RzGroup1", "Tamra System", {AddSystem, EditSystem, DeleteSystem});
    RzGroupBar1->addGroup("RzGroup2", "Combinations", {ResDelete, ResSave, ResClear});
    RzGroupBar1->addGroup("RzGroup3", "Add to Combinations",
                          {ResCalculate, AddMostProbable, AddLastProbable, AddManual});
    RzGroupBar1->addGroup("RzGroup4", "Neural Network",
                          {CalculateNetwork, NuralNetSettings, ShowProbabilities, Backtest, HistImport});
    RzGroupBar1->addGroup("RzGroup5", "Play Game", {EnterWin, NextRound, ImportDraws});
    centralLayout->addWidget(RzGroupBar1);

    auto* Panel1 = new QWidget(central);
    Panel1->setObjectName("Panel1");
    TamraStyle::SetMoneyGreenBackground(Panel1);
    auto* panel1Layout = new QHBoxLayout(Panel1);
    panel1Layout->setContentsMargins(0, 0, 0, 0);
    centralLayout->addWidget(Panel1, 1);

    JvSplitter1 = new QSplitter(Qt::Horizontal, Panel1);
    JvSplitter1->setObjectName("JvSplitter1");
    JvSplitter1->setHandleWidth(3);
    JvSplitter1->setChildrenCollapsible(false);
    panel1Layout->addWidget(JvSplitter1);

    Panel3 = new QWidget(JvSplitter1);
    Panel3->setObjectName("Panel3");
    auto* panel3Layout = new QVBoxLayout(Panel3);
    panel3Layout->setContentsMargins(0, 0, 0, 0);
    panel3Layout->setSpacing(0);

    auto* strip = new QFrame(Panel3);
    WinComb = strip;
    strip->setObjectName("WinComb");
    strip->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    strip->setFixedHeight(22);
    strip->setAutoFillBackground(true);
    QPalette white = strip->palette();
    white.setColor(QPalette::Window, Qt::white);
    strip->setPalette(white);
    strip->setFont(TamraStyle::PixelFont("Verdana", 11, true));
    strip->setAccessibleName("Winning combination");
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(1, 1, 1, 1);
    stripLayout->setSpacing(0);
    WinCombPanel = new TWinCombPanel(strip);
    WinCombPanel->setObjectName("WinCombPanel");
    WinCombPanel->setFixedSize(1, 18);
    connect(WinCombPanel, &TWinCombPanel::doubleClicked, this, &TMainForm::WinCombDblClick);
    stripLayout->addWidget(WinCombPanel);
    LastProb = new QLabel(strip);
    LastProb->setObjectName("LastProb");
    LastProb->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LastProb->setFont(TamraStyle::PixelFont("Verdana", 9));
    QPalette grey = LastProb->palette();
    grey.setColor(QPalette::WindowText, TamraStyle::Grey);
    LastProb->setPalette(grey);
    stripLayout->addWidget(LastProb, 1);
    strip->installEventFilter(this);
    panel3Layout->addWidget(strip);

    m_bottomSplitter = new TSizeBarSplitter(Panel3);
    m_bottomSplitter->setObjectName("RzSizePanel1Bar");
    ListBox1 = new TCombinationList(m_bottomSplitter);
    ListBox1->setObjectName("ListBox1");
    ListBox1->setAccessibleName("Combinations");
    ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListBox1, &TCombinationList::selectionChanged, this, &TMainForm::ListBox1Click);
    connect(ListBox1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu2->popup(ListBox1->viewport()->mapToGlobal(pos)); });

    RzSizePanel1 = new QWidget(m_bottomSplitter);
    RzSizePanel1->setObjectName("RzSizePanel1");
    auto* sizePanelLayout = new QVBoxLayout(RzSizePanel1);
    sizePanelLayout->setContentsMargins(0, 0, 0, 0);
    sizePanelLayout->setSpacing(0);
    msgs = new QListWidget(RzSizePanel1);
    msgs->setObjectName("msgs");
    msgs->setAccessibleName("Messages");
    msgs->setFrameShape(QFrame::NoFrame);
    msgs->setFont(TamraStyle::PixelFont("Verdana", 9));
    msgs->setUniformItemSizes(true);
    QPalette green = msgs->palette();
    green.setColor(QPalette::Base, TamraStyle::MoneyGreen);
    msgs->setPalette(green);
    msgs->setStyleSheet("QListWidget::item { height: 12px; }");
    // Training lines must stay readable in a narrow panel: they scroll instead of being cut short.
    msgs->setTextElideMode(Qt::ElideNone);
    msgs->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    sizePanelLayout->addWidget(msgs, 1);
    Label1 = new QLabel(RzSizePanel1);
    Label1->setObjectName("Label1");
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignBottom | Qt::AlignLeft);
    Label1->setFont(TamraStyle::PixelFont("Verdana", 9));
    Label1->hide(); // nothing writes to it
    sizePanelLayout->addWidget(Label1);
    m_bottomSplitter->setStretchFactor(0, 1);
    m_bottomSplitter->setStretchFactor(1, 0);
    m_bottomSplitter->setSizes({400, 155});
    // The bar hides the messages, never the list.
    m_bottomSplitter->setCollapsible(0, false);
    ListBox1->setMinimumHeight(48);
    panel3Layout->addWidget(m_bottomSplitter, 1);

    panelRight = new QWidget(JvSplitter1);
    panelRight->setObjectName("panelRight");
    TamraStyle::SetMoneyGreenBackground(panelRight);
    auto* rightLayout = new QVBoxLayout(panelRight);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    PaintBox1 = new TNumberBoard(panelRight);
    PaintBox1->setObjectName("PaintBox1");
    rightLayout->addWidget(PaintBox1);
    JvSplitter1->setStretchFactor(0, 1);
    JvSplitter1->setStretchFactor(1, 0);
    connect(JvSplitter1, &QSplitter::splitterMoved, this, [this] {
        repaintBoard();
        ListBox1->viewport()->update();
    });
    setCentralWidget(central);

    auto* RzStatusBar1 = new QStatusBar(this);
    RzStatusBar1->setObjectName("RzStatusBar1");
    RzStatusBar1->setSizeGripEnabled(false);
    RzStatusBar1->setFixedHeight(19);
    RzFieldStatus1 = new TStatusField("RzFieldStatus1", "Epochs", 84, false, RzStatusBar1);
    RzFieldStatus2 = new TStatusField("RzFieldStatus2", "History", 84, false, RzStatusBar1);
    RzFieldStatus3 = new TStatusField("RzFieldStatus3", "Result list", 99, false, RzStatusBar1);
    ErrorStatus = new TStatusField("ErrorStatus", "Error", 83, true, RzStatusBar1);
    WinStatus = new TStatusField("WinStatus", "Win", 60, false, RzStatusBar1);
    RzStatusBar1->addWidget(RzFieldStatus1);
    RzStatusBar1->addWidget(RzFieldStatus2);
    RzStatusBar1->addWidget(RzFieldStatus3);
    RzStatusBar1->addWidget(ErrorStatus);
    RzStatusBar1->addWidget(WinStatus, 1);
    ProgressBar1 = new QProgressBar(RzStatusBar1);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setFixedWidth(185);
    ProgressBar1->setTextVisible(true);
    ProgressBar1->setAccessibleName("Progress");
    ProgressBar1->setStyleSheet(
        "QProgressBar { border: 1px solid grey; text-align: center;"
        " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 black, stop:1 white); }"
        "QProgressBar::chunk { background: qlineargradient(x1:0, y1:0, x2:1, y2:0,"
        " stop:0 rgb(128,128,128), stop:1 rgb(192,220,192)); }");
    ProgressBar1->hide();
    m_stopButton = new QToolButton(RzStatusBar1);
    m_stopButton->setObjectName("StopButton");
    m_stopButton->setDefaultAction(m_stopAction);
    m_stopButton->setAutoRaise(true);
    m_stopButton->hide();
    RzStatusBar1->addPermanentWidget(m_stopButton);
    RzStatusBar1->addPermanentWidget(ProgressBar1);
    setStatusBar(RzStatusBar1);

    UpdateCounters();
    ErrorStatus->setCaption("N/A");
    WinStatus->setCaption("empty");
}

void TMainForm::createMenus()
{
    auto* MainMenu1 = menuBar();
    MainMenu1->setObjectName("MainMenu1");

    QMenu* system = MainMenu1->addMenu("System");
    system->setObjectName("MenuSystem");
    system->addAction(AddSystem);
    system->addAction(EditSystem);
    system->addAction(DeleteSystem);
    system->addSeparator();
    System1 = system->addMenu("Change system");
    System1->setObjectName("System1");
    m_systemGroup = new QActionGroup(this);
    m_systemGroup->setExclusive(true);

    QMenu* rounds = MainMenu1->addMenu("Rounds (Draws)");
    rounds->setObjectName("MenuRounds");
    rounds->addAction(NextRound);
    rounds->addSeparator();
    rounds->addAction(HistImport);
    rounds->addAction(ImportDraws);
    rounds->addAction(PlayedRounds);

    QMenu* network = MainMenu1->addMenu("Network");
    network->setObjectName("MenuNetwork");
    network->addAction(CalculateNetwork);
    network->addAction(NuralNetSettings);
    network->addAction(ShowProbabilities);
    network->addAction(Backtest);
    network->addAction(ShowStatistics);

    QMenu* combinations = MainMenu1->addMenu("Combinations");
    combinations->setObjectName("MenuCombinations");
    QMenu* add = combinations->addMenu("Add");
    add->setObjectName("MenuAdd");
    add->addAction(ResCalculate);
    add->addAction(AddMostProbable);
    add->addAction(AddLastProbable);
    combinations->addAction(EnterWin);
    combinations->addSeparator();
    combinations->addAction(ResClear);
    combinations->addAction(ResDelete);
    combinations->addAction(ResSave);
    combinations->addAction(ResExport);
    combinations->addAction(ResPrint);

    QMenu* help = MainMenu1->addMenu("Help");
    help->setObjectName("MenuHelp");
    help->addAction(m_about);
    help->addAction(HelpLocal);
    help->addAction(HelpOnLine);
    help->addSeparator();
    help->addAction(m_makerSite);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName("PopupMenu2");
    PopupMenu2->addAction(ResDelete);
    PopupMenu2->addAction(ResClear);
    PopupMenu2->addAction(ResSave);
    PopupMenu2->addAction(ResCopyAll);
    PopupMenu2->addSeparator();
    PopupMenu2->addAction(AddManual);
    PopupMenu2->addAction(ResCalculate);
    PopupMenu2->addAction(AddMostProbable);
    PopupMenu2->addAction(AddLastProbable);
    connect(PopupMenu2, &QMenu::aboutToShow, this, &TMainForm::UpdateActions);
    for (QMenu* menu : {system, rounds, network, combinations, add, help})
        connect(menu, &QMenu::aboutToShow, this, &TMainForm::UpdateActions);
}

void TMainForm::assignShortcuts()
{
    ResSave->setShortcut(QKeySequence::Save);
    // Only in the list: elsewhere Delete belongs to the focused control.
    ResDelete->setShortcut(QKeySequence::Delete);
    ResDelete->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    ListBox1->addAction(ResDelete);
    HelpLocal->setShortcut(QKeySequence::HelpContents);
    // Free of the standard keys: Ctrl+N is New, Ctrl+W Close, F5 Refresh; F9 recalculates in spreadsheets,
    // and Insert adds to a list as Delete takes from it.
    CalculateNetwork->setShortcut(Qt::Key_F9);
    AddMostProbable->setShortcut(Qt::CTRL | Qt::Key_M);
    AddManual->setShortcut(Qt::Key_Insert);
    EnterWin->setShortcut(Qt::CTRL | Qt::Key_E);

    // The window's own close, with its question about the list.
    m_quitAction = new QAction("Close", this);
    m_quitAction->setObjectName("CloseWindow");
    // Spelt out: the standard Quit key has no binding in every keyboard scheme.
    m_quitAction->setShortcut(Qt::CTRL | Qt::Key_Q);
    connect(m_quitAction, &QAction::triggered, this, &QWidget::close);
    addAction(m_quitAction);

    InstallMenuBarKeys(*this);
}

void TMainForm::nameAccessibleObjects()
{
    statusBar()->setAccessibleName("Status bar");
    for (QMenu* menu : findChildren<QMenu*>())
        menu->setAccessibleName(menu->title());
    PopupMenu2->setAccessibleName("Combination list commands");
    JvSplitter1->handle(1)->setObjectName("JvSplitter1Handle");
    JvSplitter1->handle(1)->setAccessibleName("Number board width");
    m_bottomSplitter->handle(1)->setObjectName("RzSizePanel1Handle");
    m_bottomSplitter->handle(1)->setAccessibleName("Messages height");
    LastProb->setAccessibleDescription("Ranks of the winning numbers in the prediction made before the draw");
    ErrorStatus->setMeaning("The mean rank of the winning numbers in the prediction, from 0 at best to 1 at "
                            "worst; a random ranking gives about 0.5.");
    WinStatus->setMeaning(
        "How many entries have at least \"Wins start from\" matches, as count\u00d7matches, "
        "and in brackets the mean matches per entry.");
}

void TMainForm::UpdateActions()
{
    for (auto it = m_updateRules.cbegin(); it != m_updateRules.cend(); ++it)
        it.key()->setEnabled(it.value()());
    const bool idle = !m_longOperation;
    for (QAction* item : m_systemGroup->actions())
        item->setEnabled(idle);
    m_stopAction->setEnabled(m_longOperation);
}

bool TMainForm::ExecuteAction(QAction* action)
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
    ++m_commandDepth;
    try {
        command();
    } catch (const TamraError& error) {
        TPrompter::instance().error(this, error.text());
    } catch (const std::exception& error) {
        TPrompter::instance().error(this, QString::fromLocal8Bit(error.what()));
    }
    --m_commandDepth;
    UpdateActions();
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
    if (!m_closeRequested || m_commandDepth > 0 || m_longOperation)
        return;
    m_closeRequested = false;
    QTimer::singleShot(0, this, &QWidget::close);
}

// ---------------------------------------------------------------------------------------------
// Start-up, loading, saving

QString TMainForm::ConfigPath() const
{
    return ConfigurationFilePath(m_dataFolder);
}

QString TMainForm::combinationFilePath() const
{
    return CombinationFilePath(m_dataFolder, m_settings.Name);
}

void TMainForm::FormCreate()
{
    runCommand([this] {
        msgs->clear();
        addStartupMessage("system starting ...");
        QLocale::setDefault(QLocale::c());
        m_history.clear();
        m_random->randomize();
        m_dataFolder = DataFolder();
        m_dataFolderLock = std::make_unique<TDataFolderLock>(m_dataFolder);
        m_dataFolderLock->tryLock(3000);
        m_ledger = std::make_unique<TRoundLedger>(m_dataFolder);
        if (!m_ledger->problem().isEmpty())
            addStartupMessage(m_ledger->problem());
        m_probabilities.clear();
        m_unsaved = false;

        QString toOpen;
        {
            const TIniFile ini(ConfigPath());
            for (const QString& name : ListSystems(ini.sections())) {
                if (toOpen.isEmpty())
                    toOpen = name;
                addSystemItem(name, name == toOpen);
            }
        }
        if (!toOpen.isEmpty())
            LoadSystem(toOpen);
        else
            ExecuteAction(AddSystem);
        addStartupMessage("system started");
        // The loaded system may have changed the width the window was centred with; the height stays,
        // so the window does not jump once the window manager has framed it.
        if (isVisible())
            centreOnScreen(true);
    });
}

void TMainForm::addSystemItem(const QString& name, bool checked)
{
    auto* item = new QAction(name, m_systemGroup);
    item->setCheckable(true);
    item->setChecked(checked);
    System1->addAction(item);
    connect(item, &QAction::triggered, this, [this, item] {
        if (!blockedByModalDialog())
            runCommand([this, item] { System1Click(item); });
        else
            checkSystemItem(m_settings.Name);
    });
}

void TMainForm::checkSystemItem(const QString& name)
{
    for (QAction* item : System1->actions())
        item->setChecked(false);
    for (QAction* item : System1->actions()) {
        if (item->text() == name) {
            item->setChecked(true);
            break;
        }
    }
}

void TMainForm::applyNetworkSettings(const TSystemSettings& settings)
{
    ApplyNetworkSettings(*NN, settings);
}

void TMainForm::copyNetworkSettings(TSystemSettings& settings) const
{
    settings.Alpha = NN->ConnectionRate();
    settings.Momentum = NN->LearningMometum();
    settings.TeachRate = NN->LearningRate();
    settings.ActivationFunctionHidden = static_cast<int>(NN->ActivationFunctionHidden());
    settings.ActivationFunctionOutput = static_cast<int>(NN->ActivationFunctionOutput());
    settings.TrainingAlgorithm = static_cast<int>(NN->TrainingAlgorithm());
}

void TMainForm::LoadSystem(const QString& name)
{
    addStartupMessage("load system " + name);
    Label1->clear();
    const TIniFile ini(ConfigPath());

    m_settings = ReadSystemSettings(ini, name);
    m_settings.Name = name;
    setWindowTitle("Tamra Combinations <" + name + ">");
    resize(std::max(m_settings.FormWidth, minimumWidth()), height());
    // The splitter takes the width the new window width leaves it now, not at the next layout, so that
    // the board gets exactly its stored width.
    const int total = width() - RzGroupBar1->width();
    const int right = std::clamp(m_settings.PanelRightWidth, 0, std::max(0, total - 50));
    JvSplitter1->resize(total, JvSplitter1->height());
    JvSplitter1->setSizes({std::max(0, total - right - JvSplitter1->handleWidth()), right});
    applyNetworkSettings(m_settings);

    const QList<double> stored = ReadStoredProbabilities(ini, name, m_settings.Pool);
    m_probabilities.clear();
    for (int n = 1; n <= stored.size(); ++n)
        m_probabilities.append(TNumberProb{n, stored[n - 1]});

    m_history = ReadHistory(ini, name);

    // A missing file reads as an empty list.
    ListBox1->setEntries(ReadCombinationFile(combinationFilePath()));

    if (!m_history.isEmpty() && m_history.first().size() != CombinationTextLength(m_settings))
        m_history.clear();
    if (ListBox1->count() > 0 && ListBox1->entries().first().size() != CombinationTextLength(m_settings))
        ListBox1->clearEntries();

    m_random->randomize();
    if (m_history.isEmpty()) {
        // A failed save of the editor is reported; the load still completes, so that the window never
        // shows a half-loaded system.
        try {
            ExecuteAction(HistImport);
        } catch (const TamraError& error) {
            TPrompter::instance().error(this, error.text());
        }
    }

    setWinComb(m_settings.Draw);
    if (m_winComb.isEmpty() && !m_history.isEmpty())
        setWinComb(m_history.first());
    setLastProb(m_settings.LastProb);

    WinCombPanel->setFixedWidth(std::max(1, m_settings.Guess * 18 + 1));
    WinCombPanel->update();

    RefreshErrorStatus();
    RefreshStats();
    UpdateCounters();

    SortProbabilities();
    RebuildWeights();

    ListBox1->viewport()->update();
    repaintBoard();
    checkSystemItem(name);
    rebuildNumberTiles();

    if (m_weights.TotalWeight == 0 && !m_history.isEmpty() &&
        TPrompter::instance().confirmOkCancel(this, "Recalculate network"))
        ExecuteAction(CalculateNetwork);
}

void TMainForm::rebuildNumberTiles()
{
    ImageList1.clear();
    for (int n = 1; n <= m_settings.Pool; ++n)
        ImageList1.append(MakeNumberTile(n, TamraStyle::Yellow));
    WinCombPanel->setTiles(ImageList1);
}

void TMainForm::SaveSettings()
{
    if (m_settings.Name.isEmpty())
        return;
    TIniFile ini(ConfigPath());
    TSystemSettings settings = m_settings;
    settings.FormWidth = width();
    settings.PanelRightWidth = panelRight->width();
    settings.Draw = m_winComb;
    settings.LastProb = LastProbText();
    copyNetworkSettings(settings);
    WriteSystemSettings(ini, settings, m_probabilities);
    ini.flush();
}

void TMainForm::ClearProbabilities()
{
    m_probabilities.clear();
}

void TMainForm::SaveHistory()
{
    // Without a current system there is no section to write the draws to.
    if (m_settings.Name.isEmpty())
        return;
    TIniFile ini(ConfigPath());
    WriteHistory(ini, m_settings.Name, m_history);
    ini.flush();
}

void TMainForm::System1Click(QAction* item)
{
    const QString name = item->text();
    // The radio group has already moved the check; it follows the current system until the switch
    // has succeeded.
    checkSystemItem(m_settings.Name);
    if (name == m_settings.Name) {
        TPrompter::instance().beepError();
        return;
    }
    if (!mayChangeTestedSystem())
        return;
    SaveSettings();
    ClearProbabilities();
    LoadSystem(name);
    item->setChecked(true);
}

void TMainForm::DeleteSystemExecute()
{
    if (!mayChangeTestedSystem())
        return;
    if (!TPrompter::instance().confirmOkCancel(this, "Delete tamra system " + m_settings.Name +
                                                         " and exit application?"))
        return;
    {
        TIniFile ini(ConfigPath());
        EraseSystem(ini, m_settings.Name);
        // Written before the menu changes, so that a failed write leaves menu and file in step.
        ini.flush();
    }
    if (m_ledger)
        m_ledger->systemDeleted(this, m_settings.Name);
    QAction* checked = m_systemGroup->checkedAction();
    if (checked) {
        System1->removeAction(checked);
        m_systemGroup->removeAction(checked);
        checked->deleteLater();
    }
    const QList<QAction*> items = System1->actions();
    if (items.isEmpty())
        return;
    QAction* next = items.last();
    ClearProbabilities();
    LoadSystem(next->text());
    next->setChecked(true);
}

void TMainForm::FormDestroy()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    runCommand([this] { SaveSettings(); });
    if (m_ledger)
        m_ledger->programEnding(this);
    ClearProbabilities();
    m_history.clear();
}

bool TMainForm::FormCloseQuery()
{
    if (ListBox1->count() > 0 && m_unsaved &&
        TPrompter::instance().confirmYesNo(this, "Save combinations?")) {
        try {
            writeCombinationList();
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
    if (m_longOperation || m_commandDepth > 0) {
        m_closeRequested = true;
        m_stopRequested = true;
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

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == WinComb && event->type() == QEvent::MouseButtonDblClick) {
        WinCombDblClick();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::centreOnScreen(bool horizontallyOnly)
{
    const QScreen* display = screen();
    if (!display)
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(display->availableGeometry().center());
    move(frame.left(), horizontallyOnly ? y() : frame.top());
}

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_shownOnce) {
        m_shownOnce = true;
        centreOnScreen(false);
    }
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    ListBox1->viewport()->update();
    repaintBoard();
}

// ---------------------------------------------------------------------------------------------
// Shared operations

QStringList TMainForm::Combinations() const
{
    return ListBox1->entries();
}

QString TMainForm::LastProbText() const
{
    return LastProb ? LastProb->text() : QString();
}

QStringList TMainForm::Messages() const
{
    QStringList lines;
    for (int i = 0; i < msgs->count(); ++i)
        lines << msgs->item(i)->text();
    return lines;
}

void TMainForm::AddMessage(const QString& text)
{
    AddMessages({text});
}

void TMainForm::AddMessages(const QStringList& lines)
{
    // Added at once and only the last selected: a burst of lines costs one layout of the list.
    if (lines.isEmpty())
        return;
    msgs->addItems(lines);
    msgs->setCurrentRow(msgs->count() - 1);
    msgs->scrollToBottom();
}

void TMainForm::addStartupMessage(const QString& text)
{
    // Start-up and loading lines are not selected, but the newest stays in view.
    msgs->addItem(text);
    msgs->scrollToBottom();
}

void TMainForm::UpdateCounters()
{
    RzFieldStatus1->setCaption(QString::number(m_settings.EpochCount));
    RzFieldStatus2->setCaption(QString::number(m_history.size()));
    RzFieldStatus3->setCaption(QString::number(ListBox1 ? ListBox1->count() : 0));
}

void TMainForm::RefreshStats()
{
    WinStatus->setCaption(MatchStatsLine(ListBox1->entries(), m_winComb, m_settings.OrUp));
}

void TMainForm::RefreshErrorStatus()
{
    ErrorStatus->setCaption(ErrorStatusText(LastProbText(), m_settings.Guess, m_settings.Pool));
}

void TMainForm::SortProbabilities()
{
    ::SortProbabilities(m_probabilities);
}

void TMainForm::RebuildWeights()
{
    ::RebuildWeights(m_probabilities, m_settings.Pool, m_weights);
}

bool TMainForm::CheckStringCombination(QString& text) const
{
    return ::CheckStringCombination(text, m_settings.Guess, m_settings.Pool);
}

void TMainForm::setWinComb(const QString& text)
{
    m_winComb = text;
    WinComb->setAccessibleDescription(text);
    WinCombPanel->setWinning(text);
    ListBox1->setScoring(m_winComb, m_settings.OrUp);
}

void TMainForm::setLastProb(const QString& text)
{
    LastProb->setText(text);
    LastProb->setAccessibleName(text.isEmpty() ? QString("Last round ranks") : "Last round ranks: " + text);
}

void TMainForm::repaintBoard()
{
    const int selected = ListBox1->selectedIndex();
    const QString selection =
        selected >= 0 && selected < ListBox1->count() ? ListBox1->entries().at(selected) : QString();
    PaintBox1->setBoard(m_settings.Pool, m_settings.TableCols, m_winComb, selection);
}

void TMainForm::ListBox1Click()
{
    repaintBoard();
}

void TMainForm::appendCombination(const QString& text)
{
    ListBox1->appendEntries({text});
}

void TMainForm::writeCombinationList()
{
    WriteCombinationFile(combinationFilePath(), ListBox1->entries());
}

void TMainForm::showProgress(int total)
{
    m_longOperation = true;
    m_stopRequested = m_closeRequested;
    ProgressBar1->setRange(0, std::max(1, total));
    ProgressBar1->setValue(0);
    ProgressBar1->setFormat("0%");
    WinStatus->hide();
    ProgressBar1->show();
    m_stopButton->show();
    UpdateActions();
}

void TMainForm::setProgress(int completed)
{
    if (ProgressBar1->value() == completed)
        return;
    ProgressBar1->setValue(completed);
    const int total = std::max(1, ProgressBar1->maximum());
    ProgressBar1->setFormat(QString("%1%").arg(RoundHalfEven(100.0L * completed / total)));
}

void TMainForm::hideProgress()
{
    ProgressBar1->hide();
    m_stopButton->hide();
    WinStatus->show();
    m_longOperation = false;
    UpdateActions();
    closeIfRequested();
}

void TMainForm::processPendingEvents(bool force)
{
    if (!force && m_sinceEventProcessing.isValid() &&
        m_sinceEventProcessing.elapsed() < EventProcessingIntervalMs)
        return;
    m_sinceEventProcessing.start();
    QCoreApplication::processEvents();
}

void TMainForm::StopLongOperation()
{
    if (m_longOperation)
        m_stopRequested = true;
}

// ---------------------------------------------------------------------------------------------
// Commands

void TMainForm::HistImportExecute()
{
    if (!mayChangeTestedSystem())
        return;
    TdlgHistory dialog(m_history, m_settings.Guess, m_settings.Pool, this);
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    m_history = dialog.history();
    SaveHistory();
    UpdateCounters();
}

void TMainForm::ResSaveExecute()
{
    writeCombinationList();
    m_unsaved = false;
    UpdateCounters();
}

void TMainForm::ResClearExecute()
{
    if (!TPrompter::instance().confirmOkCancel(this, "Delete all combination from the list?"))
        return;
    ListBox1->clearEntries();
    m_unsaved = true;
    UpdateCounters();
    repaintBoard();
    RefreshStats();
}

void TMainForm::ResDeleteExecute()
{
    const int selected = ListBox1->selectedIndex();
    if (selected < 0 || selected >= ListBox1->count())
        return;
    ListBox1->removeEntry(selected);
    m_unsaved = true;
    UpdateCounters();
    // The summary would otherwise describe an entry that is gone.
    RefreshStats();
}

void TMainForm::ResCalculateExecute()
{
    TdlgRandom dialog(m_settings.Random1, m_settings.Random2, m_settings.Random3, this);
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    m_settings.Random1 = dialog.preset(1);
    m_settings.Random2 = dialog.preset(2);
    m_settings.Random3 = dialog.preset(3);
    const int wanted = dialog.chosenCount();

    // Always draw by the current prediction.
    RebuildWeights();
    if (wanted > 0 && PositiveWeightCount(m_weights.Weight, m_settings.Pool) < m_settings.Guess) {
        AddMessage("no pseudo-random combinations: too few numbers have a probability above zero");
        TPrompter::instance().message(this, "Too few numbers have a probability above zero to draw a "
                                            "combination. Please, recalculate network!");
        return;
    }

    showProgress(wanted);
    const auto restore = qScopeGuard([this] { hideProgress(); });
    // The closed dialog leaves the screen before the work starts.
    processPendingEvents(true);
    const QStringList batch = DrawPseudoRandomBatch(*m_random, m_weights.Weight, m_settings.Pool,
                                                    m_settings.Guess, wanted, [this](int found) {
                                                        setProgress(found);
                                                        processPendingEvents();
                                                        return !m_stopRequested;
                                                    });
    if (batch.size() < wanted)
        AddMessage(
            QString("found %1 of %2 requested pseudo-random combinations").arg(batch.size()).arg(wanted));
    AddMessage(QString("added %1 pseudo-random combinations").arg(batch.size()));
    ListBox1->appendEntries(batch);
    UpdateCounters();
    RefreshStats();
    m_unsaved = true;
}

void TMainForm::CalculateNetworkExecute()
{
    TTrainingRunner runner(m_history, m_settings.Guess, m_settings.Pool, m_settings.MiddleLayers,
                           m_settings.EpochCount);
    TTrainingOutcome outcome;
    {
        showProgress(runner.epochCount());
        const auto restore = qScopeGuard([this] { hideProgress(); });
        // The epochs train on a thread of their own; this one keeps the window painted and answering.
        outcome = runner.exec(*NN,
                              {[this](int epoch) { setProgress(epoch); },
                               [this](const QStringList& lines) { AddMessages(lines); },
                               [this] { return m_stopRequested; }},
                              TrainingReportIntervalMs);
        m_trainingErrors = outcome.epochErrors;
        if (!outcome.stopped)
            RefillProbabilities(m_probabilities, outcome.outputs);
    }
    if (outcome.stopped) {
        AddMessage(QString("training stopped at epoch %1; the prediction was kept").arg(outcome.epochs));
        return;
    }
    if (m_settings.MostProbableGoes)
        ExecuteAction(AddMostProbable);
    if (m_settings.LastMatchProbabilityGoes)
        ExecuteAction(AddLastProbable);
    TPrompter::instance().beepInfo();
}

void TMainForm::NuralNetSettingsExecute()
{
    TdlgNeuralNet dialog((m_settings.Guess + 1 + m_settings.Pool) / 2, this);
    TSystemSettings current = m_settings;
    copyNetworkSettings(current);
    dialog.setSettings({current.Alpha, current.Momentum, current.TeachRate, current.TrainingAlgorithm,
                        current.ActivationFunctionHidden, current.ActivationFunctionOutput, current.EpochCount,
                        current.MiddleLayers});
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    const TNeuralNetSettings chosen = dialog.settings();
    m_settings.Alpha = chosen.connectionRate;
    m_settings.Momentum = chosen.momentum;
    m_settings.TeachRate = chosen.learningRate;
    m_settings.TrainingAlgorithm = chosen.trainingAlgorithm;
    m_settings.ActivationFunctionHidden = chosen.activationHidden;
    m_settings.ActivationFunctionOutput = chosen.activationOutput;
    m_settings.EpochCount = chosen.epochCount;
    m_settings.MiddleLayers = chosen.middleLayers;
    applyNetworkSettings(m_settings);
    UpdateCounters();
    if (TPrompter::instance().confirmOkCancel(
            this, "Neural network configuration has changed. Recalculate network?"))
        ExecuteAction(CalculateNetwork);
}

void TMainForm::EnterWinExecute()
{
    TdlgComb picker(m_settings.Pool, m_weights.TotalWeight, m_probabilities, m_winComb, m_settings.TableCols,
                    m_settings.Guess, this);
    if (runDialog(picker) != QDialog::Accepted)
        return;
    setWinComb(picker.selectionText());
    WinCombPanel->update();
    RefreshStats();
    ListBox1->viewport()->update();
    repaintBoard();
    RefreshLastProb();
}

void TMainForm::ShowProbabilitiesExecute()
{
    RebuildWeights();
    TdlgProbabilities dialog(m_probabilities, m_weights.TotalWeight, m_settings.Pool, m_settings.Guess, this);
    runDialog(dialog);
}

void TMainForm::BacktestExecute()
{
    // The open window is raised while it still tests what the window holds; otherwise a new one takes
    // its place.
    if (m_backtest && m_backtest->systemName() == m_settings.Name &&
        m_backtest->testedHistory() == m_history) {
        m_backtest->raise();
        m_backtest->activateWindow();
        return;
    }
    if (m_backtest && !mayChangeTestedSystem())
        return;
    if (m_backtest)
        m_backtest->close();
    TSystemSettings current = m_settings;
    copyNetworkSettings(current);
    m_backtest = new TdlgBacktest(current, m_history, this);
    m_backtest->show();
}

bool TMainForm::mayChangeTestedSystem()
{
    if (!m_backtest || !m_backtest->running())
        return true;
    if (!TPrompter::instance().confirmOkCancel(this, "A backtest of " + m_backtest->systemName() +
                                                         " is running. Stop it and go on?"))
        return false;
    m_backtest->cancelAndWait();
    return true;
}

void TMainForm::ShowStatisticsExecute()
{
    const auto dialog =
        TRoundLedger::statistics(this, m_settings, m_history, m_probabilities, m_trainingErrors);
    runDialog(*dialog);
}

void TMainForm::PlayedRoundsExecute()
{
    if (!m_ledger)
        return;
    const auto dialog = m_ledger->playedRounds(this, m_settings, m_history);
    runDialog(*dialog);
}

void TMainForm::AddMostProbableExecute()
{
    RebuildWeights();
    addProbableCombination(MostProbableText(m_probabilities, m_settings.Guess),
                           "added the most probable combination");
}

void TMainForm::addProbableCombination(QString text, const QString& message)
{
    const bool accepted = CheckStringCombination(text);
    if (accepted)
        appendCombination(text);
    else
        TPrompter::instance().beepError();
    UpdateCounters();
    RefreshStats();
    m_unsaved = true;
    if (accepted)
        AddMessage(message);
}

void TMainForm::RefreshLastProb()
{
    RebuildWeights();
    QString text = RanksText(m_probabilities, m_winComb);
    if (CheckStringCombination(text)) {
        RefreshStats();
        m_unsaved = true;
    } else {
        TPrompter::instance().beepError();
    }
    setLastProb(text);
    RefreshErrorStatus();
}

void TMainForm::AddLastProbableExecute()
{
    RebuildWeights();
    addProbableCombination(NumbersAtRanks(m_probabilities, LastProbText()),
                           "added last round probable combination");
}

void TMainForm::NextRoundExecute()
{
    if (!mayChangeTestedSystem())
        return;
    if (!TPrompter::instance().confirmOkCancel(this, "Close this round and prepare for new draw!?"))
        return;
    RefreshLastProb();
    QString text = m_winComb;
    if (!CheckStringCombination(text)) {
        TPrompter::instance().beepError();
        return;
    }
    if (!m_history.isEmpty() && m_history.first() == text &&
        !TPrompter::instance().confirmYesNo(this,
                                            "This combination is already entered as last!\r\nEnter again?!"))
        return;
    // A failed save leaves the round as it was, so that a retry stores the draw once.
    const QStringList before = m_history;
    auto restore = qScopeGuard([this, &before] { m_history = before; });
    m_history.prepend(text);
    SaveHistory();
    restore.dismiss();
    setWinComb(text);
    if (m_ledger)
        m_ledger->recordRound(this, m_settings, text, LastProbText(),
                              ErrorStatusText(LastProbText(), m_settings.Guess, m_settings.Pool),
                              Combinations());
    ListBox1->clearEntries();
    UpdateCounters();
    // The summary would otherwise still describe the emptied list.
    RefreshStats();
    repaintBoard();
    ExecuteAction(CalculateNetwork);
}

void TMainForm::AddSystemExecute()
{
    if (!mayChangeTestedSystem())
        return;
    TdlgNewSystem dialog(TSystemDefinition{}, false, this);
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    const TSystemDefinition definition = dialog.definition();
    TSystemSettings created;
    created.Name = definition.name;
    created.Guess = definition.guess;
    created.Pool = definition.pool;
    ApplyGameProperties(created, definition);
    {
        TIniFile ini(ConfigPath());
        WriteNewSystem(ini, created);
        ini.flush();
    }
    addSystemItem(definition.name, true);
    ClearProbabilities();
    LoadSystem(definition.name);
    if (m_history.isEmpty())
        ExecuteAction(HistImport);
}

void TMainForm::EditSystemExecute()
{
    if (!mayChangeTestedSystem())
        return;
    const TSystemDefinition current{m_settings.Name,
                                    m_settings.Guess,
                                    m_settings.Pool,
                                    m_settings.OrUp,
                                    m_settings.TableCols,
                                    m_settings.MostProbableGoes,
                                    m_settings.LastMatchProbabilityGoes};
    TdlgNewSystem dialog(current, true, this);
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    ApplyGameProperties(m_settings, dialog.definition());
    SaveSettings();
    repaintBoard();
    // The new threshold shows at once in the summary and the rows.
    ListBox1->setScoring(m_winComb, m_settings.OrUp);
    RefreshStats();
}

void TMainForm::AddManualExecute()
{
    TdlgComb picker(m_settings.Pool, m_weights.TotalWeight, m_probabilities, QString(), m_settings.TableCols,
                    m_settings.Guess, this);
    if (runDialog(picker) != QDialog::Accepted)
        return;
    QString text = picker.selectionText();
    if (CheckStringCombination(text)) {
        appendCombination(text);
        m_unsaved = true;
    }
    UpdateCounters();
    RefreshStats();
    ListBox1->viewport()->update();
    repaintBoard();
}

void TMainForm::WinCombDblClick()
{
    if (EnterWin->isEnabled())
        runCommand([this] { ExecuteAction(EnterWin); });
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

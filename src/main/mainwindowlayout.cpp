// The widget tree of the main window and its menus: regions, names, sizes and looks. What the
// widgets show and do is wired in mainwindow.cpp.
#include "mainwindow.h"

#include "combinationlist.h"
#include "groupbar.h"
#include "menukeys.h"
#include "numberboard.h"
#include "sizebar.h"
#include "statusfield.h"
#include "wincombpanel.h"

#include "widgets/uistyle.h"

#include <QAction>
#include <QActionGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

void TMainWindow::createWidgets()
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
    connect(WinCombPanel, &TWinCombPanel::doubleClicked, this, &TMainWindow::WinCombDblClick);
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
    ListBox1->setListModel(m_state.list());
    ListBox1->setObjectName("ListBox1");
    ListBox1->setAccessibleName("Combinations");
    ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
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

void TMainWindow::createMenus()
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
    connect(PopupMenu2, &QMenu::aboutToShow, this, &TMainWindow::updateActions);
    for (QMenu* menu : {system, rounds, network, combinations, add, help})
        connect(menu, &QMenu::aboutToShow, this, &TMainWindow::updateActions);
}

void TMainWindow::assignShortcuts()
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

void TMainWindow::nameAccessibleObjects()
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

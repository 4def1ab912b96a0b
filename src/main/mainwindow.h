#pragma once

#include "busystate.h"
#include "core/workstate.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <functional>

class QAction;
class QActionGroup;
class QDialog;
class QLabel;
class QListWidget;
class QMenu;
class QProgressBar;
class QSplitter;
class QToolButton;
class TCombinationList;
class TBacktestWindow;
class TDataFolderLock;
class TFannNetwork;
class TGroupBar;
class TIniFile;
class TNumberBoard;
class TStatusField;
class TWinCombPanel;
class TRoundLedger;

// The main window: the views of the working state and every command. The state itself lives in
// TWorkState; the views follow its signals, and a command changes the state and returns.
class TMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit TMainWindow(QWidget* parent = nullptr);
    ~TMainWindow() override;

    // Start-up of the workspace; run once, after the window is created.
    void FormCreate();

    // Runs a dialog modally; tests replace it to drive dialogs without a real event loop.
    using DialogRunner = std::function<int(QDialog&)>;
    void setDialogRunner(DialogRunner runner);

    // Executes an action as program code does: its update rule first, nothing when it is disabled.
    bool executeAction(QAction* action);
    // Re-evaluates every update rule (done whenever the interface becomes idle).
    void updateActions();

    // The working state, for the window's own views and for tests.
    TWorkState& state() { return m_state; }
    const TSystemSettings& settings() const { return m_state.settings(); }
    const QStringList& history() const { return m_state.history(); }
    const TProbabilityList& probabilities() const { return m_state.probabilities(); }
    const TWeightTable& weights() const { return m_state.weights(); }
    QStringList combinations() const { return m_state.combinations(); }
    QString winCombText() const { return m_state.winning(); }
    QString lastProbText() const { return m_state.lastProb(); }
    bool unsaved() const { return m_state.unsaved(); }
    bool longOperationRunning() const { return m_busy.longOperationRunning(); }
    QString dataFolderPath() const { return m_state.dataFolder(); }
    QString configPath() const;
    QStringList messages() const;
    TFannNetwork& network() { return *NN; }

    // Operations on the working state.
    void LoadSystem(const QString& name);
    void SaveSettings();
    void ClearProbabilities();
    void SaveHistory();
    void UpdateCounters();
    void RefreshStats();
    void RefreshLastProb();
    void RefreshErrorStatus();
    void AddMessage(const QString& text);
    void AddMessages(const QStringList& lines);
    // Asks a running training run or pseudo-random generation to stop at its next step.
    void stopLongOperation();

    // Command handlers.
    void HistImportExecute();
    // Import of draws from result files and the list's way out (mainwindowexchange.cpp).
    void ImportDrawsExecute();
    void ResExportExecute();
    void ResPrintExecute();
    void ResCopyAllExecute();
    void ResSaveExecute();
    void ResClearExecute();
    void ResDeleteExecute();
    void ResCalculateExecute();
    void CalculateNetworkExecute();
    void NuralNetSettingsExecute();
    void EnterWinExecute();
    void ShowProbabilitiesExecute();
    void BacktestExecute();
    // The ledger of played rounds and the statistics (mainwindowledger.cpp).
    void ShowStatisticsExecute();
    void PlayedRoundsExecute();
    void AddMostProbableExecute();
    void AddLastProbableExecute();
    void NextRoundExecute();
    void AddSystemExecute();
    void EditSystemExecute();
    void DeleteSystemExecute();
    void AddManualExecute();
    void HelpLocalExecute();
    void HelpOnLineExecute();
    void About1Click();
    void System1Click(QAction* item);
    void WinCombDblClick();
    void ListBox1Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class LongRun;

    void createActions();
    void createWidgets();
    void createMenus();
    // Keys of the commands; the captions stay as they are.
    void assignShortcuts();
    // Names and descriptions for screen readers where the widgets have none of their own.
    void nameAccessibleObjects();
    void connectViews();
    QAction* makeAction(const char* objectName, const QString& caption, const QString& hint,
                        void (TMainWindow::*handler)(), std::function<bool()> update = {});
    void runCommand(const std::function<void()>& command);
    void closeIfRequested();
    bool blockedByModalDialog() const;
    int runDialog(QDialog& dialog);
    void addSystemItem(const QString& name, bool checked);
    void checkSystemItem(const QString& name);
    void showLoadedSystem();
    // The tiles of the strip and its width for the system's size.
    void rebuildNumberTiles();
    void centreOnScreen(bool horizontallyOnly);
    void addStartupMessage(const QString& text);
    void repaintBoard();
    void showWinning();
    void showProgress(int total);
    void hideProgress();
    void setProgress(int completed);
    bool FormCloseQuery();
    void FormDestroy();
    // A running backtest tests the current system: before the system changes, the user is asked to stop it.
    bool mayChangeTestedSystem();

    TWorkState m_state;
    TBusyState m_busy;
    QList<QPixmap> ImageList1;
    DialogRunner m_dialogRunner;
    bool m_destroyed = false;
    bool m_shownOnce = false;
    QPointer<TBacktestWindow> m_backtest;
    std::unique_ptr<TRoundLedger> m_ledger;
    // Held while the window runs, so that tamra-cli does not write under it.
    std::unique_ptr<TDataFolderLock> m_dataFolderLock;

    // Components.
    TFannNetwork* NN = nullptr;
    QListWidget* msgs = nullptr;
    QLabel* Label1 = nullptr;
    TCombinationList* ListBox1 = nullptr;
    QWidget* WinComb = nullptr;
    TWinCombPanel* WinCombPanel = nullptr;
    QLabel* LastProb = nullptr;
    TNumberBoard* PaintBox1 = nullptr;
    QWidget* panelRight = nullptr;
    QWidget* Panel3 = nullptr;
    QSplitter* JvSplitter1 = nullptr;
    QSplitter* m_bottomSplitter = nullptr;
    QWidget* RzSizePanel1 = nullptr;
    TGroupBar* RzGroupBar1 = nullptr;
    TStatusField* RzFieldStatus1 = nullptr;
    TStatusField* RzFieldStatus2 = nullptr;
    TStatusField* RzFieldStatus3 = nullptr;
    TStatusField* ErrorStatus = nullptr;
    TStatusField* WinStatus = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QToolButton* m_stopButton = nullptr;
    QMenu* System1 = nullptr;
    QActionGroup* m_systemGroup = nullptr;
    QMenu* PopupMenu2 = nullptr;

    // Actions, in the order of the action list.
    QAction* HistImport = nullptr;
    QAction* ImportDraws = nullptr;
    QAction* ResExport = nullptr;
    QAction* ResPrint = nullptr;
    QAction* ResCopyAll = nullptr;
    QAction* ResSave = nullptr;
    QAction* ResClear = nullptr;
    QAction* ResDelete = nullptr;
    QAction* ResCalculate = nullptr;
    QAction* CalculateNetwork = nullptr;
    QAction* NuralNetSettings = nullptr;
    QAction* EnterWin = nullptr;
    QAction* ShowProbabilities = nullptr;
    QAction* Backtest = nullptr;
    QAction* ShowStatistics = nullptr;
    QAction* PlayedRounds = nullptr;
    QAction* AddMostProbable = nullptr;
    QAction* AddLastProbable = nullptr;
    QAction* NextRound = nullptr;
    QAction* AddSystem = nullptr;
    QAction* EditSystem = nullptr;
    QAction* DeleteSystem = nullptr;
    QAction* AddManual = nullptr;
    QAction* HelpLocal = nullptr;
    QAction* HelpOnLine = nullptr;
    QAction* m_about = nullptr;
    QAction* m_makerSite = nullptr;
    QAction* m_stopAction = nullptr;
    QAction* m_quitAction = nullptr;
    QHash<QAction*, std::function<bool()>> m_updateRules;
    QHash<QAction*, void (TMainWindow::*)()> m_handlers;
};

#pragma once

#include "core/probability.h"
#include "core/systemsettings.h"

#include <QElapsedTimer>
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
class TdlgBacktest;
class TDataFolderLock;
class TFannNetwork;
class TGroupBar;
class TIniFile;
class TNumberBoard;
class TStatusField;
class TWinCombPanel;
class TRandomGenerator;
class TRoundLedger;

// The main window: owns the whole working state of the current lottery system and every command.
class TMainForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // Start-up of the workspace; run once, after the window is created.
    void FormCreate();

    // Runs a dialog modally; tests replace it to drive dialogs without a real event loop.
    using DialogRunner = std::function<int(QDialog&)>;
    void setDialogRunner(DialogRunner runner);

    // Executes an action as program code does: its update rule first, nothing when it is disabled.
    bool ExecuteAction(QAction* action);
    // Re-evaluates every update rule (done whenever the interface becomes idle).
    void UpdateActions();

    // The working state, for the window's own views and for tests.
    const TSystemSettings& Settings() const { return m_settings; }
    const QStringList& History() const { return m_history; }
    const TProbabilityList& Probabilities() const { return m_probabilities; }
    const TWeightTable& Weights() const { return m_weights; }
    QStringList Combinations() const;
    QString WinCombText() const { return m_winComb; }
    QString LastProbText() const;
    bool Unsaved() const { return m_unsaved; }
    bool LongOperationRunning() const { return m_longOperation; }
    QString DataFolderPath() const { return m_dataFolder; }
    QString ConfigPath() const;
    QStringList Messages() const;
    TFannNetwork& Network() { return *NN; }

    // Operations on the working state.
    void LoadSystem(const QString& name);
    void SaveSettings();
    void ClearProbabilities();
    void SaveHistory();
    void UpdateCounters();
    void RefreshStats();
    void RefreshLastProb();
    void RefreshErrorStatus();
    void SortProbabilities();
    void RebuildWeights();
    bool CheckStringCombination(QString& text) const;
    void AddMessage(const QString& text);
    void AddMessages(const QStringList& lines);
    // Asks a running training run or pseudo-random generation to stop at its next step.
    void StopLongOperation();

    // Command handlers.
    void HistImportExecute();
    // Import of draws from result files and the list's way out (fmainexchange.cpp).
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
    void createActions();
    void createWidgets();
    void createMenus();
    // Keys of the commands; the captions stay as they are.
    void assignShortcuts();
    // Names and descriptions for screen readers where the widgets have none of their own.
    void nameAccessibleObjects();
    QAction* makeAction(const char* objectName, const QString& caption, const QString& hint,
                        void (TMainForm::*handler)(), std::function<bool()> update = {});
    void runCommand(const std::function<void()>& command);
    void closeIfRequested();
    bool blockedByModalDialog() const;
    int runDialog(QDialog& dialog);
    void addSystemItem(const QString& name, bool checked);
    void checkSystemItem(const QString& name);
    void applyNetworkSettings(const TSystemSettings& settings);
    void copyNetworkSettings(TSystemSettings& settings) const;
    void rebuildNumberTiles();
    void centreOnScreen(bool horizontallyOnly);
    void addStartupMessage(const QString& text);
    void repaintBoard();
    void setWinComb(const QString& text);
    void setLastProb(const QString& text);
    void showProgress(int total);
    void hideProgress();
    void setProgress(int completed);
    void processPendingEvents(bool force = false);
    void appendCombination(const QString& text);
    // Appends a combination built from the ranking, or beeps when it is refused.
    void addProbableCombination(QString text, const QString& message);
    void writeCombinationList();
    bool FormCloseQuery();
    void FormDestroy();
    QString combinationFilePath() const;
    // A running backtest tests the current system: before the system changes, the user is asked to stop it.
    bool mayChangeTestedSystem();

    // Working state of the current system.
    TSystemSettings m_settings;
    QStringList m_history;
    TProbabilityList m_probabilities;
    TWeightTable m_weights;
    QString m_winComb;
    bool m_unsaved = false;
    QString m_dataFolder;
    QList<QPixmap> ImageList1;
    std::unique_ptr<TRandomGenerator> m_random;
    std::unique_ptr<TRoundLedger> m_ledger;
    QList<float> m_trainingErrors; // every epoch of the last run, for the statistics
    DialogRunner m_dialogRunner;
    bool m_longOperation = false;
    bool m_stopRequested = false;
    bool m_closeRequested = false;
    bool m_destroyed = false;
    bool m_shownOnce = false;
    int m_commandDepth = 0;
    QElapsedTimer m_sinceEventProcessing;
    QPointer<TdlgBacktest> m_backtest;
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
    QHash<QAction*, void (TMainForm::*)()> m_handlers;
};

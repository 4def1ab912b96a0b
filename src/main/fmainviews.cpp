// The views of the main window: the message list, the status bar's fields and progress, the
// winning-numbers strip and the board, and the window's own paint and placement events. They read the
// working state; fmain.cpp connects them to its signals.
#include "fmain.h"

#include "combinationlist.h"
#include "groupbar.h"
#include "numberboard.h"
#include "statusfield.h"
#include "wincombpanel.h"

#include "core/numberformat.h"
#include "widgets/uistyle.h"

#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QScreen>
#include <QSplitter>
#include <QToolButton>
#include <algorithm>

QStringList TMainForm::messages() const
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
    RzFieldStatus1->setCaption(QString::number(m_state.settings().Network.EpochCount));
    RzFieldStatus2->setCaption(QString::number(m_state.history().size()));
    RzFieldStatus3->setCaption(QString::number(m_state.combinations().size()));
}

void TMainForm::RefreshStats()
{
    WinStatus->setCaption(m_state.matchStatsLine());
}

void TMainForm::RefreshErrorStatus()
{
    ErrorStatus->setCaption(m_state.errorStatusText());
}

void TMainForm::showWinning()
{
    WinComb->setAccessibleDescription(m_state.winning());
    WinCombPanel->setWinning(m_state.winning());
    const QString ranks = m_state.lastProb();
    LastProb->setText(ranks);
    LastProb->setAccessibleName(ranks.isEmpty() ? QString("Last round ranks") : "Last round ranks: " + ranks);
}

void TMainForm::repaintBoard()
{
    const int selected = ListBox1->selectedIndex();
    const QStringList& list = m_state.combinations();
    const QString selection = selected >= 0 && selected < list.size() ? list.at(selected) : QString();
    const TSystemSettings& settings = m_state.settings();
    PaintBox1->setBoard(settings.Pool, settings.TableCols, m_state.winning(), selection);
}

void TMainForm::ListBox1Click()
{
    repaintBoard();
}

void TMainForm::showLoadedSystem()
{
    const TSystemSettings& settings = m_state.settings();
    setWindowTitle("Tamra Combinations <" + settings.Name + ">");
    resize(std::max(settings.FormWidth, minimumWidth()), height());
    // The splitter takes the width the new window width leaves it now, not at the next layout, so that
    // the board gets exactly its stored width.
    const int total = width() - RzGroupBar1->width();
    const int right = std::clamp(settings.PanelRightWidth, 0, std::max(0, total - 50));
    JvSplitter1->resize(total, JvSplitter1->height());
    JvSplitter1->setSizes({std::max(0, total - right - JvSplitter1->handleWidth()), right});
}

void TMainForm::rebuildNumberTiles()
{
    const int pool = m_state.settings().Pool;
    WinCombPanel->setFixedWidth(std::max(1, m_state.settings().Guess * 18 + 1));
    ListBox1->viewport()->update();
    ImageList1.clear();
    for (int n = 1; n <= pool; ++n)
        ImageList1.append(MakeNumberTile(n, TamraStyle::Yellow));
    WinCombPanel->setTiles(ImageList1);
}

void TMainForm::showProgress(int total)
{
    ProgressBar1->setRange(0, std::max(1, total));
    ProgressBar1->setValue(0);
    ProgressBar1->setFormat("0%");
    WinStatus->hide();
    ProgressBar1->show();
    m_stopButton->show();
    updateActions();
}

void TMainForm::setProgress(int completed)
{
    if (ProgressBar1->value() == completed)
        return;
    // setValue() would paint the bar at once, and setFormat() again later: held back, the bar paints
    // once, with the window's next update.
    ProgressBar1->setUpdatesEnabled(false);
    ProgressBar1->setValue(completed);
    const int total = std::max(1, ProgressBar1->maximum());
    ProgressBar1->setFormat(QString("%1%").arg(RoundHalfEven(100.0L * completed / total)));
    ProgressBar1->setUpdatesEnabled(true);
}

void TMainForm::hideProgress()
{
    ProgressBar1->hide();
    m_stopButton->hide();
    WinStatus->show();
    updateActions();
    closeIfRequested();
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

#include "historyeditor.h"

#include "core/combinationtext.h"
#include "core/numberformat.h"
#include "core/tamraerror.h"
#include "platform/prompter.h"
#include "widgets/uistyle.h"

#include <QListView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStringListModel>

namespace {

const QColor Lime{0, 255, 0};
// Blanks between the numbers are dropped, so their digits run together into one number that fails.
const QString NumberSeparatorHint =
    QStringLiteral("Separate the numbers with commas; use Import draws for result files");

} // namespace

QString THistoryItemDelegate::drawNumberText(const QModelIndex& index)
{
    return FormatTwoDigits(index.model()->rowCount(index.parent()) - index.row());
}

void THistoryItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    painter->save();
    const bool lit = option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
    painter->fillRect(option.rect, lit ? Lime : option.palette.color(QPalette::Base));

    if (index.isValid() && index.model()->rowCount(index.parent()) > 0) {
        const QRect& r = option.rect;
        painter->setFont(TamraStyle::OnePointSmaller(option.font));
        painter->setPen(TamraStyle::Grey);
        painter->drawText(QRect(r.left() + 5, r.top(), r.width() - 5, r.height()),
                          Qt::AlignLeft | Qt::AlignTop, drawNumberText(index));

        painter->setFont(option.font);
        painter->setPen(TamraStyle::Navy);
        painter->drawText(QRect(r.left() + 30, r.top(), r.width() - 30, r.height()),
                          Qt::AlignLeft | Qt::AlignTop, index.data(Qt::DisplayRole).toString());
    }
    painter->restore();
}

QSize THistoryItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // The view stretches rows to its width; only the height matters.
    return {1, RowHeight};
}

THistoryEditor::THistoryEditor(const QStringList& history, int guess, int pool, QWidget* parent)
    : QDialog(parent), m_guess(guess), m_pool(pool)
{
    setWindowTitle(QStringLiteral("History of draws (last at top)"));
    setFont(TamraStyle::PointFont(QStringLiteral("Verdana"), 8));
    TamraStyle::SetMoneyGreenBackground(this);
    setFixedSize(369, 453);

    auto* header = new TGradientHeader(QStringLiteral("Draw history (newest on the top)"),
                                       TamraStyle::PointFont(QStringLiteral("Tahoma"), 12, true), this);
    header->setObjectName(QStringLiteral("JvGradientHeaderPanel2"));
    header->setGeometry(8, 6, 353, 41);

    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(8, 53, 353, 393);
    PageControl1->setFrameShape(QFrame::StyledPanel);

    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet1->setWindowTitle(QStringLiteral("Edit"));
    PageControl1->addWidget(TabSheet1);

    Memo1 = new QPlainTextEdit(TabSheet1);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(3, 3, 345, 345);
    Memo1->setFont(TamraStyle::PointFont(QStringLiteral("Courier New"), 8));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setWordWrapMode(QTextOption::NoWrap);
    // Tab moves on to the buttons, as in any memo of a dialog; draws never hold a tab.
    Memo1->setTabChangesFocus(true);
    Memo1->setAccessibleName(QStringLiteral("Draws, newest first"));
    Memo1->setPlaceholderText(QStringLiteral("5,23,7,41,1,49 (newest draw first)"));

    RzButton1 = TamraStyle::MakeDialogButton(QStringLiteral("RzButton1"), QStringLiteral("Next"),
                                             {273, 357, 75, 25}, TabSheet1);
    RzButton2 = TamraStyle::MakeDialogButton(QStringLiteral("RzButton2"), QStringLiteral("Cancel"),
                                             {3, 357, 75, 25}, TabSheet1);
    // Left to right, as the buttons stand.
    setTabOrder(Memo1, RzButton2);
    setTabOrder(RzButton2, RzButton1);

    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    TabSheet2->setWindowTitle(QStringLiteral("Check"));
    PageControl1->addWidget(TabSheet2);

    m_historyModel = new QStringListModel(this);
    History = new QListView(TabSheet2);
    History->setObjectName(QStringLiteral("History"));
    History->setGeometry(3, 3, 345, 337);
    History->setFrameShape(QFrame::NoFrame);
    History->setUniformItemSizes(true);
    History->setSelectionMode(QAbstractItemView::SingleSelection);
    History->setEditTriggers(QAbstractItemView::NoEditTriggers);
    History->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette listPalette = History->palette();
    listPalette.setColor(QPalette::Base, TamraStyle::MoneyGreen);
    History->setPalette(listPalette);
    History->setItemDelegate(new THistoryItemDelegate(History));
    History->setModel(m_historyModel);
    History->setAccessibleName(QStringLiteral("Checked draws"));

    RzButton3 = TamraStyle::MakeDialogButton(QStringLiteral("RzButton3"), QStringLiteral("Go back"),
                                             {3, 357, 75, 25}, TabSheet2);
    RzButton4 = TamraStyle::MakeDialogButton(QStringLiteral("RzButton4"), QStringLiteral("Save && Exit"),
                                             {273, 357, 75, 25}, TabSheet2);

    connect(RzButton1, &QPushButton::clicked, this, &THistoryEditor::Button3Click);
    connect(RzButton2, &QPushButton::clicked, this, &QDialog::reject);
    connect(RzButton3, &QPushButton::clicked, this, &THistoryEditor::Button2Click);
    connect(RzButton4, &QPushButton::clicked, this, &THistoryEditor::Button1Click);

    setMemoLines(history);
    PageControl1->setCurrentWidget(TabSheet1);
}

void THistoryEditor::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    TamraStyle::CentreOnScreen(this);
}

QStringList THistoryEditor::history() const
{
    return m_historyModel->stringList();
}

void THistoryEditor::setMemoLines(const QStringList& lines)
{
    // One assignment of the whole text: editing a long history line by line in the document is slow.
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
}

void THistoryEditor::Button3Click()
{
    QStringList lines = Memo1->toPlainText().split(QLatin1Char('\n'));
    lines.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });

    // A line without any digit or comma normalises to nothing; it stays as typed so that the user
    // sees what was refused.
    QList<bool> nothingLeft(lines.size(), false);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        try {
            const QString normalised = NormalizeHistoryLine(lines[i]);
            if (normalised.isEmpty())
                nothingLeft[i] = true;
            else
                lines[i] = normalised;
        } catch (const TamraError& error) {
            setMemoLines(lines);
            TPrompter::instance().error(this, error.text() + QLatin1Char('\n') + NumberSeparatorHint);
            return;
        }
    }

    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (nothingLeft[i] || !CheckStringCombination(lines[i], m_guess, m_pool)) {
            setMemoLines(lines);
            TPrompter::instance().error(this, QStringLiteral("Error on line %1: %2 is not valid combination!")
                                                  .arg(QString::number(i), lines[i]));
            return;
        }
    }

    setMemoLines(lines);
    m_historyModel->setStringList(lines);
    PageControl1->setCurrentWidget(TabSheet2);
}

void THistoryEditor::Button2Click()
{
    PageControl1->setCurrentWidget(TabSheet1);
}

void THistoryEditor::Button1Click()
{
    accept();
}

#include "numberpicker.h"

#include "core/conversions.h"
#include "core/geometry.h"
#include "core/numberformat.h"
#include "platform/prompter.h"
#include "widgets/numbergrid.h"
#include "widgets/uistyle.h"

#include <QAction>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextOption>
#include <algorithm>
#include <optional>

namespace {

const QColor LightGreen{173, 251, 136};
const QColor White{255, 255, 255};
const QColor LightGrey{199, 209, 211};

const QSize OpeningClientSize{356, 512};
const QSize MinimumClientSize{272, 200};
const QSize ButtonSize{75, 25};

} // namespace

TNumberPicker::TNumberPicker(int pool, long double totalWeight, const TProbabilityList& list,
                             const QString& preset, int cols, int guess, QWidget* parent)
    : QDialog(parent), m_guess(guess)
{
    setObjectName("dlgComb");
    setWindowTitle(preset.isEmpty() ? QStringLiteral("Enter manual combination")
                                    : QStringLiteral("Enter winning numbers using mouse"));
    setFont(TamraStyle::PixelFont("Tahoma", 11));
    TamraStyle::SetMoneyGreenBackground(this);

    PaintBox1 = new TNumberGrid(pool, cols, this);
    PaintBox1->setObjectName("PaintBox1");
    PaintBox1->setFont(TamraStyle::PixelFont("Verdana", 13, true));
    PaintBox1->setAccessibleName(QStringLiteral("Number grid"));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setFont(TamraStyle::PixelFont("Tahoma", 19));
    Memo1->setAccessibleName(QStringLiteral("Selected numbers"));
    {
        QPalette palette = Memo1->palette();
        palette.setColor(QPalette::Text, TamraStyle::Grey);
        Memo1->setPalette(palette);
    }
    Memo1->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));

    OK = new QAction(QStringLiteral("OK"), this);
    OK->setObjectName("OK");
    connect(OK, &QAction::triggered, this, &TNumberPicker::OKExecute);
    addAction(OK);
    Clear = new QAction(QStringLiteral("Clear"), this);
    Clear->setObjectName("Clear");
    connect(Clear, &QAction::triggered, this, &TNumberPicker::ClearExecute);
    addAction(Clear);

    RzButton1 = new QPushButton(this);
    RzButton1->setObjectName("RzButton1");
    TamraStyle::BindButtonToAction(RzButton1, Clear);
    RzButton2 = new QPushButton(QStringLiteral("Cancel"), this);
    RzButton2->setObjectName("RzButton2");
    connect(RzButton2, &QPushButton::clicked, this, &QDialog::reject);
    RzButton3 = new QPushButton(this);
    RzButton3->setObjectName("RzButton3");
    TamraStyle::BindButtonToAction(RzButton3, OK);

    // Enter must not press "Clear" (the first button in the focus chain) and wipe the picked numbers.
    for (QPushButton* button : {RzButton1, RzButton2, RzButton3})
        button->setAutoDefault(false);

    setTabOrder(PaintBox1, Memo1);
    setTabOrder(Memo1, RzButton1);
    setTabOrder(RzButton1, RzButton2);
    setTabOrder(RzButton2, RzButton3);

    // Every cell starts black; that colour stays when the list does not fit the pool.
    QList<QColor> colours(std::max(pool, 0) + 1, QColor(Qt::black));
    if (list.size() == pool) {
        for (int rank = 1; rank <= list.size(); ++rank) {
            const int number = list[rank - 1].Number;
            if (number < 1 || number > pool)
                continue;
            switch (ClassifyRank(list, rank, guess, pool, totalWeight)) {
            case TNumberClass::MostProbable:
                colours[number] = LightGreen;
                break;
            case TNumberClass::AboveAverage:
                colours[number] = White;
                break;
            case TNumberClass::BelowAverage:
                colours[number] = LightGrey;
                break;
            }
        }
    } else {
        TPrompter::instance().message(parent,
                                      QStringLiteral("Bad probability data! Please, recalculate network!"));
    }

    PaintBox1->setCellColours(colours);

    connect(PaintBox1, &TNumberGrid::selectionChanged, this, &TNumberPicker::selectionChanged);
    // Items that are not numbers would match no cell and could only be cleared, so the preset is
    // brought into the selection's own form at once.
    PaintBox1->setSelection(SplitCommaText(preset));

    resize(OpeningClientSize);
    // Smaller, and "Cancel" would slide over "Clear".
    setMinimumSize(MinimumClientSize);
    // A hidden dialog gets its resize event only when shown; the grid must have its size before that.
    placeComponents();
}

void TNumberPicker::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    TamraStyle::CentreOnScreen(this);
}

QStringList TNumberPicker::selection() const
{
    return PaintBox1->selection();
}

QString TNumberPicker::selectionText() const
{
    return selection().join(QLatin1Char(','));
}

void TNumberPicker::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    placeComponents();
}

void TNumberPicker::placeComponents()
{
    // The anchors: the grid follows all four edges, the memo the top, right and bottom, the
    // buttons the bottom and their side.
    const int dw = width() - OpeningClientSize.width();
    const int dh = height() - OpeningClientSize.height();
    PaintBox1->setGeometry(8, 8, std::max(0, 273 + dw), std::max(0, 448 + dh));
    Memo1->setGeometry(288 + dw, 8, 65, std::max(0, 448 + dh));
    RzButton1->setGeometry(QRect(QPoint(8, 480 + dh), ButtonSize));
    RzButton2->setGeometry(QRect(QPoint(184 + dw, 480 + dh), ButtonSize));
    RzButton3->setGeometry(QRect(QPoint(272 + dw, 480 + dh), ButtonSize));
}

void TNumberPicker::selectionChanged()
{
    OKUpdate();
    ClearUpdate();
    const QStringList lines = selection();
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
    PaintBox1->setAccessibleDescription(
        lines.isEmpty() ? QStringLiteral("No numbers selected")
                        : QStringLiteral("Selected: %1").arg(lines.join(QStringLiteral(", "))));
}

void TNumberPicker::OKUpdate()
{
    OK->setEnabled(selection().size() == m_guess);
}

void TNumberPicker::OKExecute()
{
    accept();
}

void TNumberPicker::ClearUpdate()
{
    Clear->setEnabled(!selection().isEmpty());
}

void TNumberPicker::ClearExecute()
{
    PaintBox1->setSelection({});
}

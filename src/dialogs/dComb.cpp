#include "dComb.h"

#include "core/conversions.h"
#include "core/geometry.h"
#include "core/numberformat.h"
#include "platform/prompter.h"
#include "widgets/numbercell.h"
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

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {}

void TPaintBox::paintEvent(QPaintEvent*)
{
    if (!onPaint)
        return;
    QPainter painter(this);
    onPaint(painter);
}

void TPaintBox::mousePressEvent(QMouseEvent* event)
{
    if (onMouseDown)
        onMouseDown(event->button(), event->position().toPoint().x(), event->position().toPoint().y());
}

void TPaintBox::keyPressEvent(QKeyEvent* event)
{
    if (onKey && onKey(event->key()))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

void TPaintBox::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void TPaintBox::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void TPaintBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (onMouseUp)
        onMouseUp(event->button(), event->position().toPoint().x(), event->position().toPoint().y());
}

TdlgComb::TdlgComb(int pool, long double totalWeight, const TProbabilityList& list, const QString& preset,
                   int cols, int guess, QWidget* parent)
    : QDialog(parent), m_pool(pool), m_guess(guess), m_cols(cols)
{
    setObjectName("dlgComb");
    setWindowTitle(preset.isEmpty() ? QStringLiteral("Enter manual combination")
                                    : QStringLiteral("Enter winning numbers using mouse"));
    setFont(TamraStyle::PixelFont("Tahoma", 11));
    TamraStyle::SetMoneyGreenBackground(this);

    PaintBox1 = new TPaintBox(this);
    PaintBox1->setObjectName("PaintBox1");
    PaintBox1->setFont(TamraStyle::PixelFont("Verdana", 13, true));
    PaintBox1->setAccessibleName(QStringLiteral("Number grid"));
    PaintBox1->onPaint = [this](QPainter& painter) { PaintBox1Paint(painter); };
    PaintBox1->onMouseDown = [this](Qt::MouseButton button, int x, int y) {
        PaintBox1MouseDown(button, x, y);
    };
    PaintBox1->onMouseUp = [this](Qt::MouseButton button, int x, int y) { PaintBox1MouseUp(button, x, y); };
    PaintBox1->onKey = [this](int key) { return PaintBox1KeyPress(key); };
    PaintBox1->setFocusPolicy(Qt::StrongFocus);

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
    connect(OK, &QAction::triggered, this, &TdlgComb::OKExecute);
    addAction(OK);
    Clear = new QAction(QStringLiteral("Clear"), this);
    Clear->setObjectName("Clear");
    connect(Clear, &QAction::triggered, this, &TdlgComb::ClearExecute);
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
    m_cellColours = QList<QColor>(std::max(pool, 0) + 1, QColor(Qt::black));
    if (list.size() == pool) {
        for (int rank = 1; rank <= list.size(); ++rank) {
            const int number = list[rank - 1].Number;
            if (number < 1 || number > pool)
                continue;
            switch (ClassifyRank(list, rank, guess, pool, totalWeight)) {
            case TNumberClass::MostProbable:
                m_cellColours[number] = LightGreen;
                break;
            case TNumberClass::AboveAverage:
                m_cellColours[number] = White;
                break;
            case TNumberClass::BelowAverage:
                m_cellColours[number] = LightGrey;
                break;
            }
        }
    } else {
        TPrompter::instance().message(parent,
                                      QStringLiteral("Bad probability data! Please, recalculate network!"));
    }

    // Items that are not numbers would match no cell and could only be cleared, so the preset is
    // brought into the selection's own form at once.
    setSelection(SplitCommaText(preset));
    NormalizeSelection();
    selectionChanged();

    resize(OpeningClientSize);
    // Smaller, and "Cancel" would slide over "Clear".
    setMinimumSize(MinimumClientSize);
    // A hidden dialog gets its resize event only when shown; the grid must have its size before that.
    placeComponents();
}

void TdlgComb::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    TamraStyle::CentreOnScreen(this);
}

QStringList TdlgComb::selection() const
{
    const QString text = Memo1->toPlainText();
    if (text.isEmpty())
        return {};
    return text.split(QLatin1Char('\n'));
}

QString TdlgComb::selectionText() const
{
    return selection().join(QLatin1Char(','));
}

void TdlgComb::setSelection(const QStringList& lines)
{
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
}

void TdlgComb::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    placeComponents();
}

void TdlgComb::placeComponents()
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

std::optional<QRect> TdlgComb::cellRect(int number) const
{
    if (number < 1 || number > m_pool)
        return std::nullopt;
    return TamraGeometry::GridCellRect(number, std::max(cellSize(), 0), m_cols);
}

int TdlgComb::cellSize() const
{
    return TamraGeometry::GridCellSize(PaintBox1->width(), PaintBox1->height(), m_pool, m_cols);
}

void TdlgComb::PaintBox1Paint(QPainter& painter)
{
    const int size = cellSize();
    if (size < 1)
        return;
    const QStringList selected = selection();
    for (int n = 1; n <= m_pool; ++n) {
        TNumberCellLook look;
        look.fill = m_cellColours[n];
        const bool isSelected = selected.contains(FormatTwoDigits(n));
        look.label = isSelected ? QColor(Qt::black) : TamraStyle::Grey;
        // The platform's wide pens end in round caps.
        if (isSelected)
            look.rays = QPen(TamraStyle::Grey, 3, Qt::SolidLine, Qt::RoundCap);
        PaintNumberCell(painter, TamraGeometry::GridCellRect(n, size, m_cols), n, look);
    }

    // Where the keyboard is, while the grid has the focus.
    if (PaintBox1->hasFocus()) {
        const QRect cursor = TamraGeometry::GridCellRect(m_cursorNumber, size, m_cols);
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawRect(cursor.adjusted(2, 2, -3, -3));
    }
}

void TdlgComb::PaintBox1MouseDown(Qt::MouseButton, int x, int y)
{
    const int n = TamraGeometry::GridNumberAt(x, y, cellSize(), m_cols, m_pool);
    if (n != 0)
        m_pressedNumber = n;
}

void TdlgComb::PaintBox1MouseUp(Qt::MouseButton, int x, int y)
{
    const int n = TamraGeometry::GridNumberAt(x, y, cellSize(), m_cols, m_pool);
    if (n == 0 || n != m_pressedNumber)
        return;
    m_cursorNumber = n;
    toggleNumber(n);
}

bool TdlgComb::PaintBox1KeyPress(int key)
{
    int next = m_cursorNumber;
    switch (key) {
    case Qt::Key_Left:
        next -= 1;
        break;
    case Qt::Key_Right:
        next += 1;
        break;
    case Qt::Key_Up:
        next -= m_cols;
        break;
    case Qt::Key_Down:
        next += m_cols;
        break;
    case Qt::Key_Space:
        toggleNumber(m_cursorNumber);
        return true;
    default:
        return false;
    }
    if (next >= 1 && next <= m_pool) {
        m_cursorNumber = next;
        PaintBox1->update();
    }
    return true;
}

void TdlgComb::toggleNumber(int n)
{
    if (n < 1 || n > m_pool)
        return;
    QStringList lines = selection();
    const QString text = FormatTwoDigits(n);
    if (!lines.removeOne(text))
        lines.append(text);
    setSelection(lines);
    NormalizeSelection();
    selectionChanged();
}

void TdlgComb::NormalizeSelection()
{
    QStringList lines;
    for (const QString& line : selection()) {
        const std::optional<qint32> value = TryStrToInt(line);
        if (value && *value > 0)
            lines.append(FormatTwoDigits(*value));
    }
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    setSelection(lines);
}

void TdlgComb::selectionChanged()
{
    OKUpdate();
    ClearUpdate();
    const QStringList lines = selection();
    PaintBox1->setAccessibleDescription(
        lines.isEmpty() ? QStringLiteral("No numbers selected")
                        : QStringLiteral("Selected: %1").arg(lines.join(QStringLiteral(", "))));
    PaintBox1->update();
}

void TdlgComb::OKUpdate()
{
    OK->setEnabled(selection().size() == m_guess);
}

void TdlgComb::OKExecute()
{
    accept();
}

void TdlgComb::ClearUpdate()
{
    Clear->setEnabled(!selection().isEmpty());
}

void TdlgComb::ClearExecute()
{
    setSelection({});
    selectionChanged();
}

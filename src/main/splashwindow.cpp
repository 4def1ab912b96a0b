#include "splashwindow.h"

#include "platform/version.h"
#include "widgets/uistyle.h"

#include <QAction>
#include <QApplication>
#include <QBitmap>
#include <QFontMetrics>
#include <QPainter>
#include <QPushButton>

namespace {

const QColor kSilver{192, 192, 192};
const QColor kGreen{0, 128, 0};
// The dark side of the raised relief.
const QColor kReliefShadow{96, 96, 96};

void SetTextColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

} // namespace

TEffectLabel::TEffectLabel(const QString& text, Effect effect, QWidget* parent)
    : QLabel(text, parent), m_effect(effect)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
}

void TEffectLabel::setShadow(const QColor& colour, int offset)
{
    m_shadowColour = colour;
    m_shadowOffset = offset;
    updateGeometry();
    update();
}

QSize TEffectLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    QSize size(metrics.horizontalAdvance(text()), metrics.height());
    if (m_effect == Effect::Raised)
        size += QSize(2, 2);
    else if (m_effect == Effect::DropShadow)
        size += QSize(m_shadowOffset, m_shadowOffset);
    return size;
}

void TEffectLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    const int flags = int(alignment()) | Qt::TextSingleLine;
    QRect textRect = contentsRect();
    switch (m_effect) {
    case Effect::None:
        break;
    case Effect::Raised:
        textRect.adjust(1, 1, -1, -1);
        painter.setPen(Qt::white);
        painter.drawText(textRect.translated(-1, -1), flags, text());
        painter.setPen(kReliefShadow);
        painter.drawText(textRect.translated(1, 1), flags, text());
        break;
    case Effect::DropShadow:
        textRect.adjust(0, 0, -m_shadowOffset, -m_shadowOffset);
        painter.setPen(m_shadowColour);
        painter.drawText(textRect.translated(m_shadowOffset, m_shadowOffset), flags, text());
        break;
    }
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(textRect, flags, text());
}

TRoundedShape::TRoundedShape(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TRoundedShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    constexpr int penWidth = 3;
    painter.setPen(QPen(Qt::white, penWidth));
    // Pattern brushes leave the gaps unpainted, so the window's green shows through.
    painter.setBrush(QBrush(Qt::white, Qt::DiagCrossPattern));
    // The pen is centred on the outline, so inset by half its width to keep it whole.
    const QRectF outline =
        QRectF(rect()).adjusted(penWidth / 2.0, penWidth / 2.0, -penWidth / 2.0, -penWidth / 2.0);
    const qreal corner = qMin(width(), height()) / 4 / 2.0;
    painter.drawRoundedRect(outline, corner, corner);
}

TSplashWindow::TSplashWindow(QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("splashform"));
    // No caption bar shows it, but assistive technology announces the window by it.
    setAccessibleName(QStringLiteral("About"));
    setFixedSize(273, 248);
    TamraStyle::SetMoneyGreenBackground(this);
    setFont(TamraStyle::PixelFont(QStringLiteral("Verdana"), 11));

    Shape1 = new TRoundedShape(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(rect());

    // The maker's two words sit side by side; the substitute families run wider than the originals,
    // so the second word moves right when the first would overlap it.
    QFont makerFont = TamraStyle::PixelFont(QStringLiteral("Tahoma"), 24);
    makerFont.setStretch(QFont::SemiCondensed);
    RzLabel1 = new TEffectLabel(QStringLiteral("brevadi"), TEffectLabel::Effect::Raised, this);
    RzLabel1->setObjectName(QStringLiteral("RzLabel1"));
    RzLabel1->setFont(makerFont);
    SetTextColour(RzLabel1, kGreen);
    RzLabel1->setGeometry(QRect(QPoint(53, 32), RzLabel1->sizeHint()));

    RzLabel2 = new TEffectLabel(QStringLiteral("software"), TEffectLabel::Effect::Raised, this);
    RzLabel2->setObjectName(QStringLiteral("RzLabel2"));
    RzLabel2->setFont(makerFont);
    SetTextColour(RzLabel2, TamraStyle::Grey);
    const int wordGap = QFontMetrics(makerFont).horizontalAdvance(QLatin1Char(' ')) / 2;
    RzLabel2->setGeometry(
        QRect(QPoint(qMax(128, RzLabel1->geometry().right() + 1 + wordGap), 32), RzLabel2->sizeHint()));

    JvLabel1 = new TEffectLabel(QStringLiteral("Tamra Combinations"), TEffectLabel::Effect::DropShadow, this);
    JvLabel1->setObjectName(QStringLiteral("JvLabel1"));
    JvLabel1->setFont(TamraStyle::PixelFont(QStringLiteral("Verdana"), 21, true));
    SetTextColour(JvLabel1, TamraStyle::Navy);
    JvLabel1->setShadow(kSilver, 4);
    {
        // A title too wide to leave as much room on its right as on its left is centred instead,
        // so that it does not run into the outline.
        const QSize size = JvLabel1->sizeHint();
        const int left = qMin(24, qMax(3, (width() - size.width()) / 2));
        JvLabel1->setGeometry(QRect(QPoint(left, 80), size));
    }

    Label3 = new TEffectLabel(QStringLiteral("Tamra AI"), TEffectLabel::Effect::DropShadow, this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setFont(TamraStyle::PixelFont(QStringLiteral("Verdana"), 13, true));
    SetTextColour(Label3, TamraStyle::Navy);
    Label3->setShadow(kSilver, 4);
    Label3->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label3->setGeometry(8, 112, 257, 22);

    Label4 =
        new TEffectLabel(QStringLiteral("Copyright (c) Brevadi Software"), TEffectLabel::Effect::None, this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setFont(TamraStyle::PixelFont(QStringLiteral("Verdana"), 11, true));
    Label4->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label4->setGeometry(24, 229, 225, 13);

    OK = new QAction(QStringLiteral("OK"), this);
    OK->setObjectName(QStringLiteral("OK"));
    connect(OK, &QAction::triggered, this, &TSplashWindow::OKExecute);

    JvXPButton1 = new QPushButton(this);
    JvXPButton1->setObjectName(QStringLiteral("JvXPButton1"));
    JvXPButton1->setGeometry(104, 192, 65, 25);
    JvXPButton1->setDefault(true);
    TamraStyle::BindButtonToAction(JvXPButton1, OK);

    FormCreate();
}

QRegion TSplashWindow::RoundedOutline(const QSize& size)
{
    // Painted into a bitmap without antialiasing, so the region follows the corner ellipses pixel for pixel.
    QBitmap bitmap(size);
    bitmap.fill(Qt::color0);
    {
        QPainter painter(&bitmap);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::color1);
        painter.drawRoundedRect(QRect(QPoint(0, 0), size), 20, 20);
    }
    return QRegion(bitmap);
}

void TSplashWindow::FormCreate()
{
    // Let the window underneath finish painting first.
    QApplication::processEvents();
    setMask(RoundedOutline(size()));
    Label3->setText(FormatVersion(ReadProgramVersion()));
}

void TSplashWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    TamraStyle::CentreOnScreen(this);
}

void TSplashWindow::OKExecute()
{
    accept();
}

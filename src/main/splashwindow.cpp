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

    m_outline = new TRoundedShape(this);
    m_outline->setObjectName(QStringLiteral("Shape1"));
    m_outline->setGeometry(rect());

    // The maker's two words sit side by side; the substitute families run wider than the originals,
    // so the second word moves right when the first would overlap it.
    QFont makerFont = TamraStyle::PixelFont(QStringLiteral("Tahoma"), 24);
    makerFont.setStretch(QFont::SemiCondensed);
    m_makerFirstWord = new TEffectLabel(QStringLiteral("brevadi"), TEffectLabel::Effect::Raised, this);
    m_makerFirstWord->setObjectName(QStringLiteral("RzLabel1"));
    m_makerFirstWord->setFont(makerFont);
    SetTextColour(m_makerFirstWord, kGreen);
    m_makerFirstWord->setGeometry(QRect(QPoint(53, 32), m_makerFirstWord->sizeHint()));

    m_makerSecondWord = new TEffectLabel(QStringLiteral("software"), TEffectLabel::Effect::Raised, this);
    m_makerSecondWord->setObjectName(QStringLiteral("RzLabel2"));
    m_makerSecondWord->setFont(makerFont);
    SetTextColour(m_makerSecondWord, TamraStyle::Grey);
    const int wordGap = QFontMetrics(makerFont).horizontalAdvance(QLatin1Char(' ')) / 2;
    m_makerSecondWord->setGeometry(
        QRect(QPoint(qMax(128, m_makerFirstWord->geometry().right() + 1 + wordGap), 32),
              m_makerSecondWord->sizeHint()));

    m_programName =
        new TEffectLabel(QStringLiteral("Tamra Combinations"), TEffectLabel::Effect::DropShadow, this);
    m_programName->setObjectName(QStringLiteral("JvLabel1"));
    m_programName->setFont(TamraStyle::PixelFont(QStringLiteral("Verdana"), 21, true));
    SetTextColour(m_programName, TamraStyle::Navy);
    m_programName->setShadow(kSilver, 4);
    {
        // A title too wide to leave as much room on its right as on its left is centred instead,
        // so that it does not run into the outline.
        const QSize size = m_programName->sizeHint();
        const int left = qMin(24, qMax(3, (width() - size.width()) / 2));
        m_programName->setGeometry(QRect(QPoint(left, 80), size));
    }

    m_versionLabel = new TEffectLabel(QStringLiteral("Tamra AI"), TEffectLabel::Effect::DropShadow, this);
    m_versionLabel->setObjectName(QStringLiteral("Label3"));
    m_versionLabel->setFont(TamraStyle::PixelFont(QStringLiteral("Verdana"), 13, true));
    SetTextColour(m_versionLabel, TamraStyle::Navy);
    m_versionLabel->setShadow(kSilver, 4);
    m_versionLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_versionLabel->setGeometry(8, 112, 257, 22);

    m_footer =
        new TEffectLabel(QStringLiteral("Copyright (c) Brevadi Software"), TEffectLabel::Effect::None, this);
    m_footer->setObjectName(QStringLiteral("Label4"));
    m_footer->setFont(TamraStyle::PixelFont(QStringLiteral("Verdana"), 11, true));
    m_footer->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_footer->setGeometry(24, 229, 225, 13);

    m_okAction = new QAction(QStringLiteral("OK"), this);
    m_okAction->setObjectName(QStringLiteral("OK"));
    connect(m_okAction, &QAction::triggered, this, &QDialog::accept);

    m_okButton = new QPushButton(this);
    m_okButton->setObjectName(QStringLiteral("JvXPButton1"));
    m_okButton->setGeometry(104, 192, 65, 25);
    m_okButton->setDefault(true);
    TamraStyle::BindButtonToAction(m_okButton, m_okAction);

    finishLayout();
}

QRegion TSplashWindow::roundedOutline(const QSize& size)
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

void TSplashWindow::finishLayout()
{
    // Let the window underneath finish painting first.
    QApplication::processEvents();
    setMask(roundedOutline(size()));
    m_versionLabel->setText(FormatVersion(ReadProgramVersion()));
}

void TSplashWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    TamraStyle::CentreOnScreen(this);
}

#include "uistyle.h"

#include <QAction>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

namespace TamraStyle {

QFont PixelFont(const QString& family, int pixels, bool bold)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QFont PointFont(const QString& family, int points, bool bold)
{
    return PixelFont(family, (points * 96 + 36) / 72, bold);
}

QFont OnePointSmaller(const QFont& font)
{
    QFont smaller(font);
    if (font.pixelSize() > 0) {
        const int points = qRound(font.pixelSize() * 72.0 / 96.0);
        smaller.setPixelSize(qMax(1, ((points - 1) * 96 + 36) / 72));
    } else {
        smaller.setPointSizeF(qMax(1.0, font.pointSizeF() - 1));
    }
    return smaller;
}

void InstallFontSubstitutes()
{
    QFont::insertSubstitutions("Verdana", {"DejaVu Sans", "Bitstream Vera Sans", "Sans Serif"});
    QFont::insertSubstitutions("Tahoma", {"DejaVu Sans", "Liberation Sans", "Sans Serif"});
    QFont::insertSubstitutions("Courier New", {"Liberation Mono", "DejaVu Sans Mono", "Monospace"});
    QFont::insertSubstitutions("Arial Black", {"DejaVu Sans", "Liberation Sans", "Sans Serif"});
    QFont::insertSubstitutions("Arial", {"Liberation Sans", "DejaVu Sans", "Sans Serif"});
}

QPushButton* MakeDialogButton(const QString& objectName, const QString& text, const QRect& geometry,
                              QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

void MakeDefaultButton(QPushButton* button, const QList<QPushButton*>& others)
{
    button->setAutoDefault(true);
    button->setDefault(true);
    // An auto-default button is the default only while it has the focus; then the dialog's own comes back.
    for (QPushButton* other : others)
        other->setAutoDefault(true);
}

void PaintProgramPicture(QPainter& painter, const QRectF& area)
{
    // Three lottery balls, laid out on a 32 x 32 grid and scaled to the area.
    const struct
    {
        QRectF box;
        QColor colour;
        const char* label;
    } balls[] = {{{0, 12, 18, 18}, Yellow, "7"},
                 {{14, 12, 18, 18}, QColor(173, 251, 136), "3"},
                 {{7, 0, 18, 18}, Qt::white, "9"}};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(area.topLeft());
    painter.scale(area.width() / 32, area.height() / 32);
    QFont ballFont = PixelFont("Verdana", 10, true);
    painter.setFont(ballFont);
    for (const auto& ball : balls) {
        painter.setPen(QPen(Grey, 1));
        painter.setBrush(ball.colour);
        painter.drawEllipse(ball.box.adjusted(0.5, 0.5, -0.5, -0.5));
        painter.setPen(Navy);
        painter.drawText(ball.box, Qt::AlignCenter, ball.label);
    }
    painter.restore();
}

QIcon ProgramIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap picture(size, size);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        PaintProgramPicture(painter, QRectF(0, 0, size, size));
        icon.addPixmap(picture);
    }
    return icon;
}

void BindButtonToAction(QPushButton* button, QAction* action)
{
    const auto sync = [button, action] {
        button->setText(action->text());
        button->setEnabled(action->isEnabled());
    };
    sync();
    QObject::connect(action, &QAction::changed, button, sync);
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
}

void SetMoneyGreenBackground(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, MoneyGreen);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void CentreOnScreen(QWidget* window)
{
    const QWidget* parent = window->parentWidget();
    const QScreen* screen = parent ? parent->window()->screen() : window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Before its first mapping a window's decorations are unknown; the owner's are the best guess.
    QSize frameSize = window->frameGeometry().size();
    if (frameSize == window->size() && parent && !(window->windowFlags() & Qt::FramelessWindowHint))
        frameSize += parent->window()->frameGeometry().size() - parent->window()->size();
    QRect frame(QPoint(0, 0), frameSize);
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

} // namespace TamraStyle

TGradientHeader::TGradientHeader(const QString& caption, const QFont& font, QWidget* parent)
    : QWidget(parent), m_caption(caption)
{
    setFont(font);
    setAccessibleName(caption.trimmed());
}

void TGradientHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(1, TamraStyle::MoneyGreen);
    painter.fillRect(rect(), gradient);

    TamraStyle::PaintProgramPicture(painter, QRectF(4, (height() - 32) / 2, 32, 32));

    painter.setPen(TamraStyle::Grey);
    painter.drawText(rect().adjusted(40, 0, -8, 0), Qt::AlignRight | Qt::AlignVCenter, m_caption);
}

QPixmap MakeNumberTile(int number, const QColor& fill)
{
    QImage image(18, 18, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // The rectangle from (0, 0) to (18, 18) excludes its right and bottom coordinates, so the
        // outline runs on rows and columns 0 and 17. Corner ellipses of 3 x 3 only cut the four corner
        // pixels at this size; they are set pixel by pixel because a 1.5 radius rounds unevenly.
        painter.fillRect(QRect(1, 1, 16, 16), fill);
        painter.setPen(Qt::black);
        painter.drawLine(1, 0, 16, 0);
        painter.drawLine(1, 17, 16, 17);
        painter.drawLine(0, 1, 0, 16);
        painter.drawLine(17, 1, 17, 16);
        // The platform's default canvas font is an 8-point sans; the desktop's default here would
        // vary from one machine to the next.
        painter.setFont(TamraStyle::PixelFont(QStringLiteral("Tahoma"), 11));
        const QString label = QString::number(number);
        const QFontMetrics metrics(painter.font());
        const int x = (18 - metrics.horizontalAdvance(label)) / 2;
        const int y = (18 - metrics.height()) / 2;
        painter.drawText(QRect(x, y, metrics.horizontalAdvance(label), metrics.height()), Qt::AlignLeft,
                         label);
    }
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == qRgb(255, 255, 255))
                image.setPixel(x, y, qRgba(0, 0, 0, 0));
    return QPixmap::fromImage(image);
}

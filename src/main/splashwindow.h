#pragma once

#include <QDialog>
#include <QLabel>

class QAction;
class QPushButton;

// A label drawn over whatever lies behind it, with a raised relief or a drop shadow.
class TEffectLabel : public QLabel
{
    Q_OBJECT
public:
    enum class Effect
    {
        None,
        Raised,
        DropShadow
    };

    TEffectLabel(const QString& text, Effect effect, QWidget* parent = nullptr);

    Effect effect() const { return m_effect; }
    // Colour and offset of the drop shadow.
    void setShadow(const QColor& colour, int offset);
    QColor shadowColour() const { return m_shadowColour; }
    int shadowOffset() const { return m_shadowOffset; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Effect m_effect;
    QColor m_shadowColour;
    int m_shadowOffset = 0;
};

// The white rounded outline with its diagonal-cross hatch that fills the about window.
class TRoundedShape : public QWidget
{
    Q_OBJECT
public:
    explicit TRoundedShape(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The about window: borderless, always on top, with the program's version.
class TSplashWindow : public QDialog
{
    Q_OBJECT
public:
    explicit TSplashWindow(QWidget* parent = nullptr);

    // The maker's two words, the program's name, its version and the copyright line.
    QList<TEffectLabel*> labels() const
    {
        return {m_makerFirstWord, m_makerSecondWord, m_programName, m_versionLabel, m_footer};
    }
    TEffectLabel* versionLabel() const { return m_versionLabel; }
    QPushButton* okButton() const { return m_okButton; }
    QAction* okAction() const { return m_okAction; }

    // The window outline: a rectangle of the given size with 40 x 40 corner ellipses.
    static QRegion roundedOutline(const QSize& size);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void finishLayout();

    TEffectLabel* m_makerFirstWord = nullptr;
    TEffectLabel* m_makerSecondWord = nullptr;
    TEffectLabel* m_programName = nullptr;
    TEffectLabel* m_versionLabel = nullptr;
    TEffectLabel* m_footer = nullptr;
    QPushButton* m_okButton = nullptr;
    QAction* m_okAction = nullptr;
    TRoundedShape* m_outline = nullptr;
};

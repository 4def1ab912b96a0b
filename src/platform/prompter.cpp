#include "prompter.h"

#include "apptitle.h"
#include "sounds.h"

#include <QApplication>
#include <QMessageBox>

namespace {

// Texts keep their CR LF line breaks; a box shows them as plain line breaks.
QString Displayed(const QString& text)
{
    QString shown = text;
    return shown.replace("\r\n", "\n");
}

class TBoxPrompter final : public TPrompter
{
public:
    bool confirmOkCancel(QWidget* parent, const QString& text) override
    {
        return QMessageBox::question(parent, ApplicationTitle, Displayed(text),
                                     QMessageBox::Ok | QMessageBox::Cancel,
                                     QMessageBox::Ok) == QMessageBox::Ok;
    }
    bool confirmYesNo(QWidget* parent, const QString& text, TAnswer defaultAnswer) override
    {
        return QMessageBox::question(
                   parent, ApplicationTitle, Displayed(text), QMessageBox::Yes | QMessageBox::No,
                   defaultAnswer == TAnswer::Yes ? QMessageBox::Yes : QMessageBox::No) == QMessageBox::Yes;
    }
    bool confirmRetryQuit(QWidget* parent, const QString& text) override
    {
        QMessageBox box(QMessageBox::Warning, ApplicationTitle, Displayed(text), QMessageBox::Retry, parent);
        box.addButton(QStringLiteral("Quit"), QMessageBox::RejectRole);
        box.setDefaultButton(QMessageBox::Retry);
        box.exec();
        return box.clickedButton() == box.button(QMessageBox::Retry);
    }
    void message(QWidget* parent, const QString& text) override
    {
        QMessageBox::information(parent, ApplicationTitle, Displayed(text));
    }
    void error(QWidget* parent, const QString& text) override
    {
        QMessageBox::critical(parent, ApplicationTitle, Displayed(text));
    }
    void beepError() override { PlaySystemSound(TSystemSound::Error); }
    void beepInfo() override { PlaySystemSound(TSystemSound::Information); }
};

TPrompter* g_installed = nullptr;

} // namespace

TPrompter& TPrompter::instance()
{
    static TBoxPrompter boxes;
    return g_installed ? *g_installed : boxes;
}

void TPrompter::install(TPrompter* prompter)
{
    g_installed = prompter;
}

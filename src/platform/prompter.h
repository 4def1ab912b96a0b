#pragma once

#include <QString>

class QWidget;

enum class TAnswer
{
    Yes,
    No
};

// Every question, message box and beep of the program goes through here, so that tests can answer
// them without a real box.
class TPrompter
{
public:
    virtual ~TPrompter() = default;

    // OK/Cancel confirmation; true on OK.
    virtual bool confirmOkCancel(QWidget* parent, const QString& text) = 0;
    // Yes/No confirmation; true on Yes. The default answer is what Return gives.
    virtual bool confirmYesNo(QWidget* parent, const QString& text, TAnswer defaultAnswer) = 0;
    // Retry/Quit question, for what cannot go on until something outside the program changes; true on
    // Retry. A prompter without a box of its own answers it as an OK/Cancel question.
    virtual bool confirmRetryQuit(QWidget* parent, const QString& text)
    {
        return confirmOkCancel(parent, text);
    }
    // Plain message with an OK button.
    virtual void message(QWidget* parent, const QString& text) = 0;
    // Error message box (the text of a failed command).
    virtual void error(QWidget* parent, const QString& text) = 0;
    // The desktop's critical-stop sound.
    virtual void beepError() = 0;
    // The desktop's information (asterisk) sound.
    virtual void beepInfo() = 0;

    // The prompter in use; the real boxes unless a test installed another.
    static TPrompter& instance();
    // Installs a replacement (not owned); nullptr restores the real boxes.
    static void install(TPrompter* prompter);
};

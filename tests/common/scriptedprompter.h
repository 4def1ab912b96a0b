#pragma once

#include "platform/prompter.h"

#include <QStringList>
#include <deque>

// Answers the program's questions from a script and records everything it was asked or shown.
class TScriptedPrompter : public TPrompter
{
public:
    TScriptedPrompter() { TPrompter::install(this); }
    ~TScriptedPrompter() override { TPrompter::install(nullptr); }

    // Answers for the coming questions, in order; a question beyond the script is answered "no".
    std::deque<bool> answers;
    QStringList questions;
    // The yes/no questions that Return answers with No.
    QStringList questionsDefaultingToNo;
    QStringList messages;
    QStringList errors;
    int errorBeeps = 0;
    int infoBeeps = 0;

    bool confirmOkCancel(QWidget*, const QString& text) override { return answer(text); }
    bool confirmYesNo(QWidget*, const QString& text, TAnswer defaultAnswer) override
    {
        if (defaultAnswer == TAnswer::No)
            questionsDefaultingToNo << text;
        return answer(text);
    }
    void message(QWidget*, const QString& text) override { messages << text; }
    void error(QWidget*, const QString& text) override { errors << text; }
    void beepError() override { ++errorBeeps; }
    void beepInfo() override { ++infoBeeps; }

private:
    bool answer(const QString& text)
    {
        questions << text;
        if (answers.empty())
            return false;
        const bool result = answers.front();
        answers.pop_front();
        return result;
    }
};

#pragma once

#include "platform/prompter.h"

#include <QtGlobal>

// Answers every question "no" and stays silent; an error message ends the benchmark.
class TQuietPrompter : public TPrompter
{
public:
    bool confirmOkCancel(QWidget*, const QString&) override { return false; }
    bool confirmYesNo(QWidget*, const QString&, TAnswer) override { return false; }
    void message(QWidget*, const QString&) override {}
    void error(QWidget*, const QString& text) override { qFatal("%s", qPrintable(text)); }
    void beepError() override {}
    void beepInfo() override {}
};

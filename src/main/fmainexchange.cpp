// The window's commands that take draws in from result files and give the combination list out.
#include "fmain.h"

#include "combinationlist.h"

#include "core/tamraerror.h"
#include "dialogs/dImport.h"
#include "dialogs/listprint.h"
#include "importer/listexport.h"
#include "platform/prompter.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>

namespace {

enum class TExportFormat
{
    Csv,
    Text,
    Pdf,
};

const QStringList ExportFilters = {QStringLiteral("CSV (*.csv)"), QStringLiteral("Plain text (*.txt)"),
                                   QStringLiteral("PDF (*.pdf)")};

// The file's own suffix decides; without one, the filter chosen in the dialog.
TExportFormat ExportFormatFor(const QString& path, const QString& filter)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("csv"))
        return TExportFormat::Csv;
    if (suffix == QLatin1String("txt"))
        return TExportFormat::Text;
    if (suffix == QLatin1String("pdf"))
        return TExportFormat::Pdf;
    const qsizetype index = ExportFilters.indexOf(filter);
    return index == 1 ? TExportFormat::Text : index == 2 ? TExportFormat::Pdf : TExportFormat::Csv;
}

} // namespace

void TMainForm::ImportDrawsExecute()
{
    TdlgImport dialog(m_history, m_settings.Guess, m_settings.Pool, this);
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    const TMergeResult& result = dialog.merge();
    // The history in memory changes only once the file holds it.
    const QStringList previous = m_history;
    m_history = result.history;
    try {
        SaveHistory();
    } catch (...) {
        m_history = previous;
        throw;
    }
    AddMessage(dialog.mergeMode() == TMergeMode::Replace
                   ? QString("history replaced by %1 imported draws").arg(result.added)
                   : QString("imported %1 draws").arg(result.added));
    UpdateCounters();
    if (TPrompter::instance().confirmOkCancel(this, "Recalculate network"))
        ExecuteAction(CalculateNetwork);
}

void TMainForm::ResExportExecute()
{
    QFileDialog dialog(this, "Export combinations");
    dialog.setObjectName("ExportDialog");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(ExportFilters);
    dialog.setDefaultSuffix("csv");
    dialog.selectFile(m_settings.Name + ".csv");
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        const qsizetype index = ExportFilters.indexOf(filter);
        dialog.setDefaultSuffix(index == 1 ? "txt" : index == 2 ? "pdf" : "csv");
    });
    if (runDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().first();
    const QStringList entries = ListBox1->entries();
    switch (ExportFormatFor(path, dialog.selectedNameFilter())) {
    case TExportFormat::Csv:
        WriteExportFile(path, CombinationsCsv(entries, m_settings.Guess));
        break;
    case TExportFormat::Text:
        WriteExportFile(path, CombinationsText(entries));
        break;
    case TExportFormat::Pdf: {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setDocName(m_settings.Name);
        PrintCombinations(printer,
                          {m_settings.Name, QDate::currentDate(), entries, m_winComb, m_settings.OrUp});
        break;
    }
    }
    AddMessage(QString("exported %1 combinations to %2").arg(entries.size()).arg(path));
}

void TMainForm::ResPrintExecute()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_settings.Name);
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName("PrintDialog");
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    PrintCombinations(
        printer, {m_settings.Name, QDate::currentDate(), ListBox1->entries(), m_winComb, m_settings.OrUp});
}

void TMainForm::ResCopyAllExecute()
{
    ListBox1->copyAll();
}

#include "dialogs/listprint.h"

#include "common/smalldisk.h"
#include "core/tamraerror.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The printed list through QPrinter into a PDF, read back with poppler's tools.
class TestListPrint : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    static QString Run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished() || process.exitCode() != 0)
            return QString();
        return QString::fromUtf8(process.readAllStandardOutput());
    }
    static int PageCount(const QString& pdf)
    {
        const QRegularExpressionMatch match =
            QRegularExpression("^Pages:\\s+(\\d+)", QRegularExpression::MultilineOption)
                .match(Run("pdfinfo", {pdf}));
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    }
    static QString PageText(const QString& pdf, int page)
    {
        const QString n = QString::number(page);
        return Run("pdftotext", {"-layout", "-f", n, "-l", n, pdf, "-"});
    }
    QString print(const TPrintContent& content, const QString& name)
    {
        const QString path = m_dir.filePath(name);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageSize(QPageSize(QPageSize::A4));
        PrintCombinations(printer, content);
        return path;
    }
    static QStringList Entries(int count)
    {
        QStringList entries;
        for (int i = 0; i < count; ++i)
            entries << QString("%1,%2,%3,%4,%5,%6")
                           .arg(i % 40 + 1, 2, 10, QChar('0'))
                           .arg(i % 40 + 2, 2, 10, QChar('0'))
                           .arg(i % 40 + 3, 2, 10, QChar('0'))
                           .arg(i % 40 + 4, 2, 10, QChar('0'))
                           .arg(i % 40 + 5, 2, 10, QChar('0'))
                           .arg(i % 40 + 6, 2, 10, QChar('0'));
        return entries;
    }

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty() ||
            QStandardPaths::findExecutable("pdfinfo").isEmpty())
            QSKIP("poppler-utils is not installed");
    }

    void shortListIsOnePageWithHeading()
    {
        const QString pdf = print({"Lotto 6/49", QDate(2024, 3, 9), Entries(3), QString(), 3}, "short.pdf");
        QCOMPARE(PageCount(pdf), 1);
        const QString text = PageText(pdf, 1);
        QVERIFY2(text.contains("Lotto 6/49"), qPrintable(text));
        QVERIFY(text.contains("2024-03-09"));
        QVERIFY(!text.contains("Winning numbers"));
        QVERIFY(text.contains(QRegularExpression("03\\s+03,04,05,06,07,08")));
        QVERIFY(text.contains("Page 1 of 1"));
    }

    void longListRunsOverPagesInListOrder()
    {
        // Every entry printed once, numbered as on screen, page after page; the heading on each page.
        const int count = 400;
        const QString pdf = print({"Lotto", QDate(2024, 3, 9), Entries(count), QString(), 3}, "long.pdf");
        const int pages = PageCount(pdf);
        QVERIFY2(pages > 1, qPrintable(QString::number(pages)));
        const QRegularExpression row("(\\d{2,3})\\s+\\d\\d,\\d\\d,\\d\\d,\\d\\d,\\d\\d,\\d\\d");
        QList<int> numbers;
        for (int page = 1; page <= pages; ++page) {
            const QString text = PageText(pdf, page);
            QVERIFY(text.contains("Lotto"));
            QVERIFY(text.contains(QString("Page %1 of %2").arg(page).arg(pages)));
            QList<int> onPage;
            for (const QRegularExpressionMatch& match : row.globalMatch(text))
                onPage << match.captured(1).toInt();
            std::sort(onPage.begin(), onPage.end());
            numbers += onPage;
            // Several columns a page: more rows than one column could hold.
            if (page < pages)
                QVERIFY(onPage.size() >= 60);
        }
        QCOMPARE(numbers.size(), count);
        for (int i = 0; i < count; ++i)
            QCOMPARE(numbers[i], i + 1);
    }

    void winningNumbersBoldWithCounts()
    {
        const QString pdf = print(
            {"Lotto", QDate(2024, 3, 9), {"01,02,03,04,05,06", "10,20,30,40,41,42"}, "02,04,06,40,41,49", 3},
            "winning.pdf");
        const QString text = PageText(pdf, 1);
        QVERIFY(text.contains("Winning numbers: 02,04,06,40,41,49"));
        QVERIFY(text.contains(QRegularExpression("01\\s+01,02,03,04,05,06\\s+3")));
        QVERIFY(text.contains(QRegularExpression("02\\s+10,20,30,40,41,42\\s+2")));
        QVERIFY(Run("pdffonts", {pdf}).contains("Bold"));
        const QString plain =
            print({"Lotto", QDate(2024, 3, 9), {"01,02,03,04,05,06"}, "40,41,42,43,44,45", 3}, "nomatch.pdf");
        QVERIFY(!Run("pdffonts", {plain}).contains("Mono-Bold"));
    }

    void unwritablePdfIsAnError()
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_dir.filePath("missing/folder/list.pdf"));
        QVERIFY_THROWS_EXCEPTION(
            TamraError,
            PrintCombinations(printer, {"Lotto", QDate(2024, 3, 9), {"01,02,03,04,05,06"}, {}, 3}));
    }

    // The PDF does not fit on the disk: an error, not a cut-off file taken for the list.
    void pdfOnAFullDiskIsAnError()
    {
        TSmallDisk disk(m_dir.filePath("small"), 64);
        if (!disk.mounted())
            QSKIP(qPrintable(disk.reason()));
        QVERIFY(disk.fill());
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_dir.filePath("small/list.pdf"));
        QVERIFY_THROWS_EXCEPTION(
            TamraError,
            PrintCombinations(printer, {"Lotto", QDate(2024, 3, 9), {"01,02,03,04,05,06"}, {}, 3}));
    }
};

QTEST_MAIN(TestListPrint)
#include "tst_listprint.moc"

#include "common/accessibletree.h"
#include "dialogs/chartpanes.h"
#include "dialogs/helpwindow.h"
#include "dialogs/statisticswindow.h"

#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QValueAxis>
#include <QtTest>

// The panes every chart window is built of: the figure tables, whole-number axes, the chart beside
// its table, and what a screen reader meets in them.
class TestChartPanes : public QObject
{
    Q_OBJECT

private slots:
    void wholeNumberAxisTicksOnRoundMultiples_data()
    {
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::addColumn<double>("interval");
        QTest::newRow("two rounds") << 1 << 2 << 1.0;
        QTest::newRow("eight rounds") << 0 << 8 << 1.0;
        QTest::newRow("nine rounds") << 0 << 9 << 2.0;
        QTest::newRow("twenty rounds") << 0 << 20 << 5.0;
        QTest::newRow("sixty epochs") << 1 << 60 << 10.0;
        QTest::newRow("two thousand epochs") << 1 << 2000 << 500.0;
    }
    void wholeNumberAxisTicksOnRoundMultiples()
    {
        QFETCH(int, low);
        QFETCH(int, high);
        std::unique_ptr<QValueAxis> axis(WholeNumberAxis("Round", low, high));
        QCOMPARE(axis->min(), double(low));
        QCOMPARE(axis->max(), double(high));
        QCOMPARE(axis->tickType(), QValueAxis::TicksDynamic);
        QCOMPARE(axis->tickAnchor(), 0.0);
        QTEST(axis->tickInterval(), "interval");
        QCOMPARE(axis->labelFormat(), QString("%d"));
    }

    void cellsSpeakAndAlign()
    {
        TFigureTableModel model({"Epoch", "New min"});
        model.setRows({{"1", "new min"}, {"2", ""}, {"3"}});
        QCOMPARE(model.index(0, 1).data(Qt::AccessibleTextRole).toString(), QString("new min"));
        QCOMPARE(model.index(1, 1).data(Qt::AccessibleTextRole).toString(), QString("New min: empty"));
        QCOMPARE(model.index(2, 1).data(Qt::AccessibleTextRole).toString(), QString("New min: empty"));
        // What is shown and copied stays empty.
        QCOMPARE(model.index(2, 1).data().toString(), QString());
        // Figures stand at the right, a column of words at the left.
        model.setTextColumns({1});
        QCOMPARE(model.index(0, 0).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
                 int(Qt::AlignRight));
        QCOMPARE(model.index(0, 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
                 int(Qt::AlignLeft));
        model.setHeaders({});
        model.setRows({{""}});
        QCOMPARE(model.index(0, 0).data(Qt::AccessibleTextRole).toString(), QString());
    }

    // The table gets the width of its columns while the chart keeps its minimum; again when refilled.
    void tableBesideChartShowsItsColumnsWhole()
    {
        QWidget window;
        window.resize(900, 400);
        auto* model = new TFigureTableModel({"Number", "Drawn"});
        model->setRows({{"1", "22"}, {"2", "7"}});
        auto* table = MakeFigureTable(model, "Table", "Figures", &window);
        auto* chart = MakeChartView(new QChart, "Chart", &window);
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(ChartBesideTable(chart, table, &window));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(table->width() < 300);
        QVERIFY(chart->width() > 500);
        QVERIFY(table->horizontalHeader()->length() <= table->viewport()->width());

        const QString wide(30, u'8');
        model->setHeaders({"Round", "Most probable", "Pseudo-random", "Uniform random", "Chance"});
        model->setRows({{"1", wide, wide, wide, wide}});
        QTRY_VERIFY(table->width() > 500);
        QCOMPARE(chart->width(), chart->minimumWidth());
    }

    void statisticsWindowHasNoNamelessControl()
    {
        TStatisticsInput input;
        input.history = {"01,02,03", "02,03,04", "04,05,06"};
        input.guess = 3;
        input.pool = 6;
        input.probabilities = {{3, 0.9}, {1, 0.6}, {6, 0.3}, {2, 0.1}, {4, 0.1}, {5, 0.0}};
        input.trainingErrors = {0.5f, 0.25f, 0.3f};
        TStatisticsWindow dialog(input);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QStringList unnamed = UnnamedAccessibleControls(&dialog);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join('\n')));
    }

    // The help window stands in when no browser opens the page, which the end-to-end run may not see.
    void helpWindowHasNoNamelessControl()
    {
        QTemporaryDir folder;
        QFile page(folder.filePath("index.html"));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write(
            "<html><head><title>Manual</title></head><body><p><a href=\"#x\">Link</a></p></body></html>");
        page.close();
        THelpWindow window(page.fileName());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(QAccessible::queryAccessibleInterface(&window)->role(), QAccessible::Window);
        QCOMPARE(window.browser()->accessibleName(), QString("Manual"));
        const QStringList unnamed = UnnamedAccessibleControls(&window);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join('\n')));
    }
};

QTEST_MAIN(TestChartPanes)
#include "tst_chartpanes.moc"

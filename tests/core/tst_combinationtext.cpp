#include "core/combinationtext.h"
#include "core/tamraerror.h"

#include <QtTest>

class TestCombinationText : public QObject
{
    Q_OBJECT

private slots:
    void checkStringCombination_data();
    void checkStringCombination();
    void normalizeHistoryLine_data();
    void normalizeHistoryLine();
    void normalizeHistoryLineErrors_data();
    void normalizeHistoryLineErrors();
};

void TestCombinationText::checkStringCombination_data()
{
    QTest::addColumn<int>("guess");
    QTest::addColumn<int>("pool");
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("canonical");

    // Guess 6, pool 49 unless the row says otherwise.
    QTest::newRow("mixed separators") << 6 << 49 << "5 23,7 , 41,1,49" << true << "01,05,07,23,41,49";
    QTest::newRow("descending with zeros") << 6 << 49 << "49,41,23,07,05,01" << true << "01,05,07,23,41,49";
    QTest::newRow("more than guess numbers kept")
        << 6 << 49 << "1,2,3,4,5,6,7" << true << "01,02,03,04,05,06,07";
    QTest::newRow("five distinct of seven") << 6 << 49 << "7,07,007,1,2,3,4" << false << "";
    QTest::newRow("zero out of range") << 6 << 49 << "0,1,2,3,4,5,6" << false << "";
    QTest::newRow("above pool") << 6 << 49 << "1,2,3,4,5,6,50" << false << "";
    QTest::newRow("empty last item") << 6 << 49 << "1,2,3,4,5,6," << false << "";
    QTest::newRow("empty item") << 6 << 49 << "1,,2,3,4,5,6" << false << "";
    QTest::newRow("letter item") << 6 << 49 << "1,2,3,4,5,x" << false << "";
    QTest::newRow("empty") << 6 << 49 << "" << false << "";
    QTest::newRow("blanks only") << 6 << 49 << "   " << false << "";
    QTest::newRow("duplicate dropped with guess 7")
        << 7 << 49 << "1,1,2,3,4,5,6,7" << true << "01,02,03,04,05,06,07";
    QTest::newRow("six distinct refused with guess 7") << 7 << 49 << "1,1,2,3,4,5,6" << false << "";
    QTest::newRow("plus sign and leading zeros are one number") << 6 << 49 << "+7,007,1,2,3,4" << false << "";
    QTest::newRow("plus sign counts as the number")
        << 6 << 49 << "+7,8,1,2,3,4" << true << "01,02,03,04,07,08";
    QTest::newRow("hexadecimal item") << 6 << 49 << "$A,1,2,3,4,5" << true << "01,02,03,04,05,10";
    QTest::newRow("quoted items") << 6 << 49 << "\"1\",\"2\",3,4,5,6" << true << "01,02,03,04,05,06";
    QTest::newRow("decimal point") << 6 << 49 << "1.0,2,3,4,5,6" << false << "";
    QTest::newRow("negative number") << 6 << 49 << "-1,2,3,4,5,6" << false << "";
    QTest::newRow("pool limit accepted")
        << 7 << 39 << "39,3,11,12,25,30,38" << true << "03,11,12,25,30,38,39";
    QTest::newRow("above smaller pool") << 7 << 39 << "40,3,11,12,25,30,38" << false << "";
    QTest::newRow("two-digit pool bound") << 6 << 99 << "99,98,1,2,3,4" << true << "01,02,03,04,98,99";
}

void TestCombinationText::checkStringCombination()
{
    QFETCH(int, guess);
    QFETCH(int, pool);
    QFETCH(QString, input);
    QFETCH(bool, accepted);
    QFETCH(QString, canonical);

    QString text = input;
    QCOMPARE(CheckStringCombination(text, guess, pool), accepted);
    // A refused text comes back exactly as it was.
    QCOMPARE(text, accepted ? canonical : input);
}

void TestCombinationText::normalizeHistoryLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("normalized");

    QTest::newRow("unsorted draw") << "5,23,7,41,1,49"
                                   << "01,05,07,23,41,49";
    QTest::newRow("blanks are dropped, not separators") << "1 2 3 4 5 6"
                                                        << "123456";
    QTest::newRow("duplicates stay") << "3,3,9,12,14,20,33"
                                     << "03,03,09,12,14,20,33";
    QTest::newRow("other characters dropped") << " 1; 2,x3,\t4 "
                                              << "03,04,12";
    QTest::newRow("leading zeros rewritten") << "007,0012"
                                             << "07,12";
    QTest::newRow("sorted as texts") << "100,5,20"
                                     << "05,100,20";
    QTest::newRow("sign dropped") << "-5,6"
                                  << "05,06";
    QTest::newRow("nothing left") << "abc"
                                  << "";
    QTest::newRow("blank line") << "   "
                                << "";
}

void TestCombinationText::normalizeHistoryLine()
{
    QFETCH(QString, line);
    QFETCH(QString, normalized);
    QCOMPARE(NormalizeHistoryLine(line), normalized);
}

void TestCombinationText::normalizeHistoryLineErrors_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("error");

    QTest::newRow("leading comma") << ",1,2"
                                   << "'' is not a valid integer value";
    QTest::newRow("trailing comma") << "1,2,"
                                    << "'' is not a valid integer value";
    QTest::newRow("two commas") << "1,,2"
                                << "'' is not a valid integer value";
    QTest::newRow("comma left of letters") << "1,a"
                                           << "'' is not a valid integer value";
    QTest::newRow("too large") << "1,99999999999"
                               << "'99999999999' is not a valid integer value";
}

void TestCombinationText::normalizeHistoryLineErrors()
{
    QFETCH(QString, line);
    QFETCH(QString, error);
    try {
        NormalizeHistoryLine(line);
        QFAIL("the line was accepted");
    } catch (const TamraError& thrown) {
        QCOMPARE(thrown.text(), error);
    }
}

QTEST_GUILESS_MAIN(TestCombinationText)
#include "tst_combinationtext.moc"

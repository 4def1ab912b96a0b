#include "core/numberformat.h"

#include <QtTest>

#include <cmath>
#include <limits>

Q_DECLARE_METATYPE(long double)

class TestNumberFormat : public QObject
{
    Q_OBJECT

private slots:
    void formatTwoDigits_data();
    void formatTwoDigits();
    void formatFixed_data();
    void formatFixed();
    void formatGeneral_data();
    void formatGeneral();
    void generalTextReadsBack();
    void roundHalfEven_data();
    void roundHalfEven();
    void parseDecimal_data();
    void parseDecimal();
};

void TestNumberFormat::formatTwoDigits_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("one digit padded") << qint64(5) << "05";
    QTest::newRow("zero") << qint64(0) << "00";
    QTest::newRow("two digits") << qint64(49) << "49";
    QTest::newRow("three digits not cut") << qint64(123) << "123";
    QTest::newRow("sign in front of padding") << qint64(-5) << "-05";
    QTest::newRow("smallest value") << std::numeric_limits<qint64>::min() << "-9223372036854775808";
}

void TestNumberFormat::formatTwoDigits()
{
    QFETCH(qint64, value);
    QFETCH(QString, text);
    QCOMPARE(FormatTwoDigits(value), text);
}

void TestNumberFormat::formatFixed_data()
{
    QTest::addColumn<long double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");

    QTest::newRow("exact half rounds away from zero") << 0.125L << 2 << "0.13";
    QTest::newRow("half to no decimals") << 2.5L << 0 << "3";
    QTest::newRow("one half to no decimals") << 0.5L << 0 << "1";
    QTest::newRow("negative half away from zero") << -2.5L << 0 << "-3";
    QTest::newRow("just below half after 18 digits is half") << (0.125L - 1e-20L) << 2 << "0.13";
    QTest::newRow("below half stays down") << 0.12499L << 2 << "0.12";
    QTest::newRow("binary value of 1.005 is below half") << (long double)1.005 << 2 << "1.00";
    QTest::newRow("carry through nines") << 9.9996L << 3 << "10.000";
    QTest::newRow("carry into new digit") << 0.9999L << 2 << "1.00";
    QTest::newRow("zero padded decimals") << 0.0L << 4 << "0.0000";
    QTest::newRow("small negative shows no minus") << -0.00004L << 4 << "0.0000";
    QTest::newRow("negative zero shows no minus") << -0.0L << 2 << "0.00";
    QTest::newRow("negative keeps minus") << -0.0698L << 4 << "-0.0698";
    QTest::newRow("tiny value") << 1e-30L << 3 << "0.000";
    QTest::newRow("half of last place far below") << 0.0005L << 3 << "0.001";
    QTest::newRow("integer part kept") << 1234.5678L << 3 << "1234.568";
    QTest::newRow("only 18 significant digits")
        << 123456789012345678901.0L << 2 << "123456789012345679000.00";
    QTest::newRow("float value") << (long double)0.40697672963142395f << 4 << "0.4070";
    QTest::newRow("negative decimals as none") << 7.6L << -1 << "8";
}

void TestNumberFormat::formatFixed()
{
    QFETCH(long double, value);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QCOMPARE(FormatFixed(value, decimals), text);
}

void TestNumberFormat::formatGeneral_data()
{
    QTest::addColumn<long double>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("zero") << 0.0L << "0";
    QTest::newRow("negative zero") << -0.0L << "0";
    QTest::newRow("one") << 1.0L << "1";
    QTest::newRow("integer with zeros") << 100.0L << "100";
    QTest::newRow("simple decimal") << (long double)0.1 << "0.1";
    QTest::newRow("negative decimal") << -1.5L << "-1.5";
    QTest::newRow("lower fixed bound") << (long double)0.0001 << "0.0001";
    QTest::newRow("below lower bound") << (long double)0.00001 << "1E-5";
    QTest::newRow("negative below lower bound") << (long double)-0.00001 << "-1E-5";
    QTest::newRow("scientific with decimals") << (long double)1.5E-7 << "1.5E-7";
    QTest::newRow("just below lower bound") << (long double)0.000099999 << "9.9999E-5";
    QTest::newRow("upper bound") << 1E15L << "1E15";
    QTest::newRow("largest fixed") << 123456789012345.0L << "123456789012345";
    QTest::newRow("rounds up to the upper bound") << 999999999999999.9L << "1E15";
    QTest::newRow("above upper bound rounded") << 1234567890123456.0L << "1.23456789012346E15";
    QTest::newRow("large") << 2.5E20L << "2.5E20";
    QTest::newRow("fifteen digits") << (long double)(1.0 / 3.0) << "0.333333333333333";
    QTest::newRow("float 0.7") << (long double)(double)0.7f << "0.699999988079071";
    QTest::newRow("float 0.1") << (long double)(double)0.1f << "0.100000001490116";
}

void TestNumberFormat::formatGeneral()
{
    QFETCH(long double, value);
    QFETCH(QString, text);
    QCOMPARE(FormatGeneral(value), text);
}

// Stored decimals go through FormatGeneral and come back through ParseDecimal.
void TestNumberFormat::generalTextReadsBack()
{
    const double values[] = {0.0, 1.0, -2.75, 0.0001, 1.5E-7, 0.123456789012345, 1E15, 3.25E-300, 6.02E23};
    for (const double value : values) {
        const QString text = FormatGeneral(value);
        const std::optional<double> back = ParseDecimal(text);
        QVERIFY2(back.has_value(), qPrintable(text));
        QCOMPARE(*back, value);
    }
}

void TestNumberFormat::roundHalfEven_data()
{
    QTest::addColumn<long double>("value");
    QTest::addColumn<qint64>("rounded");

    QTest::newRow("2.5 to even below") << 2.5L << qint64(2);
    QTest::newRow("3.5 to even above") << 3.5L << qint64(4);
    QTest::newRow("-2.5 to even") << -2.5L << qint64(-2);
    QTest::newRow("-3.5 to even") << -3.5L << qint64(-4);
    QTest::newRow("0.5 to zero") << 0.5L << qint64(0);
    QTest::newRow("-0.5 to zero") << -0.5L << qint64(0);
    QTest::newRow("just above half") << 2.5000001L << qint64(3);
    QTest::newRow("just below half") << 2.4999999L << qint64(2);
    QTest::newRow("negative just below half") << -2.5000001L << qint64(-3);
    QTest::newRow("whole number") << 7.0L << qint64(7);
    QTest::newRow("beyond range saturates") << 1e30L << std::numeric_limits<qint64>::max();
    QTest::newRow("not a number gives zero") << std::numeric_limits<long double>::quiet_NaN() << qint64(0);
}

void TestNumberFormat::roundHalfEven()
{
    QFETCH(long double, value);
    QFETCH(qint64, rounded);
    QCOMPARE(RoundHalfEven(value), rounded);
}

void TestNumberFormat::parseDecimal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("value");

    QTest::newRow("decimal") << "1.5" << true << 1.5;
    QTest::newRow("integer") << "42" << true << 42.0;
    QTest::newRow("spaces around") << "  0.25  " << true << 0.25;
    QTest::newRow("negative") << "-2.5" << true << -2.5;
    QTest::newRow("plus sign") << "+2" << true << 2.0;
    QTest::newRow("exponent") << "1E3" << true << 1000.0;
    QTest::newRow("lower-case negative exponent") << "1.5e-7" << true << 1.5E-7;
    QTest::newRow("general format text") << "0.699999988079071" << true << 0.699999988079071;
    QTest::newRow("underflow reads as zero") << "1E-400" << true << 0.0;

    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("spaces only") << "   " << false << 0.0;
    QTest::newRow("comma separator") << "1,5" << false << 0.0;
    QTest::newRow("letters") << "abc" << false << 0.0;
    QTest::newRow("trailing letter") << "1.5x" << false << 0.0;
    QTest::newRow("blank inside") << "1 5" << false << 0.0;
    QTest::newRow("two points") << "1.2.3" << false << 0.0;
    QTest::newRow("exponent without digits") << "1E" << false << 0.0;
    QTest::newRow("point alone") << "." << false << 0.0;
    QTest::newRow("infinity") << "inf" << false << 0.0;
    QTest::newRow("not a number") << "nan" << false << 0.0;
    QTest::newRow("hex") << "0x10" << false << 0.0;
    QTest::newRow("tab is not a space") << "\t1" << false << 0.0;
    QTest::newRow("overflow") << "1E400" << false << 0.0;
}

void TestNumberFormat::parseDecimal()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, value);

    const std::optional<double> parsed = ParseDecimal(text);
    QCOMPARE(parsed.has_value(), valid);
    if (valid)
        QCOMPARE(*parsed, value);
}

QTEST_GUILESS_MAIN(TestNumberFormat)
#include "tst_numberformat.moc"

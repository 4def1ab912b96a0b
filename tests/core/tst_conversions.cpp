#include "core/conversions.h"
#include "core/tamraerror.h"

#include <QtTest>

class TestConversions : public QObject
{
    Q_OBJECT

private slots:
    void strToInt_data();
    void strToInt();
    void splitCommaText_data();
    void splitCommaText();
};

void TestConversions::strToInt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");

    QTest::newRow("plain decimal") << "42" << true << 42;
    QTest::newRow("leading spaces skipped") << "  12" << true << 12;
    QTest::newRow("leading zeros") << "007" << true << 7;
    QTest::newRow("plus sign") << "+7" << true << 7;
    QTest::newRow("minus sign after spaces") << " -12" << true << -12;
    QTest::newRow("minus zero") << "-0" << true << 0;
    QTest::newRow("largest int") << "2147483647" << true << 2147483647;
    QTest::newRow("smallest int") << "-2147483648" << true << int(-2147483648LL);
    QTest::newRow("many leading zeros") << "000000000000000012" << true << 12;
    QTest::newRow("dollar hex") << "$1F" << true << 31;
    QTest::newRow("x hex lower digits") << "x1f" << true << 31;
    QTest::newRow("X hex") << "X10" << true << 16;
    QTest::newRow("0x hex") << "0x1F" << true << 31;
    QTest::newRow("0X hex") << "0X1F" << true << 31;
    QTest::newRow("sign before hex") << "-$1F" << true << -31;
    QTest::newRow("plus before 0x") << "+0xA" << true << 10;
    QTest::newRow("hex all bits is -1") << "$FFFFFFFF" << true << -1;
    QTest::newRow("hex top bit") << "$80000000" << true << int(-2147483648LL);
    QTest::newRow("hex leading zeros are not significant") << "$000000001" << true << 1;

    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("spaces only") << "   " << false << 0;
    QTest::newRow("trailing space") << "12 " << false << 0;
    QTest::newRow("tab is not skipped") << "\t1" << false << 0;
    QTest::newRow("sign alone") << "-" << false << 0;
    QTest::newRow("space after sign") << "- 1" << false << 0;
    QTest::newRow("two signs") << "+-1" << false << 0;
    QTest::newRow("decimal point") << "1.0" << false << 0;
    QTest::newRow("trailing letter") << "1a" << false << 0;
    QTest::newRow("letters") << "abc" << false << 0;
    QTest::newRow("above range") << "2147483648" << false << 0;
    QTest::newRow("below range") << "-2147483649" << false << 0;
    QTest::newRow("far above range") << "99999999999" << false << 0;
    QTest::newRow("dollar without digits") << "$" << false << 0;
    QTest::newRow("0x without digits") << "0x" << false << 0;
    QTest::newRow("bad hex digit") << "$1G" << false << 0;
    QTest::newRow("nine significant hex digits") << "$100000000" << false << 0;
    QTest::newRow("hex after decimal digits") << "00x1" << false << 0;
    QTest::newRow("non-ASCII digit") << QString::fromUtf8("\u0661") << false << 0;
}

void TestConversions::strToInt()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);

    const std::optional<qint32> tried = TryStrToInt(text);
    QCOMPARE(tried.has_value(), valid);
    if (valid) {
        QCOMPARE(*tried, value);
        QCOMPARE(StrToInt(text), value);
        return;
    }
    try {
        StrToInt(text);
        QFAIL("StrToInt accepted an invalid text");
    } catch (const TamraError& error) {
        QCOMPARE(error.text(), QStringLiteral("'") + text + QStringLiteral("' is not a valid integer value"));
        QCOMPARE(InvalidIntegerText(text), error.text());
    }
}

void TestConversions::splitCommaText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("items");

    QTest::newRow("commas") << "1,2,3" << QStringList{"1", "2", "3"};
    QTest::newRow("blanks separate") << "1 2 3" << QStringList{"1", "2", "3"};
    QTest::newRow("blanks around commas") << "  1, 2 ,3" << QStringList{"1", "2", "3"};
    QTest::newRow("blank and comma mix") << "a b,c" << QStringList{"a", "b", "c"};
    QTest::newRow("control characters are blanks")
        << QStringLiteral("1\t2\r\n3") + QChar(1) + u'4' << QStringList{"1", "2", "3", "4"};
    QTest::newRow("quoted item keeps blanks and commas") << "\"a b,c\",d" << QStringList{"a b,c", "d"};
    QTest::newRow("doubled quote") << "\"a\"\"b\"" << QStringList{"a\"b"};
    QTest::newRow("text after closing quote is a new item") << "\"a\"b" << QStringList{"a", "b"};
    QTest::newRow("empty quoted item") << "\"\"" << QStringList{""};
    QTest::newRow("unclosed quote loses its last character") << "\"abc" << QStringList{"ab"};
    QTest::newRow("unclosed quote with doubled quote") << "x,\"a\"\"bc" << QStringList{"x", "a\"b"};
    QTest::newRow("lone quote") << "\"" << QStringList{""};
    QTest::newRow("trailing comma gives an empty item") << "a," << QStringList{"a", ""};
    QTest::newRow("comma then blank gives no empty item") << "a, " << QStringList{"a"};
    QTest::newRow("two commas give three empty items") << ",," << QStringList{"", "", ""};
    QTest::newRow("empty item between commas") << "a,,b" << QStringList{"a", "", "b"};
    QTest::newRow("blanks between commas") << "a, ,b" << QStringList{"a", "", "b"};
    QTest::newRow("leading comma") << ",1" << QStringList{"", "1"};
    QTest::newRow("empty string gives no item") << "" << QStringList{};
    QTest::newRow("blanks only give no item") << " \t\r\n " << QStringList{};
    QTest::newRow("NUL ends the text") << QString::fromUtf16(u"1,2\0,3", 6) << QStringList{"1", "2"};
}

void TestConversions::splitCommaText()
{
    QFETCH(QString, text);
    QFETCH(QStringList, items);
    QCOMPARE(SplitCommaText(text), items);
}

QTEST_GUILESS_MAIN(TestConversions)
#include "tst_conversions.moc"

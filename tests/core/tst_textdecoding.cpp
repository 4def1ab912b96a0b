#include "core/textdecoding.h"

#include <QTest>

// Text of unknown encoding, decided line by line: the configuration file and a result file, each read
// whole.
class TestTextDecoding : public QObject
{
    Q_OBJECT

private:
    static QString UnicodeText() { return QStringLiteral("Datum\tZ\u00E4hl\r\n01.02.2020\t5\r\n\u20AC\r\n"); }

private slots:
    void perLine_data();
    void perLine();
    void textFile();
    void utf16TextFile_data();
    void utf16TextFile();
};

void TestTextDecoding::perLine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("all UTF-8") << QByteArray("[Lott\xc3\xb3]\r\nk=\xe2\x82\xac\r\n")
                               << QString("[Lott\u00f3]\r\nk=\u20ac\r\n");
    QTest::newRow("all Windows-1252, 0x80..0x9F included")
        << QByteArray("[Syst\xe9m]\r\nname=Caf\xe9 \x80 \x9f\r\n")
        << QString("[Syst\u00e9m]\r\nname=Caf\u00e9 \u20ac \u0178\r\n");
    QTest::newRow("one Windows-1252 line among UTF-8 lines")
        << QByteArray("[Lott\xc3\xb3]\r\n; caf\xe9\r\n[Lott\xc3\xb3-Hist]\r\n")
        << QString("[Lott\u00f3]\r\n; caf\u00e9\r\n[Lott\u00f3-Hist]\r\n");
    QTest::newRow("every kind of line end kept, blank lines too")
        << QByteArray("\xc3\xb3\n\xe9\r\r\n\xc3\xb3\r\xe9") << QString("\u00f3\n\u00e9\r\r\n\u00f3\r\u00e9");
    QTest::newRow("undefined Windows-1252 bytes keep their code point")
        << QByteArray("\x81\x8d\x8f\x90\x9d") << QString("\u0081\u008d\u008f\u0090\u009d");
    QTest::newRow("a UTF-8 sequence cut at the line end reads as Windows-1252")
        << QByteArray("ok \xc3\xb3\r\ncut \xc3\r\n\xb3") << QString("ok \u00f3\r\ncut \u00c3\r\n\u00b3");
    QTest::newRow("an overlong form is no UTF-8") << QByteArray("\xc0\xaf\nx") << QString("\u00c0\u00af\nx");
}

void TestTextDecoding::perLine()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(DecodeUtf8OrWindows1252Lines(bytes), text);
}

void TestTextDecoding::textFile()
{
    // A file edited on two systems: one line UTF-8, the next Windows-1252, behind a byte order mark.
    QCOMPARE(DecodeTextFile("\xEF\xBB\xBF"
                            "a\xC3\xA4\r\nb\xE4\rc\x80\n\nd"),
             QStringLiteral("a\u00E4\r\nb\u00E4\rc\u20AC\n\nd"));
}

void TestTextDecoding::utf16TextFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // What a spreadsheet writes as "Unicode text": UTF-16 with its byte order mark.
    QByteArray little("\xFF\xFE");
    QByteArray big("\xFE\xFF");
    for (const QChar c : UnicodeText()) {
        const char low = char(c.unicode() & 0xFF), high = char(c.unicode() >> 8);
        little.append(low).append(high);
        big.append(high).append(low);
    }
    QTest::newRow("little endian") << little;
    QTest::newRow("big endian") << big;
}

void TestTextDecoding::utf16TextFile()
{
    QFETCH(QByteArray, bytes);
    QCOMPARE(DecodeTextFile(bytes), UnicodeText());
}

QTEST_GUILESS_MAIN(TestTextDecoding)
#include "tst_textdecoding.moc"

#include "core/networksettings.h"

#include <QTest>
#include <limits>

// The rules behind the network settings' track bars: a stored rate shows at a position, and a position
// gives back the rate that is stored.
class TestNetworkSettings : public QObject
{
    Q_OBJECT

private slots:
    void ratePosition_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<int>("position");
        QTest::newRow("0.7 as float is just below 0.7 and still opens at 70") << 0.7f << 70;
        QTest::newRow("a half goes down to the even 12") << 0.125f << 12;
        QTest::newRow("a half goes up to the even 38") << 0.375f << 38;
        QTest::newRow("above 1 held at 100") << 1.5f << 100;
        QTest::newRow("negative held at 0") << -0.3f << 0;
        QTest::newRow("not a number at 0") << std::numeric_limits<float>::quiet_NaN() << 0;
        QTest::newRow("infinity at 100") << std::numeric_limits<float>::infinity() << 100;
    }
    void ratePosition()
    {
        QFETCH(float, value);
        QFETCH(int, position);
        QCOMPARE(RatePosition(value), position);
    }

    void everyPositionComesBackFromItsRate()
    {
        for (int position = 0; position <= 100; ++position)
            QCOMPARE(RatePosition(PositionRate(position)), position);
        QCOMPARE(double(PositionRate(70)), 0.699999988079071);
    }

    void storedOrdinals_data()
    {
        QTest::addColumn<int>("ordinal");
        QTest::addColumn<int>("activation");
        QTest::addColumn<int>("training");
        QTest::newRow("lowest kept") << 0 << 0 << 0;
        QTest::newRow("highest training kept") << 3 << 3 << 3;
        QTest::newRow("past the training algorithms") << 4 << 4 << 2;
        QTest::newRow("highest activation kept") << 17 << 17 << 2;
        QTest::newRow("past the activations") << 18 << 3 << 2;
        QTest::newRow("negative") << -1 << 3 << 2;
    }
    void storedOrdinals()
    {
        QFETCH(int, ordinal);
        QFETCH(int, activation);
        QFETCH(int, training);
        QCOMPARE(int(ActivationFunctionOf(ordinal)), activation);
        QCOMPARE(int(TrainingAlgorithmOf(ordinal)), training);
    }
};

QTEST_GUILESS_MAIN(TestNetworkSettings)
#include "tst_networksettings.moc"

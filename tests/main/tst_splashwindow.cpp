#include "main/splashwindow.h"
#include "platform/version.h"

#include <QAction>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

class TestSplashWindow : public QObject
{
    Q_OBJECT

private slots:
    void windowHasNoCaptionAndStaysOnTop()
    {
        TSplashWindow about;
        QVERIFY(about.windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(about.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(about.size(), QSize(273, 248));
        QCOMPARE(about.minimumSize(), about.maximumSize());
        QCOMPARE(about.palette().color(QPalette::Window), QColor(192, 220, 192));
    }

    void partsKeepTheirNamesAndStayInside_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("maker's first word") << "RzLabel1"
                                            << "brevadi";
        QTest::newRow("maker's second word") << "RzLabel2"
                                             << "software";
        QTest::newRow("program name") << "JvLabel1"
                                      << "Tamra Combinations";
        QTest::newRow("footer") << "Label4"
                                << "Copyright (c) Brevadi Software";
    }
    void partsKeepTheirNamesAndStayInside()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        TSplashWindow about;
        QLabel* label = nullptr;
        for (QLabel* part : about.labels())
            if (part->text() == text)
                label = part;
        QVERIFY(label);
        QCOMPARE(label->objectName(), name);
        // The substitute fonts run wider than the ones the layout was drawn for; nothing may leave the
        // outline or overlap.
        QVERIFY2(about.rect().adjusted(3, 3, -3, -3).contains(label->geometry()), qPrintable(name));
        QVERIFY(label->width() >= label->sizeHint().width());
        if (name == "RzLabel1")
            QVERIFY(!label->geometry().intersects(about.labels().at(1)->geometry()));
    }

    void showsTheProgramVersion()
    {
        TSplashWindow about;
        // The four numbers the build stamped in (the project's version), not a fallback of zeros.
        const QStringList parts = QString(TAMRA_PROJECT_VERSION).split('.');
        QCOMPARE(parts.size(), 4);
        QCOMPARE(about.versionLabel()->text(),
                 QString("Version %1.%2 (Build %3.%4)").arg(parts[0], parts[1], parts[2], parts[3]));
        QCOMPARE(about.versionLabel()->geometry(), QRect(8, 112, 257, 22));
        QVERIFY(about.versionLabel()->alignment() & Qt::AlignHCenter);
    }

    void outlineIsCutToARoundedRectangle_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("inside");
        QTest::newRow("top-left corner") << QPoint(0, 0) << false;
        QTest::newRow("inside the top-left ellipse") << QPoint(6, 6) << true;
        QTest::newRow("top-right corner") << QPoint(272, 0) << false;
        QTest::newRow("bottom-left corner") << QPoint(2, 245) << false;
        QTest::newRow("bottom-right corner") << QPoint(271, 246) << false;
        QTest::newRow("middle of the top edge") << QPoint(136, 0) << true;
        QTest::newRow("middle of the left edge") << QPoint(0, 124) << true;
        QTest::newRow("centre") << QPoint(136, 124) << true;
    }
    void outlineIsCutToARoundedRectangle()
    {
        QFETCH(QPoint, point);
        QFETCH(bool, inside);
        TSplashWindow about;
        QCOMPARE(about.mask().contains(point), inside);
    }

    void okClosesWithOk_data()
    {
        QTest::addColumn<bool>("byClick");
        QTest::newRow("button clicked") << true;
        QTest::newRow("action triggered") << false;
    }
    void okClosesWithOk()
    {
        QFETCH(bool, byClick);
        TSplashWindow about;
        QCOMPARE(about.okAction()->objectName(), QString("OK"));
        QCOMPARE(about.okButton()->text(), QString("OK"));
        QCOMPARE(about.okButton()->pos(), QPoint(104, 192));
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        if (byClick)
            QTest::mouseClick(about.okButton(), Qt::LeftButton);
        else
            about.okAction()->trigger();
        QVERIFY(!about.isVisible());
        QCOMPARE(about.result(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(TestSplashWindow)
#include "tst_splashwindow.moc"

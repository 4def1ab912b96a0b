#include "dialogs/combaccessible.h"
#include "main/groupbar.h"

#include <QAccessible>

#include <QAction>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

namespace {

struct TBarFixture
{
    TGroupBar bar;
    QList<QAction*> actions;

    TBarFixture()
    {
        const QStringList captions{"Tamra System", "Combinations", "Add to Combinations", "Neural Network",
                                   "Play Game"};
        for (int g = 0; g < captions.size(); ++g) {
            QList<QAction*> items;
            for (int i = 0; i < 2; ++i) {
                auto* action = new QAction(QString("Item %1.%2").arg(g + 1).arg(i + 1), &bar);
                action->setObjectName(QString("Action%1_%2").arg(g + 1).arg(i + 1));
                items << action;
                actions << action;
            }
            bar.addGroup(QString("RzGroup%1").arg(g + 1), captions.at(g), items);
        }
        bar.resize(185, 600);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
    }

    QToolButton* caption(int group) const
    {
        return bar.findChild<QToolButton*>(QString("RzGroup%1Caption").arg(group));
    }
    QToolButton* item(QAction* action) const
    {
        for (QToolButton* button : bar.findChildren<QToolButton*>())
            if (button->defaultAction() == action)
                return button;
        return nullptr;
    }
    QList<bool> openStates() const
    {
        QList<bool> states;
        for (int g = 1; g <= 5; ++g)
            states << bar.isGroupOpen(QString("RzGroup%1").arg(g));
        return states;
    }
};

} // namespace

class TestGroupBar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InstallTamraAccessibility(); }

    // A screen reader hears a caption as expanded or collapsed, and its action opens and closes the group.
    void captionsAreExpandedOrCollapsed()
    {
        TBarFixture fixture;
        QAccessibleInterface* caption = QAccessible::queryAccessibleInterface(fixture.caption(2));
        QCOMPARE(caption->text(QAccessible::Name), QString("Combinations"));
        QAccessible::State state = caption->state();
        QVERIFY(state.expandable && state.expanded && !state.collapsed);
        QVERIFY(!state.checkable && !state.checked);
        QVERIFY(caption->actionInterface());
        caption->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(!fixture.bar.isGroupOpen("RzGroup2"));
        state = caption->state();
        QVERIFY(state.collapsed && !state.expanded && !state.checked);
    }

    void groupsCollapseIndependently()
    {
        TBarFixture fixture;
        QCOMPARE(fixture.openStates(), QList<bool>({true, true, true, true, true}));
        QCOMPARE(fixture.caption(3)->accessibleName(), QString("Add to Combinations"));

        QTest::mouseClick(fixture.caption(3), Qt::LeftButton);
        QCOMPARE(fixture.openStates(), QList<bool>({true, true, false, true, true}));
        QVERIFY(!fixture.item(fixture.actions.at(4))->isVisible());
        QVERIFY(fixture.item(fixture.actions.at(6))->isVisible());

        // The groups below a closed one move up to close the gap.
        const int secondTop = fixture.caption(2)->mapTo(&fixture.bar, QPoint()).y();
        QTest::mouseClick(fixture.caption(1), Qt::LeftButton);
        QCOMPARE(fixture.openStates(), QList<bool>({false, true, false, true, true}));
        QTRY_VERIFY(fixture.caption(2)->mapTo(&fixture.bar, QPoint()).y() < secondTop);

        QTest::mouseClick(fixture.caption(3), Qt::LeftButton);
        QCOMPARE(fixture.openStates(), QList<bool>({false, true, true, true, true}));
        QVERIFY(fixture.item(fixture.actions.at(4))->isVisible());

        fixture.bar.setGroupOpen("RzGroup5", false);
        QCOMPARE(fixture.openStates(), QList<bool>({false, true, true, true, false}));
        QVERIFY(!fixture.bar.isGroupOpen("NoSuchGroup"));
    }

    void itemFollowsItsAction()
    {
        TBarFixture fixture;
        QAction* action = fixture.actions.at(2);
        QToolButton* item = fixture.item(action);
        QVERIFY(item);
        action->setToolTip("Delete selected combination from result list");

        action->setText("Delete (No. 3)");
        QCOMPARE(item->text(), QString("Delete (No. 3)"));
        QVERIFY(item->sizeHint().width() >= item->fontMetrics().horizontalAdvance("Delete (No. 3)"));
        QCOMPARE(item->toolTip(), QString("Delete selected combination from result list"));

        QSignalSpy triggered(action, &QAction::triggered);
        action->setEnabled(false);
        QVERIFY(!item->isEnabled());
        QTest::mouseClick(item, Qt::LeftButton);
        QCOMPARE(triggered.count(), 0);

        action->setEnabled(true);
        QVERIFY(item->isEnabled());
        QTest::mouseClick(item, Qt::LeftButton);
        QCOMPARE(triggered.count(), 1);
    }
};

QTEST_MAIN(TestGroupBar)
#include "tst_groupbar.moc"

#include "common/scriptedprompter.h"
#include "dialogs/systemdialog.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class TestSystemDialog : public QObject
{
    Q_OBJECT

private:
    struct Definer
    {
        explicit Definer(const TSystemDefinition& initial = {}, bool editing = false)
            : dialog(initial, editing)
        {
            dialog.show();
            dialog.activateWindow();
            active = QTest::qWaitForWindowActive(&dialog);
        }
        QLineEdit* name() { return dialog.findChild<QLineEdit*>("name"); }
        TSpinEdit* spin(const char* objectName) { return dialog.findChild<TSpinEdit*>(objectName); }
        QAction* ok() { return dialog.findChild<QAction*>("OK"); }
        QPushButton* okButton() { return dialog.findChild<QPushButton*>("btnOK"); }
        // Replaces the field's text by typing, as the user would.
        void type(QWidget* field, const QString& text)
        {
            field->setFocus();
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(field, Qt::Key_Delete);
            QTest::keyClicks(field, text);
        }

        TScriptedPrompter prompter;
        TSystemDialog dialog;
        // Focus, and so leaving a field, works only in the active window.
        bool active = false;
    };

private slots:
    void okNeedsAPlayableSystemAndAName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("guess");
        QTest::addColumn<int>("pool");
        QTest::addColumn<int>("pay");
        QTest::addColumn<bool>("enabled");

        QTest::newRow("design values with a name") << "Lotto" << 7 << 39 << 3 << true;
        QTest::newRow("guess equal to the pool") << "Lotto" << 6 << 6 << 3 << false;
        QTest::newRow("wins from one less than guess") << "Lotto" << 6 << 7 << 5 << true;
        QTest::newRow("wins from as many as drawn") << "Lotto" << 6 << 7 << 6 << false;
        QTest::newRow("smallest system") << "Lotto" << 3 << 4 << 2 << true;
        QTest::newRow("guess zero") << "Lotto" << 0 << 39 << 2 << false;
        QTest::newRow("empty name") << "" << 7 << 39 << 3 << false;
        QTest::newRow("name of blanks only") << "   " << 7 << 39 << 3 << false;
        QTest::newRow("name with blanks around it") << " x " << 7 << 39 << 3 << true;
    }

    void okNeedsAPlayableSystemAndAName()
    {
        QFETCH(QString, name);
        QFETCH(int, guess);
        QFETCH(int, pool);
        QFETCH(int, pay);
        QFETCH(bool, enabled);

        Definer definer;
        QVERIFY(definer.active);

        QVERIFY(definer.active);
        definer.type(definer.name(), name);
        definer.type(definer.spin("guess"), QString::number(guess));
        definer.type(definer.spin("pool"), QString::number(pool));
        definer.type(definer.spin("pay"), QString::number(pay));

        QCOMPARE(definer.ok()->isEnabled(), enabled);
        QCOMPARE(definer.okButton()->isEnabled(), enabled);
        if (!enabled)
            return;
        QTest::mouseClick(definer.okButton(), Qt::LeftButton);
        QCOMPARE(definer.dialog.result(), int(QDialog::Accepted));
        const TSystemDefinition result = definer.dialog.definition();
        QCOMPARE(result.name, name);
        QCOMPARE(result.guess, guess);
        QCOMPARE(result.pool, pool);
        QCOMPARE(result.orUp, pay);
    }

    void typedReservedCharactersAreDroppedButPastedOnesStay()
    {
        Definer definer;
        QVERIFY(definer.active);
        definer.name()->setFocus();
        QTest::keyClicks(definer.name(), "a?b|c\"&'*/\\`~d");
        QCOMPARE(definer.name()->text(), QString("abcd"));

        QApplication::clipboard()->setText("x?y|z");
        QTest::keySequence(definer.name(), QKeySequence::Paste);
        QCOMPARE(definer.name()->text(), QString("abcdx?y|z"));
    }

    // The line under the name: the name as it will be stored, or why a new system cannot have it.
    void lineUnderTheNameShowsHowItIsStored_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("okEnabled");
        QTest::newRow("a typed slash is left out")
            << "Lotto 6/49" << QStringList{"Keno"} << "Stored as \"Lotto 649\"" << true;
        QTest::newRow("outer blanks go") << "  Lotto " << QStringList{} << "Stored as \"Lotto\"" << true;
        QTest::newRow("another letter case of a system")
            << "lotto" << QStringList{"Keno", "Lotto"} << "A system \"Lotto\" exists already" << false;
        QTest::newRow("a history section's ending")
            << "Euro-Hist" << QStringList{} << "A name cannot end in \"-Hist\"" << false;
        QTest::newRow("too long for its list file")
            << QString(300, 'a') << QStringList{} << "The name is too long for its list file" << false;
        QTest::newRow("nothing typed") << "" << QStringList{"Lotto"} << "" << false;
    }
    void lineUnderTheNameShowsHowItIsStored()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, existing);
        QFETCH(QString, line);
        QFETCH(bool, okEnabled);
        Definer definer;
        QVERIFY(definer.active);
        definer.dialog.setExistingSystems(existing);
        definer.type(definer.name(), typed);
        auto* stored = definer.dialog.findChild<QLabel*>("storedName");
        QVERIFY(stored);
        QVERIFY(stored->isVisible());
        QCOMPARE(stored->text(), line);
        QCOMPARE(definer.ok()->isEnabled(), okEnabled);
    }

    void aLeftOutCharacterIsSaidAtOnce()
    {
        Definer definer;
        QVERIFY(definer.active);
        auto* stored = definer.dialog.findChild<QLabel*>("storedName");
        QVERIFY(stored);
        definer.type(definer.name(), "Lotto 6/");
        QCOMPARE(stored->text(), QString("\"/\" is left out: stored as \"Lotto 6\""));
        QTest::keyClicks(definer.name(), "49");
        QCOMPARE(stored->text(), QString("Stored as \"Lotto 649\""));
    }

    void typedValueStandsUntilTheFieldIsLeft_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("whileFocused");
        QTest::addColumn<int>("afterLeaving");

        QTest::newRow("above the range") << "150" << 150 << 99;
        QTest::newRow("within the range") << "45" << 45 << 45;
        QTest::newRow("below the range") << "-5" << -5 << 0;
        QTest::newRow("not a number") << "-" << 0 << 0;
        QTest::newRow("emptied") << "" << 0 << 0;
    }

    void typedValueStandsUntilTheFieldIsLeft()
    {
        QFETCH(QString, typed);
        QFETCH(int, whileFocused);
        QFETCH(int, afterLeaving);

        Definer definer({"Lotto", 7, 39, 3, 3, true, false});
        QVERIFY(definer.active);

        QVERIFY(definer.active);
        TSpinEdit* pool = definer.spin("pool");
        definer.type(pool, typed);
        QCOMPARE(pool->value(), whileFocused);
        // OK looks at what is typed: 150 is a valid pool until it becomes 99.
        QCOMPARE(definer.ok()->isEnabled(), whileFocused > 7);

        // Pressing an enabled OK takes the focus; a disabled one cannot, so go to another field.
        if (definer.okButton()->isEnabled())
            QTest::mouseClick(definer.okButton(), Qt::LeftButton);
        else
            definer.name()->setFocus();
        QVERIFY(!pool->hasFocus());
        QCOMPARE(pool->value(), afterLeaving);
        QCOMPARE(pool->text(), QString::number(afterLeaving));
        if (afterLeaving > 7)
            QCOMPARE(definer.dialog.definition().pool, afterLeaving);
    }

    void editingFixesNameGuessAndPool()
    {
        Definer definer({"Lotto", 6, 45, 4, 5, false, true}, true);
        QVERIFY(definer.active);
        QVERIFY(!definer.name()->isEnabled());
        QVERIFY(!definer.spin("guess")->isEnabled());
        QVERIFY(!definer.spin("pool")->isEnabled());
        QVERIFY(definer.spin("pay")->isEnabled());
        QVERIFY(definer.spin("cols")->isEnabled());
        // The name is not given again, so nothing is said about it.
        QVERIFY(!definer.dialog.findChild<QLabel*>("storedName")->isVisible());

        definer.type(definer.spin("pay"), "2");
        definer.dialog.findChild<QCheckBox*>("most")->setChecked(true);
        QTest::mouseClick(definer.okButton(), Qt::LeftButton);
        const TSystemDefinition result = definer.dialog.definition();
        QCOMPARE(result.name, QString("Lotto"));
        QCOMPARE(result.guess, 6);
        QCOMPARE(result.pool, 45);
        QCOMPARE(result.orUp, 2);
        QCOMPARE(result.tableCols, 5);
        QVERIFY(result.mostProbable);
        QVERIFY(result.lastProbable);
    }

    void storedValuesOutsideTheRangesShowTheNearestBound_data()
    {
        QTest::addColumn<int>("storedOrUp");
        QTest::addColumn<int>("storedCols");
        QTest::addColumn<int>("shownOrUp");
        QTest::addColumn<int>("shownCols");
        QTest::newRow("within the ranges") << 4 << 5 << 4 << 5;
        QTest::newRow("wins from above the range") << 12 << 3 << 9 << 3;
        QTest::newRow("wins from below the range") << 0 << 3 << 2 << 3;
        QTest::newRow("no table columns") << 3 << 0 << 3 << 1;
        QTest::newRow("too many table columns") << 3 << 15 << 3 << 9;
    }
    void storedValuesOutsideTheRangesShowTheNearestBound()
    {
        QFETCH(int, storedOrUp);
        QFETCH(int, storedCols);
        QFETCH(int, shownOrUp);
        QFETCH(int, shownCols);
        Definer definer({"Lotto", 20, 49, storedOrUp, storedCols, true, false}, true);
        QCOMPARE(definer.spin("pay")->text(), QString::number(shownOrUp));
        QCOMPARE(definer.spin("pay")->value(), shownOrUp);
        QCOMPARE(definer.spin("cols")->text(), QString::number(shownCols));
        QCOMPARE(definer.spin("cols")->value(), shownCols);
        // What shows is what OK judges and stores.
        QVERIFY(definer.ok()->isEnabled());
        QTest::mouseClick(definer.okButton(), Qt::LeftButton);
        QCOMPARE(definer.dialog.result(), int(QDialog::Accepted));
        QCOMPARE(definer.dialog.definition().orUp, shownOrUp);
        QCOMPARE(definer.dialog.definition().tableCols, shownCols);
    }

    void enterDoesNotAccept_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("in the name") << "name";
        QTest::newRow("in a spin box") << "pool";
        QTest::newRow("on the OK button") << "btnOK";
        QTest::newRow("on the Cancel button") << "btnCancel";
    }

    void enterDoesNotAccept()
    {
        QFETCH(QString, field);
        Definer definer({"Lotto", 7, 39, 3, 3, true, false});
        QVERIFY(definer.active);
        QVERIFY(definer.ok()->isEnabled());
        QWidget* widget = definer.dialog.findChild<QWidget*>(field);
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_Return);
        QTest::keyClick(widget, Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(definer.dialog.isVisible());
        QCOMPARE(definer.dialog.result(), 0);
    }

    // A screen reader hears the range a field keeps to, and why a typed number changed when it is left.
    void spinBoxesTellTheirRangeAndAClampedNumber()
    {
        Definer definer({"Lotto", 7, 39, 3, 3, true, false});
        QVERIFY(definer.active);
        TSpinEdit* cols = definer.spin("cols");
        QAccessibleValueInterface* range = QAccessible::queryAccessibleInterface(cols)->valueInterface();
        QVERIFY(range);
        QCOMPARE(range->minimumValue().toInt(), 1);
        QCOMPARE(range->maximumValue().toInt(), 9);
        QCOMPARE(range->currentValue().toInt(), 3);
        definer.type(cols, "12");
        definer.name()->setFocus();
        QCOMPARE(cols->value(), 9);
        QCOMPARE(QAccessible::queryAccessibleInterface(cols)->text(QAccessible::Description),
                 QString("12 is outside 1 to 9; 9 was taken"));
        definer.type(cols, "4");
        QCOMPARE(QAccessible::queryAccessibleInterface(cols)->text(QAccessible::Description), QString());
    }

    // Ctrl+Return accepts from any control, and only a definition that OK would take.
    void ctrlReturnAccepts_data() { enterDoesNotAccept_data(); }
    void ctrlReturnAccepts()
    {
        QFETCH(QString, field);
        for (const bool playable : {false, true}) {
            Definer definer({playable ? "Lotto" : "", 7, 39, 3, 3, true, false});
            QVERIFY(definer.active);
            QCOMPARE(definer.ok()->isEnabled(), playable);
            QWidget* widget = definer.dialog.findChild<QWidget*>(field);
            widget->setFocus();
            QTest::keyClick(widget, Qt::Key_Return, Qt::ControlModifier);
            QCOMPARE(definer.dialog.isVisible(), !playable);
            QCOMPARE(definer.dialog.result(), playable ? int(QDialog::Accepted) : 0);
            if (!playable) {
                QTest::keyClick(widget, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
                QVERIFY(definer.dialog.isVisible());
            }
        }
    }
};

QTEST_MAIN(TestSystemDialog)
#include "tst_systemdialog.moc"

// The multi-purpose input control: text box with a maximum length, pick lists of one and two
// columns with values and shown texts, control types, value and shown text, focus, the signal.
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include "platform/gui/MultiControl.h"

using vel::gui::MultiControl;

class TestMultiControl : public QObject {
    Q_OBJECT

private slots:
    void elencoDiUnaColonna()
    {
        MultiControl c;
        c.setControlType(MultiControl::ElencoUnaColonna);
        c.setItemValues({QStringLiteral("v1"), QStringLiteral("v2"), QStringLiteral("v3")});
        c.setItemTexts({QStringLiteral("uno"), QStringLiteral("due"), QStringLiteral("tre")});
        QSignalSpy cambi(&c, &MultiControl::selectionChanged);
        QCOMPARE(c.itemCount(), 3);
        QCOMPARE(c.elenco()->itemText(1), QStringLiteral("due"));
        QCOMPARE(c.value(), QString());   // nothing chosen yet
        QCOMPARE(c.text(), QString());
        c.elenco()->setCurrentIndex(2);   // as the user picks the third
        QCOMPARE(c.value(), QStringLiteral("v3"));
        QCOMPARE(c.text(), QStringLiteral("tre"));
        QCOMPARE(c.selectedIndex(), 2);
        QCOMPARE(cambi.count(), 1);
        // choosing by the shown text
        c.setText(QStringLiteral("uno"));
        QCOMPARE(c.value(), QStringLiteral("v1"));
        QCOMPARE(cambi.count(), 2);
        // new lists: nothing chosen, and no signal for the rebuild
        c.setItemValues({QStringLiteral("a")});
        c.setItemTexts({QStringLiteral("A")});
        QCOMPARE(c.value(), QString());
        QCOMPARE(cambi.count(), 2);
    }

    void elencoDiDueColonne()
    {
        MultiControl c;
        c.setControlType(MultiControl::ElencoDueColonne);
        c.setItemValues({QStringLiteral("MI"), QStringLiteral("RM")});
        c.setItemTexts({QStringLiteral("Milano"), QStringLiteral("Roma")});
        // the field shows the texts, the open list shows the value beside each text
        QCOMPARE(c.elenco()->itemText(1), QStringLiteral("Roma"));
        QCOMPARE(c.elenco()->model()->columnCount(), 2);
        QCOMPARE(c.elenco()->model()->index(1, 0).data().toString(), QStringLiteral("RM"));
        c.setSelectedIndex(1);
        QCOMPARE(c.value(), QStringLiteral("RM"));
        QCOMPARE(c.text(), QStringLiteral("Roma"));
    }

    void casellaDiTesto()
    {
        MultiControl t;
        t.setCaption(QStringLiteral("Valore :"));
        QCOMPARE(t.caption(), QStringLiteral("Valore :"));
        QVERIFY(!t.etichetta()->isHidden());
        t.setLabelWidth(0);
        QVERIFY(t.etichetta()->isHidden());
        t.setControlType(MultiControl::CasellaTesto);
        t.setMaxLength(6);
        QTest::keyClicks(t.casellaTesto(), QStringLiteral("IK1ABCDEF"));
        QCOMPARE(t.value(), QStringLiteral("IK1ABC"));
        QCOMPARE(t.text(), QStringLiteral("IK1ABC"));
        t.setControlType(7);   // any other number: a text box
        QCOMPARE(t.controlType(), int(MultiControl::CasellaTesto));
        t.setMaxLength(0);
        QVERIFY(t.maxLength() > 1000);
    }

    // The lists stay while the field is a text box for a while, as the dialog's check box does.
    void tipoCambiatoConserviLeListe()
    {
        MultiControl c;
        c.setControlType(MultiControl::ElencoDueColonne);
        c.setItemValues({QStringLiteral("MI"), QStringLiteral("RM")});
        c.setItemTexts({QStringLiteral("Milano"), QStringLiteral("Roma")});
        c.setControlType(MultiControl::CasellaTesto);
        QVERIFY(c.elenco()->isHidden());
        QTest::keyClicks(c.casellaTesto(), QStringLiteral("Torino"));
        QCOMPARE(c.value(), QStringLiteral("Torino"));
        c.setControlType(MultiControl::ElencoDueColonne);
        QVERIFY(c.casellaTesto()->isHidden());
        QCOMPARE(c.itemCount(), 2);
        QCOMPARE(c.value(), QString());
        c.setSelectedIndex(0);
        QCOMPARE(c.value(), QStringLiteral("MI"));
        c.setControlType(MultiControl::ElencoUnaColonna);
        QCOMPARE(c.elenco()->model()->columnCount(), 1);
        QCOMPARE(c.elenco()->itemText(0), QStringLiteral("Milano"));
    }

    void fuoco()
    {
        QWidget finestra;
        auto *altro = new QLineEdit(&finestra);
        auto *c = new MultiControl(&finestra);
        c->move(0, 40);
        finestra.show();
        QVERIFY(QTest::qWaitForWindowActive(&finestra));
        altro->setFocus();
        c->SetFocus();
        QTRY_VERIFY(c->casellaTesto()->hasFocus());
        c->setControlType(MultiControl::ElencoUnaColonna);
        c->SetFocus();
        QTRY_VERIFY(c->elenco()->hasFocus());
        altro->setFocus();
        c->setFocus();   // the control hands the focus on to its field
        QTRY_VERIFY(c->elenco()->hasFocus());
    }

    // A list of a million entries fills and opens (each item is read only when shown).
    void elencoLunghissimo()
    {
        constexpr int N = 1000000;
        QStringList testi;
        testi.reserve(N);
        for (int i = 0; i < N; ++i)
            testi.append(QStringLiteral("LOCALITA %1").arg(i, 7, 10, QLatin1Char('0')));
        QVariantList valori(testi.cbegin(), testi.cend());
        MultiControl c;
        c.setControlType(MultiControl::ElencoUnaColonna);
        c.setItemValues(valori);
        c.setItemTexts(testi);
        c.show();
        QCOMPARE(c.itemCount(), N);
        c.elenco()->showPopup();
        QTRY_VERIFY(c.elenco()->view()->isVisible());
        c.elenco()->view()->setCurrentIndex(c.elenco()->model()->index(N - 1, 0));
        c.elenco()->hidePopup();
        c.setSelectedIndex(N - 1);
        QCOMPARE(c.value(), QStringLiteral("LOCALITA 0999999"));
        // two columns: the values beside the texts
        c.setControlType(MultiControl::ElencoDueColonne);
        c.elenco()->showPopup();
        QTRY_VERIFY(c.elenco()->view()->isVisible());
        QCOMPARE(c.elenco()->view()->model()->columnCount(), 2);
        c.elenco()->hidePopup();
        c.setSelectedIndex(N / 2);
        QCOMPARE(c.value(), testi.at(N / 2));
    }
};

QTEST_MAIN(TestMultiControl)
#include "test_multicontrol.moc"

// The pop-up menu component: numbering, show answers, stored menus and their marks.
#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QtTest>

#include "platform/Formato.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/PopupMenu.h"
#include "startup/gui/frm_Wait.h"

using namespace vel::gui;

namespace {

// A menu shaped like the services menu: a sub-menu first, then top-level items, plus a
// sub-menu inside a sub-menu.
//  1 Sfondo >        2 Successivo  3 Casuale  4 -  5 Scegli
//  6 -
//  7 Logo
//  8 Altro >         9 Dentro >    10 Foglia A  11 Foglia B
//                   12 Dopo
// 13 Ultima
void costruisci(PopupMenu &m)
{
    // Clearing first makes each build number its items from 1 again. aggiungiVoce returns each
    // item's index in the order added, counting separators and sub-menu heads. The third argument
    // is the item's data, the fourth its parent's index (0 for top level), the fifth its icon (-1
    // for none) and the last its key.
    m.svuota();
    // Sfondo is added at top level with parent 0. It becomes a sub-menu only because items 2 to 5
    // name 1 as their parent.
    QCOMPARE(m.aggiungiVoce("&Sfondo", "", 0, 0, -1, false, true, "A"), 1);
    QCOMPARE(m.aggiungiVoce("&Successivo", "", 10, 1, -1, false, true, "B"), 2);
    QCOMPARE(m.aggiungiVoce("&Casuale", "", 11, 1, -1, false, true, "C"), 3);
    // A separator still takes an index (4 here), so every later number counts it.
    QCOMPARE(m.aggiungiVoce("-", "", 0, 1, -1, false, true, ""), 4);
    QCOMPARE(m.aggiungiVoce("Sc&egli", "", 12, 1, -1, false, true, "D"), 5);
    QCOMPARE(m.aggiungiVoce("-", "", 0, 0, -1, false, true, ""), 6);
    // Icon 0 and data 38 are read back by the store-and-restore test after the caption is
    // replaced.
    QCOMPARE(m.aggiungiVoce("&Logo", "", 38, 0, 0, false, true, "E"), 7);
    QCOMPARE(m.aggiungiVoce("&Altro", "", 0, 0, -1, false, true, "F"), 8);
    // Parent 8 puts a sub-menu inside the Altro sub-menu.
    QCOMPARE(m.aggiungiVoce("&Dentro", "", 0, 8, -1, false, true, "G"), 9);
    QCOMPARE(m.aggiungiVoce("Foglia &A", "", 100, 9, 2, false, true, "H"), 10);
    QCOMPARE(m.aggiungiVoce("Foglia &B", "", 101, 9, -1, false, true, "I"), 11);
    // Parent 8 after two children of 9 goes back to the outer sub-menu. Indices follow the order
    // of adding, not the position in the tree.
    QCOMPARE(m.aggiungiVoce("Do&po", "", 0, 8, -1, false, true, "J"), 12);
    QCOMPARE(m.aggiungiVoce("&Ultima", "", 7, 0, -1, false, true, "K"), 13);
}

// Shows the menu and lets `azione` act on it while it is on screen.
int mostraE(PopupMenu &m, std::function<void(PopupMenu &)> azione)
{
    // The action has to be set before mostraA, which shows the menu and returns the chosen index,
    // or 0 when it is closed without a choice.
    m.programma(std::move(azione));
    return m.mostraA(QPoint(20, 20));
}

// Returns the index the shown menu reports, or -1 when scegli refused that index.
int mostraEScegli(PopupMenu &m, int indice)
{
    bool riuscito = false;
    const int r = mostraE(m, [&](PopupMenu &p) {
        riuscito = p.scegli(indice);
        // On a refusal the menu is dismissed with 0 so that mostraA returns instead of staying
        // open.
        if (!riuscito)
            p.scegli(0);
    });
    // -1 keeps a refusal apart from the 0 of a plain dismissal.
    return riuscito ? r : -1;
}

} // namespace

class TestPopup : public QObject {
    Q_OBJECT

private slots:
    // Each row picks an index just past one nesting boundary: a separator, a sub-menu's end, a
    // second level, and the return from it.
    void numerazioneESceltaAttraversoISottomenu_data()
    {
        QTest::addColumn<int>("indice");
        QTest::newRow("in the first sub-menu") << 3;
        QTest::newRow("after a separator of the sub-menu") << 5;
        QTest::newRow("top level after a sub-menu") << 7;
        QTest::newRow("sub-menu of a sub-menu") << 11;
        QTest::newRow("back in the outer sub-menu") << 12;
        QTest::newRow("last") << 13;
    }
    void numerazioneESceltaAttraversoISottomenu()
    {
        QFETCH(int, indice);
        PopupMenu m;
        costruisci(m);
        QCOMPARE(m.numeroVoci(), 13);
        // The index chosen on screen must come back unchanged, so the shown tree keeps the
        // numbering of aggiungiVoce.
        QCOMPARE(mostraEScegli(m, indice), indice);
    }

    void leVociCheApronoSottomenuESeparatoriNonSiScelgono()
    {
        PopupMenu m;
        costruisci(m);
        // Items 1, 8 and 9 only open sub-menus and 4 and 6 are separators, so scegli refuses them
        // all.
        for (int indice : {1, 4, 6, 8, 9})
            QCOMPARE(mostraEScegli(m, indice), -1);
        // A disabled leaf is refused as well.
        m.impostaAbilitata(13, false);
        QCOMPARE(mostraEScegli(m, 13), -1);
    }

    void chiusoSenzaSceltaRestituisceZero()
    {
        PopupMenu m;
        costruisci(m);
        // dismissed with a sub-menu of a sub-menu open
        QCOMPARE(mostraE(m, [](PopupMenu &p) {
                     // Highlighting item 10 opens the chain 8 then 9. Choosing 0 then closes every
                     // level, which menuAperto confirms afterwards.
                     QVERIFY(p.evidenziaAperta(10));
                     p.scegli(0);
                 }),
                 0);
        QVERIFY(!m.menuAperto());
        // A menu with no items returns 0.
        PopupMenu vuoto;
        QCOMPARE(vuoto.mostraA(QPoint(0, 0)), 0);
    }

    void memorizzaERipristinaConservanoDidascalieESegni()
    {
        PopupMenu m;
        costruisci(m);
        m.impostaSpuntata(3, true);
        m.impostaEvidenziata(3, true);
        m.impostaRadio(10, true);
        m.impostaAbilitata(12, false);
        // sostituisciVoce changes only the caption; key, data and icon are checked afterwards.
        m.sostituisciVoce(7, "&Riattiva");
        // The snapshot is kept by name, so the svuota below leaves it untouched.
        m.memorizza("Servizi");

        m.svuota();
        m.aggiungiVoce("Altro menu", "", 0, 0, -1, false, true, "X");
        m.memorizza("Altro");
        QCOMPARE(m.numeroVoci(), 1);

        QVERIFY(m.ripristina("Servizi"));
        QCOMPARE(m.numeroVoci(), 13);
        QVERIFY(m.spuntata(3));
        QVERIFY(m.evidenziata(3));
        QVERIFY(m.radio(10));
        QVERIFY(!m.abilitata(12));
        QCOMPARE(m.didascalia(7), QString("&Riattiva"));
        QCOMPARE(m.chiave(7), QString("E"));     // omitted arguments kept
        QCOMPARE(m.datiVoce(7), 38);
        QCOMPARE(m.voce(7).icona, 0);

        // Changes after restoring stay out of the stored copy until it is stored again.
        m.impostaSpuntata(3, false);
        // Restoring copies the stored state back, which brings the mark on item 3 back as well.
        QVERIFY(m.ripristina("Servizi"));
        QVERIFY(m.spuntata(3));

        // The marks show: checked, bold highlight, radio, disabled.
        mostraE(m, [](PopupMenu &p) {
            QMenu *radice = p.menuAperto();
            QVERIFY(radice);
            QAction *casuale = nullptr, *fogliaA = nullptr, *dopo = nullptr;
            // findChildren searches nested sub-menus too, and each action's data holds its item
            // index.
            for (QAction *a : radice->findChildren<QAction *>()) {
                if (a->data().toInt() == 3) casuale = a;
                if (a->data().toInt() == 10) fogliaA = a;
                if (a->data().toInt() == 12) dopo = a;
            }
            QVERIFY(casuale && fogliaA && dopo);
            QVERIFY(casuale->isChecked());
            QVERIFY(casuale->font().bold());
            // A radio mark shows as a checked action in an exclusive QActionGroup.
            QVERIFY(fogliaA->isChecked() && fogliaA->actionGroup() && fogliaA->actionGroup()->isExclusive());
            QVERIFY(!dopo->isEnabled());
            p.scegli(0);
        });

        // An unknown name returns false and leaves the menu empty.
        QVERIFY(!m.ripristina("Mai memorizzato"));
        QCOMPARE(m.numeroVoci(), 0);
    }

    void selezioneOpzioneSpostaIlSegnoNelSuoGruppo()
    {
        // 1 Ascendente, 2 Discendente, 3 -, 4..6 fields: the radio group is 1-2.
        PopupMenu m;
        // The separator at 3 splits the options into groups, so 1 and 2 share a group and 5 does
        // not.
        m.aggiungiVoce("Ascendente", "", 0, 0, -1, false, true, "Option1");
        m.aggiungiVoce("Discendente", "", 0, 0, -1, false, true, "Option2");
        m.aggiungiVoce("-", "", 0, 0, -1, false, true, "");
        for (int i = 0; i < 3; ++i)
            m.aggiungiVoce(QString("CAMPO%1").arg(i), "", i, 0, -1, false, true, QString("Check%1").arg(i));
        m.impostaRadio(1, true);
        m.impostaRadio(5, true);    // a mark in another group
        // Selecting 2 moves the mark off 1 but leaves 5 in its own group alone.
        m.selezionaOpzione(2, true);
        QVERIFY(!m.radio(1));
        QVERIFY(m.radio(2));
        QVERIFY(m.radio(5));
        m.selezionaOpzione(1, true);
        QVERIFY(m.radio(1));
        QVERIFY(!m.radio(2));
    }

    void indiciFuoriIntervalloNonScrivonoNulla()
    {
        PopupMenu m;
        costruisci(m);
        // Index 0 and index 14 both fall outside 1 to 13, and the setters ignore them.
        m.impostaSpuntata(0, true);
        m.impostaSpuntata(14, true);
        m.sostituisciVoce(-1, "x");
        QCOMPARE(m.didascalia(14), QString());
        QVERIFY(!m.spuntata(0));
        QCOMPARE(m.numeroVoci(), 13);
    }

    void iconeDallaImageListESfondo()
    {
        ImageList lista;
        for (int i = 0; i < 3; ++i) {
            QPixmap p(16, 16);
            // Hues 0, 100 and 200 give each picture its own colour, so an icon can be matched to
            // its picture.
            p.fill(QColor::fromHsv(i * 100, 255, 255));
            lista.aggiungi(p);
        }
        QPixmap sfondo(8, 8);
        sfondo.fill(Qt::darkGreen);

        PopupMenu m;
        costruisci(m);
        m.impostaImageList(&lista);
        m.impostaSfondo(sfondo);
        mostraE(m, [&](PopupMenu &p) {
            QMenu *radice = p.menuAperto();
            QAction *logo = nullptr, *fogliaA = nullptr, *ultima = nullptr;
            for (QAction *a : radice->findChildren<QAction *>()) {
                if (a->data().toInt() == 7) logo = a;
                if (a->data().toInt() == 10) fogliaA = a;
                if (a->data().toInt() == 13) ultima = a;
            }
            QVERIFY(logo && fogliaA && ultima);
            // icon 0 is the first picture of the list, icon 2 the third; -1 none
            QCOMPARE(logo->icon().pixmap(16, 16).toImage().pixelColor(8, 8), lista.immagine(1).toImage().pixelColor(8, 8));
            QCOMPARE(fogliaA->icon().pixmap(16, 16).toImage().pixelColor(8, 8), lista.immagine(3).toImage().pixelColor(8, 8));
            QVERIFY(ultima->icon().isNull());
            // the background is painted behind the items (the veil lightens it)
            const QImage immagine = radice->grab().toImage();
            // The pixel near the right edge at half height is sampled. Green must beat red and
            // blue by more than 20 for the background to count as present.
            const QColor c = immagine.pixelColor(immagine.width() - 4, immagine.height() / 2);
            QVERIFY2(c.green() > c.red() + 20 && c.green() > c.blue() + 20, qPrintable(c.name()));
            p.scegli(0);
        });
    }

    void mostraAllePosizioniDelProprietario()
    {
        QMainWindow finestra;
        finestra.menuBar()->addAction("&File");
        finestra.setGeometry(100, 100, 400, 300);
        finestra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&finestra));
        PopupMenu m;
        costruisci(m);
        m.impostaProprietario(&finestra);
        QPoint posizione;
        // The position is read while the menu is open, before 0 closes it.
        m.programma([&](PopupMenu &p) {
            posizione = p.menuAperto()->pos();
            p.scegli(0);
        });
        // mostra takes twips relative to the owner's area below its menu bar. The expected point
        // is 30, 5 plus the bar's height, mapped to screen coordinates.
        QCOMPARE(m.mostra(vel::inTwips(30), vel::inTwips(5)), 0);
        // twips in the area under the menu bar
        const QPoint atteso = finestra.mapToGlobal(QPoint(30, 5 + finestra.menuBar()->height()));
        QCOMPARE(posizione, atteso);
    }

    void oggettoCondiviso()
    {
        // creaMenuPopup returns the object that menuPopup points to afterwards, so a menu stored
        // through one can be found through the other.
        PopupMenu &a = creaMenuPopup();
        QCOMPARE(menuPopup(), &a);
        a.aggiungiVoce("x", "", 0, 0, -1, false, true, "");
        a.memorizza("K");
        QVERIFY(menuPopup()->memorizzato("K"));
    }
};

QTEST_MAIN(TestPopup)
#include "test_popup.moc"

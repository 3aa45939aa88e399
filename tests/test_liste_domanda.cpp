// The question dialog's lists that read the whole callbook (towns, postcodes, locators,
// e-mail addresses) are built when the user first ticks the box, not before the dialog shows:
// the search hands the dialog a way to build them, the box shows whenever the list has rows,
// and the list is read once, under the "Caricamento dati" panel. The provinces' list, a small
// table of its own, is still handed over whole.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTimer>
#include <QtTest>

#include "platform/gui/MultiControl.h"
#include "records/gui/AperturaRecord.h"
#include "startup/gui/Apertura.h"
#include "search/gui/Selezione.h"
#include "search/gui/XInput.h"
#include "startup/Modulo1.h"
#include "support/Supporto.h"

using namespace vel;
using namespace vel::gui;

namespace {

void quandoAperto(std::function<void(XInput &)> azione)
{
    QTimer::singleShot(0, [azione] {
        auto *d = qobject_cast<XInput *>(QApplication::activeModalWidget());
        QVERIFY(d);
        azione(*d);
    });
}

// Counts the times a widget is shown.
class ContaComparse : public QObject {
public:
    int volte = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Show)
            ++volte;
        return false;
    }
};

} // namespace

class TestListeDomanda : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ArchivioProva> m_archivio;
    std::unique_ptr<test::RegistroMessaggi> m_messaggi;
    QList<Domanda> m_domande;
    QStringList m_dettagli;

    void inserisci(const char *nominativo, const char *cap, const char *citta, const char *qra, const QVariant &email)
    {
        dbArchivio().esegui(QStringLiteral("INSERT INTO VELMORIN (NOMINATIVO, COGNOME, CAP, CITTA, QRA, EMAIL) "
                                           "VALUES (?, 'ROSSI', ?, ?, ?, ?)"),
                            {QString::fromUtf8(nominativo), QString::fromUtf8(cap), QString::fromUtf8(citta),
                             QString::fromUtf8(qra), email});
    }

private slots:
    void init()
    {
        m_archivio = std::make_unique<test::ArchivioProva>(0);
        m_messaggi = std::make_unique<test::RegistroMessaggi>();
        m_domande.clear();
        m_dettagli.clear();
        aperturaFinestre().ApriGriglia = [](const QueryParametrica &, const QString &) {};
        aperturaFinestre().ApriDettaglio = [this](std::shared_ptr<SorgenteDati> s, const QString &, const QString &) {
            m_dettagli.append(s->rs()->text(0));
        };
        rispostaInputDiProva = [this](const Domanda &d) {
            m_domande.append(d);
            return AnnullaRichiesta;
        };
    }
    void cleanup()
    {
        rispostaInputDiProva = nullptr;
        aperturaFinestre() = aperturaPredefinita();
        m_messaggi.reset();
        m_archivio.reset();
    }

    // Each list that reads the callbook comes as a way to build it, which builds what the list
    // query gives.
    void listaAlBisogno_data()
    {
        QTest::addColumn<int>("indice");
        QTest::newRow("CAP") << 3;
        QTest::newRow("località") << 4;
        QTest::newRow("locator") << 7;
        QTest::newRow("e-mail") << 10;
    }
    void listaAlBisogno()
    {
        QFETCH(int, indice);
        inserisci("I0AAA", "00100", "ROMA", "JN61FV", QStringLiteral("a@posta.it"));
        inserisci("IK1BBB", "10100", "TORINO", "JN35TB", QStringLiteral("b@posta.it"));
        CercaPer(indice);
        QCOMPARE(m_domande.size(), 1);
        const Domanda &d = m_domande.first();
        QVERIFY(!d.valori);
        QVERIFY(d.caricaValori);
        const auto lista = d.caricaValori();
        QVERIFY(lista);
        QCOMPARE(*lista, *MatriceLista(dbArchivio(), RigheCampi().at(indice).queryLista));
        QVERIFY(m_messaggi->messaggi.isEmpty());
    }

    // A list without rows gives no list at all, as before: no box.
    void nessunaRigaNessunaLista()
    {
        inserisci("I0AAA", "00100", "ROMA", "JN61FV", QVariant());
        CercaPer(10);   // no e-mail address: the list query gives nothing
        QCOMPARE(m_domande.size(), 1);
        QVERIFY(!m_domande.first().valori);
        QVERIFY(!m_domande.first().caricaValori);
        dbArchivio().esegui(QStringLiteral("DELETE FROM VELMORIN"));
        CercaPer(3);
        QVERIFY(!m_domande.last().valori);
        QVERIFY(!m_domande.last().caricaValori);
    }

    // The provinces' list is handed over whole, as the province search always did.
    void provinceIntere()
    {
        CercaPer(5);
        QCOMPARE(m_domande.size(), 1);
        QVERIFY(m_domande.first().valori);
        QVERIFY(!m_domande.first().caricaValori);
    }

    // Through the real dialog: the box shows at once, ticking it reads the list once under the
    // panel, unticking and ticking again only switches the field; the chosen locator is the
    // answer and finds its station.
    void ilDialogoLeggeLaListaUnaVolta()
    {
        rispostaInputDiProva = nullptr;
        inserisci("I0AAA", "00100", "ROMA", "JN61FV", QVariant());
        inserisci("IK1BBB", "10100", "TORINO", "JN35TB", QVariant());
        int letture = 0;
        Domanda q;
        q.titolo = QStringLiteral("Ricerca per locator");
        q.maxChar = 6;
        q.caricaValori = [&letture]() -> std::optional<Matrice> {
            ++letture;
            return MatriceLista(dbArchivio(), RigheCampi().at(7).queryLista);
        };
        ContaComparse pannello;
        int primaDellaScelta = -1;
        quandoAperto([&](XInput &d) {
            QVERIFY(d.Check1->isVisible());
            QCOMPARE(letture, 0);
            d.SSPanel1->installEventFilter(&pannello);
            d.Check1->click();
            QCOMPARE(letture, 1);
            QCOMPARE(d.MCont1->controlType(), int(MultiControl::ElencoDueColonne));
            d.Check1->click();
            QCOMPARE(d.MCont1->controlType(), int(MultiControl::CasellaTesto));
            d.Check1->click();
            primaDellaScelta = letture;
            QCOMPARE(d.MCont1->elenco()->itemText(1), QStringLiteral("ROMA"));
            d.MCont1->setSelectedIndex(1);
            d.OK->click();
        });
        QCOMPARE(ChiediInput(q), QStringLiteral("JN61FV"));
        QCOMPARE(primaDellaScelta, 1);
        QCOMPARE(pannello.volte, 1);
    }

    // A list emptied between the dialog's opening and the tick: the box goes, the field stays
    // a text box.
    void listaSvuotataNelFrattempo()
    {
        rispostaInputDiProva = nullptr;
        Domanda q;
        q.titolo = QStringLiteral("Ricerca per CAP");
        q.maxChar = 5;
        q.caricaValori = []() -> std::optional<Matrice> { return std::nullopt; };
        quandoAperto([](XInput &d) {
            d.Check1->click();
            QVERIFY(d.Check1->isHidden());
            QVERIFY(!d.Check1->isChecked());
            QCOMPARE(d.MCont1->controlType(), int(MultiControl::CasellaTesto));
            QTest::keyClicks(d.MCont1->casellaTesto(), QStringLiteral("00100"));
            d.OK->click();
        });
        QCOMPARE(ChiediInput(q), QStringLiteral("00100"));
    }
};

QTEST_MAIN(TestListeDomanda)
#include "test_liste_domanda.moc"

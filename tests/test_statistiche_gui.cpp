// The statistics window and the particular statistics window: rows, bars, the wait window,
// failing stored queries, the pick list, repeated choices, the grid's columns and the export.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include "archive/Database.h"
#include "platform/Formato.h"
#include "platform/gui/MultiControl.h"
#include "startup/Modulo1.h"
#include "stats/Statistiche.h"
#include "stats/gui/Grafici.h"
#include "stats/gui/frmStatistiche.h"
#include "stats/gui/frmStatistichePart.h"
#include "startup/gui/frm_Wait.h"
#include "support/QryStatProva.h"
#include "support/Supporto.h"

using namespace vel;
using namespace vel::gui;

namespace {

QStringList testi(const std::vector<QLabel *> &etichette)
{
    QStringList t;
    for (const QLabel *l : etichette)
        t << l->text();
    return t;
}

// Counts the stored queries run and follows the wait window while alive.
struct Osservatore {
    QStringList eseguite;
    bool attesa = false;
    int attese = 0;
    Osservatore()
    {
        queryStatisticaEseguita = [this](const QString &sql) { eseguite << sql; };
        impostaGestoreAttesa([this](bool on) {
            attesa = on;
            attese += on ? 1 : 0;
        });
    }
    ~Osservatore()
    {
        queryStatisticaEseguita = nullptr;
        impostaGestoreAttesa(nullptr);
    }
};

} // namespace

class TestStatisticheGui : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ArchivioProva> m_archivio;

private slots:
    void init()
    {
        TabellaStatistiche.clear();
        FlagRistat = false;
        m_archivio = std::make_unique<test::ArchivioProva>(8);
    }
    void cleanup()
    {
        m_archivio.reset();
        TabellaStatistiche.clear();
    }

    // Three rows in NumSeq order with their bars; the failing one is named in a message and
    // the others show; the window is filled once however often it is laid out again.
    void finestraStatistiche()
    {
        test::ImpostaStatistiche({{3, QStringLiteral("Rotta"), QStringLiteral("SELECT NIENTE FROM VELMORIN")},
                     {1, QStringLiteral("Metà"), QStringLiteral("SELECT 4, 4")},
                     {2, QStringLiteral("Un ottavo"), QStringLiteral("SELECT 1, 1")},
                     {100, QStringLiteral("Particolare"), QStringLiteral("SELECT 1")}});
        test::RegistroMessaggi messaggi;
        Osservatore o;
        frmStatistiche f;
        f.resize(daTwips(9300), daTwips(7200));
        f.show();
        f.Calcola();
        QCOMPARE(o.eseguite.size(), 3);
        QVERIFY(!o.attesa);
        QCOMPARE(f.SSPanel1->text(), QStringLiteral("Statistiche su 8 OM presenti in archivio"));
        QCOMPARE(f.UltimaRiga, 2);
        QCOMPARE(testi(f.lblStatDesc), (QStringList{QStringLiteral("Metà"), QStringLiteral("Un ottavo"), QStringLiteral("Rotta")}));
        QCOMPARE(testi(f.lblStatNum), (QStringList{QStringLiteral("4"), QStringLiteral("1"), QString()}));
        QCOMPARE(testi(f.lblStatPerc), (QStringList{QStringLiteral("50,%"), QStringLiteral("12,5%"), QString()}));
        QVERIFY(f.lblStatDesc.at(1)->y() > f.lblStatDesc.at(0)->y());
        // bars as long as the percentages
        const int pienaMeta = f.barStat.at(0)->larghezzaPiena();
        QVERIFY(pienaMeta > 0);
        QVERIFY(qAbs(f.barStat.at(1)->larghezzaPiena() * 4 - pienaMeta) <= 4);
        QCOMPARE(f.barStat.at(2)->larghezzaPiena(), 0);
        QCOMPARE(messaggi.messaggi.size(), 1);
        QVERIFY2(messaggi.ultimoTesto().startsWith(QStringLiteral("Impossibile calcolare la statistica \"Rotta\".")),
                 qPrintable(messaggi.ultimoTesto()));
        QCOMPARE(messaggi.messaggi.first().icona, vbCritical);
        QVERIFY(f.OK->isVisible());
        // laid out again: no new rows, no query runs again
        f.resize(daTwips(12000), daTwips(9000));
        f.Calcola();
        QCoreApplication::processEvents();
        QCOMPARE(f.lblStatDesc.size(), size_t(3));
        QCOMPARE(f.findChildren<QLabel *>(QStringLiteral("lblStatDesc_0")).size(), 1);
        QCOMPARE(o.eseguite.size(), 3);
        // OK removes the rows
        f.OK->click();
        QVERIFY(f.lblStatDesc.empty());
        QVERIFY(f.findChildren<BarraPercentuale *>().isEmpty());
    }

    // Second opening: the figures come from the table unless FlagRistat.
    void secondaApertura()
    {
        test::ImpostaStatistiche({{1, QStringLiteral("Tutti"), QStringLiteral("SELECT Count(*), Count(*) FROM VELMORIN")},
                     {2, QStringLiteral("Uno"), QStringLiteral("SELECT 1, 1")}});
        Osservatore o;
        {
            frmStatistiche f;
            f.Calcola();
        }
        QCOMPARE(o.eseguite.size(), 2);
        dbArchivio().esegui(QStringLiteral("INSERT INTO VELMORIN (NOMINATIVO) VALUES ('I0NUOVO')"));
        {
            frmStatistiche f;
            f.Calcola();
            QCOMPARE(o.eseguite.size(), 2);
            QCOMPARE(f.SSPanel1->text(), QStringLiteral("Statistiche su 9 OM presenti in archivio"));
            QCOMPARE(f.lblStatNum.at(0)->text(), QStringLiteral("8"));
        }
        FlagRistat = true;
        {
            frmStatistiche f;
            f.Calcola();
            QCOMPARE(o.eseguite.size(), 4);
            QCOMPARE(f.lblStatNum.at(0)->text(), QStringLiteral("9"));
            QCOMPARE(f.lblStatPerc.at(0)->text(), QStringLiteral("100,%"));
        }
        FlagRistat = false;
    }

    // The pick list holds the rows from 100 up; the same choice twice runs its query once;
    // another and then the first again runs it again; the grid's columns; two windows apart.
    void statisticheParticolari()
    {
        test::ImpostaStatistiche({{99, QStringLiteral("Principale"), QStringLiteral("SELECT 1, 1")},
                     {100, QStringLiteral("Per provincia"),
                      QStringLiteral("SELECT PR, Count(*) AS OM FROM VELMORIN GROUP BY PR ORDER BY Count(*) DESC, PR")},
                     {101, QStringLiteral("Una colonna"), QStringLiteral("SELECT NOMINATIVO FROM VELMORIN")}});
        Osservatore o;
        frmStatistichePart f;
        QVERIFY(f.RiempiCombo());
        f.resize(daTwips(12000), daTwips(5000));
        f.show();
        QCOMPARE(f.DescrizioniQry, (QStringList{QStringLiteral("Per provincia"), QStringLiteral("Una colonna")}));
        QCOMPARE(f.ctlMultiControl1->itemCount(), 2);
        QVERIFY(!f.DBGrid1->isVisible());
        QVERIFY(!f.cmdEsporta->isEnabled());

        f.ctlMultiControl1->setSelectedIndex(0);
        QCOMPARE(o.eseguite.size(), 1);
        QVERIFY(!o.attesa);
        QCOMPARE(f.UltimaScelta, QStringLiteral("Per provincia"));
        QVERIFY(f.DBGrid1->isVisible());
        QCOMPARE(f.DBGrid1->model()->columnCount(), 2);
        // each column as wide as what it holds: a province code takes a narrow one
        QVERIFY(f.DBGrid1->columnWidth(0) >= f.DBGrid1->horizontalHeader()->sectionSizeHint(0));
        QVERIFY(f.DBGrid1->columnWidth(0) < daTwips(1500));
        QVERIFY(!f.Grafico->barre().empty());
        QCOMPARE(f.Grafico->barre().size(), size_t(f.DBGrid1->model()->rowCount()));
        QVERIFY(f.cmdEsporta->isEnabled());

        // the same one chosen again
        emit f.ctlMultiControl1->selectionChanged();
        QCOMPARE(o.eseguite.size(), 1);

        f.ctlMultiControl1->setSelectedIndex(1);
        QCOMPARE(o.eseguite.size(), 2);
        QCOMPARE(f.DBGrid1->model()->columnCount(), 1);
        QCOMPARE(f.DBGrid1->model()->rowCount(), 8);
        QVERIFY(f.Grafico->barre().empty());
        f.ctlMultiControl1->setSelectedIndex(0);
        QCOMPARE(o.eseguite.size(), 3);

        // a second window keeps its own choice
        frmStatistichePart altra;
        QVERIFY(altra.RiempiCombo());
        altra.ctlMultiControl1->setSelectedIndex(1);
        QCOMPARE(altra.UltimaScelta, QStringLiteral("Una colonna"));
        QCOMPARE(f.UltimaScelta, QStringLiteral("Per provincia"));
    }

    // The columns take the width of what they hold within the grid: a long town name is not cut
    // beside a two-letter code, and many wide columns share the grid's width.
    void colonneSecondoIlContenuto()
    {
        const QString citta = QStringLiteral("REGGIO NELL''EMILIA");
        test::ImpostaStatistiche(
            {{100, QStringLiteral("Province"),
              QStringLiteral("SELECT 'RE' AS PR, '%1' AS NOME, 434 AS OM UNION ALL SELECT 'AO', 'AOSTA', 43").arg(citta)},
             {101, QStringLiteral("Larghe"),
              QStringLiteral("SELECT '%1' AS A, '%1' AS B, '%1' AS C, '%1' AS D, '%1' AS E, '%1' AS F").arg(QString(40, QLatin1Char('W')))}});
        frmStatistichePart f;
        QVERIFY(f.RiempiCombo());
        f.resize(daTwips(14400), daTwips(5400));
        f.show();
        f.ctlMultiControl1->setSelectedIndex(0);
        const QFontMetrics fm = f.DBGrid1->fontMetrics();
        QVERIFY(f.DBGrid1->columnWidth(1) >= fm.horizontalAdvance(QStringLiteral("REGGIO NELL'EMILIA")));
        QVERIFY(f.DBGrid1->columnWidth(0) < f.DBGrid1->columnWidth(1));
        f.ctlMultiControl1->setSelectedIndex(1);
        int totale = 0;
        for (int c = 0; c < 6; ++c)
            totale += f.DBGrid1->columnWidth(c);
        QVERIFY2(totale <= f.DBGrid1->viewport()->width(), qPrintable(QStringLiteral("%1 > %2").arg(totale).arg(f.DBGrid1->viewport()->width())));
        QCOMPARE(f.DBGrid1->columnWidth(0), f.DBGrid1->columnWidth(5));
    }

    // The chart's texts never overlap and stay inside it: values and labels of 20 bars of close
    // numbers and long names, in a narrow chart and a wide one, with the counts of a callbook of
    // 1,000,000 records (a long name first, where a slanted label has the least room) and with
    // more bars than the chart has pixels; when there is room every text is written.
    void testiDelGraficoSenzaSovrapposizioni_data()
    {
        QTest::addColumn<int>("larghezza");
        QTest::addColumn<int>("barre");
        QTest::addColumn<double>("valore");
        QTest::addColumn<bool>("lungaPrima");
        QTest::addColumn<bool>("tutte");
        QTest::newRow("stretto") << 260 << 20 << 434343.0 << false << false;
        QTest::newRow("medio") << 420 << 20 << 434343.0 << false << false;
        QTest::newRow("largo") << 3000 << 20 << 434343.0 << false << true;
        QTest::newRow("milione, stretto") << 260 << 20 << 1000000.0 << true << false;
        QTest::newRow("milione, come nella finestra") << 316 << 20 << 43210.0 << true << false;
        QTest::newRow("milione, largo") << 3000 << 20 << 1000000.0 << true << true;
        QTest::newRow("piu barre che pixel") << 300 << 2000 << 1000000.0 << true << false;
    }
    void testiDelGraficoSenzaSovrapposizioni()
    {
        QFETCH(int, larghezza);
        QFETCH(int, barre);
        QFETCH(double, valore);
        QFETCH(bool, lungaPrima);
        QFETCH(bool, tutte);
        const QString lunga = QStringLiteral("REGGIO NELL'EMILIA"), corta = QStringLiteral("RE");
        std::vector<BarraGrafico> dati;
        for (int i = 0; i < barre; ++i)
            dati.push_back({(i % 2 == 0) == lungaPrima ? lunga : corta, valore - i});
        GraficoBarre g;
        g.resize(larghezza, 300);
        g.impostaDati(dati, QStringLiteral("OM per provincia"));
        const GraficoBarre::Disegno d = g.disegno();
        QCOMPARE(d.barre.size(), barre);
        QVERIFY(!d.etichette.isEmpty());
        QVERIFY(!d.valori.isEmpty());
        // the largest value, the first, is always written
        QCOMPARE(d.valori.first().testo, QString::number(static_cast<long long>(valore)));
        const QRectF dentro = QRectF(g.rect());
        for (const auto *testi : {&d.valori, &d.etichette})
            for (int i = 0; i < testi->size(); ++i) {
                const QRectF r = testi->at(i).riquadro.boundingRect();
                QVERIFY2(dentro.contains(r), qPrintable(QStringLiteral("%1 fuori: %2,%3 %4x%5")
                                                            .arg(testi->at(i).testo)
                                                            .arg(r.x())
                                                            .arg(r.y())
                                                            .arg(r.width())
                                                            .arg(r.height())));
                for (int j = i + 1; j < testi->size(); ++j)
                    QVERIFY2(!testi->at(i).riquadro.intersects(testi->at(j).riquadro),
                             qPrintable(QStringLiteral("%1 / %2").arg(testi->at(i).testo, testi->at(j).testo)));
            }
        // a label keeps some letters of its name
        for (const GraficoBarre::Testo &e : d.etichette)
            QVERIFY2(e.testo.size() > 1, qPrintable(e.testo));
        // a value never touches a label
        for (const GraficoBarre::Testo &v : d.valori)
            for (const GraficoBarre::Testo &e : d.etichette)
                QVERIFY2(!v.riquadro.intersects(e.riquadro), qPrintable(QStringLiteral("%1 / %2").arg(v.testo, e.testo)));
        QCOMPARE(d.etichette.size() == barre, tutte);
        QCOMPARE(d.valori.size() == barre, tutte);
        g.show();
        QVERIFY(!g.grab().isNull());   // painted as laid out
    }

    // A failing query: message naming it, wait window hidden, the list back to what the grid
    // shows; chosen again, it runs again.
    void particolareCheFallisce()
    {
        test::ImpostaStatistiche({{100, QStringLiteral("Buona"), QStringLiteral("SELECT PR, Count(*) FROM VELMORIN GROUP BY PR")},
                     {101, QStringLiteral("Rotta"), QStringLiteral("SELECT NIENTE FROM VELMORIN")}});
        test::RegistroMessaggi messaggi;
        Osservatore o;
        frmStatistichePart f;
        QVERIFY(f.RiempiCombo());
        f.ctlMultiControl1->setSelectedIndex(0);
        f.ctlMultiControl1->setSelectedIndex(1);
        QCOMPARE(o.eseguite.size(), 2);
        QVERIFY(!o.attesa);
        QCOMPARE(messaggi.messaggi.size(), 1);
        QVERIFY2(messaggi.ultimoTesto().startsWith(QStringLiteral("Impossibile calcolare la statistica \"Rotta\".")),
                 qPrintable(messaggi.ultimoTesto()));
        QCOMPARE(f.UltimaScelta, QStringLiteral("Buona"));
        QCOMPARE(f.ctlMultiControl1->selectedIndex(), 0);
        QCOMPARE(o.eseguite.size(), 2);   // going back ran nothing
        f.ctlMultiControl1->setSelectedIndex(1);
        QCOMPARE(o.eseguite.size(), 3);
        QCOMPARE(messaggi.messaggi.size(), 2);
    }

    // A stored query without end: the grid shows the first 100,000 rows and a message names the
    // limit; the wait window is gone and the list shows what the grid shows.
    void particolareSenzaFine()
    {
        test::ImpostaStatistiche({{100, QStringLiteral("Senza fine"),
                                   QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) SELECT x FROM c")}});
        test::RegistroMessaggi messaggi;
        Osservatore o;
        frmStatistichePart f;
        QVERIFY(f.RiempiCombo());
        f.ctlMultiControl1->setSelectedIndex(0);
        QVERIFY(!o.attesa);
        QCOMPARE(o.attese, 1);
        QCOMPARE(f.DBGrid1->model()->rowCount(), LimiteRigheStatistica);
        QCOMPARE(messaggi.messaggi.size(), 1);
        QCOMPARE(messaggi.ultimoTesto(),
                 QStringLiteral("La statistica \"Senza fine\" supera il limite di 100.000 righe: sono mostrate le prime 100.000."));
        QCOMPARE(f.UltimaScelta, QStringLiteral("Senza fine"));
        QCOMPARE(f.ctlMultiControl1->text(), f.UltimaScelta);
    }

    // "Annulla" on the wait window stops a long query: no message, the wait window gone, the
    // grid and the list as they were; the same one can be chosen again.
    void particolareAnnullata()
    {
        test::ImpostaStatistiche(
            {{100, QStringLiteral("Buona"), QStringLiteral("SELECT PR, Count(*) FROM VELMORIN GROUP BY PR")},
             {101, QStringLiteral("Lunga"),
              QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c WHERE x < 100000000) "
                             "SELECT count(*) FROM c")}});
        test::RegistroMessaggi messaggi;
        Osservatore o;
        installaAttesaGui();   // the real wait window, with its button
        frmStatistichePart f;
        QVERIFY(f.RiempiCombo());
        f.show();
        f.ctlMultiControl1->setSelectedIndex(0);
        const int righe = f.DBGrid1->model()->rowCount();
        bool offerto = false, modale = false;
        QTimer::singleShot(300, [&] {
            QPushButton *annulla = frm_Wait::istanza()->cmdAnnulla();
            offerto = frm_Wait::istanza()->isVisible() && annulla->isVisible();
            modale = QApplication::activeModalWidget() == frm_Wait::istanza();
            annulla->click();
        });
        f.ctlMultiControl1->setSelectedIndex(1);
        QVERIFY(offerto);
        QVERIFY(modale);
        QVERIFY2(messaggi.messaggi.isEmpty(), qPrintable(messaggi.ultimoTesto()));
        QVERIFY(!frm_Wait::istanza()->isVisible());
        QVERIFY(frm_Wait::istanza()->cmdAnnulla()->isHidden());
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(f.UltimaScelta, QStringLiteral("Buona"));
        QCOMPARE(f.ctlMultiControl1->selectedIndex(), 0);
        QCOMPARE(f.DBGrid1->model()->rowCount(), righe);
        QCOMPARE(o.eseguite.size(), 2);
        impostaGestoreAnnullabile(nullptr);
    }

    // Memory running out in the middle of a query: a message, the wait window gone, the list
    // back to what the grid shows.
    void particolareSenzaMemoria()
    {
        test::ImpostaStatistiche({{100, QStringLiteral("Buona"), QStringLiteral("SELECT PR, Count(*) FROM VELMORIN GROUP BY PR")},
                                  {101, QStringLiteral("Enorme"), QStringLiteral("SELECT 1")}});
        test::RegistroMessaggi messaggi;
        Osservatore o;
        frmStatistichePart f;
        QVERIFY(f.RiempiCombo());
        f.ctlMultiControl1->setSelectedIndex(0);
        queryStatisticaEseguita = [](const QString &sql) {
            if (sql == QLatin1String("SELECT 1"))
                throw std::bad_alloc();
        };
        f.ctlMultiControl1->setSelectedIndex(1);
        QVERIFY(!o.attesa);
        QCOMPARE(messaggi.ultimoTesto(), QStringLiteral("Impossibile calcolare la statistica \"Enorme\": memoria insufficiente."));
        QCOMPARE(messaggi.messaggi.first().icona, vbCritical);
        QCOMPARE(f.UltimaScelta, QStringLiteral("Buona"));
        QCOMPARE(f.ctlMultiControl1->selectedIndex(), 0);
    }

    // No particular statistic: a message, no window.
    void nessunaParticolare()
    {
        test::ImpostaStatistiche({{1, QStringLiteral("Principale"), QStringLiteral("SELECT 1, 1")}});
        test::RegistroMessaggi messaggi;
        const int prima = QApplication::topLevelWidgets().size();
        MostraStatisticheCuriose();
        QCOMPARE(messaggi.ultimoTesto(), QStringLiteral("Nessuna statistica particolare presente in archivio."));
        QCOMPARE(messaggi.messaggi.first().icona, vbInformation);
        QCoreApplication::processEvents();
        QVERIFY(QApplication::topLevelWidgets().size() <= prima);
        QVERIFY(!qApp->findChild<frmStatistichePart *>());
    }

    // "Esporta CSV" writes what the grid shows.
    void esportaCsv()
    {
        test::ImpostaStatistiche({{100, QStringLiteral("Città"), QStringLiteral("SELECT CITTA, Count(*) AS OM FROM VELMORIN "
                                                                   "WHERE NOMINATIVO = 'I0CSV' GROUP BY CITTA")}});
        dbArchivio().esegui(QStringLiteral("INSERT INTO VELMORIN (NOMINATIVO, CITTA) VALUES ('I0CSV', 'SAN GIORGIO; \"ALTO\"')"));
        frmStatistichePart f;
        QVERIFY(f.RiempiCombo());
        f.ctlMultiControl1->setSelectedIndex(0);
        const QString file = m_archivio->cartella() + QStringLiteral("citta.csv");
        QVERIFY(f.EsportaCsv(file));
        QFile letto(file);
        QVERIFY(letto.open(QIODevice::ReadOnly));
        QCOMPARE(letto.readAll(), QByteArray("\xEF\xBB\xBF" "CITTA;OM\r\n\"SAN GIORGIO; \"\"ALTO\"\"\";1\r\n"));
        test::RegistroMessaggi messaggi;
        QVERIFY(!f.EsportaCsv(m_archivio->cartella() + QStringLiteral("manca/citta.csv")));
        QVERIFY(messaggi.ultimoTesto().startsWith(QStringLiteral("Impossibile scrivere il file")));
    }
};

QTEST_MAIN(TestStatisticheGui)
#include "test_statistiche_gui.moc"

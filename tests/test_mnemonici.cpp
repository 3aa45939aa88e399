// Every window of the program, and no two buttons shown together in one window answer the same
// Alt+letter: a duplicate mnemonic only moves the focus between them instead of pressing one.
#include <QAbstractButton>
#include <QGroupBox>
#include <QtTest>

#include "appearance/gui/FinestreSagomate.h"
#include "appearance/gui/Orologio.h"
#include "appearance/gui/frmAbout.h"
#include "appearance/gui/frmOptions.h"
#include "appearance/gui/frmSfondoTiled.h"
#include "appearance/gui/frm_sfondi.h"
#include "editor/gui/frmeditor.h"
#include "geo/gui/frmBearingCalc.h"
#include "mainwindow/gui/frmGuida.h"
#include "mainwindow/gui/frmMain.h"
#include "qsobook/gui/frmOMInQSO.h"
#include "records/Dettaglio.h"
#include "records/gui/frmDataGrid.h"
#include "records/gui/frmDettaglio.h"
#include "records/gui/frmEtichette.h"
#include "search/gui/XInput.h"
#include "search/gui/frmAdvSearch.h"
#include "startup/Modulo1.h"
#include "mainwindow/gui/frmSplash.h"
#include "startup/gui/frm_Wait.h"
#include "stats/gui/frmStatistiche.h"
#include "stats/gui/frmStatistichePart.h"
#include "support/Supporto.h"
#include "update/gui/frmAggiornaDB.h"

using namespace vel;
using namespace vel::gui;

namespace {

// The Alt+letter of a caption ("Esporta A&DIF" -> 'D'), 0 without one ("&&" is a plain '&').
QChar mnemonico(const QString &testo)
{
    // The loop stops one character short of the end, so a trailing '&' with nothing after it gives
    // no mnemonic ("Salva&" returns a null QChar). The first single '&' decides the letter.
    for (int i = 0; i + 1 < testo.size(); ++i) {
        if (testo.at(i) != QLatin1Char('&'))
            continue;
        // An escaped "&&" is skipped in full. "A&&B" gives no mnemonic, while "&&&X" skips the
        // pair at 0–1 and then returns 'X' from the '&' at 2.
        if (testo.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        // Upper-cased so that captions "&d" and "&D" land under one key in the map and count as a
        // clash.
        return testo.at(i + 1).toUpper();
    }
    return QChar();
}

// Buttons (and titled boxes) of the window shown now, by mnemonic; the letters taken twice.
QStringList doppi(QWidget *finestra)
{
    // QMap keeps the letters sorted, so the failure message lists clashes in letter order and
    // reads the same on every run.
    QMap<QChar, QStringList> perLettera;
    // findChildren searches the whole tree, so buttons inside group boxes, frames or tab pages are
    // checked against each other, not only against their siblings.
    for (QWidget *w : finestra->findChildren<QWidget *>()) {
        QString testo;
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            testo = b->text();
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            testo = g->title();
        else
            continue;
        const QChar m = mnemonico(testo);
        // isVisibleTo answers relative to the window even though the window is never shown.
        // Controls the window's own setup hides are left out, while those that would appear are
        // kept.
        if (!m.isNull() && w->isVisibleTo(finestra))
            perLettera[m] << testo;
    }
    // Each entry joins the captions sharing one letter, e.g. "&Salva / &Stampa" for 'S'.
    QStringList risultato;
    for (auto it = perLettera.cbegin(); it != perLettera.cend(); ++it)
        if (it.value().size() > 1)
            risultato << it.value().join(QStringLiteral(" / "));
    return risultato;
}

} // namespace

// Builds each window with the state given by its data row and fails if doppi finds any clash in
// what that state shows.
class TestMnemonici : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ArchivioProva> m_archivio;
    std::unique_ptr<test::RegistroMessaggi> m_messaggi;

private slots:
    void initTestCase()
    {
        // Created once before the first row and kept until the end, so every window built in the
        // rows finds the same test archive.
        m_archivio = std::make_unique<test::ArchivioProva>(20);
        m_messaggi = std::make_unique<test::RegistroMessaggi>();
    }

    void cleanupTestCase()
    {
        // Released in the reverse order of their creation.
        m_messaggi.reset();
        m_archivio.reset();
    }

    // The row name is the class name, optionally followed by words. The frmDettaglio rows carry
    // the activity as the second word, and a third word turns on user creation.
    void nessunMnemonicoDoppio_data()
    {
        QTest::addColumn<QString>("finestra");
        for (const char *n : {"frmSplash", "frm_Wait", "frmMain", "frmSfondoTiled", "frmLogo", "frmAbout", "frmOptions",
                              "frm_sfondi", "Orologio", "frmCalendario", "frmGuida", "XInput", "frmAdvSearch",
                              "frmDataGrid", "frmDettaglio Visualizza", "frmDettaglio Inserisci",
                              "frmDettaglio Inserisci creazione", "frmDettaglio Aggiorna", "frmDettaglio Elimina",
                              "frmEtichette", "frmOMInQSO", "frmBearingCalc", "frmStatistiche", "frmStatistichePart",
                              "frmAggiornaDB", "frmeditor"})
            QTest::newRow(n) << QString::fromLatin1(n);
    }
    void nessunMnemonicoDoppio()
    {
        QFETCH(QString, finestra);
        // "frmDettaglio Inserisci creazione" splits into three parts, and the first always picks
        // the branch.
        const QStringList p = finestra.split(QLatin1Char(' '));
        const QString &classe = p.first();
        // Declared before w so that it is destroyed after it. The child w is deleted first and
        // leaves its parent, and the parent then has nothing left to delete twice.
        std::unique_ptr<QWidget> principale;
        std::unique_ptr<QWidget> w;
        if (classe == QLatin1String("frmSplash"))
            w.reset(new frmSplash);
        else if (classe == QLatin1String("frmMain"))
            w.reset(new frmMain);
        else if (classe == QLatin1String("frmSfondoTiled") || classe == QLatin1String("frmLogo")) {
            // frmSfondoTiled and frmLogo are built on a parent widget, which this plain QWidget
            // provides.
            principale.reset(new QWidget);
            if (classe == QLatin1String("frmLogo"))
                w.reset(new frmLogo(principale.get()));
            else
                w.reset(new frmSfondoTiled(principale.get()));
        } else if (classe == QLatin1String("frmAbout"))
            w.reset(new frmAbout);
        else if (classe == QLatin1String("frmOptions"))
            w.reset(new frmOptions);
        else if (classe == QLatin1String("frm_sfondi"))
            w.reset(new frm_sfondi);
        else if (classe == QLatin1String("Orologio"))
            w.reset(new Orologio);
        else if (classe == QLatin1String("frmCalendario"))
            w.reset(new frmCalendario);
        else if (classe == QLatin1String("frmGuida"))
            w.reset(new frmGuida(QString()));
        else if (classe == QLatin1String("XInput"))
            w.reset(new XInput);
        else if (classe == QLatin1String("frmAdvSearch"))
            w.reset(new frmAdvSearch);
        else if (classe == QLatin1String("frmDataGrid"))
            w.reset(new frmDataGrid);
        else if (classe == QLatin1String("frmDettaglio")) {
            auto *d = new frmDettaglio;
            // True only when a third word is present, i.e. only for the "Inserisci creazione" row.
            d->CreaUtente(p.size() > 2);
            d->ImpostaAttivita(p.at(1));
            w.reset(d);
        } else if (classe == QLatin1String("frmEtichette"))
            w.reset(new frmEtichette(10, 0));
        else if (classe == QLatin1String("frmOMInQSO"))
            w.reset(new frmOMInQSO);
        else if (classe == QLatin1String("frmBearingCalc"))
            w.reset(new frmBearingCalc);
        else if (classe == QLatin1String("frmStatistiche"))
            w.reset(new frmStatistiche);
        else if (classe == QLatin1String("frmStatistichePart"))
            w.reset(new frmStatistichePart);
        else if (classe == QLatin1String("frmAggiornaDB"))
            w.reset(new frmAggiornaDB);
        else if (classe == QLatin1String("frmeditor"))
            w.reset(new frmeditor);
        // the wait window is one for the whole program
        QWidget *f = classe == QLatin1String("frm_Wait") ? frm_Wait::istanza() : w.get();
        // f is null for a name that matches no branch, so the failure names the class instead of
        // crashing in doppi. frm_Wait has no branch and is taken from istanza() above.
        QVERIFY2(f, qPrintable(classe));
        const QStringList trovati = doppi(f);
        // On failure, the message lists every clash, separated by "; ".
        QVERIFY2(trovati.isEmpty(), qPrintable(trovati.join(QStringLiteral("; "))));
    }
};

// QTEST_MAIN sets up the application object the widgets need before the slots run.
QTEST_MAIN(TestMnemonici)
#include "test_mnemonici.moc"

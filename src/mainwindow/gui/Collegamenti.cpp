#include "mainwindow/gui/Collegamenti.h"

#include <QFont>
#include <QLabel>
#include <QMdiArea>

#include "geo/gui/frmBearingCalc.h"
#include "mainwindow/gui/frmMain.h"
#include "search/gui/Selezione.h"
#include "search/gui/frmAdvSearch.h"
#include "startup/Modulo1.h"
#include "update/Scompatta.h"
#include "update/gui/frmAggiornaDB.h"

namespace vel::gui {
namespace {

// ---- placeholders of the windows still to come -----------------------------------------------
// Each does nothing yet; the window that takes its place is named beside it.

void DettaglioInserimentoInAttesa() {}        // frmDettaglio "Maschera di inserimento"
void RegistraUtenteInAttesa() {}              // current operator registration
void CambiaUtenteInAttesa() {}                // "Cambia utente"
void VisualizzaUtenteInAttesa() {}            // the operator's record in frmDettaglio
void OMInQSOInAttesa() {}                     // frmOMInQSO
void StatisticheInAttesa() {}                 // frmStatistiche
void StatisticheCurioseInAttesa() {}          // frmStatistichePart
void OpzioniInAttesa() {}                     // frmOptions
void InformazioniInAttesa() {}                // frmAbout
void NuovoDocumentoInAttesa() {}              // frmeditor
void SfondoTiledInAttesa() {}                 // frmSfondoTiled
void RidisegnaSfondoInAttesa() {}
void AdattaSfondoInAttesa(QSize) {}
void SceltaSfondiInAttesa() {}                // frm_sfondi
void CalendarioInAttesa() {}                  // frmCalendario
void FusiOrariInAttesa() {}                   // time-zone menu and clock

// The background set has 29 pictures.
int NumeroSfondiInAttesa() { return 29; }

// Stand-ins for the shaped logo windows: small badges the main window can slide and park.
QWidget *badge(frmMain *principale, const QString &testo, const QColor &colore)
{
    if (!principale || !principale->mdiArea())
        return nullptr;
    auto *l = new QLabel(testo, principale->mdiArea()->viewport());
    QFont f = l->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("QLabel { color: white; background: %1; border: 2px solid #202040;"
                                    " border-radius: 6px; padding: 2px 8px; }")
                         .arg(colore.name()));
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->adjustSize();
    return l;
}

QWidget *LogoInAttesa(frmMain *principale)
{
    return badge(principale, QStringLiteral("ORSALIND"), QColor(40, 70, 140));
}

QWidget *I0QQQInAttesa(frmMain *principale)
{
    return badge(principale, QStringLiteral("I0QQQ"), QColor(140, 40, 40));
}

} // namespace

Collegamenti collegamentiPredefiniti()
{
    Collegamenti c;
    c.CercaPer = vel::gui::CercaPer;
    c.MostraRicercaAvanzata = MostraRicercaAvanzata;
    c.ApriDettaglioInserimento = DettaglioInserimentoInAttesa;
    c.RegistraUtente = RegistraUtenteInAttesa;
    c.CambiaUtente = CambiaUtenteInAttesa;
    c.VisualizzaOMperNOMINATIVO = VisualizzaUtenteInAttesa;
    c.ApriBearingCalc = ApriBearingCalc;
    c.ApriOMInQSO = OMInQSOInAttesa;
    c.MostraStatistiche = StatisticheInAttesa;
    c.MostraStatisticheCuriose = StatisticheCurioseInAttesa;
    c.MostraOpzioni = OpzioniInAttesa;
    c.MostraInformazioni = InformazioniInAttesa;
    c.NuovoDocumento = NuovoDocumentoInAttesa;
    c.ApriAggiornaDB = ApriAggiornaDB;
    c.CompattaDatabase = vel::CompattaDatabase;
    c.ScompattaAggiornamento = vel::ScompattaAggiornamento;
    c.NumeroSfondi = NumeroSfondiInAttesa;
    c.MostraSfondoTiled = SfondoTiledInAttesa;
    c.RidisegnaSfondo = RidisegnaSfondoInAttesa;
    c.AdattaSfondo = AdattaSfondoInAttesa;
    c.MostraSceltaSfondi = SceltaSfondiInAttesa;
    c.CreaLogo = LogoInAttesa;
    c.CreaI0QQQ = I0QQQInAttesa;
    c.MostraCalendario = CalendarioInAttesa;
    c.MostraFusiOrari = FusiOrariInAttesa;
    return c;
}

Collegamenti &collegamenti()
{
    static Collegamenti tabella = collegamentiPredefiniti();
    return tabella;
}

} // namespace vel::gui

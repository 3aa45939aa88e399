/*
 * Shows the particular statistics stored in the archive as a pick list; choosing one runs its SQL
 * under a wait window that can be cancelled, then shows the resulting recordset in a table, a bar
 * chart of it beside the table, and enables export to CSV. The recordset reaches the table through
 * a SorgenteDati wrapped by ModelloRecordset, and is kept in rsStatistica for export and for
 * re-fitting columns on resize. UltimaScelta holds the description of the statistic on screen, and
 * m_ripristino silences the selection handler while the list is set back. RiempiCombo must succeed
 * before the window is shown and Inizializza runs after; the window switches between two heights,
 * closed and open.
 */
#include "stats/gui/frmStatistichePart.h"

#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStyle>
#include <QTableView>
#include <algorithm>
#include <climits>

#include "appearance/gui/Immagini.h"
#include "appearance/gui/frmSfondoTiled.h"
#include "platform/Formato.h"
#include "platform/Messaggi.h"
#include "platform/gui/AreaFinestre.h"
#include "platform/gui/MultiControl.h"
#include "records/ModelloRecordset.h"
#include "archive/SorgenteDati.h"
#include "records/gui/FinestraFiglia.h"
#include "startup/Modulo1.h"
#include "stats/Statistiche.h"
#include "stats/gui/Grafici.h"

namespace vel::gui {
namespace {

constexpr int SfondoFinestra = 4;
constexpr int LarghezzaFinestra = 14400;   // twips
// Upper bound of the grid width; resizeEvent uses the smaller of this and (w - 360) / 2 + 1000, so
// at w = 14400 twips that is min(7500, 8020) = 7500, and at w = 12000 it is 6820.
constexpr int LarghezzaGriglia = 7500;
constexpr int AltezzaGriglia = 4530;
// title bar and borders the heights above include
constexpr int CorniceFinestra = 390;

} // namespace

// The list is read before anything is shown, so when there are no statistics, or an engine error
// occurs, the widget is destroyed unseen and the user gets the information message.
void MostraStatisticheCuriose()
{
    auto *f = new frmStatistichePart();
    if (!f->RiempiCombo()) {
        delete f;
        MsgBox(QStringLiteral("Nessuna statistica particolare presente in archivio."), int{vbOKOnly} | vbInformation);
        return;
    }
    // The inner height subtracts CorniceFinestra in the same way impostaAltezza does, so the
    // window opens with only the pick list visible.
    MostraNellArea(f, QSize(daTwips(LarghezzaFinestra), daTwips(frmStatistichePart::AltezzaChiusa - CorniceFinestra)));
    // Runs after MostraNellArea so that parentWidget() can already be the sub-window the form was
    // placed in.
    f->Inizializza();
}

// The grid and chart start hidden and export starts disabled; all three stay that way until Scelta
// shows a first result.
frmStatistichePart::frmStatistichePart(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmStatistichePart"));
    setWindowTitle(QStringLiteral("Statistiche Particolari"));

    ctlMultiControl1 = new MultiControl(this);
    ctlMultiControl1->setObjectName(QStringLiteral("ctlMultiControl1"));
    ctlMultiControl1->setCaption(QStringLiteral("Statistica"));
    ctlMultiControl1->setLabelWidth(900);
    ctlMultiControl1->setControlType(MultiControl::ElencoUnaColonna);
    connect(ctlMultiControl1, &MultiControl::selectionChanged, this, &frmStatistichePart::Scelta);

    cmdEsporta = NuovoPulsante(QStringLiteral("cmdEsporta"), QStringLiteral("Esporta CSV"));
    cmdEsporta->setParent(this);
    cmdEsporta->setEnabled(false);
    connect(cmdEsporta, &QPushButton::clicked, this, &frmStatistichePart::cmdEsporta_Click);

    m_modello = new ModelloRecordset(this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(m_modello);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Row height is the font height plus 4 pixels of padding.
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 4);
    DBGrid1->hide();

    Grafico = new GraficoBarre(this);
    Grafico->setObjectName(QStringLiteral("Grafico"));
    Grafico->hide();
}

// The model is a child widget and outlives this class's members until QWidget's destructor deletes
// the children, so its source is cleared first.
frmStatistichePart::~frmStatistichePart()
{
    m_modello->impostaSorgente(nullptr);
}

// TestiQry and DescrizioniQry are filled in parallel: entry i of one is the SQL for description i
// of the other, and the MultiControl receives them as values and texts.
bool frmStatistichePart::RiempiCombo()
{
    TestiQry.clear();
    DescrizioniQry.clear();
    try {
        for (const QueryStatistica &s : StatisticheParticolari(dbArchivio())) {
            TestiQry << s.sql;
            DescrizioniQry << s.descrizione;
        }
    } catch (const ErroreMotore &e) {
        MostraErroreMotore(e);
        return false;
    }
    ctlMultiControl1->setItemValues(TestiQry);
    ctlMultiControl1->setItemTexts(DescrizioniQry);
    // With no last choice, the first selection always counts as new.
    UltimaScelta.clear();
    impostaAltezza(AltezzaChiusa);
    return !TestiQry.isEmpty();
}

// Goes through the sub-window when there is one, then reapplies the height that matches whether
// the grid is shown.
void frmStatistichePart::Inizializza()
{
    if (auto *sotto = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sotto->showNormal();
    else
        showNormal();
    impostaAltezza(DBGrid1->isHidden() ? AltezzaChiusa : AltezzaAperta);
    ctlMultiControl1->SetFocus();
}

// The twips include the frame; the sub-window keeps its own decoration height (its height minus
// the widget's) and gets the new inner height added to it. For example, AltezzaAperta gives an
// inner 5790 - 390 = 5400 twips.
void frmStatistichePart::impostaAltezza(int twips)
{
    const int interna = daTwips(twips - CorniceFinestra);
    if (auto *sotto = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        sotto->resize(sotto->width(), sotto->height() - height() + interna);
        // grown, still wholly inside what shows of the area
        PortaNellArea(sotto);
    } else {
        resize(width(), interna);
    }
}

// Runs on every selection change of the list; it either shows a new result or puts the list back
// on the statistic already shown.
void frmStatistichePart::Scelta()
{
    // Set while the list is moved back below, so that selection change does not start another
    // query.
    if (m_ripristino)
        return;
    const QString sql = ctlMultiControl1->value();
    const QString descrizione = ctlMultiControl1->text();
    // a repeated choice of the same statistic does nothing
    if (descrizione == UltimaScelta || sql.isEmpty())
        return;
    std::shared_ptr<Recordset> rs;
    // The wait window closes when this block ends. An engine error raised after the user cancelled
    // leaves errore empty, so cancelling gives no message.
    QString errore;   // for the user; stays empty when the user stopped the query
    {
        // the wait window, with "Annulla", goes however the query ends
        AttesaAnnullabile attesa;
        try {
            // The callback returns true, asking the query to stop, once the wait window reports it
            // should not continue.
            rs = ApriStatistica(dbArchivio(), sql, [&attesa] { return !attesa.prosegui(); });
        } catch (const ErroreMotore &e) {
            if (!attesa.annullata())
                errore = MessaggioErroreStatistica(descrizione, e);
        } catch (const std::bad_alloc &) {
            errore = QStringLiteral("Impossibile calcolare la statistica \"%1\": memoria insufficiente.").arg(descrizione);
        }
    }
    // A null rs means failure or cancellation; the grid keeps its previous result.
    if (!rs) {
        if (!errore.isEmpty())
            MsgBox(errore, int{vbOKOnly} | vbCritical);
        // the list goes back to what the grid shows, so the same one can be chosen again
        m_ripristino = true;
        // indexOf gives -1 when no statistic has been shown yet, and that index is passed on as it
        // is.
        ctlMultiControl1->setSelectedIndex(static_cast<int>(DescrizioniQry.indexOf(UltimaScelta)));
        m_ripristino = false;
        return;
    }
    // State changes only on success: UltimaScelta and rsStatistica always describe the recordset
    // in the grid.
    UltimaScelta = descrizione;
    rsStatistica = rs;
    m_data1 = std::make_shared<SorgenteDati>(rs);
    m_modello->impostaSorgente(m_data1);
    Grafico->impostaDati(DatiGrafico(*rs), descrizione);
    impostaAltezza(AltezzaAperta);
    DBGrid1->show();
    Grafico->show();
    cmdEsporta->setEnabled(true);
    // Runs after the new source is set, so columnCount reflects the new recordset.
    ImpostaColonne();
    // The warning about a truncated result comes after the result is already on screen.
    if (rs->troncato())
        MsgBox(MessaggioLimiteStatistica(descrizione, *rs), int{vbOKOnly} | vbExclamation);
}

// Worked example: widths 300, 200 and 100 against 450 available total 600; the cap falls from 300
// to 175, where 175 + 175 + 100 = 450, so the first two columns become 175 and the third keeps
// 100.
void frmStatistichePart::ImpostaColonne()
{
    const int colonne = m_modello->columnCount();
    if (colonne == 0)
        return;
    // each column as wide as its caption and its texts (the first rows), then the widest ones
    // narrowed until they all fit the grid
    DBGrid1->resizeColumnsToContents();
    // Subtracts both frame sides, the row header and a scroll bar's width, which is reserved
    // whether or not a scroll bar is shown.
    const int disponibile = DBGrid1->width() - 2 * DBGrid1->frameWidth() - DBGrid1->verticalHeader()->sizeHint().width()
        - DBGrid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, DBGrid1);
    std::vector<int> larghezze;
    for (int c = 0; c < colonne; ++c)
        larghezze.push_back(DBGrid1->columnWidth(c));
    const auto totale = [&larghezze](int tetto) {
        int t = 0;
        for (int l : larghezze)
            t += std::min(l, tetto);
        return t;
    };
    // When every column already fits, the content widths are kept.
    if (totale(INT_MAX) <= disponibile)
        return;
    // the largest cap under which they fit, never below a few characters
    const int minimo = DBGrid1->fontMetrics().horizontalAdvance(QStringLiteral("XXXXXX"));
    int tetto = *std::max_element(larghezze.begin(), larghezze.end());
    // The cap drops one pixel at a time and stops at the minimum, where the total can still exceed
    // the space available.
    while (tetto > minimo && totale(tetto) > disponibile)
        --tetto;
    for (int c = 0; c < colonne; ++c)
        if (larghezze[static_cast<size_t>(c)] > tetto)
            DBGrid1->setColumnWidth(c, tetto);
}

// Lays out in twips with 120 margins: the list fills the top row except the 1500-wide button at
// the right, and the grid and chart share one row of fixed height below it.
void frmStatistichePart::resizeEvent(QResizeEvent *)
{
    const int w = inTwips(width());
    const int pulsante = 1500;
    ctlMultiControl1->setGeometry(daTwips(120), daTwips(120), daTwips(w - 240 - pulsante - 120),
                                  ctlMultiControl1->sizeHint().height());
    cmdEsporta->setGeometry(daTwips(w - 120 - pulsante), daTwips(120), daTwips(pulsante),
                            ctlMultiControl1->sizeHint().height());
    // The top of the grid row is the list's height plus its top margin and a 120 gap.
    const int top = inTwips(ctlMultiControl1->height()) + 240;
    const int griglia = std::min(LarghezzaGriglia, (w - 360) / 2 + 1000);
    const QSize prima = DBGrid1->size();
    DBGrid1->setGeometry(daTwips(120), daTwips(top), daTwips(griglia), daTwips(AltezzaGriglia));
    // The chart starts 120 after the grid and gets w - 360 - griglia, so it ends 120 from the
    // right edge.
    Grafico->setGeometry(daTwips(240 + griglia), daTwips(top), daTwips(w - 360 - griglia), daTwips(AltezzaGriglia));
    // Columns are fitted again only when a statistic is shown and the grid's size has really
    // changed.
    if (rsStatistica && DBGrid1->size() != prima)
        ImpostaColonne();
}

void frmStatistichePart::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Tiles the background image over the whole widget on every paint.
    Tile(p, Immagini::istanza().picBackground(SfondoFinestra), rect());
}

bool frmStatistichePart::EsportaCsv(const QString &percorso)
{
    if (!rsStatistica)
        return false;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // export leaves any existing file as it was.
    QSaveFile file(percorso);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(CsvStatistica(*rsStatistica));
        if (file.commit())
            return true;
    }
    MsgBox(QStringLiteral("Impossibile scrivere il file %1:\r%2").arg(QDir::toNativeSeparators(percorso), file.errorString()),
           int{vbOKOnly} | vbCritical);
    return false;
}

void frmStatistichePart::cmdEsporta_Click()
{
    // The default file name is the description with every run of characters other than letters or
    // digits turned into one underscore, e.g. "Soci per provincia" gives "Soci_per_provincia.csv".
    QString nome = UltimaScelta;
    nome.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
    const QString percorso = QFileDialog::getSaveFileName(this, QStringLiteral("Esporta CSV"), nome + QStringLiteral(".csv"),
                                                          QStringLiteral("File CSV (*.csv);;Tutti i file (*)"));
    // A cancelled dialog returns an empty path, and nothing is written.
    if (!percorso.isEmpty())
        EsportaCsv(percorso);
}

} // namespace vel::gui

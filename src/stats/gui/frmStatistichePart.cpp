#include "stats/gui/frmStatistichePart.h"

#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTableView>

#include "appearance/gui/Immagini.h"
#include "appearance/gui/frmSfondoTiled.h"
#include "platform/Formato.h"
#include "platform/Messaggi.h"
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
constexpr int LarghezzaGriglia = 7500;
constexpr int AltezzaGriglia = 4530;
// title bar and borders the heights above include
constexpr int CorniceFinestra = 390;

} // namespace

void MostraStatisticheCuriose()
{
    auto *f = new frmStatistichePart();
    if (!f->RiempiCombo()) {
        delete f;
        MsgBox(QStringLiteral("Nessuna statistica particolare presente in archivio."), int{vbOKOnly} | vbInformation);
        return;
    }
    MostraNellArea(f, QSize(daTwips(LarghezzaFinestra), daTwips(frmStatistichePart::AltezzaChiusa - CorniceFinestra)));
    f->Inizializza();
}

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
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 4);
    DBGrid1->hide();

    Grafico = new GraficoBarre(this);
    Grafico->setObjectName(QStringLiteral("Grafico"));
    Grafico->hide();
}

frmStatistichePart::~frmStatistichePart()
{
    m_modello->impostaSorgente(nullptr);
}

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
    UltimaScelta.clear();
    impostaAltezza(AltezzaChiusa);
    return !TestiQry.isEmpty();
}

void frmStatistichePart::Inizializza()
{
    if (auto *sotto = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        sotto->showNormal();
        // wholly inside the area when it fits there
        if (QWidget *area = sotto->parentWidget(); area && sotto->geometry().right() >= area->width())
            sotto->move(qMax(0, area->width() - sotto->width()), sotto->y());
    } else {
        showNormal();
    }
    impostaAltezza(DBGrid1->isHidden() ? AltezzaChiusa : AltezzaAperta);
    ctlMultiControl1->SetFocus();
}

void frmStatistichePart::impostaAltezza(int twips)
{
    const int interna = daTwips(twips - CorniceFinestra);
    if (auto *sotto = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sotto->resize(sotto->width(), sotto->height() - height() + interna);
    else
        resize(width(), interna);
}

void frmStatistichePart::Scelta()
{
    if (m_ripristino)
        return;
    const QString sql = ctlMultiControl1->value();
    const QString descrizione = ctlMultiControl1->text();
    // a repeated choice of the same statistic does nothing
    if (descrizione == UltimaScelta || sql.isEmpty())
        return;
    MostraAttesa(true);
    std::shared_ptr<Recordset> rs;
    try {
        rs = ApriStatistica(dbArchivio(), sql);
    } catch (const ErroreMotore &e) {
        MostraAttesa(false);
        MsgBox(MessaggioErroreStatistica(descrizione, e), int{vbOKOnly} | vbCritical);
        // the list goes back to what the grid shows, so the same one can be chosen again
        m_ripristino = true;
        ctlMultiControl1->setSelectedIndex(static_cast<int>(DescrizioniQry.indexOf(UltimaScelta)));
        m_ripristino = false;
        return;
    }
    UltimaScelta = descrizione;
    rsStatistica = rs;
    m_data1 = std::make_shared<SorgenteDati>(rs);
    m_modello->impostaSorgente(m_data1);
    Grafico->impostaDati(DatiGrafico(*rs), descrizione);
    impostaAltezza(AltezzaAperta);
    DBGrid1->show();
    Grafico->show();
    cmdEsporta->setEnabled(true);
    ImpostaColonne();
    MostraAttesa(false);
}

void frmStatistichePart::ImpostaColonne()
{
    const int colonne = m_modello->columnCount();
    if (colonne > 0)
        DBGrid1->setColumnWidth(0, daTwips(4700));
    if (colonne > 1)
        DBGrid1->setColumnWidth(1, daTwips(1000));
}

void frmStatistichePart::resizeEvent(QResizeEvent *)
{
    const int w = inTwips(width());
    const int pulsante = 1500;
    ctlMultiControl1->setGeometry(daTwips(120), daTwips(120), daTwips(w - 240 - pulsante - 120),
                                  ctlMultiControl1->sizeHint().height());
    cmdEsporta->setGeometry(daTwips(w - 120 - pulsante), daTwips(120), daTwips(pulsante),
                            ctlMultiControl1->sizeHint().height());
    const int top = inTwips(ctlMultiControl1->height()) + 240;
    const int griglia = std::min(LarghezzaGriglia, (w - 360) / 2 + 1000);
    DBGrid1->setGeometry(daTwips(120), daTwips(top), daTwips(griglia), daTwips(AltezzaGriglia));
    Grafico->setGeometry(daTwips(240 + griglia), daTwips(top), daTwips(w - 360 - griglia), daTwips(AltezzaGriglia));
}

void frmStatistichePart::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Tile(p, Immagini::istanza().picBackground(SfondoFinestra), rect());
}

bool frmStatistichePart::EsportaCsv(const QString &percorso)
{
    if (!rsStatistica)
        return false;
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
    QString nome = UltimaScelta;
    nome.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
    const QString percorso = QFileDialog::getSaveFileName(this, QStringLiteral("Esporta CSV"), nome + QStringLiteral(".csv"),
                                                          QStringLiteral("File CSV (*.csv);;Tutti i file (*)"));
    if (!percorso.isEmpty())
        EsportaCsv(percorso);
}

} // namespace vel::gui

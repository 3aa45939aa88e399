/*
 * The update window: it picks an update folder, counts the folder's operations, runs the import
 * and shows its progress, counters and imported rows. ApriAggiornaDB keeps at most one window
 * alive through g_finestra and calls Form_Load, which shows the last update month, sets which
 * controls are enabled, sizes the window and fills the folder list. Choosing a folder reruns
 * AbilitaDisabilita, which counts the operations with TotaleOperazioni; cmdAggiorna_Click then
 * runs EseguiAggiornamento with this window as the VistaAggiornamento. Those callbacks only store
 * values and queue rows, and mostraAvanzamento paints them at most every 40 ms, letting the window
 * repaint while user input stays excluded.
 */
#include "update/gui/frmAggiornaDB.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <algorithm>

#include "platform/gui/FinestraPrincipale.h"
#include "platform/Formato.h"
#include "platform/Messaggi.h"
#include "platform/gui/MultiControl.h"
#include "startup/Modulo1.h"

namespace vel::gui {

// ---- grid ----------------------------------------------------------------------------------

namespace {
// A grid column: its heading text and its width in twips.
struct ColonnaGriglia {
    const char *titolo;
    int larghezza;   // twips
};
// Thirteen columns in the order of the cells aggiungiRiga receives: the record number, the
// station's fields, then the e-mail address.
const ColonnaGriglia ColonneGriglia[] = {
    {"N°", 550},        {"Cognome", 1500}, {"Nome", 1500},   {"Sigla", 800},      {"Telefono", 1000},
    {"Indirizzo", 2300}, {"C.A.P.", 600},   {"Città", 1900},  {"Pr", 400},         {"Precedente", 800},
    {"Locator", 800},   {"BBS", 800},      {"E-Mail", 1800},
};
// Derived from the array, so headerData, prepara and PreparaGriglia all follow any column added
// here.
constexpr int NumeroColonne = sizeof(ColonneGriglia) / sizeof(ColonneGriglia[0]);

// Width of the window (twips); the height follows the grid's check box.
constexpr int LarghezzaTwips = 10200;

// Interval between two repaints of the progress while an import runs.
constexpr qint64 IntervalloAvanzamentoMs = 40;

// Weak pointer: it turns null once the window is deleted on close, so the next ApriAggiornaDB
// builds a fresh window.
QPointer<frmAggiornaDB> g_finestra;

// Lets the window repaint while the import runs, without taking any click or key meanwhile:
// the import's transaction is open on the archive, and nothing else may write to it (or close
// it) until the import ends.
void RidisegnaDuranteImportazione()
{
    // Paint events and timers are still dispatched; mouse and key events are held back rather than
    // handled.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
} // namespace

// The imported records: heading row as the header, then one row per record.
class ModelloGrigliaAggiornamento : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // A flat table: any valid parent has no child rows.
    int rowCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : static_cast<int>(m_righe.size()); }
    int columnCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : m_colonne; }
    QVariant data(const QModelIndex &i, int ruolo) const override
    {
        // A value wider than its column shows whole in the tooltip.
        if (!i.isValid() || (ruolo != Qt::DisplayRole && ruolo != Qt::ToolTipRole))
            return {};
        // A row with fewer cells than columns shows the missing cells empty.
        const QStringList &r = m_righe.at(i.row());
        return i.column() < r.size() ? r.at(i.column()) : QString();
    }
    QVariant headerData(int sezione, Qt::Orientation o, int ruolo) const override
    {
        // Only horizontal display headings come from ColonneGriglia, and only within m_colonne;
        // everything else falls back to the base class.
        if (o == Qt::Horizontal && ruolo == Qt::DisplayRole && sezione >= 0 && sezione < m_colonne)
            return QString::fromUtf8(ColonneGriglia[sezione].titolo);
        return QAbstractTableModel::headerData(sezione, o, ruolo);
    }
    // The 13 columns and their headings; the rows stay.
    void prepara()
    {
        // m_colonne starts at 0, so the grid has no columns until the first call; later calls skip
        // the reset and the view keeps its state.
        if (m_colonne == NumeroColonne)
            return;
        beginResetModel();
        m_colonne = NumeroColonne;
        endResetModel();
    }
    void svuota()
    {
        // Shown and queued rows go in a single reset, so rows queued but not yet flushed are
        // dropped too.
        beginResetModel();
        m_righe.clear();
        m_inAttesa.clear();
        endResetModel();
    }
    // Queued only: the view sees nothing until scarica.
    void accoda(const QStringList &riga) { m_inAttesa.append(riga); }
    void scarica()
    {
        // An empty queue would ask for a last row before the first one.
        if (m_inAttesa.isEmpty())
            return;
        const int primo = static_cast<int>(m_righe.size());
        // One insertion for the whole batch: with 3 rows shown and 5 queued, rows 3 to 7 are
        // announced.
        beginInsertRows({}, primo, primo + static_cast<int>(m_inAttesa.size()) - 1);
        m_righe += m_inAttesa;
        m_inAttesa.clear();
        endInsertRows();
    }

private:
    int m_colonne = 0;
    QVector<QStringList> m_righe;
    QVector<QStringList> m_inAttesa;
};

// ---- opening -------------------------------------------------------------------------------

void ApriAggiornaDB()
{
    if (g_finestra) {
        // A second call only restores and activates the existing window, inside the MDI area or as
        // a top-level window.
        if (auto *sub = qobject_cast<QMdiSubWindow *>(g_finestra->parentWidget())) {
            sub->showNormal();
            sub->mdiArea()->setActiveSubWindow(sub);
        } else {
            g_finestra->showNormal();
            g_finestra->raise();
            g_finestra->activateWindow();
        }
        return;
    }
    auto *f = new frmAggiornaDB();
    // Deleted on close, which clears g_finestra; the subwindow gets the same attribute so it goes
    // with it.
    f->setAttribute(Qt::WA_DeleteOnClose);
    g_finestra = f;
    if (FinestraPrincipale *m = principale()) {
        QMdiSubWindow *sub = m->mdiArea()->addSubWindow(f);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        // Only the width is set here; the height comes from impostaAltezza, reached through
        // Form_Load and VisualizzaDati.
        sub->resize(daTwips(LarghezzaTwips), sub->height());
        f->Form_Load();
        sub->show();
    } else {
        // Without a main window, Form_Load runs before show, so impostaAltezza uses the style's
        // frame guess until showEvent applies it again.
        f->Form_Load();
        f->show();
    }
}

// ---- window --------------------------------------------------------------------------------

frmAggiornaDB::frmAggiornaDB(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Aggiornamento Database VELMORIN"));

    SSPanData = new QLabel(this);
    SSPanData->setObjectName(QStringLiteral("SSPanData"));
    SSPanData->setFrameStyle(QFrame::Panel | QFrame::Raised);
    SSPanData->setLineWidth(2);
    SSPanData->setAlignment(Qt::AlignCenter);
    QFont grassetto = SSPanData->font();
    grassetto.setBold(true);
    // The date panel uses a bold font 15% larger than the default.
    grassetto.setPointSizeF(grassetto.pointSizeF() * 1.15);
    SSPanData->setFont(grassetto);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    // Frame1 keeps this fixed height; its width is set in resizeEvent.
    Frame1->resize(Frame1->width(), daTwips(1950));

    MultiC1 = new MultiControl(Frame1);
    MultiC1->setObjectName(QStringLiteral("MultiC1"));
    MultiC1->setCaption(QStringLiteral("Aggiornamenti disponibili :"));
    MultiC1->setLabelWidth(3000);
    MultiC1->setControlType(MultiControl::ElencoUnaColonna);
    MultiC1->setText(QString());
    MultiC1->resize(daTwips(6400), daTwips(345));

    cmdAggiorna = new QPushButton(QStringLiteral("Aggiorna"), Frame1);
    cmdAggiorna->setObjectName(QStringLiteral("cmdAggiorna"));
    cmdAggiorna->resize(daTwips(1500), daTwips(375));

    PB1 = new QProgressBar(Frame1);
    PB1->setObjectName(QStringLiteral("PB1"));
    PB1->setTextVisible(false);
    PB1->setGeometry(daTwips(240), daTwips(720), daTwips(6400), daTwips(285));

    Label8 = new QLabel(QStringLiteral("0/0"), Frame1);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setGeometry(daTwips(6860), daTwips(720), daTwips(1800), daTwips(285));

    // The counter captions are padded with blanks to line up their colons in the window's
    // proportional font; the counts stand in a column of their own.
    const auto contatore = [&](QLabel *&titolo, QLabel *&valore, const QString &testo, const char *nomeT,
                               const char *nomeV, int top) {
        // Each caption starts at 240 twips and its count at 1500, on the same top, both inside
        // Frame1.
        titolo = new QLabel(testo, Frame1);
        titolo->setObjectName(QString::fromLatin1(nomeT));
        titolo->setGeometry(daTwips(240), daTwips(top), daTwips(1800), daTwips(255));
        valore = new QLabel(QStringLiteral("0"), Frame1);
        valore->setObjectName(QString::fromLatin1(nomeV));
        valore->setGeometry(daTwips(1500), daTwips(top), daTwips(1500), daTwips(255));
    };
    contatore(lblA, lblAggiornati, QStringLiteral("Aggiornati : "), "lblA", "lblAggiornati", 1110);
    contatore(lblI, lblInseriti, QStringLiteral("Inseriti       : "), "lblI", "lblInseriti", 1365);
    contatore(lblE, lblEliminati, QStringLiteral("Eliminati    : "), "lblE", "lblEliminati", 1620);

    chkVisualizza = new QCheckBox(QStringLiteral("Visualizza Nominativi Aggiornati/Inseriti"), Frame1);
    chkVisualizza->setObjectName(QStringLiteral("chkVisualizza"));
    chkVisualizza->setGeometry(daTwips(4000), daTwips(1300), daTwips(4700), daTwips(285));

    m_griglia = new ModelloGrigliaAggiornamento(this);
    MSGr1 = new QTableView(this);
    MSGr1->setObjectName(QStringLiteral("MSGr1"));
    MSGr1->setModel(m_griglia);
    MSGr1->verticalHeader()->setVisible(false);
    MSGr1->verticalHeader()->setDefaultSectionSize(daTwips(255));
    MSGr1->horizontalHeader()->setHighlightSections(false);
    MSGr1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSGr1->setSelectionMode(QAbstractItemView::SingleSelection);
    MSGr1->setWordWrap(false);
    // The column widths are laid out for an 8-point font.
    QFont piccolo = MSGr1->font();
    piccolo.setPointSize(8);
    MSGr1->setFont(piccolo);
    MSGr1->horizontalHeader()->setFont(piccolo);

    connect(MultiC1, &MultiControl::selectionChanged, this, &frmAggiornaDB::MultiC1_SelectionChanged);
    connect(cmdAggiorna, &QPushButton::clicked, this, &frmAggiornaDB::cmdAggiorna_Click);
    // Toggling the check box shows or hides the grid and resizes the window.
    connect(chkVisualizza, &QCheckBox::toggled, this, [this] { VisualizzaDati(); });

    // 3000 twips is the height with the grid hidden.
    resize(daTwips(LarghezzaTwips), daTwips(3000));
}

frmAggiornaDB::~frmAggiornaDB() = default;

void frmAggiornaDB::Form_Load()
{
    // Cleared first so AbilitaDisabilita disables the import controls until a folder is chosen;
    // the folder list is filled last.
    CartellaScelta = false;
    VerificaAggiornamentiPrecedenti();
    AbilitaDisabilita();
    VisualizzaDati();
    TrovaFileAggiornamento();
}

void frmAggiornaDB::VerificaAggiornamentiPrecedenti()
{
    QString testo = QStringLiteral("Data Ultimo Aggiornamento : ");
    if (DataAggiornamento.isValid())
        testo += meseAnnoMaiuscolo(DataAggiornamento.month(), DataAggiornamento.year());
    else
        testo += QStringLiteral("Sconoscita");
    SSPanData->setText(testo);
}

void frmAggiornaDB::TrovaFileAggiornamento()
{
    const QVector<CartellaDisponibile> cartelle = TrovaCartelleAggiornamento(PercorsoCartellaAggiornamento());
    // With no folder found, a message appears and the list is not filled.
    if (cartelle.isEmpty()) {
        MsgBox(QStringLiteral("Files di aggiornamento non presenti!"), vbCritical);
        return;
    }
    ElencoCartelle.clear();
    QStringList testi;
    for (const CartellaDisponibile &c : cartelle) {
        // The item values are the folder paths, so MultiC1->value() is the path of the selected
        // folder; the texts show its month and year.
        ElencoCartelle.append(c.percorso);
        testi.append(meseAnnoMaiuscolo(c.data.month(), c.data.year()));
    }
    MultiC1->setItemValues(ElencoCartelle);
    MultiC1->setItemTexts(testi);
}

void frmAggiornaDB::MultiC1_SelectionChanged()
{
    // An empty value means no folder is selected.
    CartellaScelta = !MultiC1->value().isEmpty();
    AbilitaDisabilita();
}

void frmAggiornaDB::AbilitaDisabilita()
{
    QLabel *const contatori[] = {lblAggiornati, lblInseriti, lblEliminati};
    // With no folder, the button, captions, counters and progress are disabled; chkVisualizza is
    // not touched here.
    if (!CartellaScelta) {
        m_utilizzabile = false;
        for (QWidget *w : {static_cast<QWidget *>(cmdAggiorna), static_cast<QWidget *>(lblA), static_cast<QWidget *>(lblI),
                           static_cast<QWidget *>(lblE), static_cast<QWidget *>(Label8), static_cast<QWidget *>(PB1)})
            w->setEnabled(false);
        for (QLabel *l : contatori)
            l->setEnabled(false);
        return;
    }
    // The counters and the bar go back to zero before the new folder is counted.
    for (QLabel *l : contatori)
        l->setText(QStringLiteral("0"));
    PB1->setValue(PB1->minimum());

    // The total of operations: records of the update file plus rows of modem.dbf.
    QString motivo;
    int totale = 0;
    // An unusable folder yields an empty optional with its reason in motivo; an
    // ErroreAggiornamento raised while counting becomes the reason as well.
    if (const auto c = EsaminaCartella(MultiC1->value(), &motivo)) {
        try {
            totale = TotaleOperazioni(*c);
        } catch (const ErroreAggiornamento &e) {
            motivo = e.messaggio();
        }
    }
    // Usable only when no reason was given; on failure totale stays 0, so Label8 reads "0/0".
    m_utilizzabile = motivo.isEmpty();
    m_totaleCartella = totale;

    cmdAggiorna->setEnabled(m_utilizzabile);
    for (QLabel *l : {lblA, lblI, lblE})
        l->setEnabled(true);
    for (QLabel *l : contatori)
        l->setEnabled(true);
    Label8->setEnabled(true);
    Label8->setText(QStringLiteral("0/") + QString::number(totale));
    PB1->setEnabled(true);
    chkVisualizza->setEnabled(true);
    if (!m_utilizzabile)
        MsgBox(QStringLiteral("Aggiornamento non utilizzabile:") + QLatin1Char('\r') + motivo, vbCritical);
}

void frmAggiornaDB::impostaAltezza(int twips)
{
    // Kept so showEvent can apply it again once the real frame size is known.
    m_altezzaTwips = twips;
    const int esterna = daTwips(twips);
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        // In the MDI area the subwindow's height includes its own frame, so the twips are the
        // outer height.
        sub->resize(sub->width(), esterna);
        return;
    }
    // A top-level window: the height includes the title bar and the borders, known once the
    // window is on screen (until then, the style's guess).
    const int cornice = isVisible() ? frameGeometry().height() - geometry().height()
                                    : style()->pixelMetric(QStyle::PM_TitleBarHeight)
            + 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    // The client area is the outer height minus the frame: with 200 px asked and a 30 px frame,
    // the widget gets 170 px.
    resize(width(), esterna - cornice);
}

void frmAggiornaDB::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Only on the first show, when the real frame size becomes available.
    if (!m_mostrata) {
        m_mostrata = true;
        impostaAltezza(m_altezzaTwips);
    }
}

void frmAggiornaDB::VisualizzaDati()
{
    if (chkVisualizza->isChecked()) {
        // 6615 twips with the grid shown, 3000 without it.
        impostaAltezza(6615);
        MSGr1->setVisible(true);
        PreparaGriglia();
    } else {
        impostaAltezza(3000);
        MSGr1->setVisible(false);
    }
}

void frmAggiornaDB::preparaGriglia()
{
    // The engine's preparation: the rows are cleared, then columns and widths are set again.
    m_griglia->svuota();
    PreparaGriglia();
}

void frmAggiornaDB::PreparaGriglia()
{
    m_griglia->prepara();
    // Widths are set again on every call, undoing any column the user resized.
    for (int c = 0; c < NumeroColonne; ++c)
        MSGr1->setColumnWidth(c, daTwips(ColonneGriglia[c].larghezza));
    MSGr1->viewport()->update();
}

void frmAggiornaDB::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    const int larghezza = width();
    // The date panel spans the full width; Frame1 and the grid sit 60 twips in from each side, and
    // the grid fills what is left, never a negative height.
    SSPanData->setGeometry(0, 0, larghezza, daTwips(600));
    Frame1->setGeometry(daTwips(60), SSPanData->height(), larghezza - daTwips(120), Frame1->height());
    MultiC1->move(daTwips(240), daTwips(240));
    // The button sits to the right of the folder list, which starts at 240 twips, leaving a
    // 220-twip gap.
    cmdAggiorna->move(MultiC1->width() + daTwips(460), daTwips(240));
    const int topGriglia = Frame1->y() + Frame1->height();
    MSGr1->setGeometry(daTwips(60), topGriglia, larghezza - daTwips(120),
                       std::max(0, height() - topGriglia - daTwips(60)));
}

void frmAggiornaDB::closeEvent(QCloseEvent *e)
{
    // An import cannot be left half-way.
    if (m_inCorso) {
        // Closing is refused while an import runs.
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}

void frmAggiornaDB::cmdAggiorna_Click()
{
    // The click is ignored while an import runs, when no folder is chosen or when the folder could
    // not be counted.
    if (m_inCorso || !CartellaScelta || !m_utilizzabile)
        return;
    chkVisualizza->setEnabled(false);
    // Read once here; the engine asks for it through elencaRecord, so the check box is locked to
    // keep the two in step.
    m_elenca = chkVisualizza->isChecked();
    m_inCorso = true;
    cmdAggiorna->setEnabled(false);
    MultiC1->setEnabled(false);
    m_passo = m_totale = m_aggiornati = m_inseriti = m_eliminati = 0;

    // Blocks until the import ends, calling back inizioProgresso, progresso, contatori,
    // preparaGriglia and aggiungiRiga; on failure it shows its own message.
    const EsitoAggiornamento esito = EseguiAggiornamento(MultiC1->value(), *this);

    m_inCorso = false;
    if (esito.riuscito) {
        // Forced, so the final counts and any still-queued rows are painted regardless of the
        // interval.
        mostraAvanzamento(true);
    } else {
        // Nothing of the import stayed: nor do its counters and rows.
        m_passo = m_aggiornati = m_inseriti = m_eliminati = 0;
        // After a failure the counters read zero, the label goes back to the folder's total and,
        // when listing, the grid is emptied.
        mostraAvanzamento(true);
        Label8->setText(QStringLiteral("0/") + QString::number(m_totaleCartella));
        if (m_elenca)
            preparaGriglia();
    }
    cmdAggiorna->setEnabled(true);
    MultiC1->setEnabled(true);
}

void frmAggiornaDB::inizioProgresso(int totale)
{
    m_totale = totale;
    m_passo = 0;
    PB1->setMinimum(0);
    PB1->setMaximum(totale);
    PB1->setValue(0);
    // The text starts at step 1, the one about to run.
    Label8->setText(QStringLiteral("1/") + QString::number(totale));
    for (QLabel *l : {lblInseriti, lblAggiornati, lblEliminati})
        l->setText(QStringLiteral("0"));
    // Timer started now, so the first step's repaint waits for the interval.
    m_ultimoAggiornamento.start();
    RidisegnaDuranteImportazione();
}

void frmAggiornaDB::progresso(int passo, int totale)
{
    m_passo = passo;
    m_totale = totale;
    // The last step is painted without waiting for the interval.
    mostraAvanzamento(passo >= totale);
}

void frmAggiornaDB::contatori(int aggiornati, int inseriti, int eliminati)
{
    // Stored only; they appear at the next mostraAvanzamento.
    m_aggiornati = aggiornati;
    m_inseriti = inseriti;
    m_eliminati = eliminati;
}

void frmAggiornaDB::aggiungiRiga(const QStringList &celle) { m_griglia->accoda(celle); }

void frmAggiornaDB::mostraAvanzamento(bool subito)
{
    // The repaint is skipped unless forced or 40 ms have passed; while the timer is invalid there
    // is no throttling.
    if (!subito && m_ultimoAggiornamento.isValid() && m_ultimoAggiornamento.elapsed() < IntervalloAvanzamentoMs)
        return;
    // The bar stands at the steps done before the current one: it ends one short of its maximum
    // while the text ends at total/total.
    PB1->setValue(std::clamp(m_passo - 1, 0, std::max(PB1->maximum(), 0)));
    Label8->setText(QString::number(m_passo) + QLatin1Char('/') + QString::number(m_totale));
    lblAggiornati->setText(QString::number(m_aggiornati));
    lblInseriti->setText(QString::number(m_inseriti));
    lblEliminati->setText(QString::number(m_eliminati));
    // All rows queued since the last repaint enter the grid together.
    m_griglia->scarica();
    // Events are processed only during an import, not on the final forced repaint after it.
    if (m_inCorso)
        RidisegnaDuranteImportazione();
    m_ultimoAggiornamento.start();
}

} // namespace vel::gui

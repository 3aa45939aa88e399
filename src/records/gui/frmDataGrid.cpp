/*
 * Shows a record set in a read-only table with one selectable row, a record counter, and buttons
 * for search, filter, sort, reload, print, preview and close. The data comes either from a
 * statement the window composes in m_query and reopens through RicostruisciQuery, or from another
 * window's SorgenteDati handed to ImpostaSorgente. Both paths end in collega, which rebinds the
 * model and subscribes to the source's move and data signals. The selected row and the source's
 * current record follow each other in both directions, and m_sincronizzando and m_fuocoSenzaRiga
 * stop the echoes. The three pop-up menus share one PopupMenu, saved and restored under keys that
 * carry this grid's number; filter, sort and reload change m_query and then go through applica,
 * which rolls back on failure.
 */
#include "records/gui/frmDataGrid.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "appearance/gui/Immagini.h"
#include "appearance/gui/frmSfondoTiled.h"
#include "archive/JetSql.h"
#include "archive/Recordset.h"
#include "platform/Formato.h"
#include "platform/Messaggi.h"
#include "platform/gui/PopupMenu.h"
#include "records/ModelloRecordset.h"
#include "archive/SorgenteDati.h"
#include "records/gui/FinestraFiglia.h"
#include "startup/gui/Apertura.h"
#include "search/gui/XInput.h"
#include "startup/Modulo1.h"

namespace vel::gui {
namespace {

// Registry of the grids alive now: the constructor appends, the destructor removes, and
// finestreGriglia hands out a copy.
QList<frmDataGrid *> &aperte()
{
    static QList<frmDataGrid *> l;
    return l;
}

// Numbers of the open grids: each stores its menus under keys of its own, and a number is
// given again once its grid is gone (the new grid builds its menus anew).
QSet<int> &numeriInUso()
{
    static QSet<int> s;
    return s;
}

// Every grid uses the same menu object, created on first need, so each use must first restore its
// own stored state by key before reading or changing it.
PopupMenu &menuCondiviso()
{
    if (PopupMenu *m = menuPopup())
        return *m;
    return creaMenuPopup();
}

// Picture of the picture store behind each menu.
int sfondoMenu(int tipo) { return tipo == 0 ? 3 : tipo == 1 ? 2 : 1; }

} // namespace

frmDataGrid::frmDataGrid(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmDataGrid"));
    // Takes the lowest free number from 1 upward: with grids 1 and 3 open, a new grid gets 2.
    m_numero = 1;
    while (numeriInUso().contains(m_numero))
        ++m_numero;
    numeriInUso().insert(m_numero);
    // The controls are built before the first counter update, because aggiornaContatore writes
    // into lblInfoRec.
    creaControlli();
    aperte().append(this);
    aggiornaContatore();
}

frmDataGrid::~frmDataGrid()
{
    aperte().removeAll(this);
    // Frees the number for the next grid; that grid's menu flags start false, so it rebuilds its
    // menus over any state stored under the same keys.
    numeriInUso().remove(m_numero);
}

void frmDataGrid::creaControlli()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);

    modello = new ModelloRecordset(this);
    grdDataGrid = new QTableView;
    grdDataGrid->setObjectName(QStringLiteral("grdDataGrid"));
    grdDataGrid->setModel(modello);
    grdDataGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDataGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDataGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    grdDataGrid->setWordWrap(false);
    grdDataGrid->setCornerButtonEnabled(false);
    // One fixed height for every row: the view never measures rows it does not show.
    QHeaderView *righe = grdDataGrid->verticalHeader();
    righe->setSectionResizeMode(QHeaderView::Fixed);
    // Row height is the font height plus 6 pixels, for example 20 pixels for a 14-pixel font.
    righe->setDefaultSectionSize(grdDataGrid->fontMetrics().height() + 6);
    righe->hide();
    QHeaderView *colonne = grdDataGrid->horizontalHeader();
    colonne->setSectionsClickable(true);
    colonne->setSortIndicatorShown(false);
    colonne->setHighlightSections(false);
    colonne->setSectionResizeMode(QHeaderView::Interactive);
    // A header click sorts; it does not select the column.
    disconnect(colonne, &QHeaderView::sectionPressed, grdDataGrid, nullptr);
    disconnect(colonne, &QHeaderView::sectionEntered, grdDataGrid, nullptr);
    // The header viewport filter reads the keyboard modifiers at the press, which sectionClicked
    // does not carry; the view filter catches the focus-in handled in eventFilter.
    colonne->viewport()->installEventFilter(this);
    grdDataGrid->installEventFilter(this);
    connect(colonne, &QHeaderView::sectionClicked, this, [this](int c) {
        // Reads the modifier state stored at the press and clears it, so a later click without
        // modifiers sorts ascending.
        const bool discendente = StatoMaiuscole != 0;
        StatoMaiuscole = 0;
        intestazioneCliccata(c, discendente);
    });
    // Cells in the highlight colours swapped, as the callbook's grid always showed them.
    QPalette p = grdDataGrid->palette();
    const QColor fondo = p.color(QPalette::HighlightedText);
    const QColor testo = p.color(QPalette::Highlight);
    p.setColor(QPalette::Base, fondo);
    p.setColor(QPalette::AlternateBase, fondo);
    p.setColor(QPalette::Text, testo);
    grdDataGrid->setPalette(p);
    connect(grdDataGrid, &QTableView::doubleClicked, this, &frmDataGrid::grdDataGrid_DblClick);
    // A row chosen in the view moves the source's current record, through rigaCorrenteCambiata.
    connect(grdDataGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &corrente) { rigaCorrenteCambiata(corrente.row()); });
    // A reset loses the selection: the source's current record is selected again and the counter
    // redone.
    connect(modello, &QAbstractItemModel::modelReset, this, [this] {
        selezionaRigaCorrente();
        aggiornaContatore();
    });
    layout->addWidget(grdDataGrid, 1);

    // Placeholder only; the constructor's aggiornaContatore replaces it.
    lblInfoRec = new QLabel(QStringLiteral("Record N° 1/1"));
    lblInfoRec->setObjectName(QStringLiteral("lblInfoRec"));
    layout->addWidget(lblInfoRec);

    picButtons = NuovaBandaPulsanti();
    // The band's layout is taken as a QHBoxLayout, into which the buttons go.
    auto *pulsanti = static_cast<QHBoxLayout *>(picButtons->layout());
    cmdSearch = NuovoPulsante(QStringLiteral("cmdSearch"), QStringLiteral("C&erca per :"));
    cmdFilter = NuovoPulsante(QStringLiteral("cmdFilter"), QStringLiteral("&Filtra per :"));
    cmdSort = NuovoPulsante(QStringLiteral("cmdSort"), QStringLiteral("&Ordina per :"));
    cmdRefresh = NuovoPulsante(QStringLiteral("cmdRefresh"), QStringLiteral("&Rivisualizza"));
    cmdStampa = NuovoPulsante(QStringLiteral("cmdStampa"), QStringLiteral("&Stampa"));
    cmdAnteprima = NuovoPulsante(QStringLiteral("cmdAnteprima"), QStringLiteral("&Anteprima"));
    cmdClose = NuovoPulsante(QStringLiteral("cmdClose"), QStringLiteral("&Chiudi"));
    for (QPushButton *b : {cmdSearch, cmdFilter, cmdSort, cmdRefresh, cmdStampa, cmdAnteprima})
        pulsanti->addWidget(b);
    // The stretch pushes the close button to the far right of the band.
    pulsanti->addStretch(1);
    pulsanti->addWidget(cmdClose);
    connect(cmdSearch, &QPushButton::clicked, this, &frmDataGrid::cmdSearch_Click);
    connect(cmdFilter, &QPushButton::clicked, this, &frmDataGrid::cmdFilter_Click);
    connect(cmdSort, &QPushButton::clicked, this, &frmDataGrid::cmdSort_Click);
    connect(cmdRefresh, &QPushButton::clicked, this, &frmDataGrid::cmdRefresh_Click);
    connect(cmdStampa, &QPushButton::clicked, this, &frmDataGrid::cmdStampa_Click);
    connect(cmdAnteprima, &QPushButton::clicked, this, &frmDataGrid::cmdAnteprima_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmDataGrid::cmdClose_Click);
    layout->addWidget(picButtons);
}

bool frmDataGrid::eventFilter(QObject *oggetto, QEvent *e)
{
    // The view given the focus without a current row makes its first row current: that is no
    // choice of the user's, and it must not move the set under the windows bound to it (a
    // detail window inserting a record, say). A click chooses its own row.
    if (e->type() == QEvent::FocusIn && oggetto == grdDataGrid && !grdDataGrid->currentIndex().isValid()
        && static_cast<QFocusEvent *>(e)->reason() != Qt::MouseFocusReason) {
        m_fuocoSenzaRiga = true;
        // A zero-delay timer clears the flag after this event has been handled, in case no
        // current-row change came to consume it.
        QTimer::singleShot(0, this, [this] { m_fuocoSenzaRiga = false; });
    }
    if (e->type() == QEvent::MouseButtonPress && oggetto == grdDataGrid->horizontalHeader()->viewport()) {
        const auto mod = static_cast<QMouseEvent *>(e)->modifiers();
        // Any of shift, control or alt held at the press asks for a descending sort; the click
        // handler reads this value.
        StatoMaiuscole = (mod & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) ? 1 : 0;
    }
    // Events always go on to the base filter; none is consumed here.
    return QWidget::eventFilter(oggetto, e);
}

// ---- the result -----------------------------------------------------------------------------

void frmDataGrid::ImpostaQuery(const QueryParametrica &query) { m_query.impostaQuery(query); }

bool frmDataGrid::Inizializza()
{
    // Resets the statement before rebuilding; the view is shown and a minimized sub-window
    // restored even when the rebuild failed.
    m_query.inizializza();
    const bool riuscito = RicostruisciQuery();
    grdDataGrid->setVisible(true);
    if (auto *sotto = qobject_cast<QMdiSubWindow *>(parentWidget()); sotto && sotto->isMinimized())
        sotto->showNormal();
    return riuscito;
}

// A grid bound this way has no query, so rifiutaSenzaQuery refuses filter, sort and reload.
void frmDataGrid::ImpostaSorgente(std::shared_ptr<SorgenteDati> sorgente) { collega(std::move(sorgente)); }

bool frmDataGrid::RicostruisciQuery()
{
    // A grid without a query returns false silently.
    if (!m_query.haQuery())
        return false;
    // The wait indicator is cleared on both paths; on error it goes before the message is shown.
    MostraAttesa(true);
    std::shared_ptr<SorgenteDati> nuova;
    try {
        const QueryParametrica q = m_query.composta();
        std::shared_ptr<Recordset> rs(dbArchivio().apriRecordset(q.sql, q.parametri));
        // the count is exact from the start; the walk to the end and back is kept for the position
        if (rs->recordCount() > 0) {
            rs->moveLast();
            rs->moveFirst();
        }
        // The source is built only after the set opened; on a DbError m_sorgente stays as it was.
        nuova = std::make_shared<SorgenteDati>(std::move(rs));
    } catch (const DbError &e) {
        MostraAttesa(false);
        MostraErroreMotore(e);
        return false;
    }
    // The old result goes with this window's hold on it; detail windows on it keep it.
    collega(std::move(nuova));
    MostraAttesa(false);
    return true;
}

void frmDataGrid::collega(std::shared_ptr<SorgenteDati> sorgente)
{
    // The old source's signals are cut from this grid so its moves no longer reach it after the
    // rebind.
    if (m_sorgente)
        disconnect(m_sorgente.get(), nullptr, this, nullptr);
    // Columns are resized only when the count changes, so a new result with the same columns keeps
    // the widths the user set.
    const int colonnePrima = modello->columnCount();
    m_sorgente = std::move(sorgente);
    // Any bind clears the table-type flag, so filter and sort are no longer refused on that
    // ground.
    m_tipoTabella = false;
    // Set while the model resets, so the reset handler and the current-row handler do nothing; the
    // calls at the end do the work once.
    m_sincronizzando = true;
    modello->impostaSorgente(m_sorgente);
    m_sincronizzando = false;
    if (m_sorgente) {
        connect(m_sorgente.get(), &SorgenteDati::posizioneCambiata, this, &frmDataGrid::seguiSpostamento);
        connect(m_sorgente.get(), &SorgenteDati::datiCambiati, this, [this] {
            selezionaRigaCorrente();
            aggiornaContatore();
        });
    }
    if (colonnePrima != modello->columnCount() && m_sorgente && m_sorgente->valida()) {
        // Widths from the fields' sizes: the view never reads rows to measure them.
        const QFontMetrics fm = grdDataGrid->fontMetrics();
        for (int c = 0; c < modello->columnCount(); ++c) {
            // Field sizes are clamped to 6..24 characters: a 2-character field counts as 6, a
            // 50-character one as 24. The width is three quarters of that many 'M's, or the header
            // text plus 16 pixels if wider; with 10 px per 'M', a 10-character field gets 75 px.
            const int caratteri = qBound(6, m_sorgente->rs()->fieldSize(c), 24);
            const int testo = fm.horizontalAdvance(QString(caratteri, QLatin1Char('M'))) * 3 / 4;
            const int intestazione = fm.horizontalAdvance(modello->headerData(c, Qt::Horizontal).toString()) + 16;
            grdDataGrid->setColumnWidth(c, qMax(testo, intestazione));
        }
    }
    selezionaRigaCorrente();
    aggiornaContatore();
}

QString frmDataGrid::contatore() const
{
    // Without a valid source, or without a current record (negative position), the counter invites
    // an insert; otherwise position 0 of 12 reads "Record N° 1/12".
    if (!m_sorgente || !m_sorgente->valida())
        return QStringLiteral("Inserisci un nuovo record");
    const Recordset *rs = m_sorgente->rs();
    const int pos = rs->absolutePosition();
    if (pos < 0)
        return QStringLiteral("Inserisci un nuovo record");
    return QStringLiteral("Record N° ") + QString::number(pos + 1) + QLatin1Char('/') + QString::number(rs->recordCount());
}

void frmDataGrid::aggiornaContatore() { lblInfoRec->setText(contatore()); }

void frmDataGrid::selezionaRigaCorrente()
{
    // Reentry guard: while set, rigaCorrenteCambiata returns, so selecting the source's row does
    // not move the source back.
    if (m_sincronizzando)
        return;
    m_sincronizzando = true;
    SelezionaRigaCorrente(grdDataGrid, m_sorgente.get());
    m_sincronizzando = false;
}

void frmDataGrid::rigaCorrenteCambiata(int riga)
{
    // The first row change after a focus-in without a row is swallowed once, leaving the source
    // where it was.
    if (std::exchange(m_fuocoSenzaRiga, false))
        return;
    // The move carries this grid as origin, so its own seguiSpostamento ignores it; the counter
    // changes only when the move took place.
    if (m_sincronizzando || !m_sorgente || !m_sorgente->portaSullaRiga(riga, this))
        return;
    aggiornaContatore();
}

void frmDataGrid::seguiSpostamento(QObject *origine)
{
    // Moves made by other windows on the same source reselect the row here.
    if (origine == this)
        return;
    selezionaRigaCorrente();
    aggiornaContatore();
}

// ---- pop-up menus ---------------------------------------------------------------------------

QString frmDataGrid::chiaveMenu(const QString &menu) const
{
    // The first grid uses the plain key and later ones append their number: "SearchFor" for grid
    // 1, "SearchFor2" for grid 2.
    return m_numero == 1 ? menu : menu + QString::number(m_numero);
}

namespace {
QString nomeMenu(int tipo)
{
    return tipo == 0 ? QStringLiteral("SearchFor") : tipo == 1 ? QStringLiteral("FilterFor") : QStringLiteral("OrderFor");
}
} // namespace

int frmDataGrid::apriMenu(TipoMenu tipo, QPushButton *pulsante)
{
    PopupMenu &menu = menuCondiviso();
    const int t = static_cast<int>(tipo);
    const QString chiave = chiaveMenu(nomeMenu(t));
    QStringList campi;
    // Item captions come from the fields of the result shown now.
    if (m_sorgente && m_sorgente->valida())
        for (int i = 0; i < m_sorgente->rs()->fieldCount(); ++i)
            campi << ModelloRecordset::didascaliaMenu(m_sorgente->rs()->fieldName(i));
    // A reference to this grid's ready flag for the menu type, set once the menu has been built
    // and stored.
    bool &pronto = tipo == TipoMenu::Cerca ? MenuCercaPronto : tipo == TipoMenu::Filtra ? MenuFiltraPronto : MenuOrdinaPronto;
    ImageList *icone = &Immagini::istanza().ilsIcons16();
    // Built only on the first open; later opens restore what was stored under this grid's key.
    if (!pronto) {
        menu.svuota();
        menu.impostaImageList(icone);
        const QString vuoto;
        switch (tipo) {
        case TipoMenu::Cerca:
            // Items are numbered from 1; each field item carries its field position as data, which
            // campoDellaVoce reads back.
            for (int i = 0; i < campi.size(); ++i)
                menu.aggiungiVoce(campi.at(i), vuoto, i, 0, -1, false, true, QStringLiteral("Option%1").arg(i + 1));
            // The first item starts selected.
            menu.impostaRadio(1, true);
            break;
        case TipoMenu::Filtra:
            // In the filter menu item 1 is the undo item and item 2 a separator, so fields start
            // at item 3.
            menu.aggiungiVoce(QStringLiteral("Annulla ultimo Filtro"), vuoto, 0, 0, 40, false, m_query.filtroAttivo(),
                              QStringLiteral("Scelta1"));
            menu.aggiungiVoce(QStringLiteral("-"), vuoto, 0, 0, -1, false, true, vuoto);
            for (int i = 0; i < campi.size(); ++i)
                menu.aggiungiVoce(campi.at(i), vuoto, i, 0, -1, false, true, QStringLiteral("Option%1").arg(i + 1));
            break;
        case TipoMenu::Ordina:
            // In the sort menu items 1 and 2 are the direction radios and item 3 a separator, so
            // fields start at item 4.
            menu.aggiungiVoce(QStringLiteral("Ascendente"), vuoto, 0, 0, -1, false, true, QStringLiteral("Option1"));
            menu.aggiungiVoce(QStringLiteral("Discendente"), vuoto, 0, 0, -1, false, true, QStringLiteral("Option2"));
            menu.aggiungiVoce(QStringLiteral("-"), vuoto, 0, 0, -1, false, true, vuoto);
            for (int i = 0; i < campi.size(); ++i)
                menu.aggiungiVoce(campi.at(i), vuoto, i, 0, -1, false, true, QStringLiteral("Check%1").arg(i));
            menu.impostaRadio(1, true);
            // The first field item starts checked and highlighted, as the default order field.
            menu.impostaSpuntata(4, true);
            menu.impostaEvidenziata(4, true);
            break;
        }
        menu.memorizza(chiave);
        pronto = true;
    } else {
        menu.ripristina(chiave);
    }
    // "Annulla ultimo Filtro" answers this window's own filter, whatever was stored.
    if (tipo == TipoMenu::Filtra)
        menu.impostaAbilitata(1, m_query.filtroAttivo());
    menu.impostaImageList(icone);
    menu.impostaSfondo(Immagini::istanza().picBackground(sfondoMenu(t)));
    // The menu opens below the button, 240 twips in from its left edge.
    const QPoint punto = pulsante->mapToGlobal(QPoint(daTwips(240), pulsante->height()));
    return menu.mostraA(punto);
}

void frmDataGrid::segnaScelta(TipoMenu tipo, int indice)
{
    PopupMenu &menu = menuCondiviso();
    // Restores this grid's state before marking, since the shared menu may hold another menu's.
    menu.ripristina(chiaveMenu(nomeMenu(static_cast<int>(tipo))));
    const QString chiave = menu.chiave(indice);
    if (chiave.contains(QLatin1String("Option"))) {
        // "Option" items are radios: choosing one selects it within its group.
        menu.selezionaOpzione(indice, true);
    } else if (chiave.contains(QLatin1String("Check"))) {
        // "Check" items exist only in the sort menu from item 4 on: all are cleared, then the
        // chosen one is checked and highlighted.
        for (int i = 4; i <= menu.numeroVoci(); ++i) {
            menu.impostaSpuntata(i, false);
            menu.impostaEvidenziata(i, false);
        }
        menu.impostaSpuntata(indice, true);
        menu.impostaEvidenziata(indice, true);
    }
}

void frmDataGrid::memorizzaMenu(TipoMenu tipo)
{
    PopupMenu &menu = menuCondiviso();
    // The undo item is enabled only while a filter is active, before the state is stored.
    if (tipo == TipoMenu::Filtra)
        menu.impostaAbilitata(1, m_query.filtroAttivo());
    menu.memorizza(chiaveMenu(nomeMenu(static_cast<int>(tipo))));
}

QString frmDataGrid::campoDellaVoce(int indice) const
{
    if (!m_sorgente || !m_sorgente->valida())
        return QString();
    const int posizione = menuCondiviso().datiVoce(indice);
    const Recordset *rs = m_sorgente->rs();
    // The item's data is a field position; outside the result's fields the answer is empty, which
    // callers treat as nothing to do.
    return posizione >= 0 && posizione < rs->fieldCount() ? rs->fieldName(posizione) : QString();
}

QString frmDataGrid::chiediValore(const QString &titolo, const QString &campo)
{
    Domanda d;
    d.titolo = titolo;
    d.messaggio = QStringLiteral("Inserisci il valore : ") + QLatin1Char('\r')
        + QStringLiteral("(Es. : XXXXX oppure XX* per una ricerca parziale)");
    // The input length is capped at the field's size, 0 when there is no valid source.
    d.maxChar = m_sorgente && m_sorgente->valida() ? m_sorgente->rs()->fieldSize(campo) : 0;
    d.proprietario = this;
    // The wait indicator is cleared before the dialog; a cancelled dialog gives an empty string.
    MostraAttesa(false);
    const QString risposta = ChiediInput(d);
    return risposta == AnnullaRichiesta ? QString() : risposta;
}

bool frmDataGrid::rifiutaSenzaQuery(const QString &azione)
{
    // Returns true, after telling the user, when the grid has no query.
    if (m_query.haQuery())
        return false;
    MsgBox(azione + QStringLiteral(" non è disponibile in questa griglia: mostra i record di un'altra finestra."),
           vbInformation);
    return true;
}

bool frmDataGrid::applica(const QueryGriglia &prima, const QString &didascaliaPrima)
{
    // On failure m_query and the caption go back; the shown result stays, since RicostruisciQuery
    // did not rebind.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool riuscito = RicostruisciQuery();
    QApplication::restoreOverrideCursor();
    if (riuscito)
        return true;
    m_query = prima;
    impostaDidascalia(didascaliaPrima);
    return false;
}

// ---- search, filter, sort, reload -------------------------------------------------------------

void frmDataGrid::cmdSearch_Click()
{
    const int indice = apriMenu(TipoMenu::Cerca, cmdSearch);
    if (indice <= 0)
        return;
    // The choice is marked and stored before the value is asked, so the chosen field stays
    // selected even if the user then cancels.
    segnaScelta(TipoMenu::Cerca, indice);
    memorizzaMenu(TipoMenu::Cerca);
    const QString voce = menuCondiviso().didascalia(indice);
    const QString campo = campoDellaVoce(indice);
    if (campo.isEmpty())
        return;
    const QString valore = chiediValore(QStringLiteral("Ricerca per ") + voce, campo);
    if (valore.isEmpty() || !m_sorgente || !m_sorgente->valida())
        return;
    Recordset *rs = m_sorgente->rs();
    try {
        // The third argument asks for a partial match whenever the value holds wildcards, as in
        // "XX*".
        rs->findFirst(campo, valore, jet::haJolly(valore));
    } catch (const DbError &e) {
        MostraErroreMotore(e);
        return;
    }
    if (rs->noMatch()) {
        MsgBox(campo + QStringLiteral(" '") + valore + QStringLiteral("' Non in elenco!"), vbInformation);
        return;
    }
    // Other windows on the source follow the move; this grid then selects the row itself.
    m_sorgente->avvisaSpostamento(this);
    selezionaRigaCorrente();
    aggiornaContatore();
}

void frmDataGrid::cmdFilter_Click()
{
    // The table-type flag is true only until the first bind.
    if (m_tipoTabella) {
        QApplication::beep();
        MsgBox(QStringLiteral("Impossibile filtrare un Recordset di tipo tabella."), vbExclamation);
        return;
    }
    if (rifiutaSenzaQuery(QStringLiteral("Il filtro")))
        return;
    const int indice = apriMenu(TipoMenu::Filtra, cmdFilter);
    if (indice <= 0)
        return;
    // Statement and caption are kept so applica can restore them if the new result cannot be
    // opened.
    const QueryGriglia prima = m_query;
    const QString didascaliaPrima = didascalia();
    if (indice == 1) {
        // Item 1 undoes the last filter and removes its description from the caption; with no
        // filter active nothing changes.
        if (const auto tolta = m_query.annullaUltimoFiltro())
            impostaDidascalia(TogliDescrizione(didascalia(), tolta->descrizione));
    } else {
        const QString voce = menuCondiviso().didascalia(indice);
        const QString campo = campoDellaVoce(indice);
        if (campo.isEmpty())
            return;
        const QString valore = chiediValore(QStringLiteral("Filtra per ") + voce, campo);
        if (valore.isEmpty())
            return;
        // The caption grows by the description of the added filter.
        impostaDidascalia(didascalia() + m_query.aggiungiFiltro(campo, valore).descrizione);
    }
    segnaScelta(TipoMenu::Filtra, indice);
    memorizzaMenu(TipoMenu::Filtra);
    // The result is not checked here: a failure has already restored statement and caption.
    applica(prima, didascaliaPrima);
}

void frmDataGrid::cmdSort_Click()
{
    if (m_tipoTabella) {
        QApplication::beep();
        MsgBox(QStringLiteral("Impossibile ordinare un Recordset di tipo tabella."), vbExclamation);
        return;
    }
    if (rifiutaSenzaQuery(QStringLiteral("L'ordinamento")))
        return;
    const int indice = apriMenu(TipoMenu::Ordina, cmdSort);
    if (indice <= 0)
        return;
    segnaScelta(TipoMenu::Ordina, indice);
    memorizzaMenu(TipoMenu::Ordina);
    PopupMenu &menu = menuCondiviso();
    // Item 2 selected means descending.
    const bool discendente = menu.radio(2);
    // A field item (4 or more) is used directly; a direction item (1 or 2) keeps the checked
    // field, or falls back to item 4. For example, choosing "Discendente" with the field at item 6
    // checked sorts by that field, descending.
    int voce = indice >= 4 ? indice : 0;
    for (int i = 4; voce == 0 && i <= menu.numeroVoci(); ++i)
        if (menu.spuntata(i))
            voce = i;
    const QString campo = campoDellaVoce(voce ? voce : 4);
    if (campo.isEmpty())
        return;
    const QueryGriglia prima = m_query;
    m_query.impostaOrdinamento(QueryGriglia::ordinePerCampo(campo, discendente));
    applica(prima, didascalia());
}

void frmDataGrid::intestazioneCliccata(int colonna, bool discendente)
{
    // Header clicks on a table-type set are ignored without a message.
    if (m_tipoTabella)
        return;
    if (rifiutaSenzaQuery(QStringLiteral("L'ordinamento")))
        return;
    const QString campo = modello->campo(colonna);
    if (campo.isEmpty())
        return;
    const QueryGriglia prima = m_query;
    m_query.impostaOrdinamento(QueryGriglia::ordinePerIntestazione(campo, discendente));
    applica(prima, didascalia());
}

void frmDataGrid::cmdRefresh_Click()
{
    if (rifiutaSenzaQuery(QStringLiteral("Rivisualizza")))
        return;
    const QueryGriglia prima = m_query;
    // Clears filters and order before rebuilding; the caption is passed only so it can be restored
    // on failure.
    m_query.inizializza();
    applica(prima, didascalia());
    grdDataGrid->setVisible(true);
}

// ---- printing, detail, closing -----------------------------------------------------------------

void frmDataGrid::cmdStampa_Click()
{
    if (auto &stampa = aperturaFinestre().StampaReport)
        stampa(m_sorgente, didascalia(), 1);
}

void frmDataGrid::cmdAnteprima_Click()
{
    if (auto &stampa = aperturaFinestre().StampaReport)
        stampa(m_sorgente, didascalia(), 0);
}

void frmDataGrid::grdDataGrid_DblClick()
{
    // A detail window opens only when there is a current record.
    if (!m_sorgente || !m_sorgente->valida() || m_sorgente->rs()->absolutePosition() < 0)
        return;
    try {
        // The detail window is given this grid's source itself, so it follows and moves the same
        // set.
        aperturaFinestre().ApriDettaglio(m_sorgente, QStringLiteral("Maschera di dettaglio"), AttivitaDettaglio);
    } catch (const DbError &) {
        // the detail window simply does not open
    }
}

void frmDataGrid::cmdClose_Click()
{
    grdDataGrid->setVisible(false);
    ChiudiNellArea(this);
}

void frmDataGrid::impostaDidascalia(const QString &testo) { ImpostaDidascalia(this, testo); }

// The default size is given in twips.
void frmDataGrid::mostra() { MostraNellArea(this, QSize(daTwips(11000), daTwips(6000))); }

// ---- opening --------------------------------------------------------------------------------

frmDataGrid *ApriGrigliaQuery(const QueryParametrica &query, const QString &descrizione)
{
    auto *g = new frmDataGrid;
    g->impostaDidascalia(QStringLiteral(" Griglia di selezione per ") + descrizione);
    g->ImpostaQuery(query);
    // On failure the grid is deleted and null returned; RicostruisciQuery has already shown the
    // message.
    if (!g->Inizializza()) {
        // nothing to show: the reason was told
        delete g;
        return nullptr;
    }
    g->mostra();
    return g;
}

frmDataGrid *ApriGrigliaSu(std::shared_ptr<SorgenteDati> sorgente, const QString &didascalia)
{
    // Opening on a source cannot fail: the grid is always shown and returned.
    auto *g = new frmDataGrid;
    g->impostaDidascalia(didascalia);
    g->ImpostaSorgente(std::move(sorgente));
    g->mostra();
    return g;
}

QList<frmDataGrid *> finestreGriglia() { return aperte(); }

// The background window stays behind every child, whatever size this one takes.
void frmDataGrid::resizeEvent(QResizeEvent *e)
{
    // After the base handling, the background window is sent behind the children again.
    QWidget::resizeEvent(e);
    SfondoInFondo();
}

} // namespace vel::gui

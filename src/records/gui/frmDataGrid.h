#pragma once
// The results grid: a set of callbook records in a read-only table with a record counter, a
// search, accumulating filters, sorting by menu or by column header, a reload, printing, and
// the detail window on a double click.
//
// The set is the result of one statement the window composes (QueryGriglia): the query a search
// handed it, the filter and the order. Every change of filter or order opens a new result; a
// result that cannot be opened leaves the window on the one it shows. Detail windows opened on
// the grid share its data control and keep it alive when the grid moves on to a new result.
#include <QString>
#include <QWidget>
#include <memory>

#include "archive/QueryParametrica.h"
#include "records/QueryGriglia.h"

class QLabel;
class QPushButton;
class QTableView;

namespace vel {
class ModelloRecordset;
class SorgenteDati;
} // namespace vel

namespace vel::gui {

class frmDataGrid : public QWidget {
    Q_OBJECT
public:
    explicit frmDataGrid(QWidget *parent = nullptr);
    ~frmDataGrid() override;

    // The handed query (a SELECT over the callbook, with or without WHERE, never ORDER BY).
    void ImpostaQuery(const QueryParametrica &query);
    // No filter, order by callsign, result rebuilt, window in its normal state.
    // false: the result could not be opened (the user was told).
    bool Inizializza();
    // A grid on a data control of another window ("&Griglia"): no query, so no filter, sort or
    // reload.
    void ImpostaSorgente(std::shared_ptr<SorgenteDati> sorgente);

    // ---- the buttons and the grid's events ------------------------------------------------
    void cmdSearch_Click();
    void cmdFilter_Click();
    void cmdSort_Click();
    void cmdRefresh_Click();
    void cmdStampa_Click();
    void cmdAnteprima_Click();
    void cmdClose_Click();
    // A click on a column header; discendente: shift, control or alt held at the press.
    void intestazioneCliccata(int colonna, bool discendente);
    void grdDataGrid_DblClick();

    // ---- state -------------------------------------------------------------------------------
    // Opens the result of the current statement; false (with a message) leaves the one shown.
    bool RicostruisciQuery();
    const QueryGriglia &query() const { return m_query; }
    // The statement of the result shown, with its values.
    QueryParametrica queryComposta() const { return m_query.composta(); }
    const std::shared_ptr<SorgenteDati> &sorgente() const { return m_sorgente; }
    // Right after loading, before a result is bound: filter and sort are refused.
    bool tipoTabella() const { return m_tipoTabella; }
    QString contatore() const;
    void impostaDidascalia(const QString &testo);
    QString didascalia() const { return windowTitle(); }
    // Key under which this window stores its pop-up menu ("SearchFor", "FilterFor", "OrderFor").
    QString chiaveMenu(const QString &menu) const;
    void mostra();

    // ---- controls ----------------------------------------------------------------------------
    QTableView *grdDataGrid = nullptr;
    ModelloRecordset *modello = nullptr;
    QLabel *lblInfoRec = nullptr;
    QWidget *picButtons = nullptr;
    QPushButton *cmdSearch = nullptr, *cmdFilter = nullptr, *cmdSort = nullptr, *cmdRefresh = nullptr,
                *cmdStampa = nullptr, *cmdAnteprima = nullptr, *cmdClose = nullptr;
    int StatoMaiuscole = 0;
    bool MenuCercaPronto = false, MenuFiltraPronto = false, MenuOrdinaPronto = false;

protected:
    bool eventFilter(QObject *oggetto, QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    enum class TipoMenu { Cerca, Filtra, Ordina };
    void creaControlli();
    void collega(std::shared_ptr<SorgenteDati> sorgente);
    void aggiornaContatore();
    void rigaCorrenteCambiata(int riga);
    void seguiSpostamento(QObject *origine);
    void selezionaRigaCorrente();
    // Opens the menu (built the first time, then restored) and answers the chosen item, 0 for none.
    int apriMenu(TipoMenu tipo, QPushButton *pulsante);
    // Marks of the chosen item (radio for "Option" keys, check and highlight for "Check" keys).
    void segnaScelta(TipoMenu tipo, int indice);
    void memorizzaMenu(TipoMenu tipo);
    QString campoDellaVoce(int indice) const;
    // Asks for a value of a field; empty when cancelled or nothing typed.
    QString chiediValore(const QString &titolo, const QString &campo);
    bool rifiutaSenzaQuery(const QString &azione);
    // Rebuilds after a change of the statement; on failure the statement and caption go back.
    bool applica(const QueryGriglia &prima, const QString &didascaliaPrima);

    QueryGriglia m_query;
    std::shared_ptr<SorgenteDati> m_sorgente;
    bool m_tipoTabella = true;
    bool m_sincronizzando = false;
    bool m_fuocoSenzaRiga = false;   // the view is taking the focus with no current row
    int m_numero = 0;   // number of the window among the open grids, for its menu keys
};

// Opens a new grid over a search's query: caption " Griglia di selezione per " + description.
frmDataGrid *ApriGrigliaQuery(const QueryParametrica &query, const QString &descrizione);
// Opens a new grid on another window's data control (no query).
frmDataGrid *ApriGrigliaSu(std::shared_ptr<SorgenteDati> sorgente, const QString &didascalia);

// The grids open now (tests, scripted checks).
QList<frmDataGrid *> finestreGriglia();

} // namespace vel::gui

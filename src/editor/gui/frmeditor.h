#pragma once
// The text editor: a child window of the main window with its own document, file and
// changed flag. Two text boxes show the document, one without word wrap and one with it;
// exactly one is visible (the box in use) and every command acts on it.
#include <QMainWindow>
#include <QTextEdit>
#include <functional>
#include <memory>
#include <optional>

#include "editor/ComandiTesto.h"
#include "editor/FileDocumento.h"
#include "platform/gui/FinestraPrincipale.h"

class QComboBox;
class QLabel;
class QMenu;
class QPrinter;
class QStatusBar;
class QTimer;
class QToolBar;

namespace vel::gui {

class frmeditor;

// The dialogs of the editor, one function each. The program starts with the real dialogs;
// tests answer in their place.
struct DialoghiEditor {
    // The file chosen to open (filtro in the file dialog's form, empty for every file); empty when cancelled.
    std::function<QString(QWidget *genitore, const QString &titolo, const QString &filtro)> apri;
    // The name chosen to save under; empty when cancelled.
    std::function<QString(QWidget *genitore, const QString &titolo)> salva;
    // The colour chosen; invalid when cancelled.
    std::function<QColor(QWidget *genitore, const QColor &iniziale)> colore;
    // The print dialog on the printer, its range set to the selection when the box has one;
    // false when cancelled.
    std::function<bool(QWidget *genitore, QPrinter &stampante, bool selezione)> stampa;
    // The page setup of the printer; false when cancelled.
    std::function<bool(QWidget *genitore, QPrinter &stampante)> impostaPagina;
    // A line of text asked with a prompt; nothing when cancelled.
    std::function<std::optional<QString>(QWidget *genitore, const QString &titolo, const QString &domanda)> testo;
};
DialoghiEditor &dialoghiEditor();
DialoghiEditor dialoghiEditorPredefiniti();

// Opens a new editor inside the main window (on its own when there is none), shows it and
// calls its Inizializza.
frmeditor *ApriEditor();

// The picture of a toolbar button of the editor, by key ("open" ... "end").
QIcon iconaEditor(const QString &chiave);

// A text box of the editor: hands its keys and clicks to the window.
class CasellaTesto : public QTextEdit {
    Q_OBJECT
public:
    CasellaTesto(frmeditor *finestra, QWidget *genitore);

protected:
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void insertFromMimeData(const QMimeData *origine) override;

private:
    frmeditor *m_finestra;
};

class frmeditor : public QMainWindow, public FinestraDocumento {
    Q_OBJECT
public:
    explicit frmeditor(QWidget *genitore = nullptr);
    ~frmeditor() override;

    // Puts the window into its normal (restored) state; the opener calls it after showing it.
    void Inizializza();

    // ---- form state -------------------------------------------------------------------------
    // Full path of the file the window is bound to; empty when untitled.
    const QString &NomeFile() const { return m_nomeFile; }
    // 1 while the document has changes not saved.
    int Modificato() const;
    // 1: the next key or mouse event of a text box is ignored once.
    int SaltaEvento = 0;
    // The visible text box, and the document it shows.
    QTextEdit *casellaInUso() const;
    QTextDocument *documento() const { return m_doc; }

    // ---- controls ----------------------------------------------------------------------------
    CasellaTesto *editor = nullptr;      // without word wrap
    CasellaTesto *tmpeditor = nullptr;   // with word wrap
    QToolBar *Toolbar1 = nullptr;
    QComboBox *cbofont = nullptr;
    QComboBox *cbosize = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QMenu *mnufile = nullptr, *mnuedit = nullptr, *mnuoption = nullptr, *mnu_search = nullptr;
    QAction *mnunew = nullptr, *mnuopen = nullptr, *mnusave = nullptr, *mnusaveas = nullptr,
            *mnu_insertfile = nullptr, *mnu_writefile = nullptr, *mnu_pagesetup = nullptr, *mnu_print = nullptr,
            *mnuexit = nullptr;
    QAction *mnu_undo = nullptr, *mnu_redo = nullptr, *mnucut = nullptr, *mnupaste = nullptr, *mnucopy = nullptr,
            *mnuclear = nullptr, *mnuselect = nullptr, *mnu_time = nullptr, *mnu_wrap = nullptr;
    QAction *mnubold = nullptr, *mnuunderline = nullptr, *mnuitalics = nullptr, *mnu_clour = nullptr;
    QAction *mnu_find = nullptr, *mnureplace = nullptr;
    // Toolbar button by key; status bar panel 1..8.
    QAction *pulsante(const QString &chiave) const;
    QLabel *pannello(int numero) const;

    // ---- menu items and toolbar ---------------------------------------------------------------
    void mnunew_Click();
    void mnuopen_Click();
    bool mnusave_Click();      // the save procedure: true when the document was written
    bool mnusaveas_Click();
    void mnu_insertfile_Click();
    void mnu_writefile_Click();
    void mnu_pagesetup_Click();
    void mnu_print_Click();
    void mnuexit_Click();
    void mnuedit_Click();      // the Edit menu opens
    void mnu_undo_Click();
    void mnu_redo_Click();
    void mnucut_Click();
    void mnupaste_Click();
    void mnucopy_Click();
    void mnuclear_Click();
    void mnuselect_Click();
    void mnu_time_Click();
    void mnu_wrap_Click();
    void mnuoption_Click();    // the Option menu opens
    void mnubold_Click();
    void mnuunderline_Click();
    void mnuitalics_Click();
    void mnu_clour_Click();
    void mnu_find_Click();
    void mnureplace_Click();
    void Toolbar1_ButtonClick(const QString &chiave);
    void cbofont_Click(const QString &testo);
    void cbosize_Click(const QString &testo);

    // ---- the main window's document buttons and the program's end -----------------------------
    void comandoDocumento(const QString &chiave) override;
    bool lasciaChiudere(bool annullabile) override;

protected:
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *oggetto, QEvent *e) override;

private:
    friend class CasellaTesto;
    void Form_Load();
    void creaMenu();
    void creaBarra();
    void creaBarraStato();
    // Events of the text boxes; KeyDown answers true when it used the key up.
    bool KeyDown(QTextEdit *casella, QKeyEvent *e);
    void KeyPress(QTextEdit *casella, QKeyEvent *e);
    void KeyUp();
    void MouseDown();
    bool saltaEvento();
    bool scorciatoiaDelMenu(const QKeySequence &tasti) const;

    // The save question (New, Open, "end") and the Exit question: true when the command goes on.
    bool domandaSalvataggio();
    bool domandaUscita(bool annullabile = true);
    bool salvataggio(bool crLfFinale);
    bool scriviDocumento(const QString &percorso, bool crLfFinale);
    bool apriDocumento(const QString &percorso);
    // The box in use shows the document just read; the one it showed goes.
    void mostraDocumento(DocumentoEditor *nuovo);
    void collegaDocumento();
    // False, with a message, for a name whose extension the editor does not write.
    bool nomeAccettato(const QString &percorso);
    void chiudi();
    void alterna(Attributo attributo);
    void applica(const QTextCharFormat &formato);
    void aggiornaListe();
    void aggiornaDidascalia();
    void aggiornaModifica();
    void aggiornaStato();
    QPrinter &stampante();

    QString m_nomeFile;
    DocumentoEditor *m_doc = nullptr;     // the document, shown by the box in use
    DocumentoEditor *m_riserva = nullptr; // the empty document of the hidden box
    // The document came from a file read with parts left out (RTF, Markdown, bytes that are
    // no text): saving asks a new name, never writes over that file.
    bool m_salvaAltrove = false;
    std::unique_ptr<QPrinter> m_stampante;
    QTimer *m_orologio = nullptr;
    bool m_chiusuraDecisa = false;
};

} // namespace vel::gui

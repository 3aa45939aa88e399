/*
 * Runs one rich-text editor window, usable alone or as a child of the main window's MDI area, with
 * its menus, a toolbar that holds the font and size lists, and a status bar that shows the
 * keyboard lights and a clock. Two text boxes share the central area and only one is shown at a
 * time: Word Wrap moves the live document m_doc into the other box, and m_riserva fills whichever
 * box is hidden. Every file, colour, print and text dialog goes through the replaceable
 * dialoghiEditor table. Key and mouse events in the boxes come back to the window through
 * CasellaTesto, which keeps the font lists in step with the caret. m_nomeFile, m_salvaAltrove and
 * the document's changed flag together decide whether Save writes at once or asks for a name
 * first.
 */
#include "editor/gui/frmeditor.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "editor/AnnidamentoHtml.h"
#include "editor/FileDocumento.h"
#include "platform/FileIngresso.h"
#include "platform/Formato.h"
#include "platform/Messaggi.h"

namespace vel::gui {
namespace {

// The caption of a window bound to no file; aggiornaDidascalia falls back to it whenever
// m_nomeFile is empty.
const QString Senzatitolo = QStringLiteral("Editor [ Untitled ]");
// Filters are separated by ";;", and the first one, the bitmap filter, is the one the dialog
// starts with.
const QString FiltroImmagini = QStringLiteral("bitmap (*.bmp);;Pictures (*.bmp *.png *.jpg *.jpeg *.gif)");

// The hourglass while a file is read or written.
class Clessidra {
public:
    // The wait cursor is pushed when the object is built and popped when it goes out of scope, so
    // the normal cursor comes back even when the guarded block returns early.
    Clessidra() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Clessidra() { QApplication::restoreOverrideCursor(); }
    // Copying is blocked because a copy would restore the cursor a second time.
    Clessidra(const Clessidra &) = delete;
    Clessidra &operator=(const Clessidra &) = delete;
};

// One toolbar entry: the key picks both the icon and the command in Toolbar1_ButtonClick, and
// suggerimento gives the tooltip.
struct Pulsante {
    const char *chiave;
    const char *suggerimento;
};

// The toolbar in order; a null key is a separator, "|liste|" the place of the font lists.
const Pulsante Pulsanti[] = {
    {"open", "Open the report"}, {"save", "Save the report"}, {"print", "Print"}, {nullptr, nullptr},
    {"|liste|", nullptr}, {nullptr, nullptr},
    {"bold", "Bold"}, {"italics", "Italics"}, {"under", "Underline"}, {"strike", "Strike Through"},
    {"clour", "Clour To Text"}, {nullptr, nullptr},
    {"cut", "Cut"}, {"copy", "Copy"}, {"paste", "Paste"}, {nullptr, nullptr},
    {"bullet", "Bullets"}, {"num", "Numberings"}, {"image", "Insert Image"}, {nullptr, nullptr},
    {"end", nullptr},
};

// Font names of the system, in its order, each once (without the foundry some carry).
QStringList nomiFont()
{
    QStringList nomi;
    for (QString f : QFontDatabase::families()) {
        // For example, "Courier [Adobe]" becomes "Courier"; q > 0 leaves untouched a name that
        // itself begins with " [". Foundry variants that collapse to the same name are kept only
        // once by the check that follows.
        if (const qsizetype q = f.indexOf(QLatin1String(" [")); q > 0 && f.endsWith(QLatin1Char(']')))
            f.truncate(q);
        if (!nomi.contains(f))
            nomi.append(f);
    }
    return nomi;
}

// The functions up to testoReale are thin wrappers over the Qt dialogs; the window reaches them
// only through the dialoghiEditor table.
QString apriFileReale(QWidget *genitore, const QString &titolo, const QString &filtro)
{
    return QFileDialog::getOpenFileName(genitore, titolo, QString(), filtro);
}

QString salvaFileReale(QWidget *genitore, const QString &titolo)
{
    // Only the formats the editor writes; a name without one of their extensions gets the
    // extension of the type chosen.
    struct Tipo {
        const char *filtro;
        const char *estensione;
    };
    static const Tipo tipi[] = {{"HTML document (*.html *.htm)", "html"},
                                {"OpenDocument text (*.odt)", "odt"},
                                {"Rich Text Format (*.rtf)", "rtf"},
                                {"Plain text (*.txt)", "txt"}};
    QFileDialog d(genitore, titolo);
    d.setAcceptMode(QFileDialog::AcceptSave);
    QStringList filtri;
    for (const Tipo &t : tipi)
        filtri << QLatin1String(t.filtro);
    d.setNameFilters(filtri);
    // html is used until the user picks another filter, and the filterSelected handler below then
    // switches it.
    d.setDefaultSuffix(QStringLiteral("html"));
    // The lambda holds d by reference, which is valid because the signal can only fire inside
    // d.exec(), while d is still alive.
    QObject::connect(&d, &QFileDialog::filterSelected, &d, [&d](const QString &filtro) {
        for (const Tipo &t : tipi)
            if (filtro == QLatin1String(t.filtro))
                d.setDefaultSuffix(QLatin1String(t.estensione));
    });
    // The loop ends only with a cancel, an empty selection, or a name that is returned.
    for (;;) {
        if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
            return {};
        QString nome = d.selectedFiles().constFirst();
        // A name that nomeScrivibile accepts is returned as it is. Otherwise the chosen type's
        // suffix is appended, so "report" with the RTF filter becomes "report.rtf".
        if (nomeScrivibile(nome))
            return nome;
        nome += QLatin1Char('.') + d.defaultSuffix();
        // The lengthened name may be an existing file, so the user is asked before replacing it;
        // answering No opens the dialog again.
        if (!QFileInfo::exists(nome)
            || MsgBox(QDir::toNativeSeparators(nome) + QStringLiteral(" already exists.\rDo you want to replace it?"),
                      vbYesNo | vbExclamation, titolo)
                   == vbYes)
            return nome;
    }
}

bool stampaReale(QWidget *genitore, QPrinter &stampante, bool selezione)
{
    QPrintDialog d(&stampante, genitore);
    // No page range can be chosen, and Selection is offered only when the caller has selected
    // text.
    d.setOption(QAbstractPrintDialog::PrintPageRange, false);
    d.setOption(QAbstractPrintDialog::PrintSelection, selezione);
    return d.exec() == QDialog::Accepted;
}

bool impostaPaginaReale(QWidget *genitore, QPrinter &stampante)
{
    QPageSetupDialog d(&stampante, genitore);
    return d.exec() == QDialog::Accepted;
}

// A cancelled dialog gives nullopt; an accepted empty line gives an empty string, so callers can
// tell the two apart.
std::optional<QString> testoReale(QWidget *genitore, const QString &titolo, const QString &domanda)
{
    bool ok = false;
    const QString t = QInputDialog::getText(genitore, titolo, domanda, QLineEdit::Normal, QString(), &ok);
    return ok ? std::optional<QString>(t) : std::nullopt;
}

// The English sentence of a file the editor did not take.
QString rifiuto(const QString &percorso, const QString &azione, const QString &motivo)
{
    // For example, ("C:/a.txt", "opened", "too large") gives "The file C:\a.txt was not opened:
    // too large." on Windows, because of the native separators.
    return QStringLiteral("The file %1 was not %2: %3.").arg(QDir::toNativeSeparators(percorso), azione, motivo);
}

} // namespace

DialoghiEditor dialoghiEditorPredefiniti()
{
    DialoghiEditor d;
    d.apri = apriFileReale;
    d.salva = salvaFileReale;
    d.colore = [](QWidget *genitore, const QColor &iniziale) {
        return QColorDialog::getColor(iniziale, genitore, QStringLiteral("Colour"));
    };
    d.stampa = stampaReale;
    d.impostaPagina = impostaPaginaReale;
    d.testo = testoReale;
    return d;
}

DialoghiEditor &dialoghiEditor()
{
    // A single table for the whole process, built on first use. It is returned by non-const
    // reference, so replacing an entry changes the dialogs of every editor window.
    static DialoghiEditor d = dialoghiEditorPredefiniti();
    return d;
}

// The window deletes itself when closed. Inside the MDI area it is shown minimized at the origin
// and Inizializza then restores it, and the subwindow is made active last. With no main window it
// goes through the same steps as a top-level window.
frmeditor *ApriEditor()
{
    auto *f = new frmeditor;
    f->setAttribute(Qt::WA_DeleteOnClose);
    if (FinestraPrincipale *m = principale()) {
        QMdiSubWindow *sotto = m->mdiArea()->addSubWindow(f);
        sotto->resize(daTwips(9600), daTwips(6600));
        sotto->move(0, 0);
        sotto->showMinimized();
        f->Inizializza();
        m->mdiArea()->setActiveSubWindow(sotto);
    } else {
        f->move(0, 0);
        f->showMinimized();
        f->Inizializza();
    }
    return f;
}

// ---- text boxes -------------------------------------------------------------------------------

CasellaTesto::CasellaTesto(frmeditor *finestra, QWidget *genitore) : QTextEdit(genitore), m_finestra(finestra) {}

bool CasellaTesto::event(QEvent *e)
{
    // The menus' keys win over the box's own (Ctrl+A is Save As here, not Select All).
    if (e->type() == QEvent::ShortcutOverride) {
        auto *k = static_cast<QKeyEvent *>(e);
        // Ignoring the override while returning true leaves the key free for the shortcut system,
        // so the menu action fires and the box never sees the key.
        if (m_finestra->scorciatoiaDelMenu(QKeySequence(k->keyCombination()))) {
            e->ignore();
            return true;
        }
    }
    return QTextEdit::event(e);
}

void CasellaTesto::keyPressEvent(QKeyEvent *e)
{
    // KeyDown handles F6 and F7 on its own, and the key is swallowed. Any other key first lets
    // KeyPress set the typing format and then reaches the box.
    if (m_finestra->KeyDown(this, e)) {
        e->accept();
        return;
    }
    m_finestra->KeyPress(this, e);
    QTextEdit::keyPressEvent(e);
}

void CasellaTesto::keyReleaseEvent(QKeyEvent *e)
{
    // The base class runs first, so the caret has already moved when the font lists are refreshed.
    QTextEdit::keyReleaseEvent(e);
    m_finestra->KeyUp();
}

void CasellaTesto::mousePressEvent(QMouseEvent *e)
{
    QTextEdit::mousePressEvent(e);
    m_finestra->MouseDown();
}

void CasellaTesto::insertFromMimeData(const QMimeData *origine)
{
    // Formatted text nested deeper than the editor takes comes as its plain text.
    for (const QString &tipo : {QStringLiteral("application/x-qrichtext"), QStringLiteral("text/html")}) {
        if (!origine->hasFormat(tipo))
            continue;
        // The source is measured before Qt parses it; going over any one of the three limits is
        // enough to drop the formatting.
        const MisuraHtml misura = misuraHtml(QString::fromUtf8(origine->data(tipo)));
        if (misura.profondita > ProfonditaHtmlMassima || misura.tabelle > TabelleAnnidateMassime
            || misura.elementi > LimiteParagrafi) {
            QMimeData testo;
            // Only the plain-text form of the source goes on, so the deep structure is never
            // built.
            testo.setText(origine->text());
            QTextEdit::insertFromMimeData(&testo);
            return;
        }
    }
    // Pasted or dropped formatted text may link pictures: they come inside the document.
    QTextEdit::insertFromMimeData(origine);
    // Embedding runs after the base insertion, on the whole document, once the pasted images exist
    // as resources to be taken in.
    incorporaImmagini(*document());
}

// ---- construction -----------------------------------------------------------------------------

frmeditor::frmeditor(QWidget *genitore) : QMainWindow(genitore)
{
    setObjectName(QStringLiteral("frmeditor"));
    setWindowTitle(Senzatitolo);
    resize(daTwips(9600), daTwips(6600));

    // The boxes first, the documents after: children go in the order they came, so the
    // boxes never outlive the documents they show.
    auto *centro = new QWidget(this);
    auto *disposizione = new QVBoxLayout(centro);
    disposizione->setContentsMargins(0, 0, 0, 0);
    editor = new CasellaTesto(this, centro);
    editor->setObjectName(QStringLiteral("editor"));
    // editor wraps at a fixed width of 25000 twips, and tmpeditor wraps at its own widget width;
    // showing one box or the other is how Word Wrap is switched.
    editor->setLineWrapMode(QTextEdit::FixedPixelWidth);
    editor->setLineWrapColumnOrWidth(daTwips(25000));
    tmpeditor = new CasellaTesto(this, centro);
    tmpeditor->setObjectName(QStringLiteral("tmpeditor"));
    tmpeditor->setLineWrapMode(QTextEdit::WidgetWidth);
    tmpeditor->hide();
    m_doc = new DocumentoEditor(this);
    m_riserva = new DocumentoEditor(this);
    // Both documents get the same 10-point default, so the text looks the same whichever box shows
    // m_doc.
    QFont base = m_doc->defaultFont();
    base.setPointSize(10);
    m_doc->setDefaultFont(base);
    m_riserva->setDefaultFont(base);
    editor->setDocument(m_doc);
    tmpeditor->setDocument(m_riserva);
    disposizione->addWidget(editor);
    disposizione->addWidget(tmpeditor);
    setCentralWidget(centro);
    // The selection of either box drives the enabled state of Cut, Copy and Clear.
    for (QTextEdit *c : {static_cast<QTextEdit *>(editor), static_cast<QTextEdit *>(tmpeditor)})
        connect(c, &QTextEdit::selectionChanged, this, &frmeditor::aggiornaModifica);
    // Only m_doc sends undo and redo signals to the window; m_riserva is never connected.
    collegaDocumento();

    creaMenu();
    creaBarra();
    creaBarraStato();
    // Form_Load must run last, because it fills cbofont and cbosize from creaBarra and sets
    // mnu_wrap from creaMenu.
    Form_Load();
}

frmeditor::~frmeditor()
{
    // The children go after this part of the window: none of their last signals reach it.
    for (QObject *o : std::initializer_list<QObject *>{editor, tmpeditor, m_doc, m_riserva})
        disconnect(o, nullptr, this, nullptr);
}

void frmeditor::creaMenu()
{
    QMenuBar *barra = menuBar();
    // The menu bar is drawn inside the window rather than handed to the platform, so each editor
    // window, MDI child or not, shows its own menus.
    barra->setNativeMenuBar(false);
    auto menu = [&](const QString &titolo, const char *nome) {
        QMenu *m = barra->addMenu(titolo);
        m->setObjectName(QLatin1String(nome));
        m->menuAction()->setObjectName(QLatin1String(nome));
        return m;
    };
    // click is a pointer to a member function. Each action is also added to the window, so
    // actions() finds it in scorciatoiaDelMenu.
    auto voce = [&](QMenu *m, const QString &testo, const char *nome, const QKeySequence &tasti, auto click) {
        QAction *a = m->addAction(testo);
        a->setObjectName(QLatin1String(nome));
        a->setShortcut(tasti);
        // Each editor window answers its own keys, even with others open.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        // A bool returned by the command, as with mnusave_Click, is thrown away here.
        connect(a, &QAction::triggered, this, [this, click] { (this->*click)(); });
        return a;
    };
    const QKeySequence nessuno;
    mnufile = menu(QStringLiteral("&File"), "mnufile");
    mnunew = voce(mnufile, QStringLiteral("&New"), "mnunew", QKeySequence(Qt::CTRL | Qt::Key_N), &frmeditor::mnunew_Click);
    mnuopen = voce(mnufile, QStringLiteral("&Open"), "mnuopen", QKeySequence(Qt::CTRL | Qt::Key_O), &frmeditor::mnuopen_Click);
    mnusave = voce(mnufile, QStringLiteral("&Save"), "mnusave", QKeySequence(Qt::CTRL | Qt::Key_S), &frmeditor::mnusave_Click);
    // Ctrl+A is Save As here. Further on, Ctrl+P is Paste, Ctrl+T is Print and Ctrl+D is Clear;
    // CasellaTesto::event lets these keys beat the box's own bindings.
    mnusaveas = voce(mnufile, QStringLiteral("Save &As"), "mnusaveas", QKeySequence(Qt::CTRL | Qt::Key_A),
                     &frmeditor::mnusaveas_Click);
    mnufile->addSeparator();
    mnu_insertfile = voce(mnufile, QStringLiteral("&Insert File"), "mnu_insertfile", nessuno, &frmeditor::mnu_insertfile_Click);
    mnu_writefile = voce(mnufile, QStringLiteral("&Write File"), "mnu_writefile", nessuno, &frmeditor::mnu_writefile_Click);
    mnufile->addSeparator();
    mnu_pagesetup = voce(mnufile, QStringLiteral("Page S&etup"), "mnu_pagesetup", nessuno, &frmeditor::mnu_pagesetup_Click);
    mnu_print = voce(mnufile, QStringLiteral("&Print"), "mnu_print", QKeySequence(Qt::CTRL | Qt::Key_T),
                     &frmeditor::mnu_print_Click);
    mnufile->addSeparator();
    mnuexit = voce(mnufile, QStringLiteral("E&xit"), "mnuexit", QKeySequence(Qt::CTRL | Qt::Key_Q), &frmeditor::mnuexit_Click);

    mnuedit = menu(QStringLiteral("&Edit"), "mnuedit");
    // The Edit items' enabled state is refreshed just before the menu opens.
    connect(mnuedit, &QMenu::aboutToShow, this, &frmeditor::mnuedit_Click);
    mnu_undo = voce(mnuedit, QStringLiteral("Undo"), "mnu_undo", QKeySequence(Qt::CTRL | Qt::Key_Z), &frmeditor::mnu_undo_Click);
    mnu_redo = voce(mnuedit, QStringLiteral("Redo"), "mnu_redo", QKeySequence(Qt::CTRL | Qt::Key_Y), &frmeditor::mnu_redo_Click);
    mnuedit->addSeparator();
    mnucut = voce(mnuedit, QStringLiteral("&Cut"), "mnucut", QKeySequence(Qt::CTRL | Qt::Key_X), &frmeditor::mnucut_Click);
    mnupaste = voce(mnuedit, QStringLiteral("&Paste"), "mnupaste", QKeySequence(Qt::CTRL | Qt::Key_P), &frmeditor::mnupaste_Click);
    mnucopy = voce(mnuedit, QStringLiteral("&Copy"), "mnucopy", QKeySequence(Qt::CTRL | Qt::Key_C), &frmeditor::mnucopy_Click);
    mnuclear = voce(mnuedit, QStringLiteral("Clea&r"), "mnuclear", QKeySequence(Qt::CTRL | Qt::Key_D), &frmeditor::mnuclear_Click);
    mnuedit->addSeparator();
    mnuselect = voce(mnuedit, QStringLiteral("&Select All"), "mnuselect", nessuno, &frmeditor::mnuselect_Click);
    mnu_time = voce(mnuedit, QStringLiteral("Time && Date "), "mnu_time", QKeySequence(Qt::Key_F5), &frmeditor::mnu_time_Click);
    mnuedit->addSeparator();
    mnu_wrap = voce(mnuedit, QStringLiteral("Word Wrap"), "mnu_wrap", nessuno, &frmeditor::mnu_wrap_Click);
    // The check mark is true exactly when tmpeditor, the box that wraps to its own width, is the
    // one shown.
    mnu_wrap->setCheckable(true);

    mnuoption = menu(QStringLiteral("&Option"), "mnuoption");
    // The check marks come from the format at the caret each time the menu opens; strike-through
    // has no menu item.
    connect(mnuoption, &QMenu::aboutToShow, this, &frmeditor::mnuoption_Click);
    mnubold = voce(mnuoption, QStringLiteral("&Bold"), "mnubold", QKeySequence(Qt::CTRL | Qt::Key_B), &frmeditor::mnubold_Click);
    mnuunderline = voce(mnuoption, QStringLiteral("&Underline"), "mnuunderline", QKeySequence(Qt::CTRL | Qt::Key_U),
                        &frmeditor::mnuunderline_Click);
    mnuitalics = voce(mnuoption, QStringLiteral("&Italics"), "mnuitalics", QKeySequence(Qt::CTRL | Qt::Key_I),
                      &frmeditor::mnuitalics_Click);
    mnu_clour = voce(mnuoption, QStringLiteral("&Colour"), "mnu_clour", QKeySequence(Qt::CTRL | Qt::Key_L), &frmeditor::mnu_clour_Click);
    for (QAction *a : {mnubold, mnuunderline, mnuitalics})
        a->setCheckable(true);

    mnu_search = menu(QStringLiteral("&Search"), "mnu_search");
    mnu_find = voce(mnu_search, QStringLiteral("&Find"), "mnu_find", nessuno, &frmeditor::mnu_find_Click);
    mnureplace = voce(mnu_search, QStringLiteral("Replace Text"), "mnureplace", QKeySequence(Qt::Key_F3), &frmeditor::mnureplace_Click);
}

void frmeditor::creaBarra()
{
    Toolbar1 = addToolBar(QStringLiteral("Toolbar1"));
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setIconSize(QSize(16, 16));
    Toolbar1->setContextMenuPolicy(Qt::PreventContextMenu);
    for (const Pulsante &p : Pulsanti) {
        if (!p.chiave) {
            Toolbar1->addSeparator();
            continue;
        }
        // The two lists take the place of this entry and are put on the toolbar in the order font,
        // then size.
        if (qstrcmp(p.chiave, "|liste|") == 0) {
            cbofont = new QComboBox(Toolbar1);
            cbofont->setObjectName(QStringLiteral("cbofont"));
            cbofont->setMinimumContentsLength(16);
            cbosize = new QComboBox(Toolbar1);
            cbosize->setObjectName(QStringLiteral("cbosize"));
            cbosize->setMinimumContentsLength(3);
            for (QComboBox *c : {cbofont, cbosize}) {
                // Editable only to show any font of the text; keys never reach them.
                c->setEditable(true);
                c->setInsertPolicy(QComboBox::NoInsert);
                c->lineEdit()->setReadOnly(true);
                c->setFocusPolicy(Qt::ClickFocus);
                // The filter sits on both the combo box and its line edit, because key and mouse
                // events reach either one; eventFilter handles both.
                c->installEventFilter(this);
                c->lineEdit()->installEventFilter(this);
                Toolbar1->addWidget(c);
            }
            // textActivated is sent only when the user picks an item, not for the setEditText in
            // aggiornaListe, so refreshing the lists never reformats the text.
            connect(cbofont, &QComboBox::textActivated, this, &frmeditor::cbofont_Click);
            connect(cbosize, &QComboBox::textActivated, this, &frmeditor::cbosize_Click);
            continue;
        }
        const QString chiave = QLatin1String(p.chiave);
        // A button without a tooltip has no text either (Qt would show the text as its tooltip).
        QAction *a = Toolbar1->addAction(iconaEditor(chiave), p.suggerimento ? QLatin1String(p.suggerimento) : QString());
        a->setObjectName(chiave);
        // The key is stored as the action's data, which is what pulsante() searches; the list
        // widgets' actions carry no data and never match.
        a->setData(chiave);
        a->setToolTip(p.suggerimento ? QLatin1String(p.suggerimento) : QString());
        // The key is captured by value, so each button's lambda keeps its own copy.
        connect(a, &QAction::triggered, this, [this, chiave] { Toolbar1_ButtonClick(chiave); });
    }
}

void frmeditor::creaBarraStato()
{
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(StatusBar1);
    // Panels 1 to 3 are the CAPS, NUM and INS lights, 4 to 6 are blank and stretch, 7 shows the
    // time and 8 the date.
    const char *testi[] = {"CAPS", "NUM", "INS", "", "", "", "", ""};
    for (int i = 1; i <= 8; ++i) {
        auto *p = new QLabel(QLatin1String(testi[i - 1]), StatusBar1);
        p->setObjectName(QStringLiteral("Panel%1").arg(i));
        p->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        p->setAlignment(Qt::AlignCenter);
        // For example, panel 5 is at least 600 twips wide with stretch 1, and panel 7 is at least
        // 800 twips wide with no stretch.
        p->setMinimumWidth(daTwips(i >= 4 && i <= 6 ? 600 : 800));
        StatusBar1->addWidget(p, i >= 4 && i <= 6 ? 1 : 0);
    }
    m_orologio = new QTimer(this);
    // The timer ticks once a second for the clock and the lights; closeEvent stops it.
    m_orologio->setInterval(1000);
    connect(m_orologio, &QTimer::timeout, this, &frmeditor::aggiornaStato);
    m_orologio->start();
    // The panels are filled at once, so they are not empty for the first second.
    aggiornaStato();
}

void frmeditor::Form_Load()
{
    // The lists: the sizes, and the fonts of the system (a failure leaves a list empty).
    for (int d : {8, 10, 12, 14, 16, 18, 20})
        cbosize->addItem(QString::number(d));
    cbofont->addItems(nomiFont());
    // They show the font at the caret from the start: the first letters typed take what the
    // lists show.
    aggiornaListe();
    aggiornaModifica();
    // The window starts on editor, the fixed-width box, so the check mark starts cleared.
    mnu_wrap->setChecked(false);
}

void frmeditor::Inizializza()
{
    // The window is restored from the minimized state that ApriEditor leaves it in, through the
    // subwindow when there is one.
    if (auto *sotto = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sotto->showNormal();
    else
        showNormal();
    casellaInUso()->setFocus();
}

// ---- state --------------------------------------------------------------------------------------

int frmeditor::Modificato() const { return m_doc->isModified() ? 1 : 0; }

// Whichever box is not hidden holds m_doc, and every command works on that box.
QTextEdit *frmeditor::casellaInUso() const { return tmpeditor->isHidden() ? editor : tmpeditor; }

QAction *frmeditor::pulsante(const QString &chiave) const
{
    for (QAction *a : Toolbar1->actions())
        if (a->data().toString() == chiave)
            return a;
    return nullptr;
}

// Panels are found by the object names "Panel1" to "Panel8"; any other number gives null.
QLabel *frmeditor::pannello(int numero) const
{
    return StatusBar1->findChild<QLabel *>(QStringLiteral("Panel%1").arg(numero));
}

// The printer is built on first use at high resolution and kept for the window's lifetime, so Page
// Setup choices carry over to Print.
QPrinter &frmeditor::stampante()
{
    if (!m_stampante)
        m_stampante = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_stampante;
}

void frmeditor::aggiornaDidascalia()
{
    // For example, m_nomeFile "/docs/r.rtf" gives the caption "Editor [/docs/r.rtf]".
    setWindowTitle(m_nomeFile.isEmpty() ? Senzatitolo : QStringLiteral("Editor [") + m_nomeFile + QLatin1Char(']'));
}

void frmeditor::aggiornaListe()
{
    const QTextCursor c = casellaInUso()->textCursor();
    cbofont->setEditText(famigliaSelezione(c));
    const qreal d = dimensioneSelezione(c);
    // A size that is not above zero leaves the size list blank instead of showing a number.
    cbosize->setEditText(d > 0 ? QString::number(d) : QString());
}

void frmeditor::aggiornaModifica()
{
    const bool selezione = casellaInUso()->textCursor().hasSelection();
    for (QAction *a : {mnucopy, mnucut, mnuclear})
        a->setEnabled(selezione);
    // Undo and Redo follow m_doc whichever box shows it, because m_doc is always the document on
    // screen.
    mnu_undo->setEnabled(m_doc->isUndoAvailable());
    mnu_redo->setEnabled(m_doc->isRedoAvailable());
}

void frmeditor::aggiornaStato()
{
    // The keyboard lights as the main window reads them.
    if (FinestraPrincipale *m = principale())
        for (int i = 1; i <= 3; ++i)
            if (PannelloStato *p = m->pannello(i + 4))
                pannello(i)->setEnabled(p->isEnabled());
    const QDateTime ora = QDateTime::currentDateTime();
    pannello(7)->setText(QLocale::system().toString(ora.time(), QLocale::ShortFormat));
    pannello(8)->setText(QLocale::system().toString(ora.date(), QLocale::ShortFormat));
}

// ---- questions ----------------------------------------------------------------------------------

bool frmeditor::domandaSalvataggio()
{
    // An unchanged document goes on without a question. Yes returns the result of the save, No
    // goes on, and Cancel or any other answer stops.
    if (!Modificato())
        return true;
    switch (MsgBox(QStringLiteral("File not Saved ! Save it now ? "), vbYesNoCancel)) {
    case vbYes:
        return mnusave_Click();   // a save cancelled or failed stops the command
    case vbNo:
        return true;
    default:
        return false;
    }
}

bool frmeditor::domandaUscita(bool annullabile)
{
    if (!Modificato())
        return true;
    // When annullabile is false only Yes and No are offered, and the result is true whatever the
    // answer, even if the save fails. When it is true, a failed or cancelled save returns false.
    const int risposta = MsgBox(QStringLiteral("Do You Want To Save Changes ? "),
                                (annullabile ? vbYesNoCancel : vbYesNo) | vbInformation, QStringLiteral("File Save"));
    if (risposta == vbYes)
        return mnusave_Click() || !annullabile;
    return risposta == vbNo || !annullabile;
}

bool frmeditor::lasciaChiudere(bool annullabile) { return domandaUscita(annullabile); }

void frmeditor::chiudi()
{
    // The flag is set first so that closeEvent does not ask again. Closing the subwindow is what
    // takes this widget away inside the MDI area.
    m_chiusuraDecisa = true;
    if (auto *sotto = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sotto->close();
    else
        close();
}

void frmeditor::closeEvent(QCloseEvent *e)
{
    // A close already decided skips the question; otherwise an answer that refuses to close keeps
    // the window open.
    if (!m_chiusuraDecisa && !domandaUscita()) {
        e->ignore();
        return;
    }
    m_chiusuraDecisa = true;
    m_orologio->stop();
    e->accept();
}

// ---- file commands ------------------------------------------------------------------------------

bool frmeditor::scriviDocumento(const QString &percorso, bool crLfFinale)
{
    bool ok = false;
    {
        // The inner scope ends the wait cursor before any message box appears.
        Clessidra clessidra;
        ok = salvaDocumento(*m_doc, percorso, crLfFinale);
    }
    if (!ok) {
        MsgBox(QStringLiteral("Error Saving File"));
        return false;
    }
    // Bound to the file only once it is written.
    m_nomeFile = percorso;
    m_salvaAltrove = false;
    // The changed flag is cleared only after a successful write, so a failure leaves the document
    // still marked as changed.
    m_doc->setModified(false);
    aggiornaDidascalia();
    casellaInUso()->setFocus();
    return true;
}

bool frmeditor::salvataggio(bool crLfFinale)
{
    // Untitled, bound to a file of a format the editor does not write, or read from its file
    // with parts left out: a new name.
    QString percorso = m_nomeFile;
    // m_salvaAltrove is set when a file was opened with some parts not read, so its first save
    // always asks for a new name.
    if (percorso.isEmpty() || !nomeScrivibile(percorso) || m_salvaAltrove) {
        percorso = dialoghiEditor().salva(this, QStringLiteral("Save As"));
        // A cancelled dialog or a rejected name returns false without writing, and callers such as
        // domandaSalvataggio then stop their command.
        if (percorso.isEmpty() || !nomeAccettato(percorso)) {
            casellaInUso()->setFocus();
            return false;
        }
    }
    return scriviDocumento(percorso, crLfFinale);
}

bool frmeditor::nomeAccettato(const QString &percorso)
{
    if (nomeScrivibile(percorso))
        return true;
    // The message names the formats taken from estensioniScritte().
    MsgBox(rifiuto(percorso, QStringLiteral("written"),
                   QStringLiteral("the editor writes only %1 files, and the name must say which").arg(estensioniScritte())));
    return false;
}

bool frmeditor::mnusave_Click() { return salvataggio(false); }

bool frmeditor::mnusaveas_Click()
{
    const QString percorso = dialoghiEditor().salva(this, QStringLiteral("Save As"));
    if (percorso.isEmpty() || !nomeAccettato(percorso))
        return false;
    // Save As always asks for a name and passes true as crLfFinale, where Save passes false.
    return scriviDocumento(percorso, true);
}

void frmeditor::mnunew_Click()
{
    if (!domandaSalvataggio())
        return;
    const bool storia = m_doc->isUndoRedoEnabled();
    // Turning undo off around clear() drops the old history, so the new document cannot be undone
    // back into the old one.
    m_doc->setUndoRedoEnabled(false);
    m_doc->clear();
    // The base URL is cleared, so relative image paths no longer resolve against the previous
    // file's folder.
    m_doc->setBaseUrl(QUrl());
    m_doc->setUndoRedoEnabled(storia);
    casellaInUso()->setTextCursor(QTextCursor(m_doc));
    casellaInUso()->setFocus();
    m_nomeFile.clear();
    m_salvaAltrove = false;
    aggiornaDidascalia();
    // The changed flag is cleared after the clearing, which may itself have marked the document as
    // changed.
    m_doc->setModified(false);
    aggiornaListe();
}

bool frmeditor::apriDocumento(const QString &percorso)
{
    // Built into a document nothing shows: the text engine lays it out once, when it is
    // shown, not again at every paragraph. A refused file leaves the window as it was.
    auto *nuovo = new DocumentoEditor(this);
    // The new document takes the current default font, so an opened file starts with the same base
    // font.
    nuovo->setDefaultFont(m_doc->defaultFont());
    EsitoLettura esito;
    {
        Clessidra clessidra;
        esito = vel::apriDocumento(*nuovo, percorso);
    }
    if (!esito.letto) {
        // The unused document is deleted, leaving m_doc, its history and its changed flag as they
        // were.
        delete nuovo;
        MsgBox(esito.errore.isEmpty() ? QStringLiteral("File not Found")
                                      : rifiuto(percorso, QStringLiteral("opened"), esito.errore));
        return false;
    }
    mostraDocumento(nuovo);
    m_nomeFile = percorso;
    // A file read with some parts left out is marked so that the next Save asks for another name
    // instead of overwriting it.
    m_salvaAltrove = !esito.fedele;
    aggiornaDidascalia();
    return true;
}

void frmeditor::mostraDocumento(DocumentoEditor *nuovo)
{
    QTextEdit *casella = casellaInUso();
    // The old document's signals are cut and the box takes the new document before the old one is
    // deleted, so the box never points to a deleted document.
    disconnect(m_doc, nullptr, this, nullptr);
    casella->setDocument(nuovo);
    delete m_doc;
    m_doc = nuovo;
    collegaDocumento();
    // The caret starts at the beginning of the new document, and aggiornaModifica then refreshes
    // Undo, Redo and the selection items.
    casella->setTextCursor(QTextCursor(m_doc));
    aggiornaModifica();
}

void frmeditor::collegaDocumento()
{
    connect(m_doc, &QTextDocument::undoAvailable, this, &frmeditor::aggiornaModifica);
    connect(m_doc, &QTextDocument::redoAvailable, this, &frmeditor::aggiornaModifica);
}

void frmeditor::mnuopen_Click()
{
    if (!domandaSalvataggio())
        return;
    // A cancelled dialog keeps the document and its changed flag as they are.
    const QString percorso = dialoghiEditor().apri(this, QStringLiteral("Open"), QString());
    if (!percorso.isEmpty())
        apriDocumento(percorso);
    aggiornaListe();
    casellaInUso()->setFocus();
}

void frmeditor::mnu_insertfile_Click()
{
    // The file goes in at the caret as plain text, read through the same size limit as a document;
    // the window's file name and caption are left unchanged.
    const QString percorso = dialoghiEditor().apri(this, QStringLiteral("Insert File"), QString());
    if (!percorso.isEmpty()) {
        FileLetto file;
        QString testo;
        {
            Clessidra clessidra;
            file = LeggiFileIngresso(percorso, LimiteFileDocumento);
            testo = leggiTestoSemplice(file.dati);   // a formatted file's source, as it is
        }
        if (!file.ok()) {
            const QString motivo = motivoInInglese(file.motivo);
            MsgBox(motivo.isEmpty() ? QStringLiteral("Error opening File")
                                    : rifiuto(percorso, QStringLiteral("inserted"), motivo));
        } else if (testo.count(QLatin1Char('\n')) >= LimiteParagrafi)
            MsgBox(rifiuto(percorso, QStringLiteral("inserted"),
                           QStringLiteral("it holds more than %1 lines").arg(LimiteParagrafi)));
        else
            casellaInUso()->insertPlainText(testo);
    }
    // Focus goes back only when the fixed-width box is the one in use.
    if (casellaInUso() == editor)
        editor->setFocus();
}

void frmeditor::mnu_writefile_Click()
{
    const QString percorso = dialoghiEditor().salva(this, QStringLiteral("Write File"));
    if (!percorso.isEmpty()) {
        bool ok = false;
        {
            Clessidra clessidra;
            // The text returned by testoSemplice for the box's cursor is written with one final
            // newline added.
            ok = scriviFile(percorso, datiTestoSemplice(testoSemplice(casellaInUso()->textCursor()) + QLatin1Char('\n')));
        }
        if (ok) {
            // The window is bound to the written file, but the changed flag is not touched.
            m_nomeFile = percorso;   // the caption stays
            m_salvaAltrove = false;
        }
        else
            MsgBox(QStringLiteral("Error Saving File"));
    }
    casellaInUso()->setFocus();
}

void frmeditor::mnu_pagesetup_Click()
{
    {
        Clessidra clessidra;
        // The hourglass covers only the first creation of the printer, which may take a while; the
        // dialog itself runs with the normal cursor.
        stampante();
    }
    dialoghiEditor().impostaPagina(this, stampante());
}

void frmeditor::mnu_print_Click()
{
    QTextEdit *casella = casellaInUso();
    const QTextCursor c = casella->textCursor();
    const bool selezione = c.hasSelection();
    QPrinter &p = stampante();
    // The range starts at Selection only when there is selected text, and the dialog may change
    // it.
    p.setPrintRange(selezione ? QPrinter::Selection : QPrinter::AllPages);
    if (!dialoghiEditor().stampa(this, p, selezione))
        return;   // cancelled: nothing is printed
    // Only the selection is printed, and only when the user kept that range. It is copied into a
    // temporary document with the same default font.
    if (selezione && p.printRange() == QPrinter::Selection) {
        QTextDocument parte;
        parte.setDefaultFont(m_doc->defaultFont());
        QTextCursor(&parte).insertFragment(c.selection());
        parte.print(&p);
    } else {
        m_doc->print(&p);
    }
}

void frmeditor::mnuexit_Click()
{
    if (!domandaUscita())
        return;
    // The question has already been answered, so the cleared flag keeps any later check from
    // asking again.
    m_doc->setModified(false);
    chiudi();
}

// ---- edit commands --------------------------------------------------------------------------------

void frmeditor::mnuedit_Click() { aggiornaModifica(); }

void frmeditor::mnu_undo_Click() { casellaInUso()->undo(); }

void frmeditor::mnu_redo_Click() { casellaInUso()->redo(); }

void frmeditor::mnucut_Click()
{
    QTextCursor c = casellaInUso()->textCursor();
    if (!c.hasSelection())
        return;   // nothing selected: the clipboard keeps what it has
    // Only plain text goes to the clipboard, so the cut loses its formatting.
    QGuiApplication::clipboard()->setText(testoSemplice(c));
    c.removeSelectedText();
    casellaInUso()->setTextCursor(c);
}

void frmeditor::mnucopy_Click()
{
    const QTextCursor c = casellaInUso()->textCursor();
    if (c.hasSelection())
        QGuiApplication::clipboard()->setText(testoSemplice(c));
}

// The menu pastes plain text only; drops and the box's own paste go through
// CasellaTesto::insertFromMimeData instead.
void frmeditor::mnupaste_Click() { casellaInUso()->insertPlainText(QGuiApplication::clipboard()->text()); }

void frmeditor::mnuclear_Click()
{
    QTextCursor c = casellaInUso()->textCursor();
    // With no selection removeSelectedText does nothing, so Clear changes nothing.
    c.removeSelectedText();
    casellaInUso()->setTextCursor(c);
}

void frmeditor::mnuselect_Click()
{
    QTextCursor c(m_doc);
    c.setPosition(0);
    // The selection ends at the length of the plain text, so it runs from position 0 to the last
    // character.
    c.setPosition(static_cast<int>(m_doc->toPlainText().size()), QTextCursor::KeepAnchor);
    casellaInUso()->setTextCursor(c);
}

void frmeditor::mnu_time_Click()
{
    casellaInUso()->insertPlainText(testoOraData(QDateTime::currentDateTime(), QLocale::system()));
}

void frmeditor::mnu_wrap_Click()
{
    QTextEdit *da = casellaInUso();
    QTextEdit *a = da == editor ? static_cast<QTextEdit *>(tmpeditor) : static_cast<QTextEdit *>(editor);
    const QTextCursor c = da->textCursor();
    // The anchor and position are saved because setDocument resets the box's cursor; they are then
    // restored into m_doc.
    const int ancora = c.anchor();
    const int posizione = c.position();
    // The document itself moves to the other box: text, formats, pictures, history and the
    // changed flag go with it.
    da->setDocument(m_riserva);
    a->setDocument(m_doc);
    QTextCursor nuovo(m_doc);
    nuovo.setPosition(ancora);
    nuovo.setPosition(posizione, QTextCursor::KeepAnchor);
    a->setTextCursor(nuovo);
    mnu_wrap->setChecked(a == tmpeditor);
    a->show();
    da->hide();
    a->setFocus();
}

// ---- formatting -----------------------------------------------------------------------------------

void frmeditor::applica(const QTextCharFormat &formato)
{
    // An empty format is skipped, so nothing is merged when there is nothing to change.
    if (!formato.isEmpty())
        casellaInUso()->mergeCurrentCharFormat(formato);
}

void frmeditor::alterna(Attributo attributo) { applica(formatoAlternato(casellaInUso()->textCursor(), attributo)); }

void frmeditor::mnuoption_Click()
{
    const QTextCursor c = casellaInUso()->textCursor();
    mnubold->setChecked(attributoAttivo(c, Attributo::Grassetto));
    mnuitalics->setChecked(attributoAttivo(c, Attributo::Corsivo));
    mnuunderline->setChecked(attributoAttivo(c, Attributo::Sottolineato));
}

void frmeditor::mnubold_Click() { alterna(Attributo::Grassetto); }
void frmeditor::mnuunderline_Click() { alterna(Attributo::Sottolineato); }
void frmeditor::mnuitalics_Click() { alterna(Attributo::Corsivo); }

void frmeditor::mnu_clour_Click()
{
    // The dialog starts from the colour at the caret; an invalid colour means the dialog was
    // cancelled.
    const QColor colore = dialoghiEditor().colore(this, casellaInUso()->textColor());
    if (colore.isValid()) {
        QTextCharFormat f;
        f.setForeground(colore);
        applica(f);
    }
}

void frmeditor::cbofont_Click(const QString &testo)
{
    // The font list sends only a family and passes 0 for the size; a pick from the size list
    // passes an empty family instead.
    applica(formatoPerFont(casellaInUso()->textCursor(), testo, 0));
    casellaInUso()->setFocus();
}

void frmeditor::cbosize_Click(const QString &testo)
{
    // Text that is not a number converts to 0.
    applica(formatoPerFont(casellaInUso()->textCursor(), QString(), testo.toDouble()));
    casellaInUso()->setFocus();
}

// ---- search -----------------------------------------------------------------------------------------

void frmeditor::mnu_find_Click()
{
    const std::optional<QString> parola =
        dialoghiEditor().testo(this, QStringLiteral("Search Word"), QStringLiteral("Enter text to be find :"));
    if (!parola || parola->isEmpty())
        return;
    QTextEdit *casella = casellaInUso();
    const QTextCursor c = casella->textCursor();
    const QString testo = m_doc->toPlainText();
    // With a selection, the search looks only inside it; otherwise it looks through the whole
    // text.
    const qsizetype da = c.hasSelection() ? c.selectionStart() : 0;
    const qsizetype a = c.hasSelection() ? c.selectionEnd() : testo.size();
    const qsizetype trovata = trovaParolaIntera(testo, *parola, da, a);
    if (trovata < 0) {
        MsgBox(QStringLiteral("Word not found."));
        return;
    }
    QTextCursor scelta(m_doc);
    scelta.setPosition(static_cast<int>(trovata));
    scelta.setPosition(static_cast<int>(trovata + parola->size()), QTextCursor::KeepAnchor);
    casella->setTextCursor(scelta);
    // The line number is worked out from the plain text up to the match.
    MsgBox(QStringLiteral("Word found on line ") + QString::number(rigaDellaPosizione(testo, trovata)));
}

void frmeditor::mnureplace_Click()
{
    const QString titolo = QStringLiteral("Search And Replace");
    const std::optional<QString> cercato = dialoghiEditor().testo(this, titolo, QStringLiteral("Enter text to be find :"));
    if (!cercato || cercato->isEmpty())
        return;
    const std::optional<QString> nuovo = dialoghiEditor().testo(this, titolo, QStringLiteral("Enter text to be Replace :"));
    // A cancelled second question stops the command; an empty replacement is allowed and deletes
    // each match that is accepted.
    if (!nuovo)
        return;
    QTextEdit *casella = casellaInUso();
    for (;;) {
        const qsizetype trovato =
            prossimaOccorrenza(m_doc->toPlainText(), *cercato, casella->textCursor().selectionStart());
        if (trovato < 0)
            break;
        QTextCursor c(m_doc);
        c.setPosition(static_cast<int>(trovato));
        c.setPosition(static_cast<int>(trovato + cercato->size()), QTextCursor::KeepAnchor);
        casella->setTextCursor(c);
        const int risposta =
            MsgBox(QStringLiteral("Replace string ") + *cercato + QStringLiteral(" with ") + *nuovo, vbYesNoCancel);
        if (risposta == vbYes) {
            c.insertText(*nuovo);
            casella->setTextCursor(c);
        } else if (risposta != vbNo) {
            break;
        }
    }
    MsgBox(QStringLiteral("Replace Over "), vbOKOnly, QStringLiteral(" Search And Replace Results"));
}

// ---- toolbar ----------------------------------------------------------------------------------------

void frmeditor::Toolbar1_ButtonClick(const QString &chiave)
{
    QTextEdit *casella = casellaInUso();
    if (chiave == QLatin1String("open")) {
        mnuopen_Click();
    } else if (chiave == QLatin1String("save")) {
        // The toolbar's Save passes true as crLfFinale only when the word-wrap box is the one
        // shown.
        salvataggio(casella == tmpeditor);
    } else if (chiave == QLatin1String("print")) {
        mnu_print_Click();
    } else if (chiave == QLatin1String("bold")) {
        alterna(Attributo::Grassetto);
    } else if (chiave == QLatin1String("italics")) {
        alterna(Attributo::Corsivo);
    } else if (chiave == QLatin1String("under")) {
        alterna(Attributo::Sottolineato);
    } else if (chiave == QLatin1String("strike")) {
        alterna(Attributo::Barrato);
    } else if (chiave == QLatin1String("clour")) {
        mnu_clour_Click();
    } else if (chiave == QLatin1String("cut")) {
        mnucut_Click();
    } else if (chiave == QLatin1String("copy")) {
        mnucopy_Click();
    } else if (chiave == QLatin1String("paste")) {
        mnupaste_Click();
    } else if (chiave == QLatin1String("bullet")) {
        alternaPuntiElenco(casella->textCursor());
    } else if (chiave == QLatin1String("num")) {
        numeraDocumento(*m_doc);
    } else if (chiave == QLatin1String("image")) {
        // The next key or mouse event in a box is passed over once; saltaEvento clears the flag.
        SaltaEvento = 1;
        const QString percorso = dialoghiEditor().apri(this, QStringLiteral("Insert Image"), FiltroImmagini);
        // Only a regular file of bounded size, decoded within the document's budget.
        QImage immagine;
        if (!percorso.isEmpty()) {
            Clessidra clessidra;
            const FileLetto file = LeggiFileIngresso(percorso, LimiteFileImmagine);
            if (file.ok())
                immagine = m_doc->decodifica(file.dati);
        }
        if (immagine.isNull()) {
            MsgBox(QStringLiteral("Image Retrieve Error"));
            return;
        }
        QTextCursor c = casella->textCursor();
        // The picture is sized to the box's visible width less 20 pixels, but never below 32: a
        // 400-pixel viewport gives 380, and a 40-pixel one gives 32.
        inserisciImmagine(c, immagine, qMax(32, casella->viewport()->width() - 20));
        casella->setTextCursor(c);
    } else if (chiave == QLatin1String("end")) {
        // Unlike Exit, the end button asks the Yes/No/Cancel question of domandaSalvataggio.
        if (!domandaSalvataggio())
            return;
        m_doc->setModified(false);
        chiudi();
    }
}

// Commands are picked by name, and any name not listed does nothing.
void frmeditor::comandoDocumento(const QString &chiave)
{
    if (chiave == QLatin1String("Save"))
        mnusave_Click();
    else if (chiave == QLatin1String("Print"))
        mnu_print_Click();
    else if (chiave == QLatin1String("Bold"))
        alterna(Attributo::Grassetto);
    else if (chiave == QLatin1String("Italic"))
        alterna(Attributo::Corsivo);
    else if (chiave == QLatin1String("Underline"))
        alterna(Attributo::Sottolineato);
    else if (chiave == QLatin1String("Left"))
        casellaInUso()->setAlignment(Qt::AlignLeft);
    else if (chiave == QLatin1String("Center"))
        casellaInUso()->setAlignment(Qt::AlignHCenter);
    else if (chiave == QLatin1String("Right"))
        casellaInUso()->setAlignment(Qt::AlignRight);
}

// ---- keys and clicks ------------------------------------------------------------------------------

bool frmeditor::saltaEvento()
{
    // The flag works only once: the first event that reads it is skipped, and it is cleared at the
    // same time.
    if (!SaltaEvento)
        return false;
    SaltaEvento = 0;
    return true;
}

bool frmeditor::KeyDown(QTextEdit *casella, QKeyEvent *e)
{
    if (saltaEvento())
        return false;
    // Only F6 and F7 are handled: F6 calls cambiaMaiuscole with true and F7 with false on the
    // box's cursor, and the key then goes no further.
    if (e->key() != Qt::Key_F6 && e->key() != Qt::Key_F7)
        return false;
    QTextCursor c = casella->textCursor();
    cambiaMaiuscole(c, e->key() == Qt::Key_F6);
    casella->setTextCursor(c);
    return true;
}

void frmeditor::KeyPress(QTextEdit *casella, QKeyEvent *e)
{
    if (saltaEvento())
        return;
    const QString t = e->text();
    // Keys with no printable text, such as arrows and control keys, leave the typing format as it
    // is.
    if (t.isEmpty() || !t.at(0).isPrint())
        return;
    // Typed text takes the font the lists show.
    const QTextCharFormat f = formatoPerFont(casella->textCursor(), cbofont->currentText(), cbosize->currentText().toDouble());
    if (!f.isEmpty())
        casella->mergeCurrentCharFormat(f);
}

void frmeditor::KeyUp()
{
    if (!saltaEvento())
        aggiornaListe();
}

void frmeditor::MouseDown()
{
    if (!saltaEvento())
        aggiornaListe();
}

bool frmeditor::scorciatoiaDelMenu(const QKeySequence &tasti) const
{
    for (QAction *a : actions())
        if (a->isEnabled() && !a->shortcut().isEmpty() && a->shortcut() == tasti)
            return true;
    return false;
}

bool frmeditor::eventFilter(QObject *oggetto, QEvent *e)
{
    // Both the combo boxes and their line edits count as a list.
    const bool lista = oggetto == cbofont || oggetto == cbosize
                       || (cbofont && oggetto == cbofont->lineEdit()) || (cbosize && oggetto == cbosize->lineEdit());
    if (lista) {
        switch (e->type()) {
        case QEvent::ShortcutOverride:
            // The menus' keys still work while a list has the focus.
            if (scorciatoiaDelMenu(QKeySequence(static_cast<QKeyEvent *>(e)->keyCombination()))) {
                e->ignore();
                return true;
            }
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // Every key press and release on a list is swallowed, so the read-only text can only
            // change through a picked item.
            return true;   // only the lists' items can be picked
        case QEvent::MouseButtonPress:
            if (auto *riga = qobject_cast<QLineEdit *>(oggetto)) {
                // Because the line edit is read-only, a click on it opens the drop-down list
                // instead.
                static_cast<QComboBox *>(riga->parentWidget())->showPopup();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(oggetto, e);
}

} // namespace vel::gui

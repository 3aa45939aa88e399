// The editor window: its controls, the save and Exit questions, the file commands, word wrap,
// the editing commands, find and replace, the font lists, printing, and how it lives inside
// the main window (New, the document buttons, closing the program).
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPrinter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextList>
#include <QToolBar>
#include <QtTest>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "editor/gui/frmeditor.h"
#include "mainwindow/gui/Collegamenti.h"
#include "mainwindow/gui/frmMain.h"
#include "startup/Modulo1.h"
#include "support/PipeProva.h"
#include "support/Supporto.h"
#include "support/ZipProva.h"

using namespace vel;
using namespace vel::gui;

namespace {

// Reads a whole file for the checks below; a file that cannot be opened gives an empty array, so a
// missing file and an empty file compare the same.
QByteArray leggi(const QString &percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncates and writes the bytes; true only when the open succeeds and every byte is written, so a
// short write counts as a failure and the test stops at its QVERIFY.
bool scrivi(const QString &percorso, const QByteArray &dati)
{
    QFile f(percorso);
    return f.open(QIODevice::WriteOnly) && f.write(dati) == dati.size();
}

// A folder nobody can write into, root included: its permissions, and the immutable flag
// where the permissions are not enough.
class CartellaSolaLettura {
public:
    // Takes every write bit away from owner, group and others and keeps read and search. Then it
    // probes the folder. Only if a file can still be created there, as happens for root, is the
    // immutable flag tried, and the result is remembered so the destructor undoes only what was
    // set.
    explicit CartellaSolaLettura(const QString &percorso) : m_percorso(percorso)
    {
        QFile::setPermissions(m_percorso, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                              | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
        // The permission change alone was not enough, so the inode flag is the second means; if it
        // also fails, pronta() reports it and the test skips.
        if (scrivibile())
            m_immutabile = immutabile(true);
    }
    // The immutable flag is cleared before the permissions are touched, because an immutable inode
    // also refuses a mode change; the order matters.
    ~CartellaSolaLettura()
    {
        if (m_immutabile)
            immutabile(false);
        // Gives the owner full access again, not the mode the folder had before, which is enough
        // for the temporary folder to be removed afterwards.
        QFile::setPermissions(m_percorso, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    CartellaSolaLettura(const CartellaSolaLettura &) = delete;
    CartellaSolaLettura &operator=(const CartellaSolaLettura &) = delete;
    // True once a probe file can no longer be created, whichever of the two means achieved it.
    bool pronta() const { return !scrivibile(); }

private:
    // Creates a hidden probe file and removes it again on success; any reason the open fails
    // counts as not writable, not only the permissions.
    bool scrivibile() const
    {
        QFile prova(m_percorso + QStringLiteral("/.prova"));
        if (!prova.open(QIODevice::WriteOnly))
            return false;
        prova.close();
        prova.remove();
        return true;
    }
    // The folder itself is opened with O_DIRECTORY to get a descriptor for the ioctl calls. The
    // current flags are read first, so only the immutable bit changes and every other inode flag
    // is written back as it was. The result is false if the open, the read or the write of the
    // flags fails.
    bool immutabile(bool si) const
    {
        const int fd = ::open(QFile::encodeName(m_percorso).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flag = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flag) == 0;
        if (ok) {
            flag = si ? (flag | FS_IMMUTABLE_FL) : (flag & ~FS_IMMUTABLE_FL);
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flag) == 0;
        }
        ::close(fd);
        return ok;
    }
    // The folder made read-only; copying is deleted, so the destructor restores it exactly once.
    QString m_percorso;
    // Set only when the constructor itself set the flag, so the destructor never clears a flag
    // that was there before.
    bool m_immutabile = false;
};

} // namespace

// Qt Test case for the editor window. Each private slot is one test, and init and cleanup wrap
// every one of them. The file, colour, print and text dialogs are replaced by lambdas that take
// their answers from queues filled by the test and log what was asked. Message boxes answer from
// m_messaggi, and the end of the program only increments a counter, so nothing blocks and the
// process never quits.
class TestEditorGui : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ArchivioProva> m_archivio;
    // Rebuilt by init for each test: accoda queues the answers the message boxes give in order,
    // and messaggi records each box shown with its text, buttons, icon and title.
    std::unique_ptr<test::RegistroMessaggi> m_messaggi;
    // A fresh folder per test and per data row, so files from one case never meet another; cleanup
    // drops it last, after the windows are gone.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The end-of-program hook that was in place before the run, put back in cleanupTestCase.
    std::function<void()> m_finePrecedente;
    // How many times the program was told to end; the replacement hook only counts, so the closing
    // tests can see the end without the test process exiting.
    int m_fine = 0;
    // Guarded pointers: windows a test closed, which are deleted later, become null and are
    // skipped in cleanup.
    QList<QPointer<frmeditor>> m_finestre;
    // Guarded as well; deleting a null pointer in cleanup is harmless when a test made no main
    // window.
    QPointer<frmMain> m_main;
    // Scripted dialogs: the answers in order (an empty name cancels), and what was asked.
    QStringList m_daAprire, m_daSalvare;
    // Answers for the text-input dialog in order: an empty optional is a cancelled dialog, an
    // empty string is OK with nothing typed; once the queue is empty every further dialog is
    // cancelled.
    QList<std::optional<QString>> m_testi;
    // An invalid colour, as set by init, is what the colour dialog returns when cancelled.
    QColor m_colore;
    // The print and page setup hooks return whether the dialog was accepted, and may change the
    // printer first; init makes both refuse.
    std::function<bool(QPrinter &, bool)> m_stampa;
    std::function<bool(QPrinter &)> m_pagina;
    // One line per dialog opened, in order, so a test can check which dialogs appeared and that no
    // others did.
    QStringList m_chiesti;

    // A path inside this test's temporary folder; the file does not have to exist.
    QString percorso(const QString &nome) const { return m_dir->filePath(nome); }

    // Opens a free-standing editor, records it for cleanup and makes its top-level window the
    // active one before the test drives it.
    frmeditor *nuovo()
    {
        frmeditor *f = ApriEditor();
        m_finestre.append(f);
        QApplication::setActiveWindow(f->window());
        return f;
    }

    // Inserts at the box's current caret, as typing would, so the document becomes changed and the
    // edit joins the undo history; setting the cursor back leaves the caret after the inserted
    // text.
    static void scriviNellaCasella(frmeditor *f, const QString &testo)
    {
        QTextCursor c = f->casellaInUso()->textCursor();
        c.insertText(testo);
        f->casellaInUso()->setTextCursor(c);
    }

    // Anchor at da, caret at a; with da equal to a it only moves the caret. For example, 5 to 10
    // in "ciao mondo" selects "mondo".
    static void seleziona(frmeditor *f, int da, int a)
    {
        QTextCursor c(f->documento());
        c.setPosition(da);
        c.setPosition(a, QTextCursor::KeepAnchor);
        f->casellaInUso()->setTextCursor(c);
    }

    // A cursor's char format is that of the character before its position, so position 7 in "ciao
    // mondo" reads the "o" at index 6; the tests therefore pass a position one past the character
    // they mean.
    static QTextCharFormat formatoIn(frmeditor *f, int posizione)
    {
        QTextCursor c(f->documento());
        c.setPosition(posizione);
        return c.charFormat();
    }

    // Posted deferred deletes run first, so a window closed with deleteLater is really gone; a
    // window still alive but hidden also counts as closed.
    static bool chiusa(const QPointer<frmeditor> &f)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return f.isNull() || !f->isVisible();
    }

    // The texts of every message box shown in this test, in the order they appeared.
    QStringList testiMessaggi() const
    {
        QStringList t;
        for (const Messaggio &m : m_messaggi->messaggi)
            t << m.testo;
        return t;
    }

    // The main window the MDI tests use; it is deleted in cleanup through m_main together with any
    // subwindows still inside it.
    void nuovaPrincipale()
    {
        m_main = new frmMain();
        m_main->show();
        QApplication::setActiveWindow(m_main);
    }

private slots:
    // A single archive serves the whole run, and the end of the program is redirected to the
    // counter until cleanupTestCase.
    void initTestCase()
    {
        m_archivio = std::make_unique<test::ArchivioProva>(0);
        m_finePrecedente = impostaFineProgramma([this] { ++m_fine; });
    }

    // The previous hook is restored before the archive goes, the reverse order of initTestCase.
    void cleanupTestCase()
    {
        impostaFineProgramma(m_finePrecedente);
        m_archivio.reset();
    }

    // Resets every queue and log, and makes the printer hooks refuse. The open and save lambdas
    // return the next queued path, or an empty one (a cancel) when none is queued, so a test
    // queues only the names it wants chosen. Both links named below become empty functions so they
    // do nothing during the tests.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_messaggi = std::make_unique<test::RegistroMessaggi>();
        m_fine = 0;
        m_daAprire.clear();
        m_daSalvare.clear();
        m_testi.clear();
        m_chiesti.clear();
        m_colore = QColor();
        m_stampa = [](QPrinter &, bool) { return false; };
        m_pagina = [](QPrinter &) { return false; };
        DialoghiEditor &d = dialoghiEditor();
        d.apri = [this](QWidget *, const QString &titolo, const QString &filtro) {
            // The filter is appended after a space, which is why the image test expects the title
            // and its filter on one line.
            m_chiesti << titolo + (filtro.isEmpty() ? QString() : " " + filtro);
            return m_daAprire.isEmpty() ? QString() : m_daAprire.takeFirst();
        };
        d.salva = [this](QWidget *, const QString &titolo) {
            m_chiesti << titolo;
            return m_daSalvare.isEmpty() ? QString() : m_daSalvare.takeFirst();
        };
        d.colore = [this](QWidget *, const QColor &) {
            m_chiesti << "Colour";
            return m_colore;
        };
        d.stampa = [this](QWidget *, QPrinter &p, bool selezione) {
            m_chiesti << "Print";
            return m_stampa(p, selezione);
        };
        d.impostaPagina = [this](QWidget *, QPrinter &p) {
            m_chiesti << "Page Setup";
            return m_pagina(p);
        };
        d.testo = [this](QWidget *, const QString &titolo, const QString &domanda) {
            m_chiesti << titolo + ": " + domanda;
            return m_testi.isEmpty() ? std::optional<QString>() : m_testi.takeFirst();
        };
        collegamenti() = collegamentiPredefiniti();
        collegamenti().RegistraUtente = [] {};
        collegamenti().ScompattaAggiornamento = [] {};
    }

    // Every window still alive is marked unchanged and then deleted, so no unsaved change is left
    // behind. The main window follows, then the pending deleteLater calls run while the scripted
    // dialogs and the temporary folder still exist, and only then are the defaults restored and
    // the folder removed.
    void cleanup()
    {
        for (const QPointer<frmeditor> &f : std::as_const(m_finestre))
            if (f) {
                f->documento()->setModified(false);
                delete f.data();
            }
        m_finestre.clear();
        // After the editors, so editors inside it are already deleted through m_finestre; it is
        // null when the test made no main window.
        delete m_main.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dialoghiEditor() = dialoghiEditorPredefiniti();
        collegamenti() = collegamentiPredefiniti();
        m_messaggi.reset();
        m_dir.reset();
    }

    // ---- the window --------------------------------------------------------------------------

    void finestraAllApertura()
    {
        // The state of a new window: untitled, unchanged, the box without wrap shown and the other
        // hidden.
        frmeditor *f = nuovo();
        QCOMPARE(f->windowTitle(), QString("Editor [ Untitled ]"));
        QVERIFY(!f->isMinimized());
        QVERIFY(f->editor->isVisible());
        QVERIFY(f->tmpeditor->isHidden());
        QCOMPARE(f->casellaInUso(), f->editor);
        // The two boxes differ in their wrap mode; word wrap swaps which of them is shown and in
        // use.
        QCOMPARE(f->editor->lineWrapMode(), QTextEdit::FixedPixelWidth);
        QCOMPARE(f->tmpeditor->lineWrapMode(), QTextEdit::WidgetWidth);
        QCOMPARE(f->NomeFile(), QString());
        QCOMPARE(f->Modificato(), 0);
        QCOMPARE(f->SaltaEvento, 0);

        // menus: caption, name, shortcut, separators
        QStringList voci;
        // One string per menu: "title=name", then "text=name=shortcut" for each item, or "-" for a
        // separator; an item without a shortcut ends in "=".
        for (QMenu *m : {f->mnufile, f->mnuedit, f->mnuoption, f->mnu_search}) {
            QStringList v{m->title() + "=" + m->objectName()};
            for (QAction *a : m->actions())
                v << (a->isSeparator() ? QString("-")
                                       : a->text() + "=" + a->objectName() + "=" + a->shortcut().toString());
            voci << v.join(" | ");
        }
        // In "Time && Date " the doubled ampersand is a literal & and not an accelerator.
        QCOMPARE(voci, (QStringList{
                           "&File=mnufile | &New=mnunew=Ctrl+N | &Open=mnuopen=Ctrl+O | &Save=mnusave=Ctrl+S | "
                           "Save &As=mnusaveas=Ctrl+A | - | &Insert File=mnu_insertfile= | &Write File=mnu_writefile= | "
                           "- | Page S&etup=mnu_pagesetup= | &Print=mnu_print=Ctrl+T | - | E&xit=mnuexit=Ctrl+Q",
                           "&Edit=mnuedit | Undo=mnu_undo=Ctrl+Z | Redo=mnu_redo=Ctrl+Y | - | &Cut=mnucut=Ctrl+X | "
                           "&Paste=mnupaste=Ctrl+P | &Copy=mnucopy=Ctrl+C | Clea&r=mnuclear=Ctrl+D | - | "
                           "&Select All=mnuselect= | Time && Date =mnu_time=F5 | - | Word Wrap=mnu_wrap=",
                           "&Option=mnuoption | &Bold=mnubold=Ctrl+B | &Underline=mnuunderline=Ctrl+U | "
                           "&Italics=mnuitalics=Ctrl+I | &Colour=mnu_clour=Ctrl+L",
                           "&Search=mnu_search | &Find=mnu_find= | Replace Text=mnureplace=F3"}));
        QVERIFY(f->mnu_wrap->isCheckable() && !f->mnu_wrap->isChecked());

        // toolbar: keys and tooltips in order, every button with a picture
        QStringList pulsanti;
        // Separators and actions without a data key are skipped; the rest are the buttons, each of
        // which must have an icon. "end" has no tooltip, so only its key is listed.
        for (QAction *a : f->Toolbar1->actions()) {
            if (a->isSeparator() || a->data().toString().isEmpty())
                continue;
            pulsanti << a->data().toString() + (a->toolTip().isEmpty() ? QString() : "=" + a->toolTip());
            QVERIFY2(!a->icon().isNull(), qPrintable(a->data().toString()));
        }
        QCOMPARE(pulsanti.join(" | "),
                 QString("open=Open the report | save=Save the report | print=Print | bold=Bold | italics=Italics | "
                         "under=Underline | strike=Strike Through | clour=Clour To Text | cut=Cut | copy=Copy | "
                         "paste=Paste | bullet=Bullets | num=Numberings | image=Insert Image | end"));

        // the lists: the sizes, the system's fonts; they show the font at the caret
        QStringList dimensioni;
        for (int i = 0; i < f->cbosize->count(); ++i)
            dimensioni << f->cbosize->itemText(i);
        QCOMPARE(dimensioni, (QStringList{"8", "10", "12", "14", "16", "18", "20"}));
        QVERIFY(f->cbofont->count() > 0);
        // Font families can carry a " [foundry]" suffix; it is cut off before the first family is
        // looked for in the list.
        QVERIFY(f->cbofont->findText(QFontDatabase::families().constFirst().section(" [", 0, 0)) >= 0);
        // With the caret in an empty document the lists show the document's default font, at size
        // 10.
        QCOMPARE(f->cbosize->currentText(), QString("10"));
        QCOMPARE(f->cbofont->currentText(), f->documento()->defaultFont().family());

        // the status bar: eight panels
        QCOMPARE(f->pannello(1)->text(), QString("CAPS"));
        QCOMPARE(f->pannello(2)->text(), QString("NUM"));
        QCOMPARE(f->pannello(3)->text(), QString("INS"));
        for (int i = 4; i <= 6; ++i)
            QVERIFY(f->pannello(i)->text().isEmpty());
        // The time and date panels must parse in the system locale's short format, which is the
        // format they are expected to be written in.
        QVERIFY(QLocale::system().toTime(f->pannello(7)->text(), QLocale::ShortFormat).isValid());
        QVERIFY(QLocale::system().toDate(f->pannello(8)->text(), QLocale::ShortFormat).isValid());
        QVERIFY(!f->pannello(9));
    }

    // ---- the save question --------------------------------------------------------------------

    void domandaDiSalvataggio_data()
    {
        // Three commands times five answers gives fifteen rows. "nome" is the name the save dialog
        // returns: empty means cancelled, and "manca/doc.html" lies in a folder that does not
        // exist, so writing it fails. "procede" says whether the command goes on, and "salvato"
        // whether doc.html exists afterwards.
        QTest::addColumn<QString>("comando");
        QTest::addColumn<int>("risposta");
        QTest::addColumn<QString>("nome");     // the save dialog's answer
        QTest::addColumn<bool>("procede");
        QTest::addColumn<bool>("salvato");
        for (const char *comando : {"New", "Open", "end"}) {
            const QString c = QLatin1String(comando);
            QTest::addRow("%s: Yes, saved", comando) << c << int(vbYes) << "doc.html" << true << true;
            QTest::addRow("%s: Yes, save dialog cancelled", comando) << c << int(vbYes) << "" << false << false;
            QTest::addRow("%s: Yes, save failed", comando) << c << int(vbYes) << "manca/doc.html" << false << false;
            QTest::addRow("%s: No", comando) << c << int(vbNo) << "" << true << false;
            QTest::addRow("%s: Cancel", comando) << c << int(vbCancel) << "" << false << false;
        }
    }
    void domandaDiSalvataggio()
    {
        QFETCH(QString, comando);
        QFETCH(int, risposta);
        QFETCH(QString, nome);
        QFETCH(bool, procede);
        QFETCH(bool, salvato);
        QPointer<frmeditor> f = nuovo();
        scriviNellaCasella(f, "testo da salvare");
        m_messaggi->accoda(risposta);
        // With no name queued, the save dialog returns empty, which is a cancel.
        if (!nome.isEmpty())
            m_daSalvare << percorso(nome);
        if (comando == "New")
            f->mnunew_Click();
        else if (comando == "Open")
            f->mnuopen_Click();   // the open dialog that may follow is cancelled
        else
            f->Toolbar1_ButtonClick("end");

        // The question is always the first message, even when an error message follows it.
        const Messaggio &domanda = m_messaggi->messaggi.first();
        QCOMPARE(domanda.testo, QString("File not Saved ! Save it now ? "));
        QCOMPARE(domanda.pulsanti, vbYesNoCancel);
        QCOMPARE(domanda.icona, NessunaIcona);
        QCOMPARE(domanda.titolo, titoloPredefinito());
        // The "manca" row saves to a different path, so doc.html is missing there as well.
        QCOMPARE(QFile::exists(percorso("doc.html")), salvato);
        if (nome.contains("manca"))
            QCOMPARE(m_messaggi->messaggi.last().testo, QString("Error Saving File"));

        // When the command goes on: New empties the document and clears its changed flag, Open
        // reaches its own dialog (which is cancelled, so the text stays) and "end" closes the
        // window.
        if (comando == "New") {
            QCOMPARE(f->documento()->toPlainText().isEmpty(), procede);
            QCOMPARE(f->Modificato(), procede ? 0 : 1);
        } else if (comando == "Open") {
            QCOMPARE(m_chiesti.contains("Open"), procede);
            QCOMPARE(f->documento()->toPlainText(), QString("testo da salvare"));
        } else {
            QCOMPARE(chiusa(f), procede);
        }
        // Whatever stopped the command, the window keeps its changes and stays untitled.
        if (!procede) {
            QVERIFY(f);
            QCOMPARE(f->Modificato(), 1);
            QCOMPARE(f->NomeFile(), QString());
        }
    }

    void nessunaDomandaSenzaModifiche()
    {
        // With nothing changed, New, Open and Exit ask no question, and Exit closes the window.
        QPointer<frmeditor> f = nuovo();
        f->mnunew_Click();
        f->mnuopen_Click();
        f->mnuexit_Click();
        QVERIFY(m_messaggi->messaggi.isEmpty());
        QVERIFY(chiusa(f));
    }

    void apriConNoEDialogoAnnullatoTieneLaModifica()
    {
        // A cancelled Open keeps the text and its changed flag: the changes are still unsaved.
        frmeditor *f = nuovo();
        scriviNellaCasella(f, "non salvato");
        m_messaggi->accoda(vbNo);
        f->mnuopen_Click();
        // No leads to the open dialog, which is cancelled because no name is queued.
        QCOMPARE(m_chiesti, QStringList{"Open"});
        QCOMPARE(f->documento()->toPlainText(), QString("non salvato"));
        QCOMPARE(f->Modificato(), 1);
        QCOMPARE(f->windowTitle(), QString("Editor [ Untitled ]"));
        // so the next command still asks
        m_messaggi->accoda(vbCancel);
        f->mnunew_Click();
        QCOMPARE(m_messaggi->messaggi.size(), 2);
        QCOMPARE(f->documento()->toPlainText(), QString("non salvato"));
    }

    void apriUnFileCheNonSiLegge()
    {
        frmeditor *f = nuovo();
        scriviNellaCasella(f, "resta");
        m_messaggi->accoda(vbNo);
        m_daAprire << percorso("non-esiste.html");
        f->mnuopen_Click();
        // After No, the missing file gives its own message, and the document, its changed flag and
        // its name are left alone.
        QCOMPARE(m_messaggi->ultimoTesto(), QString("File not Found"));
        QCOMPARE(f->documento()->toPlainText(), QString("resta"));
        QCOMPARE(f->Modificato(), 1);
        QCOMPARE(f->NomeFile(), QString());
        // The busy cursor must not stay after a failed open.
        QVERIFY(!QApplication::overrideCursor());
    }

    // ---- files that cannot be taken ----------------------------------------------------------------

    void fileOstiliNonSiAprono_data()
    {
        // Two files that must be refused: HTML with tables nested 5,000 deep, and a zip whose
        // mimetype entry names OpenDocument text but whose content.xml is 4,000 random bytes.
        // "motivo" is the reason expected in the message.
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QByteArray>("dati");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("5,000 nested tables")
            << "tabelle.html"
            << QString("<html><body>%1x</body></html>").arg(QString("<table><tr><td>").repeated(5000)).toUtf8()
            << "its tables nest more than 10 levels deep";
        QTest::newRow("OpenDocument with a random content.xml")
            << "protetto.odt"
            << test::zipInMemoria({{"mimetype", "application/vnd.oasis.opendocument.text"}, {"content.xml", test::byteCasuali(4000)}})
            << "it is not an OpenDocument text the editor can read (damaged, protected by a password, or another kind of file)";
    }
    void fileOstiliNonSiAprono()
    {
        QFETCH(QString, nome);
        QFETCH(QByteArray, dati);
        QFETCH(QString, motivo);
        // A second window with unsaved text checks that a refused file in one window leaves any
        // other window alone.
        frmeditor *altro = nuovo();
        scriviNellaCasella(altro, "non salvato altrove");
        frmeditor *f = nuovo();
        QVERIFY(scrivi(percorso("prima.txt"), "prima"));
        // The window first opens a plain file, so it has a document and a name that the refused
        // file must not replace.
        m_daAprire << percorso("prima.txt");
        f->mnuopen_Click();
        QVERIFY(scrivi(percorso(nome), dati));
        m_daAprire << percorso(nome);
        f->mnuopen_Click();
        // The path in the message uses the platform's separators.
        QCOMPARE(m_messaggi->ultimoTesto(),
                 "The file " + QDir::toNativeSeparators(percorso(nome)) + " was not opened: " + motivo + ".");
        // the window keeps its document and its file; a save goes there, never over the other
        QCOMPARE(f->documento()->toPlainText(), QString("prima"));
        QCOMPARE(f->NomeFile(), percorso("prima.txt"));
        QCOMPARE(f->windowTitle(), "Editor [" + percorso("prima.txt") + "]");
        // The save goes to prima.txt, and the hostile file is checked to be byte for byte as
        // written.
        QVERIFY(f->mnusave_Click());
        QCOMPARE(leggi(percorso(nome)), dati);
        QCOMPARE(altro->documento()->toPlainText(), QString("non salvato altrove"));
        QCOMPARE(altro->Modificato(), 1);
        QVERIFY(!QApplication::overrideCursor());
    }

    void pipeEDispositiviNonSiLeggono()
    {
        // The test expects the file at fifo.html to be refused as not a regular file, and at the
        // end it checks that the file was never opened.
        test::PipeSenzaScrittore pipe(percorso("fifo.html"));
        QVERIFY(pipe.pronta());
        frmeditor *f = nuovo();
        scriviNellaCasella(f, "resta");
        const QString nonRegolare = " it is not a regular file (a folder, a named pipe or a device).";
        // Open
        m_messaggi->accoda(vbNo);
        m_daAprire << percorso("fifo.html");
        f->mnuopen_Click();
        QCOMPARE(m_messaggi->ultimoTesto(), "The file " + QDir::toNativeSeparators(percorso("fifo.html")) + " was not opened:" + nonRegolare);
        // /dev/zero is tried only where it exists; read as a file it would never end.
        if (QFile::exists("/dev/zero")) {
            m_messaggi->accoda(vbNo);
            m_daAprire << "/dev/zero";
            f->mnuopen_Click();
            QCOMPARE(m_messaggi->ultimoTesto(), "The file /dev/zero was not opened:" + nonRegolare);
        }
        QCOMPARE(f->documento()->toPlainText(), QString("resta"));
        // Insert File
        m_daAprire << percorso("fifo.html");
        f->mnu_insertfile_Click();
        QCOMPARE(m_messaggi->ultimoTesto(), "The file " + QDir::toNativeSeparators(percorso("fifo.html")) + " was not inserted:" + nonRegolare);
        // a picture
        m_daAprire << percorso("fifo.html");
        f->Toolbar1_ButtonClick("image");
        QCOMPARE(m_messaggi->ultimoTesto(), QString("Image Retrieve Error"));
        QCOMPARE(f->documento()->toPlainText(), QString("resta"));
        // The pipe was never opened by any of the three commands, and the busy cursor is gone.
        QVERIFY(!pipe.aperta());
        QVERIFY(!QApplication::overrideCursor());
    }

    void paginaConImmaginiCheSonoPipe()
    {
        test::PipeSenzaScrittore pipe(percorso("fifo.png"));
        QVERIFY(pipe.pronta());
        // One picture is the pipe, named relative to the page, and the other is the device by
        // absolute path.
        QVERIFY(scrivi(percorso("pagina.html"), "<html><body><p>prima <img src=\"fifo.png\"> in mezzo <img src=\"/dev/zero\"> dopo</p></body></html>"));
        frmeditor *f = nuovo();
        m_daAprire << percorso("pagina.html");
        f->mnuopen_Click();
        // Showing the window and painting the box makes the document ask for its pictures, which
        // is when the special files would be read.
        QCoreApplication::processEvents();   // shown and laid out: the pictures asked for
        f->casellaInUso()->grab();
        // Both picture placeholders are removed before comparing, which leaves the two double
        // spaces where the pictures were.
        QCOMPARE(f->documento()->toPlainText().remove(QChar::ObjectReplacementCharacter), QString("prima  in mezzo  dopo"));
        QCOMPARE(f->NomeFile(), percorso("pagina.html"));
        QVERIFY(!pipe.aperta());
    }

    void unRtfLungoSiCostruisceFuoriVista()
    {
        // 2,000 paragraphs of RTF, each "riga" followed by \par.
        QVERIFY(scrivi(percorso("lungo.rtf"), "{\\rtf1 " + QByteArray("riga\\par ").repeated(2000) + "}"));
        frmeditor *f = nuovo();
        // the document on screen is never changed paragraph by paragraph: the new one is built
        // apart and shown whole
        int cambi = 0;
        // The connection is made to the document shown before the Open; zero changes means the
        // file was not loaded into it paragraph by paragraph.
        connect(f->documento(), &QTextDocument::contentsChange, this, [&cambi] { ++cambi; });
        m_daAprire << percorso("lungo.rtf");
        f->mnuopen_Click();
        QCOMPARE(cambi, 0);
        // After the Open, documento() returns the new document: 2,000 blocks, shown by the box in
        // use, with the caret at the start.
        QCOMPARE(f->documento()->blockCount(), 2000);
        QCOMPARE(f->casellaInUso()->document(), f->documento());
        QCOMPARE(f->casellaInUso()->textCursor().position(), 0);
        QCOMPARE(f->Modificato(), 0);
        // Loading the file leaves nothing in the undo history, and the Undo item is disabled.
        QVERIFY(!f->documento()->isUndoAvailable());
        QVERIFY(!f->mnu_undo->isEnabled());
        // the new document answers as the old one did: typing, undo, word wrap
        scriviNellaCasella(f, "nuova ");
        QCOMPARE(f->Modificato(), 1);
        QVERIFY(f->mnu_undo->isEnabled());
        f->mnu_wrap_Click();
        QVERIFY(f->tmpeditor->toPlainText().startsWith("nuova riga\nriga"));
        f->mnu_wrap_Click();
        QCOMPARE(f->casellaInUso(), f->editor);
        QVERIFY(f->editor->toPlainText().startsWith("nuova riga"));
    }

    void salvaComeRtfScriveRtf()
    {
        frmeditor *f = nuovo();
        scriviNellaCasella(f, "ciao mondo");
        // Characters 5 to 10 of "ciao mondo" are "mondo".
        seleziona(f, 5, 10);
        f->mnubold_Click();
        // Collapsing the caret at 10 makes the later insertion go at the end.
        seleziona(f, 10, 10);
        m_daSalvare << percorso("lettera.rtf");
        QVERIFY(f->mnusaveas_Click());
        QVERIFY(leggi(percorso("lettera.rtf")).startsWith("{\\rtf1"));
        // The RTF written ends with "}\n", and Save As then adds CR LF, so the file ends with
        // both.
        QVERIFY(leggi(percorso("lettera.rtf")).endsWith("}\n\r\n"));   // Save As adds CR LF
        QCOMPARE(f->NomeFile(), percorso("lettera.rtf"));
        // a later save writes the same file, without asking a name again
        scriviNellaCasella(f, "! ");
        QVERIFY(f->mnusave_Click());
        // Only the Save As dialog was ever shown; the later Save asked for no name.
        QCOMPARE(m_chiesti, QStringList{"Save As"});
        // read back formatted
        m_daAprire << percorso("lettera.rtf");
        f->mnuopen_Click();
        QCOMPARE(f->documento()->toPlainText(), QString("ciao mondo! "));
        // Position 7 reads the character at index 6, inside the bold "mondo"; position 2 reads
        // "i", which is normal.
        QCOMPARE(formatoIn(f, 7).fontWeight(), int(QFont::Bold));
        QCOMPARE(formatoIn(f, 2).fontWeight(), int(QFont::Normal));
        // a name whose format the editor does not write: said, and nothing written
        m_daSalvare << percorso("lettera.doc");
        // A .doc name is not a format the editor writes: the message lists the formats it does
        // write, nothing is created, and the window keeps lettera.rtf.
        QVERIFY(!f->mnusaveas_Click());
        QCOMPARE(m_messaggi->ultimoTesto(),
                 "The file " + QDir::toNativeSeparators(percorso("lettera.doc")) + " was not written: the editor writes only "
                 ".html, .odt, .rtf, .txt files, and the name must say which.");
        QVERIFY(!QFile::exists(percorso("lettera.doc")));
        QCOMPARE(f->NomeFile(), percorso("lettera.rtf"));
    }

    void unFileCheNonETestoNonSiSovrascrive()
    {
        // Twenty bytes of a PNG header, embedded NULs included, saved under a .txt name.
        const QByteArray binario("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20);
        QVERIFY(scrivi(percorso("foto.txt"), binario));
        frmeditor *f = nuovo();
        m_daAprire << percorso("foto.txt");
        f->mnuopen_Click();
        QCOMPARE(f->NomeFile(), percorso("foto.txt"));
        QCOMPARE(f->Modificato(), 0);
        // Ctrl+S without an edit asks a name: the file stays as it was
        QVERIFY(!f->mnusave_Click());
        QCOMPARE(m_chiesti, (QStringList{"Open", "Save As"}));
        QCOMPARE(leggi(percorso("foto.txt")), binario);
    }

    void incollaHtmlTroppoAnnidato()
    {
        frmeditor *f = nuovo();
        auto *dati = new QMimeData;
        // The clipboard offers HTML nested 5,000 tables deep together with a plain-text
        // alternative.
        dati->setHtml("<html><body>" + QString("<table><tr><td>").repeated(5000) + "cella</body></html>");
        dati->setText("solo testo");
        QGuiApplication::clipboard()->setMimeData(dati);
        f->casellaInUso()->paste();
        // The test expects only the plain text to be pasted.
        QCOMPARE(f->documento()->toPlainText(), QString("solo testo"));
        // The clipboard is shared by all the tests, so it is emptied here.
        QGuiApplication::clipboard()->clear();
    }

    // ---- files -----------------------------------------------------------------------------------

    void fileSempliceApertoESalvato_data()
    {
        // A name with no extension is written back as HTML, while a .txt name stays plain text.
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("ricco");
        QTest::newRow("a name without .txt is saved as rich text") << "appunti" << true;
        QTest::newRow("a .txt name stays plain text") << "appunti.txt" << false;
    }
    void fileSempliceApertoESalvato()
    {
        QFETCH(QString, nome);
        QFETCH(bool, ricco);
        // The file has CR LF and a tag written as ordinary text.
        QVERIFY(scrivi(percorso(nome), "prima riga\r\n<b>seconda</b> riga"));
        frmeditor *f = nuovo();
        m_daAprire << percorso(nome);
        f->mnuopen_Click();
        // CR LF becomes one line break, and the tag is shown literally rather than read as markup.
        QCOMPARE(f->documento()->toPlainText(), QString("prima riga\n<b>seconda</b> riga"));   // shown as it is
        QCOMPARE(f->windowTitle(), "Editor [" + percorso(nome) + "]");
        QCOMPARE(f->NomeFile(), percorso(nome));
        QCOMPARE(f->Modificato(), 0);
        QVERIFY(!f->documento()->isUndoAvailable());
        scriviNellaCasella(f, "nuova ");
        QVERIFY(f->mnusave_Click());
        QCOMPARE(f->Modificato(), 0);
        const QByteArray salvato = leggi(percorso(nome));
        if (ricco) {
            QVERIFY(salvato.startsWith("<!DOCTYPE HTML"));
            // As rich text, the literal tag is escaped in the HTML.
            QVERIFY(salvato.contains("&lt;b&gt;seconda&lt;/b&gt;"));
            QVERIFY(salvato.endsWith("</html>"));   // Save adds no line break
        } else {
            // As plain text, the CR LF from the file is written back as it was.
            QCOMPARE(salvato, QByteArray("nuova prima riga\r\n<b>seconda</b> riga"));
        }
        // reopened, it shows the same text
        f->mnunew_Click();
        m_daAprire << percorso(nome);
        f->mnuopen_Click();
        QCOMPARE(f->documento()->toPlainText(), QString("nuova prima riga\n<b>seconda</b> riga"));
    }

    void fileDiTestoInUtf8EWindows1252_data()
    {
        QTest::addColumn<QByteArray>("dati");
        // The same words encoded two ways: è is two bytes in UTF-8 and one byte in Windows-1252.
        QTest::newRow("UTF-8") << QByteArray("perch\xC3\xA8 no");
        QTest::newRow("Windows-1252") << QByteArray("perch\xE8 no");
    }
    void fileDiTestoInUtf8EWindows1252()
    {
        QFETCH(QByteArray, dati);
        QVERIFY(scrivi(percorso("lettera.txt"), dati));
        frmeditor *f = nuovo();
        m_daAprire << percorso("lettera.txt");
        f->mnuopen_Click();
        QCOMPARE(f->documento()->toPlainText(), QString("perchè no"));
        // written back as UTF-8
        scriviNellaCasella(f, "e ");
        QVERIFY(f->mnusave_Click());
        // Whichever encoding was read, the file is written back in UTF-8.
        QCOMPARE(leggi(percorso("lettera.txt")), QByteArray("e perch\xC3\xA8 no"));
    }

    void unRtfSiApreFormattato()
    {
        frmeditor *f = nuovo();
        m_daAprire << QFINDTESTDATA("dati/editor/prova.rtf");
        f->mnuopen_Click();
        const QString testo = f->documento()->toPlainText();
        QVERIFY(testo.startsWith("Questo grassetto, questo corsivo, questo rosso.\nPerchè no?"));
        QVERIFY(!testo.contains('\\'));
        // The +1 follows from formatoIn reading the character before the position, so each check
        // reads the first letter of its word.
        QCOMPARE(formatoIn(f, static_cast<int>(testo.indexOf("grassetto")) + 1).fontWeight(), int(QFont::Bold));
        QVERIFY(formatoIn(f, static_cast<int>(testo.indexOf("corsivo")) + 1).fontItalic());
        QCOMPARE(formatoIn(f, static_cast<int>(testo.indexOf("rosso")) + 1).foreground().color(), QColor(Qt::red));
        QCOMPARE(f->Modificato(), 0);
    }

    void unFileCheNonSiScriveNonSiSovrascrive_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QByteArray>("dati");
        // Both files start with a bold "ciao"; position 2 reads its "i".
        QTest::newRow("RTF") << "lettera.rtf" << QByteArray("{\\rtf1 {\\b ciao}\\par}");
        QTest::newRow("Markdown") << "note.md" << QByteArray("**ciao**\n");
    }
    void unFileCheNonSiScriveNonSiSovrascrive()
    {
        QFETCH(QString, nome);
        QFETCH(QByteArray, dati);
        QVERIFY(scrivi(percorso(nome), dati));
        frmeditor *f = nuovo();
        m_daAprire << percorso(nome);
        f->mnuopen_Click();
        QCOMPARE(formatoIn(f, 2).fontWeight(), int(QFont::Bold));
        QCOMPARE(f->NomeFile(), percorso(nome));
        scriviNellaCasella(f, "di nuovo ");
        // Save asks a name: the original stays as it was
        QVERIFY(!f->mnusave_Click());
        QCOMPARE(m_chiesti, (QStringList{"Open", "Save As"}));
        QCOMPARE(leggi(percorso(nome)), dati);
        QCOMPARE(f->Modificato(), 1);
        // The toolbar's save then writes HTML under the new name, and the window takes that name.
        m_daSalvare << percorso("lettera.html");
        f->Toolbar1_ButtonClick("save");
        QCOMPARE(f->NomeFile(), percorso("lettera.html"));
        QCOMPARE(f->Modificato(), 0);
        QCOMPARE(leggi(percorso(nome)), dati);
    }

    void inserisciUnFileRicco()
    {
        frmeditor *f = nuovo();
        scriviNellaCasella(f, "[]");
        // The save dialog is cancelled, so the window stays untitled.
        QVERIFY(f->mnusave_Click() == false);   // no name chosen
        // The flag is cleared so that only the insertion can set it again.
        f->documento()->setModified(false);
        // The caret goes between the two brackets.
        seleziona(f, 1, 1);
        const QString rtf = QFINDTESTDATA("dati/editor/prova.rtf");
        m_daAprire << rtf;
        f->mnu_insertfile_Click();
        // The expected text is the file's raw source, read as Latin-1 with CR LF turned into LF,
        // placed between the brackets.
        const QString sorgente = QString::fromLatin1(leggi(rtf)).replace("\r\n", "\n");
        QCOMPARE(f->documento()->toPlainText(), "[" + sorgente + "]");
        QCOMPARE(f->Modificato(), 1);   // the document changed
        QCOMPARE(f->windowTitle(), QString("Editor [ Untitled ]"));
        // a file that cannot be read
        m_daAprire << percorso("manca.rtf");
        f->mnu_insertfile_Click();
        QCOMPARE(m_messaggi->ultimoTesto(), QString("Error opening File"));
    }

    void scriviFileSenzaSelezione()
    {
        frmeditor *f = nuovo();
        scriviNellaCasella(f, "tutto il testo");
        const QString uscita = percorso("uscita.txt");
        m_daSalvare << uscita;
        f->mnu_writefile_Click();
        // With no selection, Write File writes only CR LF. The window takes that name for later
        // saves, but its title does not change and the document stays changed.
        QCOMPARE(leggi(uscita), QByteArray("\r\n"));
        QCOMPARE(f->NomeFile(), uscita);
        QCOMPARE(f->windowTitle(), QString("Editor [ Untitled ]"));   // the caption stays
        QCOMPARE(f->Modificato(), 1);
        // a later Save writes the whole document to that file, without asking a name
        QVERIFY(f->mnusave_Click());
        QCOMPARE(leggi(uscita), QByteArray("tutto il testo"));
        QCOMPARE(m_chiesti, QStringList{"Write File"});
        // with a selection, the selected text as plain text and CR LF
        seleziona(f, 0, 5);
        m_daSalvare << percorso("parte.html");
        f->mnu_writefile_Click();
        QCOMPARE(leggi(percorso("parte.html")), QByteArray("tutto\r\n"));
    }

    void salvaComeEBarraSalva()
    {
        frmeditor *f = nuovo();
        scriviNellaCasella(f, "x");
        m_daSalvare << percorso("a.html");
        QVERIFY(f->mnusaveas_Click());
        // After Save As the window takes the name, shows it in the title and is no longer changed.
        QVERIFY(leggi(percorso("a.html")).endsWith("</html>\r\n"));   // Save As adds CR LF
        QCOMPARE(f->NomeFile(), percorso("a.html"));
        QCOMPARE(f->windowTitle(), "Editor [" + percorso("a.html") + "]");
        QCOMPARE(f->Modificato(), 0);
        // the toolbar's save: nothing after the text in the box without wrap, CR LF in the other
        scriviNellaCasella(f, "y");
        f->Toolbar1_ButtonClick("save");
        QVERIFY(leggi(percorso("a.html")).endsWith("</html>"));
        f->mnu_wrap_Click();
        scriviNellaCasella(f, "z");
        f->Toolbar1_ButtonClick("save");
        QVERIFY(leggi(percorso("a.html")).endsWith("</html>\r\n"));
        // an OpenDocument file never gets the CR LF
        m_daSalvare << percorso("a.odt");
        QVERIFY(f->mnusaveas_Click());
        QVERIFY(!leggi(percorso("a.odt")).endsWith("\r\n"));
        // Save As cancelled: nothing changes
        scriviNellaCasella(f, "w");
        // No name is queued, so Save As is cancelled: the name stays a.odt and the changes stay
        // unsaved.
        QVERIFY(!f->mnusaveas_Click());
        QCOMPARE(f->NomeFile(), percorso("a.odt"));
        QCOMPARE(f->Modificato(), 1);
        // New: untitled again
        m_messaggi->accoda(vbNo);
        f->mnunew_Click();
        QCOMPARE(f->NomeFile(), QString());
        QCOMPARE(f->windowTitle(), QString("Editor [ Untitled ]"));
        QVERIFY(!f->documento()->isUndoAvailable());
    }

    void salvataggioInUnaCartellaDiSolaLettura()
    {
        const QString cartella = percorso("chiusa");
        QVERIFY(QDir().mkpath(cartella));
        QVERIFY(scrivi(cartella + "/vecchio.html", "contenuto di prima"));
        // Made read-only from here to the end of the function; the destructor gives write access
        // back before cleanup removes the temporary folder.
        CartellaSolaLettura sola(cartella);
        if (!sola.pronta())
            QSKIP("this machine cannot make a folder read-only");

        // untitled: the name chosen is not taken
        frmeditor *f = nuovo();
        scriviNellaCasella(f, "testo prezioso");
        m_daSalvare << cartella + "/nuovo.html";
        // The untitled window asks for a name, and writing there fails: the name is not taken and
        // the text stays unsaved.
        QVERIFY(!f->mnusave_Click());
        QCOMPARE(m_messaggi->ultimoTesto(), QString("Error Saving File"));
        QCOMPARE(f->documento()->toPlainText(), QString("testo prezioso"));
        QCOMPARE(f->NomeFile(), QString());
        QCOMPARE(f->windowTitle(), QString("Editor [ Untitled ]"));
        QCOMPARE(f->Modificato(), 1);
        QVERIFY(!QFile::exists(cartella + "/nuovo.html"));
        QVERIFY(!QApplication::overrideCursor());

        // Save As over a file that is there: it stays whole, the window keeps its name
        m_daSalvare << percorso("altrove.html");
        QVERIFY(f->mnusaveas_Click());
        scriviNellaCasella(f, " ancora");
        // The log is cleared so the next check sees exactly one message.
        m_messaggi->messaggi.clear();
        m_daSalvare << cartella + "/vecchio.html";
        // Overwriting a file inside the read-only folder fails, the old content stays whole, and
        // the window keeps the name it had.
        QVERIFY(!f->mnusaveas_Click());
        QCOMPARE(testiMessaggi(), QStringList{"Error Saving File"});
        QCOMPARE(leggi(cartella + "/vecchio.html"), QByteArray("contenuto di prima"));
        QCOMPARE(f->NomeFile(), percorso("altrove.html"));
        QCOMPARE(f->Modificato(), 1);

        // the Exit question answered Yes with a save that fails: the window stays
        QPointer<frmeditor> g = nuovo();
        scriviNellaCasella(g, "altro");
        m_messaggi->accoda(vbYes);
        m_daSalvare << cartella + "/uscita.html";
        g->mnuexit_Click();
        QVERIFY(!chiusa(g));
        QCOMPARE(g->Modificato(), 1);
        QCOMPARE(m_messaggi->ultimoTesto(), QString("Error Saving File"));
    }

    // ---- word wrap and windows ----------------------------------------------------------------------

    void aCapoAutomaticoTieneFormatoEModifica()
    {
        frmeditor *f = nuovo();
        scriviNellaCasella(f, "normale grassetto");
        // Characters 8 to 17 are "grassetto".
        seleziona(f, 8, 17);
        f->mnubold_Click();
        // Both values of the changed flag are checked, so the switch must carry the flag itself
        // and not set it.
        for (bool modificato : {true, false}) {
            f->documento()->setModified(modificato);
            f->mnu_wrap_Click();
            QCOMPARE(f->casellaInUso(), f->tmpeditor);
            QVERIFY(f->editor->isHidden());
            QVERIFY(f->mnu_wrap->isChecked());
            QCOMPARE(f->tmpeditor->toPlainText(), QString("normale grassetto"));
            QCOMPARE(formatoIn(f, 10).fontWeight(), int(QFont::Bold));
            QCOMPARE(formatoIn(f, 3).fontWeight(), int(QFont::Normal));
            // The selection moves with the text to the other box.
            QCOMPARE(f->casellaInUso()->textCursor().selectedText(), QString("grassetto"));
            QCOMPARE(f->Modificato(), modificato ? 1 : 0);
            f->mnu_wrap_Click();
            QCOMPARE(f->casellaInUso(), f->editor);
            QVERIFY(!f->mnu_wrap->isChecked());
            QCOMPARE(f->editor->toPlainText(), QString("normale grassetto"));
            QCOMPARE(f->Modificato(), modificato ? 1 : 0);
        }
        // the history goes along
        f->mnu_wrap_Click();
        f->mnu_undo_Click();
        QCOMPARE(formatoIn(f, 10).fontWeight(), int(QFont::Normal));
    }

    void dueFinestreIndipendenti()
    {
        nuovaPrincipale();
        // Two New commands from the main toolbar give two subwindows holding two separate editors;
        // both are recorded for cleanup.
        m_main->tbToolBar_ButtonClick("New");
        m_main->tbToolBar_ButtonClick("New");
        const QList<QMdiSubWindow *> sotto = m_main->mdiArea()->subWindowList();
        QCOMPARE(sotto.size(), 2);
        auto *a = qobject_cast<frmeditor *>(sotto.at(0)->widget());
        auto *b = qobject_cast<frmeditor *>(sotto.at(1)->widget());
        QVERIFY(a && b && a != b);
        m_finestre << a << b;
        QCOMPARE(sotto.at(0)->windowTitle(), QString("Editor [ Untitled ]"));
        QVERIFY(!sotto.at(0)->isMinimized());
        scriviNellaCasella(a, "primo");
        scriviNellaCasella(b, "secondo");
        m_daSalvare << percorso("primo.html");
        QVERIFY(a->mnusave_Click());
        QCOMPARE(a->documento()->toPlainText(), QString("primo"));
        QCOMPARE(b->documento()->toPlainText(), QString("secondo"));
        QCOMPARE(a->Modificato(), 0);
        QCOMPARE(b->Modificato(), 1);
        QCOMPARE(a->NomeFile(), percorso("primo.html"));
        QCOMPARE(b->NomeFile(), QString());
        // Turning on wrap in one window leaves the other on the box without wrap.
        b->mnu_wrap_Click();
        QCOMPARE(a->casellaInUso(), a->editor);
        // the File menu's New reaches the same
        m_main->NuovoDocumento();
        QCOMPARE(m_main->mdiArea()->subWindowList().size(), 3);
        m_finestre << qobject_cast<frmeditor *>(m_main->mdiArea()->subWindowList().last()->widget());
    }

    void pulsantiDellaFinestraPrincipale()
    {
        nuovaPrincipale();
        // These main-window buttons stay disabled while no document is active, and become enabled
        // when one is.
        const QStringList chiavi{"Save", "Print", "Bold", "Italic", "Underline", "Left", "Center", "Right"};
        for (const QString &k : chiavi)
            QVERIFY2(!m_main->pulsante(k)->isEnabled(), qPrintable(k));
        m_main->tbToolBar_ButtonClick("New");
        QPointer<frmeditor> f = qobject_cast<frmeditor *>(m_main->mdiArea()->currentSubWindow()->widget());
        QVERIFY(f);
        m_finestre << f;
        QCOMPARE(m_main->documentoAttivo(), static_cast<FinestraDocumento *>(f.data()));
        for (const QString &k : chiavi)
            QVERIFY2(m_main->pulsante(k)->isEnabled(), qPrintable(k));

        scriviNellaCasella(f, "parola");
        seleziona(f, 0, 6);
        m_main->pulsante("Bold")->trigger();
        m_main->pulsante("Italic")->trigger();
        m_main->pulsante("Underline")->trigger();
        const QTextCharFormat c = formatoIn(f, 3);
        QCOMPARE(c.fontWeight(), int(QFont::Bold));
        QVERIFY(c.fontItalic());
        QVERIFY(c.fontUnderline());
        m_main->pulsante("Center")->trigger();
        // Only the horizontal alignment bits are compared.
        QCOMPARE(f->documento()->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::Alignment(Qt::AlignHCenter));
        m_main->pulsante("Right")->trigger();
        QCOMPARE(f->documento()->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::Alignment(Qt::AlignRight));
        m_main->pulsante("Left")->trigger();
        QCOMPARE(f->documento()->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::Alignment(Qt::AlignLeft));
        // Print reaches the editor's print dialog, which the default hook cancels; Save reaches
        // Save As, since the window is untitled.
        m_main->pulsante("Print")->trigger();
        m_daSalvare << percorso("dal-principale.html");
        m_main->pulsante("Save")->trigger();
        QCOMPARE(m_chiesti, (QStringList{"Print", "Save As"}));
        QCOMPARE(f->NomeFile(), percorso("dal-principale.html"));

        // gone with the window
        f->Toolbar1_ButtonClick("end");
        QVERIFY(chiusa(f));
        QVERIFY(!m_main->documentoAttivo());
        for (const QString &k : chiavi)
            QVERIFY2(!m_main->pulsante(k)->isEnabled(), qPrintable(k));
    }

    void chiusuraDelProgrammaConUnEditorNonSalvato()
    {
        nuovaPrincipale();
        m_main->NuovoDocumento();
        QPointer<frmeditor> f = qobject_cast<frmeditor *>(m_main->mdiArea()->currentSubWindow()->widget());
        m_finestre << f;
        scriviNellaCasella(f, "lavoro");

        // Cancel: the program goes on
        m_messaggi->accoda(vbCancel);
        // Cancel refuses the close: the end counter stays 0 and both windows live. This question's
        // text, title and icon differ from the editor's own save question.
        QVERIFY(!m_main->close());
        QCOMPARE(m_fine, 0);
        QVERIFY(m_main && f);
        QCOMPARE(m_messaggi->messaggi.size(), 1);
        const Messaggio &domanda = m_messaggi->messaggi.first();
        QCOMPARE(domanda.testo, QString("Do You Want To Save Changes ? "));
        QCOMPARE(domanda.titolo, QString("File Save"));
        QCOMPARE(domanda.pulsanti, vbYesNoCancel);
        QCOMPARE(domanda.icona, vbInformation);
        QVERIFY(!ApplicazioneInChiusura());

        // Yes with the save dialog cancelled: the program goes on
        m_messaggi->accoda(vbYes);
        ChiudiApplicazione();   // the File menu's "Esci" asks the same
        QCOMPARE(m_fine, 0);
        QCOMPARE(m_chiesti, QStringList{"Save As"});

        // Yes and saved: the program ends
        m_messaggi->accoda(vbYes);
        m_daSalvare << percorso("lavoro.html");
        QVERIFY(m_main->close());
        QCOMPARE(m_fine, 1);
        QVERIFY(leggi(percorso("lavoro.html")).contains("lavoro"));
    }

    void chiusuraDelProgrammaRispondendoNo()
    {
        nuovaPrincipale();
        m_main->NuovoDocumento();
        m_main->NuovoDocumento();
        auto *a = qobject_cast<frmeditor *>(m_main->mdiArea()->subWindowList().at(0)->widget());
        auto *b = qobject_cast<frmeditor *>(m_main->mdiArea()->subWindowList().at(1)->widget());
        m_finestre << a << b;
        // Only the changed window asks, so exactly one question is shown, and No lets the program
        // end.
        scriviNellaCasella(b, "scartato");   // only b has changes
        m_messaggi->accoda(vbNo);
        QVERIFY(m_main->close());
        QCOMPARE(m_fine, 1);
        QCOMPARE(m_messaggi->messaggi.size(), 1);
    }

    void chiusuraForzataDopoLaCompattazione()
    {
        nuovaPrincipale();
        m_main->NuovoDocumento();
        QPointer<frmeditor> f = qobject_cast<frmeditor *>(m_main->mdiArea()->currentSubWindow()->widget());
        m_finestre << f;
        scriviNellaCasella(f, "lavoro");
        // With the archive closed the end cannot be refused: only the offer to save.
        dbArchivio().chiudi();
        m_messaggi->accoda(vbNo);
        ChiudiApplicazione();
        QCOMPARE(m_fine, 1);
        QCOMPARE(m_messaggi->messaggi.first().pulsanti, vbYesNo);
        // The archive was closed, so a new one is made for the tests that follow.
        m_archivio.reset();
        m_archivio = std::make_unique<test::ArchivioProva>(0);
    }

    void casellaDiChiusura()
    {
        nuovaPrincipale();
        m_main->NuovoDocumento();
        QPointer<frmeditor> f = qobject_cast<frmeditor *>(m_main->mdiArea()->currentSubWindow()->widget());
        m_finestre << f;
        QMdiSubWindow *sotto = m_main->mdiArea()->currentSubWindow();
        scriviNellaCasella(f, "cambiato");
        // Closing the subwindow asks the same question: Cancel keeps the window, and Yes with a
        // name saves and closes it.
        m_messaggi->accoda(vbCancel);
        QVERIFY(!sotto->close());
        QVERIFY(!chiusa(f));
        QCOMPARE(m_messaggi->ultimoTesto(), QString("Do You Want To Save Changes ? "));
        m_messaggi->accoda(vbYes);
        m_daSalvare << percorso("chiuso.html");
        QVERIFY(sotto->close());
        QVERIFY(chiusa(f));
        QVERIFY(leggi(percorso("chiuso.html")).contains("cambiato"));
        // unchanged: no question
        m_main->NuovoDocumento();
        m_messaggi->messaggi.clear();
        QVERIFY(m_main->mdiArea()->currentSubWindow()->close());
        QVERIFY(m_messaggi->messaggi.isEmpty());
    }

    void grassettoPoiEsciChiede()
    {
        QPointer<frmeditor> f = nuovo();
        scriviNellaCasella(f, "salvato");
        m_daSalvare << percorso("s.html");
        QVERIFY(f->mnusave_Click());
        QCOMPARE(f->Modificato(), 0);
        seleziona(f, 0, 7);
        // A format change alone makes the document changed, so Exit asks.
        f->Toolbar1_ButtonClick("bold");
        QCOMPARE(f->Modificato(), 1);
        m_messaggi->accoda(vbCancel);
        f->mnuexit_Click();
        QCOMPARE(m_messaggi->ultimoTesto(), QString("Do You Want To Save Changes ? "));
        QVERIFY(!chiusa(f));
        // No: closes without saving
        m_messaggi->accoda(vbNo);
        f->mnuexit_Click();
        QVERIFY(chiusa(f));
        // No closes without saving, so the file on disk has no bold; "font-weight:700" is how Qt's
        // HTML writes it.
        QVERIFY(!leggi(percorso("s.html")).contains("font-weight:700"));
    }

    void ogniComandoSegnaLaModifica_data()
    {
        QTest::addColumn<QString>("comando");
        // Each of these eighteen commands, from toolbar keys, menus, keys, the two lists and the
        // document command, must set the changed flag.
        for (const char *c : {"bold", "italics", "under", "strike", "clour", "bullet", "num", "image", "time", "replace",
                              "insertfile", "paste", "cut", "clear", "F6", "font", "size", "Center"})
            QTest::newRow(c) << QString(c);
    }
    void ogniComandoSegnaLaModifica()
    {
        QFETCH(QString, comando);
        // Every input any command could need is made ready at once: a picture or a text file to
        // open, text on the clipboard, a colour, "beta" and "gamma" for a replace, and a Yes to
        // its question.
        QVERIFY(immagineDellaProva().save(percorso("foto.bmp")));
        QVERIFY(scrivi(percorso("inserito.txt"), "inserito"));
        frmeditor *f = nuovo();
        scriviNellaCasella(f, "alpha beta");
        // The flag is cleared after typing, so only the command under test can set it, on a
        // selection of "alpha" from 0 to 5.
        f->documento()->setModified(false);
        seleziona(f, 0, 5);
        QGuiApplication::clipboard()->setText("incollato");
        m_colore = Qt::blue;
        m_daAprire << percorso(comando == "image" ? "foto.bmp" : "inserito.txt");
        m_testi << QString("beta") << QString("gamma");
        m_messaggi->accoda(vbYes);
        if (comando == "time")
            f->mnu_time_Click();
        else if (comando == "replace")
            f->mnureplace_Click();
        else if (comando == "insertfile")
            f->mnu_insertfile_Click();
        else if (comando == "clear")
            f->mnuclear_Click();
        else if (comando == "F6")
            QTest::keyClick(f->casellaInUso(), Qt::Key_F6);
        else if (comando == "font")
            emit f->cbofont->textActivated(f->cbofont->itemText(f->cbofont->count() - 1));
        else if (comando == "size")
            emit f->cbosize->textActivated("20");
        else if (comando == "Center")
            f->comandoDocumento("Center");
        else
            f->Toolbar1_ButtonClick(comando);
        QCOMPARE(f->Modificato(), 1);
    }

    // ---- editing ------------------------------------------------------------------------------------

    void grassettoSuUnaSelezioneInParteGrassetto()
    {
        frmeditor *f = nuovo();
        scriviNellaCasella(f, "uno due");
        // "due" is made bold first, so the selection 0 to 7 is only partly bold.
        seleziona(f, 4, 7);
        f->mnubold_Click();
        seleziona(f, 0, 7);
        // Opening the menu refreshes its checks; a partly bold selection leaves Bold unchecked,
        // and Bold then makes all of it bold.
        f->mnuoption_Click();
        QVERIFY(!f->mnubold->isChecked());   // partly bold
        f->mnubold_Click();
        for (int p : {1, 3, 5, 7})
            QCOMPARE(formatoIn(f, p).fontWeight(), int(QFont::Bold));
        f->mnuoption_Click();
        QVERIFY(f->mnubold->isChecked());
        QVERIFY(!f->mnuitalics->isChecked());
        QVERIFY(!f->mnuunderline->isChecked());
        // Bold on a wholly bold selection turns it off; the positions 1, 3, 5 and 7 each read a
        // character in both words.
        f->mnubold_Click();
        for (int p : {1, 3, 5, 7})
            QCOMPARE(formatoIn(f, p).fontWeight(), int(QFont::Normal));
        // italic and underline the same way, checked when on
        f->mnuitalics_Click();
        f->mnuunderline_Click();
        f->mnuoption_Click();
        QVERIFY(f->mnuitalics->isChecked());
        QVERIFY(f->mnuunderline->isChecked());
        // strike-through from the toolbar
        f->Toolbar1_ButtonClick("strike");
        QVERIFY(formatoIn(f, 3).fontStrikeOut());
    }

    void menuModificaEAnnulla()
    {
        frmeditor *f = nuovo();
        // With an empty document, the commands that need a selection are disabled, paste, select
        // all, time and wrap are enabled, and there is nothing to undo.
        f->mnuedit_Click();
        for (QAction *a : {f->mnucopy, f->mnucut, f->mnuclear})
            QVERIFY(!a->isEnabled());
        for (QAction *a : {f->mnupaste, f->mnuselect, f->mnu_time, f->mnu_wrap})
            QVERIFY(a->isEnabled());
        QVERIFY(!f->mnu_undo->isEnabled());
        QTest::keyClicks(f->casellaInUso(), "abc");
        QCOMPARE(f->documento()->toPlainText(), QString("abc"));
        QCOMPARE(f->Modificato(), 1);
        f->mnuselect_Click();
        QCOMPARE(f->casellaInUso()->textCursor().selectionStart(), 0);
        QCOMPARE(f->casellaInUso()->textCursor().selectionEnd(), 3);
        f->mnuedit_Click();
        for (QAction *a : {f->mnucopy, f->mnucut, f->mnuclear})
            QVERIFY(a->isEnabled());
        // Undo really undoes, Redo brings it back
        f->mnuclear_Click();
        QCOMPARE(f->documento()->toPlainText(), QString());
        QVERIFY(f->mnu_undo->isEnabled());
        f->mnu_undo_Click();
        QCOMPARE(f->documento()->toPlainText(), QString("abc"));
        QVERIFY(f->mnu_redo->isEnabled());
        f->mnu_redo_Click();
        QCOMPARE(f->documento()->toPlainText(), QString());
    }

    void appunti()
    {
        frmeditor *f = nuovo();
        scriviNellaCasella(f, "uno\ndue tre");
        QClipboard *appunti = QGuiApplication::clipboard();
        appunti->setText("di prima");
        // nothing selected: the clipboard keeps what it had
        seleziona(f, 2, 2);
        f->mnucopy_Click();
        f->mnucut_Click();
        QCOMPARE(appunti->text(), QString("di prima"));
        QCOMPARE(f->documento()->toPlainText(), QString("uno\ndue tre"));
        // copy and cut: plain text
        seleziona(f, 0, 7);
        f->mnucopy_Click();
        QCOMPARE(appunti->text(), QString("uno\ndue"));
        f->Toolbar1_ButtonClick("cut");
        QCOMPARE(appunti->text(), QString("uno\ndue"));
        QCOMPARE(f->documento()->toPlainText(), QString(" tre"));
        // paste replaces the selection with the clipboard's text
        seleziona(f, 1, 4);
        f->mnupaste_Click();
        QCOMPARE(f->documento()->toPlainText(), QString(" uno\ndue"));
    }

    void oraEDataEMaiuscole()
    {
        frmeditor *f = nuovo();
        scriviNellaCasella(f, "abc");
        f->documento()->setModified(false);
        // The time and date go in at the caret, after "abc", in the locale's short date format.
        f->mnu_time_Click();
        QVERIFY(f->documento()->toPlainText().startsWith("abc"));
        QVERIFY(f->documento()->toPlainText().contains(QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat)));
        QCOMPARE(f->Modificato(), 1);
        m_messaggi->accoda(vbNo);
        f->mnunew_Click();
        scriviNellaCasella(f, "Ciao Mondo");
        seleziona(f, 0, 4);
        // F6 turns the selection to upper case and F7 to lower case.
        QTest::keyClick(f->casellaInUso(), Qt::Key_F6);
        QCOMPARE(f->documento()->toPlainText(), QString("CIAO Mondo"));
        seleziona(f, 0, 10);
        QTest::keyClick(f->casellaInUso(), Qt::Key_F7);
        QCOMPARE(f->documento()->toPlainText(), QString("ciao mondo"));
        // a skipped event does nothing, once
        f->SaltaEvento = 1;
        QTest::keyClick(f->casellaInUso(), Qt::Key_F6);
        QCOMPARE(f->documento()->toPlainText(), QString("ciao mondo"));
        QCOMPARE(f->SaltaEvento, 0);
        QTest::keyClick(f->casellaInUso(), Qt::Key_F6);
        QCOMPARE(f->documento()->toPlainText(), QString("CIAO MONDO"));
    }

    void listeDeiFont()
    {
        frmeditor *f = nuovo();
        const QString altro = f->cbofont->itemText(f->cbofont->count() - 1);
        // keys typed into the lists are discarded
        const QString prima = f->cbofont->currentText();
        // Keys typed into the list, its line edit or the size list change nothing.
        QTest::keyClicks(f->cbofont, "zz");
        QTest::keyClicks(f->cbofont->lineEdit(), "zz");
        QTest::keyClick(f->cbosize, Qt::Key_Down);
        QCOMPARE(f->cbofont->currentText(), prima);
        QCOMPARE(f->cbosize->currentText(), QString("10"));

        // The same checks run in both boxes, turning wrap on when needed to make each one the box
        // in use.
        for (QTextEdit *casella : {static_cast<QTextEdit *>(f->editor), static_cast<QTextEdit *>(f->tmpeditor)}) {
            if (f->casellaInUso() != casella)
                f->mnu_wrap_Click();
            // The flag is cleared so New asks no question.
            f->documento()->setModified(false);
            f->mnunew_Click();
            m_messaggi->messaggi.clear();
            QTest::keyClicks(casella, "ab");
            // The signal and the edit text together imitate a user's choice, which then applies to
            // the text typed next.
            emit f->cbofont->textActivated(altro);
            f->cbofont->setEditText(altro);
            emit f->cbosize->textActivated("18");
            f->cbosize->setEditText("18");
            QTest::keyClicks(casella, "cd");
            QCOMPARE(casella->toPlainText(), QString("abcd"));
            // "a" keeps the old size, while "d" at position 4 has the chosen font at 18.
            QCOMPARE(formatoIn(f, 1).fontPointSize() == 18.0, false);
            QCOMPARE(formatoIn(f, 4).font().family(), altro);
            QCOMPARE(formatoIn(f, 4).fontPointSize(), 18.0);
            // the lists follow the caret
            seleziona(f, 1, 1);
            // A key release makes the lists show the format at the caret; position 1 reads "a",
            // which is size 10.
            QTest::keyRelease(casella, Qt::Key_Right);
            QCOMPARE(f->cbosize->currentText(), QString("10"));
            // a mixed selection shows nothing, and nothing is applied from empty lists
            seleziona(f, 0, 4);
            // A selection mixing two formats leaves both lists blank.
            QTest::keyRelease(casella, Qt::Key_Shift);
            QCOMPARE(f->cbofont->currentText(), QString());
            QCOMPARE(f->cbosize->currentText(), QString());
            // Typing while the lists are blank applies nothing from them, so "e" takes the 18 of
            // the "d" before it.
            seleziona(f, 4, 4);
            QTest::keyClicks(casella, "e");
            QCOMPARE(formatoIn(f, 5).fontPointSize(), 18.0);
            QCOMPARE(formatoIn(f, 5).font().family(), altro);
        }
    }

    void coloreEPuntiElenco()
    {
        frmeditor *f = nuovo();
        scriviNellaCasella(f, "rosso");
        seleziona(f, 0, 5);
        // A valid colour colours the selection; the invalid one that follows is a cancel and
        // leaves the red.
        m_colore = QColor(Qt::red);
        f->mnu_clour_Click();
        QCOMPARE(formatoIn(f, 3).foreground().color(), QColor(Qt::red));
        m_colore = QColor();   // cancelled
        f->Toolbar1_ButtonClick("clour");
        QCOMPARE(formatoIn(f, 3).foreground().color(), QColor(Qt::red));
        // Bullets toggle: the first press makes the paragraph a list item and the second removes
        // it.
        f->Toolbar1_ButtonClick("bullet");
        QVERIFY(f->documento()->begin().textList());
        f->Toolbar1_ButtonClick("bullet");
        QVERIFY(!f->documento()->begin().textList());
    }

    void inserimentoDiUnImmagine()
    {
        QVERIFY(immagineDellaProva().save(percorso("foto.bmp")));
        frmeditor *f = nuovo();
        scriviNellaCasella(f, "foto: ");
        m_daAprire << percorso("foto.bmp");
        f->Toolbar1_ButtonClick("image");
        // The open dialog's title is followed by its filter.
        QCOMPARE(m_chiesti, QStringList{"Insert Image bitmap (*.bmp);;Pictures (*.bmp *.png *.jpg *.jpeg *.gif)"});
        // After a picture is inserted, SaltaEvento is left at 1.
        QCOMPARE(f->SaltaEvento, 1);
        QCOMPARE(f->documento()->toPlainText(), "foto: " + QString(QChar::ObjectReplacementCharacter));
        QCOMPARE(f->Modificato(), 1);
        // stored inside the saved file
        m_daSalvare << percorso("con-foto.html");
        QVERIFY(f->mnusave_Click());
        // The picture file is deleted before the saved HTML is read, so it must hold the image
        // itself, as PNG data in base64.
        QFile::remove(percorso("foto.bmp"));
        const QByteArray html = leggi(percorso("con-foto.html"));
        QVERIFY(html.contains("data:image/png;base64,"));
        QVERIFY(!html.contains("foto.bmp"));
        // cancelled, or not a picture
        f->Toolbar1_ButtonClick("image");
        QVERIFY(scrivi(percorso("finta.bmp"), "not a picture"));
        m_daAprire << percorso("finta.bmp");
        f->Toolbar1_ButtonClick("image");
        QCOMPARE(testiMessaggi(), (QStringList{"Image Retrieve Error", "Image Retrieve Error"}));
    }

    void unImmagineIncollataEntraNelDocumento()
    {
        QVERIFY(immagineDellaProva().save(percorso("incollata.png")));
        frmeditor *f = nuovo();
        f->casellaInUso()->setFocus();
        auto *dati = new QMimeData;
        // The HTML on the clipboard refers to the picture by a file URL.
        dati->setHtml("<p>vista <img src=\"" + QUrl::fromLocalFile(percorso("incollata.png")).toString() + "\"></p>");
        QGuiApplication::clipboard()->setMimeData(dati);
        QTest::keyClick(f->casellaInUso(), Qt::Key_V, Qt::ControlModifier);   // the box's own paste
        QVERIFY(f->documento()->toPlainText().contains(QChar::ObjectReplacementCharacter));
        // The file is deleted before saving, so the saved HTML must hold the pasted picture as
        // data.
        QFile::remove(percorso("incollata.png"));
        m_daSalvare << percorso("incollata.html");
        QVERIFY(f->mnusave_Click());
        const QByteArray html = leggi(percorso("incollata.html"));
        QVERIFY(html.contains("data:image/png;base64,"));
        QVERIFY(!html.contains("incollata.png"));
    }

    // ---- find and replace ---------------------------------------------------------------------------

    void trovaUnaParola()
    {
        frmeditor *f = nuovo();
        scriviNellaCasella(f, "catalogue\ncat");
        // From the caret at 0 in "catalogue\ncat", the test expects the selection to be 10 to 13,
        // the whole word on the second line, and not the start of "catalogue".
        seleziona(f, 0, 0);
        m_testi << QString("cat");
        f->mnu_find_Click();
        QCOMPARE(m_chiesti, QStringList{"Search Word: Enter text to be find :"});
        QCOMPARE(testiMessaggi(), QStringList{"Word found on line 1"});
        QCOMPARE(f->casellaInUso()->textCursor().selectionStart(), 10);
        QCOMPARE(f->casellaInUso()->textCursor().selectionEnd(), 13);
        // a second Find looks only inside the found word
        m_testi << QString("CAT");
        f->mnu_find_Click();
        QCOMPARE(m_messaggi->ultimoTesto(), QString("Word found on line 1"));
        m_testi << QString("catalogue");
        f->mnu_find_Click();
        QCOMPARE(m_messaggi->ultimoTesto(), QString("Word not found."));
        // cancelled or empty: nothing
        m_messaggi->messaggi.clear();
        // A cancelled dialog and an empty word each do nothing and show no message.
        m_testi << std::optional<QString>() << QString();
        f->mnu_find_Click();
        f->mnu_find_Click();
        QVERIFY(m_messaggi->messaggi.isEmpty());
    }

    void sostituisci_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("cercato");
        QTest::addColumn<QString>("nuovo");
        QTest::addColumn<QList<int>>("risposte");
        QTest::addColumn<QString>("atteso");
        QTest::addColumn<int>("domande");
        // "risposte" answers the replace questions in order, and "domande" is how many questions
        // are expected. For example, "aXaXa" with No then Yes asks twice and the last "a" changes,
        // giving "aXaXb"; in every row, the first match never gets a question.
        QTest::newRow("aXa, Yes: only the second a") << "aXa" << "a" << "b" << QList<int>{vbYes} << "aXb" << 1;
        QTest::newRow("No to all leaves the text") << "aXaXa" << "a" << "b" << QList<int>{vbNo, vbNo} << "aXaXa" << 2;
        QTest::newRow("Cancel stops") << "aXaXa" << "a" << "b" << QList<int>{vbCancel} << "aXaXa" << 1;
        QTest::newRow("No then Yes") << "aXaXa" << "a" << "b" << QList<int>{vbNo, vbYes} << "aXaXb" << 2;
        QTest::newRow("case-sensitive") << "xA a" << "a" << "b" << QList<int>{vbYes} << "xA b" << 1;
        QTest::newRow("replaced by nothing") << "x--y--z" << "--" << "" << QList<int>{vbYes, vbYes} << "xyz" << 2;
        QTest::newRow("line breaks count once") << "q\nq\nq" << "q" << "Q" << QList<int>{vbYes, vbYes} << "q\nQ\nQ" << 2;
    }
    void sostituisci()
    {
        QFETCH(QString, testo);
        QFETCH(QString, cercato);
        QFETCH(QString, nuovo);
        QFETCH(QList<int>, risposte);
        QFETCH(QString, atteso);
        QFETCH(int, domande);
        // "this->" is needed because the local "nuovo" hides the method.
        frmeditor *f = this->nuovo();
        scriviNellaCasella(f, testo);
        f->documento()->setModified(false);
        seleziona(f, 0, 0);
        m_testi << cercato << nuovo;
        for (int r : risposte)
            m_messaggi->accoda(r);
        f->mnureplace_Click();
        QCOMPARE(m_chiesti, (QStringList{"Search And Replace: Enter text to be find :",
                                        "Search And Replace: Enter text to be Replace :"}));
        QCOMPARE(f->documento()->toPlainText(), atteso);
        // One more message than questions: the final "Replace Over" summary.
        QCOMPARE(m_messaggi->messaggi.size(), domande + 1);
        for (int i = 0; i < domande; ++i) {
            QCOMPARE(m_messaggi->messaggi.at(i).testo, "Replace string " + cercato + " with " + nuovo);
            QCOMPARE(m_messaggi->messaggi.at(i).pulsanti, vbYesNoCancel);
            QCOMPARE(m_messaggi->messaggi.at(i).icona, NessunaIcona);
        }
        QCOMPARE(m_messaggi->messaggi.last().testo, QString("Replace Over "));
        QCOMPARE(m_messaggi->messaggi.last().titolo, QString(" Search And Replace Results"));
        // The document counts as changed only when some text was actually replaced.
        QCOMPARE(f->Modificato(), atteso == testo ? 0 : 1);
    }

    void sostituisciSenzaTestoCercato()
    {
        frmeditor *f = nuovo();
        scriviNellaCasella(f, "abc");
        // An empty search word ends the command before the second prompt and before any message.
        m_testi << QString() << QString("x");
        f->mnureplace_Click();
        QVERIFY(m_messaggi->messaggi.isEmpty());
        QCOMPARE(m_chiesti.size(), 1);
        QCOMPARE(f->documento()->toPlainText(), QString("abc"));
    }

    void numerazione()
    {
        frmeditor *f = nuovo();
        scriviNellaCasella(f, "alpha\nbeta\ngamma");
        f->documento()->setModified(false);
        // Numbering puts "1. ", "2. " and so on before each paragraph, and the result ends with a
        // line break.
        f->Toolbar1_ButtonClick("num");
        QCOMPARE(f->documento()->toPlainText(), QString("1. alpha\n2. beta\n3. gamma\n"));
        QCOMPARE(f->Modificato(), 1);
        f->mnunew_Click();
        m_messaggi->accoda(vbNo);
        f->mnunew_Click();
        // On an empty document, numbering gives a single "1. " line.
        f->Toolbar1_ButtonClick("num");
        QCOMPARE(f->documento()->toPlainText(), QString("1. \n"));
    }

    // ---- keys of the menus ----------------------------------------------------------------------------

    void tastiDeiMenu()
    {
        frmeditor *f = nuovo();
        f->casellaInUso()->setFocus();
        scriviNellaCasella(f, "abc");
        // Ctrl+A is Save As here
        QTest::keyClick(f->casellaInUso(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(m_chiesti, QStringList{"Save As"});
        QVERIFY(!f->casellaInUso()->textCursor().hasSelection());
        // F3 replace, Ctrl+B bold
        QTest::keyClick(f->casellaInUso(), Qt::Key_F3);
        QCOMPARE(m_chiesti.last(), QString("Search And Replace: Enter text to be find :"));
        seleziona(f, 0, 3);
        QTest::keyClick(f->casellaInUso(), Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(formatoIn(f, 2).fontWeight(), int(QFont::Bold));
        // Ctrl+Z undoes it
        QTest::keyClick(f->casellaInUso(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(formatoIn(f, 2).fontWeight(), int(QFont::Normal));
    }

    // ---- printing ------------------------------------------------------------------------------------

    void stampa()
    {
        frmeditor *f = nuovo();
        scriviNellaCasella(f, "da stampare\nseconda riga");
        const QString pdf = percorso("stampa.pdf");
        bool selezioneOfferta = true;
        // The hook records whether a selection was offered and points the printer at a PDF file;
        // returning false cancels, so no file appears.
        m_stampa = [&](QPrinter &p, bool selezione) {
            selezioneOfferta = selezione;
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
            return false;   // cancelled
        };
        f->mnu_print_Click();
        QVERIFY(!selezioneOfferta);
        QVERIFY(!QFile::exists(pdf));
        // printed to a PDF file
        m_stampa = [&](QPrinter &p, bool selezione) {
            selezioneOfferta = selezione;
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
            return true;
        };
        f->Toolbar1_ButtonClick("print");
        QVERIFY(leggi(pdf).startsWith("%PDF"));
        // the selection is offered and printed
        QFile::remove(pdf);
        // Characters 0 to 11 are "da stampare"; the dialog then offers the selection, the range is
        // Selection, and the document stays as it was.
        seleziona(f, 0, 11);
        QPrinter::PrintRange intervallo = QPrinter::AllPages;
        m_stampa = [&](QPrinter &p, bool selezione) {
            selezioneOfferta = selezione;
            intervallo = p.printRange();
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
            return true;
        };
        f->mnu_print_Click();
        QVERIFY(selezioneOfferta);
        QCOMPARE(intervallo, QPrinter::Selection);
        QVERIFY(leggi(pdf).startsWith("%PDF"));
        QCOMPARE(f->documento()->toPlainText(), QString("da stampare\nseconda riga"));
    }

    void impostaPaginaPerLaStampa()
    {
        frmeditor *f = nuovo();
        // The page setup hook turns the page to landscape and accepts, and the later print dialog
        // must see the same landscape printer.
        m_pagina = [](QPrinter &p) {
            p.setPageOrientation(QPageLayout::Landscape);
            return true;
        };
        f->mnu_pagesetup_Click();
        QVERIFY(!QApplication::overrideCursor());
        QPageLayout::Orientation vista = QPageLayout::Portrait;
        m_stampa = [&](QPrinter &p, bool) {
            vista = p.pageLayout().orientation();
            return false;
        };
        f->mnu_print_Click();
        QCOMPARE(m_chiesti, (QStringList{"Page Setup", "Print"}));
        QCOMPARE(vista, QPageLayout::Landscape);
    }

private:
    // A 12 by 8 picture in one solid colour, saved as .bmp or .png for the insert and paste tests.
    static QImage immagineDellaProva()
    {
        QImage img(12, 8, QImage::Format_RGB32);
        img.fill(QColor(250, 120, 0));
        return img;
    }
};

// Creates the application object and runs every private slot as a test.
QTEST_MAIN(TestEditorGui)
#include "test_editor_gui.moc"

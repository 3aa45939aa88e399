// Clipboard commands of the main window, on the control that has the focus.
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "mainwindow/gui/frmMain.h"

namespace vel::gui {
namespace {

// Kind of control as the clipboard commands see it; every command leaves Altro alone.
enum class Tipo { Testo, Combo, Immagine, Lista, Altro };

struct Controllo {
    Tipo tipo = Tipo::Altro;
    QWidget *w = nullptr;
};

// A null widget gives Altro with a null pointer, which every command ignores.
Controllo classifica(QWidget *w)
{
    if (!w)
        return {};
    // The editing line inside a combo box belongs to the combo box.
    if (auto *combo = qobject_cast<QComboBox *>(w->parentWidget()); combo && combo->lineEdit() == w)
        return {Tipo::Combo, combo};
    if (qobject_cast<QComboBox *>(w))
        return {Tipo::Combo, w};
    // Only a line edit outside a combo box reaches this test, since the check above catches the
    // one inside.
    if (qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w))
        return {Tipo::Testo, w};
    // A label showing a picture, or showing nothing, is a picture box.
    if (auto *l = qobject_cast<QLabel *>(w); l && (!l->pixmap().isNull() || l->text().isEmpty()))
        return {Tipo::Immagine, w};
    if (qobject_cast<QListWidget *>(w))
        return {Tipo::Lista, w};
    return {Tipo::Altro, w};
}

QString testoSelezionato(QWidget *w)
{
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->selectedText();
    if (auto *e = qobject_cast<QPlainTextEdit *>(w))
        return e->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    if (auto *e = qobject_cast<QTextEdit *>(w))
        return e->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return {};
}

bool solaLettura(QWidget *w)
{
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->isReadOnly();
    if (auto *e = qobject_cast<QPlainTextEdit *>(w))
        return e->isReadOnly();
    if (auto *e = qobject_cast<QTextEdit *>(w))
        return e->isReadOnly();
    return false;
}

// Replaces the selection of a text box.
void sostituisciSelezione(QWidget *w, const QString &testo)
{
    // Read-only boxes stay unchanged, which also makes a paste into them do nothing.
    if (solaLettura(w))
        return;
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->insert(testo);
    else if (auto *e = qobject_cast<QPlainTextEdit *>(w))
        e->insertPlainText(testo);
    else if (auto *e = qobject_cast<QTextEdit *>(w))
        e->insertPlainText(testo);
}

QString testoLista(QListWidget *l)
{
    QListWidgetItem *i = l->currentItem();
    return i ? i->text() : QString();
}

// Copies what the control shows or selects; false when the control has nothing to give.
bool copia(const Controllo &c)
{
    // Every handled kind clears the clipboard first, so an empty selection still empties it and
    // returns true; only Altro leaves it as it was.
    QClipboard *appunti = QGuiApplication::clipboard();
    switch (c.tipo) {
    case Tipo::Testo: {
        appunti->clear();
        const QString t = testoSelezionato(c.w);
        if (!t.isEmpty())
            appunti->setText(t);
        return true;
    }
    case Tipo::Combo: {
        appunti->clear();
        const QString t = static_cast<QComboBox *>(c.w)->currentText();
        if (!t.isEmpty())
            appunti->setText(t);
        return true;
    }
    case Tipo::Immagine:
        appunti->clear();
        appunti->setPixmap(static_cast<QLabel *>(c.w)->pixmap());
        return true;
    case Tipo::Lista: {
        appunti->clear();
        const QString t = testoLista(static_cast<QListWidget *>(c.w));
        if (!t.isEmpty())
            appunti->setText(t);
        return true;
    }
    case Tipo::Altro:
        return false;
    }
    return false;
}

} // namespace

QWidget *frmMain::controlloAttivo() const
{
    QWidget *w = QApplication::focusWidget();
    // While a menu is open it holds the focus, so the widget kept in m_ultimoFocus is used
    // instead; if that is null, classifica turns it into Altro.
    if (!w || qobject_cast<QMenu *>(w) || qobject_cast<QMenuBar *>(w))
        w = m_ultimoFocus;
    return w;
}

void frmMain::CopiaSelezione()
{
    // On a control the table does not cover the clipboard keeps what it had.
    copia(classifica(controlloAttivo()));
}

void frmMain::TagliaSelezione()
{
    // A cut copies what it removes, so that nothing is lost.
    const Controllo c = classifica(controlloAttivo());
    switch (c.tipo) {
    case Tipo::Testo:
        // Checked before copying, so a cut with nothing to remove does not clear the clipboard.
        if (solaLettura(c.w) || testoSelezionato(c.w).isEmpty())
            return;
        copia(c);
        // Inserting empty text over the selection deletes it.
        sostituisciSelezione(c.w, QString());
        break;
    case Tipo::Combo: {
        auto *combo = static_cast<QComboBox *>(c.w);
        if (combo->currentText().isEmpty())
            return;
        copia(c);
        // An editable combo loses its text; a fixed one is left with no current item.
        if (combo->isEditable())
            combo->setEditText(QString());
        else
            combo->setCurrentIndex(-1);
        break;
    }
    case Tipo::Immagine:
        copia(c);
        static_cast<QLabel *>(c.w)->setPixmap(QPixmap());
        break;
    case Tipo::Lista: {
        auto *lista = static_cast<QListWidget *>(c.w);
        const int riga = lista->currentRow();
        if (riga < 0)
            return;
        copia(c);
        // takeItem hands the item over without deleting it, so it is deleted here.
        delete lista->takeItem(riga);
        break;
    }
    case Tipo::Altro:
        break;
    }
}

void frmMain::IncollaSelezione()
{
    const Controllo c = classifica(controlloAttivo());
    const QClipboard *appunti = QGuiApplication::clipboard();
    switch (c.tipo) {
    case Tipo::Testo:
        sostituisciSelezione(c.w, appunti->text());
        break;
    case Tipo::Combo: {
        auto *combo = static_cast<QComboBox *>(c.w);
        if (combo->isEditable()) {
            combo->setEditText(appunti->text());
        } else {
            // A fixed combo only moves to an item whose text matches the clipboard; otherwise it
            // stays as it was.
            const int i = combo->findText(appunti->text());
            if (i >= 0)
                combo->setCurrentIndex(i);
        }
        break;
    }
    case Tipo::Immagine: {
        const QPixmap p = appunti->pixmap();
        if (!p.isNull())
            static_cast<QLabel *>(c.w)->setPixmap(p);
        break;
    }
    case Tipo::Lista:
        // Pasted text becomes a new last row.
        if (!appunti->text().isEmpty())
            static_cast<QListWidget *>(c.w)->addItem(appunti->text());
        break;
    case Tipo::Altro:
        break;
    }
}

} // namespace vel::gui

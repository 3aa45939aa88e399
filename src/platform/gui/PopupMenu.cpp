/*
 * Keeps pop-up menus as a flat list of items and turns that list into a QMenu tree each time one
 * is shown. Items are added, edited by 1-based index, and stored or restored under keys. mostraA()
 * works out which items open sub-menus and builds one action per item into m_azioni and each
 * sub-menu into m_sottomenu. It then runs the menu modally and clears both tables afterwards. The
 * automation calls (scegli, evidenziaAperta) therefore work only while a menu is on screen,
 * usually from the action given to programma(). One shared instance is made by creaMenuPopup() and
 * reset by a post routine when the application object is destroyed.
 */
#include "platform/gui/PopupMenu.h"

#include <QActionGroup>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <QTimer>
#include <qdrawutil.h>

#include "platform/Formato.h"
#include "platform/gui/ImageList.h"

namespace vel::gui {
namespace {

// Dynamic property under which each shown menu carries the background picture; StileMenu reads it
// back when it paints the menu panel.
const char *const ProprietaSfondo = "velmorinSfondoMenu";

// Draws the background picture behind the items of our menus; everything else is the
// application's own style.
class StileMenu : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement elemento, const QStyleOption *opzione, QPainter *pittore,
                       const QWidget *widget) const override
    {
        // Only the panel of a menu with a non-null picture is painted here; every other element,
        // and every menu without a picture, falls through to the base style.
        if (elemento == PE_PanelMenu && widget) {
            const QPixmap sfondo = widget->property(ProprietaSfondo).value<QPixmap>();
            if (!sfondo.isNull()) {
                pittore->drawTiledPixmap(opzione->rect, sfondo);
                // A light veil keeps the captions readable on any picture.
                pittore->fillRect(opzione->rect, QColor(255, 255, 255, 150));
                // One-pixel frame in the palette's dark colour; the early return skips the base
                // style's own panel and frame.
                qDrawPlainRect(pittore, opzione->rect, opzione->palette.color(QPalette::Dark), 1);
                return;
            }
        }
        QProxyStyle::drawPrimitive(elemento, opzione, pittore, widget);
    }
};

// Delivers a press and a release synchronously to the widget, so a menu reacts as to a real
// keystroke; the automation uses it to open sub-menus, choose items and dismiss menus.
void inviaTasto(QWidget *destinatario, int tasto)
{
    QKeyEvent premuto(QEvent::KeyPress, tasto, Qt::NoModifier);
    QCoreApplication::sendEvent(destinatario, &premuto);
    QKeyEvent rilasciato(QEvent::KeyRelease, tasto, Qt::NoModifier);
    QCoreApplication::sendEvent(destinatario, &rilasciato);
}

// The object returned by menuPopup(); each creaMenuPopup() replaces it.
std::unique_ptr<PopupMenu> g_menu;

} // namespace

PopupMenu::PopupMenu() = default;

PopupMenu::~PopupMenu()
{
    // m_stile is a guarded pointer: if the application already destroyed the style (it is parented
    // to qApp), data() is null and the delete does nothing.
    delete m_stile.data();
}

void PopupMenu::impostaProprietario(QWidget *finestra)
{
    m_proprietario = finestra;
}

// ---- building -------------------------------------------------------------------------------

void PopupMenu::svuota()
{
    // Only the current list is emptied; menus stored under keys stay.
    m_voci.clear();
}

int PopupMenu::aggiungiVoce(const QString &didascalia, const QString &aiuto, qint32 dati,
                            int genitore, int icona, bool spuntata, bool abilitata,
                            const QString &chiave)
{
    Voce v;
    v.didascalia = didascalia;
    v.aiuto = aiuto;
    v.dati = dati;
    v.genitore = genitore;
    v.icona = icona;
    v.spuntata = spuntata;
    v.abilitata = abilitata;
    v.chiave = chiave;
    m_voci.append(v);
    // The new item's 1-based index, e.g. 3 for the third call after svuota(); callers pass it as
    // genitore of later items.
    return numeroVoci();
}

void PopupMenu::memorizza(const QString &chiave)
{
    // A copy of the current items replaces any menu already stored under the key; later edits to
    // the current list do not reach it.
    m_memorizzati.insert(chiave, m_voci);
}

bool PopupMenu::ripristina(const QString &chiave)
{
    const auto it = m_memorizzati.constFind(chiave);
    if (it == m_memorizzati.constEnd()) {
        m_voci.clear();
        return false;
    }
    m_voci = it.value();
    return true;
}

// ---- items ----------------------------------------------------------------------------------

PopupMenu::Voce PopupMenu::voce(int indice) const
{
    // Item n lives at m_voci[n - 1]; out of range gives a default Voce (empty caption, enabled,
    // visible, no icon).
    return valido(indice) ? m_voci.at(indice - 1) : Voce();
}

void PopupMenu::impostaSpuntata(int indice, bool valore)
{
    if (valido(indice))
        m_voci[indice - 1].spuntata = valore;
}

void PopupMenu::impostaRadio(int indice, bool valore)
{
    if (valido(indice))
        m_voci[indice - 1].radio = valore;
}

void PopupMenu::selezionaOpzione(int indice, bool valore)
{
    if (!valido(indice))
        return;
    if (valore) {
        // The group: the items of the same sub-menu up to the separators around this one.
        const int genitore = m_voci.at(indice - 1).genitore;
        // Walks from the item in one direction, skipping items of other sub-menus, and clears
        // radio marks until a separator of the same sub-menu or the end of the list. Example:
        // top-level items 1 A, 2 -, 3 B, 4 C, 5 -, 6 D; selecting 4 clears 3 and stops at 2 and 5,
        // so 1 and 6 keep theirs.
        auto azzera = [&](int passo) {
            for (int i = indice + passo; valido(i); i += passo) {
                Voce &v = m_voci[i - 1];
                if (v.genitore != genitore)
                    continue;
                if (v.separatore())
                    break;
                v.radio = false;
            }
        };
        azzera(-1);
        azzera(+1);
    }
    // With valore false only this item's mark is cleared; the rest of the group is untouched.
    m_voci[indice - 1].radio = valore;
}

void PopupMenu::impostaAbilitata(int indice, bool valore)
{
    if (valido(indice))
        m_voci[indice - 1].abilitata = valore;
}

void PopupMenu::impostaEvidenziata(int indice, bool valore)
{
    if (valido(indice))
        m_voci[indice - 1].evidenziata = valore;
}

void PopupMenu::sostituisciVoce(int indice, const QString &didascalia, std::optional<QString> aiuto,
                                std::optional<qint32> dati, std::optional<int> icona,
                                bool abilitata, bool visibile)
{
    if (!valido(indice))
        return;
    Voce &v = m_voci[indice - 1];
    v.didascalia = didascalia;
    if (aiuto)
        v.aiuto = *aiuto;
    if (dati)
        v.dati = *dati;
    if (icona)
        v.icona = *icona;
    // abilitata and visibile are always written and default to true, so a call that omits them
    // re-enables and shows the item.
    v.abilitata = abilitata;
    v.visibile = visibile;
}

// ---- showing --------------------------------------------------------------------------------

int PopupMenu::mostra(int xTwips, int yTwips)
{
    QPoint punto(daTwips(xTwips), daTwips(yTwips));
    if (m_proprietario) {
        // The owner's coordinates start under its menu bar, as a frame's client area does.
        if (auto *cornice = qobject_cast<QMainWindow *>(m_proprietario.data())) {
            // Only a visible menu widget of a QMainWindow shifts the point; bottom() + 1 is the
            // first row under the bar. Without an owner the point is taken as already global.
            if (QWidget *barra = cornice->menuWidget(); barra && barra->isVisible())
                punto.ry() += barra->geometry().bottom() + 1;
        }
        punto = m_proprietario->mapToGlobal(punto);
    }
    return mostraA(punto);
}

int PopupMenu::mostraA(const QPoint &globale)
{
    // A call while a menu is already open, or with no items, returns 0 without showing anything.
    if (m_aperto || m_voci.isEmpty())
        return 0;
    if (!m_stile) {
        // Created once and shared by every menu and sub-menu shown later.
        m_stile = new StileMenu;
        m_stile->setParent(qApp);   // goes with the application if this object outlives it
    }

    const int n = numeroVoci();
    // Items that open a sub-menu: parents of later items.
    QVector<bool> apre(n + 1, false);
    for (int i = 1; i <= n; ++i) {
        const int g = m_voci.at(i - 1).genitore;
        if (g >= 1 && g < i && !m_voci.at(g - 1).separatore())
            apre[g] = true;
    }

    auto prepara = [this](QMenu *menu) {
        menu->setStyle(m_stile);
        menu->setProperty(ProprietaSfondo, m_sfondo);
        menu->setSeparatorsCollapsible(false);
        menu->setToolTipsVisible(true);
    };

    // Owned here, but the owner may go while the menu waits: keep a guarded pointer.
    QPointer<QMenu> radice = new QMenu(m_proprietario);
    prepara(radice);
    m_azioni.clear();
    m_sottomenu.clear();

    for (int i = 1; i <= n; ++i) {
        const Voce &v = m_voci.at(i - 1);
        QMenu *dove = radice;
        if (v.genitore >= 1 && v.genitore < i && apre[v.genitore])
            dove = m_sottomenu.value(v.genitore, radice.data());

        if (v.separatore()) {
            QAction *s = dove->addSeparator();
            s->setVisible(v.visibile);
            // Separators are recorded too, so every item number maps to its action; apriCatena
            // refuses them.
            m_azioni.insert(i, s);
            continue;
        }
        QIcon icona;
        // The item counts icons from 0 and the image list from 1: icon 0 is picture 1.
        if (m_immagini && v.icona >= 0)
            icona = m_immagini->icona(v.icona + 1);
        QAction *a = nullptr;
        if (apre[i]) {
            QMenu *sotto = dove->addMenu(icona, v.didascalia);
            prepara(sotto);
            m_sottomenu.insert(i, sotto);
            a = sotto->menuAction();
        } else {
            a = dove->addAction(icona, v.didascalia);
            // The item number stored here is how the chosen action is mapped back after exec();
            // sub-menu actions carry no data and give 0.
            a->setData(i);
            if (v.radio) {
                // Each radio item gets its own exclusive group of one, which gives the radio look;
                // exclusion between items is kept in the list by selezionaOpzione, not by Qt.
                auto *gruppo = new QActionGroup(dove);
                gruppo->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
                a->setActionGroup(gruppo);
                a->setCheckable(true);
                a->setChecked(true);
            } else if (v.spuntata) {
                a->setCheckable(true);
                a->setChecked(true);
            }
        }
        a->setIconVisibleInMenu(true);
        a->setEnabled(v.abilitata);
        a->setVisible(v.visibile);
        if (!v.aiuto.isEmpty()) {
            a->setToolTip(v.aiuto);
            a->setStatusTip(v.aiuto);
        }
        if (v.evidenziata) {
            QFont f = a->font();
            f.setBold(true);
            a->setFont(f);
        }
        m_azioni.insert(i, a);
    }

    // Set before exec() so that menuAperto() and the automation see the menu while it waits.
    m_aperto = radice;
    if (m_programmata) {
        auto azione = std::move(m_programmata);
        m_programmata = nullptr;
        // Taken out first so it runs at most once. The zero timer runs it inside exec()'s event
        // loop once the menu is up, and with radice as context it is dropped if the menu goes
        // first.
        QTimer::singleShot(0, radice, [this, azione] { azione(*this); });
    }
    // Blocks in a nested event loop until an item is triggered or the menu closes (null).
    QAction *scelta = radice->exec(globale);
    const int indice = scelta ? scelta->data().toInt() : 0;
    m_aperto = nullptr;
    m_azioni.clear();
    m_sottomenu.clear();
    // Deleting the root also deletes its sub-menus, actions and groups, which are its children;
    // the guarded pointer makes this a no-op if the owner already destroyed it.
    delete radice.data();
    // Checked again because the item list may have changed while exec() waited, e.g. svuota() from
    // the programmed action.
    return valido(indice) ? indice : 0;
}

// ---- automation -----------------------------------------------------------------------------

QMenu *PopupMenu::menuAperto() const
{
    return m_aperto.data();
}

// Collects the item's ancestors that own a sub-menu, root first, and opens each as the keyboard
// does (make its action active, press Right). It fails if any sub-menu is disabled or does not
// appear; on success the item is active in its own menu.
bool PopupMenu::apriCatena(int indice, QMenu **contenitore, QAction **azione)
{
    if (!m_aperto || !valido(indice))
        return false;
    QAction *a = m_azioni.value(indice);
    if (!a || a->isSeparator() || !a->isEnabled() || !a->isVisible())
        return false;
    QVector<int> catena;
    for (int g = m_voci.at(indice - 1).genitore; m_sottomenu.contains(g); g = m_voci.at(g - 1).genitore) {
        catena.prepend(g);
        // A chain longer than the item count means the genitore values loop; give up instead of
        // walking forever.
        if (catena.size() > numeroVoci())
            return false;
    }
    QMenu *corrente = m_aperto;
    for (int g : catena) {
        QMenu *sotto = m_sottomenu.value(g);
        if (!sotto->menuAction()->isEnabled())
            return false;
        corrente->setActiveAction(sotto->menuAction());
        inviaTasto(corrente, Qt::Key_Right);
        if (!sotto->isVisible())
            return false;
        corrente = sotto;
    }
    corrente->setActiveAction(a);
    *contenitore = corrente;
    *azione = a;
    return true;
}

bool PopupMenu::scegli(int indice)
{
    if (!m_aperto)
        return false;
    if (indice == 0) {
        // Escape, as the user would, until the whole menu is gone.
        for (int volte = 0; m_aperto && m_aperto->isVisible() && volte <= numeroVoci() + 1; ++volte) {
            // The topmost pop-up is the deepest open sub-menu, so each Escape closes one level;
            // the count bound stops the loop if the menu never closes.
            QWidget *sopra = QApplication::activePopupWidget();
            inviaTasto(sopra ? sopra : m_aperto.data(), Qt::Key_Escape);
        }
        if (m_aperto && m_aperto->isVisible())
            m_aperto->hide();
        return true;
    }
    QMenu *contenitore = nullptr;
    QAction *azione = nullptr;
    // An item that opens a sub-menu cannot be chosen.
    if (!apriCatena(indice, &contenitore, &azione) || azione->menu())
        return false;
    // Return triggers the active action, so exec() returns it and mostraA() answers its number.
    inviaTasto(contenitore, Qt::Key_Return);
    return true;
}

bool PopupMenu::evidenziaAperta(int indice)
{
    QMenu *contenitore = nullptr;
    QAction *azione = nullptr;
    return apriCatena(indice, &contenitore, &azione);
}

void PopupMenu::programma(std::function<void(PopupMenu &)> azione)
{
    // Replaces any earlier action; it is consumed only by a mostraA() that actually shows a menu.
    m_programmata = std::move(azione);
}

// ---- the shared object ----------------------------------------------------------------------

PopupMenu *menuPopup()
{
    return g_menu.get();
}

PopupMenu &creaMenuPopup()
{
    static bool pulizia = false;
    // The post routine is registered once however many times the object is recreated.
    if (!pulizia) {
        // Pictures and styles must go before the application object does.
        qAddPostRoutine([] { g_menu.reset(); });
        pulizia = true;
    }
    // Replacing destroys the previous object; pointers from earlier menuPopup() calls no longer
    // refer to a live object.
    g_menu = std::make_unique<PopupMenu>();
    return *g_menu;
}

} // namespace vel::gui

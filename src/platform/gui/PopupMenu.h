#pragma once
// The pop-up menu component: every pop-up menu of the program (main window titles, results
// grids) is drawn by one object of this class.
//
// The object holds a current menu, a flat list of items numbered from 1 in the order they were
// added over the whole menu (separators and the items that open a sub-menu included), and a set
// of menus stored by key. An item whose index is the parent of later items opens a sub-menu.
// mostra() shows the current menu and answers the number of the chosen item, 0 when dismissed.
// Stored menus keep captions and checked, radio, enabled and highlight states between shows.
#include <QHash>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QMenu;
class QStyle;
class QWidget;

namespace vel::gui {

class ImageList;

class PopupMenu {
public:
    struct Voce {
        QString didascalia;     // "&" marks the access letter, "-" makes a separator
        QString aiuto;
        qint32 dati = 0;
        int genitore = 0;       // 0: top level; else the index of the item opening the sub-menu
        int icona = -1;         // position in the current image list, counted from 0; -1: none
        bool spuntata = false;
        bool abilitata = true;
        bool visibile = true;
        QString chiave;
        bool radio = false;
        bool evidenziata = false;
        bool separatore() const { return didascalia == QLatin1String("-"); }
    };

    PopupMenu();
    ~PopupMenu();
    PopupMenu(const PopupMenu &) = delete;
    PopupMenu &operator=(const PopupMenu &) = delete;

    // Window whose coordinates mostra() receives (the area under its menu bar).
    void impostaProprietario(QWidget *finestra);
    QWidget *proprietario() const { return m_proprietario; }
    // Image list of the icons; nullptr: no icons. Icon n is picture n + 1 of the list.
    void impostaImageList(const ImageList *lista) { m_immagini = lista; }
    const ImageList *imageList() const { return m_immagini; }
    // Picture tiled behind the items; a null picture gives the plain look.
    void impostaSfondo(const QPixmap &immagine) { m_sfondo = immagine; }
    QPixmap sfondo() const { return m_sfondo; }
    void impostaOpzioneVisualizzazione(bool valore) { m_opzione = valore; }
    bool opzioneVisualizzazione() const { return m_opzione; }

    // ---- building -----------------------------------------------------------------------
    void svuota();
    int aggiungiVoce(const QString &didascalia, const QString &aiuto, qint32 dati, int genitore,
                     int icona, bool spuntata, bool abilitata, const QString &chiave);
    void memorizza(const QString &chiave);
    // false: nothing is stored under the key, and the current menu is left empty.
    bool ripristina(const QString &chiave);
    bool memorizzato(const QString &chiave) const { return m_memorizzati.contains(chiave); }

    // ---- items (index from 1; an index out of range reads as empty and is not written) ----
    int numeroVoci() const { return static_cast<int>(m_voci.size()); }
    Voce voce(int indice) const;
    QString didascalia(int indice) const { return voce(indice).didascalia; }
    QString chiave(int indice) const { return voce(indice).chiave; }
    qint32 datiVoce(int indice) const { return voce(indice).dati; }
    bool spuntata(int indice) const { return voce(indice).spuntata; }
    void impostaSpuntata(int indice, bool valore);
    bool radio(int indice) const { return voce(indice).radio; }
    void impostaRadio(int indice, bool valore);
    // Moves the radio mark to the item: the other items of its group (same sub-menu, between
    // the same separators) lose theirs.
    void selezionaOpzione(int indice, bool valore = true);
    bool abilitata(int indice) const { return voce(indice).abilitata; }
    void impostaAbilitata(int indice, bool valore);
    bool evidenziata(int indice) const { return voce(indice).evidenziata; }
    void impostaEvidenziata(int indice, bool valore);
    // New caption; the omitted arguments keep the item's own values.
    void sostituisciVoce(int indice, const QString &didascalia, std::optional<QString> aiuto = {},
                         std::optional<qint32> dati = {}, std::optional<int> icona = {},
                         bool abilitata = true, bool visibile = true);

    // ---- showing --------------------------------------------------------------------------
    // x, y in whole twips in the owner's coordinates. Returns the chosen item, 0 when dismissed.
    int mostra(int xTwips, int yTwips);
    // The same at a screen position.
    int mostraA(const QPoint &globale);

    // ---- automation (tests, scripted demonstrations) ----------------------------------------
    // The menu on screen while mostra() waits, or nullptr.
    QMenu *menuAperto() const;
    // While the menu is on screen: opens the sub-menus leading to the item and chooses it as the
    // keyboard does; 0 dismisses the menu. False when the item cannot be chosen.
    bool scegli(int indice);
    // Opens the sub-menus leading to the item and selects it without choosing it.
    bool evidenziaAperta(int indice);
    // The next mostra() calls this once the menu is on screen (for example to choose an item).
    void programma(std::function<void(PopupMenu &)> azione);

private:
    bool apriCatena(int indice, QMenu **contenitore, QAction **azione);
    bool valido(int indice) const { return indice >= 1 && indice <= numeroVoci(); }

    QPointer<QWidget> m_proprietario;
    const ImageList *m_immagini = nullptr;
    QPixmap m_sfondo;
    bool m_opzione = false;
    QVector<Voce> m_voci;
    QHash<QString, QVector<Voce>> m_memorizzati;
    QPointer<QStyle> m_stile;
    QPointer<QMenu> m_aperto;
    QHash<int, QAction *> m_azioni;       // item -> action (or sub-menu action) while shown
    QHash<int, QMenu *> m_sottomenu;      // item opening a sub-menu -> that sub-menu while shown
    std::function<void(PopupMenu &)> m_programmata;
};

// The program's one pop-up menu object, shared by the main window and the results grids.
// Null until the main window creates it.
PopupMenu *menuPopup();
// Creates (or creates anew) the shared object and returns it.
PopupMenu &creaMenuPopup();

} // namespace vel::gui

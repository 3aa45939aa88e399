#pragma once
// The seven pop-up menus of the main window as data, and what each choice asks for.
// The windows build the menus from these tables and act on the answer of AzioneDi.
#include <QString>
#include <QVector>

namespace vel {

struct VoceModello {
    QString didascalia;      // "-" for a separator
    qint32 dati = 0;
    int genitore = 0;
    int icona = -1;
    QString chiave;
    bool spuntata = false;
};

struct ModelloMenu {
    QString chiave;          // key under which the menu is stored ("MenuFile", ...)
    int sfondo = 1;          // picBackground number of the wait window's picture store
    bool imageList1 = false; // icons from ImageList1 instead of ilsIcons16
    QVector<VoceModello> voci;
};

// Keys of the seven menus.
inline const QString MenuFile = QStringLiteral("MenuFile");
inline const QString MenuEdit = QStringLiteral("MenuEdit");
inline const QString MainSearchFor = QStringLiteral("MainSearchFor");
inline const QString GestDati = QStringLiteral("GestDati");
inline const QString Finestra = QStringLiteral("Finestra");
inline const QString MenuHelp = QStringLiteral("MenuHelp");
inline const QString MenuServizi = QStringLiteral("MenuServizi");

// Captions of the logo item of the services menu.
inline const QString DisattivaMovimentoLogo = QStringLiteral("&Disattiva movimento Logo");
inline const QString RiattivaMovimentoLogo = QStringLiteral("&Riattiva movimento Logo");

// Items of the services menu for a logger's ADIF log.
inline const QString CompletaLogAdifVoce = QStringLiteral("Co&mpleta log ADIF...");
inline const QString EtichetteLogAdifVoce = QStringLiteral("Etichette da lo&g ADIF...");

// Headings of the two sub-menus of "GestDati" (never marked when chosen).
inline const QString TestataAggiorna = QStringLiteral("Seleziona dati da Aggiornare per:");
inline const QString TestataCancella = QStringLiteral("Seleziona dati da Cancellare per:");

// The menus in build order: MenuFile, MenuEdit, MainSearchFor, GestDati, Finestra, MenuHelp,
// MenuServizi. flagMovLogo chooses the logo item's caption.
QVector<ModelloMenu> ModelliMenu(bool flagMovLogo);
// One menu by key (empty model for an unknown key).
ModelloMenu ModelloDi(const QString &chiave, bool flagMovLogo);
// The icon numbers used by the menus (all of them must exist in ilsIcons16).
QVector<int> IconeUsate();

enum class TipoAzione {
    Nessuna,
    // MainSearchFor and GestDati
    CercaPer,            // argomento: CercaPer index; attivita: AttivitaDettaglio to set first
    RicercaAvanzata,
    Inserimento,
    CambiaUtente,
    AggiornaDatabase,
    CompattaDatabase,
    // MenuFile
    NuovoDocumento, ApriFile, SalvaConNome, ImpostaPagina, Esci,
    // MenuEdit
    Taglia, Copia, Incolla, BarraStrumenti, BarraStato,
    // Finestra: argomento 0 cascade, 1 tile horizontally, 2 tile vertically, 3 arrange icons
    Disponi,
    // MenuHelp
    Sommario, CercaArgomento, Informazioni,
    // MenuServizi
    CambiaSfondo,        // argomento: mode 0, 1, 2
    MovimentoLogo,       // argomento: 1 stop (the item read "Disattiva"), 0 run
    EseguiServizio,      // argomento: service index
    Statistiche, StatisticheCuriose, Opzioni,
    CompletaLogAdif, EtichetteLogAdif,
};

struct AzioneMenu {
    TipoAzione tipo = TipoAzione::Nessuna;
    int argomento = 0;
    QString attivita;
};

// What choosing item `indice` (caption `didascalia`) of menu `menu` asks for: by index in
// MainSearchFor, GestDati and Finestra, by caption elsewhere (and for rows 1, 55, 57, 59 of
// GestDati). A caption matching no action gives Nessuna.
AzioneMenu AzioneDi(const QString &menu, int indice, const QString &didascalia);

} // namespace vel

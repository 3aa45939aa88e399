/*
 * Builds the seven pop-up menus of the main window as lists of VoceModello and maps a chosen item
 * back to an AzioneMenu. Each menu function fills a ModelloMenu in display order. An item's
 * genitore is the 1-based position of its parent item in the same list, or 0 for the top level,
 * and a caption of "-" marks a separator. ModelliMenu builds all the menus afresh on each call,
 * and ModelloDi and IconeUsate search its result. AzioneDi decodes a choice by the item's 1-based
 * position in three menus and by its exact caption, ampersands included, in the rest, so moving an
 * item or renaming a caption here changes what AzioneDi returns.
 */
#include "mainwindow/ModelloMenu.h"

#include <QSet>

#include <algorithm>

namespace vel {
namespace {

// A separator: caption "-", dati 0 and the default icon -1; a non-zero genitore puts it inside a
// sub-menu, as sep(1) does in the services menu.
VoceModello sep(int genitore = 0)
{
    VoceModello v;
    v.didascalia = QStringLiteral("-");
    v.genitore = genitore;
    return v;
}

// Fills VoceModello in its field order (caption, dati, parent, icon number, key, checked), so
// arguments must keep that order; a negative icon is left out of IconeUsate.
VoceModello voce(const QString &didascalia, qint32 dati, int genitore, int icona, const QString &chiave,
                 bool spuntata = false)
{
    return VoceModello{didascalia, dati, genitore, icona, chiave, spuntata};
}

// Key given to every category item of the search and data-management sub-menus.
const QString Sub0 = QStringLiteral("Sub") + QString::number(0);

ModelloMenu menuFile()
{
    // Brace order is chiave, sfondo, imageList1, voci: key MenuFile, background picture 8, icons
    // from ilsIcons16, items appended below.
    ModelloMenu m{MenuFile, 8, false, {}};
    auto &v = m.voci;
    // dati numbers the non-separator items 0 to 11, but AzioneDi matches File items by caption, so
    // only Nuovo, Apri, Salva con nome, Imposta pagina and Esci give an action.
    v << voce(QStringLiteral("Nu&ovo"), 0, 0, 9, QStringLiteral("SRCH1"))
      << voce(QStringLiteral("&Apri"), 1, 0, 11, QStringLiteral("SRCH2"))
      << voce(QStringLiteral("&Chiudi"), 2, 0, 46, QStringLiteral("SRCH3"))
      << sep()
      << voce(QStringLiteral("&Salva"), 3, 0, 27, QStringLiteral("SRCH4"))
      << voce(QStringLiteral("Sal&va con nome"), 4, 0, 29, QStringLiteral("SRCH5"))
      << voce(QStringLiteral("Salva t&utto"), 5, 0, 47, QStringLiteral("SRCH6"))
      << sep()
      << voce(QStringLiteral("&Proprietà"), 6, 0, 48, QStringLiteral("SRCH7"))
      << sep()
      << voce(QStringLiteral("&Imposta pagina ..."), 7, 0, 22, QStringLiteral("SRCH8"))
      << voce(QStringLiteral("Antepri&ma di stampa"), 8, 0, 49, QStringLiteral("SRCH9"))
      << voce(QStringLiteral("S&tampa"), 9, 0, 21, QStringLiteral("SRCH10"))
      << sep()
      << voce(QStringLiteral("I&nvia"), 10, 0, 44, QStringLiteral("SRCH11"))
      << sep()
      << voce(QStringLiteral("&Esci"), 11, 0, 63, QStringLiteral("SRCH12"));
    return m;
}

ModelloMenu menuEdit()
{
    ModelloMenu m{MenuEdit, 9, false, {}};
    auto &v = m.voci;
    v << voce(QStringLiteral("&Annulla"), 0, 0, 40, QStringLiteral("SRCH1"))
      << sep()
      << voce(QStringLiteral("&Taglia"), 1, 0, 1, QStringLiteral("SRCH2"))
      << voce(QStringLiteral("&Copia"), 2, 0, 2, QStringLiteral("SRCH3"))
      << voce(QStringLiteral("&Incolla"), 3, 0, 0, QStringLiteral("SRCH4"))
      << voce(QStringLiteral("Inc&olla speciale..."), 4, 0, -1, QStringLiteral("SRCH5"))
      << sep()
      << voce(QStringLiteral("Barra degli &strumenti"), 5, 0, -1, QStringLiteral("check1"), true)
      << voce(QStringLiteral("&Barra di stato"), 6, 0, -1, QStringLiteral("check2"), true);
    return m;
}

ModelloMenu menuRicerca()
{
    // Positions, 1-based with separators counted: 1 Ricerca avanzata, 2 separator, 3..13 the
    // eleven fields, 14 "OM ...", 15..26 the twelve categories; AzioneDi relies on exactly this
    // layout.
    ModelloMenu m{MainSearchFor, 1, false, {}};
    auto &v = m.voci;
    const int ic = 58;
    v << voce(QStringLiteral("&Ricerca avanzata"), 0, 0, ic, QStringLiteral("SRCH1")) << sep();
    const QStringList campi = {
        QStringLiteral("&Nominativo"), QStringLiteral("&Cognome"), QStringLiteral("N&ome"),
        QStringLiteral("C&AP"), QStringLiteral("&Località"), QStringLiteral("&Provincia"),
        QStringLiteral("&Indirizzo"), QStringLiteral("Loca&tor"),
        QStringLiteral("No&minativo Precedente"), QStringLiteral("&BBS"), QStringLiteral("&e-mail")};
    // Field i gets dati i and key SRCH(i+1): Nominativo is dati 0 with key SRCH1, e-mail is dati
    // 10 with key SRCH11.
    for (int i = 0; i < campi.size(); ++i)
        v << voce(campi.at(i), i, 0, ic, QStringLiteral("SRCH") + QString::number(i + 1));
    // dati 11 sits between the fields (0..10) and the categories, which AzioneDi numbers 12..23
    // through indice - 3.
    v << voce(QStringLiteral("OM ..."), 11, 0, ic, QStringLiteral("Menu"));   // item 14
    const QStringList categorie = {
        QStringLiteral("Elenco &generale"), QStringLiteral("con licenza &ordinaria"),
        QStringLiteral("con licenza ord. I&K"), QStringLiteral("con licenza ord. I&Z"),
        QStringLiteral("con licenza speciale I&W"), QStringLiteral("della repub. di S. &Marino"),
        QStringLiteral("con casella &postale"), QStringLiteral("che hanno cambiato &Nominativo"),
        QStringLiteral("con mo&dem"), QStringLiteral("con &BBS/Packet"), QStringLiteral("d&eceduti"),
        QStringLiteral("&YL")};
    // Every category hangs under position 14, the "OM ..." item, so this literal must move if any
    // item is added above it.
    for (const QString &c : categorie)
        v << voce(c, 0, 14, ic, Sub0);
    return m;
}

// Field captions shared by both data-management sub-menus, without accelerators; a function-local
// static built once on first use.
const QStringList &campiGestione()
{
    static const QStringList campi = {
        QStringLiteral("Nominativo"), QStringLiteral("Cognome"), QStringLiteral("Nome"),
        QStringLiteral("CAP"), QStringLiteral("Località"), QStringLiteral("Provincia"),
        QStringLiteral("Indirizzo"), QStringLiteral("Locator"), QStringLiteral("NOMINATIVO Precedente"),
        QStringLiteral("BBS"), QStringLiteral("e-mail")};
    return campi;
}

// Category captions for the data-management sub-menus; only the first keeps an accelerator.
const QStringList &categorieGestione()
{
    static const QStringList categorie = {
        QStringLiteral("Elenco &generale"), QStringLiteral("con licenza ordinaria"),
        QStringLiteral("con licenza ord. IK"), QStringLiteral("con licenza ord. IZ"),
        QStringLiteral("con licenza speciale"), QStringLiteral("della repub. di S. Marino"),
        QStringLiteral("con casella postale"), QStringLiteral("che hanno cambiato Nominativo"),
        QStringLiteral("con modem"), QStringLiteral("con tnc/packet"), QStringLiteral("deceduti"),
        QStringLiteral("YL")};
    return categorie;
}

ModelloMenu menuGestione()
{
    // Layout, 1-based: 1 Inserimento, 2 Aggiornamento, 3..27 its sub-menu, 28 Cancellazione,
    // 29..53 its sub-menu, 54 separator, 55 Cambia utente, 57 Aggiorna Database, 59 Compatta
    // Database, with separators at 56 and 58.
    ModelloMenu m{GestDati, 3, false, {}};
    auto &v = m.voci;
    // One sub-menu of fields and categories, under the item `padre` (its heading first).
    auto ramo = [&](int padre, const QString &testata, const QString &chiaveTestata) {
        // Each branch adds 25 items: heading, 11 fields with icon 58, "OM ...", then 12
        // categories. With padre 2 that gives heading 3, fields 4..14, OM 15 and categories
        // 16..27.
        v << voce(testata, 0, padre, -1, chiaveTestata);
        for (int i = 0; i < campiGestione().size(); ++i)
            v << voce(campiGestione().at(i), 0, padre, 58, QStringLiteral("SRCH") + QString::number(i + 1));
        v << voce(QStringLiteral("OM ..."), 0, padre, 58, QStringLiteral("Menu"));
        // Read after the OM item is appended, so the size equals that item's 1-based position (15
        // in the first branch, 41 in the second), which becomes the parent of the categories.
        const int om = static_cast<int>(v.size());
        for (const QString &c : categorieGestione())
            v << voce(c, 0, om, 58, Sub0);
    };
    v << voce(QStringLiteral("Inserimento"), 0, 0, 4, QStringLiteral("Insert"))
      << voce(QStringLiteral("Aggiornamento"), 1, 0, 39, QStringLiteral("Update"));   // 2
    ramo(2, TestataAggiorna, QStringLiteral("Testata1"));                              // 3..27
    v << voce(QStringLiteral("Cancellazione"), 1, 0, 38, QStringLiteral("Delete"));   // 28
    ramo(28, TestataCancella, QStringLiteral("Testata2"));                             // 29..53
    // Rows 55, 57 and 59 are resolved in AzioneDi by caption, so these texts must stay in step
    // with the comparisons there.
    v << sep()
      << voce(QStringLiteral("Cambia utente"), 0, 0, 55, QStringLiteral("ChangeUT"))
      << sep()
      << voce(QStringLiteral("Aggiorna Database"), 0, 0, 64, QStringLiteral("AggDatabase"))
      << sep()
      << voce(QStringLiteral("Compatta Database"), 0, 0, 65, QStringLiteral("AggDatabase"));
    return m;
}

ModelloMenu menuFinestra()
{
    ModelloMenu m{Finestra, 2, false, {}};
    m.voci << voce(QStringLiteral("Nuova &finestra"), 0, 0, -1, QStringLiteral("Finestra1"))
           << sep()
           << voce(QStringLiteral("&Sovrapponi"), 0, 0, 61, QStringLiteral("Finestra3"))
           << voce(QStringLiteral("Affianca &orizzontalmente"), 0, 0, -1, QStringLiteral("Finestra4"))
           << voce(QStringLiteral("Affianca &verticalmente"), 0, 0, -1, QStringLiteral("Finestra5"))
           << sep()
           << voce(QStringLiteral("&Disponi icone"), 0, 0, 62, QStringLiteral("Finestra6"));
    return m;
}

ModelloMenu menuAiuto()
{
    ModelloMenu m{MenuHelp, 11, false, {}};
    m.voci << voce(QStringLiteral("&Sommario"), 0, 0, 53, QStringLiteral("SRCH1"))
           << voce(QStringLiteral("&Cerca argomento..."), 1, 0, 54, QStringLiteral("SRCH2"))
           << sep()
           << voce(QStringLiteral("&Informazioni su ..."), 2, 0, 52, QStringLiteral("SRCH3"));
    return m;
}

// flagMovLogo true shows the Riattiva caption, false the Disattiva one; AzioneDi turns them into
// MovimentoLogo 0 and 1.
ModelloMenu menuServizi(bool flagMovLogo)
{
    // The only menu with imageList1 set, so IconeUsate skips it; every item here has icon -1.
    ModelloMenu m{MenuServizi, 10, true, {}};
    auto &v = m.voci;
    // The four items after Cambia Sfondo have genitore 1 and form its sub-menu: Successivo,
    // Casuale, a separator and Scegli.
    v << voce(QStringLiteral("&Cambia Sfondo"), 0, 0, -1, QStringLiteral("SRCH1"))
      << voce(QStringLiteral("&Successivo"), 0, 1, -1, QStringLiteral("SRCH1"))
      << voce(QStringLiteral("&Casuale"), 0, 1, -1, QStringLiteral("SRCH2"))
      << sep(1)
      << voce(QStringLiteral("Sc&egli"), 0, 1, -1, QStringLiteral("SRCH2"))
      << sep()
      << voce(flagMovLogo ? RiattivaMovimentoLogo : DisattivaMovimentoLogo, 38, 0, -1, QStringLiteral("SRCH2"))
      << sep()
      << voce(QStringLiteral("Calcolo &Locator/Coordinate"), 1, 0, -1, QStringLiteral("SRCH2"))
      << voce(QStringLiteral("S&tatistiche"), 2, 0, -1, QStringLiteral("SRCH2"))
      << voce(QStringLiteral("Statistiche &curiose"), 2, 0, -1, QStringLiteral("SRCH2"))
      << sep()
      << voce(QStringLiteral("&Stampa dati"), 3, 0, -1, QStringLiteral("SRCH2"))
      << voce(QStringLiteral("&Etichette"), 4, 0, -1, QStringLiteral("SRCH3"))
      << voce(QStringLiteral("OM in &QSO"), 5, 0, -1, QStringLiteral("SRCH4"))
      << voce(QStringLiteral("&Info e varie"), 6, 0, -1, QStringLiteral("SRCH5"))
      << sep()
      << voce(QStringLiteral("&Aggiorna"), 7, 0, -1, QStringLiteral("SRCH6"))
      << voce(QStringLiteral("O&pzioni..."), 8, 0, -1, QStringLiteral("SRCH7"))
      << sep()
      << voce(CompletaLogAdifVoce, 9, 0, -1, QStringLiteral("SRCH8"))
      << voce(EtichetteLogAdifVoce, 4, 0, -1, QStringLiteral("SRCH9"));
    return m;
}

// Shorthand for an AzioneMenu; argomento and attivita default to 0 and empty.
AzioneMenu azione(TipoAzione tipo, int argomento = 0, const QString &attivita = QString())
{
    return AzioneMenu{tipo, argomento, attivita};
}

} // namespace

QVector<ModelloMenu> ModelliMenu(bool flagMovLogo)
{
    return {menuFile(), menuEdit(), menuRicerca(), menuGestione(), menuFinestra(), menuAiuto(),
            menuServizi(flagMovLogo)};
}

// Keeps the first menu whose key matches exactly; an unknown key returns a default ModelloMenu
// with empty key, sfondo 1 and no items.
ModelloMenu ModelloDi(const QString &chiave, bool flagMovLogo)
{
    for (const ModelloMenu &m : ModelliMenu(flagMovLogo))
        if (m.chiave == chiave)
            return m;
    return {};
}

QVector<int> IconeUsate()
{
    QSet<int> usate;
    // flagMovLogo only changes a caption, so false yields the same icon set as true.
    for (const ModelloMenu &m : ModelliMenu(false)) {
        if (m.imageList1)
            continue;
        for (const VoceModello &v : m.voci)
            if (v.icona >= 0)
                usate.insert(v.icona);
    }
    usate.insert(40);   // "Annulla ultimo Filtro" of the results grid's filter menu
    QVector<int> elenco(usate.begin(), usate.end());
    // QSet has no order, so the list is sorted: icons {9, 0, 40} come out as 0, 9, 40.
    std::sort(elenco.begin(), elenco.end());
    return elenco;
}

// Index tests come before caption tests, so in GestDati a row inside a numbered range never
// reaches the caption comparisons.
AzioneMenu AzioneDi(const QString &menu, int indice, const QString &didascalia)
{
    const QString &c = didascalia;
    if (menu == MainSearchFor) {
        if (indice == 1)
            return azione(TipoAzione::RicercaAvanzata);
        // Position 2 (separator), 14 ("OM ...") and anything past 26 fall through to Nessuna. For
        // example, position 15, Elenco generale, gives argomento 12 with attivita Visualizza.
        if ((indice >= 3 && indice <= 13) || (indice >= 15 && indice <= 26))
            return azione(TipoAzione::CercaPer, indice - 3, QStringLiteral("Visualizza"));
        return {};
    }
    if (menu == GestDati) {
        // Update branch: fields 4..14 give 0..10 and categories 16..27 give 12..23 (16 - 4 = 12);
        // heading 3 and OM 15 are excluded.
        if ((indice >= 4 && indice <= 14) || (indice >= 16 && indice <= 27))
            return azione(TipoAzione::CercaPer, indice - 4, QStringLiteral("Aggiorna"));
        // Delete branch, the same scheme moved down by 26 positions: position 42 gives 42 - 30 =
        // 12.
        if ((indice >= 30 && indice <= 40) || (indice >= 42 && indice <= 53))
            return azione(TipoAzione::CercaPer, indice - 30, QStringLiteral("Elimina"));
        // Aggiornamento and Cancellazione, which only open sub-menus, match no caption and give
        // Nessuna.
        if (c == QLatin1String("Inserimento"))
            return azione(TipoAzione::Inserimento);
        if (c == QLatin1String("Cambia utente"))
            return azione(TipoAzione::CambiaUtente);
        if (c == QLatin1String("Aggiorna Database"))
            return azione(TipoAzione::AggiornaDatabase);
        if (c == QLatin1String("Compatta Database"))
            return azione(TipoAzione::CompattaDatabase);
        return {};
    }
    if (menu == Finestra) {
        // Positions 3, 4, 5 and 7 map to cascade, tile horizontally, tile vertically and arrange
        // icons; Nuova finestra at 1 and the separators give Nessuna.
        switch (indice) {
        case 3: return azione(TipoAzione::Disponi, 0);
        case 4: return azione(TipoAzione::Disponi, 1);
        case 5: return azione(TipoAzione::Disponi, 2);
        case 7: return azione(TipoAzione::Disponi, 3);
        default: return {};
        }
    }
    if (menu == MenuFile) {
        if (c == QLatin1String("Nu&ovo")) return azione(TipoAzione::NuovoDocumento);
        if (c == QLatin1String("&Apri")) return azione(TipoAzione::ApriFile);
        if (c == QLatin1String("Sal&va con nome")) return azione(TipoAzione::SalvaConNome);
        if (c == QLatin1String("&Imposta pagina ...")) return azione(TipoAzione::ImpostaPagina);
        if (c == QLatin1String("&Esci")) return azione(TipoAzione::Esci);
        return {};
    }
    if (menu == MenuEdit) {
        if (c == QLatin1String("&Taglia")) return azione(TipoAzione::Taglia);
        if (c == QLatin1String("&Copia")) return azione(TipoAzione::Copia);
        if (c == QLatin1String("&Incolla")) return azione(TipoAzione::Incolla);
        if (c == QLatin1String("Barra degli &strumenti")) return azione(TipoAzione::BarraStrumenti);
        if (c == QLatin1String("&Barra di stato")) return azione(TipoAzione::BarraStato);
        return {};
    }
    if (menu == MenuHelp) {
        if (c == QLatin1String("&Sommario")) return azione(TipoAzione::Sommario);
        if (c == QLatin1String("&Cerca argomento...")) return azione(TipoAzione::CercaArgomento);
        if (c == QLatin1String("&Informazioni su ...")) return azione(TipoAzione::Informazioni);
        return {};
    }
    if (menu == MenuServizi) {
        if (c == QLatin1String("&Successivo")) return azione(TipoAzione::CambiaSfondo, 0);
        if (c == QLatin1String("&Casuale")) return azione(TipoAzione::CambiaSfondo, 1);
        if (c == QLatin1String("Sc&egli")) return azione(TipoAzione::CambiaSfondo, 2);
        // The caption shows the current state: the item reading Disattiva stops the logo (1), the
        // Riattiva one restarts it (0).
        if (c == DisattivaMovimentoLogo) return azione(TipoAzione::MovimentoLogo, 1);
        if (c == RiattivaMovimentoLogo) return azione(TipoAzione::MovimentoLogo, 0);
        // EseguiServizio carries the given number as argomento for the caller to interpret.
        if (c == QLatin1String("Calcolo &Locator/Coordinate")) return azione(TipoAzione::EseguiServizio, 9);
        if (c == QLatin1String("S&tatistiche")) return azione(TipoAzione::Statistiche);
        if (c == QLatin1String("Statistiche &curiose")) return azione(TipoAzione::StatisticheCuriose);
        if (c == QLatin1String("&Stampa dati")) return azione(TipoAzione::EseguiServizio, 13);
        if (c == QLatin1String("&Etichette")) return azione(TipoAzione::EseguiServizio, 14);
        if (c == QLatin1String("OM in &QSO")) return azione(TipoAzione::EseguiServizio, 15);
        if (c == QLatin1String("&Info e varie")) return azione(TipoAzione::EseguiServizio, 16);
        if (c == QLatin1String("O&pzioni...")) return azione(TipoAzione::Opzioni);
        if (c == CompletaLogAdifVoce) return azione(TipoAzione::CompletaLogAdif);
        if (c == EtichetteLogAdifVoce) return azione(TipoAzione::EtichetteLogAdif);
        return {};
    }
    return {};
}

} // namespace vel

/*
 * Holds the fixed tables the demo records are drawn from: men's first names, surnames, street
 * names and towns. Each accessor builds its vector once, on the first call, as a function-local
 * static, and returns a reference that stays valid for the rest of the program.
 * InserisciRecordDemo copies the strings into QStrings once per call and picks entries uniformly
 * by index, so an entry listed twice would simply be drawn twice as often.
 */
#include "demo/DatiDemo.h"

namespace vel::dati {

// Used for the 92% of records that do not get a woman's name; the strings are plain uppercase
// ASCII.
const std::vector<const char *> &nomiMaschili()
{
    // Being a local static, the initializer runs exactly once even if several threads make the
    // first call together, as C++11 guarantees.
    static const std::vector<const char *> n = {
        "ALBERTO", "ALDO", "ALESSANDRO", "ANDREA", "ANGELO", "ANTONIO", "ARMANDO", "BRUNO", "CARLO", "CLAUDIO",
        "CORRADO", "DANIELE", "DARIO", "DAVIDE", "DOMENICO", "EDOARDO", "ENRICO", "ENZO", "FABIO", "FABRIZIO",
        "FEDERICO", "FILIPPO", "FLAVIO", "FRANCESCO", "FRANCO", "GABRIELE", "GIACOMO", "GIANCARLO", "GIANNI",
        "GIORGIO", "GIOVANNI", "GIULIO", "GIUSEPPE", "GUIDO", "LORENZO", "LUCA", "LUCIANO", "LUIGI", "MARCO",
        "MARIO", "MASSIMO", "MATTEO", "MAURIZIO", "MICHELE", "NICOLA", "PAOLO", "PIERO", "PIETRO", "RENATO",
        "RICCARDO", "ROBERTO", "SALVATORE", "SERGIO", "SILVIO", "STEFANO", "TOMMASO", "UGO", "UMBERTO",
        "VALERIO", "VINCENZO", "VITTORIO",
    };
    return n;
}

// Surnames may hold a space or an apostrophe (DE LUCA, D'ANGELO); they reach COGNOME as they
// stand, bound as statement parameters rather than spliced into SQL.
const std::vector<const char *> &cognomi()
{
    // Drawn independently of the first name, so BRUNO, present in both lists, can appear on both
    // sides.
    static const std::vector<const char *> c = {
        "ROSSI", "RUSSO", "FERRARI", "ESPOSITO", "BIANCHI", "ROMANO", "COLOMBO", "RICCI", "MARINO", "GRECO",
        "BRUNO", "GALLO", "CONTI", "DE LUCA", "MANCINI", "COSTA", "GIORDANO", "RIZZO", "LOMBARDI", "MORETTI",
        "BARBIERI", "FONTANA", "SANTORO", "MARIANI", "RINALDI", "CARUSO", "FERRARA", "GALLI", "MARTINI",
        "LEONE", "LONGO", "GENTILE", "MARTINELLI", "VITALE", "LOMBARDO", "SERRA", "COPPOLA", "DE SANTIS",
        "D'ANGELO", "MARCHETTI", "PARISI", "VILLA", "CONTE", "FERRARO", "FERRI", "FABBRI", "BIANCO",
        "MARCHI", "D'AMICO", "CATTANEO", "BERNARDI", "MONTI", "GRASSI", "PELLEGRINI", "PALUMBO", "SALA",
        "FARINA", "SANNA", "PIRAS", "MELIS", "DELL'ORTO", "D'ALESSIO", "SORRENTINO", "CASTELLI", "GUERRA",
        "NERI", "BASILE", "ORLANDO", "VALENTINI", "BENEDETTI", "MESSINA", "AMATO", "SILVESTRI", "TESTA",
        "PAGANO", "MORELLI", "D'URSO", "LA ROSA", "SPINA", "CAPUTO",
    };
    return c;
}

// When it becomes INDIRIZZO a street gets a space and a house number from 1 to 150, e.g. VIA ROMA
// 37.
const std::vector<const char *> &vie()
{
    static const std::vector<const char *> v = {
        "VIA ROMA", "VIA GARIBALDI", "VIA MAZZINI", "CORSO ITALIA", "VIA DANTE ALIGHIERI", "PIAZZA DELLA LIBERTA'",
        "VIA MARCONI", "VIA VERDI", "VIA CAVOUR", "VIALE EUROPA", "VIA DEI MILLE", "VIA XX SETTEMBRE",
        "VIA PAPA GIOVANNI XXIII", "VIA DELLE ROSE", "VIA SAN FRANCESCO", "CORSO VITTORIO EMANUELE",
        "VIA PASCOLI", "VIA MATTEOTTI", "VIA DELL'INDUSTRIA", "VIA GRAMSCI",
    };
    return v;
}

// Fields in the order of Comune: name, postal code, province, call area, telephone prefix,
// latitude, longitude. nome, cap and pr go into CITTA, CAP and PR unchanged; the codes are strings
// so leading zeros survive, as in 00185 or 09124, and the telephone prefix starts each TEL value.
const std::vector<Comune> &comuni()
{
    // Every prefissoCall here names an area that NominativiDemo builds (I0 to I8, IT9, IS0, IV3,
    // T7); one that did not would make InserisciRecordDemo throw ErrCriterio before inserting
    // anything. Its last character becomes the town's digit, used for the PRECEDENTE and BBS
    // values: IT9 gives 9, T7 gives 7.
    static const std::vector<Comune> c = {
        {"ROMA", "00185", "RM", "I0", "06", 41.90, 12.50}, {"LATINA", "04100", "LT", "I0", "0773", 41.47, 12.90},
        {"VITERBO", "01100", "VT", "I0", "0761", 42.42, 12.11}, {"FROSINONE", "03100", "FR", "I0", "0775", 41.64, 13.35},
        {"RIETI", "02100", "RI", "I0", "0746", 42.40, 12.86}, {"PERUGIA", "06121", "PG", "I0", "075", 43.11, 12.39},
        {"TERNI", "05100", "TR", "I0", "0744", 42.56, 12.65},
        {"TORINO", "10121", "TO", "I1", "011", 45.07, 7.69}, {"GENOVA", "16121", "GE", "I1", "010", 44.41, 8.93},
        {"CUNEO", "12100", "CN", "I1", "0171", 44.39, 7.55}, {"NOVARA", "28100", "NO", "I1", "0321", 45.45, 8.62},
        {"LA SPEZIA", "19121", "SP", "I1", "0187", 44.10, 9.82}, {"SAVONA", "17100", "SV", "I1", "019", 44.31, 8.48},
        {"IMPERIA", "18100", "IM", "I1", "0183", 43.89, 8.03}, {"AOSTA", "11100", "AO", "I1", "0165", 45.74, 7.32},
        {"ASTI", "14100", "AT", "I1", "0141", 44.90, 8.21},
        {"MILANO", "20121", "MI", "I2", "02", 45.46, 9.19}, {"BERGAMO", "24121", "BG", "I2", "035", 45.70, 9.67},
        {"BRESCIA", "25121", "BS", "I2", "030", 45.54, 10.22}, {"COMO", "22100", "CO", "I2", "031", 45.81, 9.09},
        {"VARESE", "21100", "VA", "I2", "0332", 45.82, 8.83}, {"PAVIA", "27100", "PV", "I2", "0382", 45.19, 9.16},
        {"CREMONA", "26100", "CR", "I2", "0372", 45.13, 10.02}, {"MANTOVA", "46100", "MN", "I2", "0376", 45.16, 10.79},
        {"VENEZIA", "30121", "VE", "I3", "041", 45.44, 12.33}, {"VERONA", "37121", "VR", "I3", "045", 45.44, 10.99},
        {"PADOVA", "35121", "PD", "I3", "049", 45.41, 11.88}, {"TREVISO", "31100", "TV", "I3", "0422", 45.67, 12.24},
        {"VICENZA", "36100", "VI", "I3", "0444", 45.55, 11.55}, {"BELLUNO", "32100", "BL", "I3", "0437", 46.14, 12.22},
        {"ROVIGO", "45100", "RO", "I3", "0425", 45.07, 11.79}, {"TRENTO", "38122", "TN", "I3", "0461", 46.07, 11.12},
        {"BOLZANO", "39100", "BZ", "I3", "0471", 46.50, 11.35}, {"TRIESTE", "34121", "TS", "IV3", "040", 45.65, 13.78},
        {"UDINE", "33100", "UD", "IV3", "0432", 46.06, 13.24}, {"PORDENONE", "33170", "PN", "IV3", "0434", 45.96, 12.66},
        {"GORIZIA", "34170", "GO", "IV3", "0481", 45.94, 13.62},
        {"BOLOGNA", "40121", "BO", "I4", "051", 44.49, 11.34}, {"PARMA", "43121", "PR", "I4", "0521", 44.80, 10.33},
        {"MODENA", "41121", "MO", "I4", "059", 44.65, 10.93}, {"REGGIO EMILIA", "42121", "RE", "I4", "0522", 44.70, 10.63},
        {"RAVENNA", "48121", "RA", "I4", "0544", 44.42, 12.20}, {"RIMINI", "47921", "RN", "I4", "0541", 44.06, 12.57},
        {"FERRARA", "44121", "FE", "I4", "0532", 44.84, 11.62}, {"PIACENZA", "29121", "PC", "I4", "0523", 45.05, 9.69},
        {"FIRENZE", "50122", "FI", "I5", "055", 43.77, 11.25}, {"PRATO", "59100", "PO", "I5", "0574", 43.88, 11.10},
        {"LIVORNO", "57123", "LI", "I5", "0586", 43.55, 10.31}, {"PISA", "56121", "PI", "I5", "050", 43.72, 10.40},
        {"LUCCA", "55100", "LU", "I5", "0583", 43.84, 10.50}, {"SIENA", "53100", "SI", "I5", "0577", 43.32, 11.33},
        {"AREZZO", "52100", "AR", "I5", "0575", 43.46, 11.88}, {"GROSSETO", "58100", "GR", "I5", "0564", 42.76, 11.11},
        {"ANCONA", "60121", "AN", "I6", "071", 43.62, 13.52}, {"PESCARA", "65121", "PE", "I6", "085", 42.46, 14.21},
        {"L'AQUILA", "67100", "AQ", "I6", "0862", 42.35, 13.40}, {"TERAMO", "64100", "TE", "I6", "0861", 42.66, 13.70},
        {"CHIETI", "66100", "CH", "I6", "0871", 42.35, 14.17}, {"MACERATA", "62100", "MC", "I6", "0733", 43.30, 13.45},
        {"BARI", "70121", "BA", "I7", "080", 41.12, 16.87}, {"TARANTO", "74121", "TA", "I7", "099", 40.47, 17.24},
        {"FOGGIA", "71121", "FG", "I7", "0881", 41.46, 15.55}, {"LECCE", "73100", "LE", "I7", "0832", 40.35, 18.17},
        {"BRINDISI", "72100", "BR", "I7", "0831", 40.63, 17.94}, {"POTENZA", "85100", "PZ", "I7", "0971", 40.64, 15.80},
        {"MATERA", "75100", "MT", "I7", "0835", 40.67, 16.60},
        {"NAPOLI", "80133", "NA", "I8", "081", 40.85, 14.27}, {"SALERNO", "84121", "SA", "I8", "089", 40.68, 14.77},
        {"CASERTA", "81100", "CE", "I8", "0823", 41.07, 14.33}, {"AVELLINO", "83100", "AV", "I8", "0825", 40.91, 14.79},
        {"BENEVENTO", "82100", "BN", "I8", "0824", 41.13, 14.78}, {"CAMPOBASSO", "86100", "CB", "I8", "0874", 41.56, 14.66},
        {"CATANZARO", "88100", "CZ", "I8", "0961", 38.91, 16.59}, {"COSENZA", "87100", "CS", "I8", "0984", 39.30, 16.25},
        {"REGGIO CALABRIA", "89127", "RC", "I8", "0965", 38.11, 15.65},
        {"PALERMO", "90133", "PA", "IT9", "091", 38.12, 13.36}, {"CATANIA", "95121", "CT", "IT9", "095", 37.50, 15.09},
        {"MESSINA", "98122", "ME", "IT9", "090", 38.19, 15.55}, {"SIRACUSA", "96100", "SR", "IT9", "0931", 37.08, 15.29},
        {"RAGUSA", "97100", "RG", "IT9", "0932", 36.93, 14.73}, {"TRAPANI", "91100", "TP", "IT9", "0923", 38.02, 12.51},
        {"AGRIGENTO", "92100", "AG", "IT9", "0922", 37.31, 13.58},
        {"CAGLIARI", "09124", "CA", "IS0", "070", 39.22, 9.12}, {"SASSARI", "07100", "SS", "IS0", "079", 40.73, 8.56},
        {"NUORO", "08100", "NU", "IS0", "0784", 40.32, 9.33}, {"ORISTANO", "09170", "OR", "IS0", "0783", 39.90, 8.59},
        {"SAN MARINO", "47890", "SM", "T7", "0549", 43.94, 12.45},
    };
    // Towns are picked uniformly over these entries, so an area's share of records follows how
    // many of its towns are listed: the seven I0 towns are drawn about seven times as often as SAN
    // MARINO alone.
    return c;
}

} // namespace vel::dati

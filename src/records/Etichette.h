#pragma once
// Address labels for QSL cards: one label per callbook record with the callsign in bold, name
// and surname, address, postcode, town and province, on the common A4 label sheets.
//
// Labels go left to right, row by row, starting at any position of the first sheet (to use up
// a sheet already partly used). A record without an address is skipped, counted and named.
// A long name or address goes on over a second line before its size shrinks, and a label never
// loses a word of it.
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

class QPagedPaintDevice;

namespace vel {

class Recordset;

// A sheet of labels: its paper, its grid and where the first label is (millimetres).
struct FoglioEtichette {
    QString codice;        // "3x8": what velmorin-tool and the dialog call it
    QString descrizione;   // "A4, 3 x 8 etichette da 70 x 37 mm"
    int colonne = 0, righe = 0;
    double larghezza = 0, altezza = 0;          // of a label
    double sinistra = 0, alto = 0;              // corner of the first label from the paper's
    double passoX = 0, passoY = 0;              // from one label to the next
    QPageSize pagina = QPageSize(QPageSize::A4);
    int perFoglio() const { return colonne * righe; }
};

// The sheets offered: 3x8 (70 x 37 mm) and 2x7 (99.1 x 38.1 mm), both A4.
const QVector<FoglioEtichette> &FogliEtichette();
// The sheet of that code ("3x8", "2x7"; case and blanks ignored), or nullptr.
const FoglioEtichette *FoglioPerCodice(const QString &codice);

// The texts of one label.
struct Etichetta {
    QString nominativo;
    QString nome;          // name and surname
    QString indirizzo;
    QString localita;      // "00100 ROMA (RM)"
    QStringList righeAggiunte{};   // under the address, smaller: a QSL label's contact data
};

// The label of a record; nullopt when the record has no address that a letter can reach: no
// street, or no town (a postcode alone is not enough).
std::optional<Etichetta> EtichettaDi(const QString &nominativo, const QString &cognome, const QString &nome,
                                     const QString &indirizzo, const QString &cap, const QString &citta,
                                     const QString &pr);

struct RaccoltaEtichette {
    QVector<Etichetta> etichette;
    int senzaIndirizzo = 0;
    QStringList saltati;   // the callsigns of the records skipped, in their order
};
// The labels of every row of the set, by its fields' names (a set without the address fields
// gives none); the set's current row does not move.
RaccoltaEtichette EtichetteDi(const Recordset &rs);

// The message closing a label print: how many labels, and the records skipped.
QString MessaggioEtichette(int etichette, int senzaIndirizzo);
// The same naming the callsigns skipped (the first 30, then how many more).
QString MessaggioEtichette(int etichette, const QStringList &saltati);
// "IZ0000, IZ0001 e altri 3": the callsigns skipped as the messages name them.
QString ElencoSaltati(const QStringList &saltati);

// Paper size, full page and no margins for the sheet (before painting).
void ImpostaPaginaEtichette(QPagedPaintDevice &dispositivo, const FoglioEtichette &foglio);
// Draws the labels from position `prima` (1 = top left) of the first sheet; returns the
// number of sheets (0 when the device cannot be painted on). The device's origin must be the
// paper's corner (a printer in full-page mode, a PDF writer without margins).
int DisegnaEtichette(QPagedPaintDevice &dispositivo, const FoglioEtichette &foglio, const QVector<Etichetta> &etichette,
                     int prima = 1);
// The number of sheets the labels take from that position.
int FogliNecessari(const FoglioEtichette &foglio, int numero, int prima = 1);
// The labels as a PDF file, written whole or not at all; false with the reason (no labels: no
// file).
bool ScriviEtichettePdf(const QString &percorso, const FoglioEtichette &foglio, const QVector<Etichetta> &etichette,
                        int prima = 1, QString *errore = nullptr);

} // namespace vel

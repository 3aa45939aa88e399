/*
 * Lays out address labels and draws them on A4 label sheets, or writes them as a PDF file.
 * EtichetteDi turns every row of a recordset into a label through EtichettaDi, collecting the rows
 * without an address. DisegnaEtichette walks the labels from a starting position on the sheet
 * grid, opening a new page whenever the position moves onto another sheet. For each label,
 * componiEtichetta fits the texts into the label's inner box: first each text shrinks on its own
 * toward PuntiMinimi, then all texts shrink together toward PuntiUltimi. ScriviEtichettePdf draws
 * into a QSaveFile, so the target file is replaced only when the drawing succeeded.
 */
#include "records/Etichette.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <algorithm>

#include "archive/Recordset.h"
#include "records/MotoreReport.h"

namespace vel {
namespace {

const QString CarattereEtichette = QStringLiteral("DejaVu Sans");
constexpr double MargineOrizzontale = 5;   // mm inside the label, left and right
constexpr double MargineVerticale = 2.5;   // mm inside the label, top and bottom
// Sizes are in points. PuntiMinimi is the floor for a text shrinking on its own; PuntiUltimi is
// the floor when the whole label shrinks together.
constexpr double PuntiNominativo = 12, PuntiTesto = 10, PuntiMinimi = 6.5;
// below this a label is no longer read comfortably, but still before a word is lost
constexpr double PuntiUltimi = 4;
// Only this many skipped callsigns are named in a message; the rest are only counted.
constexpr int NominativiNominati = 30;
// the contact data under a QSL label's address
constexpr double PuntiAggiunte = 8;

// One text of a label (callsign, name, address, town) at its size, in its lines.
struct Voce {
    QString testo;
    bool grassetto = false;
    double punti = PuntiTesto;
    QStringList righe;
    int righeAgio = 2;   // wrapped over up to this many lines before it gets smaller
    QFont font() const { return CarattereStampa(CarattereEtichette, punti, grassetto); }
    // The height is the number of lines times the line height at the current size, so it is
    // correct only after componi has run at that size.
    double altezza() const { return righe.size() * QFontMetricsF(font()).height(); }
    // Must be called again after every change of punti, because the line breaks depend on the
    // font.
    void componi(double larghezza) { righe = RigheACapo(testo, font(), larghezza); }
};

// The texts of a label laid out in a box (units of DpiStampa): each on one line at its own
// size, else over two lines, else smaller down to PuntiMinimi (on as many lines as it takes
// there); when the whole is taller than the box, all of it smaller together.
QVector<Voce> componiEtichetta(const Etichetta &e, const QSizeF &spazio)
{
    QVector<Voce> voci;
    const auto aggiungi = [&voci](const QString &t, bool grassetto, double punti, int righeAgio = 2) {
        // Empty texts get no Voce, so they take no height on the label.
        if (!t.isEmpty())
            voci.append(Voce{t, grassetto, punti, {}, righeAgio});
    };
    aggiungi(e.nominativo, true, PuntiNominativo);
    aggiungi(e.nome, false, PuntiTesto);
    aggiungi(e.indirizzo, false, PuntiTesto);
    aggiungi(e.localita, false, PuntiTesto);
    for (const QString &r : e.righeAggiunte)
        aggiungi(r, false, PuntiAggiunte, 1);   // a QSO's data read best on one line
    for (Voce &v : voci) {
        v.componi(spazio.width());
        // For example, an address that wraps over 3 lines at 10 pt with righeAgio 2 goes to 9.5, 9
        // and so on, stopping as soon as it fits on 2 lines. At 6.5 it stays on however many lines
        // it takes.
        while (v.righe.size() > v.righeAgio && v.punti > PuntiMinimi) {
            v.punti = std::max(PuntiMinimi, v.punti - 0.5);
            v.componi(spazio.width());
        }
    }
    const auto altezza = [&voci] {
        double h = 0;
        for (const Voce &v : voci)
            h += v.altezza();
        return h;
    };
    // Each scale applies to the sizes after the first pass, so the shrinking does not compound
    // from one step to the next.
    const QVector<Voce> iniziali = voci;
    // The scale starts at 0.95 and drops by 0.05 while the block is taller than the box: a 12-pt
    // callsign becomes 11.4, then 10.8, and a 10-pt text becomes 9.5. The loop stops at about a
    // quarter of the sizes, or earlier once every text sits at PuntiUltimi, since smaller scales
    // would change nothing. The last sizes tried are returned, and the drawing clips them to the
    // box.
    for (double scala = 0.95; altezza() > spazio.height() && scala > 0.2; scala -= 0.05) {
        bool alMinimo = true;
        for (int i = 0; i < voci.size(); ++i) {
            voci[i].punti = std::max(PuntiUltimi, iniziali.at(i).punti * scala);
            alMinimo = alMinimo && voci[i].punti <= PuntiUltimi;
            voci[i].componi(spazio.width());
        }
        if (alMinimo)
            break;
    }
    return voci;
}

} // namespace

const QVector<FoglioEtichette> &FogliEtichette()
{
    // code, description, columns x rows, label width x height, first label's corner, pitch (mm)
    static const QVector<FoglioEtichette> fogli = {
        {QStringLiteral("3x8"), QStringLiteral("A4, 3 x 8 etichette da 70 x 37 mm"), 3, 8, 70, 37, 0, 0.5, 70, 37},
        {QStringLiteral("2x7"), QStringLiteral("A4, 2 x 7 etichette da 99,1 x 38,1 mm"), 2, 7, 99.1, 38.1, 4.65, 15.15,
         101.6, 38.1},
    };
    return fogli;
}

const FoglioEtichette *FoglioPerCodice(const QString &codice)
{
    // For example, "3 X 8" and "2×7", written with the multiplication sign, become "3x8" and
    // "2x7".
    const QString c = codice.simplified().remove(QLatin1Char(' ')).toLower().replace(QChar(0xD7), QLatin1Char('x'));
    for (const FoglioEtichette &f : FogliEtichette())
        if (f.codice == c)
            return &f;
    return nullptr;
}

RaccoltaEtichette EtichetteDi(const Recordset &rs)
{
    RaccoltaEtichette r;
    const char *nomi[] = {"NOMINATIVO", "COGNOME", "NOME", "INDIRIZZO", "CAP", "CITTA", "PR"};
    int campi[7];
    // The field indexes are looked up once. A missing field gives -1, and then an empty string for
    // every row. The order of nomi is the order of EtichettaDi's arguments.
    for (int k = 0; k < 7; ++k)
        campi[k] = rs.fieldIndex(QString::fromLatin1(nomi[k]));
    const auto valore = [&rs, &campi](int riga, int k) {
        return campi[k] >= 0 ? rs.valoreInRiga(riga, campi[k]).toString() : QString();
    };
    const int n = rs.recordCount();
    for (int riga = 0; riga < n; ++riga) {
        const auto e = EtichettaDi(valore(riga, 0), valore(riga, 1), valore(riga, 2), valore(riga, 3), valore(riga, 4),
                                   valore(riga, 5), valore(riga, 6));
        if (e) {
            r.etichette.append(*e);
        } else {
            ++r.senzaIndirizzo;
            // The skipped callsign is stored simplified; a blank one is later shown as "(senza
            // nominativo)" by ElencoSaltati.
            r.saltati << valore(riga, 0).simplified();
        }
    }
    return r;
}

QString MessaggioEtichette(int etichette, int senzaIndirizzo)
{
    QString t = QStringLiteral("Etichette preparate: %1.").arg(etichette);
    if (senzaIndirizzo > 0)
        t += QStringLiteral("\rNominativi senza indirizzo, saltati: %1.").arg(senzaIndirizzo);
    return t;
}

QString ElencoSaltati(const QStringList &saltati)
{
    QStringList nomi;
    // For example, with 33 callsigns skipped, the first 30 are named, followed by " e altri 3".
    for (const QString &n : saltati.mid(0, NominativiNominati))
        nomi << (n.isEmpty() ? QStringLiteral("(senza nominativo)") : n);
    QString t = nomi.join(QStringLiteral(", "));
    if (saltati.size() > NominativiNominati)
        t += QStringLiteral(" e altri %1").arg(saltati.size() - NominativiNominati);
    return t;
}

QString MessaggioEtichette(int etichette, const QStringList &saltati)
{
    QString t = QStringLiteral("Etichette preparate: %1.").arg(etichette);
    if (!saltati.isEmpty())
        t += QStringLiteral("\rNominativi senza indirizzo, saltati: %1 (%2).").arg(saltati.size()).arg(ElencoSaltati(saltati));
    return t;
}

void ImpostaPaginaEtichette(QPagedPaintDevice &dispositivo, const FoglioEtichette &foglio)
{
    // No margins and full-page mode make the device's origin the paper's corner, which the sheet's
    // offsets assume.
    QPageLayout p(foglio.pagina, QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter, QMarginsF());
    p.setMode(QPageLayout::FullPageMode);
    dispositivo.setPageLayout(p);
}

int FogliNecessari(const FoglioEtichette &foglio, int numero, int prima)
{
    // A count of zero or less, or a sheet with an empty grid, needs no sheets.
    if (numero <= 0 || foglio.perFoglio() <= 0)
        return 0;
    const int inizio = std::clamp(prima, 1, foglio.perFoglio()) - 1;
    // For example, on 3x8 (24 per sheet) from position 20 with 10 labels: inizio is 19, and (19 +
    // 10 − 1) / 24 + 1 = 2 sheets.
    return (inizio + numero - 1) / foglio.perFoglio() + 1;
}

int DisegnaEtichette(QPagedPaintDevice &dispositivo, const FoglioEtichette &foglio, const QVector<Etichetta> &etichette,
                     int prima)
{
    QPainter p;
    // When IniziaStampa gives an empty result nothing is drawn and 0 sheets are reported.
    if (IniziaStampa(p, dispositivo).isEmpty())
        return 0;
    // Converts millimetres to device units at DpiStampa, with 25.4 mm to the inch.
    const auto mm = [](double v) { return v * DpiStampa / 25.4; };
    const int inizio = std::clamp(prima, 1, std::max(1, foglio.perFoglio())) - 1;
    // The first sheet is counted only when there is a label to put on it.
    int fogli = etichette.isEmpty() ? 0 : 1;
    int foglioCorrente = 0;
    for (int i = 0; i < etichette.size(); ++i) {
        const int posizione = inizio + i;
        const int numeroFoglio = posizione / foglio.perFoglio();
        // Positions only grow, so sheets change only forward. If newPage fails, drawing stops and
        // the sheets begun so far are returned.
        if (numeroFoglio != foglioCorrente) {
            if (!dispositivo.newPage())
                break;
            foglioCorrente = numeroFoglio;
            ++fogli;
        }
        // For example, on 3x8 position 25 is on sheet 1, box 1, which is row 0, column 1.
        const int casella = posizione % foglio.perFoglio();
        const int riga = casella / foglio.colonne, colonna = casella % foglio.colonne;
        // The label's corner plus the inner margins. For 3x8 column 1: x = 0 + 70 + 5 = 75 mm, and
        // the width is 70 − 10 = 60 mm.
        const QRectF dentro(mm(foglio.sinistra + colonna * foglio.passoX + MargineOrizzontale),
                            mm(foglio.alto + riga * foglio.passoY + MargineVerticale),
                            mm(foglio.larghezza - 2 * MargineOrizzontale), mm(foglio.altezza - 2 * MargineVerticale));
        const QVector<Voce> voci = componiEtichetta(etichette.at(i), dentro.size());
        double totale = 0;
        for (const Voce &v : voci)
            totale += v.altezza();
        // the block centred in the label's height
        double y = dentro.top() + std::max(0.0, (dentro.height() - totale) / 2);
        p.save();
        // Clipping keeps text that does not fit from spilling onto the neighbouring labels.
        p.setClipRect(dentro);
        p.setPen(Qt::black);
        for (const Voce &v : voci) {
            const QFont font = v.font();
            const double h = QFontMetricsF(font).height();
            p.setFont(font);
            for (const QString &linea : v.righe) {
                p.drawText(QRectF(dentro.left(), y, dentro.width(), h), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                           linea);
                y += h;
            }
        }
        p.restore();
    }
    p.end();
    return fogli;
}

bool ScriviEtichettePdf(const QString &percorso, const FoglioEtichette &foglio, const QVector<Etichetta> &etichette,
                        int prima, QString *errore)
{
    // errore may be null; then only false is returned.
    const auto fallito = [errore](const QString &motivo) {
        if (errore)
            *errore = motivo;
        return false;
    };
    if (etichette.isEmpty())
        return fallito(QStringLiteral("nessuna etichetta da stampare"));
    // QSaveFile writes to a temporary file and replaces the target only on commit.
    QSaveFile file(percorso);
    if (!file.open(QIODevice::WriteOnly))
        return fallito(file.errorString());
    {
        QPdfWriter pdf(&file);
        pdf.setCreator(QStringLiteral("VELMORIN"));
        pdf.setTitle(QStringLiteral("Etichette"));
        ImpostaPaginaEtichette(pdf, foglio);
        if (DisegnaEtichette(pdf, foglio, etichette, prima) == 0) {
            // cancelWriting discards the temporary file and leaves any existing file at that path
            // untouched.
            file.cancelWriting();
            return fallito(QStringLiteral("impossibile scrivere il PDF"));
        }
    }
    if (!file.commit())
        return fallito(file.errorString());
    return true;
}

} // namespace vel

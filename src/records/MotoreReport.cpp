/*
 * Lays out and paints the staged report rows on a paged device in units of DpiStampa.
 * DisegnaReport picks the columns the rows have, shares the width among them by weight, and
 * measures every row's lines. It then splits the rows into pages and paints each page band by
 * band: header, title, captions, rows and footer. ImpostaPaginaReport must run before
 * DisegnaReport, because painting begins in IniziaStampa and the page is fixed from then on.
 * ScriviReportPdf runs both on a QPdfWriter inside a QSaveFile.
 */
#include "records/MotoreReport.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "records/LayoutReport.h"
#include "records/StagingReport.h"

namespace vel {
namespace {

// Millimetres on the device.
struct Misure {
    double dpi;
    // At 1200 dpi, 0.8 mm gives 0.8 × 1200 / 25.4 ≈ 37.8 units.
    double mm(double v) const { return v * dpi / 25.4; }
};

// The lines a cell's text takes in its width: one line cut with "..." or, when it wraps, up to
// `massimo` lines (the last one cut when the text goes on).
QStringList righeCella(const QString &testo, const QFont &font, double larghezza, bool aCapo, int massimo)
{
    const QFontMetricsF fm(font);
    // simplified folds newlines and runs of blanks into single spaces, so a cell never breaks on
    // the data's own line ends. An empty text gives no lines, yet its row still counts as one line
    // high.
    const QString t = testo.simplified();
    if (t.isEmpty())
        return {};
    if (!aCapo || fm.horizontalAdvance(t) <= larghezza)
        return {fm.elidedText(t, Qt::ElideRight, larghezza)};
    return RigheACapo(t, font, larghezza, massimo);
}

struct Colonna {
    int indice;          // in the staged columns
    const ColonnaReport *c;
    double x = 0, larghezza = 0;
};

} // namespace

QFont CarattereStampa(const QString &famiglia, double punti, bool grassetto)
{
    QFont f(famiglia);
    // Pixel size rather than point size keeps the measured widths the same on every device. 8
    // points gives 8 × 1200 / 72 ≈ 133.3, rounded to 133; the size is never below 1.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(punti * DpiStampa / 72.0))));
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setBold(grassetto);
    return f;
}

QStringList RigheACapo(const QString &testo, const QFont &font, double larghezza, int massimo)
{
    QTextLayout layout(testo, font);
    QTextOption opzioni;
    opzioni.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(opzioni);
    QStringList righe;
    layout.beginLayout();
    for (QTextLine linea = layout.createLine(); linea.isValid(); linea = layout.createLine()) {
        linea.setLineWidth(larghezza);
        // With massimo 3, the first two lines are taken as broken and the third takes the whole
        // remaining text, cut with "..." to the width. massimo 0 sets no limit.
        if (massimo > 0 && righe.size() == massimo - 1) {
            // the last line allowed takes the rest of the text, cut
            righe << QFontMetricsF(font).elidedText(testo.mid(linea.textStart()).trimmed(), Qt::ElideRight, larghezza);
            break;
        }
        const QString r = testo.mid(linea.textStart(), linea.textLength()).trimmed();
        // Lines that are only blanks are dropped, so they never take a row of height.
        if (!r.isEmpty())
            righe << r;
    }
    layout.endLayout();
    return righe;
}

QSizeF IniziaStampa(QPainter &p, QPaintDevice &dispositivo)
{
    if (!p.begin(&dispositivo))
        return {};
    // The scale makes one unit 1/1200 inch on any device: a 1200-dpi PDF writer gets 1, and a
    // 96-dpi device gets 0.08. The returned size divides the scale back out. The negated tests
    // also reject a NaN ratio.
    const double sx = dispositivo.logicalDpiX() / DpiStampa, sy = dispositivo.logicalDpiY() / DpiStampa;
    if (!(sx > 0) || !(sy > 0))
        return {};
    p.scale(sx, sy);
    return {dispositivo.width() / sx, dispositivo.height() / sy};
}

void ImpostaPaginaReport(QPagedPaintDevice &dispositivo, const LayoutReport &layout)
{
    QPageLayout p = dispositivo.pageLayout();
    p.setOrientation(layout.orizzontale ? QPageLayout::Landscape : QPageLayout::Portrait);
    p.setUnits(QPageLayout::Millimeter);
    // The device's minimum margins are cleared so that QPageLayout does not refuse margins smaller
    // than them.
    p.setMinimumMargins(QMarginsF());
    p.setMargins(QMarginsF(layout.margini, layout.margini, layout.margini, layout.margini));
    dispositivo.setPageLayout(p);
}

QString TestoReport(const QString &modello, const DatiReport &dati, int pagina, int pagine)
{
    QString t = modello;
    // Each placeholder is replaced wherever it occurs, and a template without any comes back
    // unchanged.
    t.replace(QLatin1String("{titolo}"), dati.titolo.trimmed());
    t.replace(QLatin1String("{data}"), dati.stampato.toString(QStringLiteral("dd/MM/yyyy")));
    t.replace(QLatin1String("{ora}"), dati.stampato.toString(QStringLiteral("hh:mm")));
    t.replace(QLatin1String("{pagina}"), QString::number(pagina));
    t.replace(QLatin1String("{pagine}"), QString::number(pagine));
    t.replace(QLatin1String("{righe}"), QString::number(dati.righe.size()));
    return t;
}

int DisegnaReport(QPagedPaintDevice &dispositivo, const LayoutReport &layout, const DatiReport &dati)
{
    QPainter p;
    const QSizeF pagina = IniziaStampa(p, dispositivo);
    if (pagina.isEmpty())
        return 0;
    const Misure m{DpiStampa};
    const QRectF area(QPointF(0, 0), pagina);

    const QFont testo = CarattereStampa(layout.carattere, layout.dimensione);
    const QFont grassetto = CarattereStampa(layout.carattere, layout.dimensione, true);
    const QFont piccolo = CarattereStampa(layout.carattere, std::max(4.0, layout.dimensione * 0.85));
    const QFont titolo = CarattereStampa(layout.carattere, layout.dimensioneTitolo, true);
    const QFontMetricsF fmTesto(testo), fmGrassetto(grassetto), fmPiccolo(piccolo), fmTitolo(titolo);

    // The columns shown: those the rows have, less the ones left out when empty.
    QVector<Colonna> colonne;
    double pesi = 0;
    for (const ColonnaReport &c : layout.colonne) {
        const int indice = static_cast<int>(dati.colonne.indexOf(c.campo));
        if (indice < 0)
            continue;
        // With no rows, all_of over an empty range is true, so every column marked nascondiSeVuota
        // is left out. Layout columns whose field the rows lack are skipped as well.
        if (c.nascondiSeVuota
            && std::all_of(dati.righe.cbegin(), dati.righe.cend(),
                           [indice](const QStringList &r) { return r.value(indice).trimmed().isEmpty(); }))
            continue;
        colonne.append(Colonna{indice, &c});
        pesi += c.peso;
    }
    double x = 0;
    for (Colonna &c : colonne) {
        c.x = x;
        // Weights 1, 2 and 1 on a width of 10000 give columns of 2500, 5000 and 2500 starting at x
        // 0, 2500 and 7500. When every weight is 0, all widths are 0.
        c.larghezza = pesi > 0 ? area.width() * c.c->peso / pesi : 0;
        x += c.larghezza;
    }
    const double spazioX = m.mm(0.8), spazioY = m.mm(0.5);
    const double altezzaRiga = fmTesto.height();

    // Each row's lines, cell by cell, and its height.
    QVector<QVector<QStringList>> celle;
    QVector<double> altezze;
    for (const QStringList &r : dati.righe) {
        QVector<QStringList> riga;
        int linee = 1;
        for (const Colonna &c : colonne) {
            riga.append(righeCella(r.value(c.indice), testo, std::max(1.0, c.larghezza - 2 * spazioX), c.c->aCapo,
                                   layout.righeMassime));
            linee = std::max(linee, static_cast<int>(riga.last().size()));
        }
        celle.append(riga);
        // A row is as tall as its tallest cell plus the padding above and below: a cell wrapped
        // onto 3 lines makes the whole row 3 text lines tall.
        altezze.append(linee * altezzaRiga + 2 * spazioY);
    }

    // The bands of every page.
    const double altezzaTesta = fmPiccolo.height() + m.mm(1.5);
    const double altezzaTitolo = layout.titolo.trimmed().isEmpty() ? 0 : fmTitolo.height() + m.mm(2);
    const double altezzaIntestazioni = fmGrassetto.height() + 2 * spazioY;
    const double altezzaPiede = fmPiccolo.height() + m.mm(1.5);
    const double inizioCorpo = altezzaTesta + altezzaTitolo + altezzaIntestazioni;
    const double fineCorpo = area.height() - altezzaPiede;

    // Rows of each page: [inizio, fine).
    QVector<QPair<int, int>> pagine;
    int inizio = 0;
    // The second test makes one page even when there are no rows, so the header and "Nessun
    // nominativo" still print.
    while (inizio < dati.righe.size() || pagine.isEmpty()) {
        double y = inizioCorpo;
        int fine = inizio;
        // A page always takes its first row, even one taller than the body, so a single tall row
        // cannot make the loop stall. Further rows are added while they end at or above fineCorpo.
        while (fine < dati.righe.size() && (fine == inizio || y + altezze.at(fine) <= fineCorpo)) {
            y += altezze.at(fine);
            ++fine;
        }
        pagine.append({inizio, fine});
        inizio = fine;
    }

    const QPen linea(QColor(80, 80, 80), m.mm(0.15));
    const QPen lineaSottile(QColor(190, 190, 190), m.mm(0.1));
    const auto testoInRiquadro = [&p](const QRectF &r, const QString &t, Qt::Alignment a) {
        p.save();
        p.setClipRect(r);
        // The clip keeps each text inside its box, so a text never runs over the next column.
        p.drawText(r, static_cast<int>(a | Qt::AlignVCenter | Qt::TextSingleLine), t);
        p.restore();
    };
    for (int n = 0; n < pagine.size(); ++n) {
        // The first page is already open from IniziaStampa; each later page asks the device for a
        // new one, and a refusal stops painting.
        if (n > 0 && !dispositivo.newPage())
            break;
        const int numero = n + 1;
        // page header
        p.setPen(Qt::black);
        p.setFont(piccolo);
        const QRectF testa(0, 0, area.width(), fmPiccolo.height());
        testoInRiquadro(testa, TestoReport(layout.intestazioneSinistra, dati, numero, pagine.size()), Qt::AlignLeft);
        testoInRiquadro(testa, TestoReport(layout.intestazioneDestra, dati, numero, pagine.size()), Qt::AlignRight);
        p.setPen(linea);
        p.drawLine(QPointF(0, fmPiccolo.height() + m.mm(0.5)), QPointF(area.width(), fmPiccolo.height() + m.mm(0.5)));
        // title
        if (altezzaTitolo > 0) {
            p.setPen(Qt::black);
            p.setFont(titolo);
            testoInRiquadro(QRectF(0, altezzaTesta, area.width(), fmTitolo.height()),
                            fmTitolo.elidedText(TestoReport(layout.titolo, dati, numero, pagine.size()), Qt::ElideRight,
                                                area.width()),
                            Qt::AlignLeft);
        }
        // column captions
        double y = altezzaTesta + altezzaTitolo;
        p.fillRect(QRectF(0, y, area.width(), altezzaIntestazioni), QColor(225, 225, 225));
        p.setFont(grassetto);
        p.setPen(Qt::black);
        for (const Colonna &c : colonne) {
            const QRectF r(c.x + spazioX, y, std::max(1.0, c.larghezza - 2 * spazioX), altezzaIntestazioni);
            testoInRiquadro(r, fmGrassetto.elidedText(c.c->didascalia, Qt::ElideRight, r.width()), c.c->allineamento);
        }
        p.setPen(linea);
        p.drawLine(QPointF(0, y), QPointF(area.width(), y));
        y += altezzaIntestazioni;
        p.drawLine(QPointF(0, y), QPointF(area.width(), y));
        // rows
        p.setFont(testo);
        if (dati.righe.isEmpty()) {
            p.setPen(Qt::black);
            testoInRiquadro(QRectF(spazioX, y, area.width(), altezzaRiga + 2 * spazioY), QStringLiteral("Nessun nominativo"),
                            Qt::AlignLeft);
        }
        for (int r = pagine.at(n).first; r < pagine.at(n).second; ++r) {
            const double h = altezze.at(r);
            // The stripe follows the row's index in the whole report, not on its page, so the
            // alternation carries on across page breaks.
            if (layout.righeAlterne && r % 2 == 1)
                p.fillRect(QRectF(0, y, area.width(), h), QColor(240, 240, 240));
            p.setPen(Qt::black);
            for (int k = 0; k < colonne.size(); ++k) {
                const Colonna &c = colonne.at(k);
                const QRectF cella(c.x + spazioX, y + spazioY, std::max(1.0, c.larghezza - 2 * spazioX), h - 2 * spazioY);
                const QStringList &linee = celle.at(r).at(k);
                for (int l = 0; l < linee.size(); ++l)
                    testoInRiquadro(QRectF(cella.x(), cella.y() + l * altezzaRiga, cella.width(), altezzaRiga),
                                    linee.at(l), c.c->allineamento);
            }
            y += h;
            p.setPen(lineaSottile);
            p.drawLine(QPointF(0, y), QPointF(area.width(), y));
        }
        // footer
        p.setPen(linea);
        // The line sits 0.7 mm into the footer band, below the last row any page can hold.
        p.drawLine(QPointF(0, fineCorpo + m.mm(0.7)), QPointF(area.width(), fineCorpo + m.mm(0.7)));
        p.setPen(Qt::black);
        p.setFont(piccolo);
        const QRectF piede(0, area.height() - fmPiccolo.height(), area.width(), fmPiccolo.height());
        testoInRiquadro(piede, TestoReport(layout.piedeSinistra, dati, numero, pagine.size()), Qt::AlignLeft);
        testoInRiquadro(piede, TestoReport(layout.piedeDestra, dati, numero, pagine.size()), Qt::AlignRight);
    }
    p.end();
    return static_cast<int>(pagine.size());
}

bool FileScrivibile(const QString &percorso, QString *errore)
{
    // tried beside the file, which stays as it is
    QSaveFile f(percorso);
    const bool scrivibile = f.open(QIODevice::WriteOnly);
    if (!scrivibile && errore)
        *errore = f.errorString();
    f.cancelWriting();
    return scrivibile;
}

bool ScriviReportPdf(const QString &percorso, const LayoutReport &layout, const DatiReport &dati,
                     const QPageSize &pagina, QString *errore)
{
    // written beside the file and put in its place only when complete
    QSaveFile file(percorso);
    if (!file.open(QIODevice::WriteOnly)) {
        if (errore)
            *errore = file.errorString();
        return false;
    }
    bool disegnato = false;
    {
        // The writer lives in its own scope so it is gone before the file is committed or
        // cancelled.
        QPdfWriter pdf(&file);
        pdf.setCreator(QStringLiteral("VELMORIN"));
        pdf.setTitle(dati.titolo.trimmed());
        pdf.setPageSize(pagina);
        ImpostaPaginaReport(pdf, layout);
        disegnato = DisegnaReport(pdf, layout, dati) > 0;
    }
    if (!disegnato) {
        // Cancelling discards the partial PDF and leaves any earlier file at the path as it was.
        file.cancelWriting();
        if (errore)
            *errore = QStringLiteral("impossibile scrivere il PDF");
        return false;
    }
    if (!file.commit()) {
        if (errore)
            *errore = file.errorString();
        return false;
    }
    return true;
}

} // namespace vel

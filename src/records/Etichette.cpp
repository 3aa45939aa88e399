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
constexpr double PuntiNominativo = 12, PuntiTesto = 10, PuntiMinimi = 6.5;
constexpr double PuntiAggiunte = 8;

// The font size at which the text fits the width (never below the minimum).
double puntiPerLarghezza(QFont font, QPaintDevice *d, const QString &testo, double larghezza, double punti)
{
    for (double p = punti; p >= PuntiMinimi; p -= 0.5) {
        font.setPointSizeF(p);
        if (QFontMetricsF(font, d).horizontalAdvance(testo) <= larghezza)
            return p;
    }
    return PuntiMinimi;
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
    const QString c = codice.simplified().remove(QLatin1Char(' ')).toLower().replace(QChar(0xD7), QLatin1Char('x'));
    for (const FoglioEtichette &f : FogliEtichette())
        if (f.codice == c)
            return &f;
    return nullptr;
}

std::optional<Etichetta> EtichettaDi(const QString &nominativo, const QString &cognome, const QString &nome,
                                     const QString &indirizzo, const QString &cap, const QString &citta,
                                     const QString &pr)
{
    const QString via = indirizzo.simplified();
    const QString luogo = citta.simplified();
    const QString codice = cap.simplified();
    if (via.isEmpty() || (luogo.isEmpty() && codice.isEmpty()))
        return std::nullopt;
    Etichetta e;
    e.nominativo = nominativo.simplified();
    e.nome = QString(nome.simplified() + QLatin1Char(' ') + cognome.simplified()).simplified();
    e.indirizzo = via;
    e.localita = QString(codice + QLatin1Char(' ') + luogo).simplified();
    if (!pr.simplified().isEmpty())
        e.localita += QStringLiteral(" (") + pr.simplified() + QLatin1Char(')');
    return e;
}

RaccoltaEtichette EtichetteDi(const Recordset &rs)
{
    RaccoltaEtichette r;
    const char *nomi[] = {"NOMINATIVO", "COGNOME", "NOME", "INDIRIZZO", "CAP", "CITTA", "PR"};
    int campi[7];
    for (int k = 0; k < 7; ++k)
        campi[k] = rs.fieldIndex(QString::fromLatin1(nomi[k]));
    const auto valore = [&rs, &campi](int riga, int k) {
        return campi[k] >= 0 ? rs.valoreInRiga(riga, campi[k]).toString() : QString();
    };
    const int n = rs.recordCount();
    for (int riga = 0; riga < n; ++riga) {
        const auto e = EtichettaDi(valore(riga, 0), valore(riga, 1), valore(riga, 2), valore(riga, 3), valore(riga, 4),
                                   valore(riga, 5), valore(riga, 6));
        if (e)
            r.etichette.append(*e);
        else
            ++r.senzaIndirizzo;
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

void ImpostaPaginaEtichette(QPagedPaintDevice &dispositivo, const FoglioEtichette &foglio)
{
    QPageLayout p(foglio.pagina, QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter, QMarginsF());
    p.setMode(QPageLayout::FullPageMode);
    dispositivo.setPageLayout(p);
}

int FogliNecessari(const FoglioEtichette &foglio, int numero, int prima)
{
    if (numero <= 0 || foglio.perFoglio() <= 0)
        return 0;
    const int inizio = std::clamp(prima, 1, foglio.perFoglio()) - 1;
    return (inizio + numero - 1) / foglio.perFoglio() + 1;
}

int DisegnaEtichette(QPagedPaintDevice &dispositivo, const FoglioEtichette &foglio, const QVector<Etichetta> &etichette,
                     int prima)
{
    QPainter p;
    if (!p.begin(&dispositivo))
        return 0;
    const double dpiX = dispositivo.logicalDpiX(), dpiY = dispositivo.logicalDpiY();
    const auto mmX = [dpiX](double v) { return v * dpiX / 25.4; };
    const auto mmY = [dpiY](double v) { return v * dpiY / 25.4; };
    const int inizio = std::clamp(prima, 1, std::max(1, foglio.perFoglio())) - 1;
    QFont base(CarattereEtichette);
    QFont grassetto = base;
    grassetto.setBold(true);
    int fogli = etichette.isEmpty() ? 0 : 1;
    int foglioCorrente = 0;
    for (int i = 0; i < etichette.size(); ++i) {
        const int posizione = inizio + i;
        const int numeroFoglio = posizione / foglio.perFoglio();
        if (numeroFoglio != foglioCorrente) {
            if (!dispositivo.newPage())
                break;
            foglioCorrente = numeroFoglio;
            ++fogli;
        }
        const int casella = posizione % foglio.perFoglio();
        const int riga = casella / foglio.colonne, colonna = casella % foglio.colonne;
        const QRectF dentro(mmX(foglio.sinistra + colonna * foglio.passoX + MargineOrizzontale),
                            mmY(foglio.alto + riga * foglio.passoY + MargineVerticale),
                            mmX(foglio.larghezza - 2 * MargineOrizzontale), mmY(foglio.altezza - 2 * MargineVerticale));
        const Etichetta &e = etichette.at(i);
        // Each line at its own size (shrunk to fit its width, then cut); the block centred in
        // the label's height, smaller all together when it is too tall.
        struct Linea {
            QString testo;
            QFont font;
        };
        QVector<Linea> linee;
        const auto aggiungi = [&](const QString &t, const QFont &f, double punti) {
            if (t.isEmpty())
                return;
            QFont font = f;
            font.setPointSizeF(puntiPerLarghezza(f, &dispositivo, t, dentro.width(), punti));
            linee.append({t, font});
        };
        aggiungi(e.nominativo, grassetto, PuntiNominativo);
        aggiungi(e.nome, base, PuntiTesto);
        aggiungi(e.indirizzo, base, PuntiTesto);
        aggiungi(e.localita, base, PuntiTesto);
        for (const QString &r : e.righeAggiunte)
            aggiungi(r, base, PuntiAggiunte);
        double totale = 0;
        for (const Linea &l : linee)
            totale += QFontMetricsF(l.font, &dispositivo).height();
        if (totale > dentro.height()) {
            const double scala = dentro.height() / totale;
            totale = 0;
            for (Linea &l : linee) {
                l.font.setPointSizeF(std::max(4.0, l.font.pointSizeF() * scala));
                totale += QFontMetricsF(l.font, &dispositivo).height();
            }
        }
        double y = dentro.top() + std::max(0.0, (dentro.height() - totale) / 2);
        p.save();
        p.setClipRect(dentro);
        p.setPen(Qt::black);
        for (const Linea &l : linee) {
            const QFontMetricsF fm(l.font, &dispositivo);
            p.setFont(l.font);
            const QRectF r(dentro.left(), y, dentro.width(), fm.height());
            p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                       fm.elidedText(l.testo, Qt::ElideRight, dentro.width()));
            y += fm.height();
        }
        p.restore();
    }
    p.end();
    return fogli;
}

bool ScriviEtichettePdf(const QString &percorso, const FoglioEtichette &foglio, const QVector<Etichetta> &etichette,
                        int prima, QString *errore)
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
        QPdfWriter pdf(&file);
        pdf.setCreator(QStringLiteral("VELMORIN"));
        pdf.setTitle(QStringLiteral("Etichette"));
        ImpostaPaginaEtichette(pdf, foglio);
        if (etichette.isEmpty()) {
            QPainter bianco(&pdf);   // one blank sheet
            disegnato = bianco.isActive();
        } else {
            disegnato = DisegnaEtichette(pdf, foglio, etichette, prima) > 0;
        }
    }
    if (!disegnato) {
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

/*
 * Parses the text layout of a printed report into a LayoutReport: sections [pagina], [titolo],
 * [intestazione], [piede] and [colonne] hold lines of key = value. LayoutDaTesto hands each line
 * to the helper of the current section. Any bad line throws an internal Errore with its line
 * number, which LayoutDaTesto catches once and turns into a single message naming the file and the
 * line. The result is valid only when the whole text was read and [colonne] holds at least one
 * column. LeggiLayoutReport reads the file with a size limit and passes its text on.
 */
#include "records/LayoutReport.h"

#include <QDir>
#include <QFileInfo>

#include "platform/FileIngresso.h"
#include "platform/Formato.h"
#include "records/StagingReport.h"

namespace vel {
namespace {

// riga 0 marks an error about the file as a whole; the message then shows no line number.
struct Errore {
    int riga;
    QString motivo;
};

// Being noreturn lets it end functions that must return a value, as in siNo.
[[noreturn]] void errore(int riga, const QString &motivo) { throw Errore{riga, motivo}; }

double numero(int riga, const QString &chiave, const QString &valore, double minimo, double massimo)
{
    bool ok = false;
    const double n = LeggiNumero(valore, &ok);
    // The bounds are inclusive. For example, margini = 60 fails with "margini deve essere un
    // numero da 0 a 50"; the bounds are shown in the Italian locale's format.
    if (!ok || n < minimo || n > massimo)
        errore(riga, QStringLiteral("%1 deve essere un numero da %2 a %3, non \"%4\"")
                         .arg(chiave, localeItaliano().toString(minimo), localeItaliano().toString(massimo), valore));
    return n;
}

bool siNo(int riga, const QString &chiave, const QString &valore)
{
    // Only "si", "sì" and "no" are accepted, in any case; "yes" is an error.
    const QString v = valore.toLower();
    if (v == QLatin1String("si") || v == QLatin1String("sì"))
        return true;
    if (v == QLatin1String("no"))
        return false;
    errore(riga, QStringLiteral("%1 vale si oppure no, non \"%2\"").arg(chiave, valore));
}

void pagina(LayoutReport &l, int riga, const QString &chiave, const QString &valore)
{
    if (chiave == QLatin1String("orientamento")) {
        const QString v = valore.toLower();
        if (v != QLatin1String("verticale") && v != QLatin1String("orizzontale"))
            errore(riga, QStringLiteral("orientamento vale verticale oppure orizzontale, non \"%1\"").arg(valore));
        l.orizzontale = v == QLatin1String("orizzontale");
    } else if (chiave == QLatin1String("margini")) {
        l.margini = numero(riga, chiave, valore, 0, 50);
    } else if (chiave == QLatin1String("carattere")) {
        if (valore.isEmpty())
            errore(riga, QStringLiteral("carattere senza nome"));
        l.carattere = valore;
    } else if (chiave == QLatin1String("dimensione")) {
        l.dimensione = numero(riga, chiave, valore, 4, 30);
    } else if (chiave == QLatin1String("righe_massime")) {
        // A fractional value within 1 to 10 is truncated to a whole number of lines.
        l.righeMassime = static_cast<int>(numero(riga, chiave, valore, 1, 10));
    } else if (chiave == QLatin1String("righe_alterne")) {
        l.righeAlterne = siNo(riga, chiave, valore);
    } else {
        errore(riga, QStringLiteral("chiave sconosciuta nella sezione [pagina]: %1").arg(chiave));
    }
}

void titolo(LayoutReport &l, int riga, const QString &chiave, const QString &valore)
{
    if (chiave == QLatin1String("testo"))
        l.titolo = valore;
    else if (chiave == QLatin1String("dimensione"))
        l.dimensioneTitolo = numero(riga, chiave, valore, 4, 40);
    else
        errore(riga, QStringLiteral("chiave sconosciuta nella sezione [titolo]: %1").arg(chiave));
}

// One helper serves both the header and the footer; sezione is used only in the error message.
void bordo(QString &sinistra, QString &destra, const QString &sezione, int riga, const QString &chiave,
           const QString &valore)
{
    if (chiave == QLatin1String("sinistra"))
        sinistra = valore;
    else if (chiave == QLatin1String("destra"))
        destra = valore;
    else
        errore(riga, QStringLiteral("chiave sconosciuta nella sezione [%1]: %2").arg(sezione, chiave));
}

void colonna(LayoutReport &l, int riga, const QString &chiave, const QString &valore)
{
    QString campo;
    // The key is matched case-insensitively and stored with the spelling of ColonneVelmReport.
    for (const QString &c : ColonneVelmReport())
        if (c.compare(chiave, Qt::CaseInsensitive) == 0)
            campo = c;
    if (campo.isEmpty())
        errore(riga, QStringLiteral("%1 non è una colonna della stampa (colonne: %2)")
                         .arg(chiave, ColonneVelmReport().join(QLatin1Char(' '))));
    // The duplicate check runs on the normalised name, so "Nome" and "NOME" are the same column.
    for (const ColonnaReport &c : l.colonne)
        if (c.campo == campo)
            errore(riga, QStringLiteral("la colonna %1 compare due volte").arg(campo));
    // For example, "NOMINATIVO = Nominativo | 2 | a_capo, destra" gives the caption "Nominativo",
    // weight 2, wrapping and right alignment. A caption cannot contain '|'.
    const QStringList parti = valore.split(QLatin1Char('|'));
    if (parti.size() < 2 || parti.size() > 3)
        errore(riga, QStringLiteral("una colonna si scrive CAMPO = didascalia | larghezza [| opzioni]"));
    ColonnaReport c;
    c.campo = campo;
    c.didascalia = parti.at(0).trimmed();
    c.peso = numero(riga, QStringLiteral("la larghezza"), parti.at(1).trimmed(), 0.1, 1000);
    if (parti.size() == 3) {
        // Empty options between commas are skipped. When both destra and centro are given, the
        // later one sets the alignment.
        for (const QString &o : parti.at(2).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString opzione = o.trimmed().toLower();
            if (opzione == QLatin1String("a_capo"))
                c.aCapo = true;
            else if (opzione == QLatin1String("nascondi_se_vuota"))
                c.nascondiSeVuota = true;
            else if (opzione == QLatin1String("destra"))
                c.allineamento = Qt::AlignRight;
            else if (opzione == QLatin1String("centro"))
                c.allineamento = Qt::AlignHCenter;
            else if (!opzione.isEmpty())
                errore(riga, QStringLiteral("opzione sconosciuta: %1 (opzioni: a_capo, nascondi_se_vuota, destra, centro)")
                                 .arg(o.trimmed()));
        }
    }
    // Columns keep the order of their lines in the file.
    l.colonne.append(c);
}

} // namespace

EsitoLayout LayoutDaTesto(const QString &testo, const QString &nomeFile)
{
    EsitoLayout esito;
    LayoutReport l;
    QString sezione;
    bool colonneViste = false;
    // Lines end at '\n'; a trailing '\r' goes with the trimming.
    const QStringList righe = testo.split(QLatin1Char('\n'));
    try {
        for (int i = 0; i < righe.size(); ++i) {
            const int n = i + 1;
            QString r = righe.at(i).trimmed();
            // A byte-order mark is removed only from the first line.
            if (i == 0 && r.startsWith(QChar(0xFEFF)))
                r = r.mid(1).trimmed();
            // Comments take whole lines: in "a = b # x" the value is "b # x".
            if (r.isEmpty() || r.startsWith(QLatin1Char('#')) || r.startsWith(QLatin1Char(';')))
                continue;
            if (r.startsWith(QLatin1Char('['))) {
                if (!r.endsWith(QLatin1Char(']')))
                    errore(n, QStringLiteral("sezione senza ']': %1").arg(r));
                // Section names are trimmed and case-insensitive, so "[ Pagina ]" is [pagina].
                sezione = r.mid(1, r.size() - 2).trimmed().toLower();
                static const QStringList note = {QStringLiteral("pagina"), QStringLiteral("titolo"),
                                                 QStringLiteral("intestazione"), QStringLiteral("piede"),
                                                 QStringLiteral("colonne")};
                if (!note.contains(sezione))
                    errore(n, QStringLiteral("sezione sconosciuta: [%1] (sezioni: [pagina] [titolo] [intestazione] "
                                             "[piede] [colonne])")
                                  .arg(sezione));
                // A [colonne] header with no lines after it is still caught below by the
                // empty-list check.
                colonneViste = colonneViste || sezione == QLatin1String("colonne");
                continue;
            }
            // Only the first '=' splits the line, so a value may contain '='. A result of -1 means
            // no '='; 0 means an empty key.
            const qsizetype uguale = r.indexOf(QLatin1Char('='));
            if (uguale <= 0)
                errore(n, QStringLiteral("attesa una riga chiave = valore: %1").arg(r));
            if (sezione.isEmpty())
                errore(n, QStringLiteral("riga fuori da ogni sezione: %1").arg(r));
            // Keys are lower-cased for every section except [colonne], whose helper matches
            // case-insensitively itself.
            const QString chiave = r.left(uguale).trimmed();
            const QString valore = r.mid(uguale + 1).trimmed();
            if (sezione == QLatin1String("pagina"))
                pagina(l, n, chiave.toLower(), valore);
            else if (sezione == QLatin1String("titolo"))
                titolo(l, n, chiave.toLower(), valore);
            else if (sezione == QLatin1String("intestazione"))
                bordo(l.intestazioneSinistra, l.intestazioneDestra, sezione, n, chiave.toLower(), valore);
            else if (sezione == QLatin1String("piede"))
                bordo(l.piedeSinistra, l.piedeDestra, sezione, n, chiave.toLower(), valore);
            else
                colonna(l, n, chiave, valore);
        }
        // riga 0: the message names no line.
        if (!colonneViste || l.colonne.isEmpty())
            errore(0, QStringLiteral("manca la sezione [colonne] con almeno una colonna"));
    } catch (const Errore &e) {
        // For example: "Il file di stampa x non è valido (riga 4):" followed by a line break and
        // the reason with a final period.
        esito.errore = QStringLiteral("Il file di stampa %1 non è valido").arg(nomeFile)
            + (e.riga > 0 ? QStringLiteral(" (riga %1)").arg(e.riga) : QString()) + QStringLiteral(":\r") + e.motivo
            + QLatin1Char('.');
        return esito;
    }
    // On an error the layout stays default and valido stays false.
    esito.valido = true;
    esito.layout = l;
    return esito;
}

EsitoLayout LeggiLayoutReport(const QString &percorso)
{
    // Only a regular file of bounded size: a pipe or a device in its place never blocks a print.
    const FileLetto file = LeggiFileIngresso(percorso, LimiteFileLayout);
    if (!file.ok()) {
        EsitoLayout esito;
        // A missing file gets its own message with the file's name and its native path; any other
        // refusal uses the reader's text.
        esito.errore = file.motivo == MotivoRifiuto::Mancante
                           ? QStringLiteral("Non trovo il file di stampa %1:\r%2.")
                                 .arg(QFileInfo(percorso).fileName(), QDir::toNativeSeparators(percorso))
                           : file.errore;
        return esito;
    }
    // The content is decoded as UTF-8; only the file name, not the path, goes into the messages.
    return LayoutDaTesto(QString::fromUtf8(file.dati), QFileInfo(percorso).fileName());
}

} // namespace vel

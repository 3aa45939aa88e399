/*
 * Runs poppler's pdftotext, found on the PATH, and parses what it prints: plain text split into
 * pages at form feeds, or the -bbox HTML read page by page into words with their boxes. A failed
 * or timed-out run gives empty text, and so no pages.
 */
#include "support/Pdf.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace vel::test {
namespace {

QString pdftotext() { return QStandardPaths::findExecutable(QStringLiteral("pdftotext")); }

QString esegui(const QStringList &argomenti)
{
    QProcess p;
    p.start(pdftotext(), argomenti);
    // Each run is bounded by the 60000 ms wait; a non-zero exit code is treated like a timeout.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString entita(QString t)
{
    // &amp; is replaced last, so &amp;lt; ends as &lt; and not as <.
    return t.replace(QLatin1String("&apos;"), QLatin1String("'"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
}

} // namespace

bool PdfLeggibile() { return !pdftotext().isEmpty(); }

QStringList PagineDelPdf(const QString &percorso)
{
    QStringList pagine = esegui({QStringLiteral("-layout"), percorso, QStringLiteral("-")}).split(QLatin1Char('\f'));
    // A trailing form feed leaves an empty last piece, which is dropped here; an empty output
    // splits into one empty piece, so it yields no pages.
    if (!pagine.isEmpty() && pagine.last().trimmed().isEmpty())
        pagine.removeLast();
    return pagine;
}

QRectF PaginaPdf::riquadro(const QString &parola) const
{
    for (const ParolaPdf &p : parole)
        if (p.testo == parola)
            return p.riquadro;
    return {};
}

QVector<PaginaPdf> ParoleDelPdf(const QString &percorso)
{
    const QString html = esegui({QStringLiteral("-bbox"), percorso, QStringLiteral("-")});
    static const QRegularExpression pagina(QStringLiteral(R"x(<page width="([\d.]+)" height="([\d.]+)">)x"));
    static const QRegularExpression parola(QStringLiteral(
        R"x(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)x"));
    QVector<PaginaPdf> pagine;
    // mid(1) drops the text before the first page tag; split removes the tag text, so it is put
    // back here for the page pattern to match.
    for (const QString &pezzo : html.split(QStringLiteral("<page "), Qt::SkipEmptyParts).mid(1)) {
        const QRegularExpressionMatch m = pagina.match(QStringLiteral("<page ") + pezzo);
        if (!m.hasMatch())
            continue;
        PaginaPdf p;
        p.larghezza = m.captured(1).toDouble();
        p.altezza = m.captured(2).toDouble();
        for (auto i = parola.globalMatch(pezzo); i.hasNext();) {
            const QRegularExpressionMatch w = i.next();
            // Each box runs from the corner (xMin, yMin) to the corner (xMax, yMax); entities in
            // the word are turned back into characters.
            p.parole.append({entita(w.captured(5)), QRectF(QPointF(w.captured(1).toDouble(), w.captured(2).toDouble()),
                                                          QPointF(w.captured(3).toDouble(), w.captured(4).toDouble()))});
        }
        pagine.append(p);
    }
    return pagine;
}

} // namespace vel::test

#pragma once
// The texts of a PDF file as poppler's pdftotext reads them: what the tests of printed output
// compare. Without pdftotext installed the callers skip their checks.
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>

namespace vel::test {

// Whether pdftotext can be run.
bool PdfLeggibile();

// The text of each page, in reading order.
QStringList PagineDelPdf(const QString &percorso);

// The words of a page with their boxes, in points from the page's top-left corner.
struct ParolaPdf {
    QString testo;
    QRectF riquadro;
};
struct PaginaPdf {
    double larghezza = 0, altezza = 0;   // points
    QVector<ParolaPdf> parole;
    // The first word with that text (an empty box when there is none).
    QRectF riquadro(const QString &parola) const;
};
QVector<PaginaPdf> ParoleDelPdf(const QString &percorso);

} // namespace vel::test

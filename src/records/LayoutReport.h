#pragma once
// The layout of the printed lists, read from the text file velmreport.rpt in the program folder
// at every print: page, title, page header and footer, and the columns with their captions and
// widths. The file documents itself (resources/velmreport.rpt).
#include <QString>
#include <QVector>
#include <Qt>

namespace vel {

// The layout file's name in the program folder.
inline const QString FileLayoutReport = QStringLiteral("velmreport.rpt");
// Its largest size: a layout is a few kilobytes of text.
inline constexpr qint64 LimiteFileLayout = 1024 * 1024;

struct ColonnaReport {
    QString campo;            // a column of VelmReport
    QString didascalia;       // caption in the column header
    double peso = 1;          // share of the printable width
    bool aCapo = false;       // long texts wrap (up to righeMassime lines); otherwise cut with "..."
    bool nascondiSeVuota = false;   // left out when every row has it empty
    Qt::Alignment allineamento = Qt::AlignLeft;
};

struct LayoutReport {
    // [pagina]
    bool orizzontale = true;
    double margini = 12;      // millimetres
    QString carattere = QStringLiteral("DejaVu Sans");
    double dimensione = 8;    // points
    int righeMassime = 3;
    bool righeAlterne = true;
    // [titolo]
    QString titolo = QStringLiteral("{titolo}");
    double dimensioneTitolo = 12;
    // [intestazione] and [piede]: left and right texts
    QString intestazioneSinistra, intestazioneDestra, piedeSinistra, piedeDestra;
    // [colonne], in their order
    QVector<ColonnaReport> colonne;
};

struct EsitoLayout {
    bool valido = false;
    LayoutReport layout;
    QString errore;   // Italian, for the user: what is wrong and on which line
};

// Reads the layout file; a missing or broken file, or one that is not a regular file of at
// most LimiteFileLayout bytes (a named pipe, a device), gives errore.
EsitoLayout LeggiLayoutReport(const QString &percorso);
// The same from the file's text (nomeFile names it in the messages).
EsitoLayout LayoutDaTesto(const QString &testo, const QString &nomeFile = FileLayoutReport);

} // namespace vel

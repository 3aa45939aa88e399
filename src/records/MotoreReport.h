#pragma once
// The report engine: the staged rows (StagingReport.h) drawn by the layout (LayoutReport.h) on
// any paged device: a printer, the pages of a preview, a PDF file.
//
// The columns share the printable width in proportion to their widths, so A4 and Letter,
// portrait and landscape all fit. A text longer than its column is cut with "..." or, for a
// column that wraps, carried over a few lines; nothing is drawn over the next column. Every
// page repeats the page header, the title and the column captions, and ends with the footer.
#include <QFont>
#include <QPageSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

namespace vel {

// Every print is laid out at this resolution and drawn scaled to the device's, with fonts sized
// in its pixels: a preview on a screen-resolution printer, the printer and a PDF file break and
// cut the texts at the same places.
inline constexpr double DpiStampa = 1200;
// A font of that many points at DpiStampa (pixel-sized, unhinted).
QFont CarattereStampa(const QString &famiglia, double punti, bool grassetto = false);
// The lines a text takes in a width, broken between words (inside a word only when it is wider
// than the line); with massimo > 0 at most that many, the last one taking the rest cut with "...".
QStringList RigheACapo(const QString &testo, const QFont &font, double larghezza, int massimo = 0);
// Begins painting the device in units of DpiStampa; the device's size in those units (empty
// when it cannot be painted on).
QSizeF IniziaStampa(QPainter &p, QPaintDevice &dispositivo);

struct LayoutReport;
struct DatiReport;

// Orientation and margins of the device from the layout (before painting).
void ImpostaPaginaReport(QPagedPaintDevice &dispositivo, const LayoutReport &layout);
// Draws the report; returns the number of pages (0 when the device cannot be painted on).
int DisegnaReport(QPagedPaintDevice &dispositivo, const LayoutReport &layout, const DatiReport &dati);
// The texts of the page header and footer with their fields filled in: {titolo}, {data} (print
// date dd/mm/yyyy), {ora} (print time hh:mm), {pagina}, {pagine}, {righe}.
QString TestoReport(const QString &modello, const DatiReport &dati, int pagina, int pagine);

// The report as a PDF file, on pages of that size; false with the reason.
bool ScriviReportPdf(const QString &percorso, const LayoutReport &layout, const DatiReport &dati,
                     const QPageSize &pagina = QPageSize(QPageSize::A4), QString *errore = nullptr);

// A file that can be written (created, or replaced): false with the reason.
bool FileScrivibile(const QString &percorso, QString *errore = nullptr);

} // namespace vel

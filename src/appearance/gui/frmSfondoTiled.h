#pragma once
// The background window: it lies under every other window of the main window's workspace,
// covering it with copies of the current background tile (ParSfondo) and the decorative
// pictures.
#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QWidget>

class QLabel;
class QMdiSubWindow;
class QPainter;

namespace vel::gui {

// Covers the area with copies of the picture, row by row from its top left corner (a
// picture larger than the area is drawn once, cut). A missing or empty picture fills the
// area with the plain colour instead.
void Tile(QPainter &p, const QPixmap &immagine, const QRect &area, const QColor &tinta = QColor(212, 218, 226));

// The band of the background: its picture repeated across its whole width.
class Fascia : public QWidget {
public:
    explicit Fascia(QWidget *genitore);
    void impostaImmagine(const QPixmap &immagine);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QPixmap m_immagine;
};

class frmSfondoTiled : public QWidget {
    Q_OBJECT
public:
    explicit frmSfondoTiled(QWidget *workspace);
    ~frmSfondoTiled() override;

    // The instance on screen, if any.
    static frmSfondoTiled *istanza();

    // Paints tile indice over the window (the repaint always shows ParSfondo).
    void RidisegnaSfondo(int indice);
    // Places the decorative pictures for the window's size.
    void Form_Resize();
    // The tile the last paint used (-1: none, a plain colour).
    int sfondoDipinto() const { return m_dipinto; }

    QWidget *Image1 = nullptr;          // the band
    QLabel *Image2 = nullptr, *Image3 = nullptr, *Image4 = nullptr, *Image5 = nullptr;   // corners

protected:
    void paintEvent(QPaintEvent *e) override;   // Form_Paint
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *oggetto, QEvent *e) override;

private:
    int m_dipinto = -1;
};

// ---- what the main window and the other windows call --------------------------------------

int NumeroSfondiTiled();
// Shows the background window in the main window's workspace (created on first call).
void MostraSfondoTiled();
// Repaints the background with ParSfondo.
void RidisegnaSfondo();
// The background window takes that size (twips).
void AdattaSfondo(QSize twips);
// THE call for every child window that opens or changes size: the background window goes
// back under all the others. Harmless when there is no background window.
void SfondoInFondo();

// A child window of the main window's workspace showing `finestra` (a top-level window when
// there is no main window), placed inside the workspace as far as it fits. Fixed: the window
// keeps the size of its content and offers no maximize or minimize button; otherwise it takes
// the outer size `dimensione` when one is given.
QMdiSubWindow *ApriInWorkspace(QWidget *finestra, bool fissa, QSize dimensione = QSize());
// An open window brought back to the front (restored if minimized).
void PortaDavanti(QWidget *finestra);
// Closes the window, with the child window that holds it in the workspace.
void ChiudiFinestra(QWidget *finestra);

} // namespace vel::gui

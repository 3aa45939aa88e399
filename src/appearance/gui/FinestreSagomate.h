#pragma once
// Windows with the outline of their picture: the moving logo, the badge in the bottom right
// corner of the main window, and (through the same class) the about window.
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <memory>
#include <optional>

#include "appearance/DIBSection.h"

namespace vel::gui {

class FinestraPrincipale;

// A shape built from a picture and the windows it is applied to.
class cDIBSectionRegion {
public:
    cDIBSectionRegion() = default;
    ~cDIBSectionRegion() { Destroy(); }
    cDIBSectionRegion(const cDIBSectionRegion &) = delete;
    cDIBSectionRegion &operator=(const cDIBSectionRegion &) = delete;

    // Destroy, then the shape of the picture without its pixels of the transparent colour
    // (0x00BBGGRR, 0 = black). An empty picture gives no shape.
    void Create(const cDIBSection &dib, quint32 coloreTrasparente = 0);
    // true: the window joins the list (once) and takes the shape; false: the window loses any
    // shape and leaves the list.
    void Applied(QWidget *finestra, bool stato);
    bool Applied(QWidget *finestra) const;
    // Takes the shape off every listed window, empties the list, forgets the shape.
    void Destroy();

    bool haForma() const { return m_forma.has_value(); }
    QRegion forma() const { return m_forma.value_or(QRegion()); }
    int numeroFinestre() const { return static_cast<int>(m_finestre.size()); }

private:
    std::optional<QRegion> m_forma;
    QList<QPointer<QWidget>> m_finestre;
};

// The start of a shaped window: a pixel copy of the picture, the window's shape object (made
// when it has none) built with black as the transparent colour, and applied to the window.
void CaricaSagoma(QWidget *finestra, const QPixmap &immagine, std::unique_ptr<cDIBSectionRegion> &regione);

// A window shaped and painted by the picture of its picBackground.
class FinestraSagomata : public QWidget {
    Q_OBJECT
public:
    FinestraSagomata(const QPixmap &immagine, QWidget *genitore, Qt::WindowFlags tipo = {});
    ~FinestraSagomata() override;

    // Pixel copy of the picture, shape (black cut away), applied to itself, picture as face.
    void Form_Load();
    QPixmap picBackground() const { return m_picBackground; }
    const cDIBSectionRegion *regione() const { return m_regione.get(); }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QPixmap m_picBackground;
    QPixmap m_faccia;
    std::unique_ptr<cDIBSectionRegion> m_regione;
};

// The logo sliding down the workspace (moved by the main window's animation).
class frmLogo : public FinestraSagomata {
    Q_OBJECT
public:
    explicit frmLogo(QWidget *workspace);

protected:
    bool eventFilter(QObject *oggetto, QEvent *e) override;   // stays centred across
};

// The badge in the workspace's bottom right corner.
class frmI0QQQ : public FinestraSagomata {
    Q_OBJECT
public:
    explicit frmI0QQQ(QWidget *workspace);

protected:
    bool eventFilter(QObject *oggetto, QEvent *e) override;   // keeps to the corner
};

// Created for the main window's load: loaded, sized to the picture, not yet placed or shown.
QWidget *CreaLogo(FinestraPrincipale *principale);
QWidget *CreaI0QQQ(FinestraPrincipale *principale);

} // namespace vel::gui

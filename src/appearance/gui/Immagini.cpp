/*
 * Keeps one lazily created store of program-drawn pictures. The constructor draws the splash and
 * the menu backgrounds at once and sets up null slots for tiles and decorations. pigra fills those
 * slots with a drawing on first request and returns the cached pixmap afterwards.
 */
#include "appearance/gui/Immagini.h"

#include <QGuiApplication>
#include <functional>

#include "appearance/Sfondi.h"

namespace vel::gui {

Immagini &Immagini::istanza()
{
    static Immagini negozio;
    return negozio;
}

Immagini::Immagini()
{
    // Density never goes below 1.0, and is 1.0 when no GUI application exists yet.
    m_densita = qGuiApp ? qMax<qreal>(1.0, qGuiApp->devicePixelRatio()) : 1.0;
    m_splash = disegnaSplash(m_densita);
    for (int i = 1; i <= NumeroSfondi; ++i)
        m_sfondi.append(disegnaSfondo(i, m_densita));
    // The slot count is vel::NumeroSfondi, separate from the class's own NumeroSfondi used for the
    // menu backgrounds above.
    m_sfondiTiled.resize(vel::NumeroSfondi);
    m_decorazioni.resize(5);
    riempiIcone16(m_icone16, m_densita);
}

QPixmap Immagini::picBackground(int n) const
{
    if (n < 1 || n > m_sfondi.size())
        return QPixmap();
    // 1-based: n = 1 returns m_sfondi[0].
    return m_sfondi.at(n - 1);
}

ImageList &Immagini::ImageList1()
{
    if (m_imageList1.count() == 0)
        for (int i = 0; i < vel::NumeroSfondi; ++i)
            m_imageList1.aggiungi(disegnaMiniatura(i, m_densita));
    return m_imageList1;
}

namespace {
// Drawn the first time it is asked for.
QPixmap pigra(QPixmap &p, const std::function<QPixmap()> &disegna)
{
    // A null pixmap marks "not drawn"; a drawing that returns null is retried on every request.
    if (p.isNull())
        p = disegna();
    return p;
}
} // namespace

QPixmap Immagini::sfondoTiled(int indice)
{
    if (indice < 0 || indice >= m_sfondiTiled.size())
        return QPixmap();
    return pigra(m_sfondiTiled[indice], [&] { return disegnaSfondoTiled(indice, m_densita); });
}

QPixmap Immagini::decorazione(int numero)
{
    if (numero < 1 || numero > m_decorazioni.size())
        return QPixmap();
    return pigra(m_decorazioni[numero - 1], [&] { return disegnaDecorazione(numero, m_densita); });
}

QPixmap Immagini::picLogo() { return pigra(m_logo, [&] { return disegnaLogo(m_densita); }); }
QPixmap Immagini::picI0QQQ() { return pigra(m_i0qqq, [&] { return disegnaI0QQQ(m_densita); }); }
QPixmap Immagini::picInformazioni() { return pigra(m_informazioni, [&] { return disegnaSfondoInformazioni(m_densita); }); }
QPixmap Immagini::icona32() { return pigra(m_icona32, [&] { return disegnaIcona(32, m_densita); }); }

QIcon Immagini::iconaProgramma()
{
    QIcon icona;
    // Drawn anew at density 1.0 on each call, one pixmap per side length.
    for (int lato : {16, 24, 32, 48, 64})
        icona.addPixmap(disegnaIcona(lato, 1.0));
    return icona;
}

} // namespace vel::gui

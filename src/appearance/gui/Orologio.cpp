/*
 * Provides the clock window, the time-zone menu that opens it, and a single calendar window, all
 * placed in the MDI workspace. OrologioAnalogico repaints on a 250 ms timer and reads the time
 * from one process-wide replaceable source, adesso, combined with its own whole-hour offset;
 * Orologio wraps it, starts it and keeps its frame square. Menulook builds the zone menu once, and
 * MostraFusiOrari opens a clock only when FusoScelto has turned true while the menu ran. The
 * calendar is tracked by the guarded pointer g_calendario, so MostraCalendario either creates it
 * or resizes the existing one.
 */
#include "appearance/gui/Orologio.h"

#include <QCalendarWidget>
#include <QCursor>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTimer>
#include <QtMath>
#include <cmath>

#include "appearance/FusiOrari.h"
#include "appearance/gui/frmSfondoTiled.h"
#include "platform/gui/FinestraPrincipale.h"
#include "platform/Formato.h"
#include "platform/gui/AreaFinestre.h"
#include "startup/Modulo1.h"

namespace vel::gui {

namespace {

// Shared by every clock: replacing it through impostaOrologioDiSistema changes what all of them
// show, which lets a fixed time be injected.
std::function<QDateTime()> &adesso()
{
    static std::function<QDateTime()> f = [] { return QDateTime::currentDateTimeUtc(); };
    return f;
}

QWidget *cornice(QWidget *finestra)
{
    // Inside an MDI subwindow the frame is what gets resized and minimised, so callers act on it;
    // otherwise the widget itself is returned.
    if (auto *sotto = qobject_cast<QMdiSubWindow *>(finestra->parentWidget()))
        return sotto;
    return finestra;
}

QPointer<frmCalendario> g_calendario;

} // namespace

// ---- the analog clock ----------------------------------------------------------------------------

OrologioAnalogico::OrologioAnalogico(QWidget *genitore) : QWidget(genitore)
{
    setObjectName(QStringLiteral("Clock1"));
    m_battito = new QTimer(this);
    // Four repaints a second; the timer is only created here and runs once impostaInMoto(true) is
    // called.
    m_battito->setInterval(250);
    connect(m_battito, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

void OrologioAnalogico::impostaOrologioDiSistema(std::function<QDateTime()> f)
{
    // An empty function restores the current UTC time rather than leaving the source uncallable.
    adesso() = f ? std::move(f) : [] { return QDateTime::currentDateTimeUtc(); };
}

void OrologioAnalogico::impostaFusoOrario(int ore)
{
    m_fuso = ore;
    update();
}

void OrologioAnalogico::impostaZonaFusoOrario(const QString &nome)
{
    m_zona = nome;
    update();
    // The Orologio window listens to this signal to retitle itself with the zone name.
    emit zonaCambiata();
}

void OrologioAnalogico::impostaInMoto(bool acceso)
{
    if (acceso)
        m_battito->start();
    else
        m_battito->stop();
}

bool OrologioAnalogico::inMoto() const
{
    return m_battito->isActive();
}

void OrologioAnalogico::impostaDigitale(bool acceso)
{
    m_digitale = acceso;
    update();
}

QTime OrologioAnalogico::ora() const
{
    return OraDelFuso(adesso()(), m_fuso);
}

void OrologioAnalogico::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const qreal lato = qMin(width(), height());
    // Below 20 pixels on the short side nothing is painted at all.
    if (lato < 20)
        return;
    // Behind the face, the window's own colour.
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.translate(width() / 2.0, height() / 2.0);
    // After centring and scaling, the short side spans logical −100..100: a 300×200 widget gives
    // scale 1, a 400×400 one scale 2; all sizes below are in these units.
    p.scale(lato / 200.0, lato / 200.0);

    // face
    QRadialGradient vetro(QPointF(-30, -40), 150);
    vetro.setColorAt(0, QColor(255, 253, 246));
    vetro.setColorAt(1, QColor(232, 226, 210));
    p.setPen(QPen(coloreBordo, 6));
    p.setBrush(vetro);
    p.drawEllipse(QPointF(0, 0), 94, 94);
    p.setPen(QPen(coloreBordo.lighter(160), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(0, 0), 89, 89);

    // ticks and numbers
    for (int i = 0; i < 60; ++i) {
        p.save();
        p.rotate(i * 6);
        // Every fifth of the 60 marks is an hour mark, 12 units long against 5 for the rest.
        if (i % 5 == 0) {
            p.setPen(QPen(QColor(30, 36, 60), 3, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(QPointF(0, -86), QPointF(0, -74));
        } else {
            p.setPen(QPen(QColor(90, 96, 120), 1.2, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(QPointF(0, -86), QPointF(0, -81));
        }
        p.restore();
    }
    QFont numeri(QStringLiteral("DejaVu Sans"));
    numeri.setPixelSize(15);
    numeri.setBold(true);
    p.setFont(numeri);
    p.setPen(QColor(30, 36, 60));
    for (int h = 1; h <= 12; ++h) {
        const qreal a = qDegreesToRadians(h * 30.0);
        // Clockwise from twelve with y pointing down: h = 3 gives a = π/2 and centre (62, 0), h =
        // 12 gives (0, −62).
        const QPointF c(62 * std::sin(a), -62 * std::cos(a));
        p.drawText(QRectF(c.x() - 14, c.y() - 10, 28, 20), Qt::AlignCenter, QString::number(h));
    }

    const QTime t = ora();
    // the zone's offset and the digital time
    QFont piccolo(QStringLiteral("DejaVu Sans"));
    piccolo.setPixelSize(10);
    p.setFont(piccolo);
    p.setPen(QColor(90, 96, 120));
    // A sign is added only for positive offsets, since negatives carry their own: 3 gives "GMT
    // +3", −5 gives "GMT -5", 0 plain "GMT".
    const QString gmt = m_fuso == 0 ? QStringLiteral("GMT") : QStringLiteral("GMT %1%2").arg(m_fuso > 0 ? "+" : "").arg(m_fuso);
    p.drawText(QRectF(-40, -40, 80, 14), Qt::AlignCenter, gmt);
    if (m_digitale) {
        const QRectF box(-32, 26, 64, 20);
        p.setPen(QPen(coloreBordo, 1));
        p.setBrush(digitaleSfondo);
        p.drawRoundedRect(box, 4, 4);
        QFont cifre(QStringLiteral("DejaVu Sans Mono"));
        cifre.setPixelSize(13);
        cifre.setBold(true);
        p.setFont(cifre);
        p.setPen(digitaleTesto);
        p.drawText(box, Qt::AlignCenter, t.toString(QStringLiteral("HH:mm:ss")));
    }

    // hands
    const Lancette l = AngoliLancette(t);
    auto lancetta = [&](double gradi, qreal lunghezza, qreal coda, qreal spessore, const QColor &colore) {
        p.save();
        p.rotate(gradi);
        QPainterPath path;
        // Each hand is a tapered shape from its tail below the centre to a point just past its
        // length, drawn pointing up before rotation.
        path.moveTo(-spessore / 2, coda);
        path.lineTo(-spessore * 0.3, -lunghezza);
        path.lineTo(0, -lunghezza - spessore * 0.6);
        path.lineTo(spessore * 0.3, -lunghezza);
        path.lineTo(spessore / 2, coda);
        path.closeSubpath();
        p.setPen(QPen(colore.darker(140), 0.8));
        p.setBrush(colore);
        p.drawPath(path);
        p.restore();
    };
    lancetta(l.ore, 48, 10, 7, QColor(36, 56, 104));
    lancetta(l.minuti, 72, 12, 5, QColor(48, 72, 130));
    p.save();
    p.rotate(l.secondi);
    p.setPen(QPen(QColor(196, 40, 40), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0, 18), QPointF(0, -80));
    p.restore();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(196, 40, 40));
    p.drawEllipse(QPointF(0, 0), 4.5, 4.5);
    p.setBrush(QColor(250, 240, 220));
    p.drawEllipse(QPointF(0, 0), 1.8, 1.8);
}

// ---- clock window ---------------------------------------------------------------------------------

Orologio::Orologio(QWidget *genitore) : QWidget(genitore)
{
    setObjectName(QStringLiteral("Orologio"));
    setAttribute(Qt::WA_DeleteOnClose);
    Clock1 = new OrologioAnalogico(this);
    // The title follows each zone change emitted by the analog clock.
    connect(Clock1, &OrologioAnalogico::zonaCambiata, this, [this] { setWindowTitle(Clock1->zonaFusoOrario()); });
    setMinimumSize(80, 80);
    Form_Load();
}

Orologio::~Orologio()
{
    Clock1->impostaInMoto(false);
}

void Orologio::Form_Load()
{
    Clock1->impostaInMoto(true);
    Clock1->impostaDigitale(true);
    setWindowTitle(Clock1->zonaFusoOrario());
}

void Orologio::Form_Resize()
{
    QWidget *f = cornice(this);
    // The guard stops recursion, because resizing the frame raises another resizeEvent that comes
    // back here. Minimised, maximised, hidden or already square windows are left alone.
    if (!m_inRidimensionamento && !f->isMinimized() && !f->isMaximized() && height() != width() && isVisible()) {
        // A square window: the height follows the inner width.
        m_inRidimensionamento = true;
        // The frame height grows by the inner width minus the inner height: a 300×250 frame with a
        // 280×230 inner area becomes 300×300, making the inner area 280×280 when the borders stay
        // constant.
        f->resize(f->width(), f->height() + width() - height());
        m_inRidimensionamento = false;
    }
    Clock1->setGeometry(0, 0, width(), height());
    SfondoInFondo();
}

void Orologio::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    Form_Resize();
}

// ---- zone menu ------------------------------------------------------------------------------------

Menulook &Menulook::istanza()
{
    static Menulook m;
    return m;
}

Menulook::Menulook()
{
    setObjectName(QStringLiteral("Menulook"));
    // Built once for the singleton; each action carries its index as data and calls GMTTime_Click
    // with it.
    m_menu = new QMenu(QStringLiteral("ZoneFuso"));
    m_menu->setObjectName(QStringLiteral("ZoneFuso"));
    for (int i = 0; i < NumeroFusi; ++i) {
        QAction *a = m_menu->addAction(DidascaliaFuso(i));
        a->setObjectName(QStringLiteral("GMTTime_%1").arg(i));
        a->setData(i);
        connect(a, &QAction::triggered, this, [this, i] { GMTTime_Click(i); });
        m_voci.append(a);
    }
}

QAction *Menulook::GMTTime(int indice) const
{
    return indice >= 0 && indice < m_voci.size() ? m_voci.at(indice) : nullptr;
}

void Menulook::GMTTime_Click(int indice)
{
    ScegliFuso(indice);
}

Orologio *ApriOrologio()
{
    auto *o = new Orologio();
    // a square: arranging the windows keeps its size
    ImpostaFormaFissa(o);
    ApriInWorkspace(o, false, QSize(daTwips(3500), daTwips(3500)));
    // The offset and zone come from the globals OffsetFuso and NomeFuso only after the window is
    // opened, then Form_Resize squares it.
    o->Clock1->impostaFusoOrario(OffsetFuso);
    o->Clock1->impostaZonaFusoOrario(NomeFuso);
    o->Form_Resize();
    return o;
}

void MostraFusiOrari()
{
    // Cleared before the menu runs, so a menu closed without a choice triggers no action and opens
    // no clock; exec blocks until the menu closes.
    FusoScelto = false;
    Menulook &m = Menulook::istanza();
    m.ZoneFuso()->exec(QCursor::pos());
    if (FusoScelto)
        ApriOrologio();
}

// ---- calendar -------------------------------------------------------------------------------------

frmCalendario::frmCalendario(QWidget *genitore) : QWidget(genitore)
{
    setObjectName(QStringLiteral("frmCalendario"));
    setAttribute(Qt::WA_DeleteOnClose);
    Calendar1 = new QCalendarWidget(this);
    Calendar1->setObjectName(QStringLiteral("Calendar1"));
    Calendar1->setLocale(localeItaliano());
    Calendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    Calendar1->setGridVisible(false);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &frmCalendario::Timer1_Timer);
    Form_Load();
}

frmCalendario::~frmCalendario()
{
    Timer1->stop();
    // Clearing the global keeps istanza and MostraCalendario from seeing this window once it is
    // being destroyed.
    if (g_calendario == this)
        g_calendario = nullptr;
}

frmCalendario *frmCalendario::istanza()
{
    return g_calendario;
}

void frmCalendario::Form_Load()
{
    Calendar1->setFirstDayOfWeek(Qt::Monday);
    Calendar1->setSelectedDate(QDate::currentDate());
    // Shows today's month, with today selected and weeks starting on Monday.
    Calendar1->setCurrentPage(QDate::currentDate().year(), QDate::currentDate().month());
    // From here on the title refreshes every second through Timer1_Timer.
    Timer1->start();
}

void frmCalendario::Timer1_Timer()
{
    setWindowTitle(DataOraComeTesto(QDateTime::currentDateTime()));
}

void frmCalendario::Form_Resize()
{
    Calendar1->setGeometry(0, 0, width(), height());
    SfondoInFondo();
}

void frmCalendario::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    Form_Resize();
}

void MostraCalendario()
{
    const QSize dimensione(daTwips(4700), daTwips(3200));
    if (!g_calendario) {
        g_calendario = new frmCalendario();
        // The calendar's own minimum size hint becomes the window's minimum, so the window can't
        // be made smaller than the calendar grid asks for.
        g_calendario->setMinimumSize(g_calendario->Calendar1->minimumSizeHint());
        ImpostaFormaFissa(g_calendario);
        ApriInWorkspace(g_calendario, false, dimensione);
    } else {
        QWidget *f = cornice(g_calendario);
        // An existing calendar is only resized back to the default size, never below its frame's
        // minimum size hint.
        f->resize(dimensione.expandedTo(f->minimumSizeHint()));
    }
    // Set at once so the title doesn't wait up to a second for the timer.
    g_calendario->setWindowTitle(DataOraComeTesto(QDateTime::currentDateTime()));
    PortaDavanti(g_calendario);
}

} // namespace vel::gui

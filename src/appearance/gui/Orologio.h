#pragma once
// The accessories of the status bar: the time-zone menu with its analog clocks, one window per
// chosen zone, and the calendar.
#include <QAction>
#include <QDateTime>
#include <QPointer>
#include <QVector>
#include <QWidget>
#include <functional>

class QCalendarWidget;
class QMenu;
class QTimer;

namespace vel::gui {

// An analog clock showing the time at a fixed offset from UTC, with a small digital display.
class OrologioAnalogico : public QWidget {
    Q_OBJECT
public:
    explicit OrologioAnalogico(QWidget *genitore = nullptr);

    void impostaFusoOrario(int ore);                     // fusoorario
    int fusoOrario() const { return m_fuso; }
    void impostaZonaFusoOrario(const QString &nome);     // zonafusoorario
    QString zonaFusoOrario() const { return m_zona; }
    // The two switches turned on at loading: the clock runs, the digital display shows.
    void impostaInMoto(bool acceso);
    bool inMoto() const;
    void impostaDigitale(bool acceso);
    bool digitale() const { return m_digitale; }
    QColor coloreBordo = QColor(36, 56, 104);            // bordercolor
    QColor digitaleSfondo = QColor(24, 36, 70);          // digitalbackcolor
    QColor digitaleTesto = QColor(170, 230, 190);        // digitalforecolor

    // The time the clock shows now.
    QTime ora() const;
    // Test seam: where the clock reads the current instant.
    static void impostaOrologioDiSistema(std::function<QDateTime()> adesso);

    QSize sizeHint() const override { return {200, 200}; }

signals:
    void zonaCambiata();    // the window takes the zone's name as its caption

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    int m_fuso = 0;
    QString m_zona;
    bool m_digitale = false;
    QTimer *m_battito = nullptr;
};

class Orologio : public QWidget {
    Q_OBJECT
public:
    explicit Orologio(QWidget *genitore = nullptr);
    ~Orologio() override;   // Form_Unload

    void Form_Load();
    void Form_Resize();
    OrologioAnalogico *Clock1 = nullptr;

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    bool m_inRidimensionamento = false;
};

// The window that is never shown and carries the menu of the zones.
class Menulook : public QObject {
    Q_OBJECT
public:
    static Menulook &istanza();
    QMenu *ZoneFuso() const { return m_menu; }
    QAction *GMTTime(int indice) const;      // 0..24
    void GMTTime_Click(int indice);

private:
    Menulook();
    QMenu *m_menu = nullptr;
    QVector<QAction *> m_voci;
};

// Status panel 4: the zone menu at the mouse, then a clock for the chosen zone.
void MostraFusiOrari();
// A new clock window for the zone chosen last (OffsetFuso, NomeFuso).
Orologio *ApriOrologio();

// ---- calendar ---------------------------------------------------------------------------------

class frmCalendario : public QWidget {
    Q_OBJECT
public:
    explicit frmCalendario(QWidget *genitore = nullptr);
    ~frmCalendario() override;   // Form_Terminate
    static frmCalendario *istanza();

    void Form_Load();
    void Form_Resize();
    void Timer1_Timer();
    QCalendarWidget *Calendar1 = nullptr;
    QTimer *Timer1 = nullptr;

protected:
    void resizeEvent(QResizeEvent *e) override;
};

// Status panel 3: the calendar (one window), titled with the date and time.
void MostraCalendario();

} // namespace vel::gui

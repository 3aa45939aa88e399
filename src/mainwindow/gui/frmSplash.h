#pragma once
#include <QPixmap>
#include <QWidget>

class QLabel;
class QPushButton;
class QTimer;

namespace vel::gui {

class frmSplash : public QWidget {
    Q_OBJECT
public:
    frmSplash();
    // false: another instance runs (the message has been shown)
    bool Form_Load();
    void PrintProduct();
    // Draws one text with its shadow trail; returns the number of copies drawn.
    int Print3DText(const QString &testo, int x, int y, int dimensione, const QString &font, int direzione, int profondita);

    QLabel *lblTitle = nullptr;
    QLabel *lblPlatform = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *Image2 = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Annulla = nullptr;
    QTimer *tmrSplash = nullptr;

public slots:
    void OK_Click();
    void Annulla_Click();
    void tmrSplash_Timer();

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QPixmap m_superficie;   // what the texts were printed on (kept like an auto-redraw surface)
};

// The program's entry: paths, splash, single instance, archive, title, parameters.
// archivioIndicato: the command line's --archivio (empty: the setting, the data folder, the
// program folder, in that order). A read-only program folder's archive is copied to the data
// folder first; with no archive anywhere the user is asked whether to create the demo archive.
// Returns -1 when the program goes on (the event loop must run), else the exit status.
int Main(const QString &cartellaProgramma, const QString &archivioIndicato = QString());

} // namespace vel::gui

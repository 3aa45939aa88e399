#pragma once
// The statistics window: a title with the number of OM in the archive and one row per main
// statistic (description, number, percentage of the archive and a bar of that length).
#include <QLabel>
#include <QPixmap>
#include <QPoint>
#include <QWidget>
#include <vector>

#include "stats/Statistiche.h"

class QPushButton;
class QScrollArea;

namespace vel::gui {

class BarraPercentuale;

// Opens a statistics window in the main window's area and fills it, not modal.
void MostraStatistiche();

class frmStatistiche : public QWidget {
    Q_OBJECT
public:
    explicit frmStatistiche(QWidget *parent = nullptr);

    // Builds the rows and fills them under the wait window, the rows appearing one by one;
    // then shows OK. Once per opening.
    void Calcola();

    QLabel *SSPanel1 = nullptr;
    QPushButton *OK = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *Image2 = nullptr;
    QScrollArea *Righe = nullptr;          // the rows; scrolls when they do not fit
    std::vector<QLabel *> lblStatDesc, lblStatNum, lblStatPerc;
    std::vector<BarraPercentuale *> barStat;
    int UltimaRiga = -1;
    qint32 TotaleNominativi = 0;

protected:
    void resizeEvent(QResizeEvent *e) override;       // layout only
    void paintEvent(QPaintEvent *e) override;         // the tiled background
    void mousePressEvent(QMouseEvent *e) override;    // dragged by its body
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    void CreaRighe(int righe);
    void CalcolaStatistiche(const std::vector<QueryStatistica> &statistiche);
    void OK_Click();
    void mostraRiga(int indice, const VoceStatistica &voce);

    QWidget *m_contenitore = nullptr;
    QPixmap m_picture1;
    bool m_calcolata = false;
    bool m_trascina = false;
    QPoint m_presa;
};

} // namespace vel::gui

#pragma once
// Particular statistics: a pick list of the stored statistics above the main ones; the chosen
// one's result in a grid, with a bar chart of its first rows beside it and an export to CSV.
#include <QStringList>
#include <QVariantList>
#include <QWidget>
#include <memory>

class QPushButton;
class QTableView;

namespace vel {
class ModelloRecordset;
class Recordset;
class SorgenteDati;
} // namespace vel

namespace vel::gui {

class GraficoBarre;
class MultiControl;

// Opens a new window (several may be open together) and brings it to normal size. With no
// particular statistic in the archive it says so and opens nothing.
void MostraStatisticheCuriose();

class frmStatistichePart : public QWidget {
    Q_OBJECT
public:
    explicit frmStatistichePart(QWidget *parent = nullptr);
    ~frmStatistichePart() override;

    // Reads the list; false when there is none (the window is then of no use).
    bool RiempiCombo();
    // Back to normal size after being shown minimised.
    void Inizializza();
    // Writes the grid's result as CSV; false (after a message) when the file cannot be written.
    bool EsportaCsv(const QString &percorso);

    MultiControl *ctlMultiControl1 = nullptr;
    QTableView *DBGrid1 = nullptr;
    GraficoBarre *Grafico = nullptr;
    QPushButton *cmdEsporta = nullptr;
    QVariantList TestiQry;
    QStringList DescrizioniQry;
    QString UltimaScelta;
    std::shared_ptr<Recordset> rsStatistica;

    // Heights of the window, twips: the pick list alone, and with the grid.
    static constexpr int AltezzaChiusa = 976;
    static constexpr int AltezzaAperta = 5790;

protected:
    void resizeEvent(QResizeEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    void Scelta();            // selection event of ctlMultiControl1
    void ImpostaColonne();
    void impostaAltezza(int twips);
    void cmdEsporta_Click();

    std::shared_ptr<SorgenteDati> m_data1;
    ModelloRecordset *m_modello = nullptr;
    bool m_ripristino = false;
};

} // namespace vel::gui

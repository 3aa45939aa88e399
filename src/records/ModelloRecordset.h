#pragma once
// Table model over a data control's recordset. Rows are read when the view asks for them (one
// row at a time, by its id), so a result of a million rows opens at once and never sits in
// memory. Read-only; the view follows writes announced by the data control.
#include <QAbstractTableModel>
#include <memory>

#include "archive/SorgenteDati.h"

namespace vel {

class ModelloRecordset : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModelloRecordset(QObject *parent = nullptr);

    // Binds another data control (null: nothing shown).
    void impostaSorgente(std::shared_ptr<SorgenteDati> sorgente);
    const std::shared_ptr<SorgenteDati> &sorgente() const { return m_sorgente; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Field name of a column ("" out of range).
    QString campo(int colonna) const;
    // The caption a grid shows for a field: "PREC." for PRECEDENTE, "LOCATOR" for QRA, the
    // upper-cased name for the others.
    static QString didascalia(const QString &campo);
    // The name a pop-up menu shows for a field: "LOCATOR" for QRA, the upper-cased name for the
    // others (every other use keeps the field's own name).
    static QString didascaliaMenu(const QString &campo);

public slots:
    // Reads the count again: rows went or came (a full reset only when the count changed).
    void aggiorna();

private:
    std::shared_ptr<SorgenteDati> m_sorgente;
    int m_righe = 0;
    int m_colonne = 0;
    QMetaObject::Connection m_collegamento;
};

} // namespace vel

/*
 * Shows a data control's recordset in a read-only grid. impostaSorgente binds the control and
 * caches its row and column counts, aggiorna answers the control's datiCambiati signal, and data
 * reads single cells from the recordset on each request. Headers use didascalia for the field
 * captions and 1-based numbers for the rows.
 */
#include "records/ModelloRecordset.h"

namespace vel {

ModelloRecordset::ModelloRecordset(QObject *parent) : QAbstractTableModel(parent) {}

void ModelloRecordset::impostaSorgente(std::shared_ptr<SorgenteDati> sorgente)
{
    // The reset brackets the swap of source and counts, so a view never asks for cells of the new
    // recordset with the old counts. The old connection is cut so a replaced control can no longer
    // call aggiorna.
    beginResetModel();
    if (m_collegamento)
        disconnect(m_collegamento);
    m_sorgente = std::move(sorgente);
    m_righe = 0;
    m_colonne = 0;
    if (m_sorgente && m_sorgente->valida()) {
        m_righe = m_sorgente->rs()->recordCount();
        m_colonne = m_sorgente->rs()->fieldCount();
        m_collegamento = connect(m_sorgente.get(), &SorgenteDati::datiCambiati, this, &ModelloRecordset::aggiorna);
    }
    endResetModel();
}

void ModelloRecordset::aggiorna()
{
    // Only the row count is read again; the columns stay as counted when the source was bound. A
    // new count needs a reset, while an equal one just repaints every cell: 10 rows by 4 columns
    // gives dataChanged from (0,0) to (9,3).
    const int righe = m_sorgente && m_sorgente->valida() ? m_sorgente->rs()->recordCount() : 0;
    if (righe != m_righe) {
        beginResetModel();
        m_righe = righe;
        endResetModel();
    } else if (m_righe > 0 && m_colonne > 0) {
        emit dataChanged(index(0, 0), index(m_righe - 1, m_colonne - 1), {Qt::DisplayRole});
    }
}

int ModelloRecordset::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_righe; }

int ModelloRecordset::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_colonne; }

QVariant ModelloRecordset::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole) || !m_sorgente || !m_sorgente->valida())
        return QVariant();
    Recordset *rs = m_sorgente->rs();
    if (index.row() >= rs->recordCount() || index.column() >= rs->fieldCount())
        return QVariant();   // rows went since the count was read: the refresh is on its way
    const QVariant v = rs->valoreInRiga(index.row(), index.column());
    // The tooltip shows the same text as the cell, and a null value gives an empty cell rather
    // than the text of a null.
    return v.isNull() ? QVariant() : QVariant(v.toString());
}

QVariant ModelloRecordset::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Vertical)
        return section + 1;
    return didascalia(campo(section));
}

Qt::ItemFlags ModelloRecordset::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QString ModelloRecordset::campo(int colonna) const
{
    if (!m_sorgente || !m_sorgente->valida() || colonna < 0 || colonna >= m_sorgente->rs()->fieldCount())
        return QString();
    return m_sorgente->rs()->fieldName(colonna);
}

QString ModelloRecordset::didascalia(const QString &campo)
{
    const QString c = campo.toUpper();
    if (c == QLatin1String("PRECEDENTE"))
        return QStringLiteral("PREC.");
    if (c == QLatin1String("QRA"))
        return QStringLiteral("LOCATOR");
    return c;
}

QString ModelloRecordset::didascaliaMenu(const QString &campo)
{
    const QString c = campo.toUpper();
    return c == QLatin1String("QRA") ? QStringLiteral("LOCATOR") : c;
}

} // namespace vel

#pragma once
// "Alterar estrutura": the table's fields in a grid (name, type, length,
// decimals) to rename, retype, resize, drop, and new ones to add at the
// end. The dialog only says what changes; the engine checks and makes it.

#include "table/dbf.h"
#include "table/dbfstructure.h"

#include <QDialog>
#include <QVector>

class QTableWidget;

namespace vorn {

class TDbfStructureDialog : public QDialog
{
    Q_OBJECT
public:
    TDbfStructureDialog(const QVector<TDbfField> &fields, QWidget *parent = nullptr);

    // The changes the grid holds against the fields it was given, in the
    // order the engine applies them: drops, renames, new types, new fields.
    QVector<TDbfFieldChange> Changes() const;
    QTableWidget *Grid() const { return m_grid; }
    // A new blank field row ("Incluir campo"), and the current row taken out.
    void AddRow();
    void RemoveCurrentRow();

private:
    void AddFieldRow(const TDbfField &field, int from);
    void SyncSizes(int row);

    QVector<TDbfField> m_fields;
    QTableWidget *m_grid = nullptr;
};

} // namespace vorn

#pragma once
// The table browser of a ".dbf" tab: the fields, the indexes beside the
// table (the production CDX's tags and the NTX files), the records in a grid read on demand (in the table's order or an
// index's), and the generated structure code. The grid edits: a changed
// cell is checked against its field and kept as an edit not yet written
// (undone one by one) until "Gravar" writes each record whole through the
// table writer, which keeps the indexes beside the table; appending,
// deleting and recalling write at once.

#include "table/dbf.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QMap>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QStackedWidget;
class QTabBar;
class QTableView;
class QToolButton;
class QTreeWidget;
class QsciScintilla;

namespace vorn {

class IDbfOrder;
struct TDbfFieldChange;
class TCdxIndex;
class TNtxIndex;
class TVornLexer;

// The records of a table as grid rows: each row is read when the view asks
// for it (the table reads a block of records at a time), so a table of any
// size scrolls in bounded memory. Deleted records are marked (grey, struck
// out, "*" beside the number) or hidden.
class TDbfRecordModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TDbfRecordModel(QObject *parent = nullptr);
    // The whole text of a cell (a memo uncut), for the viewer.
    static constexpr int kFullTextRole = Qt::UserRole + 1;

    // The table stays owned by the caller; null empties the grid.
    void SetTable(TDbfTable *table);
    void SetHideDeleted(bool hide);
    bool HideDeleted() const { return m_hideDeleted; }
    // Everything is read again (code page switched, file reloaded).
    void Refresh();
    // The record number (from 0) a row shows.
    qint64 RecordOfRow(int row) const;
    int RowOfRecord(qint64 record) const;
    // The rows as tab-separated text, one line per record.
    QString RowsAsText(const QList<int> &rows) const;

    // The rows in this order of records (from 0), or the table's order.
    void SetOrder(const QVector<qint32> &records, bool ordered = true);
    // Only the records the filter takes (record bytes, number from 1); null: all.
    void SetFilter(std::function<bool(const QByteArray &, qint64)> filter);
    bool Filtered() const { return bool(m_filter); }
    bool Ordered() const { return m_ordered; }
    // Cells may be changed (a memo through its viewer).
    void SetEditable(bool editable) { m_editable = editable; }
    bool Editable() const { return m_editable; }
    // An edit of a cell, checked against its field: false (with the reason)
    // when the value does not fit, and nothing is kept.
    bool SetCellText(const QModelIndex &index, const QString &text, QString *error);
    // Edits not yet written: record (from 0) → field → text.
    const QMap<qint64, QMap<int, QString>> &Pending() const { return m_pending; }
    bool HasPending() const { return !m_pending.isEmpty(); }
    // The last edit undone; false when there is none.
    bool UndoLast();
    void ClearPending();
    void DropPending(qint64 record);
    // Called when an edit is refused (its reason) and when the edits change.
    std::function<void(const QString &)> OnRefused;
    std::function<void()> OnPendingChanged;

    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    bool Record(int row, QByteArray &record) const;
    void BuildVisible();

    TDbfTable *m_table = nullptr;
    bool m_hideDeleted = false;
    bool m_ordered = false;
    bool m_editable = false;
    QVector<qint32> m_order;                    // an index's order of records
    std::function<bool(const QByteArray &, qint64)> m_filter;
    QHash<qint32, int> m_rowOf;                 // record → row, when ordered
    QVector<qint32> m_visible; // record numbers, when deleted ones are hidden or in an index's order
    QMap<qint64, QMap<int, QString>> m_pending;
    struct TUndo
    {
        qint64 Record;
        int Field;
        bool Had;      // a pending value was there before
        QString Value; // that value
    };
    QVector<TUndo> m_undo;
    mutable int m_lastRow = -1;
    mutable QByteArray m_lastRecord;
    mutable bool m_lastOk = false;
};

class TDbfEditor : public QWidget
{
    Q_OBJECT
public:
    explicit TDbfEditor(QWidget *parent = nullptr);
    ~TDbfEditor() override;

    // Opens the table read-only (a blank name only clears the window). On
    // failure the error box "Vorn Studio" shows the reason, unless `error`
    // is given: then the reason goes there and no box is shown. Either way
    // the alias choices are filled and the text generated.
    bool LoadFile(const QString &fileName, QString *error = nullptr);
    // Writes the edits not yet written, record by record; false (said in a
    // box, or in `error`) when one cannot be written: it stays pending.
    bool SaveFile(QString *error = nullptr);
    // A blank record appended, deleted or recalled at once.
    bool AppendRecord(QString *error = nullptr);
    bool SetCurrentDeleted(bool deleted, QString *error = nullptr);
    bool UndoEdit();
    // Browses in the order of index `i` of IndexNames() (-1: the table's order).
    void SetOrder(int i);
    QStringList IndexNames() const;
    // Moves to the first record whose key in the current order starts with
    // `key`; false (with the reason) when there is none.
    bool SeekKey(const QString &key, QString *error = nullptr);
    // Shows only the records for which the xBase expression is .T. (empty:
    // all); false (with the reason) when it cannot be worked out here.
    bool SetFilterExpression(const QString &expression, QString *error = nullptr);
    // The grid's current record (from 0), -1 when none.
    qint64 CurrentRecord() const;
    // Asks whether to write the pending edits before the tab closes.
    bool ConfirmClose();
    // Gives the focus to the pages and then to the visible page's control.
    void FocusView();
    // F5: the same table read again (another program may have changed it).
    bool Reload(QString *error = nullptr);
    QString FileName() const { return m_fileName; }
    bool Modified() const;

    // The tab's change callback and flag: kept, never called.
    void SetChangeCallback(std::function<void()> callback) { m_changeCallback = std::move(callback); }
    void SetChangeFlag(bool flag) { m_changeFlag = flag; }

    // The generated text as Memo1 shows it.
    QString GeneratedText() const;
    void Generate();
    // Copies the selected records of the grid as tab-separated text.
    void CopySelectedRecords();
    // The code page: by the table's language driver, or Windows-1252.
    void SetAnsi(bool ansi);
    void SetHideDeleted(bool hide);
    // Opens a viewer of the cell's whole text (a memo); returns it. With
    // `edit`, the text is changed there and kept as an edit not yet written.
    QWidget *ShowCellText(const QModelIndex &index, bool edit = false);
    void ShowPage(int page);

    void First();
    void Prior();
    void Next();
    void Last();

    // The table rewritten whole, each with the table alone (no program may
    // have it open) and its indexes rebuilt; false (said in a box, or in
    // `error`) when it cannot be done. The copies made before it are named
    // in the status line.
    bool ChangeStructure(const QVector<TDbfFieldChange> &changes, QString *error = nullptr);
    bool Pack(bool zap, QString *error = nullptr);
    // The records not deleted to a file (written whole), and the rows of a
    // CSV file appended (every value checked before the first is written).
    bool ExportTo(const QString &fileName, bool json, QString *error = nullptr);
    bool ImportCsv(const QString &fileName, QString *error = nullptr);
    // The name the next backup of the table takes (TABLE.bak, TABLE.bak2, ...).
    QString FreeBackupName() const;
    TDbfTable &Table() { return m_table; }
    TDbfRecordModel *Model() const { return m_model; }

private:
    QWidget *MakeFieldsPage();
    QWidget *MakeDataPage();
    QWidget *MakeCodePage();
    void FillFields();
    void FillAliasChoices();
    void MoveTo(int row);
    void UpdateStatus();
    void FillIndexes();
    // Reload, back in index `order`'s order (-1: the table's).
    void ReloadKeeping(int order);
    // Runs a change through the table writer with the indexes beside the table.
    bool Write(const std::function<bool(class TDbfWriter &, QString *)> &change, QString *error);
    void ShowError(const QString &text, QString *error);
    // The actions of the "Tabela" menu, with their questions and file dialogs.
    void AskChangeStructure();
    void AskPack(bool zap);
    void AskExport(bool json);
    void AskImport();

    TDbfTable m_table;
    QString m_fileName;
    std::function<void()> m_changeCallback;
    bool m_changeFlag = false;
    bool m_filling = false;

    QTabBar *tsTop = nullptr;
    QStackedWidget *Pages = nullptr;
    QTreeWidget *lvDbf = nullptr;
    QListWidget *ListBox1 = nullptr;
    QTableView *Grid = nullptr;
    QWidget *Nav = nullptr;
    QCheckBox *cbHideDeleted = nullptr;
    QComboBox *cbCodePage = nullptr;
    QLabel *lbStatus = nullptr;
    QsciScintilla *Memo1 = nullptr;
    TVornLexer *m_lexer = nullptr;
    QComboBox *cbMemvarPrefix = nullptr;
    QComboBox *cbMemvarScope = nullptr;
    QComboBox *cbAliasName = nullptr;
    QToolButton *ToolButton1 = nullptr;
    TDbfRecordModel *m_model = nullptr;
    QComboBox *cbOrder = nullptr;
    QLineEdit *edSeek = nullptr;
    QLineEdit *edFilter = nullptr;
    QWidget *Edit = nullptr;
    std::vector<std::unique_ptr<TNtxIndex>> m_indexes;
    std::unique_ptr<TCdxIndex> m_cdx;
    std::vector<IDbfOrder *> m_orders; // the CDX's tags, then the NTX files
    QStringList m_indexFiles;
    // Why the table cannot be written here (an index beside it not kept).
    QString m_writeBlock;
};

} // namespace vorn

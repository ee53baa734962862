#pragma once
// The table browser of a ".dbf" tab: the fields, an (empty) index list, the
// records in a grid read on demand, and the generated structure code. The
// table is opened read-only and shared and is never written.

#include "table/dbf.h"

#include <QAbstractTableModel>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QStackedWidget;
class QTabBar;
class QTableView;
class QToolButton;
class QTreeWidget;
class QsciScintilla;

namespace vorn {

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

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    bool Record(int row, QByteArray &record) const;
    void BuildVisible();

    TDbfTable *m_table = nullptr;
    bool m_hideDeleted = false;
    QVector<qint32> m_visible; // record numbers, when deleted ones are hidden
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
    // Nothing is written to a table: marks the window unchanged.
    bool SaveFile();
    // Gives the focus to the pages and then to the visible page's control.
    void FocusView();
    // F5: the same table read again (another program may have changed it).
    bool Reload(QString *error = nullptr);
    QString FileName() const { return m_fileName; }
    bool Modified() const { return false; }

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
    // Opens a viewer of the cell's whole text (a memo); returns it.
    QWidget *ShowCellText(const QModelIndex &index);
    void ShowPage(int page);

    void First();
    void Prior();
    void Next();
    void Last();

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
};

} // namespace vorn

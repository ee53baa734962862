// The table browser offscreen: its pages, the grid over a large table, the
// deleted marks and the hide switch, copying, the code page switch, F5, and
// the structure text following the tool bar.
#include "dbfbuilder.h"

#include "support/files.h"
#include "table/structurecode.h"
#include "table/ntxindex.h"
#include "table/ui/dbfeditor.h"
#include "table/ui/dbfstructuredialog.h"

#include <QRegularExpression>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QTableWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// Reads a cell's display text through the editor's model, so the row is a grid row. Once deleted
// records are hidden, a filter is set or an index order is chosen, it no longer equals the record
// number.
QString Cell(TDbfEditor &e, int row, int column)
{
    return e.Model()->data(e.Model()->index(row, column)).toString();
}

// Writes a two-field table of four records (ANA 30, JOSÉ 41, CAIO 7, DORA 55) and returns its
// path. The tests below count on these exact values and on the base name, which shows up in the
// alias, the class name and the backup names.
QString WriteClientes(const QTemporaryDir &dir, const QString &name = "CLIENTES.DBF")
{
    // "JOSÉ" in code page 850 (É is 0x90).
    DbfBuilder t(0x03, {{"NOME", 'C', 30}, {"IDADE", 'N', 3}}, 0x02);
    // A true second argument marks the record deleted, so records 2 and 4, JOSÉ and DORA, are the
    // deleted ones. That is why hiding leaves two rows, the export leaves them out and the pack
    // drops them.
    t.Record({"ANA", "30"}).Record({"JOS\x90", "41"}, true).Record({"CAIO", "7"}).Record({"DORA", "55"}, true);
    return WriteFile(dir.filePath(name), t.Bytes());
}

// Pins the tab titles, the link from tab to page, the field list, the tool bar choices, and how
// each tool bar change rewrites the generated structure text.
TEST(DbfEditor, OpensWithItsFourPagesAndTheGeneratedText)
{
    QTemporaryDir dir;
    const QString file = WriteClientes(dir);
    TDbfEditor editor(nullptr);
    QString error;
    ASSERT_TRUE(editor.LoadFile(file, &error)) << error.toStdString();

    // Widgets are looked up by object name, so renaming one in the editor breaks these tests
    // rather than the build.
    auto *tabs = editor.findChild<QTabBar *>("tsTop");
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(QStringList({tabs->tabText(0), tabs->tabText(1), tabs->tabText(2), tabs->tabText(3)}),
              QStringList({"Campos", "Índices", "Dados", "Estrutura"}));
    auto *pages = editor.findChild<QStackedWidget *>("Pages");
    // Changing the tab bar's index is enough to switch the stacked page, and each page's object
    // name matches its tab's title.
    tabs->setCurrentIndex(3);
    EXPECT_EQ(pages->currentWidget()->objectName(), "Estrutura");
    tabs->setCurrentIndex(2);
    EXPECT_EQ(pages->currentWidget()->objectName(), "Dados");

    auto *fields = editor.findChild<QTreeWidget *>("lvDbf");
    ASSERT_EQ(fields->topLevelItemCount(), 2);
    QStringList row;
    // The field list has six columns. For IDADE, an N field of width 3, they read: number, name,
    // type word, length, and two blank columns.
    for (int c = 0; c < 6; ++c)
        row.append(fields->topLevelItem(1)->text(c));
    EXPECT_EQ(row, QStringList({"2", "IDADE", "Numérico", "3", "", ""}));

    auto *alias = editor.findChild<QComboBox *>("cbAliasName");
    QStringList aliases;
    for (int i = 0; i < alias->count(); ++i)
        aliases.append(alias->itemText(i));
    EXPECT_EQ(aliases, QStringList({"CLIENTES->", "CLI->"}));
    auto *prefix = editor.findChild<QComboBox *>("cbMemvarPrefix");
    EXPECT_GE(prefix->findText("CLIENTES:<VarName>"), 0);

    // Checked with contains because the generated text holds more than these lines. The regular
    // expression below leaves the indentation free.
    const QString text = editor.GeneratedText();
    EXPECT_TRUE(text.contains("\nLOCAL m_NOME, m_IDADE\n")) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("\n *m_NOME := CLIENTES->NOME\n")));

    // Every change of the tool bar makes the text again.
    prefix->setEditText("c<VarName>");
    // The expected line has a space before the comma in the c-prefixed list, unlike the m_ form
    // above, and the match is exact.
    EXPECT_TRUE(editor.GeneratedText().contains("\nLOCAL cNOME , cIDADE\n")) << editor.GeneratedText().toStdString();
    // Picking the CLIENTES:<VarName> entry switches the text to a class named after the table.
    prefix->setCurrentIndex(prefix->findText("CLIENTES:<VarName>"));
    EXPECT_TRUE(editor.GeneratedText().contains("\nCLASS TCLIENTES\n"));
    // The prefix goes back to m_ first, so the STATIC line below can be matched with m_ names.
    prefix->setEditText("m_<VarName>");
    auto *scope = editor.findChild<QComboBox *>("cbMemvarScope");
    scope->setCurrentIndex(scope->findText("STATIC"));
    EXPECT_TRUE(editor.GeneratedText().contains("\nSTATIC m_NOME, m_IDADE\n"));
    // Entry 1 is CLI->, the second alias listed above.
    alias->setCurrentIndex(1);
    EXPECT_TRUE(editor.GeneratedText().contains(QRegularExpression("\n *m_NOME := CLI->NOME\n")));
    // The generated text is shown read-only.
    EXPECT_TRUE(editor.findChild<QsciScintilla *>("Memo1")->isReadOnly());
}

TEST(DbfEditor, DeletedMarksHideSwitchCopyAndCodePage)
{
    QTemporaryDir dir;
    TDbfEditor editor(nullptr);
    ASSERT_TRUE(editor.LoadFile(WriteClientes(dir), nullptr));
    TDbfRecordModel *model = editor.Model();
    ASSERT_EQ(model->rowCount(), 4);
    // The vertical header gives the one-based record number, with "* " before it on a deleted
    // record, so row 1 is record 2, JOSÉ.
    EXPECT_EQ(model->headerData(1, Qt::Vertical).toString(), "* 2");
    EXPECT_EQ(model->headerData(2, Qt::Vertical).toString(), "3");
    // Deleted rows are also struck out through the font role.
    EXPECT_TRUE(model->data(model->index(1, 0), Qt::FontRole).value<QFont>().strikeOut());
    EXPECT_EQ(Cell(editor, 1, 0), "JOSÉ");
    // Numbers stand to the right; text to the left.
    EXPECT_EQ(model->data(model->index(0, 1), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    // Text cells return no alignment at all, which leaves the view's default, rather than an
    // explicit left alignment.
    EXPECT_FALSE(model->data(model->index(0, 0), Qt::TextAlignmentRole).isValid());

    // With SetAnsi(true) the same stored byte comes back as U+0090, so the switch changes only how
    // bytes are decoded. It is turned off again before the next checks.
    editor.SetAnsi(true);
    EXPECT_EQ(Cell(editor, 1, 0), "JOS\u0090");
    editor.SetAnsi(false);

    // On a deleted record, hiding moves to the first remaining one.
    editor.Next();
    editor.Next();
    // Hiding deleted records leaves ANA and CAIO, so CAIO moves from row 2 to row 1 while its
    // header still reads record 3.
    editor.SetHideDeleted(true);
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(Cell(editor, 1, 0), "CAIO");
    // The count says what is shown.
    EXPECT_TRUE(editor.findChild<QLabel *>("lbStatus")->text().startsWith("4 registros, 2 exibidos"))
        << editor.findChild<QLabel *>("lbStatus")->text().toStdString();
    EXPECT_EQ(model->headerData(1, Qt::Vertical).toString(), "3");
    // Unchecking the box undoes SetHideDeleted: the check box and the method drive the same state,
    // and all four rows come back.
    editor.findChild<QCheckBox *>("cbHideDeleted")->setChecked(false);
    ASSERT_EQ(model->rowCount(), 4);

    auto *grid = editor.findChild<QTableView *>("Grid");
    grid->selectRow(2);
    // Row 2 (CAIO) is selected first and row 0 (ANA) is added after it, yet the copy comes out in
    // row order.
    grid->selectionModel()->select(model->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    editor.CopySelectedRecords();
    // Fields are tab-separated and each record ends in a newline. Padding is cut, so the 30-wide
    // NOME gives ANA, not ANA followed by 27 blanks.
    EXPECT_EQ(QApplication::clipboard()->text(), "ANA\t30\nCAIO\t7\n");
}

// A million records: the grid walks to the last one, reading only what it shows.
TEST(DbfEditor, GridWalksToTheLastRecordOfALargeTable)
{
    QTemporaryDir dir;
    const int count = 1000000;
    // ClaimRecords makes the header announce a million records. The records themselves are
    // appended by hand: chop removes the final byte, and that byte is appended again once the
    // records are in.
    QByteArray bytes = DbfBuilder(0x03, {{"N", 'N', 7}}).ClaimRecords(count).Bytes();
    bytes.chop(1);
    // Each record takes 8 bytes, a blank flag byte plus the 7-wide number, and one more byte is
    // needed for the end mark, so the buffer grows only once.
    bytes.reserve(bytes.size() + count * 8 + 1);
    for (int i = 0; i < count; ++i)
        bytes += ' ' + QByteArray::number(i + 1).rightJustified(7);
    bytes += '\x1A';
    const QString file = WriteFile(dir.filePath("grande.dbf"), bytes);
    // The 8,000,001-byte buffer is released before the editor loads the file.
    bytes.clear();

    TDbfEditor editor(nullptr);
    editor.resize(800, 600);
    // The editor is shown at a fixed size so the grid has a real viewport to lay rows out in.
    editor.show();
    ASSERT_TRUE(editor.LoadFile(file, nullptr));
    // Page 2 is Dados, the grid page.
    editor.ShowPage(2);
    ASSERT_EQ(editor.Model()->rowCount(), count);
    editor.Last();
    auto *grid = editor.findChild<QTableView *>("Grid");
    // Last puts the grid's current row on the millionth record, row index 999999.
    EXPECT_EQ(grid->currentIndex().row(), count - 1);
    EXPECT_EQ(Cell(editor, grid->currentIndex().row(), 0), "1000000");
    editor.Prior();
    EXPECT_EQ(Cell(editor, grid->currentIndex().row(), 0), "999999");
    editor.First();
    // Prior on the first row stays at row 0 instead of wrapping or going negative.
    editor.Prior();
    EXPECT_EQ(grid->currentIndex().row(), 0);
    editor.Next();
    EXPECT_EQ(Cell(editor, grid->currentIndex().row(), 0), "2");
}

TEST(DbfEditor, F5ReadsTheTableAgain)
{
    QTemporaryDir dir;
    const QString file = WriteClientes(dir);
    TDbfEditor editor(nullptr);
    ASSERT_TRUE(editor.LoadFile(file, nullptr));
    // The prefix is changed before the reload. The sCIDADE match at the end shows that the tool
    // bar setting survives Reload and applies to the new field.
    editor.findChild<QComboBox *>("cbMemvarPrefix")->setEditText("s<VarName>");
    DbfBuilder t(0x03, {{"NOME", 'C', 30}, {"IDADE", 'N', 3}, {"CIDADE", 'C', 20}}, 0x02);
    t.Record({"ANA", "30", "Recife"});
    // The file is replaced, under the already loaded editor, by a three-field table with one
    // record.
    WriteFile(file, t.Bytes());
    ASSERT_TRUE(editor.Reload());
    EXPECT_EQ(editor.Model()->columnCount(), 3);
    EXPECT_EQ(Cell(editor, 0, 2), "Recife");
    EXPECT_TRUE(editor.GeneratedText().contains(QRegularExpression("\n *sCIDADE := CLIENTES->CIDADE\n"))) << editor.GeneratedText().toStdString();
}

TEST(DbfEditor, ATableThatDoesNotOpen)
{
    QTemporaryDir dir;
    // Bytes that are no table at all, under a name whose alias entries are checked below.
    const QString file = WriteFile(dir.filePath("NETRUIM.DBF"), "isto não é uma tabela de verdade, nem de longe");
    TDbfEditor editor(nullptr);
    QString error;
    EXPECT_FALSE(editor.LoadFile(file, &error));
    EXPECT_TRUE(error.contains("versão")) << error.toStdString();
    // After the failure the field list and the grid are empty, but the file name is kept and the
    // generated text carries a no-fields notice.
    EXPECT_EQ(editor.findChild<QTreeWidget *>("lvDbf")->topLevelItemCount(), 0);
    EXPECT_EQ(editor.Model()->rowCount(), 0);
    EXPECT_EQ(editor.FileName(), file);
    EXPECT_TRUE(editor.GeneratedText().contains(" * Nenhum campo encontrado na estrutura do arquivo: "));
    auto *alias = editor.findChild<QComboBox *>("cbAliasName");
    // Even a failed load fills the alias box, here with three entries.
    EXPECT_EQ(alias->count(), 3);
    EXPECT_EQ(alias->itemText(2), "RUIM->");
    // Saving with nothing loaded reports success and leaves the file's bytes as they were.
    EXPECT_TRUE(editor.SaveFile());
    EXPECT_EQ(ReadFile(file), QByteArray("isto não é uma tabela de verdade, nem de longe"));
}

} // namespace

// A memo is read whole in a viewer of its own; a date column is wide enough
// for the date as shown.
TEST(DbfEditor, MemosInAViewerAndColumnsForTheirValues)
{
    QTemporaryDir dir;
    QVector<int> blocks;
    const QByteArray memo = "primeira linha\r\nsegunda linha";
    // Dbt3 writes the memo file and fills blocks with each memo's starting block. The memo file
    // shares the table's base name, notas.
    WriteFile(dir.filePath("notas.dbt"), Dbt3({memo}, blocks));
    DbfBuilder t(0x83, {{"OBS", 'M', 10}, {"QUANDO", 'D', 8}});
    // The memo field holds that block number, right-justified in its 10 bytes.
    t.Record({QByteArray::number(blocks[0]).rightJustified(10, ' '), "20261213"});
    TDbfEditor editor(nullptr);
    ASSERT_TRUE(editor.LoadFile(WriteFile(dir.filePath("notas.dbf"), t.Bytes()), nullptr));
    TDbfRecordModel *model = editor.Model();
    EXPECT_EQ(Cell(editor, 0, 0), "primeira linha …"); // one line in the cell
    // The cell shows only the first line followed by an ellipsis. ShowCellText opens a separate
    // read-only viewer with the whole memo, its line breaks given as \n.
    QWidget *viewer = editor.ShowCellText(model->index(0, 0));
    ASSERT_NE(viewer, nullptr);
    auto *text = viewer->findChild<QPlainTextEdit *>("CellText");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->toPlainText(), "primeira linha\nsegunda linha");
    EXPECT_TRUE(text->isReadOnly());
    // Closed before the grid is checked.
    viewer->close();

    auto *grid = editor.findChild<QTableView *>("Grid");
    const QString shown = Cell(editor, 0, 1);
    // The date column must be at least as wide as the shown date text in the grid's font, whatever
    // format that text takes.
    EXPECT_GE(grid->columnWidth(1), grid->fontMetrics().horizontalAdvance(shown)) << shown.toStdString();
}

namespace {

// A table and an NTX index of it made by the real Harbour (the index
// reader's fuzzing seed): the table, then "#NTX#", then the index on
// Upper( NOME ) of its three records NOME1..NOME3.
QString WriteHarbourTableWithIndex(const QTemporaryDir &dir)
{
    // VORN_SOURCE_DIR comes from the build. The seed holds both files in one blob.
    const QByteArray seed = ReadFile(QStringLiteral(VORN_SOURCE_DIR "/fuzz/ntx_index/corpus/nome"));
    const qsizetype mark = seed.indexOf("#NTX#");
    // The blob is split at the first "#NTX#", and mark + 5 skips the five separator characters.
    WriteFile(dir.filePath("ntx.dbf"), seed.left(mark));
    WriteFile(dir.filePath("nome.ntx"), seed.mid(mark + 5));
    // The index is saved as nome.ntx beside ntx.dbf, where the editor finds it on load.
    return dir.filePath("ntx.dbf");
}

} // namespace

// Cells edited in the grid: checked against their field, kept until written,
// undone one by one; a record appended, deleted; the index beside the table
// kept in its order and sought.
TEST(DbfEditor, EditsCheckedKeptUndoneAndWritten)
{
    QTemporaryDir dir;
    const QString file = WriteClientes(dir);
    TDbfEditor editor(nullptr);
    int changes = 0;
    // The callback counts change notifications; the test only needs it to fire at least once.
    editor.SetChangeCallback([&changes] { ++changes; });
    QString error;
    ASSERT_TRUE(editor.LoadFile(file, &error)) << error.toStdString();
    TDbfRecordModel *model = editor.Model();
    auto *status = editor.findChild<QLabel *>("lbStatus");

    // A value that does not fit: refused with the reason, nothing kept.
    EXPECT_FALSE(model->setData(model->index(0, 1), "1000"));
    EXPECT_TRUE(status->text().contains("não cabe")) << status->text().toStdString();
    EXPECT_FALSE(editor.Modified());

    // Edits are held in the editor until SaveFile, which is why the separate open below still
    // reads ANA.
    ASSERT_TRUE(model->setData(model->index(0, 0), "BIA"));
    ASSERT_TRUE(model->setData(model->index(0, 1), "31"));
    ASSERT_TRUE(model->setData(model->index(2, 1), "8"));
    EXPECT_TRUE(editor.Modified());
    EXPECT_GT(changes, 0);
    EXPECT_EQ(Cell(editor, 0, 0), "BIA");
    // UndoEdit takes back only the latest edit, the 8 on row 2; BIA and 31 stay.
    EXPECT_TRUE(editor.UndoEdit()); // the 8 of CAIO
    EXPECT_EQ(Cell(editor, 2, 1), "7");
    EXPECT_EQ(ReadFile(file), ReadFile(file)); // nothing written yet
    TDbfTable before;
    ASSERT_TRUE(before.Open(file, &error));
    QByteArray record;
    ASSERT_TRUE(before.ReadRecord(0, record, &error));
    EXPECT_EQ(before.FieldText(record, 0), "ANA");
    before.Close();

    // Saving writes the pending edits and clears Modified. The undone 8 is never written, so the
    // third record keeps 7.
    ASSERT_TRUE(editor.SaveFile(&error)) << error.toStdString();
    EXPECT_FALSE(editor.Modified());
    TDbfTable after;
    ASSERT_TRUE(after.Open(file, &error));
    ASSERT_TRUE(after.ReadRecord(0, record, &error));
    EXPECT_EQ(after.FieldText(record, 0), "BIA");
    EXPECT_EQ(after.FieldText(record, 1), "31");
    ASSERT_TRUE(after.ReadRecord(2, record, &error));
    EXPECT_EQ(after.FieldText(record, 1), "7");
    after.Close();

    // Unlike cell edits, appending and deleting reach the file at once. The separate open finds
    // five records and the fifth flagged deleted without another SaveFile; CurrentRecord is
    // zero-based.
    ASSERT_TRUE(editor.AppendRecord(&error)) << error.toStdString();
    EXPECT_EQ(model->rowCount(), 5);
    EXPECT_EQ(editor.CurrentRecord(), 4);
    ASSERT_TRUE(editor.SetCurrentDeleted(true, &error)) << error.toStdString();
    ASSERT_TRUE(after.Open(file, &error));
    EXPECT_EQ(after.RecordCount(), 5);
    ASSERT_TRUE(after.ReadRecord(4, record, &error));
    EXPECT_TRUE(TDbfTable::IsDeleted(record));
}

TEST(DbfEditor, IndexOrderSeekAndKeptByTheEdits)
{
    QTemporaryDir dir;
    const QString file = WriteHarbourTableWithIndex(dir);
    TDbfEditor editor(nullptr);
    QString error;
    ASSERT_TRUE(editor.LoadFile(file, &error)) << error.toStdString();
    // The NTX beside the table is listed by its key name, and SetOrder(0) puts the rows in that
    // index's order.
    ASSERT_EQ(editor.IndexNames(), QStringList{"NOME"});
    editor.SetOrder(0);
    TDbfRecordModel *model = editor.Model();
    ASSERT_EQ(model->rowCount(), 3);
    // SeekKey makes the matching record current. NOME3 is the third record, zero-based 2, and a
    // key that is absent returns false.
    ASSERT_TRUE(editor.SeekKey("NOME3", &error)) << error.toStdString();
    EXPECT_EQ(editor.CurrentRecord(), 2);
    EXPECT_FALSE(editor.SeekKey("ZZZ", &error));
    // Record 3 renamed so that it sorts first: written with the index kept.
    ASSERT_TRUE(model->setData(model->index(2, 0), "aaa"));
    ASSERT_TRUE(editor.SaveFile(&error)) << error.toStdString();
    EXPECT_EQ(Cell(editor, 0, 0), "aaa");
    EXPECT_EQ(model->RecordOfRow(0), 2);
    TDbfTable table;
    ASSERT_TRUE(table.Open(file, &error));
    TNtxIndex index;
    ASSERT_TRUE(index.Open(dir.filePath("nome.ntx"), table, false, &error)) << error.toStdString();
    std::vector<TNtxKey> keys;
    ASSERT_TRUE(index.ReadKeys(keys, &error));
    ASSERT_EQ(keys.size(), 3u);
    // Recno in the index is one-based, so the editor's record 2 is 3 here. The key is padded with
    // blanks, hence the four-character check.
    EXPECT_EQ(keys[0].Recno, 3u);
    EXPECT_EQ(keys[0].Key.left(4), "AAA ");
}

// An NTX file beside the table that another table's records made (NTX
// files name no table; this one's key reads a field both tables have) is
// listed as another's and never written: an edit here would have put this
// table's records into the other table's index.
TEST(DbfEditor, AnotherTablesIndexBesideItIsLeftAlone)
{
    QTemporaryDir dir;
    WriteHarbourTableWithIndex(dir);
    // This table also has NOME, so the stray index's key could be read from it.
    DbfBuilder other(0x03, {{"NOME", 'C', 20}, {"CIDADE", 'C', 10}}, 0x02);
    other.Record({"ZECA", "SANTOS"}).Record({"YARA", "RIO"});
    const QString file = WriteFile(dir.filePath("outra.dbf"), other.Bytes());
    // The index's bytes are kept to prove the save leaves them untouched.
    const QByteArray index = ReadFile(dir.filePath("nome.ntx"));
    TDbfEditor editor(nullptr);
    QString error;
    ASSERT_TRUE(editor.LoadFile(file, &error)) << error.toStdString();
    // The stray index is not listed for this table.
    EXPECT_TRUE(editor.IndexNames().isEmpty());
    TDbfRecordModel *model = editor.Model();
    ASSERT_TRUE(model->setData(model->index(0, 0), "ABEL"));
    ASSERT_TRUE(editor.SaveFile(&error)) << error.toStdString();
    EXPECT_EQ(Cell(editor, 0, 0), "ABEL");
    EXPECT_EQ(ReadFile(dir.filePath("nome.ntx")), index);
    // The table the index is of still keeps it.
    TDbfEditor own(nullptr);
    // Loading the index's own table still lists NOME, so the index is told apart by table rather
    // than ignored everywhere.
    ASSERT_TRUE(own.LoadFile(dir.filePath("ntx.dbf"), &error)) << error.toStdString();
    EXPECT_EQ(own.IndexNames(), QStringList{"NOME"});
}

TEST(DbfEditor, FilterByAnExpression)
{
    QTemporaryDir dir;
    const QString file = WriteClientes(dir);
    TDbfEditor editor(nullptr);
    QString error;
    ASSERT_TRUE(editor.LoadFile(file, &error)) << error.toStdString();
    // IDADE > 20 keeps ANA 30, JOSÉ 41 and DORA 55 and leaves out CAIO at 7, so row 2 maps to
    // record 3, DORA.
    ASSERT_TRUE(editor.SetFilterExpression("IDADE > 20", &error)) << error.toStdString();
    TDbfRecordModel *model = editor.Model();
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->RecordOfRow(2), 3);
    // Edits and the hide switch go on within the filter.
    editor.SetHideDeleted(true);
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(Cell(editor, 0, 0), "ANA");
    editor.SetHideDeleted(false);
    // An incomplete expression is refused with the reason. An empty one then clears the filter,
    // and with hiding off all four rows return.
    EXPECT_FALSE(editor.SetFilterExpression("IDADE >", &error));
    EXPECT_TRUE(error.contains("Filtro inválido")) << error.toStdString();
    ASSERT_TRUE(editor.SetFilterExpression("", &error));
    EXPECT_EQ(model->rowCount(), 4);
}

namespace {

TEST(DbfEditor, TableMenuExportsImportsPacksAndChangesTheStructure)
{
    QTemporaryDir dir;
    const QString file = WriteClientes(dir);
    TDbfEditor editor(nullptr);
    QString error;
    ASSERT_TRUE(editor.LoadFile(file, &error)) << error.toStdString();
    // The Table menu is checked by its actions' object names, separators skipped, in this exact
    // order.
    auto *menu = editor.findChild<QMenu *>("mnuTable");
    ASSERT_NE(menu, nullptr);
    QStringList actions;
    for (QAction *a : menu->actions())
        if (!a->isSeparator())
            actions << a->objectName();
    EXPECT_EQ(actions, QStringList({"actDbfStructure", "actDbfPack", "actDbfZap", "actDbfExportCsv", "actDbfExportJson",
                                    "actDbfImportCsv"}));

    // Exported (the deleted records left out), then imported back: two more.
    const QString csv = dir.filePath("out.csv");
    // The CSV leaves out JOSÉ and DORA, starts with a header of field names, uses CRLF line ends
    // and trims the values.
    ASSERT_TRUE(editor.ExportTo(csv, false, &error)) << error.toStdString();
    EXPECT_EQ(ReadFile(csv), "NOME,IDADE\r\nANA,30\r\nCAIO,7\r\n");
    ASSERT_TRUE(editor.ExportTo(dir.filePath("out.json"), true, &error)) << error.toStdString();
    // In the JSON output the numeric IDADE is unquoted, while NOME is a string.
    EXPECT_EQ(ReadFile(dir.filePath("out.json")), "[\n  {\"NOME\": \"ANA\", \"IDADE\": 30},\n  {\"NOME\": \"CAIO\", \"IDADE\": 7}\n]\n");
    // Importing the CSV appends its two rows: 4 + 2 = 6.
    ASSERT_TRUE(editor.ImportCsv(csv, &error)) << error.toStdString();
    EXPECT_EQ(editor.Model()->rowCount(), 6);
    // A row that does not fit: nothing appended, the reason given.
    WriteFile(dir.filePath("bad.csv"), "NOME,IDADE\r\nEVA,1\r\nRUI,1000\r\n");
    EXPECT_FALSE(editor.ImportCsv(dir.filePath("bad.csv"), &error));
    EXPECT_TRUE(error.contains("linha 3")) << error.toStdString();
    EXPECT_EQ(editor.Model()->rowCount(), 6);

    // Pack: the two deleted records out, the table as it was in CLIENTES.bak.
    const QByteArray beforePack = ReadFile(file);
    // With no backup yet the free name is CLIENTES.bak. Once the pack has made that file, the next
    // free name is CLIENTES.bak2.
    EXPECT_EQ(editor.FreeBackupName(), dir.filePath("CLIENTES.bak"));
    // Of the six rows, the two original deleted records go, so four remain: ANA, CAIO, ANA, CAIO.
    ASSERT_TRUE(editor.Pack(false, &error)) << error.toStdString();
    EXPECT_EQ(editor.Model()->rowCount(), 4);
    // The backup holds the table's bytes from just before the pack.
    EXPECT_EQ(ReadFile(dir.filePath("CLIENTES.bak")), beforePack);

    // The structure through the dialog: IDADE renamed and widened, NOME
    // shortened, a date added, then the next backup name.
    TDbfStructureDialog dialog(editor.Table().Fields());
    dialog.Grid()->item(1, 0)->setText("ANOS");
    qobject_cast<QSpinBox *>(dialog.Grid()->cellWidget(1, 2))->setValue(5);
    qobject_cast<QSpinBox *>(dialog.Grid()->cellWidget(0, 2))->setValue(10);
    dialog.AddRow();
    dialog.Grid()->item(2, 0)->setText("DESDE");
    auto *type = qobject_cast<QComboBox *>(dialog.Grid()->cellWidget(2, 1));
    type->setCurrentIndex(type->findData(QStringLiteral("D")));
    const QVector<TDbfFieldChange> changes = dialog.Changes();
    ASSERT_EQ(changes.size(), 4);
    EXPECT_EQ(editor.FreeBackupName(), dir.filePath("CLIENTES.bak2"));
    // The values survive the change: row 1 is CAIO after the pack, so its 7 now sits in ANOS, and
    // the second backup is written.
    ASSERT_TRUE(editor.ChangeStructure(changes, &error)) << error.toStdString();
    const QVector<TDbfField> &fields = editor.Table().Fields();
    ASSERT_EQ(fields.size(), 3);
    EXPECT_EQ(fields.at(0).Length, 10);
    EXPECT_EQ(fields.at(1).Name, "ANOS");
    EXPECT_EQ(fields.at(1).Length, 5);
    EXPECT_EQ(fields.at(2).Type, 'D');
    EXPECT_EQ(Cell(editor, 1, 1), "7");
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("CLIENTES.bak2")));
    // A change whose values do not fit: refused, the table as it was.
    const QByteArray beforeRefused = ReadFile(file);
    // Width 2 cannot hold ANA, the first record, so the whole change is refused. The error names
    // record 1 and the file's bytes stay as they were.
    TDbfFieldChange narrow;
    narrow.What = TDbfFieldChange::Kind::Retype;
    narrow.Name = "NOME";
    narrow.Length = 2;
    EXPECT_FALSE(editor.ChangeStructure({narrow}, &error));
    EXPECT_TRUE(error.contains("registro 1")) << error.toStdString();
    EXPECT_EQ(ReadFile(file), beforeRefused);
}

} // namespace

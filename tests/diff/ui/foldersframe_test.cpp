// The folder view: two folders listed and compared, the status text, going
// into a folder pair and back, a file pair handed to the file view, and a
// side that follows its folder on disk.
#include "diff/ui/foldersframe.h"
#include "support/files.h"
#include "support/waitfor.h"

#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

const QDateTime BaseTime = QDateTime::fromSecsSinceEpoch(1700000000);

QString Write(const QString &path, const QByteArray &bytes, int age = 0)
{
    test::WriteFile(path, bytes);
    QFile f(path);
    if (f.open(QIODevice::ReadWrite))
        f.setFileTime(BaseTime.addSecs(age), QFileDevice::FileModificationTime);
    return path;
}

// Two folders whose names end in a blank, as a user may well have them.
struct Fixture
{
    QTemporaryDir tmp;
    QString left = tmp.filePath(QStringLiteral("left "));
    QString right = tmp.filePath(QStringLiteral("right "));
    QStringList statuses;
    QList<QPair<QString, QString>> opened;
    TFoldersFrame frame;

    Fixture()
    {
        Write(left + QStringLiteral("/sub/x.txt"), "1");
        Write(left + QStringLiteral("/edit.txt"), "aa", 0);
        Write(left + QStringLiteral("/same.txt"), "s");
        Write(right + QStringLiteral("/sub/x.txt"), "22");
        Write(right + QStringLiteral("/edit.txt"), "bbb", 9);
        Write(right + QStringLiteral("/same.txt"), "s");
        Write(right + QStringLiteral("/new.txt"), QByteArray(1536, 'n'));
        frame.onStatus = [this](const QString &text) { statuses << text; };
        frame.openPair = [this](const QString &l, const QString &r) { opened.append({l, r}); };
        frame.resize(900, 400);
        frame.show();
    }

    void listBoth()
    {
        ASSERT_TRUE(frame.SetFolder(1, left));
        ASSERT_TRUE(frame.SetFolder(2, right));
    }

    // "name" of row r on a side, "" for a placeholder.
    QString cell(int side, int row, int column = 0) const
    {
        const QAbstractItemModel *m = frame.Grid(side)->model();
        return m->data(m->index(row, column)).toString();
    }

    int rowOf(int side, const QString &name) const
    {
        const TFolderList &list = frame.Entries(side);
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].Rec.EntryName == name)
                return int(i);
        }
        return -1;
    }
};

void DoubleClick(QTableView *grid, int row)
{
    QWidget *viewport = grid->viewport();
    const QPointF pos = grid->visualRect(grid->model()->index(row, 0)).center();
    const auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent event(type, pos, viewport->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
}

void PressKey(QWidget *widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
}

TEST(FoldersFrame, ListsComparesAndShowsTheStatus)
{
    Fixture f;
    EXPECT_FALSE(f.frame.CanCompare());
    f.listBoth();
    EXPECT_EQ(f.frame.Caption(1), QStringLiteral("  ") + f.left);
    EXPECT_EQ(f.frame.Caption(2), QStringLiteral("  ") + f.right);
    EXPECT_EQ(f.frame.Grid(1)->model()->rowCount(), 3);
    EXPECT_EQ(f.frame.Grid(2)->model()->rowCount(), 4);
    EXPECT_TRUE(f.frame.CanCompare());

    ASSERT_TRUE(f.frame.Compare());
    EXPECT_FALSE(f.frame.CanCompare());
    // sub/x.txt differs: the folder row says so.
    EXPECT_EQ(f.frame.StatusText(), QStringLiteral("  1 pasta(s) modificada(s), 1 arquivo(s) adicionado(s), "
                                                   "1 arquivo(s) modificado(s)  (por data e tamanho)"));
    ASSERT_FALSE(f.statuses.isEmpty());
    EXPECT_EQ(f.statuses.last(), f.frame.StatusText());

    // Rows face each other; the added file's row is empty on side 1.
    ASSERT_EQ(f.frame.Grid(1)->model()->rowCount(), 4);
    ASSERT_EQ(f.frame.Grid(2)->model()->rowCount(), 4);
    const int added = f.rowOf(2, QStringLiteral("new.txt"));
    ASSERT_GE(added, 0);
    EXPECT_EQ(f.cell(1, added), QString());
    EXPECT_EQ(f.cell(1, added, 1), QString());
    EXPECT_EQ(f.cell(1, added, 2), QString());
    EXPECT_EQ(f.cell(2, added, 1), QStringLiteral("2 KB"));
    EXPECT_FALSE(f.cell(2, added, 2).isEmpty());
    const int sub = f.rowOf(1, QStringLiteral("sub"));
    EXPECT_EQ(sub, 0); // folders before files
    EXPECT_EQ(f.cell(1, sub, 1), QString());
    const QAbstractItemModel *grid = f.frame.Grid(2)->model();
    EXPECT_EQ(grid->data(grid->index(sub, 0), Qt::UserRole + 1).toInt(), esModified);
    EXPECT_EQ(f.frame.Grid(1)->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Modificado em"));
    // The time column reads the same whatever the system's locale.
    EXPECT_EQ(f.cell(2, added, 2), BaseTime.toLocalTime().toString(QStringLiteral("dd/MM/yyyy  HH:mm")));

    // Selecting in one grid selects the same row in the other; "Compare
    // Modified Files" only for a modified pair.
    const int modified = f.rowOf(1, QStringLiteral("edit.txt"));
    f.frame.Grid(2)->setCurrentIndex(f.frame.Grid(2)->model()->index(modified, 0));
    EXPECT_EQ(f.frame.Grid(1)->currentIndex().row(), modified);
    EXPECT_TRUE(f.frame.CanOpenModified());
    f.frame.Grid(1)->setCurrentIndex(f.frame.Grid(1)->model()->index(added, 0));
    EXPECT_FALSE(f.frame.CanOpenModified());
}

// A file changed in place (same size, same time) is equal by date and size
// and modified by content; the status says which comparison it is.
TEST(FoldersFrame, TheComparisonByContentFindsWhatDateAndSizeMiss)
{
    Fixture f;
    Write(f.right + QStringLiteral("/same.txt"), "t"); // the same size and time as the left one
    f.listBoth();
    ASSERT_TRUE(f.frame.Compare());
    EXPECT_EQ(f.frame.StatusText(), QStringLiteral("  1 pasta(s) modificada(s), 1 arquivo(s) adicionado(s), "
                                                   "1 arquivo(s) modificado(s)  (por data e tamanho)"));
    f.frame.SetCompareContents(true); // made again at once
    EXPECT_EQ(f.frame.StatusText(), QStringLiteral("  1 pasta(s) modificada(s), 1 arquivo(s) adicionado(s), "
                                                   "2 arquivo(s) modificado(s)  (pelo conteúdo)"));
    EXPECT_EQ(f.frame.Entries(1)[size_t(f.rowOf(1, QStringLiteral("same.txt")))].Rec.EntryStatus, esModified);
}

TEST(FoldersFrame, SettingAFolderAgainListsTheOtherSideFromItsOwnPath)
{
    Fixture f;
    f.listBoth();
    ASSERT_TRUE(f.frame.Compare());
    ASSERT_TRUE(f.frame.SetFolder(1, f.left));
    EXPECT_FALSE(f.frame.Compared());
    EXPECT_EQ(f.statuses.last(), QString());
    EXPECT_EQ(f.frame.StatusText(), QString());
    // Side 2 is listed again (its folder name ends in a blank) and holds
    // its own entries only.
    EXPECT_EQ(f.frame.Folder(2), f.right);
    ASSERT_EQ(f.frame.Entries(1).size(), 3u);
    ASSERT_EQ(f.frame.Entries(2).size(), 4u);
    for (const TFolderItem &item : f.frame.Entries(2)) {
        EXPECT_FALSE(item.Rec.IsPlaceholder());
        EXPECT_EQ(item.Rec.EntryStatus, esNone);
    }
    EXPECT_TRUE(f.frame.CanCompare());

    // A missing folder changes nothing.
    EXPECT_FALSE(f.frame.SetFolder(1, f.left + QStringLiteral("missing")));
    EXPECT_EQ(f.frame.Folder(1), f.left);
    EXPECT_EQ(f.frame.Entries(1).size(), 3u);
}

TEST(FoldersFrame, DoubleClickOnAFolderPairGoesInAndBackspaceComesBack)
{
    Fixture f;
    f.listBoth();
    ASSERT_TRUE(f.frame.Compare());
    DoubleClick(f.frame.Grid(1), f.rowOf(1, QStringLiteral("sub")));
    EXPECT_EQ(f.frame.Folder(1), f.left + QStringLiteral("/sub"));
    EXPECT_EQ(f.frame.Folder(2), f.right + QStringLiteral("/sub"));
    EXPECT_TRUE(f.frame.Compared());
    EXPECT_EQ(f.frame.StatusText(), QStringLiteral("  1 arquivo(s) modificado(s)  (por data e tamanho)"));
    EXPECT_TRUE(f.opened.isEmpty());

    PressKey(f.frame.Grid(2), Qt::Key_Backspace);
    EXPECT_EQ(f.frame.Folder(1), f.left);
    EXPECT_EQ(f.frame.Folder(2), f.right);
    EXPECT_TRUE(f.frame.Compared());
    EXPECT_EQ(f.frame.StatusText(), QStringLiteral("  1 pasta(s) modificada(s), 1 arquivo(s) adicionado(s), "
                                                   "1 arquivo(s) modificado(s)  (por data e tamanho)"));
    // Nothing further up than where the user started.
    PressKey(f.frame.Grid(1), Qt::Key_Backspace);
    EXPECT_EQ(f.frame.Folder(1), f.left);
}

TEST(FoldersFrame, DoubleClickOnAFileRowOpensThePair)
{
    Fixture f;
    f.listBoth();
    ASSERT_TRUE(f.frame.Compare());
    const struct
    {
        const char *name;
        int side;
        QString left, right;
    } cases[] = {
        {"edit.txt", 1, f.left + QStringLiteral("/edit.txt"), f.right + QStringLiteral("/edit.txt")},
        {"new.txt", 2, QString(), f.right + QStringLiteral("/new.txt")},
    };
    for (const auto &c : cases) {
        f.opened.clear();
        DoubleClick(f.frame.Grid(c.side), f.rowOf(c.side, QString::fromLatin1(c.name)));
        ASSERT_EQ(f.opened.size(), 1) << c.name;
        EXPECT_EQ(f.opened[0].first, c.left);
        EXPECT_EQ(f.opened[0].second, c.right);
    }
    // An equal pair is not opened.
    f.opened.clear();
    DoubleClick(f.frame.Grid(1), f.rowOf(1, QStringLiteral("same.txt")));
    EXPECT_TRUE(f.opened.isEmpty());
}

TEST(FoldersFrame, ASideFollowsItsFolder)
{
    Fixture f;
    f.listBoth();
    ASSERT_TRUE(f.frame.Compare());
    Write(f.left + QStringLiteral("/later.txt"), "l");
    EXPECT_TRUE(test::WaitFor([&] { return f.rowOf(1, QStringLiteral("later.txt")) >= 0; }));
    // A change ends the comparison on display.
    EXPECT_FALSE(f.frame.Compared());
    EXPECT_EQ(f.frame.Entries(2).size(), 4u);
}

} // namespace

#pragma once
// The folder view of the comparison window: two folders listed side by side,
// compared by name (rows facing each other), coloured by what was added,
// deleted or modified. Each side follows its folder on disk through a
// TDirectoryWatch. A double click goes into a pair of folders (Backspace
// comes back) or opens a file pair in the file view, through `openPair`.

#include "diff/folderscompare.h"

#include <QColor>
#include <QPixmap>
#include <QWidget>

#include <atomic>
#include <functional>
#include <vector>

class QLabel;
class QSplitter;
class QTableView;

namespace vorn {

class TDirectoryWatch;
class TFolderGridModel;

class TFoldersFrame : public QWidget
{
    Q_OBJECT
public:
    explicit TFoldersFrame(QWidget *parent = nullptr);
    ~TFoldersFrame() override;

    // Side 1 (left) or 2 (right). Lists the folder and watches it; when a
    // comparison was on display, the other side is listed again without
    // placeholders. False (nothing changes) when `path` is not a folder.
    bool SetFolder(int side, const QString &path);
    // The side's last folder, as it was given.
    QString Folder(int side) const;
    // "  " + the folder, as the side's caption shows it.
    QString Caption(int side) const;

    // The Compare command: enabled when no comparison is on display or
    // running and both lists hold entries. Returns whether it compared (not
    // when stopped with Escape or CancelCompare). A folder pair takes the
    // state of what lies below it, which may take long on big trees: the
    // walk runs on another thread while the window repaints; folders cannot
    // be set meanwhile, and a side that changes on disk meanwhile is listed
    // again afterwards.
    bool CanCompare() const;
    bool Compare();
    bool Comparing() const { return m_comparing; }
    void CancelCompare();
    bool Compared() const { return m_compared; }
    // The status of the comparison on display; empty when none is.
    QString StatusText() const { return m_compared ? m_status : QString(); }

    // "Compare Modified &Files": enabled when the selected row is a modified
    // file pair. OpenSelected() does what a double click on the row does.
    bool CanOpenModified() const;
    void OpenSelected();
    // Back to the folders the last double click on a folder pair came from
    // (Backspace in a grid). False when there is nowhere to go back to.
    bool GoUp();

    // Added, modified and deleted highlight colours (the window's).
    void SetColors(const QColor &added, const QColor &modified, const QColor &deleted);
    // Decide modified file pairs of equal size by their bytes, not times.
    // Files compared byte by byte instead of by date and size; a comparison
    // on display is made again the new way.
    void SetCompareContents(bool on);
    bool CompareContents() const { return m_options.CompareContents; }

    const TFolderList &Entries(int side) const;
    QTableView *Grid(int side) const;
    int SelectedRow() const;
    void SelectRow(int row);

    // Set by the window. `openPair` gets the two files of a row to compare
    // (an empty string for the side that has none); `onStatus` gets the text
    // for the status panel (empty clears it); `onCommandsChanged` tells that
    // CanCompare or CanOpenModified may have changed.
    std::function<void(const QString &left, const QString &right)> openPair;
    std::function<void(const QString &text)> onStatus;
    std::function<void()> onCommandsChanged;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class TFolderGridDelegate;
    struct Side
    {
        QString folder;
        TFolderList entries;
        QLabel *caption = nullptr;
        QTableView *grid = nullptr;
        TFolderGridModel *model = nullptr;
        TDirectoryWatch *watch = nullptr;
    };

    bool listSide(int index);
    void refill(int index);
    void commandsChanged();
    void showStatus(const QString &text);
    void fitColumns();
    void syncRow(int from, int row);
    void syncTop(int from, int value);
    void openRow(int row);
    QColor rowColour(int index, int row) const;

    Side m_sides[2];
    QSplitter *m_splitter = nullptr;
    bool m_compared = false;
    bool m_comparing = false;
    bool m_changedMeanwhile[2] = {false, false};
    std::atomic<bool> *m_stop = nullptr; // the running comparison's flag
    bool m_syncing = false;
    QString m_status;
    TFolderCompareOptions m_options;
    QColor m_added{0xA8, 0xCC, 0xF0};
    QColor m_modified{0x8A, 0xFB, 0x6F};
    QColor m_deleted{0xFF, 0x77, 0xBB};
    QPixmap m_folderPicture;
    QPixmap m_bulletPicture;
    std::vector<std::pair<QString, QString>> m_history; // folders before each step into a pair
};

} // namespace vorn

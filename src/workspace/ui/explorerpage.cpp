/*
 * Builds the explorer page's widgets at once, but creates its file system models only on the first
 * show or the first SelectFiles, through readDisk. The current folder lives in m_folder: SetFolder
 * checks and normalises it, and showFolder pushes it into the file model's root, the folder tree's
 * current node and the drive box, each of which can call SetFolder back. The type box chooses a
 * mask, which MaskFilter, a proxy over the file model, applies to file names. eventFilter catches
 * Enter in the path field and in the file list.
 */
#include "workspace/ui/explorerpage.h"

#include "core/userprompt.h"
#include "workspace/filefilters.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSortFilterProxyModel>
#include <QStorageInfo>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace vorn {

namespace {

// Files of the folder matching the type's mask (ignoring case; "*.*" is every name).
class MaskFilter : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    // Replaces the mask and makes the proxy test every row again, so the list shows the new type
    // without the model being rebuilt.
    void SetMask(const QString &mask)
    {
        m_mask = mask;
        invalidateFilter();
    }

protected:
    // Folders are tested here only so the proxy keeps the chain of parent nodes down to the shown
    // folder. A parent that is filtered out hides its whole subtree, and mapping the folder's
    // index would then give an invalid index. Subfolders directly under the model's root path are
    // rejected, so only files reach the list.
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        const QModelIndex index = sourceModel()->index(row, 0, parent);
        const auto *model = static_cast<const QFileSystemModel *>(sourceModel());
        if (model->isDir(index))
            return !parent.isValid() || parent != model->index(model->rootPath());
        return MatchesExplorerMask(model->fileName(index), m_mask);
    }

private:
    QString m_mask = QStringLiteral("*.*");
};

} // namespace

// Only widgets are made here. applyMask sees no proxy yet and only stores the mask, and SetFolder
// stores the home folder while showFolder returns early, so the disk is not read until readDisk
// runs.
TExplorerPage::TExplorerPage(IUserPrompt &prompt, QWidget *parent) : QWidget(parent), m_prompt(prompt)
{
    setObjectName(QStringLiteral("tsExplorer"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(new QLabel(tr("Diretório atual"), this));
    m_path = new QLineEdit(this);
    m_path->setObjectName(QStringLiteral("edPath"));
    // Lets eventFilter see Enter and the loss of focus in the path field.
    m_path->installEventFilter(this);
    layout->addWidget(m_path);
    m_drives = new QComboBox(this);
    m_drives->setObjectName(QStringLiteral("cbDrives"));
    layout->addWidget(m_drives);

    m_folders = new QTreeView(this);
    m_folders->setObjectName(QStringLiteral("tvFolders"));
    m_folders->setHeaderHidden(true);
    layout->addWidget(m_folders, 2);

    layout->addWidget(new QLabel(tr("Arquivos encontrados"), this));
    m_tools = new QToolBar(this);
    m_tools->setIconSize(QSize(16, 16));
    layout->addWidget(m_tools);
    m_types = new QComboBox(this);
    m_types->setObjectName(QStringLiteral("cbTypes"));
    for (const ExplorerFilter &f : ExplorerFilters())
        m_types->addItem(f.caption);
    layout->addWidget(m_types);
    // Long captions must not widen the panel.
    for (QComboBox *box : {m_types, m_drives}) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(12);
    }

    m_files = new QListView(this);
    m_files->setObjectName(QStringLiteral("tvFiles"));
    m_files->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_files->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_files->installEventFilter(this);
    layout->addWidget(m_files, 3);

    // Enter in the list is handled in eventFilter, so both ways emit the same signal.
    connect(m_files, &QListView::doubleClicked, this, [this] { Q_EMIT openRequested(); });
    connect(m_types, &QComboBox::currentIndexChanged, this, [this] {
        applyMask();
        if (m_files->isVisible())
            m_files->setFocus();
    });
    // Each drive item's data holds the volume's root path, set in fillDrives.
    connect(m_drives, &QComboBox::activated, this, [this](int index) { SetFolder(m_drives->itemData(index).toString()); });
    m_types->setCurrentIndex(0);
    applyMask();
    SetFolder(QDir::homePath());
}

// Each show calls readDisk, but readDisk returns at once after the first call.
void TExplorerPage::showEvent(QShowEvent *event)
{
    readDisk();
    QWidget::showEvent(event);
}

void TExplorerPage::readDisk()
{
    // m_folderModel doubles as the "already read" flag.
    if (m_folderModel)
        return;
    m_folderModel = new QFileSystemModel(this);
    // The tree's model lists folders only, hidden ones included, without "." and "..".
    m_folderModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
    m_folderModel->setRootPath(QDir::rootPath());
    m_folders->setModel(m_folderModel);
    // Only the name column stays visible in the tree; size, type and date are hidden.
    for (int c = 1; c < m_folderModel->columnCount(); ++c)
        m_folders->hideColumn(c);
    m_folders->setRootIndex(m_folderModel->index(QDir::rootPath()));
    // Picking a node in the tree makes it the current folder.
    connect(m_folders->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid())
                    SetFolder(m_folderModel->filePath(current));
            });

    m_fileModel = new QFileSystemModel(this);
    m_fileModel->setFilter(QDir::Files | QDir::Hidden);
    auto *filter = new MaskFilter(this);
    filter->setSourceModel(m_fileModel);
    m_fileFilter = filter;
    m_files->setModel(m_fileFilter);
    fillDrives();
    // Run again now that the proxy exists, so the mask stored by the constructor reaches
    // MaskFilter.
    applyMask();
    showFolder();
}

void TExplorerPage::fillDrives()
{
    m_drives->clear();
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady())
            continue;
        const QString root = volume.rootPath();
        // Pseudo file systems are no place for sources.
        const QByteArray type = volume.fileSystemType();
        // tmpfs is skipped except when it is mounted on /tmp.
        if (type == "proc" || type == "sysfs" || type == "devpts" || type == "cgroup" || type == "cgroup2" ||
            (type == "tmpfs" && root != QLatin1String("/tmp")))
            continue;
        // Shows "name (root)" when the volume has a label, or just the root when the two are the
        // same.
        m_drives->addItem(volume.displayName() == root ? root : volume.displayName() + QStringLiteral(" (") + root + u')',
                          root);
    }
    // The file system root is always offered, placed first when no volume listed it.
    if (m_drives->findData(QDir::rootPath()) < 0)
        m_drives->insertItem(0, QDir::rootPath(), QDir::rootPath());
}

QString TExplorerPage::Folder() const { return m_folder; }

bool TExplorerPage::SetFolder(const QString &folder)
{
    const QFileInfo info(folder);
    // A blank or whitespace-only path, or a path that is not an existing folder, leaves m_folder,
    // the field and the views as they were.
    if (folder.trimmed().isEmpty() || !info.isDir())
        return false;
    // Relative parts are resolved, e.g. "/home/a/src/../docs/" becomes "/home/a/docs", so the
    // compare with the model's root path in showFolder matches.
    m_folder = QDir::cleanPath(info.absoluteFilePath());
    m_path->setText(QDir::toNativeSeparators(m_folder));
    showFolder();
    return true;
}

void TExplorerPage::showFolder()
{
    if (!m_fileModel)
        return; // read when the page is shown
    if (m_folder != m_fileModel->rootPath()) {
        m_files->setRootIndex(m_fileFilter->mapFromSource(m_fileModel->setRootPath(m_folder)));
        const QModelIndex node = m_folderModel->index(m_folder);
        if (m_folders->currentIndex() != node) {
            m_folders->setCurrentIndex(node);
            m_folders->scrollTo(node);
        }
    }
    // The drive box follows the folder's volume. When that volume has no entry, for example a
    // skipped pseudo file system, the box keeps its previous choice.
    const QString volume = QStorageInfo(m_folder).rootPath();
    if (const int d = m_drives->findData(volume); d >= 0)
        m_drives->setCurrentIndex(d);
}

int TExplorerPage::FilterIndex() const { return m_types->currentIndex(); }

void TExplorerPage::SetFilterIndex(int index)
{
    // An index outside the type list is ignored.
    if (index >= 0 && index < m_types->count())
        m_types->setCurrentIndex(index);
}

void TExplorerPage::applyMask()
{
    const int i = m_types->currentIndex();
    // An index out of range, such as -1 on an empty box, falls back to "*.*".
    m_mask = i >= 0 && i < ExplorerFilters().size() ? ExplorerFilters().at(i).mask : QStringLiteral("*.*");
    if (!m_fileFilter)
        return;
    static_cast<MaskFilter *>(m_fileFilter)->SetMask(m_mask);
    // After refiltering, the list's root is mapped again through the proxy, so the list stays on
    // the current folder.
    m_files->setRootIndex(m_fileFilter->mapFromSource(m_fileModel->index(Folder())));
}

QStringList TExplorerPage::SelectedFiles() const
{
    if (!m_fileModel)
        return {}; // never shown: nothing selected
    QModelIndexList rows = m_files->selectionModel()->selectedIndexes();
    // Selected indexes come in the order they were picked. Sorting by row returns them in list
    // order.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    QStringList files;
    for (const QModelIndex &row : rows)
        files << m_fileModel->filePath(m_fileFilter->mapToSource(row));
    return files;
}

void TExplorerPage::ClearSelection()
{
    if (m_fileModel)
        m_files->clearSelection();
}

bool TExplorerPage::SelectFiles(const QStringList &names)
{
    // Creates the models when the page was never shown, so a selection can be made before the
    // first show.
    readDisk();
    bool all = true;
    for (const QString &name : names) {
        // Names are joined to the current folder. A missing file, or one the mask hides, maps to
        // an invalid proxy index: it makes the result false, but the other names are still
        // selected, added to any existing selection.
        const QModelIndex index = m_fileFilter->mapFromSource(m_fileModel->index(QDir(Folder()).filePath(name)));
        if (!index.isValid()) {
            all = false;
            continue;
        }
        m_files->selectionModel()->select(index, QItemSelectionModel::Select);
    }
    return all;
}

bool TExplorerPage::HasFocusInside() const
{
    // The toolbar is not checked.
    for (const QWidget *w : {static_cast<const QWidget *>(m_path), static_cast<const QWidget *>(m_drives),
                             static_cast<const QWidget *>(m_folders), static_cast<const QWidget *>(m_files),
                             static_cast<const QWidget *>(m_types)})
        if (w->hasFocus())
            return true;
    return false;
}

void TExplorerPage::pathEntered()
{
    const QString text = m_path->text();
    // The trimmed text is tried, but the message quotes what was typed. Selecting all afterwards
    // lets the next typing replace the field.
    if (!SetFolder(text.trimmed()))
        m_prompt.ShowError(tr("O diretório informado \"%1\" não é válido, pois não existe no computador!").arg(text));
    m_path->selectAll();
}

bool TExplorerPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_path) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Enter is consumed, so it does not also reach a dialog or window default.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                pathEntered();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Leaving the field throws away any path typed but not applied, and shows the current
            // folder again.
            m_path->setText(QDir::toNativeSeparators(Folder()));
        }
    } else if (watched == m_files && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Q_EMIT openRequested();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vorn

/*
 * Keeps the text of modified editor tabs on disk so a later start can offer it back. Each edit or
 * change of state restarts a single-shot timer, and its timeout runs Flush. Flush writes every
 * modified text into this instance's recovery folder, which is made on the first write that needs
 * it. It drops copies of texts that are saved, unmodified or no longer open. m_written maps a
 * tab's id to the edit count last written, so an unchanged text is not written again. Offer hands
 * the folders left under the root to a TRecoveryDialog, whose rows call back into the keeper's
 * Recover and Compare.
 */
#include "workspace/ui/recoverykeeper.h"

#include "core/paths.h"
#include "core/userprompt.h"
#include "diff/ui/diffeditor.h"
#include "diff/ui/difftool.h"
#include "workspace/ui/codedocument.h"
#include "workspace/ui/formeditor.h"
#include "workspace/ui/vorntabsheet.h"

#include <Qsci/qsciscintilla.h>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSaveFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdio>

namespace vorn {

namespace {

// Lf gives Unix and Cr gives Mac; every other value gives Windows.
QsciScintilla::EolMode eolModeOf(LineEnd lineEnd)
{
    switch (lineEnd) {
    case LineEnd::Lf: return QsciScintilla::EolUnix;
    case LineEnd::Cr: return QsciScintilla::EolMac;
    default: return QsciScintilla::EolWindows;
    }
}

// The documents the keeper looks after: a text of the user's, not a
// temporary listing nor a tool's page.
bool keepsText(const TVornTabSheet *tab)
{
    // A tab that stops qualifying has no id in Flush's open set, so a copy written for it earlier
    // is removed by Flush's closing loop.
    return tab && tab->Document() && !tab->Temporary() && !tab->Document()->LinesBroken();
}

} // namespace

TRecoveryKeeper::TRecoveryKeeper(TEditorPages *pages, const QString &root, QObject *parent)
    : QObject(parent), m_pages(pages), m_root(root)
{
    // Single-shot, so a burst of edits that each restart it ends in one Flush, kPause ms after the
    // last edit.
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(kPause);
    connect(m_timer, &QTimer::timeout, this, &TRecoveryKeeper::Flush);
    // With no root no tab is ever watched; the timer still exists so SetPause works, and Flush
    // returns at once.
    if (m_root.isEmpty())
        return;
    connect(m_pages, &TEditorPages::tabOpened, this, &TRecoveryKeeper::watchTab);
    connect(m_pages, &TEditorPages::tabClosing, this, &TRecoveryKeeper::forgetTab);
}

TRecoveryKeeper::~TRecoveryKeeper()
{
    // After Finish m_folder is already reset, so after a clean close nothing is released here.
    if (m_folder)
        m_folder->Release();
}

void TRecoveryKeeper::SetPause(int ms) { m_timer->setInterval(ms); }

// Empty until ensureFolder succeeds, and empty again after Finish.
QString TRecoveryKeeper::Folder() const { return m_folder ? m_folder->Path() : QString(); }

void TRecoveryKeeper::watchTab(TVornTabSheet *tab)
{
    // A tab without an editor never restarts the timer, though Flush still looks at it whenever
    // some other tab triggers a pass.
    if (!tab || !tab->Editor())
        return;
    // Every edit restarts the pause; a change of the modified state (a save, an
    // undo back to the file) is looked at after it too.
    if (tab->Document())
        connect(tab->Document(), &TCodeDocument::edited, m_timer, qOverload<>(&QTimer::start));
    connect(tab, &TVornTabSheet::changed, m_timer, qOverload<>(&QTimer::start));
    // A saved document has nothing left to recover: forgotten at once.
    connect(tab, &TVornTabSheet::saved, this, [this, tab] {
        // The copy goes only when this instance wrote one and the save left the document
        // unmodified; in any other case the next Flush decides.
        if (m_folder && m_written.contains(tab->UniqueID()) && !tab->Document()->Modified()) {
            m_folder->Remove(QString::number(tab->UniqueID()));
            m_written.remove(tab->UniqueID());
        }
    });
}

void TRecoveryKeeper::forgetTab(TVornTabSheet *tab)
{
    // The tab closes after its question was answered: saved, or the user
    // chose to drop the changes.
    if (!tab || !m_written.contains(tab->UniqueID()))
        return;
    // Without a folder nothing is on disk, but the id still leaves the map.
    if (m_folder)
        m_folder->Remove(QString::number(tab->UniqueID()));
    m_written.remove(tab->UniqueID());
}

// A failure sets m_folderFailed, so later calls return false at once without trying again; for the
// rest of the session nothing is kept.
bool TRecoveryKeeper::ensureFolder()
{
    if (m_folder)
        return true;
    if (m_folderFailed || m_root.isEmpty())
        return false;
    QString error;
    m_folder = TRecoveryFolder::Create(m_root, &error);
    if (!m_folder) {
        // Said once; the editing goes on.
        m_folderFailed = true;
        std::fprintf(stderr, "vornstudio: %s\n", qPrintable(error));
    }
    return m_folder != nullptr;
}

void TRecoveryKeeper::Flush()
{
    // Stopping first lets a direct call, as from Recover, also cancel a timeout that is pending.
    m_timer->stop();
    if (m_root.isEmpty())
        return;
    // Holds every qualifying tab, modified or not, so the closing loop only drops copies whose tab
    // is gone or no longer qualifies.
    QSet<int> open;
    for (int i = 0; i < m_pages->Count(); ++i) {
        TVornTabSheet *tab = m_pages->GetTab(i);
        if (!keepsText(tab))
            continue;
        const int id = tab->UniqueID();
        open.insert(id);
        TCodeDocument *doc = tab->Document();
        // An unmodified document (saved, or undone back to the file) needs no copy, so the one
        // written is removed.
        if (!doc->Modified()) {
            if (m_written.contains(id) && m_folder) {
                m_folder->Remove(QString::number(id));
                m_written.remove(id);
            }
            continue;
        }
        // ~quint64(0) stands for never written. A text whose edit count equals the one last
        // written is skipped. For example, a text written at count 17 and then edited to 20 is
        // written again, and 20 is stored. Only here, with a write really due, is the folder made.
        if (m_written.value(id, ~quint64(0)) == doc->EditCount() || !ensureFolder())
            continue;
        TRecoveryEntry entry;
        entry.id = QString::number(id);
        entry.fileName = tab->FileName();
        // The untitled number is kept only when there is no file name; otherwise it is 0, and the
        // dialog shows a numbered name only for values above 0.
        entry.untitled = tab->FileName().isEmpty() ? tab->Untitled() : 0;
        entry.encoding = doc->Encoding();
        entry.utf8Bom = doc->HasByteOrderMark();
        entry.lineEnd = doc->LineEndStyle();
        entry.oem = doc->OemMode();
        entry.time = QDateTime::currentDateTime();
        QString error;
        // On failure the map keeps its old count, or no entry, so the next pass tries this text
        // again.
        if (m_folder->Write(entry, doc->Text(), &error))
            m_written.insert(id, doc->EditCount());
        else
            std::fprintf(stderr, "vornstudio: %s\n", qPrintable(error));
    }
    // Tabs gone by another way than a close (a tool took the document over).
    for (auto it = m_written.begin(); it != m_written.end();) {
        if (!open.contains(it.key())) {
            if (m_folder)
                m_folder->Remove(QString::number(it.key()));
            // erase returns the next element, so the iterator is not advanced in this branch.
            it = m_written.erase(it);
        } else {
            ++it;
        }
    }
    // Emitted after every pass that gets past the root check, whether anything was written or not.
    Q_EMIT written();
}

void TRecoveryKeeper::Finish()
{
    m_timer->stop();
    // The map is cleared and the folder removed and reset. A later Flush would make a new folder
    // only if some tab were still modified.
    m_written.clear();
    if (m_folder)
        m_folder->RemoveAll();
    m_folder.reset();
}

TRecoveryDialog *TRecoveryKeeper::Offer(IUserPrompt &prompt, QWidget *parent)
{
    auto orphans = TRecoveryFolder::TakeOrphans(m_root, Folder());
    // Null tells the caller there was nothing to offer.
    if (orphans.empty())
        return nullptr;
    auto *dialog = new TRecoveryDialog(*this, std::move(orphans), prompt, parent);
    // The dialog deletes itself when closed, so the returned pointer must not be kept past that.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    dialog->raise();
    return dialog;
}

bool TRecoveryKeeper::Recover(TRecoveryFolder &folder, const TRecoveryEntry &entry, QString *error)
{
    QString text;
    // The text is read before any tab opens, so an unreadable entry leaves the editor untouched.
    if (!TRecoveryFolder::ReadText(entry, text, error))
        return false;
    // The file's own tab when the file is there (already open or opened now);
    // else a new document, saved under a name the user gives.
    TVornTabSheet *tab = nullptr;
    // A name whose file no longer exists leads to a new document rather than to the file's tab.
    const bool fileThere = !entry.fileName.isEmpty() && QFileInfo(entry.fileName).isFile();
    if (fileThere)
        tab = m_pages->OpenFile(entry.fileName, kCodeTabKind, true);
    else
        tab = m_pages->OpenFile(QString(), kCodeTabKind, true);
    if (!tab || !tab->Document()) {
        if (error)
            *error = tr("Não foi possível abrir uma aba para o texto recuperado de ") +
                     (entry.fileName.isEmpty() ? tr("um documento novo") : QDir::toNativeSeparators(entry.fileName));
        return false;
    }
    TCodeDocument *doc = tab->Document();
    // The read-only state is lifted so that ReplaceAll can change the text.
    if (doc->ReadOnly())
        tab->SetReadOnly(false);
    // One edit that can be undone: Undo gives the file's text back. The file
    // on disk is left as it is until the user saves.
    doc->ReplaceAll(text);
    // The condition holds whenever the entry has a name, even if the file is gone. A nameless new
    // document keeps its own defaults for encoding and line end.
    if (fileThere || !entry.fileName.isEmpty()) {
        doc->SetFormat(entry.encoding, entry.utf8Bom, entry.lineEnd);
        tab->Editor()->Texto()->setEolMode(eolModeOf(entry.lineEnd));
    }
    // Kept again at once, now as this instance's; then the old copy goes.
    Flush();
    // Removed only after the flush above has written the text into this instance's folder.
    folder.Remove(entry.id);
    return true;
}

bool TRecoveryKeeper::Compare(const TRecoveryEntry &entry, QString *error)
{
    // Refused before anything is read; the dialog's Compare button is disabled for the same case.
    if (entry.fileName.isEmpty() || !QFileInfo(entry.fileName).isFile()) {
        if (error)
            *error = tr("Não há arquivo em disco para comparar.");
        return false;
    }
    QString text;
    if (!TRecoveryFolder::ReadText(entry, text, error))
        return false;
    // The recovered text under the file's own name, so the comparison's
    // captions tell the two sides apart only by their folders.
    if (!m_compareDir)
        m_compareDir = std::make_unique<QTemporaryDir>();
    // Each comparison gets its own numbered subfolder, for example recuperado-1 and then
    // recuperado-2, so two copies of the same file name never overwrite each other.
    const QString folder = m_compareDir->filePath(tr("recuperado-%1").arg(++m_compareCount));
    QDir().mkpath(folder);
    const QString copy = QDir(folder).filePath(QFileInfo(entry.fileName).fileName());
    QSaveFile file(copy);
    // Always written as UTF-8, whatever encoding the entry had.
    const QByteArray bytes = text.toUtf8();
    // QSaveFile makes the copy appear only once commit succeeds, so the diff never loads a partly
    // written file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = copy + QStringLiteral(": ") + file.errorString();
        return false;
    }
    TVornTabSheet *tab = m_pages->OpenFile(QString(), kFileDiffTabKind, true);
    TDiffEditor *diff = tab ? tab->ContentWidget<TDiffEditor>() : nullptr;
    // Side 1 is the file on disk and side 2 the recovered copy.
    if (!diff || !diff->LoadFile(1, entry.fileName) || !diff->LoadFile(2, copy)) {
        if (error)
            *error = tr("Não foi possível abrir a comparação.");
        return false;
    }
    diff->Compare();
    return true;
}

// ---------------------------------------------------------------------------

TRecoveryDialog::TRecoveryDialog(TRecoveryKeeper &keeper, std::vector<std::unique_ptr<TRecoveryFolder>> folders, IUserPrompt &prompt, QWidget *parent)
    : QDialog(parent), m_prompt(prompt), m_keeper(keeper), m_folders(std::move(folders))
{
    setObjectName(QStringLiteral("RecoveryDialog"));
    setWindowTitle(tr("Recuperar documentos"));
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(tr("O Vorn Studio terminou sem salvar estes documentos. O texto deles foi guardado: "
                                "recupere-o (o arquivo em disco só muda quando você salvar) ou descarte-o."),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("RecoveryError"));
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: #b00020"));
    m_error->hide();
    layout->addWidget(m_error);
    m_list = new QTreeWidget(this);
    m_list->setRootIsDecorated(false);
    m_list->setColumnCount(3);
    m_list->setHeaderLabels({tr("Documento"), tr("Guardado em"), QString()});
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_list->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    m_list->header()->setStretchLastSection(false);
    layout->addWidget(m_list);

    // A folder's error is collected, and whatever entries it returned still get rows. All errors
    // are shown together in the red label.
    QStringList errors;
    for (const auto &folder : m_folders) {
        QString error;
        const std::vector<TRecoveryEntry> entries = folder->Entries(&error);
        if (!error.isEmpty())
            errors << error;
        for (const TRecoveryEntry &entry : entries)
            addRow(folder.get(), entry);
    }
    if (!errors.isEmpty()) {
        m_error->setText(errors.join(QLatin1Char('\n')));
        m_error->show();
    }

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *all = buttons->addButton(tr("Recuperar todos"), QDialogButtonBox::ActionRole);
    all->setObjectName(QStringLiteral("RecoverAll"));
    QPushButton *later = buttons->addButton(tr("Decidir depois"), QDialogButtonBox::RejectRole);
    later->setObjectName(QStringLiteral("DecideLater"));
    later->setToolTip(tr("Os documentos não decididos são oferecidos de novo no próximo início."));
    // Rows already decided are skipped. A row that fails shows its error and stays pending while
    // the loop goes on to the next row.
    connect(all, &QPushButton::clicked, this, [this] {
        for (auto &row : m_rows)
            if (!row->done)
                recover(*row);
    });
    // Rejecting leaves the pending rows alone; the destructor then releases their folders for the
    // next start.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(720, 320);
}

TRecoveryDialog::~TRecoveryDialog()
{
    // A folder with nothing left goes; one with documents still undecided is
    // given up as it is, for the next start.
    for (auto &folder : m_folders) {
        // The folder is asked again at close, so a folder whose every entry was recovered or
        // discarded counts as empty and goes.
        if (folder->Entries().empty())
            folder->RemoveAll();
        else
            folder->Release();
    }
}

void TRecoveryDialog::addRow(TRecoveryFolder *folder, const TRecoveryEntry &entry)
{
    // The item is parented to m_list on creation. The row lives in m_rows through a unique_ptr, so
    // its address stays fixed and the button lambdas below can hold it.
    auto row = std::make_unique<Row>(Row{folder, entry, new QTreeWidgetItem(m_list)});
    // The file's path, else "Sem título N" when the untitled number is above 0, else "Documento
    // novo".
    const QString name = !entry.fileName.isEmpty() ? QDir::toNativeSeparators(entry.fileName)
                         : entry.untitled > 0    ? tr("Sem título %1").arg(entry.untitled)
                                                 : tr("Documento novo");
    row->item->setText(0, name);
    row->item->setToolTip(0, name);
    row->item->setText(1, QLocale().toString(entry.time, QLocale::ShortFormat));
    auto *cell = new QWidget(m_list);
    auto *buttons = new QHBoxLayout(cell);
    buttons->setContentsMargins(2, 0, 2, 0);
    auto *recoverButton = new QPushButton(tr("Recuperar"), cell);
    auto *discardButton = new QPushButton(tr("Descartar"), cell);
    auto *compareButton = new QPushButton(tr("Comparar"), cell);
    compareButton->setToolTip(tr("Compara o texto recuperado com o arquivo em disco"));
    // Enabled only if the file exists when the row is made; Compare checks the file again when
    // clicked.
    compareButton->setEnabled(!entry.fileName.isEmpty() && QFileInfo(entry.fileName).isFile());
    buttons->addWidget(recoverButton);
    buttons->addWidget(discardButton);
    buttons->addWidget(compareButton);
    m_list->setItemWidget(row->item, 2, cell);
    Row *r = row.get();
    connect(recoverButton, &QPushButton::clicked, this, [this, r] { recover(*r); });
    connect(discardButton, &QPushButton::clicked, this, [this, r] { discard(*r); });
    connect(compareButton, &QPushButton::clicked, this, [this, r] { compare(*r); });
    m_rows.push_back(std::move(row));
}

QAbstractButton *TRecoveryDialog::RowButton(int row, int which) const
{
    // Any row or button index out of range gives null.
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return nullptr;
    QWidget *cell = m_list->itemWidget(m_rows[row]->item, 2);
    const QList<QPushButton *> buttons = cell ? cell->findChildren<QPushButton *>() : QList<QPushButton *>();
    return which >= 0 && which < buttons.size() ? buttons[which] : nullptr;
}

int TRecoveryDialog::Pending() const
{
    return static_cast<int>(std::count_if(m_rows.begin(), m_rows.end(), [](const auto &r) { return !r->done; }));
}

void TRecoveryDialog::finishRow(Row &row, const QString &status)
{
    row.done = true;
    // All three buttons are disabled, so a decided row cannot be acted on twice, and the status
    // text replaces the saved time.
    if (QWidget *cell = m_list->itemWidget(row.item, 2))
        for (QPushButton *b : cell->findChildren<QPushButton *>())
            b->setEnabled(false);
    row.item->setText(1, status);
    // The accept is posted rather than called. finishRow runs inside a click handler or the
    // Recover all loop, and closing there would delete the dialog, which deletes itself on close,
    // while m_rows is still in use.
    if (Pending() == 0)
        QTimer::singleShot(0, this, &QDialog::accept);
}

void TRecoveryDialog::recover(Row &row)
{
    QString error;
    // On failure the row stays pending with its buttons enabled, so the user can try again.
    if (!m_keeper.Recover(*row.folder, row.entry, &error)) {
        m_prompt.ShowError(error);
        return;
    }
    finishRow(row, tr("Recuperado"));
}

void TRecoveryDialog::discard(Row &row)
{
    QString error;
    // Only the entry in its folder is removed; no tab is touched.
    if (!row.folder->Remove(row.entry.id, &error)) {
        m_prompt.ShowError(error);
        return;
    }
    finishRow(row, tr("Descartado"));
}

void TRecoveryDialog::compare(Row &row)
{
    QString error;
    // A comparison does not decide the row, so it can be repeated and the row stays pending.
    if (!m_keeper.Compare(row.entry, &error))
        m_prompt.ShowError(error);
}

} // namespace vorn

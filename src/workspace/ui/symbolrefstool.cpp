/*
 * Lists every use of the symbol at the caret and renames it across the current file and the
 * project's units. FindReferences may wait for the symbols tool's code model and then rerun
 * itself. It groups the uses by file on a bottom page, and a click opens the row's file at that
 * position. RenameSymbol builds a plan, records the text each file had when planned, and shows a
 * preview. On acceptance applyRename checks each file against that text, writes the disk files all
 * or none through writeAll, and edits open tabs. The last rename is kept so UndoRename can reverse
 * it while nothing has changed since.
 */
#include "workspace/ui/symbolrefstool.h"

#include "codemodel/codemodel.h"
#include "textutils/modeluses.h"
#include "workspace/ui/symbolstool.h"

#include "core/text.h"
#include "core/userprompt.h"
#include "project/project.h"
#include "search/replacefiles.h"
#include "textutils/apilists.h"
#include "workbench/ui/actionregistry.h"
#include "workbench/commandids.h"
#include "workspace/ui/formeditor.h"
#include "workspace/ui/windowbench.h"
#include "builder/compilerlist.h"
#include "core/preferences.h"
#include "process/messagelistmodel.h"
#include "project/projectlist.h"
#include "project/projecttree.h"
#include "workspace/ui/vorntabsheet.h"

#include <Qsci/qsciscintilla.h>
#include <QDateTime>
#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vorn {

namespace {

// Stored on every row item; the line and column are 0-based as the uses give them, and OpenRow
// adds one to each.
constexpr int kFileRole = Qt::UserRole + 1;
constexpr int kLineRole = Qt::UserRole + 2;
constexpr int kColumnRole = Qt::UserRole + 3;

// Absolute and cleaned, so a tab's name and a unit's name for the same file compare equal; an
// empty name stays empty.
QString cleanPath(const QString &file) { return file.isEmpty() ? file : QDir::cleanPath(QFileInfo(file).absoluteFilePath()); }

QString kindText(TSymbolUse::Kind kind)
{
    switch (kind) {
    case TSymbolUse::Declaration: return QObject::tr("declaração");
    case TSymbolUse::Call: return QObject::tr("chamada");
    case TSymbolUse::Send: return QObject::tr("mensagem");
    case TSymbolUse::Reference: break;
    }
    // Reference, and any value outside the listed ones, reads as "uso".
    return QObject::tr("uso");
}

// The byte ranges of `edits` (lines and UTF-16 columns of `text`) in the
// text's UTF-8 form, as the editor's document counts.
std::vector<TReplaceEdit> utf8Edits(const QString &text, const QList<TTextEdit> &edits)
{
    const std::vector<qsizetype> lineStarts = TextLineStarts(text);
    std::vector<TReplaceEdit> out;
    for (const TTextEdit &e : edits) {
        if (e.line < 0 || e.line >= int(lineStarts.size()))
            continue;
        const qsizetype at = lineStarts[size_t(e.line)] + e.column;
        if (at + e.length > text.size())
            continue;
        const qsizetype offset = QStringView(text).left(at).toUtf8().size();
        out.push_back({offset, QStringView(text).mid(at, e.length).toUtf8().size(), e.newText.toUtf8()});
    }
    // Sorted by offset, whatever order the edits came in.
    std::sort(out.begin(), out.end(), [](const TReplaceEdit &a, const TReplaceEdit &b) { return a.offset < b.offset; });
    return out;
}

} // namespace

TSymbolRefsTool::TSymbolRefsTool(IWindowBench &bench) : m_bench(bench) {}

void TSymbolRefsTool::Initialise(IWorkbench &bench)
{
    m_pageBox = new QWidget(bench.Window());
    auto *layout = new QVBoxLayout(m_pageBox);
    layout->setContentsMargins(2, 2, 2, 2);
    m_header = new QLabel(m_pageBox);
    layout->addWidget(m_header);
    m_page = new QTreeWidget(m_pageBox);
    m_page->setObjectName(QStringLiteral("ReferencesPage"));
    m_page->setColumnCount(3);
    m_page->setHeaderLabels({tr("Arquivo / linha"), tr("Tipo"), tr("Texto")});
    m_page->header()->setStretchLastSection(true);
    m_page->setRootIsDecorated(true);
    layout->addWidget(m_page, 1);
    // Group rows (files) have no parent and open nothing; a use row passes its group's index and
    // its own index inside that group.
    auto open = [this](QTreeWidgetItem *item) {
        if (!item || !item->parent())
            return;
        OpenRow(m_page->indexOfTopLevelItem(item->parent()), item->parent()->indexOfChild(item));
    };
    connect(m_page, &QTreeWidget::itemActivated, this, open);
    connect(m_page, &QTreeWidget::itemClicked, this, open);
    bench.AddSidePage(TSide::Bottom, m_pageBox, tr("Referências"), false);

    TActionRegistry &a = bench.Actions();
    // Finding needs an active editor; renaming also needs it writable, and undo needs a recorded
    // rename.
    auto editable = [this] { return m_bench.ActiveEditor() != nullptr; };
    a.Add(cmd::SearchFindReferences, tr("Localizar re&ferências"), QKeySequence(Qt::SHIFT | Qt::Key_F12),
          [this] { FindReferences(); }, editable);
    a.Add(cmd::SearchRenameSymbol, tr("Re&nomear símbolo..."), QKeySequence(Qt::Key_F2), [this] { RenameSymbol(); },
          [this] { return m_bench.ActiveEditor() != nullptr && !m_bench.ActiveEditor()->ReadOnly(); });
    a.Add(cmd::SearchUndoRename, tr("Desfazer reno&meação"), QKeySequence(), [this] { UndoRename(); },
          [this] { return CanUndoRename(); });
    // Ctrl+Z where the references are listed takes the rename back (the
    // editors keep their own Ctrl+Z).
    auto *undoHere = new QAction(tr("Desfazer renomeação"), m_page);
    undoHere->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    // The shortcut works only while focus is inside the references page, so Ctrl+Z in an editor
    // stays that editor's undo.
    undoHere->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_page->addAction(undoHere);
    connect(undoHere, &QAction::triggered, this, [this] {
        if (CanUndoRename())
            UndoRename();
    });
}

bool TSymbolRefsTool::write(const QString &file, const QByteArray &bytes, QString *error) const
{
    // When the writeFile hook is set, it replaces the atomic writer for every target file; backups
    // always go through the atomic writer.
    return writeFile ? writeFile(file, bytes, error) : WriteFileAtomically(file, bytes, error);
}

bool TSymbolRefsTool::writeAll(const std::vector<DiskWrite> &writes, bool undoing, QString *error)
{
    // The originals are copied first, where the user finds them whatever
    // happens next.
    const QString backups = m_bench.Folders().CacheFile(
        QStringLiteral("rename-backups/") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")));
    QStringList copies;
    if (!backups.isEmpty() && QDir().mkpath(backups)) {
        for (size_t i = 0; i < writes.size(); ++i) {
            // The numbered prefix keeps same-named files apart: two main.prg files from different
            // folders become 1-main.prg and 2-main.prg. Each copy holds what is on disk just
            // before this write, the old text for a rename and the renamed text for an undo. A
            // copy that failed leaves an empty entry, so indexes still match writes.
            const QString copy = backups + QStringLiteral("/%1-").arg(i + 1) + QFileInfo(writes[i].file).fileName();
            copies << (WriteFileAtomically(copy, undoing ? writes[i].after : writes[i].before) ? copy : QString());
        }
    }
    for (size_t i = 0; i < writes.size(); ++i) {
        QString why;
        if (write(writes[i].file, undoing ? writes[i].before : writes[i].after, &why))
            continue;
        // Put back what was written before this one, and see what holds what.
        QStringList changed, unchanged{writes[i].file};
        // Each earlier file gets its previous content back; a file that cannot be restored is
        // reported as keeping the change.
        for (size_t k = 0; k < i; ++k) {
            QString ignored;
            if (write(writes[k].file, undoing ? writes[k].after : writes[k].before, &ignored))
                unchanged << writes[k].file;
            else
                changed << writes[k].file;
        }
        for (size_t k = i + 1; k < writes.size(); ++k)
            unchanged << writes[k].file;
        // Every earlier file was restored, so only the first failure's reason is given. The backup
        // folder stays on disk on both failure paths.
        if (changed.isEmpty()) {
            *error = why;
            return false;
        }
        QStringList originals;
        for (size_t k = 0; k < size_t(copies.size()); ++k)
            if (!copies[qsizetype(k)].isEmpty())
                originals << copies[qsizetype(k)];
        *error = tr("%1. Não foi possível pôr de volta todos os arquivos: com a mudança ficaram %2; sem ela, %3. "
                    "As cópias dos arquivos como eram antes estão em %4.")
                     .arg(why, changed.join(QStringLiteral(", ")), unchanged.join(QStringLiteral(", ")),
                          backups.isEmpty() ? tr("(nenhuma cópia pôde ser feita)") : backups);
        return false;
    }
    // Nothing to keep once everything was written.
    if (!backups.isEmpty())
        QDir(backups).removeRecursively();
    return true;
}

bool TSymbolRefsTool::UndoRename()
{
    // Nothing recorded, or it was already undone.
    if (!m_lastRename)
        return false;
    const RenameRecord &r = *m_lastRename;
    // Only the rename itself is taken back: a file changed since is not touched.
    for (const DiskWrite &d : r.disk) {
        QByteArray now;
        // Refused when the file is now open in a tab, cannot be read within 64 MiB, or no longer
        // holds exactly the bytes the rename wrote.
        if (editorOf(d.file) || !ReadFileBytes(d.file, now, 64 * 1024 * 1024) || now != d.after) {
            m_bench.Prompt().ShowError(tr("A renomeação não foi desfeita: %1 mudou depois dela.").arg(d.file));
            return false;
        }
    }
    for (const RenameRecord::Tab &t : r.tabs) {
        // Refused when the tab's editor is gone or its text is no longer the one the rename left.
        if (!t.editor || t.editor->Text() != t.textAfter) {
            m_bench.Prompt().ShowError(tr("A renomeação não foi desfeita: %1 mudou depois dela.").arg(t.file));
            return false;
        }
    }
    QString error;
    // Disk files go first; if they fail, no tab has been undone yet.
    if (!writeAll(r.disk, true, &error)) {
        m_bench.Prompt().ShowError(tr("A renomeação não foi desfeita: %1").arg(error));
        return false;
    }
    for (const RenameRecord::Tab &t : r.tabs)
        t.editor->Texto()->undo(); // the rename was one undo there
    // Cleared, so a rename can be undone only once.
    m_lastRename.reset();
    m_bench.UpdateActions();
    return true;
}

TFormEditor *TSymbolRefsTool::editorOf(const QString &file) const
{
    // The file must already be cleaned with cleanPath; the first tab whose cleaned name matches
    // wins.
    for (int i = 0; i < m_bench.Editors()->Count(); ++i)
        if (TVornTabSheet *tab = m_bench.Editors()->GetTab(i); tab && tab->Editor() && !tab->FileName().isEmpty() &&
                                                               cleanPath(tab->FileName()) == file)
            return tab->Editor();
    return nullptr;
}

QStringList TSymbolRefsTool::searchedFiles(const QString &current) const
{
    // The current file comes first, then each project unit not already listed; with no project
    // only the current file is searched.
    QStringList files{current};
    if (const TProject *project = m_bench.Projects().Current())
        for (int i = 0; i < project->UnitCount(); ++i)
            if (const QString f = cleanPath(project->UnitAt(i)->Filename()); !files.contains(f))
                files << f;
    return files;
}

QString TSymbolRefsTool::textOf(const QString &file) const
{
    // An open tab's text wins over the file on disk, unsaved edits included; an unreadable file
    // gives an empty string.
    if (const TFormEditor *editor = editorOf(file))
        return editor->Text();
    DecodedText decoded;
    if (!ReadTextFile(file, decoded))
        return QString();
    return decoded.text;
}

bool TSymbolRefsTool::caret(QString &file, int &line, int &column) const
{
    TFormEditor *editor = m_bench.ActiveEditor();
    if (!editor)
        return false;
    TVornTabSheet *tab = m_bench.Editors()->GetTab(-1);
    file = tab && !tab->FileName().isEmpty() ? cleanPath(tab->FileName()) : QString();
    // An untitled tab has no path to search from, so the user is told to save it first.
    if (file.isEmpty()) {
        m_bench.Prompt().ShowInfo(tr("Salve o arquivo antes de procurar as referências de um símbolo."));
        return false;
    }
    editor->Texto()->getCursorPosition(&line, &column);
    return true;
}

bool TSymbolRefsTool::FindReferences()
{
    QString file;
    int line = 0, column = 0;
    if (!caret(file, line, column))
        return false;
    // The model's index answers once the file's text is analysed as it stands.
    std::shared_ptr<const TCodeModelSnapshot> model;
    if (TCodeModel *codeModel = m_bench.Tool<TSymbolsTool>() ? m_bench.Tool<TSymbolsTool>()->CodeModel() : nullptr) {
        TVornTabSheet *tab = m_bench.Editors()->GetTab(-1);
        // A modified tab's text is sent to the model first, so the uses are found in the text as
        // it stands.
        if (tab && tab->Editor() && tab->Editor()->Modified())
            m_bench.Tool<TSymbolsTool>()->TellModel(tab);
        // Uses are searched in every file: the project's analysed first.
        // Until it is, the search waits without holding the window.
        const QPointer<TVornTabSheet> asked(tab);
        // While the project is not yet analysed, the callback is kept and true is returned at
        // once. The callback reruns the search only if the same tab is still active with its caret
        // at the same file, line and column.
        if (!m_bench.Tool<TSymbolsTool>()->AnalysedOrLater(tab, file, true, [this, asked, file, line, column] {
                QString atFile;
                int atLine = -1, atColumn = -1;
                // Only where the user still is.
                if (asked && m_bench.Editors()->GetTab(-1) == asked && caret(atFile, atLine, atColumn) && atFile == file
                    && atLine == line && atColumn == column)
                    FindReferences();
            }))
            return true;
        // Taken only once analysis is done; without the symbols tool or its model the pointer
        // stays null.
        model = codeModel->Snapshot();
    }
    const TSymbolUses uses =
        FindSymbolUsesIn(model.get(), searchedFiles(file), [this](const QString &f) { return textOf(f); }, file, line, column);
    if (!uses.error.isEmpty()) {
        m_bench.Prompt().ShowInfo(uses.error);
        return false;
    }
    m_page->clear();
    QTreeWidgetItem *group = nullptr;
    int files = 0;
    for (const TSymbolUse &u : uses.uses) {
        // A new group starts whenever the file differs from the previous use's file, so a file
        // that comes back after another gets a second group and is counted again.
        if (!group || group->data(0, kFileRole).toString() != u.file) {
            group = new QTreeWidgetItem(m_page, {QFileInfo(u.file).fileName()});
            group->setData(0, kFileRole, u.file);
            group->setToolTip(0, u.file);
            group->setExpanded(true);
            ++files;
        }
        // Shown 1-based; the stored line stays 0-based.
        auto *row = new QTreeWidgetItem(group, {tr("linha %1").arg(u.line + 1), kindText(u.kind), u.lineText.trimmed()});
        row->setData(0, kFileRole, u.file);
        row->setData(0, kLineRole, u.line);
        row->setData(0, kColumnRole, u.column);
    }
    m_page->resizeColumnToContents(0);
    m_header->setText(tr("Referências de %1: %2 uso(s) em %3 arquivo(s)").arg(uses.Description()).arg(uses.uses.size()).arg(files));
    m_bench.ShowSidePage(m_pageBox, true);
    return true;
}

void TSymbolRefsTool::OpenRow(int topLevel, int child)
{
    const QTreeWidgetItem *group = m_page->topLevelItem(topLevel);
    const QTreeWidgetItem *row = group ? group->child(child) : nullptr;
    if (!row)
        return;
    m_bench.Editors()->SetPendingPosition(row->data(0, kColumnRole).toInt() + 1, row->data(0, kLineRole).toInt() + 1);
    m_bench.Editors()->OpenFile(row->data(0, kFileRole).toString(), QString(), true);
}

bool TSymbolRefsTool::RenameSymbol(const QString &given)
{
    QString file;
    int line = 0, column = 0;
    if (!caret(file, line, column))
        return false;
    // The texts the plan is made on: a file changed before the rename is applied is not written.
    std::map<QString, QString> planned;
    // Every text the plan reads is recorded, so applyRename can refuse a file that changed between
    // the plan and the write.
    const TFileTextSource source = [this, &planned](const QString &f) {
        const QString text = textOf(f);
        planned[f] = text;
        return text;
    };
    const QStringList files = searchedFiles(file);
    QString newName = given;
    // A given name skips the first search and the question.
    if (newName.isEmpty()) {
        const TSymbolUses uses = FindSymbolUses(files, source, file, line, column);
        if (!uses.error.isEmpty()) {
            m_bench.Prompt().ShowInfo(uses.error);
            return false;
        }
        const std::optional<QString> asked =
            m_bench.Prompt().InputText(tr("Renomear símbolo"), tr("Novo nome para %1:").arg(uses.Description()), uses.name);
        // The user cancelled the question; nothing changes.
        if (!asked)
            return false;
        newName = *asked;
    }
    // Cleared so that planned holds only the texts the plan below reads.
    planned.clear();
    // The library's functions: the API list of the file's compiler, which the
    // installed reference's functions join as the program starts.
    TVornTabSheet *tab = m_bench.Editors()->GetTab(-1);
    const QString apiList = tab ? tab->ApiListName() : QString();
    const TLibraryFunctionLookup library = [apiList](const QString &name) { return ApiListRoutine(apiList, name); };
    // The model's index when it has read the whole project, the file as it
    // stands (else the files are searched: a half-read project would miss
    // uses and declarations).
    std::shared_ptr<const TCodeModelSnapshot> model;
    TSymbolsTool *symbols = m_bench.Tool<TSymbolsTool>();
    // The model is used only when it reads this file as it stands and is already idle, since
    // WaitIdle is not given time to wait; otherwise the plan searches the files themselves.
    if (TCodeModel *codeModel = symbols ? symbols->CodeModel() : nullptr; codeModel && tab && tab->Editor()
        && symbols->ModelReads(file, textOf(file), tab->Editor()->Modified()) && codeModel->WaitIdle(0))
        model = codeModel->Snapshot();
    const TRenamePlan plan = PlanRenameIn(model.get(), files, source, file, line, column, newName, library);
    if (!plan.Ok()) {
        m_bench.Prompt().ShowError(plan.refusal);
        return false;
    }

    // The preview: every change with its line before and after.
    QDialog preview(m_bench.Window());
    preview.setWindowTitle(tr("Renomear símbolo"));
    preview.resize(760, 420);
    auto *layout = new QVBoxLayout(&preview);
    layout->addWidget(new QLabel(tr("Renomear %1 para \"%2\": %3 alteração(ões) em %4 arquivo(s).")
                                     .arg(plan.uses.Description(), plan.newName)
                                     .arg(plan.EditCount())
                                     .arg(plan.files.size()),
                                 &preview));
    auto *changes = new QTreeWidget(&preview);
    changes->setColumnCount(3);
    changes->setHeaderLabels({tr("Arquivo / linha"), tr("Antes"), tr("Depois")});
    for (const TFileEdits &f : plan.files) {
        auto *group = new QTreeWidgetItem(changes, {QFileInfo(f.file).fileName()});
        group->setToolTip(0, f.file);
        group->setExpanded(true);
        // Split on any of the three line ends; a file the plan never read gives an empty text
        // here.
        const QStringList lines = planned[f.file].split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
        int shownLine = -1;
        for (const TTextEdit &e : f.edits) {
            if (e.line == shownLine)
                continue; // one row per line, with all its changes
            shownLine = e.line;
            QList<TTextEdit> ofLine;
            for (const TTextEdit &other : f.edits)
                if (other.line == e.line)
                    ofLine.append({0, other.column, other.length, other.newText});
            const QString before = lines.value(e.line);
            new QTreeWidgetItem(group, {tr("linha %1").arg(e.line + 1), before.trimmed(), ApplyTextEdits(before, ofLine).trimmed()});
        }
    }
    changes->resizeColumnToContents(0);
    changes->resizeColumnToContents(1);
    layout->addWidget(changes, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &preview);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("&Renomear"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Cancelar"));
    connect(buttons, &QDialogButtonBox::accepted, &preview, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &preview, &QDialog::reject);
    layout->addWidget(buttons);
    if (onPreviewShown)
        QMetaObject::invokeMethod(&preview, [&] { onPreviewShown(preview, *changes); }, Qt::QueuedConnection);
    // Cancel writes nothing.
    if (preview.exec() != QDialog::Accepted)
        return false;
    QString error;
    if (!applyRename(plan, planned, &error)) {
        m_bench.Prompt().ShowError(tr("O símbolo não foi renomeado: %1").arg(error));
        return false;
    }
    return true;
}

bool TSymbolRefsTool::applyRename(const TRenamePlan &plan, const std::map<QString, QString> &planned, QString *error)
{
    // Everything is checked before anything changes: the open tabs' texts
    // and the files' as they were planned on, the new texts in the files' code pages.
    struct DiskChange
    {
        QString file;
        QString text;
        TextEncoding encoding;
        bool bom;
        QByteArray original;
    };
    std::vector<DiskChange> disk;
    struct TabChange
    {
        TFormEditor *editor;
        std::vector<TReplaceEdit> edits;
        QString file;
    };
    std::vector<TabChange> tabs;
    for (const TFileEdits &f : plan.files) {
        const auto was = planned.find(f.file);
        const QString plannedText = was == planned.end() ? QString() : was->second;
        if (TFormEditor *editor = editorOf(f.file)) {
            // A read-only tab stops the whole rename before anything is written.
            if (editor->ReadOnly()) {
                *error = tr("%1 está aberto somente para leitura").arg(QFileInfo(f.file).fileName());
                return false;
            }
            if (editor->Text() != plannedText) {
                *error = tr("o texto de %1 mudou desde a visualização").arg(QFileInfo(f.file).fileName());
                return false;
            }
            // The edits are converted on the planned text, which the check above just proved equal
            // to the tab's text.
            tabs.push_back({editor, utf8Edits(plannedText, f.edits), f.file});
            continue;
        }
        QByteArray bytes;
        DecodedText decoded;
        // Read again within 64 MiB and decoded; any difference from the planned text refuses the
        // whole rename.
        if (!ReadFileBytes(f.file, bytes, 64 * 1024 * 1024) || (decoded = DecodeTextBytes(bytes)).text != plannedText) {
            *error = tr("%1 mudou (ou não pôde ser lido) desde a visualização").arg(QFileInfo(f.file).fileName());
            return false;
        }
        const QString text = ApplyTextEdits(plannedText, f.edits);
        // A new name with characters the file's encoding cannot hold is refused here, before any
        // file is written.
        if (!CanEncode(text, decoded.encoding)) {
            *error = tr("o novo nome não cabe na codificação de %1").arg(QFileInfo(f.file).fileName());
            return false;
        }
        // The original bytes are kept for the rollback in writeAll and for UndoRename.
        disk.push_back({f.file, text, decoded.encoding, decoded.utf8Bom, bytes});
    }
    // Files on disk: all or none (one that cannot be written puts back those
    // written before it, and says so when that fails too).
    std::vector<DiskWrite> writes;
    // The byte-order mark is put back only for a UTF-8 file that had one.
    for (const DiskChange &d : disk)
        writes.push_back({d.file, d.original,
                          (d.bom && d.encoding == TextEncoding::Utf8 ? QByteArray("\xEF\xBB\xBF") : QByteArray()) +
                              EncodeText(d.text, d.encoding)});
    // Disk files are written before tabs, so a failed write leaves every open tab untouched.
    if (!writeAll(writes, false, error))
        return false;
    // Open tabs: one undo each; the whole rename: one "Desfazer renomeação".
    RenameRecord record;
    record.disk = writes;
    for (const TabChange &t : tabs) {
        // Each tab gets one undo step for all its edits, which UndoRename later takes back.
        t.editor->ReplaceRanges(t.edits);
        // The text after the edit is kept so UndoRename can tell whether the tab changed since.
        record.tabs.push_back({t.editor, t.file, t.editor->Text()});
    }
    // Replaces any earlier record, so only the latest rename can be undone.
    m_lastRename = std::move(record);
    m_bench.UpdateActions();
    return true;
}

} // namespace vorn

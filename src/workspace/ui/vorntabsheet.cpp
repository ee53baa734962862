/*
 * Keeps the editor tabs: each TVornTabSheet holds one open file, either as a code document shown
 * in one or two TFormEditor views or as content built by an ITabFactory, and TEditorPages owns the
 * QTabWidget of those sheets. TEditorPages::OpenFile picks the factory, creates the sheet, calls
 * Load, then listens to the sheet's changed and saved signals to refresh the tab's text, icon and
 * the window title. A sheet tracks its own modified flag, whether its symbols must be parsed
 * again, and the file's state on disk, offering a reload or a choice in the notice bar when
 * another program changes it. A caret position set with SetPendingPosition before OpenFile is
 * handed to the new or already open tab and then reset to -1. Object and library files open as
 * read-only temporary listings written by an external tool.
 */
#include "workspace/ui/vorntabsheet.h"

#include "builder/compilerlist.h"
#include "core/paths.h"
#include "core/text.h"
#include "core/truth.h"
#include "core/userprompt.h"
#include "project/projectlist.h"
#include "textutils/apilists.h"
#include "textutils/projecttags.h"
#include "textutils/sourceparser.h"
#include "workspace/backup.h"
#include "workspace/filefilters.h"
#include "core/preferences.h"
#include "workspace/ui/codedocument.h"
#include "workspace/ui/formeditor.h"
#include "workspace/desktopsettings.h"
#include "workspace/ui/noticebar.h"

#include <QLayout>
#include <QEvent>
#include <QSplitter>
#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStyle>
#include <QTabWidget>
#include <QTemporaryFile>
#include <QVBoxLayout>

namespace vorn {

namespace {

// Maps the numbers TVornTabSheet::StateIcon returns (or a content's StatePicture) to standard
// style icons; any number without a case, such as 1 for a plain writable file, gets the ordinary
// file icon.
QIcon stateIcon(int index)
{
    QStyle *style = QApplication::style();
    switch (index) {
    case 2: return style->standardIcon(QStyle::SP_DriveNetIcon);
    case 3: return style->standardIcon(QStyle::SP_DialogSaveButton);
    case 4: return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case 5: return style->standardIcon(QStyle::SP_FileDialogDetailedView);
    case 7: return style->standardIcon(QStyle::SP_FileDialogInfoView);
    case 8: return style->standardIcon(QStyle::SP_TrashIcon);
    default: return style->standardIcon(QStyle::SP_FileIcon);
    }
}

} // namespace

// ---------------------------------------------------------------------------

TVornTabSheet::TVornTabSheet(int uniqueId, IWorkbench &bench, QWidget *parent)
    : QWidget(parent), m_bench(bench), m_uniqueId(uniqueId), m_tagList(std::make_unique<TTagList>())
{
    // No margins or spacing, so the notice bar sits flush above the editor or content widget that
    // Load adds to this same layout later.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_diskNotice = new TNoticeBar(this);
    m_diskNotice->setObjectName(QStringLiteral("DiskNotice"));
    layout->addWidget(m_diskNotice);
}

TVornTabSheet::~TVornTabSheet()
{
    // The editor and document are children of this widget and are destroyed after this destructor
    // body; cutting their connections first keeps signals they emit during teardown from reaching
    // slots of a half-destroyed sheet.
    if (m_editor)
        disconnect(m_editor, nullptr, this, nullptr);
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
}

void TVornTabSheet::SetChanged(bool changed)
{
    // m_changedStru only ever turns on here; it goes back to false only when ParseSymbols runs, so
    // a later SetChanged(false) does not hide the need to reparse.
    m_changed = changed;
    if (changed)
        m_changedStru = true;
    // Clearing the document's own flag too matters because onEditorStatus copies Modified() back
    // into m_changed; left set, the next status signal would mark the tab changed again.
    if (m_document && !changed)
        m_document->SetModified(false);
}

// A tab without a code document (a tool's content) counts as read-only.
bool TVornTabSheet::ReadOnly() const { return m_document ? m_document->ReadOnly() : true; }

void TVornTabSheet::SetReadOnly(bool readOnly)
{
    // The wish is kept even before Load, which applies it once the document exists; the changed
    // signal fires only when the document's state really flips.
    m_wantReadOnly = readOnly;
    if (m_document && m_document->ReadOnly() != readOnly) {
        m_document->SetReadOnly(readOnly);
        Q_EMIT changed();
    }
}

void TVornTabSheet::SetFileName(const QString &name)
{
    m_fileName = name;
    if (m_document)
        m_document->SetFileName(name);
}

bool TVornTabSheet::FileRemoved() const { return m_document && m_document->FileRemoved(); }

QString TVornTabSheet::DisplayName() const
{
    // The content's own name wins when it gives one; otherwise an unnamed tab shows "Sem título "
    // plus its untitled number, e.g. "Sem título 2", and a named one shows only the file part of
    // its path.
    if (m_content)
        if (QString own = m_content->DisplayName(); !own.isEmpty())
            return own;
    if (m_fileName.isEmpty())
        return tr("Sem título ") + QString::number(m_untitled);
    return ExtractFileName(m_fileName);
}

int TVornTabSheet::StateIcon() const
{
    // The checks run in priority order: a removed file shows the trash icon even when edited,
    // unsaved edits beat read-only, a content-only tab picks its own picture, and a listing shows
    // the info icon before the read-only test is reached.
    if (FileRemoved())
        return 8;
    if (m_editor && m_changed)
        return 3;
    if (!m_editor && m_content)
        return m_content->StatePicture();
    if (m_temporary)
        return 7;
    return ReadOnly() ? 4 : 1;
}

QString TVornTabSheet::PositionText() const
{
    // Five comma-joined fields from the view that has focus: tab id, project unit id (0 when not a
    // unit), caret column, caret line, file name, e.g. "4,0,12,30,/src/main.prg".
    if (!m_editor)
        return QString();
    return QStringLiteral("%1,%2,%3,%4,%5")
        .arg(m_uniqueId)
        .arg(m_unitId)
        .arg(Editor()->CaretColumn())
        .arg(Editor()->CaretLine())
        .arg(m_fileName);
}

QString TVornTabSheet::SelectedText() const { return m_editor ? Editor()->Texto()->selectedText() : QString(); }

void TVornTabSheet::onEditorStatus()
{
    // Status signals that arrive while LoadFile fills the text are ignored, so loading does not
    // mark the tab changed; changed is emitted on every other status so the tab icon and title
    // follow caret and state updates.
    if (m_loading || !m_editor)
        return;
    const bool modified = m_document->Modified();
    if (modified != m_changed) {
        m_changed = modified;
        if (modified)
            m_changedStru = true;
    }
    Q_EMIT changed();
}

bool TVornTabSheet::Load(const TProjectList *projects, int untitledNumber)
{
    // Captured before anything else, since the pending position is reset to -1 on every successful
    // path below.
    const bool pending = m_pendingColumn != -1 && m_pendingLine != -1;
    m_projects = projects;
    if (m_kind.isEmpty())
        m_kind = m_factory ? m_factory->Kind() : kCodeTabKind;

    bool fileReadOnly = false;
    // The file is checked only for kinds that read one; a named file that is not on disk stops the
    // load, and an existing file that cannot be written makes the tab read-only later.
    if (!m_factory || !m_factory->NeedsNoFile()) {
        if (!m_fileName.isEmpty() && !QFileInfo(m_fileName).isFile()) {
            m_bench.Prompt().ShowError(tr("O arquivo solicitado ") + m_fileName + tr(" não foi encontrado no sistema!"));
            return false;
        }
        fileReadOnly = !m_fileName.isEmpty() && !QFileInfo(m_fileName).isWritable();
    }

    if (m_factory && !m_factory->UsesCodeEditor()) {
        // A tool's own document (a table, a comparison, a page in the browser).
        if (!makeContent())
            return false;
        // A content-only tab has no editor whose load must be silenced, so loading ends here and
        // the pending caret position is dropped unused.
        m_loading = false;
        m_pendingColumn = m_pendingLine = -1;
        return true;
    }

    m_document = new TCodeDocument(this);
    m_document->SetOemMode(m_bench.Preferences().ForceDOSOem);
    m_editor = new TFormEditor(m_document, this);
    m_editor->ApplyPreferences(m_bench.Preferences());
    // Undoes the editor and document on each failure path below, so a failed Load leaves the sheet
    // with neither and ReadOnly, Views and Save see no half-built editor.
    const auto dropEditor = [this] {
        delete m_editor;
        m_editor = nullptr;
        delete m_document;
        m_document = nullptr;
    };
    if (m_factory) {
        // A kind built around the code (a web page: the code and the designer).
        if (!makeContent()) {
            dropEditor();
            return false;
        }
    } else {
        // Without a factory the editor is the tab's only widget; with one, makeContent hands it to
        // the factory, which places it inside its own layout.
        layout()->addWidget(m_editor);
    }
    if (projects && !m_fileName.isEmpty()) {
        const TProjectList::UnitRef ref = projects->FindByFileName(m_fileName);
        // For a file that is a unit of an open project, the unit's id is kept so Symbols and
        // ProjectClasses find it again by id even after a rename.
        if (ref.project)
            m_unitId = ref.project->UnitAt(ref.index)->UniqueID();
    }
    if (m_fileName.isEmpty()) {
        m_untitled = untitledNumber;
    } else {
        QString error;
        // The caret goes to the pending column and line only when both were given; -1 for both
        // leaves LoadFile's default position.
        if (!m_editor->LoadFile(m_fileName, pending ? m_pendingColumn : -1, pending ? m_pendingLine : -1, &error)) {
            m_bench.Prompt().ShowError(error);
            dropEditor();
            return false;
        }
    }
    // Any touch of the file on disk runs CheckDiskChange, which decides between a silent reload
    // and a notice.
    connect(m_document, &TCodeDocument::diskTouched, this, &TVornTabSheet::CheckDiskChange);
    // The symbols follow the text after a pause in typing, not only at a save.
    m_reparse = new QTimer(this);
    m_reparse->setSingleShot(true);
    // The timer is single-shot and textEdited restarts it, so ParseSymbols runs once,
    // kSymbolsPause after the last keystroke, instead of on every change.
    m_reparse->setInterval(kSymbolsPause);
    connect(m_reparse, &QTimer::timeout, this, &TVornTabSheet::ParseSymbols);
    // The view is wired and m_loading cleared before the first ParseSymbols, so status signals
    // from here on update the changed flag.
    wireView(m_editor);
    m_loading = false;
    ParseSymbols();
    // Read-only is applied after the text is in, whether the file is not writable, the caller
    // asked for it (listings), or the text is binary.
    if (fileReadOnly || m_wantReadOnly || m_document->IsBinary())
        m_document->SetReadOnly(true);
    m_pendingColumn = m_pendingLine = -1;
    if (m_temporary)
        m_document->SetDiskIdentity({}); // a listing is not the file it names
    return true;
}

void TVornTabSheet::wireView(TFormEditor *view)
{
    // Every view of the document goes through this, so both halves of a split report status,
    // restart the reparse timer and feed focus changes to eventFilter.
    connect(view, &TFormEditor::statusChanged, this, &TVornTabSheet::onEditorStatus);
    connect(view, &TFormEditor::textEdited, m_reparse, qOverload<>(&QTimer::start));
    view->symbolSource = [this] {
        const SymbolSource symbols = Symbols();
        TSymbolSource source;
        // A project unit uses the project's tag list and the unit's recorded file name; a file
        // outside any project, or a unit whose project has closed, falls back to the tab's own
        // list and its current name.
        source.list = symbols.list ? symbols.list : m_tagList.get();
        source.fileName = symbols.list ? symbols.fileName : m_fileName;
        source.api = FindApiList(ApiListName());
        return source;
    };
    view->projectClasses = [this] { return ProjectClasses(); };
    view->Texto()->installEventFilter(this);
}

// Wires the views the tab has now and, through viewAdded, any view a later split adds; the
// connection lives as long as context does.
void ForEachView(TVornTabSheet *tab, QObject *context, const std::function<void(TFormEditor *)> &wire)
{
    for (TFormEditor *view : tab->Views())
        wire(view);
    QObject::connect(tab, &TVornTabSheet::viewAdded, context, wire);
}

// The view that last took keyboard focus when one is recorded, otherwise the main view; commands
// that act on "the editor" follow the half the user is working in.
TFormEditor *TVornTabSheet::Editor() const { return m_focused ? m_focused.data() : m_editor; }

std::vector<TFormEditor *> TVornTabSheet::Views() const
{
    std::vector<TFormEditor *> views;
    if (m_editor)
        views.push_back(m_editor);
    if (m_second)
        views.push_back(m_second);
    return views;
}

bool TVornTabSheet::SetSplit(bool on)
{
    // A tool's kind lays its views out itself.
    if (!m_editor || m_factory)
        return false;
    if (on == Split())
        return true;
    if (on) {
        m_splitter = new QSplitter(Qt::Horizontal, this);
        // The splitter takes the editor's place in the layout, then the editor is moved into it,
        // so the notice bar stays above both views.
        layout()->replaceWidget(m_editor, m_splitter);
        m_splitter->addWidget(m_editor);
        // The second view shares the same TCodeDocument, so an edit in either half shows in both
        // and the modified state stays single.
        m_second = new TFormEditor(m_document, m_splitter);
        m_second->ApplyPreferences(m_bench.Preferences());
        m_second->setObjectName(QStringLiteral("SecondView"));
        m_splitter->addWidget(m_second);
        // Two halves of the width the one view had.
        const int half = std::max(1, m_splitter->width() / 2);
        m_splitter->setSizes({half, half});
        wireView(m_second);
        // The second view opens where the first one is.
        int line = 0, index = 0;
        m_editor->Texto()->getCursorPosition(&line, &index);
        m_second->Texto()->setCursorPosition(line, index);
        m_second->Texto()->ensureLineVisible(line);
        m_second->Texto()->setFocus();
        m_focused = m_second;
        Q_EMIT viewAdded(m_second);
    } else {
        // Focus tracking is cleared first so Editor() never returns the view about to be
        // destroyed.
        m_focused = nullptr;
        layout()->replaceWidget(m_splitter, m_editor);
        // The editor is reparented to the tab before the splitter goes, otherwise deleting the
        // splitter would delete the main editor too.
        m_editor->setParent(this);
        m_editor->show();
        delete m_splitter; // the second view with it
        m_splitter = nullptr;
        m_second = nullptr;
        m_editor->Texto()->setFocus();
    }
    Q_EMIT changed();
    return true;
}

bool TVornTabSheet::eventFilter(QObject *watched, QEvent *event)
{
    // Only FocusIn on one of the views' Scintilla widgets changes m_focused; every event is still
    // passed on unchanged.
    if (event->type() == QEvent::FocusIn)
        for (TFormEditor *view : Views())
            if (view->Texto() == watched)
                m_focused = view;
    return QWidget::eventFilter(watched, event);
}

bool TVornTabSheet::makeContent()
{
    TTabRequest request;
    request.fileName = m_fileName;
    request.parent = this;
    // Kinds built around the code get hooks into the editor: its widget to place, the whole text
    // to read, a replace-all that goes through the document, and a way to point at a line.
    if (m_editor) {
        request.code.widget = m_editor;
        request.code.text = [this] { return m_document->Text(); };
        request.code.replaceText = [this](const QString &text) { m_document->ReplaceAll(text); };
        // Where the content stopped reading: marked as a build error is, the caret on it.
        request.code.markErrorLine = [this](int line) {
            // Any earlier mark is cleared so only the latest stopping point is shown, and the
            // caret goes to column 1 of that line.
            m_editor->Debugger().ClearMarks();
            m_editor->Debugger().AddMark(line);
            m_editor->GotoPosition(1, line);
            m_editor->Texto()->setFocus();
        };
    }
    QString error;
    m_content = m_factory->Create(request, &error);
    if (!m_content) {
        // A factory may fail without a message, for instance when the user cancelled; only a
        // non-empty error is shown.
        if (!error.isEmpty())
            m_bench.Prompt().ShowError(error);
        return false;
    }
    // For a content-only tab the changed state comes from the content; when an editor exists the
    // document drives m_changed and this only asks for a refresh.
    m_content->changed = [this] {
        if (!m_editor)
            m_changed = m_content->Modified();
        Q_EMIT changed();
    };
    layout()->addWidget(m_content->Widget());
    return true;
}

void TVornTabSheet::CheckDiskChange()
{
    // Nothing to compare for an unnamed tab, a listing, or during a load; m_checkingDisk stops a
    // re-entry from a prompt or reload started below, and the rollback clears it on every return.
    if (!m_document || m_fileName.isEmpty() || m_temporary || m_loading || m_checkingDisk)
        return;
    QScopedValueRollback guard(m_checkingDisk, true);
    const QString name = ExtractFileName(m_fileName);
    const TCodeDocument::DiskCheck disk = m_document->CheckDisk();
    // A removed file keeps its text open and only gets a notice; nothing is reloaded and the tab
    // icon changes through changed.
    if (disk.removed) {
        m_diskNotice->ShowNotice(
            tr("O arquivo \"%1\" foi removido do disco. O texto continua aberto aqui; salve para gravá-lo de novo.")
                .arg(name),
            {{tr("OK"), {}}});
        Q_EMIT changed();
        return;
    }
    // A file that reappears after removal drops the notice; it still goes on to the change check
    // below.
    if (disk.returned) {
        m_diskNotice->HideNotice();
        Q_EMIT changed();
    }
    if (!disk.changed)
        return;
    // With no local edits the disk version simply replaces the text; with edits the user must
    // choose in the notice bar.
    if (!m_changed) {
        reloadFromDisk();
        return;
    }
    m_diskNotice->ShowNotice(
        tr("O arquivo \"%1\" foi alterado no disco por outro programa, e este texto tem alterações não salvas.")
            .arg(name),
        {{tr("Recarregar"), [this] { reloadFromDisk(); }},
         {tr("Manter minha versão"), [this] {
              // The user has seen the other version: saving over it is
              // what they chose, so the save asks no more.
              m_document->RecordDiskState();
          }}});
}

bool TVornTabSheet::Save()
{
    // A content-only tab saves through its content; the checks below apply only to code documents.
    if (m_content && !m_editor)
        return m_content->Save();
    if (m_fileName.isEmpty() || m_temporary)
        return SaveAs(); // a listing is never written over the file it shows
    if (!m_editor) {
        m_bench.Prompt().ShowError(tr("Arquivo não pode ser salvo: interface não reconhecida!"));
        return false;
    }
    // Whoever asked may change the text first (formatting on save), as one undo step.
    if (beforeSave)
        beforeSave(m_fileName);
    const TVornPreferences &p = m_bench.Preferences();
    // A backup is made only for a changed text whose file already exists, with one less than the
    // maximum number of backups handed to MakeBackup.
    if (p.CreateBackup && p.CreateMaxBackup > 0 && m_changed && QFileInfo::exists(m_fileName))
        MakeBackup(m_fileName, p.CreateMaxBackup - 1); // a failed backup does not stop the save
    // Another program changed the file after it was read or last saved here; the question defaults
    // to No, and any answer but Yes cancels the save.
    if (m_document->ChangedOnDisk()) {
        const PromptResult answer = m_bench.Prompt().Message(
            tr("O arquivo \"%1\" foi alterado no disco por outro programa depois que foi aberto aqui. Deseja gravar "
               "por cima das alterações feitas fora da Vorn Studio?")
                .arg(m_fileName),
            tr("Salvar?"), PromptIcon::Warning, PromptButtons::YesNo, PromptResult::No);
        if (answer != PromptResult::Yes)
            return false;
    }
    if (QString error; !m_document->Save(QString(), &error)) {
        m_bench.Prompt().ShowError(error, tr("Erro salvando dados!"));
        return false;
    }
    m_diskNotice->HideNotice();
    m_changed = false;
    // Symbols are reparsed only when the structure was marked dirty or the document has edits made
    // after the last parse, so saving an unchanged text costs no parse.
    if (m_changedStru || m_document->EditCount() != m_parsedAtEdit)
        ParseSymbols();
    Q_EMIT changed();
    // OpenFile connects saved to recentFileUsed, so every successful save puts the file at the top
    // of the recent list.
    Q_EMIT saved(m_fileName);
    return true;
}

bool TVornTabSheet::SaveAs()
{
    FileNameRequest request;
    request.save = true;
    request.filter = FullFileFilter();
    // Example: a kind whose filter is a page format offers that first, then the full list; typing
    // "index" without extension gets the kind's default extension.
    if (m_factory && !m_factory->SaveFilter().isEmpty()) {
        // A tool's kind is offered as itself; a name typed without an extension gets the kind's.
        request.filter = m_factory->SaveFilter() + u'|' + request.filter;
        request.defaultExt = m_factory->DefaultExtension();
    }
    // A listing's name is the object file it shows, which must not be proposed as the target.
    request.fileName = m_temporary ? QString() : m_fileName;
    request.folder = workingFolder ? workingFolder() : QString();
    const std::optional<QString> chosen = m_bench.Prompt().AskFileName(request);
    if (!chosen || chosen->isEmpty())
        return false;
    // The dialog might still return the shown file itself; that write is refused with an error.
    if (m_temporary && SamePath(*chosen, m_fileName)) {
        m_bench.Prompt().ShowError(tr("Esta listagem não pode ser gravada sobre o arquivo que ela exibe: ") + m_fileName);
        return false;
    }
    // Name, listing flag and disk identity are saved so a failed save can put the tab back exactly
    // as it was.
    const QString oldName = m_fileName;
    const bool oldTemporary = m_temporary;
    const TCodeDocument::DiskState oldDisk = m_document ? m_document->DiskIdentity() : TCodeDocument::DiskState();
    // The dialog has asked about replacing the chosen file.
    if (m_document)
        m_document->SetDiskIdentity({});
    SetFileName(*chosen);
    m_changedStru = true; // the symbols go under the new name
    m_temporary = false;
    // The file under the new name starts writable; the previous read-only state is restored only
    // if the save fails.
    const bool readOnlyBefore = ReadOnly();
    if (m_document)
        m_document->SetReadOnly(false);
    // Save now takes the named path; with the disk identity cleared it does not ask about changes
    // made on disk to the old file.
    const bool ok = Save();
    if (!ok) {
        // A failed save under a new name keeps the old one.
        SetFileName(oldName);
        m_temporary = oldTemporary;
        if (m_document) {
            m_document->SetDiskIdentity(oldDisk);
            m_document->SetReadOnly(readOnlyBefore);
        }
        Q_EMIT changed();
    }
    return ok;
}

void TVornTabSheet::FileRenamed(const QString &newName)
{
    // A rename done outside the editor: the tab takes the new name without writing, watches the
    // new file (a listing is not watched), and reparses under the new name.
    SetFileName(newName);
    m_changedStru = true;
    if (m_document && !m_temporary)
        m_document->WatchFile();
    if (m_editor)
        ParseSymbols();
    Q_EMIT changed();
}

bool TVornTabSheet::SaveCopyTo(const QString &path)
{
    // Writes the current text to another path; the tab's own name, changed flag and disk identity
    // stay as they are.
    if (!m_document)
        return false;
    QString error;
    if (!m_document->Save(path, &error)) {
        m_bench.Prompt().ShowError(error, tr("Erro salvando dados!"));
        return false;
    }
    return true;
}

bool TVornTabSheet::ConfirmSave()
{
    // A content-only tab asks its content; a listing or an unchanged text closes without a
    // question.
    if (m_content && !m_editor)
        return m_content->ConfirmClose();
    if (!m_changed || m_temporary)
        return true;
    const QString caption = m_fileName.isEmpty() ? DisplayName() : ExtractFileName(m_fileName);
    const PromptResult answer =
        m_bench.Prompt().Message(tr("O arquivo \"%1\" foi alterado. Deseja salvar as alterações efetuadas neste arquivo?")
                                 .arg(caption),
                             tr("Salvar?"), PromptIcon::Information, PromptButtons::YesNoCancel, PromptResult::Yes);
    // Cancel or a closed dialog stops the close; No allows it and throws the edits away; Yes
    // allows it only if the save succeeds.
    if (answer == PromptResult::Cancel || answer == PromptResult::None)
        return false;
    if (answer == PromptResult::No)
        return true;
    return Save();
}

bool TVornTabSheet::Reload()
{
    // A listing shows the output of a tool, not the file's bytes: nothing to reload.
    if (!m_editor || m_fileName.isEmpty() || m_temporary || !ConfirmSave())
        return false;
    return reloadFromDisk();
}

bool TVornTabSheet::reloadFromDisk()
{
    if (!m_editor || m_fileName.isEmpty() || m_temporary)
        return false;
    QsciScintilla *sci = m_editor->Texto();
    // Scroll and caret are read before the load so the view opens where it was; the caret goes
    // back to the same line and column numbers, not the same text.
    const int top = sci->firstVisibleLine();
    const int left = static_cast<int>(sci->SendScintilla(QsciScintilla::SCI_GETXOFFSET));
    const int line = m_editor->CaretLine();
    const int column = m_editor->CaretColumn();
    // m_loading makes onEditorStatus ignore the load's own status signals and CheckDiskChange skip
    // during it.
    m_loading = true;
    const bool readOnly = m_document->ReadOnly();
    QString error;
    const bool ok = m_editor->LoadFile(m_fileName, column, line, &error);
    // The read-only state the document had is put back whatever LoadFile did with it.
    m_document->SetReadOnly(readOnly);
    m_loading = false;
    if (!ok) {
        m_bench.Prompt().ShowError(error);
        return false;
    }
    sci->setFirstVisibleLine(top);
    sci->SendScintilla(QsciScintilla::SCI_SETXOFFSET, left);
    m_diskNotice->HideNotice();
    // The text changed under a designer, so the content is told to show the code as it is now.
    if (m_content)
        m_content->CodeReloaded(); // a designer shows the page as it is now
    m_changed = false;
    // The whole text is new, so the structure is marked dirty and parsed at once rather than after
    // a typing pause.
    m_changedStru = true;
    ParseSymbols();
    Q_EMIT changed();
    return true;
}

TVornTabSheet::SymbolSource TVornTabSheet::Symbols() const
{
    SymbolSource source;
    if (m_unitId != 0) {
        // For a project unit the list, key and name come from the project; if the unit id no
        // longer resolves, the empty source (no list) tells callers there are no symbols.
        const TProjectList::UnitRef ref = m_projects ? m_projects->FindByUnitID(m_unitId, m_fileName)
                                                     : TProjectList::UnitRef();
        if (!ref.project)
            return source; // the project of the unit is gone
        source.list = ProjectTagList(*ref.project);
        source.key = ref.project->UnitAt(ref.index)->UniqueID();
        source.fileName = ref.project->UnitAt(ref.index)->Filename();
        return source;
    }
    if (m_fileName.isEmpty())
        return source;
    // A file outside any project uses the tab's own tag list keyed by the file's id; an unnamed
    // tab has no key and gets the empty source.
    source.list = m_tagList.get();
    source.key = FileIdOf(m_fileName);
    source.fileName = m_fileName;
    return source;
}

QList<TClassInfo> TVornTabSheet::ProjectClasses() const
{
    // The current file's classes come from the live text, including unsaved edits; the other units
    // are read from disk.
    QList<TClassInfo> classes = ReadClasses(m_fileName, m_document->Text());
    const TProjectList::UnitRef ref = m_unitId != 0 && m_projects ? m_projects->FindByUnitID(m_unitId, m_fileName)
                                                                  : TProjectList::UnitRef();
    if (!ref.project)
        return classes;
    for (int i = 0; i < ref.project->UnitCount(); ++i) {
        const QString file = QDir::cleanPath(ref.project->UnitAt(i)->Filename());
        // The tab's own file is skipped (already read above, compared without case) and so are
        // units that are not xbase source.
        if (file.compare(QDir::cleanPath(m_fileName), Qt::CaseInsensitive) == 0 || !TSourceKind::Of(file).xbase)
            continue;
        const QFileInfo info(file);
        ClassesOfFile &cached = m_classCache[file];
        // Each other unit is read again only when its modification time or size differs from the
        // cached entry; a file over kLargeFileLimit or one that cannot be read contributes no
        // classes.
        if (cached.modified != info.lastModified() || cached.size != info.size()) {
            cached.modified = info.lastModified();
            cached.size = info.size();
            DecodedText decoded;
            cached.classes = info.size() <= TCodeDocument::kLargeFileLimit && ReadTextFile(file, decoded)
                                 ? ReadClasses(file, decoded.text)
                                 : QList<TClassInfo>();
        }
        classes += cached.classes;
    }
    return classes;
}

bool TVornTabSheet::HasStruct() const
{
    // Only project units count; a lone file has no structure here even when its own tag list has
    // items.
    if (m_unitId == 0)
        return false;
    const SymbolSource source = Symbols();
    return source.list && !source.list->ItemsOf(source.key, source.fileName).empty();
}

void TVornTabSheet::ParseSymbols()
{
    if (!m_editor || m_fileName.isEmpty() || m_temporary)
        return;
    const SymbolSource source = Symbols();
    // The project's model analyses the text it is told (symbolsChanged):
    // the symbols come from that analysis when it lands; the text is not
    // read a second time here.
    if (source.list && !(modelAnalysesText && modelAnalysesText())) {
        static const QRegularExpression lineEnds(QStringLiteral("\r\n|\n|\r"));
        const bool tooLarge = m_document->Length() > TCodeDocument::kLargeFileLimit;
        const QStringList lines = tooLarge ? QStringList() : m_document->Text().split(lineEnds);
        source.list->ParseFile(lines, source.fileName, source.key);
    }
    m_changedStru = false;
    // The edit count at this parse lets Save tell whether edits came after it; symbolsChanged is
    // emitted even when the model does the analysis.
    m_parsedAtEdit = m_document->EditCount();
    Q_EMIT symbolsChanged();
}

QString TVornTabSheet::ApiListName() const
{
    QString definition;
    // The API list depends on the definition file of the compiler set for the current project;
    // without a project or a matching compiler the definition stays empty.
    if (m_projects && m_projects->Current()) {
        const int index = m_bench.Compilers().IndexForProject(*m_projects->Current());
        if (index >= 0)
            definition = m_bench.Compilers().Items(index)->FileName();
    }
    return vorn::ApiListName(m_fileName, definition);
}

// ---------------------------------------------------------------------------

TEditorPages::TEditorPages(QTabWidget *pages, TProjectList *projects, IWorkbench &bench, QObject *parent)
    : QObject(parent), m_pages(pages), m_projects(projects), m_bench(bench)
{
    // Switching to a tab checks its file on disk first, so a change made while it was in the
    // background shows as soon as it is seen.
    connect(m_pages, &QTabWidget::currentChanged, this, [this] {
        if (TVornTabSheet *tab = GetTab(-1))
            tab->CheckDiskChange();
        UpdateTitle();
        Q_EMIT activeTabChanged();
    });
    // Coming back to the window from another program: look at every file.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // Only the switch to active matters; each tab then runs its own disk check, which is
        // silent when nothing changed.
        if (state != Qt::ApplicationActive)
            return;
        for (int i = 0; i < Count(); ++i)
            if (TVornTabSheet *tab = GetTab(i))
                tab->CheckDiskChange();
    });
    connect(m_pages, &QTabWidget::tabCloseRequested, this, [this](int index) {
        // The tab being closed is made current first, so any save question is asked with its text
        // in view.
        m_pages->setCurrentIndex(index);
        CloseTab(index, true);
    });
}

int TEditorPages::Count() const { return m_pages->count(); }

TVornTabSheet *TEditorPages::GetTab(int index) const
{
    // -1 stands for the current page; an out-of-range index or a page that is not a TVornTabSheet
    // gives nullptr.
    if (index == -1)
        index = m_pages->currentIndex();
    if (index < 0 || index >= m_pages->count())
        return nullptr;
    return qobject_cast<TVornTabSheet *>(m_pages->widget(index));
}

int TEditorPages::FindTabByFileName(const QString &path) const
{
    // Names that differ only in case are two files on this file system.
    for (int i = 0; i < Count(); ++i)
        if (TVornTabSheet *tab = GetTab(i); tab && !tab->FileName().isEmpty() && SamePath(tab->FileName(), path))
            return i;
    return -1;
}

int TEditorPages::FindTabByUniqueID(int id) const
{
    // Every page is taken to be a TVornTabSheet here; GetTab's result is used without a null
    // check.
    for (int i = 0; i < Count(); ++i)
        if (GetTab(i)->UniqueID() == id)
            return i;
    return -1;
}

int TEditorPages::newUniqueID()
{
    // A counter: never 0, never handed out twice in a run.
    return ++m_lastUniqueId;
}

int TEditorPages::NextUntitledNumber() const
{
    // The smallest number from 1 to 100 not used by an unnamed tab, e.g. tabs "Sem título 1" and
    // "Sem título 3" give 2; with all hundred taken it returns 101.
    for (int n = 1; n <= 100; ++n) {
        bool used = false;
        for (int i = 0; i < Count() && !used; ++i)
            used = GetTab(i)->FileName().isEmpty() && GetTab(i)->Untitled() == n;
        if (!used)
            return n;
    }
    return 101;
}

void TEditorPages::SetPendingPosition(int column, int line)
{
    m_pendingColumn = column;
    m_pendingLine = line;
}

QString TEditorPages::makeListing(const QString &fileName, const QString &ext)
{
    // .obj files are listed with objdump -x -d (headers and disassembly), other archives with ar
    // tv; the tool must be found on the PATH.
    const bool object = ext == QLatin1String("obj");
    const QString tool = QStandardPaths::findExecutable(object ? QStringLiteral("objdump") : QStringLiteral("ar"));
    if (tool.isEmpty()) {
        m_bench.Prompt().ShowError(tr("Não é possível exibir o conteúdo do arquivo .%1! Erro nas configurações da Vorn "
                                  "impedem sua correta exibição!")
                                   .arg(ext.toUpper()));
        return QString();
    }
    QTemporaryFile listing(QDir::tempPath() + QStringLiteral("/vorn-listing-XXXXXX.txt"));
    // The file must outlive this QTemporaryFile object, since the tab loads it afterwards;
    // OpenFile removes it once the load is done.
    listing.setAutoRemove(false);
    if (!listing.open()) {
        m_bench.Prompt().ShowError(tr("Um erro na leitura do arquivo torna impossível exibir corretamente a informações "
                                  "solicitadas."));
        return QString();
    }
    // Closed at once because only its name is needed; the child process writes the listing through
    // the standard output redirection.
    listing.close();
    QProcess process;
    process.setStandardOutputFile(listing.fileName());
    process.setProcessChannelMode(QProcess::MergedChannels);
    const QStringList args = object ? QStringList{QStringLiteral("-x"), QStringLiteral("-d"), fileName}
                                    : QStringList{QStringLiteral("tv"), fileName};
    process.start(tool, args);
    // A run over 60 seconds, a crash or a non-zero exit counts as failure: the process is killed,
    // the half-written listing removed, and an empty name returned.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        process.kill();
        QFile::remove(listing.fileName());
        m_bench.Prompt().ShowError(tr("Um erro na leitura do arquivo torna impossível exibir corretamente a informações "
                                  "solicitadas."));
        return QString();
    }
    return listing.fileName();
}

void TEditorPages::AddTabFactory(std::unique_ptr<ITabFactory> factory) { m_factories.push_back(std::move(factory)); }

ITabFactory *TEditorPages::FactoryFor(const QString &name, const QString &kind) const
{
    // The first registered factory that matches wins: by its Opens test when no kind was asked
    // for, otherwise by exact kind name.
    for (const auto &factory : m_factories)
        if (kind.isEmpty() ? factory->Opens(name) : factory->Kind() == kind)
            return factory.get();
    return nullptr;
}

TVornTabSheet *TEditorPages::OpenFile(const QString &nameIn, const QString &kindIn, bool activate)
{
    QString kind = kindIn;
    QString name = nameIn;
    // A path with a drive letter has doubled backslashes collapsed to single ones before any
    // comparison.
    if (name.size() > 1 && name.at(1) == u':')
        name.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    const QString ext = ExtractFileExt(name).mid(1).toLower();
    // A project file is handed to whoever opens projects and never becomes a tab.
    if (ext == QLatin1String("vorn")) {
        Q_EMIT projectFileRequested(name);
        return nullptr;
    }
    QString listing;
    bool temporary = false;
    // An object or library file not already open is replaced by a listing of its contents,
    // read-only and always shown as code.
    if ((ext == QLatin1String("obj") || ext == QLatin1String("lib")) && QFileInfo::exists(name)) {
        const int open = FindTabByFileName(name);
        if (open < 0) {
            listing = makeListing(name, ext);
            if (listing.isEmpty()) {
                SetPendingPosition(-1, -1);
                return nullptr;
            }
            temporary = true;
            m_nextReadOnly = true;
            kind = kCodeTabKind;
        }
    }

    // The listing tab is renamed back to the object file after its load, so opening the same
    // object again finds it here and only activates it.
    const int open = FindTabByFileName(name);
    if (open >= 0) {
        TVornTabSheet *tab = GetTab(open);
        // A pending position jumps the caret in the already open tab; without one the tab is
        // activated unless a bulk operation is running.
        if (m_pendingLine != -1 && m_pendingColumn != -1) {
            m_pages->setCurrentIndex(open);
            if (tab->Editor())
                tab->Editor()->GotoPosition(m_pendingColumn, m_pendingLine);
        } else if (!m_bulk) {
            m_pages->setCurrentIndex(open);
        }
        SetPendingPosition(-1, -1);
        return tab;
    }

    // An explicit code kind never uses a factory; with no kind asked for and no factory that opens
    // the name, the file opens as code.
    ITabFactory *factory = kind == kCodeTabKind ? nullptr : FactoryFor(name, kind);
    if (!factory && !kind.isEmpty() && kind != kCodeTabKind) {
        // A kind whose tool is not part of this build.
        m_bench.Prompt().ShowInfo(tr("Esta versão da Vorn Studio ainda não abre arquivos deste tipo: \"%1\" não foi aberto.")
                                  .arg(name));
        SetPendingPosition(-1, -1);
        return nullptr;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto *tab = new TVornTabSheet(newUniqueID(), m_bench);
    tab->SetFactory(factory);
    tab->SetKind(factory ? factory->Kind() : kCodeTabKind);
    // During Load the tab's name is the listing path, so the editor reads the listing; the
    // object's own name is set back only after a successful load.
    tab->SetFileName(listing.isEmpty() ? name : listing);
    tab->SetReadOnly(m_nextReadOnly);
    tab->SetTemporary(temporary);
    tab->SetPendingPosition(m_pendingColumn, m_pendingLine);
    const bool pendingGiven = m_pendingColumn != -1 && m_pendingLine != -1;
    // Dialogs start in the tab's own folder, or for unnamed tabs and listings in the host's
    // default folder, else the process's current directory.
    tab->workingFolder = [this, tab] {
        if (!tab->FileName().isEmpty() && !tab->Temporary())
            return QFileInfo(tab->FileName()).absolutePath();
        return defaultFolder ? defaultFolder() : QDir::currentPath();
    };
    // The read-only request applies to one opening only and is cleared before Load.
    m_nextReadOnly = false;
    const bool ok = tab->Load(m_projects, NextUntitledNumber());
    QApplication::restoreOverrideCursor();
    // The listing has been read into the document, so its file is removed whether the load
    // succeeded or not.
    if (!listing.isEmpty())
        QFile::remove(listing);
    SetPendingPosition(-1, -1);
    if (!ok) {
        delete tab;
        return nullptr;
    }
    if (!listing.isEmpty())
        tab->SetFileName(name);
    connect(tab, &TVornTabSheet::changed, this, [this, tab] {
        refreshTab(tab);
        UpdateTitle();
    });
    connect(tab, &TVornTabSheet::saved, this, &TEditorPages::recentFileUsed);
    const int index = m_pages->addTab(tab, stateIcon(tab->StateIcon()), tab->DisplayName());
    m_pages->setTabToolTip(index, tab->FileName());
    if (tab->Editor())
        tab->Editor()->contextActions = [this] { return contextActions ? contextActions() : QList<QAction *>(); };
    if (tab->Editor())
        connect(tab->Editor(), &TFormEditor::switchTabRequested, this, [this](bool forward) {
            if (Count() == 0)
                return;
            // Going backwards adds Count() - 1 instead of subtracting 1 to stay non-negative: with
            // 3 tabs, back from 0 gives (0 + 2) % 3 = 2, forward from 2 gives 3 % 3 = 0.
            m_pages->setCurrentIndex((m_pages->currentIndex() + (forward ? 1 : Count() - 1)) % Count());
            if (TVornTabSheet *t = GetTab(-1); t && t->Editor())
                t->Editor()->Texto()->setFocus();
        });
    // Only file-backed kinds with a name enter the recent list; a listing enters under the object
    // file's name.
    if ((!factory || !factory->NeedsNoFile()) && !tab->FileName().isEmpty())
        Q_EMIT recentFileUsed(tab->FileName());
    // pendingGiven tells listeners whether a caret position was requested, as the pending values
    // have already been reset.
    Q_EMIT tabOpened(tab, pendingGiven);
    m_pages->setCurrentIndex(index);
    if (activate && tab->Editor())
        tab->Editor()->Texto()->setFocus();
    UpdateTitle();
    return tab;
}

bool TEditorPages::FileRenamed(const QString &oldName, const QString &newName)
{
    // Returns false when no tab shows the old name; the file itself is not touched here.
    const int index = FindTabByFileName(oldName);
    TVornTabSheet *tab = GetTab(index);
    if (index < 0 || !tab)
        return false;
    tab->FileRenamed(newName);
    refreshTab(tab);
    UpdateTitle();
    return true;
}

void TEditorPages::refreshTab(TVornTabSheet *tab)
{
    // A tab that has already left the page widget is ignored.
    const int index = m_pages->indexOf(tab);
    if (index < 0)
        return;
    m_pages->setTabText(index, tab->DisplayName());
    m_pages->setTabIcon(index, stateIcon(tab->StateIcon()));
    m_pages->setTabToolTip(index, tab->FileName());
}

void TEditorPages::activateNeighbourOf(int index)
{
    // Only closing the current tab moves the selection, and only when another tab exists: the last
    // tab hands over to the previous one, any other to the next.
    if (index != m_pages->currentIndex() || Count() < 2)
        return;
    m_pages->setCurrentIndex(index == Count() - 1 ? index - 1 : index + 1);
}

bool TEditorPages::CloseTab(int index, bool refresh)
{
    TVornTabSheet *tab = GetTab(index);
    if (index < 0 || !tab)
        return true;
    // A refused close leaves the tab open and brought to the front.
    if (!tab->ConfirmSave()) {
        m_pages->setCurrentIndex(index);
        return false;
    }
    Q_EMIT tabClosing(tab);
    activateNeighbourOf(index);
    // The page is found again by its widget rather than reusing index, so the removal hits this
    // tab even if the tab order moved since index was read.
    m_pages->removeTab(m_pages->indexOf(tab));
    delete tab;
    if (refresh)
        UpdateTitle();
    return true;
}

bool TEditorPages::CloseActive()
{
    const int index = m_pages->currentIndex();
    // No current tab counts as a successful close.
    return index < 0 || CloseTab(index, true);
}

bool TEditorPages::askAboutModifiedTabs()
{
    // Modified flags are cleared only once every answer allows going on.
    std::vector<TVornTabSheet *> answered;
    for (int i = 0; i < Count(); ++i) {
        TVornTabSheet *tab = GetTab(i);
        // Tabs are asked in page order, each made current first; the first Cancel stops the run,
        // and every tab's text and icon are refreshed so the display matches.
        if (!tab->Changed())
            continue;
        m_pages->setCurrentIndex(i);
        if (!tab->ConfirmSave()) {
            for (int k = 0; k < Count(); ++k)
                refreshTab(GetTab(k));
            return false;
        }
        answered.push_back(tab);
    }
    // Clearing the flags lets the closes that follow pass ConfirmSave without asking a second time
    // about tabs the user already answered.
    for (TVornTabSheet *tab : answered)
        tab->SetChanged(false);
    return true;
}

bool TEditorPages::CloseAll()
{
    // m_bulk is raised for the whole run so an OpenFile triggered meanwhile does not switch pages;
    // it is lowered on both the refusal and the normal path.
    m_bulk = true;
    if (!askAboutModifiedTabs()) {
        m_bulk = false;
        return false;
    }
    bool ok = true;
    // Always closes the first page until none is left or one refuses.
    while (Count() > 0 && ok)
        ok = CloseTab(0, false);
    m_bulk = false;
    UpdateTitle();
    return ok;
}

bool TEditorPages::CloseAllOthers()
{
    TVornTabSheet *keep = GetTab(-1);
    if (!keep)
        return true;
    // Each round closes the first page that is not the kept tab and makes the kept tab current
    // again; the loop ends when only it remains, or stops at the first refused close.
    for (;;) {
        int victim = -1;
        for (int i = 0; i < Count() && victim < 0; ++i)
            if (GetTab(i) != keep)
                victim = i;
        if (victim < 0)
            break;
        if (!CloseTab(victim, false)) {
            UpdateTitle();
            return false;
        }
        m_pages->setCurrentWidget(keep);
    }
    UpdateTitle();
    return true;
}

bool TEditorPages::CloseQuery()
{
    // Asks about every modified tab before the application closes; nothing is closed here.
    return askAboutModifiedTabs();
}

bool TEditorPages::SaveAll()
{
    bool ok = true;
    m_bulk = true;
    for (int i = 0; i < Count(); ++i)
        if (TVornTabSheet *tab = GetTab(i); tab->Changed() && !tab->ReadOnly())
            ok = tab->Save() && ok;
    m_bulk = false;
    return ok;
}

QString TEditorPages::Title() const
{
    const TVornTabSheet *tab = GetTab(-1);
    if (!tab)
        return ProgramTitle();
    // The state text carries the closing bracket, e.g. the program title followed by " -
    // [/src/main.prg (Alterado)]"; unnamed tabs show their display name.
    const QString state = tab->Changed() ? tr(" (Alterado)]") : tab->ReadOnly() ? tr(" (Leitura)]") : QStringLiteral("]");
    const QString name = tab->FileName().isEmpty() ? tab->DisplayName() : tab->FileName();
    return ProgramTitle() + QStringLiteral(" -  [") + name + state;
}

void TEditorPages::UpdateTitle() { Q_EMIT titleChanged(Title()); }

std::vector<UnsavedDocument> TEditorPages::ModifiedDocuments() const
{
    std::vector<UnsavedDocument> out;
    for (int i = 0; i < Count(); ++i) {
        const TVornTabSheet *tab = GetTab(i);
        // Only changed code documents with a real file name are collected, listings excluded; each
        // entry carries the name, the text and the bytes a save would write.
        if (tab->Document() && tab->Changed() && !tab->FileName().isEmpty() && !tab->Temporary())
            out.push_back({tab->FileName(), tab->Document()->Text(), tab->Document()->SaveBytes()});
    }
    return out;
}

} // namespace vorn

/*
 * Runs the replace-in-files window. The constructor builds the history boxes, the options and a
 * three-column tree, and wires every change of the criteria to drop a preview that no longer
 * matches them. StartPreview checks the input, copies the criteria and the open tabs' texts, and
 * plans each file on a worker thread; the worker posts each plan through queued calls to
 * addPlanned and ends with finishPreview, and a non-null m_thread is what Previewing reports.
 * ReplaceChecked reads the check marks off the tree and changes tab files through replaceInEditor
 * and the other files on disk. It keeps what it wrote on disk for UndoLast, which puts back only
 * files whose bytes still digest to what was written.
 */
#include "search/ui/replacefileswindow.h"
#include "search/ui/findreplacedialog.h"
#include "search/ui/searchwindowparts.h"

#include "core/privateprofile.h"
#include "core/userprompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QThread>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vorn {

namespace {

// Item data role holding an index. On a file row it is the row's place in m_planned, or -1 for a
// problem row; on a hit row it is the hit's place in that file's plan.hits. Activation and
// ReplaceChecked map rows back to plans through it rather than through row positions.
constexpr int kIndexRole = Qt::UserRole + 1;

// NoInsert keeps Return from adding the typed text as an item, because RememberSearchText adds it
// when a preview starts. KeepTypedText keeps the completer from swapping in an item that differs
// only in letter case.
QComboBox *historyBox(QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    KeepTypedText(box);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return box;
}

// A file the run left alone, and why.
void addProblemRow(QTreeWidget *tree, const QString &file, const QString &text)
{
    // The row gets no checkable flag and carries index -1. updateButtons and ReplaceChecked pass
    // over it, and activating it opens nothing because it has no parent.
    auto *item = new QTreeWidgetItem(tree);
    item->setText(0, QDir::toNativeSeparators(file));
    item->setText(1, text);
    item->setForeground(1, QColor(0x80, 0, 0));
    item->setData(0, kIndexRole, -1);
}

// Settings sections of the four history boxes, in the order of the boxes array below and of
// writeHistories: searched text, replacement, masks, folders.
const char *const kSections[] = {"ReplaceMRUitems", "ReplaceMRUwith", "ReplaceMRUmasks", "ReplaceMRUpaths"};


} // namespace

TReplaceFilesWindow::TReplaceFilesWindow(const QString &settingsFile, IUserPrompt &prompt, QWidget *parent)
    : QWidget(parent, Qt::Window), m_settingsFile(settingsFile), m_prompt(prompt)
{
    setObjectName(QStringLiteral("ReplaceFilesWindow"));
    setWindowTitle(tr("Substituir Texto em Arquivos"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::TypeWriter);
    m_text = historyBox(this);
    m_with = historyBox(this);
    m_types = historyBox(this);
    m_folder = historyBox(this);
    m_text->setFont(fixed);
    m_with->setFont(fixed);
    // Histories are read once here and saved back by the destructor; SearchHistory drops empty
    // values and exact repeats.
    const PrivateProfile settings(settingsFile);
    QComboBox *boxes[] = {m_text, m_with, m_types, m_folder};
    for (int i = 0; i < 4; ++i)
        boxes[i]->addItems(SearchHistory(settings, QString::fromLatin1(kSections[i])));
    // Filling an editable box makes its first item current. The two texts are emptied again, while
    // masks and folder keep their last value; the masks fall back to "*.prg;*.ch" only when no
    // history gave one.
    m_text->setCurrentText(QString());
    m_with->setCurrentText(QString());
    if (m_types->currentText().isEmpty())
        m_types->setCurrentText(QStringLiteral("*.prg;*.ch"));
    auto *folderButton = new QToolButton(this);
    folderButton->setText(QStringLiteral("..."));
    connect(folderButton, &QToolButton::clicked, this, [this] {
        // The chooser opens at the typed folder, or else at the project root when the program
        // supplies one.
        QString start = m_folder->currentText();
        if (start.isEmpty() && projectRoot)
            start = projectRoot();
        const QString chosen = QFileDialog::getExistingDirectory(this, tr("Pasta dos arquivos"), start);
        if (!chosen.isEmpty())
            m_folder->setCurrentText(QDir::toNativeSeparators(chosen));
    });
    // Giving each label a buddy lets its & shortcut move focus to its box.
    auto label = [this](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(folderButton);
    form->addRow(label(tr("P&rocurar por:"), m_text), m_text);
    form->addRow(label(tr("Substituir p&or:"), m_with), m_with);
    form->addRow(label(tr("&Tipos de arquivos:"), m_types), m_types);
    form->addRow(label(tr("Pesquisar &em:"), m_folder), folderRow);
    layout->addLayout(form);

    auto *options = new QHBoxLayout;
    m_case = new QCheckBox(tr("&Diferenciar Maiúsculas/Minúsculas"), this);
    m_word = new QCheckBox(tr("&Coincidir palavra inteira"), this);
    options->addWidget(m_case);
    options->addWidget(m_word);
    options->addStretch(1);
    layout->addLayout(options);
    auto *ranges = new QHBoxLayout;
    m_fileRange = new QRadioButton(tr("&Sistema de arquivos"), this);
    m_subfolders = new QCheckBox(tr("Incluir s&ubpastas"), this);
    m_projectRange = new QRadioButton(tr("Todos os &arquivos do projeto"), this);
    m_openRange = new QRadioButton(tr("Todos os arquivos a&bertos"), this);
    m_fileRange->setChecked(true);
    m_subfolders->setChecked(true);
    for (QWidget *w : std::initializer_list<QWidget *>{m_fileRange, m_subfolders, m_projectRange, m_openRange})
        ranges->addWidget(w);
    ranges->addStretch(1);
    layout->addLayout(ranges);
    for (QRadioButton *r : {m_fileRange, m_projectRange, m_openRange})
        connect(r, &QRadioButton::toggled, this, [this, folderButton] {
            const bool files = m_fileRange->isChecked();
            for (QWidget *w : std::initializer_list<QWidget *>{m_subfolders, m_types, m_folder, folderButton})
                w->setEnabled(files);
        });

    m_tree = new QTreeWidget(this);
    m_tree->setColumnCount(3);
    m_tree->setHeaderLabels({tr("Arquivo / posição"), tr("Antes"), tr("Depois")});
    m_tree->setUniformRowHeights(true);
    m_tree->setFont(fixed);
    m_tree->header()->setStretchLastSection(true);
    m_tree->setColumnWidth(0, 260);
    m_tree->setColumnWidth(1, 320);
    layout->addWidget(m_tree, 1);
    // Only hit rows have a parent, so activating a file or problem row does nothing. Both indexes
    // are checked against m_planned before the hit's line and column are passed to openAt.
    connect(m_tree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        QTreeWidgetItem *top = item->parent();
        if (!top || !openAt)
            return;
        const int file = top->data(0, kIndexRole).toInt();
        const int hit = item->data(0, kIndexRole).toInt();
        if (file < 0 || file >= int(m_planned.size()) || hit < 0 || hit >= int(m_planned[size_t(file)].plan.hits.size()))
            return;
        const TReplaceHit &h = m_planned[size_t(file)].plan.hits[size_t(hit)];
        openAt(m_planned[size_t(file)].file, int(h.line), int(h.column));
    });
    // addPlanned fills rows with the tree's signals blocked, so this runs for the user's own check
    // changes and then re-evaluates the Replace button.
    connect(m_tree, &QTreeWidget::itemChanged, this, [this] { updateButtons(); });

    auto *bottom = new QHBoxLayout;
    m_status = new QLabel(this);
    m_status->setWordWrap(true);
    bottom->addWidget(m_status, 1);
    m_preview = new QPushButton(tr("&Visualizar"), this);
    m_replace = new QPushButton(tr("Substitu&ir marcados"), this);
    m_undoButton = new QPushButton(tr("Des&fazer"), this);
    m_close = new QPushButton(tr("Fec&har"), this);
    m_undoButton->setToolTip(tr("Restaura os arquivos gravados pela última substituição"));
    for (QPushButton *b : {m_preview, m_replace, m_undoButton, m_close})
        bottom->addWidget(b);
    m_preview->setDefault(true);
    layout->addLayout(bottom);
    // The preview button also serves as Stop while a worker runs; updateButtons switches its
    // caption.
    connect(m_preview, &QPushButton::clicked, this, [this] { Previewing() ? Stop() : StartPreview(); });
    connect(m_replace, &QPushButton::clicked, this, &TReplaceFilesWindow::ReplaceChecked);
    connect(m_undoButton, &QPushButton::clicked, this, &TReplaceFilesWindow::UndoLast);
    // While a preview runs, Close only asks the worker to stop; once it is idle, Close closes the
    // window.
    connect(m_close, &QPushButton::clicked, this, [this] {
        if (Previewing())
            Stop();
        else
            close();
    });
    // A preview shows the changes of the texts and options it was made
    // with: changing them drops it rather than replace something not shown.
    auto stale = [this] {
        // During a run nothing is dropped, since the worker uses the criteria copied when it
        // started; with no plans there is nothing to drop.
        if (Previewing() || m_planned.empty())
            return;
        m_tree->clear();
        m_planned.clear();
        m_status->setText(tr("Os critérios mudaram: visualize de novo."));
        updateButtons();
    };
    // editTextChanged covers both typing and picking a history item.
    for (QComboBox *box : {m_text, m_with, m_types, m_folder})
        connect(box, &QComboBox::editTextChanged, this, stale);
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{m_case, m_word, m_subfolders, m_fileRange,
                                                                        m_projectRange, m_openRange})
        connect(b, &QAbstractButton::toggled, this, stale);
    resize(900, 560);
    updateButtons();
}

TReplaceFilesWindow::~TReplaceFilesWindow()
{
    // Asks a running worker to stop and waits for it, since its function reads m_stop and posts
    // calls to this window; the histories are saved last.
    Stop();
    if (m_thread)
        m_thread->wait();
    writeHistories();
}

void TReplaceFilesWindow::writeHistories()
{
    // Each box's items are written in list order under the section at the same position in
    // kSections.
    SaveSearchHistories(m_settingsFile, {{m_text, kSections[0]}, {m_with, kSections[1]}, {m_types, kSections[2]},
                                         {m_folder, kSections[3]}});
}

void TReplaceFilesWindow::ShowWith(const QString &text)
{
    const bool project = projectFiles && projectRoot;
    // A text holding a line break is not put in the one-line box. The project range is offered
    // only when the program supplies both the project's files and its root.
    ShowSearchWindow(this, m_text, text.contains(u'\n') ? QString() : text, m_fileRange, m_projectRange, m_folder,
                     project ? projectRoot() : QString());
}

void TReplaceFilesWindow::Stop() { m_stop = true; }

void TReplaceFilesWindow::updateButtons()
{
    bool anyChecked = false;
    // Replace needs at least one file row that is checked or partly checked; rows without the
    // checkable flag, the problem rows, are passed over. Replace and Undo both stay off while a
    // worker runs.
    for (int i = 0; i < m_tree->topLevelItemCount() && !anyChecked; ++i)
        if (QTreeWidgetItem *top = m_tree->topLevelItem(i); top->flags() & Qt::ItemIsUserCheckable)
            anyChecked = top->checkState(0) != Qt::Unchecked;
    m_replace->setEnabled(!Previewing() && anyChecked);
    m_undoButton->setEnabled(!Previewing() && CanUndo());
    m_preview->setText(Previewing() ? tr("&Parar") : tr("&Visualizar"));
}

void TReplaceFilesWindow::StartPreview()
{
    if (Previewing())
        return;
    const QString text = m_text->currentText();
    const QString replacement = m_with->currentText();
    if (text.isEmpty()) {
        m_prompt.ShowInfo(tr("Informe o texto a substituir."));
        m_text->setFocus();
        return;
    }
    QString folder = m_folder->currentText().trimmed();
    // 0 is the file system, 1 the project, 2 the open tabs; the worker chooses its file list by
    // this number.
    const int range = m_fileRange->isChecked() ? 0 : m_projectRange->isChecked() ? 1 : 2;
    if (range == 0 && !QFileInfo(folder).isDir()) {
        m_prompt.Message(tr("Pasta não encontrada: ") + folder, QStringLiteral("Vorn Studio"), PromptIcon::Error,
                             PromptButtons::Ok, PromptResult::Ok);
        m_folder->setFocus();
        return;
    }
    // Each criterion moves to the top of its history. Signals are blocked so the stale handler
    // does not run on the box's own change and overwrite the status.
    for (QComboBox *box : {m_text, m_with, m_types, m_folder}) {
        const QSignalBlocker quiet(box);
        RememberSearchText(box);
    }
    // Results, counters and the stop flag are reset before the worker starts.
    m_tree->clear();
    m_planned.clear();
    m_problems = 0;
    m_warnings = 0;
    m_stop = false;

    TFindOptions options;
    options.caseSensitive = m_case->isChecked();
    options.wholeWord = m_word->isChecked();
    // The code-page test is fetched once here on the GUI thread and copied into the worker; an
    // empty function means no file gets the DOS code page, since the worker tests it before
    // calling.
    const std::function<bool(const QString &)> oem = oemFiles ? oemFiles() : std::function<bool(const QString &)>();
    const bool subfolders = m_subfolders->isChecked();
    const QStringList masks = SplitFileMasks(m_types->currentText());
    const QStringList projectList = range == 1 && projectFiles ? projectFiles() : QStringList();
    // The open tabs' texts, taken now: a file open in a tab is planned (and
    // later changed) on the tab's text, not on the disk's.
    QHash<QString, QByteArray> editorTexts;
    QStringList openList;
    if (openTexts)
        for (auto &[name, bytes] : openTexts()) {
            // Absolute names are cleaned the same way the worker cleans each name below, so the
            // two match; "C:/src/../app/a.prg" and "C:/app/a.prg" both become the latter.
            const QString key = QFileInfo(name).isAbsolute() ? QDir::cleanPath(name) : name;
            editorTexts.insert(key, bytes);
            openList << key;
        }
    // The worker gets copies of every input and reads only m_stop of the window's state. Each
    // result goes back through a queued call, so addPlanned and finishPreview run on the GUI
    // thread in the order they were posted.
    m_thread = QThread::create([this, text, replacement, options, oem, range, folder, subfolders, masks, projectList,
                                openList, editorTexts] {
        QStringList files = range == 2 ? openList : range == 1 ? projectList : QStringList();
        QStringList links;
        // WalkFolder receives &m_stop, so Stop also ends the folder walk.
        if (range == 0)
            WalkFolder(
                folder, masks, subfolders, [&files](const QString &file, bool) { files << file; },
                [&links](const QString &link) { links << link; }, &m_stop);
        // A link is not followed: what it points to may lie outside the
        // folder, or be reached twice. It is listed, so nothing is left out unsaid.
        for (const QString &link : links) {
            Planned p;
            p.file = link;
            // A link is posted as a plan carrying only an error, which addPlanned turns into a
            // problem row.
            p.plan.error = tr("é uma ligação simbólica (não é seguida)");
            QMetaObject::invokeMethod(this, [this, p = std::move(p)]() mutable { addPlanned(std::move(p)); },
                                      Qt::QueuedConnection);
        }
        int planned = 0, skipped = 0;
        for (const QString &name : files) {
            if (m_stop)
                break;
            const QString file = QFileInfo(name).isAbsolute() ? QDir::cleanPath(name) : name;
            Planned p;
            p.file = file;
            // A file open in a tab is planned on the tab's text, without the code-page test, since
            // openTexts gives UTF-8.
            const auto open = editorTexts.constFind(file);
            if (open != editorTexts.constEnd()) {
                p.inEditor = true;
                p.plan = PlanReplace(open.value(), text, replacement, options);
            } else {
                QString why;
                const std::optional<QByteArray> bytes = ReadForReplace(file, &why);
                // A file that cannot be read becomes a plan with only an error, listed as a
                // problem row.
                if (!bytes) {
                    p.plan.error = why;
                } else {
                    p.plan = PlanReplace(*bytes, text, replacement, options, oem && oem(file));
                }
            }
            // planned counts every file read, binaries and files without a hit included. With 40
            // files read, 3 binary and 30 without the text, 7 rows are posted and the status
            // reports 40 read and 3 binary.
            ++planned;
            if (p.plan.binary) {
                ++skipped;
                continue;
            }
            if (p.plan.hits.empty() && p.plan.error.isEmpty())
                continue;
            QMetaObject::invokeMethod(this, [this, p = std::move(p)]() mutable { addPlanned(std::move(p)); },
                                      Qt::QueuedConnection);
        }
        // Whether the run was stopped is read once, after the loop, and sent along with the
        // counts.
        const bool stopped = m_stop.load();
        QMetaObject::invokeMethod(
            this, [this, planned, skipped, stopped] { finishPreview(planned, skipped, stopped); }, Qt::QueuedConnection);
    });
    // The thread object deletes itself when it ends; finishPreview drops the pointer, which is
    // what ends Previewing.
    connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
    m_status->setText(tr("Procurando..."));
    m_thread->start();
    updateButtons();
}

void TReplaceFilesWindow::addPlanned(Planned planned)
{
    // Runs on the GUI thread for each posted plan. Blocking the tree's signals keeps each check
    // state set here from calling updateButtons; finishPreview updates the buttons once at the
    // end.
    const QSignalBlocker quiet(m_tree);
    // A plan with an error goes only to the tree as a problem row and into m_problems, not into
    // m_planned.
    if (!planned.plan.error.isEmpty()) {
        addProblemRow(m_tree, planned.file, tr("não será alterado: %1").arg(planned.plan.error));
        ++m_problems;
        return;
    }
    auto *top = new QTreeWidgetItem(m_tree);
    top->setText(0, QDir::toNativeSeparators(planned.file));
    top->setText(1, tr("%1 ocorrência(s)%2")
                        .arg(planned.plan.hits.size())
                        .arg(planned.inEditor ? tr(" - aberto no editor") : QString()));
    // A file with a warning starts unmarked: the user reads it and decides.
    const bool warned = !planned.plan.warning.isEmpty();
    if (warned) {
        top->setText(1, top->text(1) + tr(" - atenção: %1").arg(planned.plan.warning));
        top->setToolTip(1, planned.plan.warning);
        top->setForeground(1, QColor(0x90, 0x50, 0));
        top->setIcon(0, style()->standardIcon(QStyle::SP_MessageBoxWarning));
        ++m_warnings;
    }
    // Auto-tristate makes the file row's check follow its hits: all checked, none, or partly.
    top->setFlags(top->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
    // The file row's index is m_planned's size before the push below, the place this plan is about
    // to take; after two plans this file gets 2.
    top->setData(0, kIndexRole, int(m_planned.size()));
    for (size_t i = 0; i < planned.plan.hits.size(); ++i) {
        const TReplaceHit &hit = planned.plan.hits[i];
        auto *child = new QTreeWidgetItem(top);
        child->setText(0, tr("Linha %1, coluna %2").arg(hit.line).arg(hit.column));
        child->setText(1, hit.before.trimmed());
        child->setText(2, hit.after.trimmed());
        child->setToolTip(1, hit.before);
        child->setToolTip(2, hit.after);
        child->setFlags(child->flags() | Qt::ItemIsUserCheckable);
        // Hits of a warned file start unchecked, so nothing in it is replaced until the user marks
        // it.
        child->setCheckState(0, warned ? Qt::Unchecked : Qt::Checked);
        child->setData(0, kIndexRole, int(i));
    }
    top->setCheckState(0, warned ? Qt::Unchecked : Qt::Checked);
    top->setExpanded(true);
    m_planned.push_back(std::move(planned));
}

void TReplaceFilesWindow::finishPreview(int files, int skipped, bool stopped)
{
    // Reached through the worker's last queued call, so its function has already returned; waiting
    // lets the thread finish before the pointer is dropped.
    if (m_thread)
        m_thread->wait();
    m_thread = nullptr;
    int hits = 0;
    for (const Planned &p : m_planned)
        hits += int(p.plan.hits.size());
    // With 12 hits in 3 listed files out of 40 read and a stop, this gives "Interrompido: 12
    // ocorrência(s) em 3 arquivo(s), de 40 arquivo(s) lido(s)."; each nonzero count below adds a
    // sentence.
    QString status = tr("%1%2 ocorrência(s) em %3 arquivo(s), de %4 arquivo(s) lido(s).")
                         .arg(stopped ? tr("Interrompido: ") : QString())
                         .arg(hits)
                         .arg(m_planned.size())
                         .arg(files);
    if (skipped > 0)
        status += tr(" %1 binário(s) ignorado(s).").arg(skipped);
    if (m_problems > 0)
        status += tr(" %1 arquivo(s) não pode(m) ser alterado(s).").arg(m_problems);
    if (m_warnings > 0)
        status += tr(" %1 arquivo(s) com aviso, desmarcado(s).").arg(m_warnings);
    if (hits > 0)
        status += tr(" Desmarque o que não deve mudar e clique em \"Substituir marcados\".");
    m_status->setText(status);
    updateButtons();
    Q_EMIT previewFinished();
}

void TReplaceFilesWindow::ReplaceChecked()
{
    if (Previewing() || m_planned.empty())
        return;
    std::vector<Written> written;
    std::vector<std::pair<QString, QString>> failed;
    int hits = 0, files = 0, inEditor = 0;
    // Problem rows carry index -1 and are passed over. For each file only fully checked hits are
    // kept, mapped by their index role onto positions in plan.hits.
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *top = m_tree->topLevelItem(i);
        const int index = top->data(0, kIndexRole).toInt();
        if (index < 0 || index >= int(m_planned.size()))
            continue;
        const Planned &p = m_planned[size_t(index)];
        std::vector<bool> keep(p.plan.hits.size(), false);
        int kept = 0;
        for (int c = 0; c < top->childCount(); ++c) {
            const int hit = top->child(c)->data(0, kIndexRole).toInt();
            if (hit >= 0 && hit < int(keep.size()) && top->child(c)->checkState(0) == Qt::Checked) {
                keep[size_t(hit)] = true;
                ++kept;
            }
        }
        // A file with no checked hit is neither changed nor reported.
        if (kept == 0)
            continue;
        QString why;
        bool done = false;
        if (p.inEditor) {
            // The plan's digest goes to the tab so it can refuse the edits when its text changed
            // after the preview; without the callback the file is reported as failed.
            done = replaceInEditor && replaceInEditor(p.file, p.plan.digest, ReplaceEdits(p.plan, keep), &why);
            if (!replaceInEditor)
                why = tr("o editor não está disponível");
            inEditor += done ? 1 : 0;
        } else {
            QByteArray original;
            // ReplaceInFile hands back the bytes it replaced. The digest of the result, recomputed
            // from them, lets UndoLast see whether the file changed afterwards.
            done = ReplaceInFile(p.file, p.plan, keep, &original, &why);
            if (done)
                written.push_back({p.file, original, ReplaceDigest(ApplyReplace(original, p.plan, keep))});
        }
        if (done) {
            hits += kept;
            ++files;
        } else {
            failed.emplace_back(p.file, why);
        }
    }
    // The undo list now holds only this run's disk writes, replacing the previous one; tab changes
    // are taken back in the tab, and a run that wrote nothing to disk leaves Undo off.
    m_undo = std::move(written);
    {
        // The tree is cleared with its signals blocked, and the plans go with it; the only rows
        // left are the files that failed.
        const QSignalBlocker quiet(m_tree);
        m_tree->clear();
    }
    m_planned.clear();
    m_problems = int(failed.size());
    for (const auto &[file, why] : failed)
        addProblemRow(m_tree, file, tr("não alterado: %1").arg(why));
    QString status = tr("%1 ocorrência(s) substituída(s) em %2 arquivo(s).").arg(hits).arg(files);
    if (inEditor > 0)
        status += tr(" %1 aberto(s) no editor: alterado(s) lá, sem salvar (Ctrl+Z desfaz na aba).").arg(inEditor);
    if (!failed.empty())
        status += tr(" %1 arquivo(s) não alterado(s), listado(s) acima.").arg(failed.size());
    m_status->setText(status);
    updateButtons();
}

void TReplaceFilesWindow::UndoLast()
{
    if (Previewing() || m_undo.empty())
        return;
    int restored = 0;
    std::vector<std::pair<QString, QString>> kept;
    for (const Written &w : m_undo) {
        QString why;
        // A file is written back only while why stays empty; one whose current bytes no longer
        // digest to what the replacement wrote is left as it is and listed with a reason.
        const std::optional<QByteArray> now = ReadForReplace(w.file, &why);
        if (now && ReplaceDigest(*now) != w.digest)
            why = tr("mudou depois da substituição");
        if (why.isEmpty())
            WriteFileAtomically(w.file, w.original, &why);
        if (why.isEmpty())
            ++restored;
        else
            kept.emplace_back(w.file, why);
    }
    // The list is dropped whatever the outcome, so each replacement can be undone only once.
    m_undo.clear();
    {
        const QSignalBlocker quiet(m_tree);
        m_tree->clear();
    }
    for (const auto &[file, why] : kept)
        addProblemRow(m_tree, file, tr("não restaurado: %1").arg(why));
    m_status->setText(tr("%1 arquivo(s) restaurado(s).").arg(restored) +
                      (kept.empty() ? QString() : tr(" %1 não restaurado(s), listado(s) acima.").arg(kept.size())));
    updateButtons();
}

} // namespace vorn

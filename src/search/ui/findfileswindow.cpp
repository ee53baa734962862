/*
 * Builds the find-in-files window and runs each search on one QThread. StartSearch checks the
 * criteria, clears the page shown, writes a header row and starts a worker that lists the files of
 * the chosen range (folder walk, project list or open tabs), searches them and turns each file's
 * result into rows. Rows reach the page's TResultModel only through queued calls on the GUI
 * thread, in delivery order. A last queued call to finish writes the totals and clears m_thread,
 * whose being set is what Searching reports. m_stop is shared with the worker: Stop sets it, and
 * the worker checks it in its loop and passes it to the walk and search calls.
 */
#include "search/ui/findfileswindow.h"
#include "search/ui/findreplacedialog.h"
#include "search/ui/searchwindowparts.h"

#include "vcs/gitignored.h"
#include "core/privateprofile.h"
#include "core/userprompt.h"
#include "textutils/ui/formattedpainter.h"

#include <QAbstractListModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QRegularExpression>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QThread>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace vorn {

namespace {

// Escapes each backslash as two, so a path such as C:\src reaches PaintFormattedText as C:\\src
// and is shown as text, not read as the start of a \color command like those the rows are built
// with.
QString doubled(QString text) { return text.replace(u'\\', QStringLiteral("\\\\")); }

// The role that carries a row's formatted text; Qt::DisplayRole keeps the plain file name.
constexpr int kDisplayRole = Qt::UserRole + 1;

class ResultDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Fills the whole cell first (light gray when selected, the palette's base colour otherwise),
    // then draws the row's markup in black with 2 pixels of margin on each side.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->fillRect(option.rect, (option.state & QStyle::State_Selected) ? QColor(0xC0, 0xC0, 0xC0)
                                                                                : option.palette.color(QPalette::Base));
        TFormattedStyle style;
        style.font = option.font;
        style.palette = option.palette;
        style.text = Qt::black;
        PaintFormattedText(*painter, option.rect.adjusted(2, 0, -2, 0), index.data(kDisplayRole).toString(), style);
    }
};

} // namespace

// The rows of one result page; rows come in the order of the files.
class TResultModel : public QAbstractListModel
{
public:
    // Readable by the window (RowsOfPage, OpenRow); changes go through Clear and Append so the
    // view is told of them.
    std::vector<TFindFilesWindow::Row> rows;
    void Clear()
    {
        beginResetModel();
        rows.clear();
        endResetModel();
    }
    void Append(std::vector<TFindFilesWindow::Row> more)
    {
        // An empty batch returns early, since beginInsertRows needs last not below first.
        if (more.empty())
            return;
        // The new rows are announced as one block after the last: with 3 rows and 2 more, rows 3
        // to 4 are inserted.
        beginInsertRows(QModelIndex(), int(rows.size()), int(rows.size() + more.size()) - 1);
        for (auto &r : more)
            rows.push_back(std::move(r));
        endInsertRows();
    }
    // A flat list: only the invisible root has children.
    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : int(rows.size()); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        const TFindFilesWindow::Row &r = rows[size_t(index.row())];
        if (role == Qt::DisplayRole)
            return r.file;
        if (role == kDisplayRole)
            return r.line > 0 || !r.display.isEmpty() ? r.display : QStringLiteral("\\color{clBlack}") + doubled(r.file);
        return {};
    }
};

// The histories come from the settings file under the same keys writeHistories saves to; the text
// box starts empty and the type box at the PRG masks.
TFindFilesWindow::TFindFilesWindow(const QString &settingsFile, IUserPrompt &prompt, QWidget *parent)
    : QWidget(parent, Qt::Window), m_settingsFile(settingsFile), m_prompt(prompt)
{
    setObjectName(QStringLiteral("FindFilesWindow"));
    setWindowTitle(tr("Localizar em Arquivo(s)"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::TypeWriter);
    m_text = new QComboBox(this);
    m_text->setEditable(true);
    m_text->setFont(fixed);
    m_text->setInsertPolicy(QComboBox::NoInsert);
    m_types = new QComboBox(this);
    m_types->setEditable(true);
    m_types->setInsertPolicy(QComboBox::NoInsert);
    m_folder = new QComboBox(this);
    m_folder->setEditable(true);
    m_folder->setInsertPolicy(QComboBox::NoInsert);
    for (QComboBox *box : {m_text, m_types, m_folder})
        KeepTypedText(box);
    const PrivateProfile settings(settingsFile);
    m_text->addItems(SearchHistory(settings, QStringLiteral("FindMRUitems")));
    m_types->addItems(SearchHistory(settings, QStringLiteral("FindMRUmasks")));
    m_folder->addItems(SearchHistory(settings, QStringLiteral("FindMRUpaths")));
    m_text->setCurrentText(QString());
    m_types->setCurrentText(QStringLiteral("*.prg;*.ch"));
    // Typed text is held to 50 characters, the same cut ShowWith applies to a preset text.
    if (QLineEdit *edit = m_text->lineEdit())
        edit->setMaxLength(50);
    auto *typesButton = new QToolButton(this);
    typesButton->setText(QStringLiteral("..."));
    connect(typesButton, &QToolButton::clicked, this, &TFindFilesWindow::chooseTypes);
    auto *folderButton = new QToolButton(this);
    folderButton->setText(QStringLiteral("..."));
    connect(folderButton, &QToolButton::clicked, this, [this] {
        // The folder dialog starts at the typed folder, or at the project root when the box is
        // empty and a root callback is set.
        QString start = m_folder->currentText();
        if (start.isEmpty() && projectRoot)
            start = projectRoot();
        const QString chosen = QFileDialog::getExistingDirectory(
            this, tr("Selecione a pasta onde deseja pesquisar os arquivos %1.").arg(m_types->currentText()), start);
        if (!chosen.isEmpty())
            m_folder->setCurrentText(chosen);
    });
    auto row = [](QWidget *a, QWidget *b) {
        auto *h = new QHBoxLayout;
        h->addWidget(a, 1);
        h->addWidget(b);
        return h;
    };
    auto label = [this](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    form->addRow(label(tr("P&rocurar por"), m_text), m_text);
    form->addRow(label(tr("&Tipos de arquivos:"), m_types), row(m_types, typesButton));
    form->addRow(label(tr("Pesquisar &em"), m_folder), row(m_folder, folderButton));
    layout->addLayout(form);
    auto *options = new QHBoxLayout;
    m_case = new QCheckBox(tr("&Diferenciar Maiúsculas/Minúsculas"), this);
    m_word = new QCheckBox(tr("&Coincidir palavra inteira"), this);
    m_namesOnly = new QCheckBox(tr("E&xibir apenas os nomes dos arquivos"), this);
    options->addWidget(m_case);
    options->addWidget(m_word);
    options->addWidget(m_namesOnly);
    layout->addLayout(options);
    auto *ranges = new QHBoxLayout;
    m_fileRange = new QRadioButton(tr("&Sistema de arquivos"), this);
    m_subfolders = new QCheckBox(tr("&Pesquisar nas subpastas"), this);
    m_projectRange = new QRadioButton(tr("Todos os &arquivos do projeto"), this);
    m_openRange = new QRadioButton(tr("T&odos os arquivos abertos"), this);
    m_fileRange->setChecked(true);
    m_subfolders->setChecked(true);
    for (QWidget *w : std::initializer_list<QWidget *>{m_fileRange, m_subfolders, m_projectRange, m_openRange})
        ranges->addWidget(w);
    layout->addLayout(ranges);
    // As in a git work tree's own tools: what .gitignore leaves out (build
    // output, caches) and the .git folder are not searched. Outside a work
    // tree the option changes nothing.
    m_gitIgnored = new QCheckBox(tr("Ignorar arquivos ignorados pelo &git"), this);
    m_gitIgnored->setObjectName(QStringLiteral("GitIgnored"));
    m_gitIgnored->setChecked(true);
    layout->addWidget(m_gitIgnored);
    // Only the file-system range uses subfolders, the git option, the masks and the folder, so
    // these are disabled while the project or open-tab range is chosen; each radio button's toggle
    // rereads the state.
    for (QRadioButton *r : {m_fileRange, m_projectRange, m_openRange})
        connect(r, &QRadioButton::toggled, this, [this, typesButton, folderButton] {
            const bool files = m_fileRange->isChecked();
            for (QWidget *w : std::initializer_list<QWidget *>{m_subfolders, m_gitIgnored, m_types, m_folder, typesButton, folderButton})
                w->setEnabled(files);
        });

    m_pages = new QTabWidget(this);
    // Five result pages, each a list view with its own model; the model is parented to its view so
    // it goes with it, and m_models holds non-owning pointers in tab order.
    for (int i = 0; i < 5; ++i) {
        auto *view = new QListView(m_pages);
        auto *model = new TResultModel;
        model->setParent(view);
        m_models.push_back(model);
        view->setModel(model);
        view->setUniformItemSizes(true);
        view->setItemDelegate(new ResultDelegate(view));
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Activating a row (double click or Enter, as the style decides) goes through OpenRow on
        // the current page.
        connect(view, &QListView::activated, this, [this](const QModelIndex &index) { OpenRow(index.row()); });
        m_pages->addTab(view, i == 0 ? tr("Resultado &1") : tr("Resultado &%1").arg(i + 1));
    }
    layout->addWidget(m_pages, 1);
    auto *bottom = new QHBoxLayout;
    m_status = new QLabel(this);
    bottom->addWidget(m_status, 1);
    m_go = new QPushButton(tr("&Localize!"), this);
    m_done = new QPushButton(tr("&Concluído"), this);
    bottom->addWidget(m_go);
    bottom->addWidget(m_done);
    layout->addLayout(bottom);
    // One button starts a search or, while one runs, stops it; StartSearch relabels it "&Parar"
    // and finish restores it.
    connect(m_go, &QPushButton::clicked, this, [this] { Searching() ? Stop() : StartSearch(); });
    // The window is no dialog, so it has no default button: Return in a box
    // of the criteria starts the search as "Localize!" does (never stops one).
    for (QComboBox *box : {m_text, m_types, m_folder})
        connect(box->lineEdit(), &QLineEdit::returnPressed, this, [this] {
            if (!Searching())
                StartSearch();
        });
    connect(m_done, &QPushButton::clicked, this, [this] {
        // While a search runs this button stops it instead of closing the window.
        if (Searching())
            Stop();
        else
            close();
    });
    resize(760, 520);
}

TFindFilesWindow::~TFindFilesWindow()
{
    // The worker reads m_stop and posts to this window, so it is stopped and waited for before the
    // members go; then the histories are saved.
    Stop();
    if (m_thread)
        m_thread->wait();
    writeHistories();
}

void TFindFilesWindow::writeHistories()
{
    // Saves the three lists under the keys the constructor read them from.
    SaveSearchHistories(m_settingsFile, {{m_text, "FindMRUitems"}, {m_types, "FindMRUmasks"}, {m_folder, "FindMRUpaths"}});
}

QListView *TFindFilesWindow::Results() const { return static_cast<QListView *>(m_pages->currentWidget()); }

// Returns a copy of the rows; page must be a tab index from 0 to 4.
std::vector<TFindFilesWindow::Row> TFindFilesWindow::RowsOfPage(int page) const { return m_models[size_t(page)]->rows; }

void TFindFilesWindow::ShowWith(const QString &text)
{
    // The project root is passed only when both project callbacks are set; the text is cut to the
    // box's 50 characters.
    const bool project = projectFiles && projectRoot;
    ShowSearchWindow(this, m_text, text.left(50), m_fileRange, m_projectRange, m_folder,
                     project ? projectRoot() : QString());
}

// Only raises the flag; the worker sees it at its next check and finish still runs, with canceled
// true.
void TFindFilesWindow::Stop() { m_stop = true; }

void TFindFilesWindow::OpenRow(int row)
{
    TResultModel *model = m_models[size_t(m_pages->currentIndex())];
    if (row < 0 || row >= int(model->rows.size()) || model->rows[size_t(row)].line <= 0)
        return;
    const Row r = model->rows[size_t(row)];
    if (openAt)
        openAt(r.file, r.line, r.column);
    // The window closes even when no openAt callback is set.
    close();
}

void TFindFilesWindow::chooseTypes()
{
    QDialog dialog(this);
    dialog.setWindowTitle(tr("Tipos de arquivos"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *list = new QListWidget(&dialog);
    // Each entry's masks sit between its parentheses; tr runs on these source texts, so the
    // extraction below reads the translated text.
    for (const char *type : {QT_TR_NOOP("Fontes PRG (*.prg)"), QT_TR_NOOP("Fontes C (*.c;*.cpp;*.cc)"), QT_TR_NOOP("Cabeçalhos (*.ch;*.h;*.hpp;)"),
                             QT_TR_NOOP("Arquivos de recursos (*.rc)"), QT_TR_NOOP("Arquivos de texto (*.txt, *.bat, *.mmk)"),
                             QT_TR_NOOP("Páginas HTML (*.htm; *.html; *.Sarp)"), QT_TR_NOOP("Arquivos XML (*.xml)"), QT_TR_NOOP("Todos os arquivos (*.*)")}) {
        auto *item = new QListWidgetItem(tr(type), list);
        item->setCheckState(Qt::Unchecked);
    }
    layout->addWidget(list);
    auto *close = new QDialogButtonBox(&dialog);
    close->addButton(tr("&Fechar"), QDialogButtonBox::AcceptRole);
    connect(close, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(close);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QStringList masks;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked) {
            const QString t = list->item(i)->text();
            // Takes the text between the first '(' and the last ')': from "Fontes C
            // (*.c;*.cpp;*.cc)" it passes "*.c;*.cpp;*.cc" to SplitFileMasks; the masks of all
            // checked entries are then joined by ';'.
            masks << SplitFileMasks(t.mid(t.indexOf(u'(') + 1, t.lastIndexOf(u')') - t.indexOf(u'(') - 1));
        }
    // With nothing checked the type box keeps its text.
    if (!masks.isEmpty())
        m_types->setCurrentText(masks.join(u';'));
}

void TFindFilesWindow::StartSearch()
{
    // A start while a worker runs is ignored; Return in a criteria box also lands here.
    if (Searching())
        return;
    const QString text = m_text->currentText();
    // The folder falls back to the project root, then to the process's current directory; in the
    // project and open-tab ranges it is used only in the header and status.
    QString folder = m_folder->currentText().trimmed();
    if (folder.isEmpty() && projectRoot)
        folder = projectRoot();
    if (folder.isEmpty())
        folder = QDir::currentPath();
    if (text.isEmpty()) {
        m_prompt.ShowInfo(tr("É obrigatório informar a string para pesquisa!"));
        m_text->setFocus();
        return;
    }
    // Only the file-system range needs the folder to exist.
    if (m_fileRange->isChecked() && !QFileInfo(folder).isDir()) {
        m_prompt.Message(tr("Diretório não encontrado: ") + folder, QStringLiteral("Vorn Editor"), PromptIcon::Error,
                             PromptButtons::Ok, PromptResult::Ok);
        m_folder->setFocus();
        return;
    }
    RememberSearchText(m_types);
    // The resolved folder is written back before it is remembered, so the history holds the folder
    // that was searched.
    m_folder->setCurrentText(folder);
    RememberSearchText(m_folder);
    RememberSearchText(m_text);
    // Results go to the page shown when the search starts.
    TResultModel *model = m_models[size_t(m_pages->currentIndex())];
    model->Clear();
    model->Append({{QString(), 0, 0,
                    tr("Procurando por \"\\color{clRed}%1\\color{clBlack}\" em [\\color{clBlue}%2\\color{clBlack}]"
                       "[\\color{clPurple}%3\\color{clBlack}]")
                        .arg(doubled(text), doubled(folder), doubled(m_types->currentText()))},
                   {QString(), 0, 0, QStringLiteral(" ")}});
    m_go->setText(tr("&Parar"));
    // Cleared before the worker starts, so a Stop from an earlier run does not cancel this one.
    m_stop = false;

    TFindOptions options;
    options.caseSensitive = m_case->isChecked();
    options.wholeWord = m_word->isChecked();
    // oemFiles is asked once, here; the function it returns is copied into options and called on
    // the search's threads.
    if (oemFiles)
        options.oemFile = oemFiles();
    const bool namesOnly = m_namesOnly->isChecked();
    const bool subfolders = m_subfolders->isChecked();
    const bool skipIgnored = m_gitIgnored->isChecked();
    const QStringList masks = SplitFileMasks(m_types->currentText());
    // 0: file system, 1: project files, 2: open tabs; the project list and open texts are fetched
    // here on the GUI thread, so the worker only reads its copies.
    const int range = m_fileRange->isChecked() ? 0 : m_projectRange->isChecked() ? 1 : 2;
    const QStringList projectList = range == 1 && projectFiles ? projectFiles() : QStringList();
    const std::vector<std::pair<QString, QByteArray>> open = range == 2 && openTexts ? openTexts()
                                                                                     : std::vector<std::pair<QString, QByteArray>>();
    // Rows of each file, built on the search's thread, handed over in the files' order.
    const qsizetype matchLength = text.size();
    // matchLength is the search text's length, used as the length of the span shown in red.
    auto rowsOf = [namesOnly, matchLength](const TFileResult &r) {
        std::vector<Row> rows;
        // A FIFO, a device, a file that could not be read: a row without a place.
        if (r.NotSearched())
            rows.push_back({r.file, 0, 0,
                            QStringLiteral("\\color{clMaroon}") + doubled(r.file) + QStringLiteral("\\color{clBlack} - ") +
                                doubled(NotSearchedReason(r))});
        // A file without occurrences yields only its not-searched row, if it has one, and
        // otherwise nothing.
        if (r.occurrences == 0)
            return rows;
        rows.push_back({r.file, 1, 1,
                        QStringLiteral("\\color{clpurple}") + doubled(r.file) +
                            QStringLiteral(" \\color{clRed}(%1)").arg(r.occurrences)});
        if (namesOnly)
            return rows;
        for (const TFoundLine &l : r.lines) {
            QString line = FoundLineText(r, l);
            // A trailing CR of a CRLF line is dropped, unless the line was cut after, where the
            // end held is not the line's end.
            while (!l.cutAfter && line.endsWith(u'\r'))
                line.chop(1);
            // lead counts the leading spaces and tabs, which are not shown; for "\t  x = 1" it is
            // 3. A line cut before already starts mid-line, so nothing is stripped.
            const int lead = l.cutBefore ? 0
                                         : int(line.size() - QString(line).remove(QRegularExpression(QStringLiteral("^[ \\t]+"))).size());
            // The match's place in the text shown (a piece of a line too long to hold).
            const qsizetype at = std::max<qsizetype>(0, l.textColumn - 1 - lead);
            // With lead 3 and textColumn 4 (the x above), at is 4 - 1 - 3 = 0, the first character
            // shown; a match inside the stripped indent is clamped to 0.
            QString shown = line.mid(lead);
            // A very long line: a few hundred characters around the match.
            qsizetype from = std::max<qsizetype>(0, at - 150);
            // At most 150 characters before the match and 400 in all: for at = 1000 the cut is
            // shown[850, 1250) with the match at inCut 150; for at = 40 the cut starts at 0 and
            // inCut is 40.
            QString cut = shown.mid(from, 400);
            const qsizetype inCut = at - from;
            // The line number right-aligned in 6 columns, an ellipsis where the line was cut
            // before, the text before the match, the match in red, the rest, and an ellipsis where
            // it was cut after; every piece of file text is escaped by doubled.
            const QString display = QStringLiteral("\\color{clgreen}%1:\\color{clGreen} \\color{clBlue}")
                                        .arg(l.line, 6) +
                                    (l.cutBefore ? QStringLiteral("\\color{clGray}…\\color{clBlue}") : QString()) +
                                    doubled(cut.left(inCut)) + QStringLiteral("\\color{clRed}") +
                                    doubled(cut.mid(inCut, matchLength)) + QStringLiteral("\\color{clBlue}") +
                                    doubled(cut.mid(inCut + matchLength)) +
                                    (l.cutAfter ? QStringLiteral("\\color{clGray}…") : QString());
            rows.push_back({r.file, int(l.line), int(l.column), display});
        }
        // A blank row separates one file's rows from the next file's.
        rows.push_back({QString(), 0, 0, QStringLiteral(" ")});
        return rows;
    };
    // Everything the worker uses is captured by value; it touches the window only through m_stop,
    // the model pointer inside queued calls, and the queued calls themselves.
    m_thread = QThread::create([this, text, folder, masks, subfolders, skipIgnored, options, range, projectList, open, rowsOf, model] {
        QElapsedTimer clock;
        clock.start();
        // Rows are built on the worker, but the model changes only on the GUI thread through a
        // queued call on this window; queued calls run in the order posted, so the page keeps the
        // delivery order.
        auto deliver = [this, model, rowsOf](const TFileResult &r) {
            std::vector<Row> rows = rowsOf(r);
            QMetaObject::invokeMethod(this, [model, rows = std::move(rows)]() mutable { model->Append(std::move(rows)); },
                                      Qt::QueuedConnection);
        };
        TFindTotals totals;
        // Open tabs are searched from their bytes in memory, in tab order; only tabs with
        // occurrences add to the totals and are delivered.
        if (range == 2) {
            for (const auto &[name, bytes] : open) {
                if (m_stop)
                    break;
                TFileResult r = SearchBytes(bytes, text, options, &m_stop);
                r.file = name;
                if (r.occurrences > 0) {
                    totals.occurrences += r.occurrences;
                    totals.lines += int(r.lines.size());
                    ++totals.files;
                    deliver(r);
                }
            }
        } else {
            // The folder is walked beside the search: the first results come before the walk ends.
            const TFileLister list = [&](const TFileAdder &add) {
                // Project files are added as listed; the folder, masks and subfolder choice play
                // no part.
                if (range == 1) {
                    for (const QString &file : projectList)
                        add(file, false);
                } else if (const std::optional<TGitIgnored> ignored = skipIgnored ? TGitIgnored::Below(folder) : std::nullopt) {
                    WalkFolder(folder, masks, subfolders, [&](const QString &file, bool regular) {
                        if (!ignored->Ignored(file))
                            add(file, regular);
                    }, &m_stop);
                } else {
                    WalkFolder(folder, masks, subfolders, add, &m_stop);
                }
            };
            // SearchFiles takes files from the lister, calls deliver with each file's result and
            // returns the totals.
            totals = SearchFiles(list, text, options, deliver, &m_stop);
        }
        // Read after the work ends, so a Stop that came too late to skip anything still marks the
        // run as canceled.
        const bool canceled = m_stop.load();
        const qint64 ms = clock.elapsed();
        // Posted after every deliver call of this run, so the summary follows the last rows.
        QMetaObject::invokeMethod(this, [this, totals, canceled, ms] { finish(totals, canceled, ms); }, Qt::QueuedConnection);
    });
    // The thread object deletes itself after it finishes; finish is posted before the thread ends,
    // so it runs first, waits on the thread and drops m_thread.
    connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
    m_status->setText(tr("Pesquisando arquivo: [%1]...").arg(folder));
    m_thread->start();
}

void TFindFilesWindow::finish(const TFindTotals &totals, bool canceled, qint64 ms)
{
    // The worker posts this call as its last act but may still be returning; waiting makes sure it
    // is done before Searching turns false.
    if (m_thread)
        m_thread->wait();
    m_thread = nullptr;
    // Elapsed time as hh:mm:ss, capped at 86399999 ms (23:59:59) so neither the int nor the clock
    // time wraps; 5000 ms shows as 00:00:05.
    const QString time = QTime(0, 0).addMSecs(int(std::min<qint64>(ms, 86399999))).toString(QStringLiteral("hh:mm:ss"));
    // The count of files not searched is added to the status and, escaped, to the summary row.
    const QString notSearched =
        totals.notSearched.empty() ? QString() : tr(" - %1 arquivo(s) não pesquisado(s)").arg(totals.notSearched.size());
    m_status->setText(tr("%1%2 string(s) encontradas em %3 linha(s), %4 arquivo(s) - tempo %5 seg(s)")
                          .arg(canceled ? tr("Canceled:") : QString())
                          .arg(totals.occurrences)
                          .arg(totals.lines)
                          .arg(totals.files)
                          .arg(time) +
                      notSearched);
    TResultModel *model = m_models[size_t(m_pages->currentIndex())];
    model->Append({{QString(), 0, 0, QStringLiteral("-------")},
                   {QString(), 0, 0,
                    tr("%1\\color{clRed}%2\\color{clBlack} string(s) encontradas em \\color{clRed}%3"
                                   "\\color{clBlack} linha(s), \\color{clRed}%4\\color{clBlack} arquivo(s) - tempo "
                                   "\\color{clRed}%5\\color{clBlack} seg(s)")
                        .arg(canceled ? tr("\\color{clPurple}Cancelado!:") : QString())
                        .arg(totals.occurrences)
                        .arg(totals.lines)
                        .arg(totals.files)
                        .arg(time) +
                        doubled(notSearched)}});
    // The button goes back to starting searches, and searchFinished tells listeners the run is
    // over.
    m_go->setText(tr("&Localize!"));
    Q_EMIT searchFinished();
}

} // namespace vorn

/*
 * Side-by-side file comparison window: two read-only QScintilla views, an overview strip of
 * coloured rows, and a folder comparison page, held in a stack. Loading a file fills a Side and
 * shows it as plain text. Compare hashes both sides' lines and runs the diff beside the window,
 * then buildViews lays the changes out as aligned rows whose kinds (m_rowKind) drive the markers,
 * navigation and block copying. Copying a block edits the target Side's lines, keeps an undo
 * snapshot and compares again. SaveSide writes the lines back with the file's own line ending,
 * encoding and BOM. Settings are read when the window is built and written when it is destroyed.
 */
#include "diff/ui/diffeditor.h"

#include "core/paths.h"
#include "core/privateprofile.h"
#include "core/userprompt.h"
#include "diff/diffreport.h"
#include "diff/ui/findreplace.h"
#include "diff/ui/foldersframe.h"
#include "diff/ui/workbeside.h"

#include <Qsci/qsciscintilla.h>
#include <Qsci/qscistyle.h>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QDropEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QThread>
#include <QToolBar>
#include <QVBoxLayout>


namespace vorn {

namespace {

// Marker numbers in the order added, deleted, modified; makeView assigns colours and buildViews
// picks markers by this same order.
constexpr int kKindMarker[3] = {1, 2, 3}; // added, deleted, modified backgrounds
constexpr int kCharIndicator = 8;         // the characters that differ in a modified row
const QString kOptions = QStringLiteral("Options");

// Decimal digit count of n, never below 1 (0 and negatives give 1); 1234 gives 4. Used to size the
// line-number margins.
int digits(int n)
{
    int d = 1;
    while (n >= 10) {
        n /= 10;
        ++d;
    }
    return d;
}

} // namespace

// --- Settings ----------------------------------------------------------------

QString TDiffSettings::ColorText(const QColor &color)
{
    // Red takes the low byte, green the next and blue the third, so pure red packs to 0xFF and
    // prints as $000000FF.
    const uint value = uint(color.red()) | uint(color.green()) << 8 | uint(color.blue()) << 16;
    return QStringLiteral("$%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

QColor TDiffSettings::ColorFromText(const QString &text, const QColor &fallback)
{
    const QString t = text.trimmed();
    bool ok = false;
    // A leading $ means hexadecimal and anything else decimal; only the low three bytes are used,
    // so higher bits are dropped.
    const qlonglong value = t.startsWith(u'$') ? t.mid(1).toLongLong(&ok, 16) : t.toLongLong(&ok, 10);
    // Unparsable or negative text keeps the default colour.
    if (!ok || value < 0)
        return fallback;
    return QColor(int(value & 0xFF), int(value >> 8 & 0xFF), int(value >> 16 & 0xFF));
}

TDiffSettings TDiffSettings::Read(const QString &settingsFile)
{
    TDiffSettings s;
    PrivateProfile ini;
    // With no file name, or a file that does not load, every field keeps its default.
    if (settingsFile.isEmpty() || !ini.Load(settingsFile))
        return s;
    s.added = ColorFromText(ini.ReadString(kOptions, QStringLiteral("AddColor")), s.added);
    s.modified = ColorFromText(ini.ReadString(kOptions, QStringLiteral("ModColor")), s.modified);
    s.deleted = ColorFromText(ini.ReadString(kOptions, QStringLiteral("DelColor")), s.deleted);
    s.fontName = ini.ReadString(kOptions, QStringLiteral("Font.Name"), s.fontName);
    s.fontSize = ini.ReadInteger(kOptions, QStringLiteral("Font.size"), s.fontSize);
    // A font size outside 1..200 falls back to 10.
    if (s.fontSize <= 0 || s.fontSize > 200)
        s.fontSize = 10;
    s.horizontal = ini.ReadBool(kOptions, QStringLiteral("Horizontal"), false);
    s.folder1 = ini.ReadString(kOptions, QStringLiteral("Folder.1"));
    s.folder2 = ini.ReadString(kOptions, QStringLiteral("Folder.2"));
    s.folderView = ini.ReadBool(kOptions, QStringLiteral("FolderView"), false);
    return s;
}

bool TDiffSettings::Write(const QString &settingsFile) const
{
    if (settingsFile.isEmpty())
        return false;
    PrivateProfile ini;
    // The outcome of Load is not checked, so the values are written either way and the result is
    // SaveAs's.
    ini.Load(settingsFile);
    ini.WriteString(kOptions, QStringLiteral("AddColor"), ColorText(added));
    ini.WriteString(kOptions, QStringLiteral("ModColor"), ColorText(modified));
    ini.WriteString(kOptions, QStringLiteral("DelColor"), ColorText(deleted));
    ini.WriteString(kOptions, QStringLiteral("Font.Name"), fontName);
    ini.WriteString(kOptions, QStringLiteral("Font.size"), QString::number(fontSize));
    ini.WriteString(kOptions, QStringLiteral("Horizontal"), horizontal ? QStringLiteral("1") : QStringLiteral("0"));
    ini.WriteString(kOptions, QStringLiteral("Folder.1"), folder1);
    ini.WriteString(kOptions, QStringLiteral("Folder.2"), folder2);
    ini.WriteString(kOptions, QStringLiteral("FolderView"), folderView ? QStringLiteral("1") : QStringLiteral("0"));
    return ini.SaveAs(settingsFile);
}

// --- Overview strip ----------------------------------------------------------

TOverviewStrip::TOverviewStrip(QWidget *parent) : QWidget(parent)
{
    // 18 pixels wide: the row marks take all but the last 5 pixels, where the position bar is
    // drawn.
    setFixedWidth(18);
    setToolTip(tr("Diferenças"));
}

void TOverviewStrip::SetRows(const std::vector<QColor> &colors)
{
    m_rows = colors;
    update();
}

void TOverviewStrip::SetPosition(int topLine, int visibleLines)
{
    m_top = topLine;
    m_visible = visibleLines;
    update();
}

void TOverviewStrip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect marks(0, 0, width() - 5, height());
    p.fillRect(rect(), palette().color(QPalette::Base));
    const int count = int(m_rows.size());
    if (count == 0)
        return;
    // Each row gets an equal share of the height and is drawn at least 2 pixels tall, so single
    // rows stay visible in long files.
    const double step = double(height()) / count;
    for (int i = 0; i < count; ++i)
        if (m_rows[size_t(i)].isValid())
            p.fillRect(QRectF(0, step * i, marks.width(), std::max(2.0, step)), m_rows[size_t(i)]);
    // Where the views are.
    const int y = int((qint64(m_visible / 2 + m_top) * height()) / count);
    // The bar marks the middle of the visible rows: with height 400, 200 rows, top 50 and 40
    // visible, y is (20 + 50) * 400 / 200 = 140. The clamp keeps its 2 pixels inside the strip.
    p.fillRect(QRect(marks.width() + 1, std::clamp(y - 1, 0, height() - 2), 4, 2), Qt::black);
}

void TOverviewStrip::mousePressEvent(QMouseEvent *event)
{
    // Maps the click height to a row in proportion: y 100 on a 400-pixel strip of 200 rows gives
    // row 50. Nothing is sent while there are no rows or no height.
    if (!m_rows.empty() && height() > 0)
        Q_EMIT rowClicked(int(qint64(event->position().y()) * qint64(m_rows.size()) / height()));
}

// --- The window --------------------------------------------------------------

TDiffEditor::TDiffEditor(const QString &settingsFile, IUserPrompt &prompt, QWidget *parent)
    : QWidget(parent), m_prompt(prompt), m_settingsFile(settingsFile), m_settings(TDiffSettings::Read(settingsFile))
{
    setWindowTitle(tr("Comparar arquivos"));
    // The views, menu bar and tool bar must exist before the actions are created. SetHorizontal
    // runs after both so it can check the split action and relabel the block-copy commands.
    createViews();
    createActions();
    SetHorizontal(m_settings.horizontal);
    // The progress callback only posts a queued call, so the status label is always set from this
    // window's event loop, whichever thread reports the progress.
    m_diff.onProgress = [this](int percent) {
        QMetaObject::invokeMethod(this, [this, percent] { setStatus(tr("Aproximadamente %1% concluído").arg(percent)); },
                                  Qt::QueuedConnection);
    };
    // Watching the whole application lets eventFilter see ApplicationActivate and reload files
    // that changed on disk in the meantime.
    qApp->installEventFilter(this);
    updateActions();
}

TDiffEditor::~TDiffEditor()
{
    qApp->removeEventFilter(this);
    // The page on display is stored so that the next window opens on it. Colours, font and folders
    // chosen during the session are written along with it.
    m_settings.folderView = FolderViewShown();
    m_settings.Write(m_settingsFile);
}

QsciScintilla *TDiffEditor::makeView()
{
    auto *view = new QsciScintilla(this);
    // Read-only: text reaches a view only through setText calls that lift this flag briefly.
    view->setReadOnly(true);
    view->setUtf8(true);
    // Margin 0 carries the line numbers; margins 1 and 2 are hidden.
    view->setMarginType(0, QsciScintilla::TextMarginRightJustified);
    view->setMarginWidth(1, 0);
    view->setMarginWidth(2, 0);
    view->setFolding(QsciScintilla::NoFoldStyle);
    view->setWrapMode(QsciScintilla::WrapNone);
    view->setCaretLineVisible(true);
    view->setCaretLineBackgroundColor(QColor(0xEE, 0xEE, 0xF6));
    // Colours follow kKindMarker's order and are taken from the settings once, when the view is
    // made.
    const QColor colors[3] = {m_settings.added, m_settings.deleted, m_settings.modified};
    for (int k = 0; k < 3; ++k) {
        view->markerDefine(QsciScintilla::Background, kKindMarker[k]);
        view->setMarkerBackgroundColor(colors[k], kKindMarker[k]);
    }
    // Characters that differ in a modified row get a translucent box drawn under the text.
    view->indicatorDefine(QsciScintilla::StraightBoxIndicator, kCharIndicator);
    view->setIndicatorForegroundColor(QColor(0xC0, 0x30, 0x30, 110), kCharIndicator);
    view->setIndicatorDrawUnder(true, kCharIndicator);
    // The window filters each view's events to track the last focused side and to take file drops.
    view->installEventFilter(this);
    QFont font(m_settings.fontName, m_settings.fontSize);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    view->setFont(font);
    view->setMarginsFont(font);
    view->setAcceptDrops(true);
    return view;
}

void TDiffEditor::createViews()
{
    m_view1 = makeView();
    m_view2 = makeView();
    m_caption1 = new QLabel(this);
    m_caption2 = new QLabel(this);
    auto side = [this](QLabel *caption, QsciScintilla *view) {
        auto *box = new QWidget(this);
        auto *l = new QVBoxLayout(box);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        l->addWidget(caption);
        l->addWidget(view, 1);
        return box;
    };
    m_splitter = new QSplitter(this);
    // Each side is a caption above its view. The caption shows the path, prefixed with * while
    // merged lines are unsaved.
    m_splitter->addWidget(side(m_caption1, m_view1));
    m_splitter->addWidget(side(m_caption2, m_view2));
    m_splitter->setChildrenCollapsible(false);
    m_overview = new TOverviewStrip(this);
    m_overview->hide();
    m_fileView = new QWidget(this);
    auto *row = new QHBoxLayout(m_fileView);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_splitter, 1);
    row->addWidget(m_overview);
    // The stack holds the file page first and the folder page second; FolderViewShown compares its
    // current widget with m_folders.
    m_stack = new QStackedWidget(this);
    m_stack->addWidget(m_fileView);
    m_folders = new TFoldersFrame(this);
    m_folders->SetColors(m_settings.added, m_settings.modified, m_settings.deleted);
    m_stack->addWidget(m_folders);
    // Folder status reaches the status bar only while the folder page is on show.
    m_folders->onStatus = [this](const QString &text) {
        if (FolderViewShown())
            setStatus(text);
    };
    m_folders->onCommandsChanged = [this] { updateActions(); };
    // Opening a pair from the folder page loads each side and clears a side that has no file, so a
    // one-sided file compares as all added or all deleted. It then switches to the file page and
    // compares.
    m_folders->openPair = [this](const QString &left, const QString &right) {
        // The pair goes to the file view and is compared there.
        for (int side : {1, 2}) {
            const QString &file = side == 1 ? left : right;
            if (file.isEmpty())
                ClearSide(side);
            else
                LoadFile(side, file);
        }
        ShowFolderView(false);
        Compare();
    };

    // The views scroll together once a comparison is on display.
    auto follow = [this](QsciScintilla *from, QsciScintilla *to) {
        // m_syncing stops the echo: moving the other view fires its own valueChanged, which would
        // otherwise call back into this handler. Before a comparison the two files' lines do not
        // correspond, so nothing is followed.
        connect(from->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, from, to] {
            if (m_syncing || !m_compared)
                return;
            m_syncing = true;
            to->setFirstVisibleLine(from->firstVisibleLine());
            // The strip's position bar follows view 1's first visible line.
            m_overview->SetPosition(m_view1->firstVisibleLine(), int(m_view1->SendScintilla(QsciScintilla::SCI_LINESONSCREEN)));
            m_syncing = false;
        });
        connect(from->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this, from, to] {
            if (m_syncing || !m_compared)
                return;
            m_syncing = true;
            to->horizontalScrollBar()->setValue(from->horizontalScrollBar()->value());
            m_syncing = false;
        });
    };
    follow(m_view1, m_view2);
    follow(m_view2, m_view1);
    // A strip click centres that row in view 1. View 2 follows through the scroll handlers above,
    // which act while m_compared is set.
    connect(m_overview, &TOverviewStrip::rowClicked, this, [this](int r) {
        const int visible = int(m_view1->SendScintilla(QsciScintilla::SCI_LINESONSCREEN));
        m_view1->setFirstVisibleLine(std::max(0, r - visible / 2));
    });
    // The block-copy commands depend on the caret's row, so every caret move updates them.
    for (QsciScintilla *view : {m_view1, m_view2})
        connect(view, &QsciScintilla::cursorPositionChanged, this, [this] { updateActions(); });

    m_menus = new QMenuBar(this);
    m_tools = new QToolBar(this);
    m_tools->setIconSize(QSize(16, 16));
    auto *status = new QStatusBar(this);
    // Status-bar swatches in the order added, modified, deleted; updateActions paints them in that
    // order.
    const QString letters[3] = {QStringLiteral("A"), QStringLiteral("M"), QStringLiteral("–")};
    for (int i = 0; i < 3; ++i) {
        m_swatches[i] = new QLabel(letters[i], this);
        m_swatches[i]->setFixedWidth(18);
        m_swatches[i]->setAutoFillBackground(true);
        status->addWidget(m_swatches[i]);
    }
    m_statusLabel = new QLabel(this);
    status->addWidget(m_statusLabel, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(m_menus);
    layout->addWidget(m_tools);
    layout->addWidget(m_stack, 1);
    layout->addWidget(status);
}

void TDiffEditor::createActions()
{
    // Registers each command under its object name in m_actions and on this widget, which the
    // widget-with-children shortcut context needs; the menu is optional.
    auto add = [this](QMenu *menu, const char *name, const QString &caption, const QKeySequence &keys,
                      std::function<void()> run) {
        auto *action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        // Only while the comparison has the focus: the main window has its own keys.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, this, std::move(run));
        addAction(action);
        if (menu)
            menu->addAction(action);
        m_actions[QString::fromLatin1(name)] = action;
        return action;
    };
    // The menu bar sits in the main window, under its own: access keys the
    // main menus do not use.
    QMenu *file = m_menus->addMenu(tr("Ar&quivo"));
    // While the folder page is shown, the open commands choose a folder for that side instead of a
    // file.
    add(file, "mnuOpen1", tr("Abrir arquivo &1..."), QKeySequence(Qt::CTRL | Qt::Key_1),
        [this] { FolderViewShown() ? openFolder(1) : openFile(1); });
    add(file, "mnuOpen2", tr("Abrir arquivo &2..."), QKeySequence(Qt::CTRL | Qt::Key_2),
        [this] { FolderViewShown() ? openFolder(2) : openFile(2); });
    add(file, "mnuSave1", tr("Salvar arquivo 1..."), {}, [this] { SaveSide(1); });
    add(file, "mnuSave2", tr("Salvar arquivo 2..."), {}, [this] { SaveSide(2); });
    file->addSeparator();
    QAction *folder = add(file, "mnuFolder", tr("Visualizar &pastas"), QKeySequence(Qt::Key_F6),
                          [this] { ShowFolderView(!FolderViewShown()); });
    folder->setCheckable(true);
    add(file, "mnuSaveReport", tr("Salvar &relatório como..."), {}, [this] { saveReportAs(); });
    file->addSeparator();
    // Exit closes only when this widget is itself the top-level window; when it is embedded, the
    // command does nothing.
    add(file, "mnuExit", tr("&Sair"), {}, [this] {
        if (window() == this)
            close();
    });

    QMenu *edit = m_menus->addMenu(tr("Edi&tar"));
    add(edit, "mnuUndo", tr("&Desfazer"), QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { UndoMerge(activeSide()); });
    add(edit, "mnuRedo", tr("&Refazer"), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Z), [] {});
    // Cut only copies, because the views are read-only.
    add(edit, "mnuCut", tr("Recor&tar"), QKeySequence(Qt::CTRL | Qt::Key_X), [this] { View(activeSide())->copy(); });
    add(edit, "mnuCopy", tr("&Copiar"), QKeySequence(Qt::CTRL | Qt::Key_C), [this] { View(activeSide())->copy(); });
    add(edit, "mnuPaste", tr("Co&lar"), QKeySequence(Qt::CTRL | Qt::Key_V), [] {});
    // Edit commands are enabled when the menu opens, not in updateActions. Undo follows the active
    // side's snapshot stack; Redo and Paste stay off.
    connect(edit, &QMenu::aboutToShow, this, [this] {
        const bool selected = View(activeSide())->hasSelectedText();
        m_actions["mnuUndo"]->setEnabled(!sideOf(activeSide()).undo.empty());
        m_actions["mnuRedo"]->setEnabled(false);
        m_actions["mnuCut"]->setEnabled(selected);
        m_actions["mnuCopy"]->setEnabled(selected);
        m_actions["mnuPaste"]->setEnabled(false);
    });

    QMenu *search = m_menus->addMenu(tr("Locali&zar"));
    add(search, "mnuFind", tr("&Localizar..."), QKeySequence(Qt::CTRL | Qt::Key_F), [this] { runFind(false); });
    // Before any search has run, F3 opens the find dialog. After that it repeats the last search
    // and beeps when nothing more is found.
    add(search, "mnuFindNext", tr("Localizar &próximo"), QKeySequence(Qt::Key_F3), [this] {
        if (!m_searched)
            runFind(false);
        else if (!FindNext(m_search))
            QApplication::beep();
    });
    add(search, "mnuReplace", tr("&Substituir"), QKeySequence(Qt::CTRL | Qt::Key_R), [this] { runFind(true); });

    QMenu *options = m_menus->addMenu(tr("&Opções"));
    // The ignore options only set flags that the next Compare reads; the rows on display stay as
    // they are until then.
    add(options, "mnuIgnoreBlanks", tr("Ignorar &espaços"), {}, [this] { SetIgnoreBlanks(m_actions["mnuIgnoreBlanks"]->isChecked()); })
        ->setCheckable(true);
    add(options, "mnuIgnoreCase", tr("Ignorar &maiúsculas e minúsculas"), {}, [this] { SetIgnoreCase(m_actions["mnuIgnoreCase"]->isChecked()); })
        ->setCheckable(true);
    // Show-differences-only rebuilds the rows from the existing result without comparing again.
    add(options, "mnuShowDiffsOnly", tr("Mostrar só as &diferenças"), {},
        [this] { SetShowDiffsOnly(m_actions["mnuShowDiffsOnly"]->isChecked()); })
        ->setCheckable(true);
    // Folders: by date and size, or byte by byte (slower, exact).
    add(options, "mnuCompareContents", tr("Comparar pastas pelo co&nteúdo"), {}, [this] {
        m_folders->SetCompareContents(m_actions["mnuCompareContents"]->isChecked());
    })->setCheckable(true);
    add(options, "mnuHorzSplit", tr("Dividir na &horizontal"), QKeySequence(Qt::CTRL | Qt::Key_H),
        [this] { SetHorizontal(m_actions["mnuHorzSplit"]->isChecked()); })
        ->setCheckable(true);
    QMenu *colors = options->addMenu(tr("C&ores"));
    add(colors, "mnuAddColor", tr("Cor da linha &adicionada..."), {}, [this] { chooseColor(m_settings.added); });
    add(colors, "mnuModColor", tr("Cor da linha &modificada..."), {}, [this] { chooseColor(m_settings.modified); });
    add(colors, "mnuDelColor", tr("Cor da linha &excluída..."), {}, [this] { chooseColor(m_settings.deleted); });
    add(options, "mnuFont", tr("&Fonte..."), {}, [this] { chooseFont(); });

    QMenu *actions = m_menus->addMenu(tr("A&ções"));
    // F9 compares folders or files, depending on the page on show.
    add(actions, "mnuCompare", tr("&Comparar"), QKeySequence(Qt::Key_F9), [this] {
        if (FolderViewShown())
            m_folders->Compare();
        else
            Compare();
    });
    add(actions, "mnuCancel", tr("Ca&ncelar a comparação"), QKeySequence(Qt::Key_Escape), [this] { CancelCompare(); });
    // Hidden in the file view; ShowFolderView shows it together with the folder page.
    add(actions, "mnuCompareFiles", tr("Comparar os arquivos &modificados"), QKeySequence(Qt::Key_Return),
        [this] { m_folders->OpenSelected(); })
        ->setVisible(false);
    actions->addSeparator();
    add(actions, "mnuNext", tr("&Próxima diferença"), QKeySequence(Qt::CTRL | Qt::Key_N), [this] { NextDifference(); });
    add(actions, "mnuPrev", tr("Diferença &anterior"), QKeySequence(Qt::CTRL | Qt::Key_P),
        [this] { PreviousDifference(); });
    actions->addSeparator();
    add(actions, "mnuCopyBlockRight", tr("Copiar bloco para a &direita"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R),
        [this] { CopyBlock(true); });
    add(actions, "mnuCopyBlockLeft", tr("Copiar bloco para a &esquerda"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_L),
        [this] { CopyBlock(false); });
    QMenu *help = m_menus->addMenu(tr("Aju&da"));
    add(help, "mnuContents", tr("&Conteúdo"), QKeySequence(Qt::Key_F1), [] {});
    add(help, "mnuAbout", tr("&Sobre"), {}, [] {});

    // The tool bar: its own actions sharing the commands, with their hints.
    auto button = [this](const char *name, QStyle::StandardPixmap picture, const QString &hint, const char *command) {
        QAction *target = m_actions[QString::fromLatin1(command)];
        auto *tool = m_tools->addAction(style()->standardIcon(picture), hint);
        tool->setObjectName(QString::fromLatin1(name));
        tool->setToolTip(hint);
        connect(tool, &QAction::triggered, target, &QAction::trigger);
        connect(target, &QAction::changed, tool, [tool, target] {
            tool->setEnabled(target->isEnabled());
            tool->setVisible(target->isVisible());
        });
        // Stored under its own name as well, because ShowFolderView looks up tbFolder to change
        // its tooltip.
        m_actions[QString::fromLatin1(name)] = tool;
        return tool;
    };
    button("tbFolder", QStyle::SP_DirIcon, tr("Visualizar Pastas"), "mnuFolder");
    button("tbOpen1", QStyle::SP_DialogOpenButton, tr("Abrir arquivo 1"), "mnuOpen1");
    button("tbOpen2", QStyle::SP_DialogOpenButton, tr("Abrir arquivo 2"), "mnuOpen2");
    button("tbSave1", QStyle::SP_DialogSaveButton, tr("Salvar arquivo 1"), "mnuSave1");
    button("tbSave2", QStyle::SP_DialogSaveButton, tr("Salvar arquivo 2"), "mnuSave2");
    m_tools->addSeparator();
    button("tbHorzSplit", QStyle::SP_TitleBarShadeButton, tr("Alterar orientação"), "mnuHorzSplit");
    button("tbCompare", QStyle::SP_BrowserReload, tr("Comparar!"), "mnuCompare");
    button("tbCancel", QStyle::SP_BrowserStop, tr("Cancelar comparação"), "mnuCancel");
    button("tbNext", QStyle::SP_ArrowDown, tr("Próxima diferença"), "mnuNext");
    button("tbPrev", QStyle::SP_ArrowUp, tr("Diferença anterior"), "mnuPrev");
    m_tools->addSeparator();
    button("tbFindNext", QStyle::SP_FileDialogContentsView, tr("Localizar"), "mnuFindNext");
    button("tbReplace", QStyle::SP_FileDialogDetailedView, tr("Substituir"), "mnuReplace");
    // Restoring the folder page comes last, since ShowFolderView needs the actions created above,
    // tbFolder included.
    if (m_settings.folderView)
        ShowFolderView(true);
}

QAction *TDiffEditor::Action(const QString &name) const
{
    // Unknown names give nullptr.
    const auto it = m_actions.find(name);
    return it == m_actions.end() ? nullptr : it->second;
}

int TDiffEditor::activeSide() const
{
    // A view with focus wins. Otherwise the side last focused, as recorded by eventFilter, is
    // used, so commands still know the side once a menu has taken focus.
    if (m_view2->hasFocus())
        return 2;
    if (m_view1->hasFocus())
        return 1;
    return m_lastSide;
}

QString TDiffEditor::StatusText() const
{
    return m_statusLabel->text();
}

void TDiffEditor::setStatus(const QString &text)
{
    m_statusLabel->setText(text);
    Q_EMIT statusChanged(text);
}

QColor TDiffEditor::kindColor(int kind) const
{
    switch (kind) {
    // Unchanged rows (kind -1 in buildViews) map to an invalid colour, which the strip leaves
    // unpainted.
    case dcAdded: return m_settings.added;
    case dcDeleted: return m_settings.deleted;
    case dcModified: return m_settings.modified;
    default: return QColor();
    }
}

void TDiffEditor::updateActions()
{
    auto enable = [this](const char *name, bool on) {
        if (QAction *a = Action(QString::fromLatin1(name)))
            a->setEnabled(on);
    };
    // On the folder page the folder frame decides compare, open and cancel, and each file-only
    // command in the list is turned off.
    if (FolderViewShown()) {
        enable("mnuCompare", m_folders->CanCompare());
        enable("mnuCompareFiles", m_folders->CanOpenModified());
        enable("mnuCancel", m_folders->Comparing());
        for (const char *name : {"mnuNext", "mnuPrev", "mnuSaveReport", "mnuSave1", "mnuSave2",
                                 "mnuReplace", "mnuFind", "mnuFindNext", "mnuCopyBlockRight", "mnuCopyBlockLeft"})
            enable(name, false);
        return;
    }
    enable("mnuFind", true);
    enable("mnuFindNext", true);
    // Two loaded files compare, an empty one too (all added or all deleted).
    const bool both = m_side1.loaded && m_side2.loaded;
    enable("mnuCompare", both && !m_comparing);
    enable("mnuCancel", m_comparing);
    enable("mnuNext", m_compared && !m_comparing);
    enable("mnuPrev", m_compared && !m_comparing);
    enable("mnuSaveReport", m_compared && !m_comparing);
    enable("mnuSave1", m_side1.changed);
    enable("mnuSave2", m_side2.changed);
    // The views are read-only: nothing to replace in them.
    enable("mnuReplace", false);
    // A block can be copied when the caret of the focused or last used view sits on a changed row.
    // View 1's caret enables copying right; view 2's enables copying left.
    bool right = false, left = false;
    if (m_compared) {
        int line = 0, index = 0;
        if (m_view1->hasFocus() || m_lastSide == 1) {
            m_view1->getCursorPosition(&line, &index);
            right = line < int(m_rowKind.size()) && m_rowKind[size_t(line)] >= 0;
        }
        if (m_view2->hasFocus() || m_lastSide == 2) {
            m_view2->getCursorPosition(&line, &index);
            left = line < int(m_rowKind.size()) && m_rowKind[size_t(line)] >= 0;
        }
    }
    enable("mnuCopyBlockRight", right);
    enable("mnuCopyBlockLeft", left);
    // The swatches are repainted on each call, which is how a colour chosen in chooseColor reaches
    // them.
    const QColor colors[3] = {m_settings.added, m_settings.modified, m_settings.deleted};
    for (int i = 0; i < 3; ++i) {
        QPalette p = m_swatches[i]->palette();
        p.setColor(QPalette::Window, colors[i]);
        m_swatches[i]->setPalette(p);
    }
}

bool TDiffEditor::eventFilter(QObject *watched, QEvent *event)
{
    // Returning to the application reloads files changed on disk, except while the folder page is
    // shown.
    if (event->type() == QEvent::ApplicationActivate && watched == qApp && !FolderViewShown())
        reloadChanged();
    if (watched == m_view1 || watched == m_view2) {
        if (event->type() == QEvent::FocusIn) {
            m_lastSide = watched == m_view1 ? 1 : 2;
            updateActions();
        } else if (event->type() == QEvent::Drop) {
            auto *drop = static_cast<QDropEvent *>(event);
            // A drop carrying URLs loads the first one into the side it fell on, and the event is
            // consumed so the view does not also take it. A URL that is not a local file yields an
            // empty name, which LoadFile rejects.
            if (drop->mimeData()->hasUrls() && !drop->mimeData()->urls().isEmpty()) {
                LoadFile(watched == m_view1 ? 1 : 2, drop->mimeData()->urls().first().toLocalFile());
                activateWindow();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TDiffEditor::reloadChanged()
{
    // Sides with no path or with unsaved merges are left alone. The others reload when the file's
    // modification time differs from the one recorded at load or save.
    for (int side : {1, 2}) {
        const Side &s = sideOf(side);
        if (s.path.isEmpty() || s.changed)
            continue;
        const QFileInfo info(s.path);
        if (info.isFile() && info.lastModified() != s.time)
            LoadFile(side, s.path);
    }
}

bool TDiffEditor::LoadFile(int side, const QString &fileName)
{
    // Fails without touching the side when the name is empty, is not a file, or cannot be read;
    // read errors are shown through the prompt.
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return false;
    DecodedText text;
    QString error;
    if (!ReadTextFile(fileName, text, &error)) {
        m_prompt.ShowError(error);
        return false;
    }
    Side &s = sideOf(side);
    // The side is reset whole, so unsaved merges and their undo snapshots are dropped.
    s = Side{};
    // The line ending (Lf when none is found), encoding, BOM and final line break are kept so
    // SaveSide can write the file back in the same form.
    s.lineEnd = DetectLineEnd(text.text, LineEnd::Lf);
    s.encoding = text.encoding;
    s.bom = text.utf8Bom;
    s.finalLineEnd = text.text.endsWith(u'\n') || text.text.endsWith(u'\r');
    s.lines = DiffTextLines(text.text);
    s.loaded = true;
    s.path = QFileInfo(fileName).absoluteFilePath();
    s.time = QFileInfo(fileName).lastModified();
    (side == 1 ? m_caption1 : m_caption2)->setText(QStringLiteral("  ") + s.path);
    (side == 1 ? m_settings.folder1 : m_settings.folder2) = ExtractFileDir(s.path);
    // Any comparison on display no longer matches the files, so both views go back to plain text
    // and the strip is hidden.
    m_compared = false;
    m_overview->hide();
    showPlain(1);
    showPlain(2);
    View(side)->setFocus();
    setStatus(QString());
    updateActions();
    return true;
}

void TDiffEditor::showPlain(int side)
{
    QsciScintilla *view = View(side);
    view->clear();
    // The text can only be replaced while the view is writable.
    view->setReadOnly(false);
    view->setText(sideOf(side).lines.join(u'\n'));
    view->setReadOnly(true);
    view->markerDeleteAll();
    view->clearMarginText();
    // Line numbers of the file itself.
    const int count = int(sideOf(side).lines.size());
    view->setMarginType(0, QsciScintilla::NumberMargin);
    // The margin is sized for the widest number plus one digit: 1234 lines gives the sample
    // "99999".
    view->setMarginWidth(0, QString(digits(std::max(count, 1)) + 1, u'9'));
    // The view's own undo history is cleared; merges are undone through Side::undo instead.
    view->SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
}

bool TDiffEditor::Compare()
{
    // m_comparing stops a second run from starting while the window stays responsive during the
    // first.
    if (m_comparing || !m_side1.loaded || !m_side2.loaded)
        return false;
    m_comparing = true;
    updateActions();
    // Lines are compared as ids built with the current ignore-case and ignore-blanks flags, so
    // changes to those options take effect from here.
    const TLineIds ids = MakeLineIds(m_side1.lines, m_side2.lines, m_ignoreCase, m_ignoreBlanks);
    bool ok = false;
    // The search runs beside the window, which stays alive (painting, Escape cancels).
    RunBesideTheWindow([&] { ok = m_diff.CompareHashes(ids.a.data(), ids.b.data(), int(ids.a.size()), int(ids.b.size())); },
                       [this] { CancelCompare(); });
    m_comparing = false;
    // A cancelled run leaves the rows on display untouched and reports the cancellation.
    if (!ok) {
        setStatus(tr("Comparação cancelada."));
        updateActions();
        return false;
    }
    m_compared = true;
    buildViews();
    m_overview->show();
    updateActions();
    return true;
}

void TDiffEditor::CancelCompare()
{
    // The folder comparison is cancelled too, whichever page is shown.
    if (m_comparing)
        m_diff.CancelCompare();
    m_folders->CancelCompare();
}

void TDiffEditor::buildViews()
{
    // Builds one row per displayed line of both views. Equal lines pair up. Added lines get a
    // placeholder on side 1 and deleted lines get one on side 2, with at1/at2 recording where that
    // file's block sits. Example: 5 lines against 6, with one line added at Pos1 2 and Pos2 2,
    // gives rows (0,0), (1,1), (-,2), (2,3), (3,4), (4,5).
    m_rows.clear();
    const QStringList &a = m_side1.lines;
    const QStringList &b = m_side2.lines;
    int p1 = 0, p2 = 0;
    int added = 0, modified = 0, deleted = 0;
    auto equalRows = [&](int until) {
        while (p1 < until) {
            // With show-differences-only, equal lines are not shown but both positions still
            // advance.
            if (!m_showDiffsOnly)
                m_rows.push_back(Row{p1, p2, p1, p2, -1});
            ++p1;
            ++p2;
        }
    };
    for (const TDiffChange &c : m_diff.Changes()) {
        equalRows(c.Pos1);
        switch (c.Kind) {
        case dcAdded:
            for (int k = 0; k < c.Count; ++k, ++added)
                m_rows.push_back(Row{-1, c.Pos2 + k, c.Pos1, c.Pos2 + k, dcAdded});
            p1 = c.Pos1;
            p2 = c.Pos2 + c.Count;
            break;
        case dcModified:
            for (int k = 0; k < c.Count; ++k, ++modified)
                m_rows.push_back(Row{c.Pos1 + k, c.Pos2 + k, c.Pos1 + k, c.Pos2 + k, dcModified});
            p1 = c.Pos1 + c.Count;
            p2 = c.Pos2 + c.Count;
            break;
        // Any kind other than added or modified is laid out as deleted.
        default:
            for (int k = 0; k < c.Count; ++k, ++deleted)
                m_rows.push_back(Row{c.Pos1 + k, -1, c.Pos1 + k, p2, dcDeleted});
            p1 = c.Pos1 + c.Count;
            break;
        }
    }
    // The lines after the last change are equal, and file 1's length bounds them.
    equalRows(int(a.size()));

    QStringList text1, text2;
    m_rowKind.clear();
    std::vector<QColor> strip;
    for (const Row &r : m_rows) {
        // Placeholder rows appear as empty lines in the view.
        text1 << (r.line1 >= 0 ? a.at(r.line1) : QString());
        text2 << (r.line2 >= 0 ? b.at(r.line2) : QString());
        m_rowKind.push_back(r.kind);
        strip.push_back(kindColor(r.kind));
    }
    for (int side : {1, 2}) {
        QsciScintilla *view = View(side);
        view->setReadOnly(false);
        view->setText((side == 1 ? text1 : text2).join(u'\n'));
        view->setReadOnly(true);
        view->markerDeleteAll();
        view->SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
        // The numbers of each row in its own file; none on a placeholder.
        view->setMarginType(0, QsciScintilla::TextMarginRightJustified);
        // The margin width comes from the side's file length, because the margin shows file line
        // numbers, not row numbers.
        view->setMarginWidth(0, QString(digits(int(std::max(sideOf(side).lines.size(), qsizetype(1)))) + 1, u'9'));
        view->clearMarginText();
        for (int row = 0; row < int(m_rows.size()); ++row) {
            const int line = side == 1 ? m_rows[size_t(row)].line1 : m_rows[size_t(row)].line2;
            // Numbers are 1-based, and placeholders get none.
            if (line >= 0)
                view->setMarginText(row, QString::number(line + 1), QsciStyle(QsciScintillaBase::STYLE_LINENUMBER));
            const int kind = m_rows[size_t(row)].kind;
            if (kind >= 0)
                view->markerAdd(row, kKindMarker[kind == dcAdded ? 0 : kind == dcDeleted ? 1 : 2]);
        }
    }
    // Character marks need both views' text in place, so they come after the loop above.
    for (int row = 0; row < int(m_rows.size()); ++row)
        if (m_rows[size_t(row)].kind == dcModified)
            markCharacters(row, text1.at(row), text2.at(row));
    m_overview->SetRows(strip);
    m_overview->SetPosition(0, int(m_view1->SendScintilla(QsciScintilla::SCI_LINESONSCREEN)));

    QString note;
    if (m_ignoreCase)
        note = tr("Ignorando maiúsculas e minúsculas");
    if (m_ignoreBlanks)
        note = note.isEmpty() ? tr("Ignorando espaços") : note + tr(", Ignorando espaços");
    if (!note.isEmpty())
        note = QStringLiteral("  (") + note + u')';
    // m_status is kept so that switching back from the folder page can show it again.
    m_status = added || modified || deleted
                   ? tr("  %1 linhas adicionadas, %2 linhas modificadas, %3 linhas deletadas.  %4")
                         .arg(added)
                         .arg(modified)
                         .arg(deleted)
                         .arg(note)
                   : tr("  Nenhuma diferença encontrada.  %1").arg(note);
    setStatus(m_status);
}

void TDiffEditor::markCharacters(int row, const QString &a, const QString &b)
{
    // The part between the common start and the common end differs.
    int start = 0;
    // The common prefix and suffix are trimmed, and the suffix loop stops at start so the two
    // never overlap. "abcXdef" against "abcYYdef" gives start 3, endA 4, endB 5, so X and YY are
    // marked. "aa" against "aaa" marks only the last a of the second.
    while (start < a.size() && start < b.size() && a.at(start) == b.at(start))
        ++start;
    int endA = int(a.size()), endB = int(b.size());
    while (endA > start && endB > start && a.at(endA - 1) == b.at(endB - 1)) {
        --endA;
        --endB;
    }
    auto mark = [row](QsciScintilla *view, const QString &text, int from, int to) {
        if (to <= from)
            return;
        // Scintilla positions count UTF-8 bytes (the views are set to UTF-8), so offsets are
        // converted: a leading é moves the mark 2 bytes, not 1.
        const long base = view->positionFromLineIndex(row, 0);
        const long begin = base + long(text.left(from).toUtf8().size());
        const long length = long(text.mid(from, to - from).toUtf8().size());
        view->SendScintilla(QsciScintilla::SCI_SETINDICATORCURRENT, kCharIndicator);
        view->SendScintilla(QsciScintilla::SCI_INDICATORFILLRANGE, begin, length);
    };
    mark(m_view1, a, start, endA);
    mark(m_view2, b, start, endB);
}

void TDiffEditor::SetShowDiffsOnly(bool on)
{
    m_showDiffsOnly = on;
    if (QAction *a = Action(QStringLiteral("mnuShowDiffsOnly")))
        a->setChecked(on);
    if (m_compared)
        buildViews();
    updateActions();
}

void TDiffEditor::SetIgnoreCase(bool on)
{
    m_ignoreCase = on;
    // Only the flag changes; the rows on display stay until the next Compare.
    Action(QStringLiteral("mnuIgnoreCase"))->setChecked(on);
}

void TDiffEditor::SetIgnoreBlanks(bool on)
{
    m_ignoreBlanks = on;
    Action(QStringLiteral("mnuIgnoreBlanks"))->setChecked(on);
}

void TDiffEditor::SetHorizontal(bool horizontal)
{
    m_settings.horizontal = horizontal;
    if (QAction *a = Action(QStringLiteral("mnuHorzSplit")))
        a->setChecked(horizontal);
    // A horizontal split stacks the views, which is QSplitter's vertical orientation.
    m_splitter->setOrientation(horizontal ? Qt::Vertical : Qt::Horizontal);
    const int total = horizontal ? m_splitter->height() : m_splitter->width();
    // Each pane gets half, and at least 1 pixel while the splitter has no size yet.
    m_splitter->setSizes({std::max(1, total / 2), std::max(1, total / 2)});
    if (QAction *right = Action(QStringLiteral("mnuCopyBlockRight"))) {
        // Stacked views copy down and up instead, with Ctrl+Alt+D and Ctrl+Alt+U.
        right->setText(horizontal ? tr("Copiar bloco para &baixo") : tr("Copiar bloco para a &direita"));
        right->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | (horizontal ? Qt::Key_D : Qt::Key_R)));
    }
    if (QAction *left = Action(QStringLiteral("mnuCopyBlockLeft"))) {
        left->setText(horizontal ? tr("Copiar bloco para &cima") : tr("Copiar bloco para a &esquerda"));
        left->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | (horizontal ? Qt::Key_U : Qt::Key_L)));
    }
}

void TDiffEditor::NextDifference()
{
    QsciScintilla *view = View(activeSide());
    const int count = int(m_rowKind.size());
    if (!m_compared || count == 0)
        return;
    int line = 0, index = 0;
    view->getCursorPosition(&line, &index);
    // From the caret's row, the rest of its block is skipped (only when that row is changed), then
    // the unchanged rows. With kinds [-, A, A, -, M] and the caret on row 1, this reaches row 4. A
    // block of another kind directly after counts as a new difference.
    int r = line;
    const int kind = r < count ? m_rowKind[size_t(r)] : -1;
    while (r < count && m_rowKind[size_t(r)] == kind && kind >= 0)
        ++r;
    while (r < count && m_rowKind[size_t(r)] < 0)
        ++r;
    if (r >= count) {
        QApplication::beep();
        return;
    }
    view->setCursorPosition(r, 0);
    int end = r;
    while (end + 1 < count && m_rowKind[size_t(end + 1)] == m_rowKind[size_t(r)])
        ++end;
    const int visible = int(view->SendScintilla(QsciScintilla::SCI_LINESONSCREEN));
    // Scrolls, putting the block at the top, only when its last row lies below the visible area.
    if (end >= view->firstVisibleLine() + visible)
        view->setFirstVisibleLine(r);
    alignViews(view);
}

void TDiffEditor::alignViews(QsciScintilla *leader)
{
    // The other side shows the same rows (a caret move scrolls one view only).
    QsciScintilla *other = leader == m_view1 ? m_view2 : m_view1;
    // Guarded so no scroll signal fires when the views already agree.
    if (other->firstVisibleLine() != leader->firstVisibleLine())
        other->setFirstVisibleLine(leader->firstVisibleLine());
    m_overview->SetPosition(m_view1->firstVisibleLine(), int(m_view1->SendScintilla(QsciScintilla::SCI_LINESONSCREEN)));
}

void TDiffEditor::PreviousDifference()
{
    QsciScintilla *view = View(activeSide());
    const int count = int(m_rowKind.size());
    if (!m_compared || count == 0)
        return;
    int line = 0, index = 0;
    view->getCursorPosition(&line, &index);
    // A caret past the last row has no row kind, so it beeps.
    if (line >= count) {
        QApplication::beep();
        return;
    }
    int r = line;
    const int kind = m_rowKind[size_t(r)];
    // Mirrors NextDifference but ends on the block's first row: with kinds [-, A, A, -, M] and the
    // caret on row 4, it lands on row 1.
    while (r >= 0 && kind >= 0 && m_rowKind[size_t(r)] == kind)
        --r;
    while (r >= 0 && m_rowKind[size_t(r)] < 0)
        --r;
    if (r < 0) {
        QApplication::beep();
        return;
    }
    while (r > 0 && m_rowKind[size_t(r - 1)] == m_rowKind[size_t(r)])
        --r;
    view->setCursorPosition(r, 0);
    view->ensureLineVisible(r);
    alignViews(view);
}

bool TDiffEditor::CopyBlock(bool toRight)
{
    const int from = toRight ? 1 : 2;
    const int to = toRight ? 2 : 1;
    const int count = int(m_rows.size());
    if (!m_compared || count == 0)
        return false;
    int line = 0, index = 0;
    View(from)->getCursorPosition(&line, &index);
    // Only a caret on a changed row of the source view has a block to copy.
    if (line >= count || m_rowKind[size_t(line)] < 0)
        return false;
    const int kind = m_rowKind[size_t(line)];
    int b = line, e = line;
    while (b > 0 && m_rowKind[size_t(b - 1)] == kind)
        --b;
    while (e + 1 < count && m_rowKind[size_t(e + 1)] == kind)
        ++e;
    // The target's lines of the block give way to the source's, in one step.
    QStringList source;
    int targetCount = 0;
    // The block's real source lines replace its real target lines. Copying right from added rows
    // brings no source lines and counts file 2's added lines, which deletes them at at2. Copying
    // left from the same rows inserts them into file 1 at at1 and replaces nothing.
    for (int r = b; r <= e; ++r) {
        const Row &row = m_rows[size_t(r)];
        const int sourceLine = from == 1 ? row.line1 : row.line2;
        if (sourceLine >= 0)
            source << sideOf(from).lines.at(sourceLine);
        targetCount += (to == 1 ? row.line1 : row.line2) >= 0;
    }
    const int targetStart = to == 1 ? m_rows[size_t(b)].at1 : m_rows[size_t(b)].at2;
    Side &target = sideOf(to);
    // A start or count that runs past the target's lines leaves everything unchanged.
    if (targetStart < 0 || targetStart + targetCount > target.lines.size())
        return false;
    // The whole line list is kept as the undo snapshot.
    target.undo.push_back(target.lines);
    QStringList lines = target.lines.mid(0, targetStart);
    lines += source;
    lines += target.lines.mid(targetStart + targetCount);
    target.lines = lines;
    target.changed = true;
    (to == 1 ? m_caption1 : m_caption2)->setText(QStringLiteral("* ") + target.path);
    // The view stays where it was: the comparison on display is made anew.
    const int top = View(from)->firstVisibleLine();
    // Compare rebuilds m_rows, so the caret goes to the block's first row, clamped to the new row
    // count, and the source view's old top line is restored.
    Compare();
    View(from)->setCursorPosition(std::min(b, std::max(0, int(m_rows.size()) - 1)), 0);
    View(from)->setFirstVisibleLine(top);
    alignViews(View(from));
    updateActions();
    Q_EMIT modifiedChanged(true);
    return true;
}

bool TDiffEditor::UndoMerge(int side)
{
    Side &s = sideOf(side);
    if (s.undo.empty())
        return false;
    s.lines = s.undo.back();
    s.undo.pop_back();
    // The side counts as changed while snapshots remain, so undoing every merge makes it unchanged
    // again; SaveSide clears the stack.
    s.changed = !s.undo.empty();
    (side == 1 ? m_caption1 : m_caption2)->setText((s.changed ? QStringLiteral("* ") : QStringLiteral("  ")) + s.path);
    // The side is compared again so the rows reflect the restored lines.
    Compare();
    updateActions();
    Q_EMIT modifiedChanged(m_side1.changed || m_side2.changed);
    return true;
}

bool TDiffEditor::SideChanged(int side) const
{
    return sideOf(side).changed;
}

bool TDiffEditor::SaveSide(int side)
{
    Side &s = sideOf(side);
    // Only a side with unsaved merges and a file path is written.
    if (!s.changed || s.path.isEmpty())
        return false;
    // The lines are rejoined with the line ending found at load, plus a final one if the file had
    // it. The encoding comes from EncodingForWriting given the loaded one, and the BOM setting is
    // passed on.
    QString text = s.lines.join(LineEndText(s.lineEnd));
    if (s.finalLineEnd)
        text += LineEndText(s.lineEnd);
    QString error;
    if (!WriteTextFile(s.path, text, EncodingForWriting(text, s.encoding), &error, s.bom)) {
        m_prompt.ShowError(error);
        return false;
    }
    s.changed = false;
    s.undo.clear();
    // The new modification time is recorded so reloadChanged does not reload this window's own
    // write.
    s.time = QFileInfo(s.path).lastModified();
    (side == 1 ? m_caption1 : m_caption2)->setText(QStringLiteral("  ") + s.path);
    updateActions();
    Q_EMIT modifiedChanged(m_side1.changed || m_side2.changed);
    return true;
}

QString TDiffEditor::ReportText() const
{
    // Empty until a comparison has succeeded.
    if (!m_compared)
        return QString();
    return DiffReport(TDiffReportSide{m_side1.path, m_side1.time, m_side1.lines},
                      TDiffReportSide{m_side2.path, m_side2.time, m_side2.lines}, m_diff.Changes(), DiffReportDate());
}

bool TDiffEditor::SaveReport(const QString &fileName)
{
    if (!m_compared)
        return false;
    QString error;
    // The report is written as UTF-8.
    if (!WriteFileAtomically(fileName, ReportText().toUtf8(), &error)) {
        m_prompt.ShowError(error);
        return false;
    }
    return true;
}

void TDiffEditor::saveReportAs()
{
    const QString folder = ExtractFileDir(m_side1.path);
    // When askFileName is set, it replaces the file dialog; it gets true here and false for the
    // open prompts.
    QString name = askFileName ? askFileName(tr("Salvar relatório como..."), folder, true)
                               : QFileDialog::getSaveFileName(this, tr("Salvar relatório como..."), folder,
                                                              tr("Arquivos de texto (*.txt)"));
    if (name.isEmpty())
        return;
    // A name without a suffix gets .txt.
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".txt");
    SaveReport(name);
}

void TDiffEditor::openFile(int side)
{
    // Each side starts in the folder of its last loaded file.
    const QString folder = side == 1 ? m_settings.folder1 : m_settings.folder2;
    const QString name = askFileName ? askFileName(tr("Abrir arquivo %1").arg(side), folder, false)
                                     : QFileDialog::getOpenFileName(this, tr("Abrir arquivo %1").arg(side), folder);
    if (!name.isEmpty())
        LoadFile(side, name);
}

void TDiffEditor::chooseColor(QColor &color)
{
    const QColor chosen = QColorDialog::getColor(color, this);
    if (!chosen.isValid())
        return;
    // color refers to one of m_settings's colours. The folder page and the swatches take it now,
    // and it is saved with the settings.
    color = chosen;
    m_folders->SetColors(m_settings.added, m_settings.modified, m_settings.deleted);
    updateActions();
}

void TDiffEditor::chooseFont()
{
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, m_view1->font(), this, QString(), QFontDialog::MonospacedFonts);
    if (!ok)
        return;
    m_settings.fontName = chosen.family();
    // A font sized in pixels has no point size, so the previous size is kept.
    m_settings.fontSize = chosen.pointSize() > 0 ? chosen.pointSize() : m_settings.fontSize;
    for (QsciScintilla *view : {m_view1, m_view2}) {
        view->setFont(chosen);
        view->setMarginsFont(chosen);
    }
}

bool TDiffEditor::FindNext(const TLineSearch &search)
{
    // The search is remembered for F3 and to prefill the find dialog.
    m_search = search;
    m_searched = true;
    QsciScintilla *view = View(activeSide());
    QStringList lines;
    // The view's lines are searched as shown, which means rows after a comparison, and each line's
    // end characters are dropped.
    for (int l = 0; l < view->lines(); ++l) {
        QString text = view->text(l);
        while (text.endsWith(u'\n') || text.endsWith(u'\r'))
            text.chop(1);
        lines << text;
    }
    int line = 0, column = 0;
    // Backward searches start at the selection's start, so the match just selected is not found
    // again. Forward searches start at the caret, which setSelection leaves at the match's end.
    if (!search.forward && view->hasSelectedText()) {
        int l2 = 0, c2 = 0;
        view->getSelection(&line, &column, &l2, &c2);
    } else {
        view->getCursorPosition(&line, &column);
    }
    const TLineMatch match = FindInLines(lines, line, column, search);
    if (!match.Found())
        return false;
    view->setSelection(match.line, match.column, match.line, match.column + int(search.pattern.size()));
    view->ensureLineVisible(match.line);
    return true;
}

void TDiffEditor::runFind(bool replace)
{
    if (replace)
        return; // the views are read-only
    // The dialog is created on first use, reused afterwards, and prefilled from the last search.
    if (!m_findForm)
        m_findForm = new TFindReplaceDialog(ComparisonFindLook(), this);
    TFindFields fields;
    fields.text = m_search.pattern;
    fields.caseSensitive = m_search.caseSensitive;
    fields.wholeWords = m_search.wholeWords;
    fields.backwards = !m_search.forward;
    if (m_findForm->Run(false, fields) == TFindReplaceDialog::Closed::Cancel)
        return;
    const TLineSearch search{fields.text, fields.caseSensitive, fields.wholeWords, !fields.backwards};
    if (!FindNext(search))
        QApplication::beep();
}

void TDiffEditor::ClearSide(int side)
{
    Side &s = sideOf(side);
    // An emptied side counts as loaded, with no lines and no path. It therefore compares (the
    // other side shows as all added or all deleted), reloadChanged skips it and SaveSide refuses
    // it.
    s = Side{};
    s.loaded = true;
    (side == 1 ? m_caption1 : m_caption2)->setText(tr("  (nenhum arquivo)"));
    m_compared = false;
    m_overview->hide();
    showPlain(1);
    showPlain(2);
    setStatus(QString());
    updateActions();
}

void TDiffEditor::openFolder(int side)
{
    // The dialog starts at the folder page's folder for that side, or else at the remembered one.
    const QString start = m_folders->Folder(side).isEmpty() ? (side == 1 ? m_settings.folder1 : m_settings.folder2)
                                                            : m_folders->Folder(side);
    const QString folder = askFileName ? askFileName(tr("Abrir pasta %1").arg(side), start, false)
                                       : QFileDialog::getExistingDirectory(this, tr("Abrir pasta %1").arg(side), start);
    // The folder is remembered only when the folder page accepts it.
    if (folder.isEmpty() || !m_folders->SetFolder(side, folder))
        return;
    (side == 1 ? m_settings.folder1 : m_settings.folder2) = folder;
    updateActions();
}

void TDiffEditor::ShowFolderView(bool show)
{
    m_stack->setCurrentWidget(show ? static_cast<QWidget *>(m_folders) : m_fileView);
    Action(QStringLiteral("mnuFolder"))->setChecked(show);
    QAction *folder = Action(QStringLiteral("tbFolder"));
    folder->setToolTip(show ? tr("Visualizar arquivos") : tr("Visualizar Pastas"));
    for (const char *name : {"mnuCopyBlockRight", "mnuCopyBlockLeft"})
        Action(QString::fromLatin1(name))->setVisible(!show);
    Action(QStringLiteral("mnuCompareFiles"))->setVisible(show);
    // The file page shows the last comparison's summary, or nothing when no comparison is on
    // display.
    setStatus(show ? m_folders->StatusText() : (m_compared ? m_status : QString()));
    updateActions();
}

bool TDiffEditor::FolderViewShown() const
{
    // No separate flag is kept: the stack's current page decides.
    return m_stack->currentWidget() == m_folders;
}

} // namespace vorn

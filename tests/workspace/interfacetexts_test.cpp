// The interface speaks Portuguese: the texts of the windows and dialogs as
// built (menus, buttons, labels, tabs, headers, hints, file-type filters),
// the inspector's groups and the project tree's groups hold no English word
// left over, and the access keys of each menu are unique.
#include "builder/compilerlist.h"
#include "diff/ui/diffeditor.h"
#include "diff/ui/findreplace.h"
#include "diff/ui/foldersframe.h"
#include "builder/recompile.h"
#include "project/project.h"
#include "project/ui/texteditordialog.h"
#include "search/ui/findfileswindow.h"
#include "support/scriptedprompt.h"
#include "support/programhome.h"
#include "table/ui/dbfeditor.h"
#include "workbench/ui/wizardfolders.h"
#include "webdesign/componentproperties.h"
#include "webdesign/ui/pageviews.h"
#include "webdesign/ui/propertiespage.h"
#include "webdesign/ui/webpalette.h"
#include "webdesign/webcomponents.h"
#include "workspace/filefilters.h"
#include "workspace/ui/compileroptionsdialog.h"
#include "workspace/ui/mainwindow.h"
#include "workspace/ui/preferencesdialog.h"
#include "workspace/ui/projectoptionsdialog.h"
#include "workspace/ui/recompiledialog.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeView>
#include <gtest/gtest.h>

#include <set>

using namespace vorn;

namespace {

// Words and phrases that were left in English at one time or another.
const char *const kEnglish[] = {
    "All", "Any", "Background", "Backwards", "Behavior", "Browse", "Cancel", "Close Tabs", "Compiler Log",
    "Difference", "Direction", "Directory", "Encoding", "Error", "Events", "File", "Files", "Find", "Forwards",
    "Headers", "Invalid", "Last", "Layout", "Line", "Lines", "Miscellaneous", "Modified", "Name", "Open", "Options",
    "Path", "Paths", "Position", "Properties", "Replace", "Report", "Resource", "Save", "Search", "Size", "Skip",
    "Sources", "Text", "Title", "Untitled", "Whole", "Words", "any", "current", "files", "found", "not", "the", "with",
};

// A word of the table, whole, in `text` (access keys taken out).
QString EnglishIn(QString text)
{
    // Removing every '&' turns "&Replace" into "Replace" before matching.
    text.remove(u'&');
    // Returns the first table word that matches, in table order, or an empty string.
    for (const char *word : kEnglish) {
        // The word must sit between the start or end of the text and a character that is not a
        // Unicode letter, so "Texto" does not match "Text". Matching is case-sensitive, which is
        // why "Files" and "files" are both listed.
        const QRegularExpression re(QStringLiteral("(^|[^\\p{L}])") + QRegularExpression::escape(QString::fromUtf8(word)) +
                                    QStringLiteral("($|[^\\p{L}])"));
        if (re.match(text).hasMatch())
            return QString::fromUtf8(word);
    }
    return QString();
}

// Column headers (a tree widget's come through its model too).
void AddItemViewTexts(QAbstractItemView *view, QStringList &out)
{
    // A view with no model adds nothing.
    QAbstractItemModel *model = view->model();
    if (!model)
        return;
    // Takes every horizontal header; the empty ones are removed later.
    for (int c = 0; c < model->columnCount(); ++c)
        out << model->headerData(c, Qt::Horizontal).toString();
}

// Every text a user reads in `root` and the widgets and actions below it.
QStringList InterfaceTexts(QWidget *root)
{
    QStringList out;
    // findChildren searches all levels; root is put first so its own tips and title count too.
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *w : widgets) {
        // Tips and help texts are gathered for every widget, whatever its type.
        out << w->toolTip() << w->statusTip() << w->whatsThis();
        if (w->isWindow())
            out << w->windowTitle();
        // One branch of the else-if chain applies to each widget, so a widget adds at most one of
        // these texts.
        if (auto *label = qobject_cast<QLabel *>(w))
            out << label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            out << button->text();
        else if (auto *group = qobject_cast<QGroupBox *>(w))
            out << group->title();
        else if (auto *edit = qobject_cast<QLineEdit *>(w))
            out << edit->placeholderText();
        else if (auto *menu = qobject_cast<QMenu *>(w))
            out << menu->title();
        else if (auto *tabs = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                out << tabs->tabText(i) << tabs->tabToolTip(i);
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            // Font names and the like are not the program's words.
            if (!combo->isEditable())
                for (int i = 0; i < combo->count(); ++i)
                    out << combo->itemText(i);
        }
        // Column headers, where a header is shown.
        if (auto *tree = qobject_cast<QTreeView *>(w); tree && !tree->isHeaderHidden())
            AddItemViewTexts(tree, out);
        else if (auto *table = qobject_cast<QTableView *>(w); table && !table->horizontalHeader()->isHidden())
            AddItemViewTexts(table, out);
    }
    // Every action below root, menu entries included, adds its text and tips.
    for (QAction *a : root->findChildren<QAction *>())
        out << a->text() << a->toolTip() << a->statusTip();
    // Drops the empty strings from unset tips so they do not reach the word check.
    out.removeAll(QString());
    return out;
}

// One expectation per text, so every offending text is reported along with where it was and the
// word that matched.
void ExpectPortuguese(const QStringList &texts, const char *where)
{
    for (const QString &text : texts) {
        const QString word = EnglishIn(text);
        EXPECT_TRUE(word.isEmpty()) << where << ": \"" << text.toStdString() << "\" (" << word.toStdString() << ")";
    }
}

// The access keys of one menu (or menu bar): each letter once among its
// visible items; the same for the menus below.
void ExpectUniqueAccessKeys(const QList<QAction *> &actions, const QString &title)
{
    // Maps each lowercase key to the first text that used it; a failed emplace leaves that earlier
    // text in at->second for the message.
    std::map<QChar, QString> taken;
    for (const QAction *a : actions) {
        // Separators, hidden items and texts without an access key are skipped.
        if (a->isSeparator() || !a->isVisible())
            continue;
        const QString text = a->text();
        // The first '&' followed by something other than '&'; in "&Replace with:" amp is 0 and the
        // key is 'r'.
        const qsizetype amp = text.indexOf(QRegularExpression(QStringLiteral("&[^&]")));
        if (amp < 0)
            continue;
        // Lowercased, so "&Abrir" and "&arquivo" clash.
        const QChar key = text.at(amp + 1).toLower();
        const auto [at, fresh] = taken.emplace(key, text);
        EXPECT_TRUE(fresh) << title.toStdString() << ": \"" << text.toStdString() << "\" and \""
                           << at->second.toStdString() << "\" share " << QString(key).toStdString();
    }
    // Each visible submenu is checked on its own, so the same letter may appear in different
    // menus.
    for (const QAction *a : actions)
        if (a->menu() && a->isVisible())
            ExpectUniqueAccessKeys(a->menu()->actions(), a->menu()->title());
}

} // namespace

// Checks the matcher itself: table words are found whole, even after an access key, and Portuguese
// texts give nothing.
TEST(InterfaceTexts, TheWordTableFindsWhatItShould)
{
    EXPECT_EQ(EnglishIn(QStringLiteral("All files (*.*)")), QStringLiteral("All"));
    EXPECT_EQ(EnglishIn(QStringLiteral("&Replace with:")), QStringLiteral("Replace"));
    EXPECT_EQ(EnglishIn(QStringLiteral("Todos os arquivos (*.*)")), QString());
    // Whole words only: "Texto" is no "Text", "Arquivos" no "Any".
    EXPECT_EQ(EnglishIn(QStringLiteral("&Texto a procurar:")), QString());
}

TEST(InterfaceTexts, TheMainWindowAndItsMenus)
{
    // test::ProgramHome supplies the folders the main window is built with.
    test::ProgramHome home;
    TDesktop desktop(home.folders);
    ExpectPortuguese(InterfaceTexts(&desktop), "main window");
    // The menu bar's actions are the top-level menus; the recursion reaches every submenu.
    ExpectUniqueAccessKeys(desktop.menuBar()->actions(), QStringLiteral("menu bar"));
}

TEST(InterfaceTexts, DialogsAndTheComparisonWindow)
{
    test::ProgramHome home;
    test::ScriptedPrompt prompt;
    const QString settings = home.filePath(QStringLiteral("vornstudio.ini"));
    TChangePreferences preferences(home.folders, Preferences(), prompt);
    ExpectPortuguese(InterfaceTexts(&preferences), "preferences");
    TCompilerOptions compilers(CompilerList(), home.folders, prompt);
    ExpectPortuguese(InterfaceTexts(&compilers), "compiler options");
    TProject project;
    TProjectOptionsDialog options(project, CompilerList(), 0, prompt);
    ExpectPortuguese(InterfaceTexts(&options), "project options");
    TFindFilesWindow findFiles(settings, prompt);
    ExpectPortuguese(InterfaceTexts(&findFiles), "find in files");
    TProjectScriptRecompile recompile({{QStringLiteral("Harbour 3 (sistema)"), QStringLiteral("2")}}, QString(),
                                      QString(), QString(), home.path(), prompt);
    ExpectPortuguese(InterfaceTexts(&recompile), "recompile scripts");
    TWizardFolders folders(QString(), home.path(), QStringLiteral("Pastas"));
    ExpectPortuguese(InterfaceTexts(&folders), "folder list editor");
    TTextEditorDialog text{QString()};
    ExpectPortuguese(InterfaceTexts(&text), "text editor");
    TDbfEditor table;
    ExpectPortuguese(InterfaceTexts(&table), "table browser");
    TPageViews page(new QLabel);
    ExpectPortuguese(InterfaceTexts(&page), "page designer");
    TPageInspector inspector;
    ExpectPortuguese(InterfaceTexts(&inspector), "page inspector");
    TWebPalette palette;
    ExpectPortuguese(InterfaceTexts(&palette), "page palette");

    TDiffEditor diff(settings, prompt);
    ExpectPortuguese(InterfaceTexts(&diff), "comparison window");
    // The folder view is checked on its own, after ShowFolderView(true).
    diff.ShowFolderView(true);
    ExpectPortuguese(InterfaceTexts(diff.FolderView()), "folder view");
    // Every menu bar inside the comparison window is checked.
    for (QMenuBar *bar : diff.findChildren<QMenuBar *>())
        ExpectUniqueAccessKeys(bar->actions(), QStringLiteral("comparison menu bar"));
    TFindReplaceDialog find(ComparisonFindLook());
    ExpectPortuguese(InterfaceTexts(&find), "find in the comparison");
    TConfirmReplaceDialog replace(ComparisonConfirmLook());
    ExpectPortuguese(InterfaceTexts(&replace), "replace in the comparison");
}

// Texts that the windows take from tables: file-type filters, the page
// inspector's groups, the project tree's groups by kind.
TEST(InterfaceTexts, FiltersAndGroups)
{
    // The full filter plus the caption of every explorer filter.
    QStringList texts{FullFileFilter()};
    for (const ExplorerFilter &f : ExplorerFilters())
        texts << f.caption;
    ExpectPortuguese(texts, "file filters");

    // A set keeps each group once, however many classes share it.
    std::set<QString> categories;
    // A class name for which CreateWebObject gives nothing is skipped.
    for (const QString &className : WebClassNames())
        if (const auto object = CreateWebObject(className, TWebFont()))
            for (const TInspectorRow &row : InspectorRows(*object))
                categories.insert(row.category);
    for (const TInspectorRow &row : InspectorRows(TDesignPanel()))
        categories.insert(row.category);
    // At least 8 distinct groups, so the check cannot pass on an empty or nearly empty list.
    EXPECT_GE(categories.size(), 8u);
    ExpectPortuguese(QStringList(categories.begin(), categories.end()), "inspector groups");

    QStringList groups;
    // Whatever group name each of these extensions yields is checked, .xyz included.
    for (const char *ext : {".obj", ".c", ".cpp", ".h", ".txt", ".html", ".dbf", ".ntx", ".mmk", ".res", ".rc", ".lib",
                            ".dll", ".xyz"})
        groups << GroupNameOfExtension(QString::fromLatin1(ext));
    ExpectPortuguese(groups, "project tree groups");
}

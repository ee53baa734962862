/*
 * Implements editor navigation: a go-to-line dialog, go-to-declaration for the word under the
 * caret, a filterable symbol chooser, and back/forward position history. A declaration lookup
 * tries the code model first, then the editor's local-variable search, then the tag list through
 * FindDeclaration, which may fall back to ChooseSymbol. Jumps to declarations and chosen symbols
 * record the position left behind through pushBack, which trims m_back and clears m_forward.
 * goBack moves entries between the two lists. While the chooser dialog runs, its filter and list
 * widgets are held in members so eventFilter can move the Down key into the list.
 */
#include "workspace/ui/navigationtool.h"
#include "workbench/commandids.h"

#include "workspace/ui/windowbench.h"
#include "builder/compilerlist.h"
#include "process/messagelistmodel.h"
#include "project/projectlist.h"
#include "project/projecttree.h"

#include "core/userprompt.h"
#include "search/ui/editorsearch.h"
#include "search/ui/findfileswindow.h"
#include "search/ui/replacefileswindow.h"
#include "workspace/desktopsettings.h"
#include "core/preferences.h"
#include "project/project.h"
#include "codemodel/codemodel.h"
#include "codemodel/sourcetext.h"
#include "textutils/completion.h"
#include "textutils/modeluses.h"
#include "workspace/ui/symbolstool.h"
#include "textutils/projecttags.h"
#include "textutils/synanysyn.h"
#include "workbench/ui/actionregistry.h"
#include "workspace/ui/formeditor.h"
#include "workspace/ui/vorntabsheet.h"

#include <QDir>
#include <QPointer>
#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHash>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vorn {

// Only keeps the bench reference; every method reaches editors, prompts, projects and tools
// through it, so the bench must outlive the tool.
TNavigationTool::TNavigationTool(IWindowBench &bench) : m_bench(bench) {}


namespace {

// Cap on m_back; once it is exceeded, the oldest entries are dropped first.
constexpr int kHistoryLimit = 100;

// An entry of the history: "uniqueId,unitId,column,line,file"; the file is
// everything after the fourth comma (names may hold commas).
struct Place
{
    int uniqueId = 0;
    int unitId = 0;
    int column = 0;
    int line = 0;
    QString file;
    static Place From(const QString &text)
    {
        Place p;
        const QStringList parts = text.split(u',');
        p.uniqueId = parts.value(0).toInt();
        p.unitId = parts.value(1).toInt();
        p.column = parts.value(2).toInt();
        p.line = parts.value(3).toInt();
        qsizetype at = -1;
        for (int commas = 0; commas < 4; ++commas) {
            at = text.indexOf(u',', at + 1);
            if (at < 0)
                break;
        }
        p.file = at >= 0 ? text.mid(at + 1) : QString();
        return p;
    }
};

// Drops the first two characters of the kind's display name and marks static items; kindColour
// later matches on this text.
QString kindText(const TTagItem &item)
{
    QString text = KindDisplayName(item.Kind).mid(2);
    if (item.IsStatic)
        text += QStringLiteral(" (Static)");
    return text;
}

// Matches on the lower-cased text from kindText, so order matters. "method" is found anywhere, so
// it beats the prefixes. "c function" is checked separately because it does not start with
// "function". Example: "Function (Static)" becomes "function (static)" and is drawn blue.
QColor kindColour(const QString &type)
{
    const QString t = type.toLower();
    if (t.contains(QLatin1String("method")))
        return QColor(0x00, 0x80, 0x00);
    if (t.startsWith(QLatin1String("function")))
        return QColor(0x00, 0x00, 0xFF);
    if (t.startsWith(QLatin1String("c function")))
        return QColor(0x00, 0x80, 0xB0);
    if (t.startsWith(QLatin1String("procedure")))
        return QColor(0x00, 0x80, 0x00);
    if (t.startsWith(QLatin1String("constant")))
        return QColor(0xFF, 0x00, 0x00);
    if (t.startsWith(QLatin1String("pseudo")))
        return QColor(0x80, 0x80, 0x00);
    return QColor(Qt::black);
}

} // namespace

// Empty positions are ignored. A new jump clears the forward list. UpdateActions re-evaluates the
// Back/Forward enable predicates set in Initialise, which test these lists.
void TNavigationTool::pushBack(const QString &position)
{
    if (position.isEmpty())
        return;
    m_back << position;
    while (m_back.size() > kHistoryLimit)
        m_back.removeFirst();
    m_forward.clear();
    m_bench.UpdateActions();
}

// The pending position is set before OpenFile so the file lands on the declaration line at column
// 0. The back position is pushed only after the file is opened.
void TNavigationTool::goToSymbol(const TTagItem &symbol, const QString &backPosition)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_bench.Editors()->SetPendingPosition(0, DeclarationLine(symbol));
    m_bench.Editors()->OpenFile(symbol.FileName, QString(), true);
    QApplication::restoreOverrideCursor();
    pushBack(backPosition);
}

// Returns true only when it navigated. A single match with a file is taken directly. When there
// are several, the choice follows the rule below; otherwise the chooser opens, preset with the
// name, but only when interactive.
bool TNavigationTool::FindDeclaration(const QString &name, bool interactive, TNameRole role)
{
    TVornTabSheet *tab = m_bench.Editors()->GetTab(-1);
    if (!tab || !tab->Editor() || !tab->Editor()->symbolSource)
        return false;
    const TSymbolSource source = tab->Editor()->symbolSource();
    const std::vector<const TTagItem *> found = DeclarationsOf(source, name, role);
    const QString back = tab->PositionText();
    // Shows the message only in interactive mode, and always reports failure.
    auto nothing = [&] {
        if (interactive)
            m_bench.Prompt().Message(tr("Nenhuma informação adicional encontrada para: ") + name, QStringLiteral("Vorn Editor"),
                                 PromptIcon::Information, PromptButtons::Ok, PromptResult::Ok);
        return false;
    };
    if (found.empty())
        return nothing();
    if (found.size() == 1) {
        if (found[0]->FileName.isEmpty())
            return nothing();
        goToSymbol(*found[0], back);
        return true;
    }
    // A static one of this file, or the only public one, is the choice.
    const TTagItem *ownStatic = nullptr;
    const TTagItem *lastPublic = nullptr;
    int publics = 0;
    for (const TTagItem *item : found) {
        if (item->IsStatic && item->FileName.compare(source.fileName, Qt::CaseInsensitive) == 0)
            ownStatic = item;
        else if (!item->IsStatic && !item->FileName.isEmpty()) {
            lastPublic = item;
            ++publics;
        }
    }
    // Examples: {static of this file, public A} has one public, so the static wins. {public A,
    // public B} has two publics, so the chooser opens. {static of another file, public A} picks A.
    // If this file has several statics, the last one seen is used.
    if ((ownStatic || lastPublic) && publics < 2) {
        goToSymbol(ownStatic ? *ownStatic : *lastPublic, back);
        return true;
    }
    if (!interactive)
        return false;
    if (const std::optional<TTagItem> chosen = ChooseSymbol(name)) {
        goToSymbol(*chosen, back);
        return true;
    }
    return false;
}

// A selection yields its first word, taken from the first 50 trimmed characters. Otherwise the
// word at the caret is tried against the code model, then as a local variable, and last through
// the tag search with the name's role.
void TNavigationTool::findDeclarationAtCaret()
{
    TFormEditor *editor = m_bench.ActiveEditor();
    if (!editor)
        return;
    QsciScintilla *sci = editor->Texto();
    QString word;
    TNameRole role = TNameRole::None;
    if (sci->hasSelectedText()) {
        word = sci->selectedText().trimmed().left(50).trimmed();
        // Example: a selection of "  foo bar " gives "foo bar", then "foo".
        word = word.left(word.indexOf(u' ') < 0 ? word.size() : word.indexOf(u' '));
    } else {
        int line = 0, index = 0;
        sci->getCursorPosition(&line, &index);
        const long pos = sci->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
        // Styles up to the caret so the style read next is current. Without this, a not-yet-lexed
        // caret position could give a stale style.
        sci->SendScintilla(QsciScintilla::SCI_COLOURISE, 0, pos + 1); // styled up to the caret
        const int style = int(sci->SendScintilla(QsciScintilla::SCI_GETSTYLEAT, pos));
        // The caret inside a string, comment or whitespace gives no word, which leads to the
        // invalid-attribute message.
        const bool text = style == tkString || style == tkComment || style == tkSpace;
        word = text ? QString() : WordAt(sci->text(line), index);
        // A local variable or parameter: its declaration in this routine.
        if (!word.isEmpty()) {
            // A true result also covers a deferred answer, so nothing else runs now.
            if (goToModelDeclaration(line, index))
                return;
            // Taken before GoToVariableDeclaration moves the caret, so the history holds where the
            // user was.
            const QString back = m_bench.Editors()->GetTab(-1) ? m_bench.Editors()->GetTab(-1)->PositionText() : QString();
            if (editor->GoToVariableDeclaration(line, index)) {
                if (!back.isEmpty())
                    pushBack(back);
                return;
            }
            role = editor->NameRoleAt(line, index);
        }
    }
    if (word.isEmpty()) {
        m_bench.Prompt().ShowInfo(tr("Atributo inválido para pesquisa encontrado sob o cursor!"));
        return;
    }
    FindDeclaration(word, true, role);
}

// Returns true when it jumped, or when it deferred until analysis is done. False means no active
// file, no model, or not exactly one declaration, and the caller then falls back. A modified
// buffer is sent to the model first so the lookup sees the unsaved text.
bool TNavigationTool::goToModelDeclaration(int line, int index)
{
    TVornTabSheet *tab = m_bench.Editors()->GetTab(-1);
    TCodeModel *model = m_bench.Tool<TSymbolsTool>() ? m_bench.Tool<TSymbolsTool>()->CodeModel() : nullptr;
    if (!tab || !tab->Editor() || tab->FileName().isEmpty() || !model)
        return false;
    const QString file = QDir::cleanPath(QFileInfo(tab->FileName()).absoluteFilePath());
    if (tab->Editor()->Modified())
        m_bench.Tool<TSymbolsTool>()->TellModel(tab);
    // Not analysed yet (the project is being read): the answer comes when it is.
    const QPointer<TVornTabSheet> asked(tab);
    // The callback reruns the whole lookup only if the same tab, still alive thanks to QPointer,
    // is active and its caret has not moved.
    if (!m_bench.Tool<TSymbolsTool>()->AnalysedOrLater(tab, file, false, [this, asked, line, index] {
            int atLine = -1, atIndex = -1;
            if (asked && m_bench.Editors()->GetTab(-1) == asked && asked->Editor())
                asked->Editor()->Texto()->getCursorPosition(&atLine, &atIndex);
            // Only where the user still is.
            if (atLine == line && atIndex == index)
                findDeclarationAtCaret();
        }))
        return true;
    const std::shared_ptr<const TCodeModelSnapshot> snapshot = model->Snapshot();
    // QScintilla lines are 0-based and the model's are 1-based. The model also takes a byte
    // column, so the character index is converted for this line.
    const std::vector<TSymbolInfo> found =
        snapshot->DeclarationsAt(file, line + 1, ModelByteColumn(tab->Editor()->Texto()->text(line), index));
    if (found.size() != 1)
        return false;
    const TSymbolInfo &declaration = found.front();
    const TSrcPlace &at = declaration.Decl.NameRange.Begin;
    // The column in the declaring line's characters.
    QString lineText;
    // An open document's text is preferred, since it may differ from disk. If neither the document
    // nor the file can be read, lineText stays empty.
    if (const IDocument *open = m_bench.FindDocument(declaration.File))
        lineText = open->Text().section(u'\n', at.Line - 1, at.Line - 1);
    else if (const TSourceText source = ReadSourceText(declaration.File); source.Ok())
        lineText = QString::fromUtf8(source.Utf8).section(u'\n', at.Line - 1, at.Line - 1);
    // The model's column counts UTF-8 bytes of the declaring line; the editor needs UTF-16 units
    // of the same line.
    const int column = Utf16Column(lineText.toUtf8(), at.Column);
    const QString back = tab->PositionText();
    m_bench.Editors()->SetPendingPosition(column, at.Line);
    m_bench.Editors()->OpenFile(declaration.File, QString(), true);
    pushBack(back);
    return true;
}

// The tab's own tag list is used if it has one, otherwise the project's. The result is empty when
// there is no list, when nothing is listed and no preset was given, or on cancel. Otherwise it is
// a copy of the chosen item.
std::optional<TTagItem> TNavigationTool::ChooseSymbol(const QString &preset)
{
    TVornTabSheet *tab = m_bench.Editors()->GetTab(-1);
    TVornTabSheet::SymbolSource source = tab ? tab->Symbols() : TVornTabSheet::SymbolSource();
    const TProject *project = m_bench.Projects().Current();
    // A tab belonging to a unit replaces the current project with that unit's project, which may
    // be null if the unit is not found.
    if (tab && tab->UnitID() != 0) {
        const TProjectList::UnitRef ref = m_bench.Projects().FindByUnitID(tab->UnitID(), tab->FileName());
        project = ref.project;
    }
    const TTagList *list = source.list;
    if (!list && project)
        list = ProjectTagList(*project);
    if (!list)
        return std::nullopt;

    QDialog dialog(m_bench.Window());
    dialog.setWindowTitle(tr("Lista de Funções"));
    dialog.setObjectName(QStringLiteral("SymbolChooser"));
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(tr("Lista de Funções e Procedimentos deste Projeto"), &dialog));
    auto *filter = new QLineEdit(&dialog);
    filter->setObjectName(QStringLiteral("edFilter"));
    layout->addWidget(filter);
    auto *prefix = new QRadioButton(tr("&Pesquisar no inicio"), &dialog);
    auto *anywhere = new QRadioButton(tr("Qu&alquer posição"), &dialog);
    auto *onlyThis = new QCheckBox(tr("Somente módulo atual"), &dialog);
    onlyThis->setObjectName(QStringLiteral("ckOnlyThis"));
    auto *options = new QHBoxLayout;
    options->addWidget(prefix);
    options->addWidget(anywhere);
    options->addWidget(onlyThis);
    layout->addLayout(options);
    auto *rows = new QTreeWidget(&dialog);
    rows->setObjectName(QStringLiteral("lvSymbols"));
    rows->setHeaderLabels({QString(), tr("Nome"), tr("Tipo"), tr("Linha"), tr("Módulo")});
    rows->setRootIsDecorated(false);
    rows->setSortingEnabled(false);
    layout->addWidget(rows, 1);
    auto *status = new QLabel(&dialog);
    status->setObjectName(QStringLiteral("lbStatus"));
    layout->addWidget(status);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, &dialog);
    auto *go = buttons->addButton(tr("&Ir!"), QDialogButtonBox::AcceptRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    // Without a project the "only this module" box is checked and locked. A preset unchecks it so
    // the name is searched across the whole list.
    onlyThis->setEnabled(project != nullptr);
    onlyThis->setChecked(project == nullptr);
    prefix->setChecked(true);
    if (!preset.isEmpty()) {
        filter->setText(preset);
        onlyThis->setChecked(false);
    }
    const int32_t key = source.key;
    const QString thisFile = source.fileName;
    std::vector<const TTagItem *> shown;
    // Rebuilds the rows and returns how many listed kinds are in scope, whatever the filter.
    // Apostrophes are stripped; the setText runs fill again, and that nested pass finds none.
    // Matches are stably sorted by qualified name, ignoring case, so equal names keep list order.
    auto fill = [&] {
        QString text = filter->text();
        if (text.contains(u'\'')) {
            text.remove(u'\'');
            filter->setText(text);
        }
        rows->clear();
        shown.clear();
        // Only this file: its key and its name (identities collide).
        const std::vector<const TTagItem *> items =
            onlyThis->isChecked() ? list->ItemsOf(key, thisFile) : [&] {
                std::vector<const TTagItem *> all;
                for (int i = 0; i < list->Count(); ++i)
                    all.push_back(list->Items(i));
                return all;
            }();
        int total = 0;
        for (const TTagItem *item : items) {
            if (!IsListedKind(item->Kind))
                continue;
            ++total;
            const bool matches = text.isEmpty() ||
                                 (prefix->isChecked() ? item->SymbolName.startsWith(text, Qt::CaseInsensitive)
                                                      : item->SymbolName.contains(text, Qt::CaseInsensitive));
            if (matches)
                shown.push_back(item);
        }
        std::stable_sort(shown.begin(), shown.end(), [](const TTagItem *a, const TTagItem *b) {
            return a->QualifiedName().compare(b->QualifiedName(), Qt::CaseInsensitive) < 0;
        });
        for (size_t i = 0; i < shown.size(); ++i) {
            const TTagItem *item = shown[i];
            auto *row = new QTreeWidgetItem(rows, {QString(), item->QualifiedName(), kindText(*item),
                                                   QString::number(item->Line + 1), QFileInfo(item->FileName).fileName()});
            // Each row keeps its index in shown, which is how the accepted row maps back to its
            // item.
            row->setData(0, Qt::UserRole, int(i));
            row->setForeground(2, kindColour(row->text(2)));
            row->setForeground(3, QColor(0x80, 0x00, 0x00));
            row->setForeground(4, QColor(0xFF, 0x00, 0x00));
            row->setToolTip(4, item->FileName);
        }
        // Example: 3 matches among 40 listed items shows " 3/40 itens".
        status->setText(QStringLiteral(" %1/%2 itens").arg(shown.size()).arg(total));
        return total;
    };
    connect(filter, &QLineEdit::textChanged, &dialog, fill);
    connect(prefix, &QRadioButton::toggled, &dialog, fill);
    connect(onlyThis, &QCheckBox::toggled, &dialog, fill);
    const int total = fill();
    // With no preset, an empty scope ends here without a dialog. With a preset, the dialog opens
    // even when empty so the filter can be edited.
    if (total == 0 && preset.isEmpty()) {
        m_bench.Prompt().ShowInfo(tr("Nenhuma função ou procedimento encontrado!"));
        return std::nullopt;
    }
    // Go with no current row takes the first one; with no rows the dialog stays open.
    connect(go, &QPushButton::clicked, &dialog, [&] {
        if (!rows->currentItem() && rows->topLevelItemCount() > 0)
            rows->setCurrentItem(rows->topLevelItem(0));
        if (rows->currentItem())
            dialog.accept();
    });
    connect(rows, &QTreeWidget::itemActivated, &dialog, &QDialog::accept);
    // These members are valid only during exec so eventFilter can reach the widgets; they are
    // cleared right after.
    filter->installEventFilter(this);
    m_chooserFilter = filter;
    m_chooserRows = rows;
    // Queued on the dialog, so the hook runs once exec's event loop has started.
    if (onChooserShown)
        QMetaObject::invokeMethod(&dialog, [this, &dialog] { onChooserShown(dialog); }, Qt::QueuedConnection);
    const int result = dialog.exec();
    m_chooserFilter = nullptr;
    m_chooserRows = nullptr;
    if (result != QDialog::Accepted || !rows->currentItem())
        return std::nullopt;
    // A copy is returned because shown points into the tag list.
    return *shown[size_t(rows->currentItem()->data(0, Qt::UserRole).toInt())];
}

// The line is required. An empty column means 0. The validator admits dots and commas, but toInt
// rejects them, which triggers the error and refocuses the offending field. An accepted line is
// remembered to prefill the next dialog.
void TNavigationTool::goToLine()
{
    TFormEditor *editor = m_bench.ActiveEditor();
    if (!editor)
        return;
    QDialog dialog(m_bench.Window());
    dialog.setWindowTitle(tr("Ir para"));
    dialog.setObjectName(QStringLiteral("GotoLine"));
    auto *form = new QFormLayout(&dialog);
    form->addRow(new QLabel(tr("Ir para linha e coluna"), &dialog));
    auto *line = new QLineEdit(&dialog);
    auto *column = new QLineEdit(&dialog);
    line->setObjectName(QStringLiteral("edLine"));
    column->setObjectName(QStringLiteral("edColumn"));
    auto *digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), &dialog);
    line->setValidator(digits);
    column->setValidator(digits);
    if (m_lastGotoLine >= 0)
        line->setText(QString::number(m_lastGotoLine));
    form->addRow(tr("&Linha:"), line);
    form->addRow(tr("&Coluna:"), column);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, &dialog);
    auto *go = buttons->addButton(tr("Ir!"), QDialogButtonBox::AcceptRole);
    go->setObjectName(QStringLiteral("btGo"));
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    int lineNumber = 0, columnNumber = 0;
    connect(go, &QPushButton::clicked, &dialog, [&] {
        bool okLine = false, okColumn = true;
        lineNumber = line->text().trimmed().toInt(&okLine);
        columnNumber = column->text().trimmed().isEmpty() ? 0 : column->text().trimmed().toInt(&okColumn);
        if (!okLine || !okColumn) {
            QLineEdit *bad = okLine ? column : line;
            m_bench.Prompt().Message(tr("Valor inválido especificado!"), tr("Ir para"), PromptIcon::Error, PromptButtons::Ok,
                                 PromptResult::Ok);
            bad->selectAll();
            bad->setFocus();
            m_gotoRefused = bad;
            return;
        }
        m_lastGotoLine = lineNumber;
        dialog.accept();
    });
    line->setFocus();
    line->selectAll();
    if (onGotoShown)
        QMetaObject::invokeMethod(&dialog, [this, &dialog] { onGotoShown(dialog); }, Qt::QueuedConnection);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QsciScintilla *sci = editor->Texto();
    // Columns below 1 are sent as 0.
    editor->GotoPosition(columnNumber < 1 ? 0 : columnNumber, lineNumber);
    // Centred: the line in the middle of the view, the column too.
    const int visible = int(sci->SendScintilla(QsciScintilla::SCI_LINESONSCREEN));
    sci->setFirstVisibleLine(std::max(0, lineNumber - 1 - visible / 2));
}

// back=true takes from m_back and saves the current place on m_forward; false does the reverse.
// The entry is removed before navigating, and the current place is saved only when a jump happens.
// The move goes straight into the lists, not through pushBack, so neither list is cleared here.
void TNavigationTool::goBack(bool back)
{
    QStringList &from = back ? m_back : m_forward;
    QStringList &to = back ? m_forward : m_back;
    if (from.isEmpty())
        return;
    const Place place = Place::From(from.last());
    TVornTabSheet *active = m_bench.Editors()->GetTab(-1);
    const QString current = active ? active->PositionText() : QString();
    // A tab still open with the entry's unique id is reused; otherwise the file is reopened.
    const int open = m_bench.Editors()->FindTabByUniqueID(place.uniqueId);
    from.removeLast();
    if (open >= 0) {
        if (!current.isEmpty())
            to << current;
        m_bench.Pages()->setCurrentIndex(open);
        if (TFormEditor *editor = m_bench.Editors()->GetTab(open)->Editor())
            editor->GotoPosition(place.column, place.line);
    } else {
        // The tab is gone: open the file again (the unit's, by its identity and name).
        QString file = place.file;
        // For a project unit, the unit's filename is looked up by identity and used in place of
        // the stored one when the unit is found.
        if (place.unitId != 0) {
            const TProjectList::UnitRef ref = m_bench.Projects().FindByUnitID(place.unitId, place.file);
            if (ref.project)
                file = ref.project->UnitAt(ref.index)->Filename();
        }
        if (!file.isEmpty() && QFileInfo::exists(file)) {
            if (!current.isEmpty())
                to << current;
            m_bench.Editors()->SetPendingPosition(place.column, place.line);
            m_bench.Editors()->OpenFile(file, QString(), true);
        }
        // A place whose file is gone is dropped.
    }
    m_bench.UpdateActions();
}

// Registers the five search actions, each with a shortcut and an enable predicate. The
// Back/Forward predicates read the history lists, which is why pushBack and goBack call
// UpdateActions.
void TNavigationTool::Initialise(IWorkbench &bench)
{
    TActionRegistry &a = bench.Actions();
    auto editable = [this] { return m_bench.ActiveEditor() != nullptr; };
    a.Add(cmd::SearchGotoLine, tr("&Ir para Linha / Coluna"), QKeySequence(Qt::CTRL | Qt::Key_G),
          [this] { goToLine(); }, editable);
    a.Add(cmd::SearchGotoProcedure, tr("I&r para Procedure/Function"),
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G), [this] {
              TFormEditor *editor = m_bench.ActiveEditor();
              // Up to 65 selected characters preset the chooser's filter.
              const QString preset = editor ? editor->Texto()->selectedText().left(65) : QString();
              TVornTabSheet *tab = m_bench.Editors()->GetTab(-1);
              const QString back = tab ? tab->PositionText() : QString();
              if (const std::optional<TTagItem> chosen = ChooseSymbol(preset)) {
                  TTagItem target = *chosen;
                  // Tag lines are 0-based, while the pending position takes the 1-based line, as
                  // the chooser's Line column shows.
                  m_bench.Editors()->SetPendingPosition(0, target.Line + 1);
                  m_bench.Editors()->OpenFile(target.FileName, QString(), true);
                  pushBack(back);
              }
          },
          [this] { return m_bench.Projects().Current() != nullptr; });
    a.Add(cmd::SearchFindDeclaration, tr("P&esquisar Declaração sob o cursor"),
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Return), [this] { findDeclarationAtCaret(); },
          editable);
    a.Add(cmd::SearchBack, tr("Ir p&ara a posição anterior"), QKeySequence(Qt::ALT | Qt::Key_Left),
          [this] { goBack(true); }, [this] { return !m_back.isEmpty(); });
    a.Add(cmd::SearchFoward, tr("Ir para a posição pos&terior"), QKeySequence(Qt::ALT | Qt::Key_Right),
          [this] { goBack(false); }, [this] { return !m_forward.isEmpty(); });
}


// Only handles Down in the chooser's filter when the list has rows; it selects the first row,
// focuses the list and consumes the key. Every other event passes through.
bool TNavigationTool::eventFilter(QObject *watched, QEvent *event)
{
    // Down in the chooser's filter moves into the list.
    if (watched == m_chooserFilter && event->type() == QEvent::KeyPress && m_chooserRows &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down && m_chooserRows->topLevelItemCount() > 0) {
        m_chooserRows->setCurrentItem(m_chooserRows->topLevelItem(0));
        m_chooserRows->setFocus();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vorn

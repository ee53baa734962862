/*
 * Shows the settings of one or more IPropertySource objects in two tree pages and writes edits
 * back. fill collects the names every object has, places each row under its ':' groups through
 * rowFor, and stores the name, kind, choices and raw value in item roles. The RowEditors delegate
 * reads those roles to pick an editor and sends the result to SetValue. SetValue writes every
 * object whose value differs, then refreshes the matching rows from the first object. m_filling
 * makes SetValue ignore calls while the pages are rebuilt.
 */
#include "project/ui/propertysourcegrid.h"
#include "project/ui/texteditordialog.h"

#include <QComboBox>
#include <algorithm>
#include <QDate>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vorn {

namespace {

// Item roles set on both columns of each setting row; group rows carry only kNameRole, on column
// 0, holding their path.
constexpr int kNameRole = Qt::UserRole + 1;
constexpr int kKindRole = Qt::UserRole + 2;
constexpr int kChoicesRole = Qt::UserRole + 3;
constexpr int kValueRole = Qt::UserRole + 4; // the value itself where the cell shows another text
// Editor kinds besides IPropertySource's four, compared against what a source's EditorKind
// returns.
constexpr int kTruthKind = 4;
constexpr int kEventKind = 2;
constexpr int kMemoKind = 5;
constexpr int kPictureKind = 10;

// A line editor with a "..." button beside it (the editor's focus goes to the line).
QWidget *lineWithButton(QWidget *parent, const std::function<void(QLineEdit *)> &clicked)
{
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *edit = new QLineEdit(box);
    auto *browse = new QToolButton(box);
    browse->setText(QStringLiteral("..."));
    row->addWidget(edit, 1);
    row->addWidget(browse);
    QObject::connect(browse, &QToolButton::clicked, box, [edit, clicked] { clicked(edit); });
    // The focus proxy sends the view's focus to the line, and setEditorData and setModelData
    // recognise this box by the line inside it.
    box->setFocusProxy(edit);
    return box;
}

// The row editors, by the entry's kind.
class RowEditors : public QStyledItemDelegate
{
public:
    RowEditors(TInspector *inspector) : QStyledItemDelegate(inspector), m_inspector(inspector) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const int kind = index.data(kKindRole).toInt();
        // Truth rows are editable, so any word can be typed and later turned into True or False by
        // NormalizeTruth; choice rows offer only ChoiceItems' entries.
        if (kind == IPropertySource::ekChoice || kind == kTruthKind) {
            auto *box = new QComboBox(parent);
            box->addItems(kind == kTruthKind ? QStringList{QStringLiteral("False"), QStringLiteral("True")}
                                             : TInspector::ChoiceItems(index.data(kChoicesRole).toString()));
            box->setEditable(kind == kTruthKind);
            return box;
        }
        if (kind == IPropertySource::ekCalendar) {
            auto *date = new QDateEdit(parent);
            date->setCalendarPopup(true);
            // The same dd/MM/yyyy format is used to read and write the value further down, so the
            // stored text keeps that form.
            date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
            return date;
        }
        if (kind == IPropertySource::ekFileName) {
            return lineWithButton(parent, [parent](QLineEdit *edit) {
                // The dialog opens in the folder of the current text; a cancelled dialog leaves
                // the line as it was.
                const QString chosen = QFileDialog::getOpenFileName(parent, QObject::tr("Selecionar arquivo..."),
                                                                    QFileInfo(edit->text()).absolutePath(),
                                                                    QObject::tr("Todos os arquivos (*)"));
                if (!chosen.isEmpty())
                    edit->setText(chosen);
            });
        }
        // Text (but the name) and memo rows: the "Editor" dialog for several lines.
        const bool named = index.data(kNameRole).toString().compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0;
        // A text row named Name, in any case, gets a plain line instead. The "..." dialog starts
        // from the fullText property, which setEditorData fills with the full value, and writes
        // its result both there and into the line.
        if ((kind == IPropertySource::ekText && !named) || kind == kMemoKind) {
            QWidget *box = lineWithButton(parent, [parent](QLineEdit *edit) {
                TTextEditorDialog dialog(edit->property("fullText").toString(), parent->window());
                if (dialog.exec() != QDialog::Accepted)
                    return;
                edit->setProperty("fullText", dialog.Text());
                edit->setText(dialog.Text());
                edit->setFocus();
            });
            // A memo's line shows "(Memo)" and is read-only: its real text lives only in fullText,
            // which setModelData takes for memo rows.
            if (kind == kMemoKind)
                box->findChild<QLineEdit *>()->setReadOnly(true);
            return box;
        }
        return new QLineEdit(parent);
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const QString value = index.data(Qt::DisplayRole).toString();
        if (auto *box = qobject_cast<QComboBox *>(editor)) {
            // The match is exact but ignores case; an unknown value is typed into an editable box,
            // while a choice box keeps its current entry.
            const int at = box->findText(value, Qt::MatchFixedString);
            if (at >= 0)
                box->setCurrentIndex(at);
            else if (box->isEditable())
                box->setEditText(value);
        } else if (auto *date = qobject_cast<QDateEdit *>(editor)) {
            const QDate d = QDate::fromString(value, QStringLiteral("dd/MM/yyyy"));
            // A text that is not a valid dd/MM/yyyy date shows today instead.
            date->setDate(d.isValid() ? d : QDate::currentDate());
        } else if (auto *edit = editor->findChild<QLineEdit *>(); edit && !qobject_cast<QLineEdit *>(editor)) {
            // The full value comes from kValueRole, since the cell text may be "(Memo)".
            const QString full = index.data(kValueRole).toString();
            edit->setProperty("fullText", full);
            edit->setText(index.data(kKindRole).toInt() == kMemoKind ? value : full);
        } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            line->setText(value);
        }
    }

    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        QString value;
        // The order of tests mirrors setEditorData; a button box is recognised last, by the line
        // inside it.
        if (auto *box = qobject_cast<QComboBox *>(editor))
            value = box->currentText();
        else if (auto *date = qobject_cast<QDateEdit *>(editor))
            value = date->date().toString(QStringLiteral("dd/MM/yyyy"));
        else if (auto *line = qobject_cast<QLineEdit *>(editor))
            value = line->text();
        else if (auto *edit = editor->findChild<QLineEdit *>())
            value = index.data(kKindRole).toInt() == kMemoKind ? edit->property("fullText").toString() : edit->text();
        if (index.data(kKindRole).toInt() == kTruthKind)
            value = TInspector::NormalizeTruth(value);
        // The model is not written directly: SetValue updates the objects and then rewrites the
        // row texts itself.
        m_inspector->SetValue(index.data(kNameRole).toString(), value);
    }

private:
    TInspector *m_inspector;
};

QTreeWidget *makePage(TInspector *owner)
{
    auto *tree = new QTreeWidget(owner);
    tree->setColumnCount(2);
    tree->setHeaderHidden(true);
    tree->header()->resizeSection(0, 200);
    // Only the value column gets the row editors.
    tree->setItemDelegateForColumn(1, new RowEditors(owner));
    tree->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked |
                          QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    tree->setRootIsDecorated(true);
    return tree;
}

} // namespace

TInspector::TInspector(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Inspector"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_help = new QLabel(this);
    m_help->setWordWrap(true);
    m_help->setAlignment(Qt::AlignCenter);
    m_help->hide();
    layout->addWidget(m_help);
    m_pages = new QTabWidget(this);
    m_properties = makePage(this);
    m_events = makePage(this);
    m_pages->addTab(m_properties, tr("Propriedades"));
    m_pages->addTab(m_events, tr("Eventos"));
    layout->addWidget(m_pages, 1);
    // Shows the hint of the current row, stored as column 1's tooltip, and hides itself when there
    // is none.
    m_description = new QLabel(this);
    m_description->setWordWrap(true);
    m_description->hide();
    layout->addWidget(m_description);
    for (QTreeWidget *tree : {m_properties, m_events})
        connect(tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
            const QString hint = item ? item->toolTip(1) : QString();
            m_description->setText(hint);
            m_description->setVisible(!hint.isEmpty());
        });
}

void TInspector::SetHelpText(const QString &text)
{
    m_help->setText(text);
    // The help text shows only while no object is inspected; SetObjects applies the same rule.
    m_help->setVisible(m_objects.empty() && !text.isEmpty());
}

void TInspector::SetObjects(const std::vector<IPropertySource *> &objects)
{
    // A new selection starts unchanged and rebuilds both pages.
    m_objects = objects;
    m_changed = false;
    m_help->setVisible(m_objects.empty() && !m_help->text().isEmpty());
    fill();
}

// For level n, the first n ':'-separated parts become nested group rows, each found by its path in
// kNameRole or created bold and expanded. The setting's own row is then appended under the last
// group, or at the top for level 0. Example: "a:b:c" with level 2 looks for "a:" at the top, then
// "a:b:" under it, and adds the row there.
QTreeWidgetItem *TInspector::rowFor(QTreeWidget *tree, const QString &name, int level)
{
    // The groups on the way ("a:b:c" sits under "a:" and "a:b:").
    QTreeWidgetItem *parent = nullptr;
    const QStringList parts = name.split(u':');
    QString path;
    for (int i = 0; i < level; ++i) {
        path += parts.value(i) + u':';
        QTreeWidgetItem *group = nullptr;
        const int count = parent ? parent->childCount() : tree->topLevelItemCount();
        for (int k = 0; k < count && !group; ++k) {
            QTreeWidgetItem *candidate = parent ? parent->child(k) : tree->topLevelItem(k);
            // Groups match by full path, so "x:b:" and "y:b:" stay separate though both show "b".
            if (candidate->data(0, kNameRole).toString() == path)
                group = candidate;
        }
        if (!group) {
            group = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
            group->setText(0, parts.value(i));
            group->setData(0, kNameRole, path);
            QFont bold = group->font(0);
            bold.setBold(true);
            group->setFont(0, bold);
            group->setExpanded(true);
        }
        parent = group;
    }
    return parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
}

void TInspector::fill()
{
    // While true, SetValue returns at once, so any value sent back during the rebuild is ignored.
    m_filling = true;
    m_properties->clear();
    m_events->clear();
    if (!m_objects.empty()) {
        IPropertySource *first = m_objects.front();
        // With several objects: the names all of them have, but the name.
        QStringList names;
        for (int i = 0; i < first->Count(); ++i) {
            const QString name = first->PropertyName(i);
            if (name.endsWith(u':'))
                continue; // a group: made with its first member
            if (m_objects.size() > 1 && name.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0)
                continue;
            // Only names every object has are kept, and the first object supplies each row's kind,
            // caption, hint and choices.
            if (std::all_of(m_objects.begin(), m_objects.end(),
                            [&](IPropertySource *object) { return object->IndexOf(name) >= 0; }))
                names << name;
        }
        // Rows are placed in case-insensitive name order, so a group row is created when its first
        // member in that order comes up.
        names.sort(Qt::CaseInsensitive);
        for (const QString &name : names) {
            const int i = first->IndexOf(name);
            const int kind = first->EditorKind(i);
            QTreeWidget *tree = kind == kEventKind ? m_events : m_properties;
            QTreeWidgetItem *row = rowFor(tree, name, int(name.count(u':')));
            // Without a caption, the last ':' part of the display name is shown.
            const QString caption = first->Caption(i).isEmpty() ? first->DisplayName(i).section(u':', -1) : first->Caption(i);
            // The common value; empty where the objects differ.
            QString value = first->GetValue(name);
            // Example: values "x", "y", "x" clear the value at the second object, and it stays
            // empty, because "x" also differs from the cleared text.
            for (IPropertySource *object : m_objects)
                if (object->GetValue(name) != value)
                    value.clear();
            row->setText(0, caption);
            row->setText(1, shownValue(kind, value));
            row->setToolTip(1, first->Hint(i));
            for (int c = 0; c < 2; ++c) {
                row->setData(c, kNameRole, name);
                row->setData(c, kKindRole, kind);
                row->setData(c, kChoicesRole, first->Choices(i));
                row->setData(c, kValueRole, value);
            }
            // Read-only and picture rows stay uneditable, and their value is drawn in the disabled
            // text colour.
            if (!first->IsReadOnly(i) && kind != kPictureKind)
                row->setFlags(row->flags() | Qt::ItemIsEditable);
            else
                row->setForeground(1, palette().color(QPalette::Disabled, QPalette::Text));
        }
    }
    // The events page is hidden when no row has the event kind.
    m_pages->setTabVisible(1, m_events->topLevelItemCount() > 0);
    m_filling = false;
}

QString TInspector::shownValue(int kind, const QString &value)
{
    if (kind == kMemoKind)
        return QStringLiteral("(Memo)");
    if (kind == kPictureKind)
        return QStringLiteral("(Picture)");
    return value;
}

void TInspector::SetValue(const QString &name, const QString &value)
{
    if (m_filling)
        return;
    bool any = false;
    for (IPropertySource *object : m_objects) {
        // Objects lacking the name or already holding the value are skipped, so a mixed selection
        // only touches those that differ.
        if (object->IndexOf(name) < 0 || object->GetValue(name) == value)
            continue;
        object->SetValueCompleted(name, value);
        any = true; // any object that changed counts
    }
    // With no object changed, m_changed stays as it was and no signal is sent; this also returns
    // before front() on an empty selection.
    if (!any)
        return;
    m_changed = true;
    // The first object's value as it took it (completed against its choices).
    const QString stored = m_objects.front()->GetValue(name);
    // Every row with this name in column 1 is refreshed on both pages; group rows have no
    // kNameRole there, so they never match.
    for (QTreeWidget *tree : {m_properties, m_events})
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->data(1, kNameRole).toString() == name) {
                (*it)->setText(1, shownValue((*it)->data(1, kKindRole).toInt(), stored));
                for (int c = 0; c < 2; ++c)
                    (*it)->setData(c, kValueRole, stored);
            }
    Q_EMIT valueChanged(name);
}

QStringList TInspector::ChoiceItems(const QString &choices)
{
    // The font keys are matched trimmed and without regard to case; any other text is parsed as a
    // list.
    const QString key = choices.trimmed().toLower();
    if (key == QLatin1String("$fontnames$") || key == QLatin1String("$fontname$")) {
        QStringList fonts = QFontDatabase::families();
        fonts.sort(Qt::CaseInsensitive);
        return fonts;
    }
    if (key == QLatin1String("$fontcharset$") || key == QLatin1String("$fontcharsets$"))
        return {QStringLiteral("ISO-8859-1"), QStringLiteral("ISO-8859-15"), QStringLiteral("IBM850"),
                QStringLiteral("UTF-8"), QStringLiteral("Windows-1252")};
    QStringList items;
    QString current;
    bool quoted = false;
    // Double quotes only toggle quoting and are dropped, so a ',' or ';' inside them stays part of
    // the item. Example: `b;"x, y",a` yields the items a, b and the single item x, y.
    for (const QChar c : choices) {
        if (c == u'"') {
            quoted = !quoted;
            continue;
        }
        if ((c == u';' || c == u',') && !quoted) {
            items << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    items << current.trimmed();
    // Blank items, such as those from doubled separators, are removed.
    items.removeAll(QString());
    items.sort(Qt::CaseInsensitive);
    return items;
}

QString TInspector::NormalizeTruth(const QString &text)
{
    static const QStringList yes = {QStringLiteral(".t."), QStringLiteral("t"),   QStringLiteral("y"),
                                    QStringLiteral(".y."), QStringLiteral("sim"), QStringLiteral("yes"),
                                    QStringLiteral("true")};
    // The words a boolean property's text may be written with.
    static const QStringList no = {QStringLiteral(".f."), QStringLiteral("f"),   QStringLiteral("n"),
                                   // untranslated: a word of the property's text
                                   QStringLiteral(".n."), QStringLiteral("nao"), QStringLiteral("não"),
                                   QStringLiteral("no"),  QStringLiteral("false")};
    // Matching ignores case and surrounding blanks; text in neither list comes back exactly as
    // given, untrimmed.
    const QString key = text.trimmed().toLower();
    if (yes.contains(key))
        return QStringLiteral("True");
    if (no.contains(key))
        return QStringLiteral("False");
    return text;
}

} // namespace vorn

/*
 * Dialog for a project's options on four tabs: compiler definitions and their presets, the
 * properties of the compiler sets, the project's files, and the target and folders. Every edit
 * goes into the copy kept by m_options; only accept touches the project, writing the general
 * fields into the copy and saving it into the project, while cancel drops it. After each change
 * the fill methods rebuild the lists from that copy, and m_filling and signal blockers stop those
 * rebuilds from being read as the user's edits. Run in mode 1 asks for files to add before the
 * dialog shows.
 */
#include "workspace/ui/projectoptionsdialog.h"

#include "builder/compilerlist.h"
#include "core/paths.h"
#include "core/userprompt.h"
#include "project/ui/propertysourcegrid.h"
#include "project/unit.h"
#include "workbench/ui/wizardfolders.h"
#include "workspace/filefilters.h"
#include "workspace/ui/dialogprompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vorn {

namespace {

// The target types of this system (the extension each gives).
const std::pair<const char *, const char *> kTargetTypes[] = {
    {QT_TRANSLATE_NOOP("vorn::TProjectOptionsDialog", "Programa (sem extensão)"), ""},
    {QT_TRANSLATE_NOOP("vorn::TProjectOptionsDialog", "Executável (*.EXE)"), "exe"},
    {QT_TRANSLATE_NOOP("vorn::TProjectOptionsDialog", "Biblioteca (*.a)"), "a"},
    {QT_TRANSLATE_NOOP("vorn::TProjectOptionsDialog", "Biblioteca Dinâmica (*.so)"), "so"},
    {QT_TRANSLATE_NOOP("vorn::TProjectOptionsDialog", "Biblioteca   (*.LIB)"), "lib"},
    {QT_TRANSLATE_NOOP("vorn::TProjectOptionsDialog", "Biblioteca Dinâmica (*.DLL)"), "dll"},
};

} // namespace

// The pages read from m_options.Copy(), never from m_project, which is touched only by the Save in
// accept.
TProjectOptionsDialog::TProjectOptionsDialog(TProject &project, const TCompilerList &compilers, int mode, IUserPrompt &prompt, QWidget *parent)
    : QDialog(parent), m_prompt(prompt), m_project(project), m_options(project, compilers), m_mode(mode)
{
    setObjectName(QStringLiteral("ProjectOptions"));
    setWindowTitle(tr("Opções do Projeto"));
    auto *layout = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    layout->addWidget(m_pages, 1);
    const TProject &copy = m_options.Copy();

    // Compilador.
    auto *compilerPage = new QWidget(m_pages);
    auto *c = new QHBoxLayout(compilerPage);
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(tr("Scripts de compilação:"), compilerPage));
    m_definitions = new QListWidget(compilerPage);
    m_definitions->setObjectName(QStringLiteral("lbScripts"));
    left->addWidget(m_definitions, 1);
    c->addLayout(left, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(tr("Versões instaladas"), compilerPage));
    m_presets = new QListWidget(compilerPage);
    m_presets->setObjectName(QStringLiteral("lbPresets"));
    right->addWidget(m_presets, 1);
    m_development = new QCheckBox(tr("&Usar este script durante o processo de desenvolvimento"), compilerPage);
    right->addWidget(m_development);
    m_header = new QCheckBox(tr("&Gerar o arquivo de cabeçalho do compilador (xCOMPILES.CH)"), compilerPage);
    // Set before its toggled handler is connected further down, so this first state writes no
    // value into the options.
    m_header->setChecked(copy.MakesIncFile());
    right->addWidget(m_header);
    c->addLayout(right, 2);
    m_pages->addTab(compilerPage, tr("Compilador"));

    // Compiladores Selecionados.
    auto *setsPage = new QWidget(m_pages);
    auto *s = new QVBoxLayout(setsPage);
    m_sets = new QComboBox(setsPage);
    s->addWidget(m_sets);
    m_setInspector = new TInspector(setsPage);
    m_setInspector->SetHelpText(tr("Selecione um item no combo acima para alterar as propriedades"));
    s->addWidget(m_setInspector, 1);
    m_pages->addTab(setsPage, tr("Compiladores Selecionados"));

    // Arquivos.
    auto *filesPage = new QWidget(m_pages);
    auto *f = new QVBoxLayout(filesPage);
    auto *split = new QSplitter(filesPage);
    m_files = new QListWidget(split);
    m_files->setObjectName(QStringLiteral("lbFiles"));
    m_fileInspector = new TInspector(split);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    f->addWidget(split, 1);
    auto *fileButtons = new QHBoxLayout;
    auto *add = new QPushButton(tr("Adicionar"), filesPage);
    auto *remove = new QPushButton(tr("Remover"), filesPage);
    auto *find = new QPushButton(tr("Localizar arquivo"), filesPage);
    auto *up = new QPushButton(tr("Mover para cima"), filesPage);
    auto *down = new QPushButton(tr("Mover para baixo"), filesPage);
    auto *sort = new QPushButton(tr("Ordenar"), filesPage);
    auto *enable = new QPushButton(tr("Habilitar módulos desativados"), filesPage);
    for (QPushButton *b : {add, remove, find, up, down, sort, enable})
        fileButtons->addWidget(b);
    f->addLayout(fileButtons);
    m_pages->addTab(filesPage, tr("Arquivos"));

    // Opções Gerais.
    auto *general = new QWidget(m_pages);
    auto *g = new QFormLayout(general);
    m_target = new QLineEdit(m_options.Target(), general);
    m_types = new QComboBox(general);
    for (const auto &[caption, ext] : kTargetTypes)
        m_types->addItem(tr(caption), QString::fromLatin1(ext));
    // The project's target type is looked up lowercased among the extensions; a type not in the
    // list (findData gives -1) falls to the first entry.
    m_types->setCurrentIndex(std::max(0, m_types->findData(copy.TargetType().toLower())));
    auto *targetRow = new QHBoxLayout;
    targetRow->addWidget(m_target, 1);
    targetRow->addWidget(m_types);
    auto *browseTarget = new QToolButton(general);
    browseTarget->setText(QStringLiteral("..."));
    browseTarget->setToolTip(tr("Salvar Resultado da compilação como ..."));
    targetRow->addWidget(browseTarget);
    g->addRow(tr("Arquivo gerado:"), targetRow);
    connect(browseTarget, &QToolButton::clicked, this, [this] {
        const TProject &copy = m_options.Copy();
        const QString target = ResolveAgainstRoot(m_target->text().trimmed(), copy.Root());
        FileNameRequest request;
        request.save = true;
        request.title = tr("Salvar Resultado da compilação como ...");
        // The dialog opens in the target's own folder only when the typed text holds a "/"; a bare
        // name starts in the project root.
        request.folder = m_target->text().contains(u'/') ? ExtractFileDir(target) : copy.Root();
        request.fileName = ExtractFileName(target);
        request.filter = tr(
            "Programa (sem extensão)| *|Biblioteca (*.a)| *.a|Biblioteca Dinâmica (*.so)| *.so|Executável (*.EXE)| "
            "*.exe|Biblioteca (*.LIB)| *.lib|Biblioteca Dinâmica(*.DLL)| *.dll");
        const std::optional<QString> chosen = m_prompt.AskFileName(request);
        if (!chosen || chosen->isEmpty())
            return;
        // Kept against the root (where the build reads it), absolute outside it.
        m_target->setText(RelativeToRoot(*chosen, copy.Root()));
        // setText does not emit textEdited, so it is emitted here: that marks the general page
        // changed and lets the type combo follow the chosen file's extension.
        Q_EMIT m_target->textEdited(m_target->text());
    });
    // A field with a "..." button when it has something to browse.
    using Browse = std::function<void(QLineEdit *)>;
    // Builds one labelled row of the general page; an empty browse gives no button, as for the
    // defines and the web address. Typing in any of these fields marks the page changed.
    auto folderField = [&](const QString &label, const QString &value, const QString &hint, const Browse &browse) {
        auto *edit = new QLineEdit(value, general);
        edit->setPlaceholderText(hint);
        auto *row = new QHBoxLayout;
        row->addWidget(edit, 1);
        if (browse) {
            auto *button = new QToolButton(general);
            button->setText(QStringLiteral("..."));
            connect(button, &QToolButton::clicked, this, [browse, edit] { browse(edit); });
            row->addWidget(button);
        }
        g->addRow(label, row);
        connect(edit, &QLineEdit::textEdited, this, [this] { m_generalChanged = true; });
        return edit;
    };
    // ORed in so a folder-list edit that changes nothing leaves an earlier change recorded.
    const Browse folderList = [this](QLineEdit *edit) { m_generalChanged |= EditFolderList(edit, m_options.Copy().Root()); };
    const Browse outputFolder = [this](QLineEdit *edit) {
        const QString root = m_options.Copy().Root();
        const QString folder =
            QFileDialog::getExistingDirectory(this, tr("Selecione a pasta onde deseja salvar os arquivos *.OBJ:"),
                                              ResolveAgainstRoot(edit->text().trimmed(), root));
        if (folder.isEmpty())
            return;
        edit->setText(RelativeToRoot(folder, root));
        m_generalChanged = true;
    };
    m_pathToOutput = folderField(tr("Pasta dos arquivos objeto:"), copy.PathToOutput(), tr("Objetos"), outputFolder);
    m_pathCH = folderField(tr("Pastas de cabeçalhos (.ch):"), copy.PathCH(), tr("Cabeçalhos"), folderList);
    m_pathLib = folderField(tr("Pastas de bibliotecas:"), copy.PathLib(), tr("Bibliotecas"), folderList);
    m_pathObj = folderField(tr("Pastas de objetos:"), copy.PathObj(), tr("Objetos"), folderList);
    m_defines = folderField(tr("Defines adicionais:"), copy.Defines(), tr("separados por vírgula ou ponto e vírgula"), {});
    m_documentRoot = folderField(tr("Endereço para testes (web):"), copy.DocumentRoot(), QString(), {});
    m_pages->addTab(general, tr("Opções Gerais"));
    connect(m_target, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_generalChanged = true;
        // Typing "app.so" selects the "so" entry; an extension not in the list leaves the combo as
        // it is. Its signals are held so its own handler does not rewrite the text being typed.
        const int type = m_types->findData(QFileInfo(text).suffix().toLower());
        if (type >= 0) {
            m_types->blockSignals(true);
            m_types->setCurrentIndex(type);
            m_types->blockSignals(false);
        }
    });
    connect(m_types, &QComboBox::currentIndexChanged, this, [this] {
        // The type gives the target its extension.
        m_generalChanged = true;
        const QFileInfo target(m_target->text());
        const QString ext = m_types->currentData().toString();
        // "bin/app.exe" with the "so" type gives path "bin" and base "app", so "bin/app.so"; with
        // the no-extension type, "bin/app". A name with no extension keeps its whole file name as
        // the base.
        const QString base = target.path() + u'/' + (target.suffix().isEmpty() ? target.fileName() : target.completeBaseName());
        m_target->setText(ext.isEmpty() ? base : base + u'.' + ext);
    });

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("Salvar"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("Cancelar"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // A new definition row rebuilds the presets list for that definition.
    connect(m_definitions, &QListWidget::currentRowChanged, this, &TProjectOptionsDialog::fillPresets);
    connect(m_presets, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (m_filling)
            return;
        // m_filling is set while the list is rebuilt, so ticks made by fillPresets are not
        // recorded. After a real tick both lists are rebuilt from the copy.
        m_options.Tick(item->data(Qt::UserRole).toString(), item->checkState() == Qt::Checked);
        fillPresets();
        fillSets();
    });
    connect(m_presets, &QListWidget::currentRowChanged, this, [this](int row) {
        QListWidgetItem *item = m_presets->item(row);
        const bool filling = m_filling;
        // The development box changes here only to show the new row; with m_filling set its
        // toggled handler ignores it. The earlier value is put back rather than false, so a row
        // change during a fill leaves the fill's flag standing.
        m_filling = true;
        m_development->setChecked(item && item->data(Qt::UserRole).toString() == m_options.Development());
        m_filling = filling;
    });
    connect(m_development, &QCheckBox::toggled, this, [this](bool on) {
        QListWidgetItem *item = m_presets->currentItem();
        if (m_filling || !item)
            return;
        // Unticking the box leaves no development preset: its id becomes an empty string.
        m_options.SetDevelopment(on ? item->data(Qt::UserRole).toString() : QString());
        fillPresets();
        fillSets();
    });
    connect(m_header, &QCheckBox::toggled, this, [this](bool on) {
        // untranslated: the project file's values
        m_options.SetValue(QStringLiteral("MakeIncFile"), on ? QStringLiteral("Sim") : QStringLiteral("Não"));
    });
    connect(m_sets, &QComboBox::currentIndexChanged, this, [this](int index) {
        TCompilerParamsList &sets = m_options.Copy().CompilerParamsList();
        // Index 0 is the "(Selecione um item)" entry; it, or a name no longer among the sets,
        // leaves the inspector with nothing.
        const int set = sets.IndexOfName(m_sets->itemData(index).toString());
        m_setInspector->SetObjects(index > 0 && set >= 0 ? std::vector<IPropertySource *>{sets.Items(set)}
                                                         : std::vector<IPropertySource *>{});
    });
    connect(m_files, &QListWidget::itemSelectionChanged, this, [this] {
        // Rows carry the full file name in UserRole while showing a relative one; each selected
        // file is found in the copy by that name, and one the copy lacks is skipped.
        std::vector<IPropertySource *> units;
        for (const QListWidgetItem *item : m_files->selectedItems())
            if (const int i = m_options.Copy().IndexOfFile(item->data(Qt::UserRole).toString()); i >= 0)
                units.push_back(m_options.Copy().UnitAt(i));
        m_fileInspector->SetObjects(units);
    });
    connect(add, &QPushButton::clicked, this, qOverload<>(&TProjectOptionsDialog::AddFiles));
    connect(remove, &QPushButton::clicked, this, [this] {
        QListWidgetItem *item = m_files->currentItem();
        if (!item)
            return;
        const QString file = item->data(Qt::UserRole).toString();
        // Anything but Yes, No being the default, keeps the file.
        if (m_prompt.Message(tr("Deseja realmente remover o arquivo \"%1\" do projeto?").arg(file),
                                 tr("Remover arquivo?"), PromptIcon::Question, PromptButtons::YesNo,
                                 PromptResult::No) != PromptResult::Yes)
            return;
        m_options.RemoveFile(file);
        fillFiles();
    });
    connect(find, &QPushButton::clicked, this, [this] {
        const auto name = m_prompt.InputText(tr("Localizar arquivo"), tr("Qual o nome do arquivo que desejas localizar?"),
                                                 QString());
        if (!name)
            return;
        // The first row whose shown relative name holds the text, case aside, becomes current; no
        // match only beeps.
        for (int r = 0; r < m_files->count(); ++r)
            if (m_files->item(r)->text().contains(*name, Qt::CaseInsensitive)) {
                m_files->setCurrentRow(r);
                return;
            }
        QApplication::beep();
    });
    auto move = [this](int by) {
        const int row = m_files->currentRow();
        if (row < 0)
            return;
        // fillFiles lists the units in their order, so the current row is also the unit's index in
        // the copy.
        if (!m_options.Copy().MoveUnit(row, by, true)) {
            m_prompt.ShowError(tr("Não foi possível atualizar a posição do arquivo \"%1\" dentro do projeto atual.")
                                       .arg(m_files->currentItem()->text()));
            return;
        }
        fillFiles();
        // The selection follows the moved file, clamped to the list's ends: row 0 moved up stays
        // 0.
        m_files->setCurrentRow(std::clamp(row + by, 0, m_files->count() - 1));
    };
    connect(up, &QPushButton::clicked, this, [move] { move(-1); });
    connect(down, &QPushButton::clicked, this, [move] { move(1); });
    connect(sort, &QPushButton::clicked, this, [this] {
        m_options.Copy().SortUnits();
        fillFiles();
    });
    connect(enable, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < m_options.Copy().UnitCount(); ++i)
            m_options.Copy().UnitAt(i)->SetValue(QStringLiteral("compile"), QStringLiteral("Sim"));
        m_generalChanged = true;
        m_fileInspector->SetObjects(m_fileInspector->Objects());
    });

    // Tabs were added in order, so index 2 is the files page. Coming to it applies the presets'
    // properties to the files; going to the compiler or sets pages clears the file selection, and
    // the general page keeps it.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 2) {
            // Presets ticked since: the files get their definitions' properties.
            m_options.ApplyUnitProperties();
            m_fileInspector->SetObjects(m_fileInspector->Objects());
        } else if (page < 2) {
            m_files->clearSelection();
        }
    });

    // fillDefinitions sets a current row, whose currentRowChanged fills the presets; the sets and
    // files follow.
    fillDefinitions();
    fillSets();
    fillFiles();
    resize(760, 520);
}

void TProjectOptionsDialog::fillDefinitions()
{
    QStringList names;
    for (const TOptionsPreset &p : m_options.Presets())
        if (!names.contains(p.definition))
            names << p.definition;
    m_definitions->clear();
    m_definitions->addItems(names);
    // The definition the project builds with first.
    int current = 0;
    // Row 0 unless a preset has the development id; then its definition's row, the last such
    // preset deciding.
    for (const TOptionsPreset &p : m_options.Presets())
        if (p.id == m_options.Development())
            current = int(names.indexOf(p.definition));
    m_definitions->setCurrentRow(current);
}

void TProjectOptionsDialog::fillPresets()
{
    // The chosen definition and the current preset's id are kept across the rebuild so the same
    // preset stays current; with none current the development preset is picked.
    const QString definition = m_definitions->currentItem() ? m_definitions->currentItem()->text() : QString();
    const QString selected = m_presets->currentItem() ? m_presets->currentItem()->data(Qt::UserRole).toString() : QString();
    m_filling = true;
    {
        // The list is rebuilt without its signals: a half-made item must not
        // read as an unticked preset.
        const QSignalBlocker quiet(m_presets);
        m_presets->clear();
        std::vector<TOptionsPreset> presets;
        for (const TOptionsPreset &p : m_options.Presets())
            if (p.definition == definition)
                presets.push_back(p);
        // Presets are sorted by name, case aside; the stable sort keeps the copy's order among
        // equal names.
        std::stable_sort(presets.begin(), presets.end(),
                         [](const auto &a, const auto &b) { return a.name.compare(b.name, Qt::CaseInsensitive) < 0; });
        for (const TOptionsPreset &p : presets) {
            auto *item = new QListWidgetItem(p.id == m_options.Development() ? p.name + tr("  (desenvolvimento)") : p.name,
                                             m_presets);
            item->setData(Qt::UserRole, p.id);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(p.ticked ? Qt::Checked : Qt::Unchecked);
            if (p.id == selected || (selected.isEmpty() && p.id == m_options.Development()))
                m_presets->setCurrentItem(item);
        }
    }
    const QListWidgetItem *item = m_presets->currentItem();
    // Set by hand because the current item changed while the list's signals were held; m_filling
    // is still set, so the toggled handler ignores it.
    m_development->setChecked(item && item->data(Qt::UserRole).toString() == m_options.Development());
    m_filling = false;
}

void TProjectOptionsDialog::fillSets()
{
    // Held while refilled so the inspector is not given each passing index. The signal is emitted
    // once by hand at the end because setCurrentIndex is silent on an unchanged index: after clear
    // and the first addItem the index is already 0, so a list with no sets would otherwise never
    // clear the inspector.
    m_sets->blockSignals(true);
    m_sets->clear();
    m_sets->addItem(tr("(Selecione um item)"));
    const TCompilerParamsList &sets = m_options.Copy().CompilerParamsList();
    // Only sets with a non-blank presets name are offered.
    for (int i = 0; i < sets.Count(); ++i)
        if (!sets.Items(i)->PresetsName().trimmed().isEmpty())
            m_sets->addItem(sets.Items(i)->Name(), sets.Items(i)->Name());
    m_sets->blockSignals(false);
    // The first real set is picked when there is one, else the placeholder.
    m_sets->setCurrentIndex(m_sets->count() > 1 ? 1 : 0);
    Q_EMIT m_sets->currentIndexChanged(m_sets->currentIndex());
}

void TProjectOptionsDialog::fillFiles()
{
    m_files->clear();
    const TProject &copy = m_options.Copy();
    for (int i = 0; i < copy.UnitCount(); ++i) {
        const QString file = copy.UnitAt(i)->Filename();
        // Shown relative to the root with native separators; the full name stays in UserRole for
        // lookups and in the tooltip.
        auto *item = new QListWidgetItem(QDir::toNativeSeparators(RelativeToRoot(file, copy.Root())), m_files);
        item->setData(Qt::UserRole, file);
        item->setToolTip(file);
    }
    m_files->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The rows were rebuilt, so the inspector drops the units it showed.
    m_fileInspector->SetObjects({});
}

QStringList TProjectOptionsDialog::askForFiles()
{
    // A list, never a text to split: a name may hold ",".
    if (askFiles)
        return askFiles();
    return QFileDialog::getOpenFileNames(this, tr("Adicionar arquivo(s)..."), m_options.Copy().Root(),
                                         DialogPrompt::ToQtFilter(FullFileFilter()));
}

void TProjectOptionsDialog::AddFiles()
{
    AddFiles(askForFiles());
}

void TProjectOptionsDialog::AddFiles(const QStringList &files)
{
    for (const QString &file : files)
        m_options.AddFile(file);
    fillFiles();
}

int TProjectOptionsDialog::Run()
{
    // Mode 1 opens on the files page and asks for files first; choosing none ends with Rejected
    // and the dialog is never shown.
    if (m_mode == 1) {
        m_pages->setCurrentIndex(2);
        const QStringList chosen = askForFiles();
        if (chosen.isEmpty())
            return QDialog::Rejected;
        AddFiles(chosen);
    }
    return exec();
}

bool TProjectOptionsDialog::changed() const
{
    // True when the options copy, a general field, or either inspector reports a change.
    return m_options.Changed() || m_generalChanged || m_setInspector->Changed() || m_fileInspector->Changed();
}

void TProjectOptionsDialog::writeGeneral()
{
    // With no general field edited the copy keeps its values instead of being overwritten with the
    // fields' trimmed texts.
    if (!m_generalChanged)
        return;
    m_options.SetTarget(m_target->text().trimmed());
    // The names are the project file's keys for each field.
    const std::pair<const char *, QLineEdit *> fields[] = {
        {"PathToOutput", m_pathToOutput}, {"PathCH", m_pathCH}, {"PathLib", m_pathLib},
        {"PathObj", m_pathObj},           {"Defines", m_defines}, {"DocumentRoot", m_documentRoot}};
    for (const auto &[name, edit] : fields)
        m_options.SetValue(QString::fromLatin1(name), edit->text().trimmed());
}

void TProjectOptionsDialog::accept()
{
    writeGeneral();
    QString error;
    // A failed save shows its error and the dialog stays open with the edits in place.
    if (!m_options.Save(m_project, &error)) {
        m_prompt.ShowError(error);
        return;
    }
    QDialog::accept();
}

void TProjectOptionsDialog::reject()
{
    // Cancel and Esc discard: a question here made Esc then Enter save
    // what the user had just cancelled.
    QDialog::reject();
}

} // namespace vorn

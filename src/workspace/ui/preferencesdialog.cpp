/*
 * Edits a working copy of the user's preferences in a modal dialog and writes it back only on OK.
 * The constructor builds the general, editor, colour and reserved-word pages, plus read-only
 * editors that show a sample source. Every control change calls refreshPreviews, which reads all
 * controls into m_working through readControls and reapplies them to the previews. fillFrom loads
 * values into the controls with m_filling set, so those loads cause no refresh. accept saves the
 * keyword lists first and stops if that fails; otherwise it copies m_working to the caller, writes
 * the settings file and calls onApplied.
 */
#include "workspace/ui/preferencesdialog.h"

#include "core/datafolders.h"
#include "core/privateprofile.h"
#include "core/userprompt.h"
#include "textutils/ui/masterkeywords.h"
#include "workspace/desktopsettings.h"
#include "workspace/ui/formeditor.h"

#include <Qsci/qsciscintilla.h>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include "workbench/ui/keyschemes.h"
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QIntValidator>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vorn {

namespace {

// Lasts for the whole process, so reopening the dialog shows the page that was current when it was
// last accepted. Cancelling does not update it.
int g_lastPage = 0; // the page used last in this run

// Shown in the previews when no Samples.prg is found in the data folder. It holds comments,
// directives, keywords, strings and numbers for the colour settings to show on.
const char *const kSample =
    "/*\n * Samples.prg: how the editor shows a source.\n */\n#include \"inkey.ch\"\n#define K_LIMIT 10\n\n"
    "FUNCTION Main( cName )\n   LOCAL nCount := 0, aList := { 1, 2, 3 }\n\n   // a comment\n"
    "   IF Empty( cName )\n      cName := \"Vorn Studio\"\n   ENDIF\n   FOR nCount := 1 TO K_LIMIT\n"
    "      QOut( Str( nCount ) + \" \" + cName )\n   NEXT\n   RETURN .T.\n";

// QT_TRANSLATE_NOOP only marks the text for translation under the dialog's context. The
// translation happens when it is shown, through tr(kDateHelp) in the Help button's handler.
const char *const kDateHelp = QT_TRANSLATE_NOOP(
    "vorn::TChangePreferences",
    "Formatos de data e hora:\n\n"
    "d       dia sem zero à esquerda (1-31)\ndd      dia com zero à esquerda (01-31)\n"
    "ddd     nome abreviado do dia (dom-sáb)\ndddd    nome completo do dia\n"
    "ddddd   data no formato curto do sistema\ndddddd  data no formato longo do sistema\n"
    "m       mês sem zero à esquerda (1-12)\nmm      mês com zero à esquerda (01-12)\n"
    "mmm     nome abreviado do mês\nmmmm    nome completo do mês\n"
    "yy      ano com dois dígitos\nyyyy    ano com quatro dígitos\n"
    "h, hh   hora sem / com zero à esquerda\nn, nn   minuto sem / com zero à esquerda\n"
    "        (m e mm logo depois de h ou hh também são minutos)\n"
    "s, ss   segundo sem / com zero à esquerda\nz, zzz  milissegundo sem / com zeros à esquerda\n"
    "am/pm   relógio de 12 horas, seguido de am ou pm\na/p     relógio de 12 horas, seguido de a ou p\n"
    "ampm    relógio de 12 horas, com o texto de manhã/tarde do sistema\n"
    "/       separador de data\n:       separador de hora\n"
    "\"xx\"    texto entre aspas (duplas ou simples), como está\n");

QString sampleText()
{
    // The name is looked up ignoring case, so a file with different letter case is still found on
    // a case-sensitive file system. An empty name or a failed open falls back to the built-in
    // sample.
    const QString name = FindFileIgnoringCase(DataFolder(), QStringLiteral("Samples.prg"));
    QFile f(name);
    if (!name.isEmpty() && f.open(QIODevice::ReadOnly))
        return QString::fromUtf8(f.readAll());
    return QString::fromLatin1(kSample);
}

// A number the user typed: below `minimum` (or no number) gives `fallback`.
int numberOr(const QString &text, int minimum, int fallback)
{
    bool ok = false;
    // With minimum 1, " 12 " gives 12, while "0", "abc" and "" give the fallback.
    const int v = text.trimmed().toInt(&ok);
    return ok && v >= minimum ? v : fallback;
}

QString swatchStyle(const TVornColor &c)
{
    // Only RGB colours get a swatch, written as six hex digits padded with zeros: 0x00FF00 becomes
    // #00ff00. Other kinds get an empty sheet, which clears the previous item's swatch.
    if (c.kind == TVornColor::Kind::Rgb)
        return QStringLiteral("QPushButton { background: #%1; }").arg(c.rgb, 6, 16, QLatin1Char('0'));
    return QString();
}

} // namespace

// m_working starts as a copy of the caller's preferences. The caller's object is written only in
// accept.
TChangePreferences::TChangePreferences(const TProgramFolders &folders, TVornPreferences &preferences,
                                       IUserPrompt &prompt, QWidget *parent)
    : QDialog(parent), m_prompt(prompt), m_preferences(preferences), m_folders(folders), m_working(preferences)
{
    setWindowTitle(tr("Preferências"));
    setObjectName(QStringLiteral("ChangePreferences"));
    auto *top = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    // A stretch of 3 here against 2 for the previews gives the pages three fifths of the width.
    top->addLayout(left, 3);
    m_pages = new QTabWidget(this);
    left->addWidget(m_pages);

    // --- Geral ---
    auto *general = new QWidget(m_pages);
    auto *g = new QFormLayout(general);
    m_projectPath = new QLineEdit(general);
    auto *browse = new QToolButton(general);
    browse->setText(QStringLiteral("..."));
    // The folder dialog starts in the folder already typed. Cancelling returns an empty string,
    // which leaves the field as it was.
    connect(browse, &QToolButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, tr("Diretório padrão para novos projetos:"),
                                                                 m_projectPath->text());
        if (!folder.isEmpty())
            m_projectPath->setText(folder);
    });
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(m_projectPath);
    pathRow->addWidget(browse);
    g->addRow(tr("Diretório padrão para novos projetos:"), pathRow);
    m_organization = new QLineEdit(general);
    m_organization->setObjectName(QStringLiteral("edOrganization"));
    m_organization->setToolTip(tr("Usada pelos templates (\\%Z)"));
    g->addRow(tr("Organização:"), m_organization);
    m_showProgress = new QCheckBox(tr("&Exibir processo de compilação"), general);
    m_minimizeOnRun = new QCheckBox(tr("&Minimizar janela ao executar o projeto"), general);
    m_createBackup = new QCheckBox(tr("Criar &cópia de segurança dos arquivos editados"), general);
    m_maxBackup = new QComboBox(general);
    // These are only presets. The box is editable, and readControls parses whatever text it holds.
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 20, 25, 30, 35, 40, 45, 50})
        m_maxBackup->addItem(QString::number(n));
    m_maxBackup->setEditable(true);
    g->addRow(m_showProgress);
    g->addRow(m_minimizeOnRun);
    g->addRow(m_createBackup);
    g->addRow(tr("Número &máximo de cópias por arquivo:"), m_maxBackup);
    // The language names stay in their own language: a user who cannot
    // read the other one still finds theirs.
    m_language = new QComboBox(general);
    m_language->setObjectName(QStringLiteral("cbLanguage"));
    // Empty data means following the system language. fillFrom falls back to this first entry when
    // the stored language matches no entry.
    m_language->addItem(tr("Automático (o do sistema)"), QString());
    m_language->addItem(QStringLiteral("Português"), QStringLiteral("pt_BR")); // untranslated: its own name
    m_language->addItem(QStringLiteral("English"), QStringLiteral("en")); // untranslated: its own name
    m_language->setToolTip(tr("Vale a partir da próxima vez que o programa for aberto."));
    g->addRow(tr("&Idioma:"), m_language);
    // What goes in front of each compile (never the link); any program and
    // its options may be typed.
    m_launcher = new QComboBox(general);
    m_launcher->setObjectName(QStringLiteral("cbLauncher"));
    m_launcher->setEditable(true);
    // The empty first entry means no launcher. Any typed text is stored trimmed.
    m_launcher->addItems({QString(), QStringLiteral("distcc"), QStringLiteral("ccache"), QStringLiteral("ccache distcc")});
    m_launcher->setToolTip(tr("Programa posto na frente de cada compilação (nunca da linkedição): distcc manda as "
                              "compilações para as máquinas de DISTCC_HOSTS, ccache guarda os objetos, "
                              "\"ccache distcc\" faz os dois. Vazio: nenhum."));
    g->addRow(tr("&Lançador de compilação:"), m_launcher);
    // The keys of the commands, shown in the menus at once.
    m_keyScheme = new QComboBox(general);
    m_keyScheme->setObjectName(QStringLiteral("cbKeyScheme"));
    // Each entry's data is the scheme's name, which readControls stores and fillFrom looks up.
    for (const TKeyScheme scheme : {TKeyScheme::Classic, TKeyScheme::VSCode})
        m_keyScheme->addItem(KeySchemeCaption(scheme), KeySchemeName(scheme));
    m_keyScheme->setToolTip(tr("Clássico: as teclas de sempre. VS Code: F5 depura, F9 alterna o ponto de parada, "
                               "F12 vai à declaração, Ctrl+H substitui, Ctrl+W fecha a aba."));
    g->addRow(tr("&Esquema de teclas:"), m_keyScheme);
    m_pages->addTab(general, tr("&Geral"));

    // --- Editor ---
    m_editorPages = new QTabWidget(m_pages);
    auto *visual = new QWidget(m_editorPages);
    auto *v = new QFormLayout(visual);
    m_font = new QFontComboBox(visual);
    m_fixedOnly = new QCheckBox(tr("Somente fontes de largura fixa"), visual);
    connect(m_fixedOnly, &QCheckBox::toggled, this, [this](bool on) {
        m_font->setFontFilters(on ? QFontComboBox::MonospacedFonts : QFontComboBox::AllFonts);
    });
    m_size = new QComboBox(visual);
    m_size->setObjectName(QStringLiteral("cbTextSize"));
    m_size->setEditable(true);
    // Sizes 6 to 32 are offered and others can be typed. A size that is not a number of at least 1
    // is stored as 9.
    for (int n = 6; n <= 32; ++n)
        m_size->addItem(QString::number(n));
    m_leftMargin = new QCheckBox(tr("E&xibir margem esquerda"), visual);
    m_rightMargin = new QCheckBox(tr("Exibir &margem direita"), visual);
    m_rightMargin->setObjectName(QStringLiteral("ckRightMargin"));
    m_rightMarginSize = new QLineEdit(visual);
    m_rightMarginSize->setObjectName(QStringLiteral("edRightMarginSize"));
    m_lineNumbers = new QCheckBox(tr("Exibir &número das linhas"), visual);
    m_zeroLines = new QCheckBox(tr("Contagem inicia com &ZERO"), visual);
    m_braces = new QCheckBox(tr("&Destacar parênteses correspondentes"), visual);
    v->addRow(tr("&Fonte padrão do editor:"), m_font);
    v->addRow(QString(), m_fixedOnly);
    v->addRow(tr("Taman&ho:"), m_size);
    v->addRow(m_leftMargin);
    auto *edge = new QHBoxLayout;
    edge->addWidget(m_rightMargin);
    edge->addWidget(m_rightMarginSize);
    v->addRow(edge);
    v->addRow(m_lineNumbers);
    v->addRow(m_zeroLines);
    v->addRow(m_braces);
    m_editorPages->addTab(visual, tr("&Visual"));
    auto *moving = new QWidget(m_editorPages);
    auto *m = new QFormLayout(moving);
    m_tabSize = new QLineEdit(moving);
    m_tabSize->setObjectName(QStringLiteral("edTabSize"));
    m_blockSize = new QLineEdit(moving);
    m_smartHome = new QCheckBox(tr("Usar recurso Smart&Home"), moving);
    m_smartTab = new QCheckBox(tr("Usar recurso Smart&Tab"), moving);
    m_smartEnd = new QCheckBox(tr("Usar recurso SmartE&nd"), moving);
    m->addRow(tr("Tamanho da ta&bulação:"), m_tabSize);
    m->addRow(tr("&Bloco para indentação:"), m_blockSize);
    m->addRow(m_smartHome);
    m->addRow(m_smartTab);
    m->addRow(m_smartEnd);
    m_autoCompletion = new QCheckBox(tr("Abrir a lista de &complementação ao digitar"), moving);
    m_autoCompletion->setObjectName(QStringLiteral("ckAutoCompletion"));
    m_autoCompletionChars = new QLineEdit(moving);
    m_autoCompletionChars->setObjectName(QStringLiteral("edAutoCompletionChars"));
    // The validator keeps typed values within 1..99. readControls still ignores an empty or zero
    // field.
    m_autoCompletionChars->setValidator(new QIntValidator(1, 99, m_autoCompletionChars));
    connect(m_autoCompletion, &QCheckBox::toggled, m_autoCompletionChars, &QWidget::setEnabled);
    m->addRow(m_autoCompletion);
    m->addRow(tr("Caracteres digitados &antes de abrir:"), m_autoCompletionChars);
    m_editorPages->addTab(moving, tr("&Movimentação"));
    auto *various = new QWidget(m_editorPages);
    auto *o = new QVBoxLayout(various);
    m_saveCursor = new QCheckBox(tr("Lembrar posição do cu&rsor"), various);
    m_saveBookmark = new QCheckBox(tr("Lembrar posição dos marcad&ores"), various);
    m_trimLines = new QCheckBox(tr("Remover espaços no fim da &linha"), various);
    m_tabToSpaces = new QCheckBox(tr("Con&verter TAB por espaços"), various);
    m_findFromBegin = new QCheckBox(tr("&Iniciar pesquisa a partir da posição atual do cursor"), various);
    m_forceOem = new QCheckBox(tr("&Forçar DOS (OEM) charset"), various);
    for (QCheckBox *box : {m_saveCursor, m_saveBookmark, m_trimLines, m_tabToSpaces, m_findFromBegin, m_forceOem})
        o->addWidget(box);
    o->addStretch(1);
    m_editorPages->addTab(various, tr("&Opções Diversas"));
    auto *dates = new QWidget(m_editorPages);
    auto *d = new QFormLayout(dates);
    m_dateFormat = new QLineEdit(dates);
    m_timeFormat = new QLineEdit(dates);
    auto *help = new QPushButton(tr("Ajuda"), dates);
    // The help box is built on the stack and exec blocks until OK, so it is destroyed when the
    // handler returns.
    connect(help, &QPushButton::clicked, this, [this] {
        QDialog box(this);
        box.setWindowTitle(tr("Ajuda"));
        auto *l = new QVBoxLayout(&box);
        auto *t = new QPlainTextEdit(tr(kDateHelp), &box);
        t->setReadOnly(true);
        t->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        t->setMinimumSize(520, 420);
        l->addWidget(t);
        auto *ok = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
        connect(ok, &QDialogButtonBox::accepted, &box, &QDialog::accept);
        l->addWidget(ok);
        box.exec();
    });
    d->addRow(tr("&Formato para Data:"), m_dateFormat);
    d->addRow(tr("Forma&to para Hora:"), m_timeFormat);
    d->addRow(QString(), help);
    m_editorPages->addTab(dates, tr("&Data && Hora"));
    m_pages->addTab(m_editorPages, tr("&Editor"));

    // --- Cores ---
    auto *colors = new QWidget(m_pages);
    auto *c = new QGridLayout(colors);
    m_colorItems = new QListWidget(colors);
    // Rows are added in the order of Colors.Items, so list row i is item i, which the handlers
    // below rely on.
    for (const TVornColorItem &item : m_working.Colors.Items)
        m_colorItems->addItem(QCoreApplication::translate("TVornColorPrefs", item.Text.toUtf8().constData()));
    c->addWidget(m_colorItems, 0, 0, 6, 1);
    m_foreColor = new QPushButton(tr("Cor do texto"), colors);
    m_backColor = new QPushButton(tr("Cor de fundo"), colors);
    m_bold = new QCheckBox(tr("&Negrito"), colors);
    m_italic = new QCheckBox(tr("&Itálico"), colors);
    m_underline = new QCheckBox(tr("&Sublinhado"), colors);
    c->addWidget(m_foreColor, 0, 1);
    c->addWidget(m_backColor, 1, 1);
    c->addWidget(m_bold, 2, 1);
    c->addWidget(m_italic, 3, 1);
    c->addWidget(m_underline, 4, 1);
    // pick builds the handler for the selected item's text colour (true) or background colour
    // (false).
    auto pick = [this](bool fore) {
        return [this, fore] {
            const int i = m_colorItems->currentRow();
            if (i < 0)
                return;
            TVornColor &target = fore ? m_working.Colors.Items[size_t(i)].ForeColor : m_working.Colors.Items[size_t(i)].BackColor;
            // The colour dialog starts from the current RGB value, or from white when the colour
            // is of another kind.
            const QColor start = target.kind == TVornColor::Kind::Rgb ? QColor::fromRgb(QRgb(target.rgb)) : QColor(Qt::white);
            const QColor chosen = QColorDialog::getColor(start, this);
            if (!chosen.isValid())
                return;
            // Alpha is masked off so only the 24 RGB bits are stored: an opaque 0xFF336699 becomes
            // 0x336699.
            target = TVornColor::Rgb(chosen.rgb() & 0xFFFFFF);
            // Repaints the swatches for the new value, then shows it in the previews.
            showColorItem(i);
            refreshPreviews();
        };
    };
    connect(m_foreColor, &QPushButton::clicked, this, pick(true));
    connect(m_backColor, &QPushButton::clicked, this, pick(false));
    for (QCheckBox *box : {m_bold, m_italic, m_underline})
        connect(box, &QCheckBox::toggled, this, [this] {
            const int i = m_colorItems->currentRow();
            // showColorItem sets these boxes one at a time. Without the m_filling check, the first
            // box set would store a mix of the new item's style and the old item's other boxes.
            if (m_filling || i < 0)
                return;
            // The three boxes are combined into one bit set: bold and underline checked give
            // fsBold | fsUnderline.
            m_working.Colors.Items[size_t(i)].FontStyle = (m_bold->isChecked() ? int(fsBold) : 0) |
                                                          (m_italic->isChecked() ? int(fsItalic) : 0) |
                                                          (m_underline->isChecked() ? int(fsUnderline) : 0);
            refreshPreviews();
        });
    connect(m_colorItems, &QListWidget::currentRowChanged, this, &TChangePreferences::showColorItem);
    m_pages->addTab(colors, tr("&Cores"));

    // --- Palavras Reservadas ---
    auto *words = new QWidget(m_pages);
    auto *w = new QHBoxLayout(words);
    // LoadMasterKeywords runs before MasterHighlighter is read. The three lists are copied from it
    // once, when the dialog opens.
    const TSynAnySyn &master = [this]() -> TSynAnySyn & {
        LoadMasterKeywords(m_folders);
        return MasterHighlighter();
    }();
    const QStringList lists[3] = {master.KeyWords(), master.Constants(), master.Objects()};
    // lists, titles and m_keywords share one index: 0 for commands, 1 for constants and 2 for
    // functions. accept passes the lists to SaveKeywordFile in that same order.
    const char *titles[3] = {"Co&mandos", "&Constantes", "&Functions"};
    for (int i = 0; i < 3; ++i) {
        auto *box = new QGroupBox(tr(titles[i]), words);
        auto *l = new QVBoxLayout(box);
        m_keywords[i] = new QListWidget(box);
        m_keywords[i]->addItems(lists[i]);
        l->addWidget(m_keywords[i]);
        auto *row = new QHBoxLayout;
        auto *add = new QPushButton(tr("Adicionar"), box);
        auto *remove = new QPushButton(tr("Remover"), box);
        row->addWidget(add);
        row->addWidget(remove);
        l->addLayout(row);
        QListWidget *list = m_keywords[i];
        connect(add, &QPushButton::clicked, this, [this, list] {
            bool ok = false;
            const QString word = QInputDialog::getText(this, tr("Adicionar"), tr("Palavra:"), QLineEdit::Normal, QString(), &ok);
            // Cancelling or entering only blanks adds nothing. Other words are stored trimmed and
            // upper-cased, so " endif " becomes "ENDIF".
            if (ok && !word.trimmed().isEmpty())
                list->addItem(word.trimmed().toUpper());
        });
        // With no current item the delete gets null and nothing happens.
        connect(remove, &QPushButton::clicked, this, [list] { delete list->currentItem(); });
        w->addWidget(box);
    }
    m_pages->addTab(words, tr("Pala&vras Reservadas"));

    // Buttons in OK's order.
    auto *buttons = new QHBoxLayout;
    auto *restore = new QPushButton(tr("Restaurar Padrão"), this);
    // Restoring keeps the working copy's terminal, job and language settings and resets everything
    // else to a default TVornPreferences. The reserved-word lists are not touched, and nothing is
    // saved until OK.
    connect(restore, &QPushButton::clicked, this, [this] {
        if (m_prompt.Message(tr("Deseja realmente descartar estas informações e restaurar estas opções para o padrão "
                                    "original da VornStudio?"),
                                 tr("Restaurar?"), PromptIcon::Question, PromptButtons::YesNo,
                                 PromptResult::No) == PromptResult::Yes) {
            TVornPreferences defaults;
            defaults.RunInTerminal = m_working.RunInTerminal;
            defaults.TerminalCommand = m_working.TerminalCommand;
            defaults.Jobs = m_working.Jobs;
            defaults.Language = m_working.Language;
            fillFrom(defaults);
        }
    });
    buttons->addWidget(restore);
    buttons->addStretch(1);
    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    box->button(QDialogButtonBox::Ok)->setText(tr("&Ok"));
    box->button(QDialogButtonBox::Cancel)->setText(tr("Cancelar"));
    // This goes to the overridden accept, so the files are written before the dialog closes.
    connect(box, &QDialogButtonBox::accepted, this, &TChangePreferences::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    buttons->addWidget(box);
    left->addLayout(buttons);

    // The previews, one above the other.
    auto *previews = new QSplitter(Qt::Vertical, this);
    const QString sample = sampleText();
    // m_previews is looped over by reference so that each slot is filled. Every preview gets the
    // same sample and is marked unmodified and read-only.
    for (TFormEditor *&preview : m_previews) {
        preview = new TFormEditor(previews);
        preview->SetText(sample);
        preview->SetModified(false);
        preview->SetReadOnly(true);
        previews->addWidget(preview);
    }
    top->addWidget(previews, 2);

    // Every change shows at once in the previews.
    const auto changed = [this] {
        if (!m_filling)
            refreshPreviews();
    };
    // This runs after every page exists, so findChildren reaches all check boxes, including the
    // colour page's. Those style boxes were connected first, so their own handler stores the style
    // before this refresh runs.
    for (QCheckBox *b : findChildren<QCheckBox *>())
        connect(b, &QCheckBox::toggled, this, changed);
    for (QLineEdit *e : findChildren<QLineEdit *>())
        connect(e, &QLineEdit::textChanged, this, changed);
    connect(m_size, &QComboBox::currentTextChanged, this, changed);
    // m_fontChosen is set only when the user changes the font, not when fillFrom loads it.
    connect(m_font, &QFontComboBox::currentFontChanged, this, [this, changed] {
        if (!m_filling)
            m_fontChosen = true; // the user picked one: it is stored
        changed();
    });
    connect(m_maxBackup, &QComboBox::currentTextChanged, this, changed);
    connect(m_language, &QComboBox::currentIndexChanged, this, changed);
    connect(m_keyScheme, &QComboBox::currentIndexChanged, this, changed);
    connect(m_createBackup, &QCheckBox::toggled, m_maxBackup, &QWidget::setEnabled);
    connect(m_rightMargin, &QCheckBox::toggled, m_rightMarginSize, &QWidget::setEnabled);

    // Runs after all connections. Because m_filling is set during the load, only fillFrom's own
    // final refresh reaches the previews.
    fillFrom(m_working);
    m_pages->setCurrentIndex(g_lastPage);
    // Selecting the first colour item shows its swatches and style through currentRowChanged.
    m_colorItems->setCurrentRow(0);
    resize(1000, 620);
}

void TChangePreferences::fillFrom(const TVornPreferences &p)
{
    m_filling = true;
    // m_working is replaced first because the colour items have no controls of their own and are
    // taken straight from p.
    m_working = p;
    m_projectPath->setText(p.ProjectPath);
    m_organization->setText(p.Organization);
    // findData returns -1 when no entry matches, and max turns that into the first entry.
    m_language->setCurrentIndex(std::max(0, m_language->findData(p.Language)));
    m_showProgress->setChecked(p.ShowProgress);
    m_minimizeOnRun->setChecked(p.MinimizeOnRun);
    m_createBackup->setChecked(p.CreateBackup);
    m_maxBackup->setCurrentText(QString::number(p.CreateMaxBackup));
    m_maxBackup->setEnabled(p.CreateBackup);
    m_launcher->setCurrentText(p.Launcher);
    // The stored name goes through KeySchemeFromName and back to a scheme name before the lookup.
    // If that still matches nothing, the first entry is used.
    m_keyScheme->setCurrentIndex(std::max(0, m_keyScheme->findData(KeySchemeName(KeySchemeFromName(p.KeyScheme)))));
    m_font->setCurrentFont(QFont(p.EditorFont()));
    // Reset so a font picked before Restore is not stored. The stored family is written only once
    // the user picks a font again.
    m_fontChosen = false;
    m_size->setCurrentText(QString::number(p.TextSize));
    m_leftMargin->setChecked(p.LeftMargin);
    m_rightMargin->setChecked(p.RightMargin);
    m_rightMarginSize->setText(QString::number(p.RightMarginSize));
    m_rightMarginSize->setEnabled(p.RightMargin);
    m_lineNumbers->setChecked(p.ShowLineNumbers);
    m_zeroLines->setChecked(p.ZeroLineNumbers);
    m_braces->setChecked(p.HighlightBraces);
    m_tabSize->setText(QString::number(p.TabSize));
    m_blockSize->setText(QString::number(p.BlockSize));
    m_smartHome->setChecked(p.SmartHome);
    m_smartTab->setChecked(p.SmartTab);
    m_smartEnd->setChecked(p.SmartEnd);
    m_autoCompletion->setChecked(p.AutoCompletion);
    m_autoCompletionChars->setText(QString::number(p.AutoCompletionChars));
    m_autoCompletionChars->setEnabled(p.AutoCompletion);
    m_saveCursor->setChecked(p.SaveCursorPos);
    m_saveBookmark->setChecked(p.SaveBookmark);
    m_trimLines->setChecked(p.TrimLines);
    m_tabToSpaces->setChecked(p.TabToSpaces);
    m_findFromBegin->setChecked(p.FindFromBeginDoc);
    m_forceOem->setChecked(p.ForceDOSOem);
    m_dateFormat->setText(p.DateFormat);
    m_timeFormat->setText(p.TimeFormat);
    m_filling = false;
    // m_filling is already cleared, so the previews repaint once with everything loaded. max uses
    // row 0 while no row is current yet.
    showColorItem(std::max(0, m_colorItems->currentRow()));
    refreshPreviews();
}

void TChangePreferences::readControls()
{
    // Runs on every change through refreshPreviews, so it never rejects input. A bad number falls
    // back to a fixed value instead: a tab size of "0" or "x" stores 3.
    TVornPreferences &p = m_working;
    p.ProjectPath = m_projectPath->text().trimmed();
    p.Organization = m_organization->text().trimmed();
    p.Language = m_language->currentData().toString();
    p.ShowProgress = m_showProgress->isChecked();
    p.MinimizeOnRun = m_minimizeOnRun->isChecked();
    p.CreateBackup = m_createBackup->isChecked();
    // What is no number (or below the least sensible value) keeps the default.
    p.CreateMaxBackup = numberOr(m_maxBackup->currentText(), 0, 0);
    p.Launcher = m_launcher->currentText().trimmed();
    p.KeyScheme = m_keyScheme->currentData().toString();
    // A font missing here ("Courier New") stays stored until the user picks another.
    if (m_fontChosen)
        p.TextFont = m_font->currentFont().family();
    p.TextSize = numberOr(m_size->currentText(), 1, 9);
    p.LeftMargin = m_leftMargin->isChecked();
    p.RightMargin = m_rightMargin->isChecked();
    p.RightMarginSize = numberOr(m_rightMarginSize->text(), 1, 80);
    p.ShowLineNumbers = m_lineNumbers->isChecked();
    p.ZeroLineNumbers = m_zeroLines->isChecked();
    p.HighlightBraces = m_braces->isChecked();
    p.TabSize = numberOr(m_tabSize->text(), 1, 3);
    p.BlockSize = numberOr(m_blockSize->text(), 1, 3);
    p.SmartHome = m_smartHome->isChecked();
    p.SmartTab = m_smartTab->isChecked();
    p.SmartEnd = m_smartEnd->isChecked();
    p.AutoCompletion = m_autoCompletion->isChecked();
    // Unlike the numbers above, an empty or non-positive value leaves the previous count in
    // m_working rather than a fixed fallback.
    if (const int chars = m_autoCompletionChars->text().toInt(); chars > 0)
        p.AutoCompletionChars = chars;
    p.SaveCursorPos = m_saveCursor->isChecked();
    p.SaveBookmark = m_saveBookmark->isChecked();
    p.TrimLines = m_trimLines->isChecked();
    p.TabToSpaces = m_tabToSpaces->isChecked();
    p.FindFromBeginDoc = m_findFromBegin->isChecked();
    p.ForceDOSOem = m_forceOem->isChecked();
    p.DateFormat = m_dateFormat->text();
    p.TimeFormat = m_timeFormat->text();
}

void TChangePreferences::showColorItem(int index)
{
    // currentRowChanged passes -1 when no row is current, and the bound keeps the index inside
    // Colors.Items.
    if (index < 0 || index >= kColorItemCount)
        return;
    const TVornColorItem &item = m_working.Colors.Items[size_t(index)];
    // Set so the style boxes' handlers do not write while this item is being shown.
    m_filling = true;
    m_foreColor->setStyleSheet(swatchStyle(item.ForeColor));
    m_backColor->setStyleSheet(swatchStyle(item.BackColor));
    m_foreColor->setToolTip(item.ForeColor.ToText());
    m_backColor->setToolTip(item.BackColor.ToText());
    // A colour of the Default kind cannot be picked, so its button is disabled.
    m_foreColor->setEnabled(item.ForeColor.kind != TVornColor::Kind::Default);
    m_backColor->setEnabled(item.BackColor.kind != TVornColor::Kind::Default);
    m_bold->setChecked(item.FontStyle & fsBold);
    m_italic->setChecked(item.FontStyle & fsItalic);
    m_underline->setChecked(item.FontStyle & fsUnderline);
    for (QCheckBox *box : {m_bold, m_italic, m_underline})
        box->setEnabled(item.NeedStyle);
    m_filling = false;
}

void TChangePreferences::refreshPreviews()
{
    // Reads the controls first, so the previews show values that are not yet saved.
    readControls();
    for (TFormEditor *preview : m_previews)
        if (preview)
            preview->ApplyPreferences(m_working);
}

void TChangePreferences::accept()
{
    // Recorded before saving, so the page is remembered even if the keyword file then fails to
    // save.
    g_lastPage = m_pages->currentIndex();
    readControls();
    QStringList lists[3];
    for (int i = 0; i < 3; ++i)
        for (int r = 0; r < m_keywords[i]->count(); ++r)
            lists[i] << m_keywords[i]->item(r)->text();
    QString error;
    // The keyword file is written first. On failure the return keeps the dialog open with the
    // caller's preferences unchanged.
    if (!SaveKeywordFile(m_folders, lists[0], lists[1], lists[2], &error)) {
        // The dialog stays: nothing was lost.
        m_prompt.ShowError(tr("Não foi possível gravar o arquivo de palavras reservadas: %1").arg(error));
        return;
    }
    // From here the caller holds the new values even if the settings file cannot be written. That
    // failure is only reported, and the dialog still closes.
    m_preferences = m_working;
    PrivateProfile settings(ProgramSettingsFileName(m_folders));
    SavePreferences(settings, m_preferences);
    if (!settings.Save(&error))
        m_prompt.ShowError(tr("Não foi possível gravar as preferências: %1").arg(error));
    // Called after saving, so a listener sees the preferences as stored.
    if (onApplied)
        onApplied();
    QDialog::accept();
}

} // namespace vorn

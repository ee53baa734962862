/*
 * Shows the dialog that recompiles the current project for a chosen set of compiler presets, with
 * extra defines and a program to run before and after. The presets are copied into m_presets, and
 * the list rows are built in the same order, so row r always stands for m_presets[r]. The mark
 * buttons only change check states. Execute collects the checked presets and hands them, with the
 * three edit texts, to the run callback. The dialog closes with accept only after a successful run
 * that the user chooses not to repeat; otherwise it stays open for another set of parameters.
 */
#include "workspace/ui/recompiledialog.h"

#include "core/userprompt.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace vorn {

namespace {

// Wraps an explanation label and a row holding the edit (and optional browse button) in a titled
// box. The edit and button are reparented into the box, so callers can create them without a
// parent. The edit takes all the row's spare width.
QGroupBox *group(QWidget *parent, const QString &title, const QString &text, QLineEdit *edit, QToolButton *button)
{
    auto *box = new QGroupBox(title, parent);
    auto *layout = new QVBoxLayout(box);
    auto *label = new QLabel(text, box);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto *row = new QHBoxLayout;
    edit->setParent(box);
    row->addWidget(edit, 1);
    if (button) {
        button->setParent(box);
        row->addWidget(button);
    }
    layout->addLayout(row);
    return box;
}

} // namespace

TProjectScriptRecompile::TProjectScriptRecompile(const std::vector<TRecompilePreset> &presets, const QString &defines,
                                                 const QString &prepare, const QString &finalize, const QString &root,
                                                 IUserPrompt &prompt, QWidget *parent)
    : QDialog(parent), m_prompt(prompt), m_presets(presets), m_root(root)
{
    setObjectName(QStringLiteral("ProjectScriptRecompile"));
    setWindowTitle(tr("Scripts para Recompilação do Projeto"));
    auto *layout = new QVBoxLayout(this);
    auto *header = new QLabel(QStringLiteral("<b>%1</b><br>%2")
                                  .arg(tr("Scripts para Recompilação do Projeto"),
                                       tr("Recompila o projeto atual usando as versões selecionadas dos compiladores "
                                          "abaixo e executa os comandos específicos em etapas pre-determinadas.")),
                              this);
    header->setWordWrap(true);
    header->setAutoFillBackground(true);
    header->setMargin(8);
    // The header gets its own palette, filled white with black text, whatever the window's style
    // colours are.
    QPalette white = header->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    header->setPalette(white);
    layout->addWidget(header);

    auto *body = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    auto *listLabel = new QLabel(tr("Selecione os compiladores:"), this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("chkList"));
    listLabel->setBuddy(m_list);
    // Every preset starts unchecked. The rows must never be sorted or removed, because Checked and
    // MarkByCompilerName map rows to presets by index.
    for (const TRecompilePreset &p : m_presets) {
        auto *item = new QListWidgetItem(p.name, m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    left->addWidget(listLabel);
    left->addWidget(m_list, 1);
    auto *marks = new QHBoxLayout;
    auto *markAll = new QPushButton(tr("Marcar Todos"), this);
    markAll->setObjectName(QStringLiteral("btnMarkAll"));
    auto *markInvert = new QPushButton(tr("Inverter Marcação"), this);
    markInvert->setObjectName(QStringLiteral("btnMarkInvert"));
    auto *markCompiler = new QPushButton(tr("Marcar por Compilador"), this);
    markCompiler->setObjectName(QStringLiteral("btnMarkCompiler"));
    for (QPushButton *b : {markAll, markInvert, markCompiler})
        marks->addWidget(b);
    left->addLayout(marks);
    // The lists take one third of the width and the script boxes two thirds (stretch 1 against 2).
    body->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    m_defines = new QLineEdit(defines);
    m_defines->setObjectName(QStringLiteral("edDefine"));
    right->addWidget(group(this, tr(" Defines  "),
                           tr("Informe abaixo as #DEFINEs específicas para esta recompilação. Note que esta opção "
                              "sobrepõe as diretrivas informadas nas propriedades do projeto e são válidas apenas para "
                              "esta seção."),
                           m_defines, nullptr));
    m_prepare = new QLineEdit(prepare);
    m_prepare->setObjectName(QStringLiteral("edPrepara"));
    m_prepare->setPlaceholderText(tr("Tarefa Preparatória..."));
    // Created without a parent; group reparents it into the box it builds.
    auto *findPrepare = new QToolButton;
    findPrepare->setObjectName(QStringLiteral("btnFindDir"));
    findPrepare->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    right->addWidget(group(this, tr(" Tarefa Preparatória "),
                           tr("Especifique abaixo o programa ou arquivo de lote que será executado ANTES do processo de "
                              "compilação iniciar-se. \r\n\r\nGeralmente este programa irá preparar uma pasta ou limpar "
                              "os arquivos indesejados antes da compilação iniciar-se. \r\n\r\nConsulte 'Macros "
                              "Disponíveis' para maiores informações."),
                           m_prepare, findPrepare));
    m_finalize = new QLineEdit(finalize);
    m_finalize->setObjectName(QStringLiteral("edConclui"));
    m_finalize->setPlaceholderText(tr("Tarefa após Conclusão..."));
    auto *findFinalize = new QToolButton;
    findFinalize->setObjectName(QStringLiteral("btnFindDir2"));
    findFinalize->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    right->addWidget(group(this, tr(" Tarefa após Conclusão  "),
                           tr("Informe abaixo o programa ou arquivo de lote que será executado APÓS o processo de "
                              "compilação for concluido com êxito. \r\n\r\nGeralmente este programa irá copiar o "
                              "arquivo gerado para uma pasta diferente antes da compilação iniciar-se novamente. "
                              "\r\n\r\nConsulte 'Macros Disponíveis' para obter maiores detalhes."),
                           m_finalize, findFinalize));
    body->addLayout(right, 2);
    layout->addLayout(body, 1);

    auto *buttons = new QHBoxLayout;
    auto *macros = new QPushButton(tr("Macros Disponíveis"), this);
    macros->setObjectName(QStringLiteral("btnMacros"));
    m_ok = new QPushButton(tr("Executar!"), this);
    m_ok->setObjectName(QStringLiteral("btnOk"));
    m_ok->setDefault(true);
    auto *cancel = new QPushButton(tr("Cancelar"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(macros);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(markAll, &QPushButton::clicked, this, &TProjectScriptRecompile::MarkAll);
    connect(markInvert, &QPushButton::clicked, this, &TProjectScriptRecompile::MarkInvert);
    connect(markCompiler, &QPushButton::clicked, this, &TProjectScriptRecompile::MarkByCompilerName);
    // Both browse buttons share findProgram, each passing the edit it fills.
    connect(findPrepare, &QToolButton::clicked, this, [this] { findProgram(m_prepare); });
    connect(findFinalize, &QToolButton::clicked, this, [this] { findProgram(m_finalize); });
    connect(macros, &QPushButton::clicked, this, [this] {
        // The macro table is shown as plain text. Focus goes back to the list afterwards.
        m_prompt.ShowInfo(MacroHelp(), QStringLiteral("Vorn Editor"));
        m_list->setFocus();
    });
    connect(m_ok, &QPushButton::clicked, this, &TProjectScriptRecompile::Execute);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(760, 480);
}

// Walks the rows in order, so the result keeps the presets' order. Given presets A, B, C with A
// and C checked, it returns {A, C}.
std::vector<TRecompilePreset> TProjectScriptRecompile::Checked() const
{
    std::vector<TRecompilePreset> checked;
    for (int r = 0; r < m_list->count(); ++r)
        if (m_list->item(r)->checkState() == Qt::Checked)
            checked.push_back(m_presets[size_t(r)]);
    return checked;
}

void TProjectScriptRecompile::MarkAll()
{
    for (int r = 0; r < m_list->count(); ++r)
        m_list->item(r)->setCheckState(Qt::Checked);
    m_list->setFocus();
}

void TProjectScriptRecompile::MarkInvert()
{
    for (int r = 0; r < m_list->count(); ++r)
        m_list->item(r)->setCheckState(m_list->item(r)->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    m_list->setFocus();
}

void TProjectScriptRecompile::MarkByCompilerName()
{
    QStringList captions;
    for (const TRecompilePreset &p : m_presets)
        captions << p.name;
    // The proposed answer is built from all the preset captions. A cancelled prompt leaves every
    // check as it was.
    const auto answer = m_prompt.InputText(tr("Marcar Compiladores"),
                                               tr("Separe com vírgula os compiladores que deseja marcar como ativos:"),
                                               MarkByCompilerProposal(captions));
    if (!answer)
        return;
    const std::vector<bool> checks = MarkByCompiler(captions, *answer);
    // checks is read by row index and must have one entry per caption; each row is set, so presets
    // not named end up unchecked.
    for (int r = 0; r < m_list->count(); ++r)
        m_list->item(r)->setCheckState(checks[size_t(r)] ? Qt::Checked : Qt::Unchecked);
    m_list->setFocus();
}

void TProjectScriptRecompile::Execute()
{
    const std::vector<TRecompilePreset> chosen = Checked();
    // Nothing runs without at least one preset. The focus returns to the list so the user can pick
    // some.
    if (chosen.empty()) {
        m_prompt.ShowError(tr("Erro: nenhum compilador selecinado! Selecione ao menos um compilador para prosseguir com "
                                  "a tarefa."));
        m_list->setFocus();
        return;
    }
    // The confirmation defaults to No, so only an explicit Yes goes on.
    if (m_prompt.Message(tr("Deseja realmente recompilar seu projeto para os compiladores nas versões selecionadas e "
                                "executar as tarefas especificadas?"),
                             tr("Recompilar?"), PromptIcon::Question, PromptButtons::YesNo,
                             PromptResult::No) != PromptResult::Yes)
        return;
    // A missing run callback counts as a failure and shows the same error as a run that returned
    // false.
    const bool ok = run && run(chosen, m_defines->text(), m_prepare->text(), m_finalize->text());
    if (!ok) {
        m_prompt.ShowError(tr("Erro ao processar as tarefas específicas solicitadas!"));
        m_list->setFocus();
        return;
    }
    // Yes keeps the dialog open with the same choices for another run; No or closing the prompt
    // accepts the dialog.
    if (m_prompt.Message(tr("Processo de recompilação foi concluído com êxito! Deseja continuar recompilando usando "
                                "outros parâmetros?"),
                             tr("Info"), PromptIcon::Question, PromptButtons::YesNo,
                             PromptResult::No) != PromptResult::Yes)
        accept();
}

void TProjectScriptRecompile::findProgram(QLineEdit *edit)
{
    // The browse starts in the folder of the current text when that folder exists. An empty or
    // unusable entry falls back to the project root m_root.
    QString start = QFileInfo(edit->text().trimmed()).absolutePath();
    if (edit->text().trimmed().isEmpty() || !QFileInfo(start).isDir())
        start = m_root;
    const QString chosen = QFileDialog::getOpenFileName(this, edit->placeholderText(), start,
                                                        tr("Todos os arquivos (*);;Scripts (*.sh *.bat)"));
    // Cancelling the file dialog leaves the edit's text untouched.
    if (!chosen.isEmpty())
        edit->setText(chosen);
    edit->setFocus();
}

QString TProjectScriptRecompile::MacroHelp()
{
    const QStringList lines = {
        tr("Quando a VornStudio executar o aplicativo indicado para as tarefas antes e após o processo de compilação, ela "
           "irá processar a linha de comando informada e poderá substituir certos caracteres por outros valores "
           "pré-determinados em suas configurações."),
        tr("Veja uma tabela rudimentar dos possíveis valores:"),
        QString(),
        tr("($)   => Diretório onde seu projeto está gravado"),
        tr("(!)   => Diretório onde o arquivo final gerado será gravado"),
        tr("($h)  => Nome do compilador por extenso: CLIPPER/HARBOUR/XHARBOUR"),
        tr("($hV) => Nome do compilador abreviado, seguido da VERSAO do mesmo, ex: xHB_09971 ou HB_110"),
        tr("($v)  => Numero da versao do seu compilador, ex: 09971"),
        tr("($j)  => Nome do compilador abreviado, ex: HB, xHB, CLIPPER (!?)"),
        tr("($*)  => Nome arquivo final gerado pelo processo de compilação com PATH + NOME + .EXT"),
        tr("($*1) => Nome arquivo final gerado pelo processo de compilação com PATH + NOME"),
        tr("($*2) => Nome arquivo final gerado pelo processo de compilação com NOME + .EXT"),
        tr("($*3) => Nome arquivo final gerado pelo processo de compilação com NOME"),
        tr("($*4) => Extensão do arquivo final gerado pelo processo de compilação"),
        QString(),
        tr("Tenha em mente que o aplicativo será sempre executado no mesmo diretorio onde seu projeto está gravado."),
        tr("Se for necessário executar mais de um comando por vez, separe-os com um duas barras verticais || e se for "
           "necessário chamar algum arquivo de lote, chame-o com o comando CALL."),
        QString(),
        tr("Tecle ENTER para continuar."),
    };
    // The lines are joined with CRLF, and the empty strings become blank lines between the
    // sections of the text.
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace vorn

/*
 * Shows a modal dialog that edits the parameters and the working folder a project's program runs
 * with. EditRunParameters fills both fields from the project and runs exec. On OK it writes them
 * back and saves the project, and a save error is shown through the prompt. The folder button
 * opens a directory picker that starts from the field's folder when that folder exists.
 */
#include "workspace/ui/runparameters.h"
#include "workbench/commandids.h"

#include "core/userprompt.h"
#include "project/project.h"
#include "workspace/ui/programicons.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace vorn {

TRunParameters::TRunParameters(IUserPrompt &prompt, QWidget *parent) : QDialog(parent), m_prompt(prompt)
{
    setObjectName(QStringLiteral("RunParameters"));
    setWindowTitle(tr("Parâmetros para execução"));
    auto *layout = new QVBoxLayout(this);
    // The white band with the command's picture.
    auto *band = new QWidget(this);
    // The band fills its own background from a palette set to white, so it stands apart from the
    // rest of the dialog.
    band->setAutoFillBackground(true);
    QPalette white = band->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    band->setPalette(white);
    auto *bandLayout = new QHBoxLayout(band);
    auto *picture = new QLabel(band);
    QIcon icon = CommandIcon(cmd::ProjectParameters);
    // Falls back to a standard style icon when the command has none.
    if (icon.isNull())
        icon = style()->standardIcon(QStyle::SP_FileDialogContentsView);
    picture->setPixmap(icon.pixmap(16, 16));
    bandLayout->addWidget(picture, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    auto *title = new QLabel(QStringLiteral("<b>%1</b>").arg(tr("Parâmetros")), band);
    auto *text = new QLabel(tr("Informe abaixo os parâmetros necessários para a correta execução deste projeto."), band);
    text->setWordWrap(true);
    texts->addWidget(title);
    texts->addWidget(text);
    bandLayout->addLayout(texts, 1);
    layout->addWidget(band);

    m_params = new QLineEdit(this);
    m_params->setObjectName(QStringLiteral("Edit1"));
    auto *paramsLabel = new QLabel(tr("&Parâmetros para execução (opcional):"), this);
    paramsLabel->setBuddy(m_params);
    layout->addWidget(paramsLabel);
    layout->addWidget(m_params);
    m_folder = new QLineEdit(this);
    m_folder->setObjectName(QStringLiteral("Edit2"));
    auto *folderLabel = new QLabel(tr("&Executar este aplicativo neste diretório:"), this);
    folderLabel->setBuddy(m_folder);
    layout->addWidget(folderLabel);
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder, 1);
    m_findDir = new QToolButton(this);
    m_findDir->setObjectName(QStringLiteral("btnFindDir"));
    m_findDir->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    connect(m_findDir, &QToolButton::clicked, this, &TRunParameters::findDir);
    folderRow->addWidget(m_findDir);
    layout->addLayout(folderRow);
    m_default = new QCheckBox(tr("&Padrão para todos os projetos"), this);
    m_default->setObjectName(QStringLiteral("CheckBox1"));
    // Created disabled; nothing in this file ever enables it.
    m_default->setEnabled(false);
    layout->addWidget(m_default);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(tr("&Ok"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("Button1"));
    ok->setDefault(true);
    buttons->addButton(tr("Cancelar"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("Button2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // The width is fixed at 460 and the height comes from the layout's hint.
    resize(460, sizeHint().height());
}

void TRunParameters::findDir()
{
    QString start = m_folder->text().trimmed();
    // A text that is not an existing folder is dropped, so the picker opens at its own default
    // place.
    if (!QFileInfo(start).isDir())
        start.clear();
    const QString chosen = QFileDialog::getExistingDirectory(
        this, tr("Selecione a pasta onde deseja executar este aplicativo"), start);
    // A cancelled picker returns an empty string, which leaves the field as it was.
    if (!chosen.isEmpty())
        m_folder->setText(chosen);
    m_folder->setFocus();
}

bool TRunParameters::EditRunParameters(TProject *project)
{
    // Nothing is shown, and true is returned, as there is nothing to save.
    if (!project)
        return true;
    m_params->setText(project->RunParams());
    m_folder->setText(project->RunPath());
    if (exec() != QDialog::Accepted)
        return true;
    // Taken as typed, untrimmed, though findDir trims the folder when it picks its start.
    project->SetRunParams(m_params->text());
    project->SetRunPath(m_folder->text());
    QString error;
    // The new values stay on the project object even when the save fails.
    if (!project->Save(&error)) {
        m_prompt.ShowError(error);
        return false;
    }
    return true;
}

} // namespace vorn

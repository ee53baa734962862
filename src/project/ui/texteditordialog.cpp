/*
 * Edits a text over several lines in a plain text box seeded by the constructor. Open replaces the
 * text with a file read through ReadTextFile and converted to LF line ends, and Save writes the
 * box as UTF-8. A label counts the lines on every change. The caller reads the result through
 * Text() after exec() accepts.
 */
#include "project/ui/texteditordialog.h"

#include "core/text.h"
#include "core/userprompt.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace vorn {

TTextEditorDialog::TTextEditorDialog(const QString &text, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("Editor"));
    resize(520, 360);
    m_count = new QLabel(this);
    m_status = new QLabel(this);
    m_status->setWordWrap(true);
    m_status->hide();
    m_memo = new QPlainTextEdit(this);
    m_memo->setPlainText(text);
    // No wrapping, so each block is one line of the text and the count matches what is shown.
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto *hint = new QLabel(tr("Tecle ENTER para obter uma nova linha, Ctrl+Tab para alternar o foco."), this);
    auto *open = new QPushButton(tr("&Abrir"), this);
    auto *save = new QPushButton(tr("&Salvar"), this);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("&Ok"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("Cancelar"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(open, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, tr("Abrir"), QString(),
                                                          tr("Arquivos de texto (*.txt);;Todos os arquivos (*)"));
        if (!file.isEmpty())
            Load(file);
    });
    connect(save, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getSaveFileName(this, tr("Salvar"), QString(),
                                                          tr("Arquivos de texto (*.txt);;Todos os arquivos (*)"));
        if (!file.isEmpty() && SaveTo(file))
            showStatus(tr("Arquivo texto \"%1\" salvo com sucesso!").arg(file), false);
    });
    auto update = [this] {
        const QString all = m_memo->toPlainText();
        // An empty box still holds one block, so empty text is counted as no lines.
        m_count->setText(LineCountText(all.isEmpty() ? 0 : m_memo->blockCount()));
    };
    connect(m_memo, &QPlainTextEdit::textChanged, this, update);
    // Called once so the label is right before the first edit.
    update();

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(open);
    bottom->addWidget(save);
    bottom->addStretch();
    bottom->addWidget(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_count);
    layout->addWidget(m_memo, 1);
    layout->addWidget(m_status);
    layout->addWidget(hint);
    layout->addLayout(bottom);
    m_memo->setFocus();
}

void TTextEditorDialog::showStatus(const QString &text, bool failed)
{
    m_status->setText(text);
    // Failures show in red; a success clears the style left by an earlier failure.
    m_status->setStyleSheet(failed ? QStringLiteral("color: #a00000;") : QString());
    m_status->show();
}

QString TTextEditorDialog::LineCountText(int lines)
{
    if (lines <= 0)
        return tr("Nenhuma Linha");
    return lines == 1 ? tr("1 Linha") : tr("%1 Linhas").arg(lines);
}

QString TTextEditorDialog::Text() const
{
    // Tabs are converted only here; SaveTo writes the box as it is, tabs included.
    return m_memo->toPlainText().replace(u'\t', QStringLiteral("   "));
}

void TTextEditorDialog::Load(const QString &fileName)
{
    DecodedText text;
    // On a failed read the box keeps its text and only the status reports the file.
    if (!ReadTextFile(fileName, text)) {
        showStatus(tr("Não foi possível ler o arquivo %1").arg(fileName), true);
        return;
    }
    m_memo->setPlainText(NormalizeLineEnds(text.text, LineEnd::Lf));
    // A successful load hides any earlier message.
    m_status->hide();
}

bool TTextEditorDialog::SaveTo(const QString &fileName)
{
    // QSaveFile replaces the target only on commit, so a failed or short write leaves the existing
    // file as it was; the error text comes from the save file.
    QSaveFile out(fileName);
    const QByteArray bytes = m_memo->toPlainText().toUtf8();
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        showStatus(tr("Não foi possível gravar o arquivo %1: %2").arg(fileName, out.errorString()), true);
        return false;
    }
    return true;
}

} // namespace vorn

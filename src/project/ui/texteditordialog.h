#pragma once
// "Editor": a property's text edited over several lines, loaded from or
// saved to a text file.

#include <QDialog>

class QLabel;
class QPlainTextEdit;

namespace vorn {

class TTextEditorDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TTextEditorDialog(const QString &text, QWidget *parent = nullptr);

    QPlainTextEdit *Memo() const { return m_memo; }
    QLabel *LineCount() const { return m_count; }
    // What the last Open or Save did (a failure in red), under the text.
    QLabel *Status() const { return m_status; }
    // The text as accepted: every tab three blanks.
    QString Text() const;
    // "Nenhuma Linha", "1 Linha", "n Linhas".
    static QString LineCountText(int lines);

    void Load(const QString &fileName);
    bool SaveTo(const QString &fileName);

private:
    QPlainTextEdit *m_memo = nullptr;
    QLabel *m_count = nullptr;
    QLabel *m_status = nullptr;
    void showStatus(const QString &text, bool failed);
};

} // namespace vorn

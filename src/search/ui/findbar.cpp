/*
 * An incremental find bar for one editor, hidden until Open. Typing searches forward from an
 * anchor, which is where the bar was opened or where the last match was found, so each keystroke
 * refines the same match. Enter and Shift+Enter move to the next or previous match, and the case
 * and whole-word toggles run the search again. The result shows in a status label and a reddish
 * input field. Each search is copied into the shared SearchState so that repeat searches continue
 * it. The "..." button closes the bar and hands its text to moreOptions.
 */
#include "search/ui/findbar.h"

#include "search/ui/editorsearch.h"

#include <Qsci/qsciscintilla.h>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace vorn {

TFindBar::TFindBar(QsciScintilla *editor, QWidget *parent) : QWidget(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("FindBar"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    auto *label = new QLabel(tr("Localizar:"), this);
    m_input = new QLineEdit(this);
    m_input->setObjectName(QStringLiteral("FindBarInput"));
    m_input->setPlaceholderText(tr("Texto a localizar"));
    label->setBuddy(m_input);
    // The tool buttons never take the focus, so clicking one leaves typing in the input.
    auto button = [this](const QString &text, const QString &tip, const char *name) {
        auto *b = new QToolButton(this);
        b->setText(text);
        b->setToolTip(tip);
        b->setObjectName(QLatin1String(name));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    m_case = button(QStringLiteral("Aa"), tr("Diferenciar maiúsculas e minúsculas"), "FindBarCase");
    m_case->setCheckable(true);
    m_word = button(QStringLiteral("\"ab\""), tr("Somente palavras inteiras"), "FindBarWord");
    m_word->setCheckable(true);
    auto *previous = button(QStringLiteral("\u2191"), tr("Ocorrência anterior (Shift+Enter)"), "FindBarPrevious");
    auto *next = button(QStringLiteral("\u2193"), tr("Próxima ocorrência (Enter)"), "FindBarNext");
    auto *more = button(QStringLiteral("..."), tr("Todas as opções (a caixa Localizar)"), "FindBarMore");
    auto *close = button(QStringLiteral("\u2715"), tr("Fechar (Esc)"), "FindBarClose");
    m_status = new QLabel(this);
    row->addWidget(label);
    row->addWidget(m_input, 1);
    for (QWidget *w : {static_cast<QWidget *>(m_case), static_cast<QWidget *>(m_word), static_cast<QWidget *>(previous),
                       static_cast<QWidget *>(next), static_cast<QWidget *>(m_status), static_cast<QWidget *>(more),
                       static_cast<QWidget *>(close)})
        row->addWidget(w);
    // Editing the text or flipping a toggle runs the search again from the anchor.
    connect(m_input, &QLineEdit::textChanged, this, &TFindBar::incremental);
    connect(m_case, &QToolButton::toggled, this, &TFindBar::incremental);
    connect(m_word, &QToolButton::toggled, this, &TFindBar::incremental);
    connect(previous, &QToolButton::clicked, this, [this] { FindNext(true); });
    connect(next, &QToolButton::clicked, this, [this] { FindNext(false); });
    connect(close, &QToolButton::clicked, this, &TFindBar::Close);
    // The bar is closed and the focus returned to the editor before moreOptions, which may be
    // empty, is given the text.
    connect(more, &QToolButton::clicked, this, [this] {
        const QString text = m_input->text();
        Close();
        if (moreOptions)
            moreOptions(text);
    });
    // The filter takes Esc and Enter from the input before the line edit handles them.
    m_input->installEventFilter(this);
    hide();
}

void TFindBar::Open(const QString &text)
{
    // From the start of a selection: typing its text finds it where it is.
    m_anchor = int(m_editor->hasSelectedText() ? m_editor->SendScintilla(QsciScintilla::SCI_GETSELECTIONSTART)
                                                : m_editor->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS));
    show();
    // Text containing a line break is not put in the field. Signals are blocked so setText does
    // not search on its own; a single search runs below, also when the field kept earlier text.
    if (!text.isEmpty() && !text.contains(u'\n')) {
        m_input->blockSignals(true);
        m_input->setText(text);
        m_input->blockSignals(false);
    }
    m_input->setFocus(Qt::ShortcutFocusReason);
    m_input->selectAll();
    if (!m_input->text().isEmpty())
        incremental();
}

void TFindBar::Close()
{
    hide();
    m_editor->setFocus(Qt::ShortcutFocusReason);
}

// Converts the editor position to a line and index and calls findFirst without a regular
// expression, wrapping around the document and selecting the match. Empty text finds nothing.
bool TFindBar::findFrom(int position, bool forward)
{
    const QString text = m_input->text();
    if (text.isEmpty())
        return false;
    int line = 0, index = 0;
    m_editor->lineIndexFromPosition(position, &line, &index);
    return m_editor->findFirst(text, false, m_case->isChecked(), m_word->isChecked(), true, forward, line, index, true);
}

void TFindBar::incremental()
{
    if (!isVisible())
        return;
    // With the field emptied, the caret goes back to the anchor and the not-found look is cleared.
    if (m_input->text().isEmpty()) {
        int line = 0, index = 0;
        m_editor->lineIndexFromPosition(m_anchor, &line, &index);
        m_editor->setCursorPosition(line, index);
        m_status->clear();
        m_found = false;
        m_input->setStyleSheet(QString());
        return;
    }
    showFound(findFrom(m_anchor, true));
    remember();
}

bool TFindBar::FindNext(bool backwards)
{
    if (m_input->text().isEmpty())
        return false;
    // Next searches forward from the selection's end and previous backward from its start, so the
    // current match is not found again. A hit moves the anchor, so later typing refines the new
    // match.
    const int start = int(m_editor->SendScintilla(QsciScintilla::SCI_GETSELECTIONSTART));
    const int end = int(m_editor->SendScintilla(QsciScintilla::SCI_GETSELECTIONEND));
    const bool found = findFrom(backwards ? start : end, !backwards);
    showFound(found);
    if (found)
        m_anchor = int(m_editor->SendScintilla(QsciScintilla::SCI_GETSELECTIONSTART));
    remember();
    return found;
}

void TFindBar::showFound(bool found)
{
    m_found = found;
    m_status->setText(found ? QString() : tr("Não encontrado"));
    // A reddish field says so too, as it is typed.
    m_input->setStyleSheet(found ? QString() : QStringLiteral("QLineEdit { background: #f6c8c8; }"));
    // On a miss the caret goes back to the anchor rather than staying where the last match was.
    if (!found) {
        int line = 0, index = 0;
        m_editor->lineIndexFromPosition(m_anchor, &line, &index);
        m_editor->setCursorPosition(line, index);
    }
}

void TFindBar::remember()
{
    // F3 and Shift+F3 go on with what the bar found.
    TSearchState &state = SearchState();
    state.SearchText = m_input->text();
    state.SearchCaseSensitive = m_case->isChecked();
    state.SearchWholeWords = m_word->isChecked();
    // The bar has no regular-expression or selection-only option, so both are cleared for the
    // repeat search.
    state.SearchRegex = false;
    state.SearchSelectionOnly = false;
    state.ContinueFromCaret = true; // on from where the bar left the caret
}

bool TFindBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_input && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape) {
            Close();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Shift held with Enter searches backwards.
            FindNext(key->modifiers() & Qt::ShiftModifier);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vorn

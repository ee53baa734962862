#include "search/ui/editorsearch.h"

#include "core/privateprofile.h"
#include "core/userprompt.h"

#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace vorn {

namespace {

constexpr int kHistoryKept = 51;

QStringList readHistory(const PrivateProfile &settings, const QString &section)
{
    QStringList items;
    for (const QString &key : settings.Keys(section)) {
        const QString value = settings.ReadString(section, key);
        if (!value.isEmpty() && !items.contains(value))
            items << value;
    }
    return items;
}

// The section rewritten whole: no key of a longer earlier list stays behind.
void writeHistory(PrivateProfile &settings, const QString &section, const QStringList &items)
{
    settings.EraseSection(section);
    for (int i = 0; i < std::min<int>(kHistoryKept, int(items.size())); ++i)
        settings.WriteString(section, QString::number(i), items.at(i));
}

QStringList itemsOf(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

void toTop(QComboBox *box)
{
    const QString text = box->currentText();
    if (text.isEmpty())
        return;
    const int at = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (at >= 0)
        box->removeItem(at);
    box->insertItem(0, text);
    box->setCurrentIndex(0);
}

// The word at the caret, as the editor sees it.
QString wordAtCaret(QsciScintilla *editor)
{
    const long pos = editor->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
    const long start = editor->SendScintilla(QsciScintilla::SCI_WORDSTARTPOSITION, pos, true);
    const long end = editor->SendScintilla(QsciScintilla::SCI_WORDENDPOSITION, pos, true);
    if (end <= start)
        return QString();
    return QString::fromUtf8(editor->bytes(int(start), int(end)).chopped(1));
}

} // namespace

TSearchState &SearchState()
{
    static TSearchState state;
    return state;
}

TTextSearchDialog::TTextSearchDialog(bool replace, const QString &settingsFile, QWidget *parent)
    : QDialog(parent), m_isReplace(replace), m_settingsFile(settingsFile)
{
    setObjectName(replace ? QStringLiteral("TextReplaceDialog") : QStringLiteral("TextSearchDialog"));
    setWindowTitle(replace ? tr("Substituir Texto") : tr("Localizar"));
    SearchState().SearchFromCaret = true;
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(QStringLiteral("<b style='font-size:16px'>%1</b>").arg(windowTitle()), this);
    heading->setAutoFillBackground(true);
    QPalette white = heading->palette();
    white.setColor(QPalette::Window, Qt::white);
    heading->setPalette(white);
    heading->setMargin(6);
    layout->addWidget(heading);
    auto *form = new QFormLayout;
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::TypeWriter);
    m_search = new QComboBox(this);
    m_search->setObjectName(QStringLiteral("cbSearchText"));
    m_search->setEditable(true);
    m_search->setFont(fixed);
    m_search->setInsertPolicy(QComboBox::NoInsert);
    form->addRow(tr("Procurar &Por:"), m_search);
    const PrivateProfile settings(settingsFile);
    m_search->addItems(readHistory(settings, QStringLiteral("FindTextMRUitems")));
    if (replace) {
        m_replace = new QComboBox(this);
        m_replace->setObjectName(QStringLiteral("cbReplaceText"));
        m_replace->setEditable(true);
        m_replace->setFont(fixed);
        m_replace->setInsertPolicy(QComboBox::NoInsert);
        // The stored list, with this run's entries first.
        QStringList items = SearchState().ReplaceTextHistory.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        for (const QString &stored : readHistory(settings, QStringLiteral("ReplaceTextMRUitems")))
            if (!items.contains(stored))
                items << stored;
        m_replace->addItems(items);
        form->addRow(tr("&Substituir por:"), m_replace);
    }
    layout->addLayout(form);
    auto *options = new QGroupBox(tr("Opções de pesquisa"), this);
    auto *o = new QVBoxLayout(options);
    m_case = new QCheckBox(tr("&Diferenciar Maiusc/Minusc."), options);
    m_words = new QCheckBox(tr("Apenas palavras &inteiras"), options);
    m_fromCursor = new QCheckBox(tr("Procurar a partir da posição atual do &cursor"), options);
    m_selected = new QCheckBox(tr("Texto &selecionado apenas"), options);
    m_regex = new QCheckBox(tr("Usar expressão &Regular"), options);
    for (QCheckBox *b : {m_case, m_words, m_fromCursor, m_selected, m_regex})
        o->addWidget(b);
    auto *direction = new QGroupBox(tr("Localizar Texto"), this);
    auto *d = new QVBoxLayout(direction);
    m_down = new QRadioButton(tr("Texto a&baixo"), direction);
    m_up = new QRadioButton(tr("Texto aci&ma"), direction);
    d->addWidget(m_down);
    d->addWidget(m_up);
    auto *row = new QHBoxLayout;
    row->addWidget(options);
    row->addWidget(direction);
    layout->addLayout(row);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(replace ? tr("S&ubstituir!") : tr("&Localize!"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    buttons->addButton(tr("Cancelar"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        toTop(m_search);
        if (m_replace)
            toTop(m_replace);
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    const TSearchState &s = SearchState();
    (s.SearchBackwards ? m_up : m_down)->setChecked(true);
    m_case->setChecked(s.SearchCaseSensitive);
    m_fromCursor->setChecked(s.SearchFromCaret);
    m_selected->setChecked(s.SearchSelectionOnly);
    m_words->setChecked(s.SearchWholeWords);
    m_regex->setChecked(s.SearchRegex);
}

TTextSearchDialog::~TTextSearchDialog() { writeHistory(); }

void TTextSearchDialog::writeHistory()
{
    PrivateProfile settings(m_settingsFile);
    vorn::writeHistory(settings, QStringLiteral("FindTextMRUitems"), itemsOf(m_search));
    if (m_replace)
        vorn::writeHistory(settings, QStringLiteral("ReplaceTextMRUitems"), itemsOf(m_replace));
    settings.Save();
}

void TTextSearchDialog::Store()
{
    TSearchState &s = SearchState();
    s.SearchBackwards = m_up->isChecked();
    s.SearchCaseSensitive = m_case->isChecked();
    s.SearchFromCaret = m_fromCursor->isChecked();
    s.SearchSelectionOnly = m_selected->isChecked();
    s.SearchWholeWords = m_words->isChecked();
    s.SearchRegex = m_regex->isChecked();
    s.SearchText = m_search->currentText();
    s.SearchTextHistory = itemsOf(m_search).mid(0, 10).join(QStringLiteral("\r\n"));
    if (m_replace) {
        s.ReplaceText = m_replace->currentText();
        s.ReplaceTextHistory = itemsOf(m_replace).mid(0, 10).join(QStringLiteral("\r\n"));
    }
    s.ContinueFromCaret = s.SearchFromCaret;
}

TConfirmReplaceDialog::TConfirmReplaceDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ConfirmReplaceDialog"));
    setWindowTitle(tr("Confirmar Substituição"));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    top->addWidget(icon);
    m_question = new QLabel(this);
    m_question->setObjectName(QStringLiteral("lblConfirmation"));
    m_question->setWordWrap(true);
    top->addWidget(m_question, 1);
    layout->addLayout(top);
    auto *buttons = new QHBoxLayout;
    const std::pair<const char *, TReplaceAnswer> choices[] = {{"&Sim", TReplaceAnswer::Replace},
                                                               {"&Não", TReplaceAnswer::Skip},
                                                               {"Cancelar", TReplaceAnswer::Cancel},
                                                               {"Sim para &Todos", TReplaceAnswer::ReplaceAll}};
    for (const auto &[caption, answer] : choices) {
        auto *button = new QPushButton(tr(caption), this);
        const TReplaceAnswer a = answer;
        connect(button, &QPushButton::clicked, this, [this, a] {
            m_answer = a;
            accept();
        });
        button->setDefault(a == TReplaceAnswer::Replace);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    resize(360, 110);
}

void TConfirmReplaceDialog::PrepareShow(const QRect &rect, int x, int topY, int bottomY, const QString &searchText)
{
    m_question->setText(tr("Deseja substibuir esta ocorrência de \"%1\"?").arg(searchText));
    const int w = rect.width(), h = rect.height();
    if (width() >= w)
        x = rect.left() - (width() - w) / 2;
    else if (x + width() > rect.right())
        x = rect.right() - width();
    const int y = bottomY > rect.top() + int(std::lround(h * 2.0 / 3.0)) ? topY - height() - 4 : bottomY + 4;
    move(x, y);
}

TReplaceAnswer TConfirmReplaceDialog::Ask()
{
    m_answer = TReplaceAnswer::Cancel;
    exec();
    return m_answer;
}

bool SearchAgain(QsciScintilla *editor, bool replace, bool backwards, bool fromDialog, const TConfirm &confirmIn)
{
    TSearchState &s = SearchState();
    if (!fromDialog && editor->hasSelectedText()) {
        // F3 on a selection: that text, searched from right after the selection's end.
        s.SearchText = editor->selectedText();
        const long start = editor->SendScintilla(QsciScintilla::SCI_GETSELECTIONSTART);
        const long end = editor->SendScintilla(QsciScintilla::SCI_GETSELECTIONEND);
        editor->SendScintilla(QsciScintilla::SCI_SETEMPTYSELECTION, backwards ? start : end);
        s.ContinueFromCaret = true;
        s.SearchCaseSensitive = s.SearchSelectionOnly = s.SearchWholeWords = s.SearchRegex = false;
    }
    const QByteArray pattern = s.SearchText.toUtf8();
    const QByteArray replacement = s.ReplaceText.toUtf8();
    int flags = 0;
    if (s.SearchCaseSensitive)
        flags |= QsciScintilla::SCFIND_MATCHCASE;
    if (s.SearchWholeWords)
        flags |= QsciScintilla::SCFIND_WHOLEWORD;
    if (s.SearchRegex)
        flags |= QsciScintilla::SCFIND_REGEXP | QsciScintilla::SCFIND_CXX11REGEX;
    editor->SendScintilla(QsciScintilla::SCI_SETSEARCHFLAGS, flags);
    const long length = editor->SendScintilla(QsciScintilla::SCI_GETLENGTH);
    long rangeStart = 0, rangeEnd = length;
    if (s.SearchSelectionOnly && editor->hasSelectedText()) {
        rangeStart = editor->SendScintilla(QsciScintilla::SCI_GETSELECTIONSTART);
        rangeEnd = editor->SendScintilla(QsciScintilla::SCI_GETSELECTIONEND);
    }
    const long caret = editor->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
    long from = backwards ? rangeEnd : rangeStart;
    if (s.ContinueFromCaret && !s.SearchSelectionOnly)
        from = caret;
    auto searchFrom = [&](long position, long limit) {
        editor->SendScintilla(QsciScintilla::SCI_SETTARGETSTART, position);
        editor->SendScintilla(QsciScintilla::SCI_SETTARGETEND, limit);
        return editor->SendScintilla(QsciScintilla::SCI_SEARCHINTARGET, pattern.size(), pattern.constData());
    };
    bool found = false;
    if (!replace) {
        const long at = backwards ? searchFrom(from, rangeStart) : searchFrom(from, rangeEnd);
        if (at >= 0) {
            found = true;
            const long end = editor->SendScintilla(QsciScintilla::SCI_GETTARGETEND);
            editor->SendScintilla(QsciScintilla::SCI_SETSEL, at, end);
            editor->SendScintilla(QsciScintilla::SCI_SCROLLCARET);
        }
    } else {
        // One undo step for the whole run; each replacement is skipped past,
        // and an empty match moves on by one character.
        std::unique_ptr<TConfirmReplaceDialog> box;
        const TConfirm confirm = confirmIn ? confirmIn : TConfirm([&](const QString &matched, int line, int column) {
            if (!box)
                box = std::make_unique<TConfirmReplaceDialog>(editor->window());
            const long pos = editor->positionFromLineIndex(line, column);
            const QPoint point = editor->viewport()->mapToGlobal(
                QPoint(int(editor->SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0, pos)),
                       int(editor->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0, pos))));
            const int lineHeight = int(editor->SendScintilla(QsciScintilla::SCI_TEXTHEIGHT, line));
            const QRect rect(editor->mapToGlobal(QPoint(0, 0)), editor->size());
            box->PrepareShow(rect, point.x(), point.y(), point.y() + lineHeight, matched);
            return box->Ask();
        });
        bool all = false;
        long position = from;
        long end = rangeEnd;
        long lastStart = -1, lastEnd = -1;
        editor->beginUndoAction();
        for (;;) {
            const long at = searchFrom(position, end);
            if (at < 0)
                break;
            found = true;
            const long matchEnd = editor->SendScintilla(QsciScintilla::SCI_GETTARGETEND);
            const QByteArray matched = editor->bytes(int(at), int(matchEnd)).chopped(1);
            TReplaceAnswer answer = TReplaceAnswer::Replace;
            if (!all) {
                // Nothing to ask when the occurrence already reads as its replacement.
                if (!s.SearchRegex && matched == replacement)
                    answer = TReplaceAnswer::Skip;
                else {
                    // Show the occurrence the question is about.
                    editor->SendScintilla(QsciScintilla::SCI_SETSEL, at, matchEnd);
                    editor->SendScintilla(QsciScintilla::SCI_SCROLLCARET);
                    int line = 0, index = 0;
                    editor->lineIndexFromPosition(int(at), &line, &index);
                    answer = confirm(QString::fromUtf8(matched), line, index);
                }
            }
            if (answer == TReplaceAnswer::Cancel)
                break;
            if (answer == TReplaceAnswer::ReplaceAll)
                all = true;
            long next = matchEnd;
            if (answer != TReplaceAnswer::Skip) {
                editor->SendScintilla(QsciScintilla::SCI_SETTARGETSTART, at);
                editor->SendScintilla(QsciScintilla::SCI_SETTARGETEND, matchEnd);
                const long written = editor->SendScintilla(s.SearchRegex ? QsciScintilla::SCI_REPLACETARGETRE
                                                                         : QsciScintilla::SCI_REPLACETARGET,
                                                           replacement.size(), replacement.constData());
                end += written - (matchEnd - at);
                next = at + written;
            }
            lastStart = at;
            lastEnd = next;
            if (matchEnd == at) // an empty match: on by one character
                next = editor->SendScintilla(QsciScintilla::SCI_POSITIONAFTER, next);
            if (next >= end && matchEnd == at && next == at)
                break;
            position = next;
            if (position > end)
                break;
        }
        editor->endUndoAction();
        if (lastStart >= 0) { // the caret stays on the last occurrence handled
            editor->SendScintilla(QsciScintilla::SCI_SETSEL, lastStart, lastEnd);
            editor->SendScintilla(QsciScintilla::SCI_SCROLLCARET);
        }
    }
    if (!found) {
        QApplication::beep();
        UserPrompt().Message(QStringLiteral("Texto não encontrado:\"%1\"").arg(s.SearchText), QStringLiteral("Não localizado!"),
                             PromptIcon::Information, PromptButtons::Ok, PromptResult::Ok);
    }
    return found;
}

bool ShowSearchDialog(QsciScintilla *editor, bool replace, bool findFromBeginDoc, const QString &settingsFile,
                      const TConfirm &confirm, const std::function<void(TTextSearchDialog &)> &shown)
{
    TTextSearchDialog dialog(replace, settingsFile, editor->window());
    // The text: a one-line selection's first 80 characters, else the word at the caret.
    int l1 = 0, i1 = 0, l2 = 0, i2 = 0;
    editor->getSelection(&l1, &i1, &l2, &i2);
    const QString preset = editor->hasSelectedText() && l1 == l2 ? editor->selectedText().left(80) : wordAtCaret(editor);
    dialog.SearchText()->setCurrentText(preset);
    dialog.FromCursor()->setChecked(findFromBeginDoc);
    if (replace)
        dialog.ReplaceText()->setCurrentText(SearchState().ReplaceText);
    if (shown)
        QMetaObject::invokeMethod(&dialog, [&] { shown(dialog); }, Qt::QueuedConnection);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.Store();
    if (!SearchState().SearchText.isEmpty()) {
        SearchAgain(editor, replace, SearchState().SearchBackwards, true, confirm);
        SearchState().ContinueFromCaret = true;
    }
    return true;
}

} // namespace vorn

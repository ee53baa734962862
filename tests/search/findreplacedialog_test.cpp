// The find and replace dialog and the replace question every text view
// shares, driven as the user does (offscreen), with a look that offers all.
#include "search/ui/confirmreplacedialog.h"
#include "search/ui/findreplacedialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <functional>

using namespace vorn;

namespace {

// Every option in one fixed order, used both to build the look and to check each box against every
// other.
const TFindOption kAllOptions[] = {TFindOption::CaseSensitive, TFindOption::WholeWords, TFindOption::FromCaret,
                                   TFindOption::SelectionOnly, TFindOption::Regex,      TFindOption::Prompt};

// Each option gets a numbered label from "opção 1" to "opção 6", so every box has its own text.
// With replaceAll false, replaceAllText stays unset, and WhatEachModeShows expects that to leave
// no visible All button.
TFindDialogLook LookWithAll(bool histories, bool replaceAll = true)
{
    TFindDialogLook look;
    look.find = {QStringLiteral("findMode"), QStringLiteral("procurar"), QStringLiteral("&ok")};
    look.replace = {QStringLiteral("replaceMode"), QStringLiteral("trocar"), QStringLiteral("&trocar um")};
    look.textLabel = QStringLiteral("&texto");
    look.replacementLabel = QStringLiteral("&por");
    look.histories = histories;
    int n = 0;
    for (TFindOption option : kAllOptions)
        look.options.emplace_back(option, QStringLiteral("opção %1").arg(++n));
    if (replaceAll)
        look.replaceAllText = QStringLiteral("&todos");
    return look;
}

// Runs the dialog; `act` works it once it is up.
TFindReplaceDialog::Closed RunWith(TFindReplaceDialog &dialog, bool replace, TFindFields &fields,
                                   const std::function<void()> &act)
{
    // Queued, so act runs only once Run has started its event loop with the dialog up. act must
    // close the dialog itself, or Run never returns.
    QMetaObject::invokeMethod(&dialog, act, Qt::QueuedConnection);
    return dialog.Run(replace, fields);
}

// "Cancelar" does not come from the look, so the dialog supplies that caption. Returns null when
// no button carries it.
QPushButton *CancelButton(const TFindReplaceDialog &dialog)
{
    for (QPushButton *button : dialog.findChildren<QPushButton *>())
        if (button->text() == QStringLiteral("Cancelar"))
            return button;
    return nullptr;
}

} // namespace

// Each mode shows its own caption and button; the replacement, the prompt
// and "all" are there only when replacing (and "all" only when offered).
TEST(FindReplaceDialog, WhatEachModeShows)
{
    struct Case
    {
        bool replace;
        bool replaceAll;
        const char *objectName, *caption, *ok;
        bool allShown;
    };
    // The third case shows that replacing without an "all" text shows no All button.
    const Case cases[] = {
        {false, true, "findMode", "procurar", "&ok", false},
        {true, true, "replaceMode", "trocar", "&trocar um", true},
        {true, false, "replaceMode", "trocar", "&trocar um", false},
    };
    for (const Case &c : cases) {
        TFindReplaceDialog dialog(LookWithAll(false, c.replaceAll));
        TFindFields fields;
        // checked proves that act ran, and with it the expectations inside it.
        bool checked = false;
        RunWith(dialog, c.replace, fields, [&] {
            checked = true;
            const std::string at = std::string(c.caption) + (c.replaceAll ? " with all" : "");
            EXPECT_EQ(dialog.objectName(), QString::fromLatin1(c.objectName)) << at;
            EXPECT_EQ(dialog.windowTitle(), QString::fromLatin1(c.caption)) << at;
            EXPECT_EQ(dialog.OkButton()->text(), QString::fromLatin1(c.ok)) << at;
            EXPECT_EQ(dialog.Replacement()->isVisible(), c.replace) << at;
            EXPECT_EQ(dialog.Option(TFindOption::Prompt)->isVisible(), c.replace) << at;
            for (TFindOption option : {TFindOption::CaseSensitive, TFindOption::WholeWords, TFindOption::FromCaret,
                                       TFindOption::SelectionOnly, TFindOption::Regex})
                EXPECT_TRUE(dialog.Option(option)->isVisible()) << at << " option " << int(option);
            // AllButton may be null when the look offers no "all", hence the check before
            // isVisible.
            EXPECT_EQ(dialog.AllButton() && dialog.AllButton()->isVisible(), c.allShown) << at;
            // Focus starts in the text field in every mode.
            EXPECT_EQ(dialog.focusWidget(), dialog.Text()) << at;
            dialog.Close(TFindReplaceDialog::Closed::Cancel);
        });
        EXPECT_TRUE(checked);
    }
    // What a look leaves out is not there at all.
    TFindDialogLook few = LookWithAll(false);
    // Only one option is left, so only its box should exist.
    few.options = {{TFindOption::WholeWords, QStringLiteral("inteiras")}};
    TFindReplaceDialog dialog(few);
    EXPECT_NE(dialog.Option(TFindOption::WholeWords), nullptr);
    for (TFindOption option : {TFindOption::CaseSensitive, TFindOption::FromCaret, TFindOption::Prompt})
        EXPECT_EQ(dialog.Option(option), nullptr) << int(option);
    // One checkbox in all: options the look leaves out get no widget, hidden or otherwise.
    EXPECT_EQ(dialog.findChildren<QCheckBox *>().size(), 1);
    // Without histories there is no combo box, so TextHistory is null.
    EXPECT_EQ(dialog.TextHistory(), nullptr);
}

// The button that closes the dialog says what to do; only a confirmation
// hands the choices back.
TEST(FindReplaceDialog, HowItClosesAndWhatComesBack)
{
    // Escape stands for QDialog::reject, which the Escape key triggers.
    enum Press { Ok, All, Cancel, Escape };
    struct Case
    {
        bool replace;
        Press press;
        TFindReplaceDialog::Closed closed;
    };
    const Case cases[] = {
        {false, Ok, TFindReplaceDialog::Closed::Find},
        {false, Cancel, TFindReplaceDialog::Closed::Cancel},
        {false, Escape, TFindReplaceDialog::Closed::Cancel},
        {true, Ok, TFindReplaceDialog::Closed::ReplaceOne},
        {true, All, TFindReplaceDialog::Closed::ReplaceAll},
        {true, Cancel, TFindReplaceDialog::Closed::Cancel},
    };
    for (const Case &c : cases) {
        TFindReplaceDialog dialog(LookWithAll(false));
        TFindFields fields;
        // fields holds the values from before the run, and act changes every one of them, so
        // comparing afterwards shows whether the dialog wrote back.
        fields.text = QStringLiteral("antes");
        fields.replacement = QStringLiteral("era");
        const auto closed = RunWith(dialog, c.replace, fields, [&] {
            dialog.Text()->setText(QStringLiteral("depois"));
            dialog.Replacement()->setText(QStringLiteral("será"));
            dialog.Backwards()->setChecked(true);
            dialog.Option(TFindOption::Prompt)->setChecked(true);
            switch (c.press) {
            case Ok: dialog.OkButton()->click(); break;
            case All: dialog.AllButton()->click(); break;
            case Cancel: CancelButton(dialog)->click(); break;
            case Escape: dialog.reject(); break;
            }
        });
        const std::string at = std::to_string(c.replace) + "/" + std::to_string(int(c.press));
        EXPECT_EQ(closed, c.closed) << at;
        // Every close except Cancel counts as confirmed and copies the boxes into fields. A cancel
        // leaves them as passed in, so backwards and prompt stay false.
        const bool confirmed = c.closed != TFindReplaceDialog::Closed::Cancel;
        EXPECT_EQ(fields.text, confirmed ? QStringLiteral("depois") : QStringLiteral("antes")) << at;
        EXPECT_EQ(fields.backwards, confirmed) << at;
        EXPECT_EQ(fields.prompt, confirmed) << at;
        // The replacement is compared only when replacing; in find mode the test asserts nothing
        // about it.
        if (c.replace) {
            EXPECT_EQ(fields.replacement, confirmed ? QStringLiteral("será") : QStringLiteral("era")) << at;
        }
    }
}

// Each box stands for its own field, both ways, and the direction too.
TEST(FindReplaceDialog, EachBoxIsItsOwnField)
{
    // Pairs each option with the TFindFields member it should show and fill, through member
    // pointers.
    const std::pair<TFindOption, bool TFindFields::*> fieldOf[] = {
        {TFindOption::CaseSensitive, &TFindFields::caseSensitive}, {TFindOption::WholeWords, &TFindFields::wholeWords},
        {TFindOption::FromCaret, &TFindFields::fromCaret},         {TFindOption::SelectionOnly, &TFindFields::selectionOnly},
        {TFindOption::Regex, &TFindFields::regex},                 {TFindOption::Prompt, &TFindFields::prompt},
    };
    for (const auto &[option, field] : fieldOf) {
        TFindReplaceDialog dialog(LookWithAll(false));
        TFindFields fields;
        // Only this one field is set; the others keep their defaults, which the check below
        // expects to be false.
        fields.*field = true;
        RunWith(dialog, true, fields, [&] {
            for (TFindOption other : kAllOptions)
                EXPECT_EQ(dialog.Option(other)->isChecked(), other == option) << int(option) << " shown as " << int(other);
            // fields.backwards keeps its default, so the Forwards button is the one checked.
            EXPECT_TRUE(dialog.Forwards()->isChecked());
            // Turned over: this box off, every other on, backwards.
            for (TFindOption other : kAllOptions)
                dialog.Option(other)->setChecked(other != option);
            dialog.Backwards()->setChecked(true);
            dialog.OkButton()->click();
        });
        for (const auto &[other, otherField] : fieldOf)
            EXPECT_EQ(fields.*otherField, other != option) << int(option) << " read as " << int(other);
        EXPECT_TRUE(fields.backwards);
    }
}

// With histories the texts are lists: the chosen text goes on top (an equal
// entry below goes, another letter case stays); the replacement list is
// left alone when only finding.
TEST(FindReplaceDialog, HistoryListsPutTheChosenTextOnTop)
{
    for (const bool replace : {false, true}) {
        TFindReplaceDialog dialog(LookWithAll(true));
        // "Dois" and "dois" differ only in letter case.
        dialog.TextHistory()->addItems({QStringLiteral("um"), QStringLiteral("Dois"), QStringLiteral("dois")});
        dialog.ReplacementHistory()->addItems({QStringLiteral("x"), QStringLiteral("y")});
        TFindFields fields;
        fields.text = QStringLiteral("dois");
        fields.replacement = QStringLiteral("y");
        RunWith(dialog, replace, fields, [&] {
            // The combo's line edit is the very widget Text returns, so the typed text and the
            // history share one field.
            EXPECT_EQ(dialog.TextHistory()->lineEdit(), dialog.Text());
            dialog.OkButton()->click();
        });
        QStringList texts, replacements;
        for (int i = 0; i < dialog.TextHistory()->count(); ++i)
            texts << dialog.TextHistory()->itemText(i);
        for (int i = 0; i < dialog.ReplacementHistory()->count(); ++i)
            replacements << dialog.ReplacementHistory()->itemText(i);
        // "dois" moves to the top and its old entry goes, while "Dois" stays because case counts:
        // um, Dois, dois becomes dois, um, Dois.
        EXPECT_EQ(texts, (QStringList{"dois", "um", "Dois"})) << replace;
        // Replacing moves "y" to the top of the replacement list; finding leaves x, y untouched.
        const QStringList kept = replace ? QStringList{"y", "x"} : QStringList{"x", "y"};
        EXPECT_EQ(replacements, kept) << replace;
        EXPECT_EQ(fields.text, QStringLiteral("dois"));
    }
}

// The question's buttons answer as their look says, in its order, the first
// the default; without "all" only replacing this one or stopping are offered.
TEST(ConfirmReplaceDialog, AnswersAndWhatIsOffered)
{
    TConfirmReplaceLook look;
    look.caption = QStringLiteral("trocar?");
    look.size = QSize(300, 100);
    look.question = QStringLiteral("trocar \"%1\"?");
    look.occurrenceLabel = QStringLiteral("isto:");
    look.replacementLabel = QStringLiteral("por:");
    look.answers = {{TReplaceAnswer::Replace, QStringLiteral("&sim")},
                    {TReplaceAnswer::ReplaceAll, QStringLiteral("&todos")},
                    {TReplaceAnswer::Skip, QStringLiteral("&pular")},
                    {TReplaceAnswer::Cancel, QStringLiteral("&parar")}};
    // A fresh box for each answer keeps one run's click from touching the next. Ask returns the
    // answer of the button that was clicked.
    for (const auto &[answer, caption] : look.answers) {
        TConfirmReplaceDialog box(look);
        box.Prepare(QStringLiteral("abc"), QStringLiteral("xyz"));
        EXPECT_EQ(box.Button(answer)->text(), caption);
        // The queued click runs inside Ask's loop. answer is copied into a plain variable because
        // a structured binding cannot be captured directly before C++20.
        QMetaObject::invokeMethod(&box, [&, answer = answer] { box.Button(answer)->click(); }, Qt::QueuedConnection);
        EXPECT_EQ(box.Ask(), answer) << caption.toStdString();
    }
    TConfirmReplaceDialog box(look);
    QStringList order;
    for (QPushButton *button : box.findChildren<QPushButton *>())
        order << button->text();
    // findChildren lists the buttons in the order the look gives them.
    EXPECT_EQ(order, (QStringList{"&sim", "&todos", "&pular", "&parar"}));
    // The first answer in the look is the default button.
    EXPECT_TRUE(box.Button(TReplaceAnswer::Replace)->isDefault());
    // Passing false offers only this occurrence: Skip and ReplaceAll are disabled, while Replace
    // and Cancel stay enabled.
    box.Prepare(QStringLiteral("abc"), QStringLiteral("xyz"), false);
    // %1 in the question takes the occurrence.
    EXPECT_EQ(box.Question()->text(), QStringLiteral("trocar \"abc\"?"));
    QStringList labels;
    for (QLabel *label : box.findChildren<QLabel *>())
        labels << label->text();
    // The occurrence and the replacement each appear as a label's text.
    EXPECT_TRUE(labels.contains(QStringLiteral("abc")) && labels.contains(QStringLiteral("xyz"))) << labels.join(u'|').toStdString();
    EXPECT_TRUE(box.Button(TReplaceAnswer::Replace)->isEnabled());
    EXPECT_TRUE(box.Button(TReplaceAnswer::Cancel)->isEnabled());
    EXPECT_FALSE(box.Button(TReplaceAnswer::Skip)->isEnabled());
    EXPECT_FALSE(box.Button(TReplaceAnswer::ReplaceAll)->isEnabled());
    // Closed without an answer: the run stops.
    QMetaObject::invokeMethod(&box, [&] { box.reject(); }, Qt::QueuedConnection);
    EXPECT_EQ(box.Ask(), TReplaceAnswer::Cancel);
    // A later occurrence offers them again.
    box.Prepare(QStringLiteral("def"));
    EXPECT_TRUE(box.Button(TReplaceAnswer::Skip)->isEnabled());
    EXPECT_TRUE(box.Button(TReplaceAnswer::ReplaceAll)->isEnabled());
}

// The box keeps clear of the occurrence: below it in the view's upper two
// thirds, above it lower down; inside the view's width.
TEST(ConfirmReplaceDialog, PlacedBesideTheOccurrence)
{
    TConfirmReplaceLook look;
    look.question = QStringLiteral("%1?");
    look.answers = {{TReplaceAnswer::Replace, QStringLiteral("&sim")}};
    TConfirmReplaceDialog box(look);
    box.resize(200, 80);
    const QRect view(100, 100, 600, 300); // right() is 699, two thirds down is 300
    struct Case
    {
        int x, top, bottom;
        QPoint at;
    };
    // The first case's top of 120 is above 300, so the box goes 4 pixels below the bottom: 135 + 4
    // = 139. The second case's top of 300 is not above it, so the box goes 4 pixels above the top:
    // 300 − 80 − 4 = 216. In the third case, x 600 plus width 200 passes 699, so x becomes 699 −
    // 200 = 499.
    const Case cases[] = {
        {150, 120, 135, {150, 139}}, // high: below the line
        {150, 300, 315, {150, 216}}, // low: above the line
        {600, 120, 135, {499, 139}}, // would stick out on the right
    };
    for (const Case &c : cases) {
        box.PlaceBeside(view, c.x, c.top, c.bottom);
        EXPECT_EQ(box.pos(), c.at) << c.x << "," << c.top;
    }
    // Wider than the view: centred on it.
    box.PlaceBeside(QRect(100, 100, 150, 300), 120, 120, 135);
    EXPECT_EQ(box.pos(), QPoint(75, 139));
}

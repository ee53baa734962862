// Every find box with a history searches what was typed, in its letter
// case: an earlier entry spelt otherwise must not take its place when the
// user presses Return (the find-in-files text, the replace-in-files boxes,
// the editor's find and replace dialog).
#include "search/ui/findfileswindow.h"
#include "search/ui/findreplacedialog.h"
#include "search/ui/replacefileswindow.h"
#include "support/files.h"
#include "support/scriptedprompt.h"
#include "support/waitfor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

struct Case
{
    QStringList history;
    QString typed;
};

// Earlier entries in another case, the same case, and both.
const Case kCases[] = {
    {{"hb_retc"}, "HB_RETC"},
    {{"nTop", "x"}, "NTOP"},
    {{"Alias"}, "alias"},
    {{"hb_retc"}, "hb_retc"},
    {{"HB_RETC", "hb_retc"}, "hb_retc"},
    {{"HB_RETC", "hb_retc"}, "HB_RETC"},
};

std::string describe(const Case &c) { return QString(c.history.join(u'|') + " <- " + c.typed).toStdString(); }

void type(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

void typeAndReturn(QLineEdit *edit, const QString &text)
{
    type(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

} // namespace

// Find in files: Return in the text box starts the search, and the search
// (case-sensitive) counts the typed spelling only.
TEST(SearchHistoryCase, FindInFilesSearchesTheTypedText)
{
    test::ScriptedPrompt prompt;
    QTemporaryDir dir, home;
    test::WriteFile(dir.filePath("a.prg"), "hb_retc( 1 )\nHB_RETC( 2 )\nhb_retc( 3 )\nnTop := 1\nNTOP := 2\nAlias\nalias\n");
    for (const Case &c : kCases) {
        const QString settings = home.filePath(QStringLiteral("vornstudio.ini"));
        QByteArray ini = "[FindMRUitems]\n";
        for (int i = 0; i < c.history.size(); ++i)
            ini += QByteArray::number(i) + '=' + c.history[i].toUtf8() + '\n';
        test::WriteFile(settings, ini);
        TFindFilesWindow window(settings, prompt);
        window.ShowWith(QString());
        window.Folder()->setCurrentText(dir.path());
        window.CaseSensitive()->setChecked(true);
        bool done = false;
        QObject::connect(&window, &TFindFilesWindow::searchFinished, [&] { done = true; });
        typeAndReturn(window.SearchText()->lineEdit(), c.typed);
        EXPECT_EQ(window.SearchText()->currentText(), c.typed) << describe(c);
        ASSERT_TRUE(test::WaitFor([&] { return done; })) << "Return started no search: " << describe(c);
        const int hits = c.typed == QLatin1String("hb_retc") ? 2 : 1;
        EXPECT_TRUE(window.Status()->text().startsWith(QStringLiteral("%1 string(s) encontradas").arg(hits)))
            << describe(c) << ": " << window.Status()->text().toStdString();
    }
}

// Replace in files: each of its four boxes keeps the typed spelling.
TEST(SearchHistoryCase, ReplaceInFilesBoxesKeepTheTypedText)
{
    test::ScriptedPrompt prompt;
    QTemporaryDir home;
    for (const Case &c : kCases) {
        TReplaceFilesWindow window(home.filePath(QStringLiteral("vornstudio.ini")), prompt);
        window.show();
        for (QComboBox *box : {window.SearchText(), window.ReplaceText(), window.Types(), window.Folder()}) {
            box->clear();
            box->addItems(c.history);
            typeAndReturn(box->lineEdit(), c.typed);
            EXPECT_EQ(box->currentText(), c.typed) << describe(c);
        }
    }
}

// The editor's find and replace dialog: what comes back is what was typed.
TEST(SearchHistoryCase, FindDialogReturnsTheTypedText)
{
    TFindDialogLook look;
    look.find = {QStringLiteral("findMode"), QStringLiteral("procurar"), QStringLiteral("&ok")};
    look.replace = {QStringLiteral("replaceMode"), QStringLiteral("trocar"), QStringLiteral("&trocar um")};
    look.histories = true;
    look.options = {{TFindOption::CaseSensitive, QStringLiteral("maiúsculas")}};
    for (const bool replace : {false, true})
        for (const Case &c : kCases) {
            TFindReplaceDialog dialog(look);
            dialog.TextHistory()->addItems(c.history);
            dialog.ReplacementHistory()->addItems(c.history);
            TFindFields fields;
            fields.caseSensitive = true;
            QMetaObject::invokeMethod(
                &dialog,
                [&] {
                    // Return in the last box typed closes the dialog.
                    if (replace) {
                        type(dialog.Text(), c.typed);
                        typeAndReturn(dialog.Replacement(), c.typed);
                    } else {
                        typeAndReturn(dialog.Text(), c.typed);
                    }
                },
                Qt::QueuedConnection);
            EXPECT_EQ(dialog.Run(replace, fields), replace ? TFindReplaceDialog::Closed::ReplaceOne
                                                           : TFindReplaceDialog::Closed::Find)
                << describe(c);
            EXPECT_EQ(fields.text, c.typed) << describe(c);
            if (replace) {
                EXPECT_EQ(fields.replacement, c.typed) << describe(c);
            }
        }
}

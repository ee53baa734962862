// The folder list editor on the offscreen platform, driven through its hook:
// what it shows, its buttons and their states, the folder browser's question,
// and what the field gets on Ok, Cancelar and Esc.
#include "workbench/ui/wizardfolders.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

// The texts of the list rows, top to bottom.
QStringList rows(const TWizardFolders &d)
{
    QStringList out;
    for (int i = 0; i < d.List()->count(); ++i)
        out << d.List()->item(i)->text();
    return out;
}

// Which picture each row shows: '+' the folder's, '!' the alert, '?' another.
QString pictures(const TWizardFolders &d)
{
    // Tells the icons apart by comparing 16×16 renderings with the style's folder and warning
    // pictures. Because of this, the result depends on the style in use.
    const QImage folder = d.style()->standardIcon(QStyle::SP_DirIcon).pixmap(16, 16).toImage();
    const QImage alert = d.style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16).toImage();
    QString out;
    for (int i = 0; i < d.List()->count(); ++i) {
        const QImage image = d.List()->item(i)->icon().pixmap(16, 16).toImage();
        out += image == folder ? u'+' : image == alert ? u'!' : u'?';
    }
    return out;
}

// Buttons are found by object name. A wrong name gives nullptr, and the caller then dereferences
// it.
QPushButton *button(TWizardFolders &d, const char *name) { return d.findChild<QPushButton *>(QLatin1String(name)); }

// The enabled buttons among Substituir, Adicionar, Deletar, Deletar Pastas Inválidas.
QString states(TWizardFolders &d)
{
    // One '0' or '1' per button, always in the order btnReplace, btnAdd, btnDel, btnDelInvalid.
    QString out;
    for (const char *name : {"btnReplace", "btnAdd", "btnDel", "btnDelInvalid"})
        out += button(d, name)->isEnabled() ? QChar(u'1') : QChar(u'0');
    return out;
}

void type(TWizardFolders &d, const QString &text)
{
    // The edit box gets the focus first, as it would when a user types. The whole text is then
    // replaced at once.
    d.Edit()->setFocus();
    d.Edit()->setText(text);
}

// A window with one option field, as the options pages have it.
struct Form
{
    Form()
    {
        // The dialog uses the field's placeholder in its heading and in the folder browser's
        // title.
        field = new QLineEdit(&window);
        other = new QLineEdit(&window);
        field->setPlaceholderText(QStringLiteral("Diretórios de include"));
        window.show();
        // The focus starts on the other field, so the tests can show that closing the dialog hands
        // the focus back to the field that was edited.
        other->setFocus();
    }
    QWidget window;
    QLineEdit *field = nullptr;
    QLineEdit *other = nullptr;
};

} // namespace

TEST(WizardFolders, ShowsTheFieldAndConfirmsItsText)
{
    Form form;
    // Both ";" and "," split the items. Relative items are shown joined to the base "/p", and
    // absolute ones are shown as they are.
    form.field->setText(QStringLiteral("/a;inc,lib"));
    QStringList shown;
    QString heading, caption;
    const bool changed = EditFolderList(form.field, QStringLiteral("/p"), [&](TWizardFolders &d) {
        shown = rows(d);
        caption = d.windowTitle();
        for (QLabel *label : d.findChildren<QLabel *>())
            if (label->buddy() == d.List())
                heading = label->text();
        button(d, "btnOk")->click();
    });
    EXPECT_TRUE(changed);
    EXPECT_EQ(shown, (QStringList{"/a", "/p/inc", "/p/lib"}));
    EXPECT_EQ(caption, QStringLiteral("Diretórios"));
    // The heading joins the dialog's own label, a blank, the placeholder and a colon.
    EXPECT_EQ(heading, QStringLiteral("&Listagem de diretórios Diretórios de include:"));
    // On Ok the list is written back with ";" only. Folders under the base go back to their
    // relative form.
    EXPECT_EQ(form.field->text(), QStringLiteral("/a;inc;lib"));
    EXPECT_EQ(form.window.focusWidget(), form.field);
}

TEST(WizardFolders, WhatTheFieldGetsOnClosing)
{
    enum Close { Ok, Cancel, Escape };
    struct Case
    {
        const char *what;
        const char *text;
        bool addFirst; // adds /p/new before closing
        Close close;
        bool changed;
        const char *field;
    };
    // Cancelar and Esc leave the field alone and report no change, even after an add. Ok reports a
    // change only when the text differs: dropping empty items counts as one.
    const Case cases[] = {
        {"Cancelar after a change", "inc", true, Cancel, false, "inc"},
        {"Esc after a change", "inc", true, Escape, false, "inc"},
        {"Ok, nothing changed, already canonical", "inc;/a", false, Ok, false, "inc;/a"},
        {"Ok, nothing changed, but empty items go", "inc;;/a;", false, Ok, true, "inc;/a"},
        {"Ok after adding", "inc", true, Ok, true, "inc;new"},
    };
    for (const Case &c : cases) {
        Form form;
        form.field->setText(QString::fromUtf8(c.text));
        // The hook runs while the dialog is open, so each click acts on the live dialog.
        const bool changed = EditFolderList(form.field, QStringLiteral("/p"), [&](TWizardFolders &d) {
            if (c.addFirst) {
                type(d, QStringLiteral("new"));
                button(d, "btnAdd")->click();
            }
            if (c.close == Ok) {
                button(d, "btnOk")->click();
            } else if (c.close == Cancel) {
                button(d, "btnCancel")->click();
            } else {
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(&d, &esc);
            }
            if (d.isVisible())
                d.reject(); // never leave the test waiting on the dialog
        });
        EXPECT_EQ(changed, c.changed) << c.what;
        EXPECT_EQ(form.field->text(), QString::fromUtf8(c.field)) << c.what;
        EXPECT_EQ(form.window.focusWidget(), form.field) << c.what;
    }
}

TEST(WizardFolders, ButtonsEditTheList)
{
    QTemporaryDir dir;
    const QString p = dir.path() + QStringLiteral("/p");
    // inc and lib exist on disk, gone does not. This is what chooses each row's picture.
    QDir().mkpath(p + QStringLiteral("/inc"));
    QDir().mkpath(p + QStringLiteral("/lib"));
    Form form;
    form.field->setText(QStringLiteral("inc;gone"));
    bool ran = false;
    const bool changed = EditFolderList(form.field, p, [&](TWizardFolders &d) {
        ran = true;
        QLineEdit *edit = d.Edit();
        EXPECT_EQ(rows(d), (QStringList{p + "/inc", p + "/gone"}));
        EXPECT_EQ(pictures(d), QStringLiteral("+!"));
        EXPECT_EQ(d.SelectedRow(), -1);
        // With no row selected and the edit box empty, only Deletar Pastas Inválidas is enabled.
        // Adicionar is the default button, so Enter adds.
        EXPECT_EQ(states(d), QStringLiteral("0001"));
        EXPECT_TRUE(button(d, "btnAdd")->isDefault());

        // Adding: stored without the trailing separator, selected, the edit
        // box's text selected with the focus; the same folder can't go twice.
        type(d, QStringLiteral("lib/"));
        EXPECT_EQ(states(d), QStringLiteral("0101"));
        button(d, "btnAdd")->click();
        EXPECT_EQ(rows(d), (QStringList{p + "/inc", p + "/gone", p + "/lib"}));
        EXPECT_EQ(pictures(d), QStringLiteral("+!+"));
        EXPECT_EQ(d.SelectedRow(), 2);
        EXPECT_EQ(d.focusWidget(), edit);
        EXPECT_EQ(edit->selectedText(), QStringLiteral("lib/"));
        // Once lib is listed, Adicionar turns off because the edit box still names a folder
        // already in the list. Typing another listed folder keeps it off.
        EXPECT_EQ(states(d), QStringLiteral("1011"));
        type(d, p + "/inc");
        EXPECT_EQ(states(d), QStringLiteral("1011"));

        // Clicking copies the selected folder into the edit box.
        d.List()->setCurrentRow(0);
        EXPECT_EQ(edit->text(), p + "/inc");
        type(d, QStringLiteral("changed"));
        emit d.List()->itemClicked(d.List()->item(0)); // clicking it again
        EXPECT_EQ(edit->text(), p + "/inc");

        // Replacing the selected folder; the picture follows the disk.
        type(d, QStringLiteral("obj"));
        // obj does not exist under the base, so its row shows the alert picture.
        button(d, "btnReplace")->click();
        EXPECT_EQ(rows(d), (QStringList{p + "/obj", p + "/gone", p + "/lib"}));
        EXPECT_EQ(pictures(d), QStringLiteral("!!+"));
        EXPECT_EQ(d.SelectedRow(), 0);
        EXPECT_EQ(d.focusWidget(), edit);

        // Up on the first and down on the last do nothing; otherwise the
        // selection moves with its folder.
        auto *up = d.findChild<QToolButton *>(QStringLiteral("btnUp"));
        auto *down = d.findChild<QToolButton *>(QStringLiteral("btnDown"));
        up->click();
        EXPECT_EQ(rows(d), (QStringList{p + "/obj", p + "/gone", p + "/lib"}));
        down->click();
        down->click();
        EXPECT_EQ(rows(d), (QStringList{p + "/gone", p + "/lib", p + "/obj"}));
        EXPECT_EQ(d.SelectedRow(), 2);
        down->click();
        EXPECT_EQ(rows(d), (QStringList{p + "/gone", p + "/lib", p + "/obj"}));
        up->click();
        EXPECT_EQ(rows(d), (QStringList{p + "/gone", p + "/obj", p + "/lib"}));
        EXPECT_EQ(d.SelectedRow(), 1);

        // Deleting selects the last folder.
        button(d, "btnDel")->click();
        EXPECT_EQ(rows(d), (QStringList{p + "/gone", p + "/lib"}));
        EXPECT_EQ(d.SelectedRow(), 1);
        EXPECT_EQ(d.focusWidget(), edit);

        // The folder browser starts at the edit box's folder when it exists,
        // else at the base; its answer goes into the edit box.
        QString title, start;
        // This hook stands in for the folder browser. The dialog passes it a title and a start
        // folder and puts the returned path into the edit box.
        d.chooseFolder = [&](const QString &t, const QString &s) -> QString {
            title = t;
            start = s;
            return p + QStringLiteral("/inc");
        };
        auto *browse = d.findChild<QToolButton *>(QStringLiteral("btnBrowse"));
        type(d, QStringLiteral("nowhere"));
        browse->click();
        // The title is the prompt followed by the field's placeholder.
        EXPECT_EQ(title, QStringLiteral("Selecione a pasta que deseja adicionarDiretórios de include:"));
        // "nowhere" does not exist, so the browser starts at the base. For "lib/", which exists
        // under the base, it starts at p/lib.
        EXPECT_EQ(start, p);
        EXPECT_EQ(edit->text(), p + "/inc");
        type(d, QStringLiteral("lib/"));
        browse->click();
        EXPECT_EQ(start, p + "/lib");
        button(d, "btnAdd")->click();
        EXPECT_EQ(rows(d), (QStringList{p + "/gone", p + "/lib", p + "/inc"}));

        // Missing folders go, the rest keep their order.
        button(d, "btnDelInvalid")->click();
        EXPECT_EQ(rows(d), (QStringList{p + "/lib", p + "/inc"}));
        EXPECT_EQ(d.SelectedRow(), 1);
        button(d, "btnOk")->click();
        if (d.isVisible())
            d.reject();
    });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(changed);
    // Both folders lie under the base, so they are written back relative, in the list's order.
    EXPECT_EQ(form.field->text(), QStringLiteral("lib;inc"));
}

TEST(WizardFolders, DeletingInvalidFoldersOfOnlyMissingOnes)
{
    Form form;
    // None of the three exists: an absolute path, a relative one under a missing base, and a
    // drive-letter path that is no folder on this platform.
    form.field->setText(QStringLiteral("/no/such/a;no/such/b;C:\\x"));
    const bool changed = EditFolderList(form.field, QStringLiteral("/no/base"), [&](TWizardFolders &d) {
        EXPECT_EQ(pictures(d), QStringLiteral("!!!"));
        button(d, "btnDelInvalid")->click();
        EXPECT_EQ(d.List()->count(), 0);
        EXPECT_EQ(d.SelectedRow(), -1);
        // With the list empty and nothing selected, every button in the set is off.
        EXPECT_EQ(states(d), QStringLiteral("0000"));
        button(d, "btnOk")->click();
        if (d.isVisible())
            d.reject();
    });
    EXPECT_TRUE(changed);
    // Emptying the list counts as a change and clears the field.
    EXPECT_EQ(form.field->text(), QString());
}

int main(int argc, char **argv)
{
    // The application object has to exist before any widget is made. It is created ahead of the
    // test framework so it exists before the tests run.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

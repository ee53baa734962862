/*
 * Picks the accessible interface for QScintilla editors by whether assistive technology is active
 * now, through a factory that is registered once per process.
 */
#include "textutils/ui/editoraccessibility.h"

#include <Qsci/qsciscintillabase.h>
#include <QAccessibleWidget>

namespace vorn {

namespace {

QAccessibleInterface *plainEditorInterface(const QString &, QObject *object)
{
    // The check runs for each object Qt asks about, so the choice follows a screen reader that
    // starts or stops later.
    if (QAccessible::isActive())
        return nullptr; // QScintilla's own, next in line
    auto *editor = qobject_cast<QsciScintillaBase *>(object);
    return editor ? new QAccessibleWidget(editor, QAccessible::EditableText) : nullptr;
}

} // namespace

void InstallEditorAccessibility()
{
    // A function-local static is initialized only once, so repeated calls never register the
    // factory again.
    static const bool installed = [] {
        QAccessible::installFactory(plainEditorInterface);
        return true;
    }();
    (void)installed;
}

} // namespace vorn

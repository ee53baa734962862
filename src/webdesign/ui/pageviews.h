#pragma once
// The views of a web page tab: "Código Fonte" (the code editor), "Designer"
// (the design surface) and "Histórico" (not offered). The surface is built
// from the text whenever the designer is chosen; the text is generated from
// the surface when the code view is chosen and before a save. A page that
// does not read stays in the code view with its text untouched.

#include "webdesign/webpage.h"

#include <QWidget>

#include <functional>

class QStackedWidget;
class QTabBar;

namespace vorn {

class TPageDesigner;

class TPageViews : public QWidget
{
    Q_OBJECT
public:
    // `codeView` is the tab's code editor window; it moves into the views.
    TPageViews(QWidget *codeView, QWidget *parent = nullptr);

    // The code editor's text, replacing it (as one edit that can be undone),
    // and a report of a read error ("[Lin: n] ...").
    std::function<QString()> getText;
    std::function<void(const QString &)> setText;
    std::function<void(const QString &)> showError;
    // The code view's line (1-based) where the page stopped reading: marked,
    // with the caret put there.
    std::function<void(int line)> markErrorLine;
    // Tells the user something before it reaches the file (the generator
    // lays out a changed component's lines anew); a box when unset.
    std::function<void(const QString &)> showNotice;

    int View() const;
    // 0 code, 1 designer. False when the designer cannot be shown (the page
    // does not read) or the text cannot be generated.
    bool SwitchView(int view);
    // Before a save: the designer's page into the code editor (nothing when
    // the code view is shown).
    bool SyncText();
    // The text changed under the designer (read again from disk): the
    // surface is made again from it, or the code view comes back when it
    // does not read.
    void Reload();
    TPageDesigner *Designer() const { return m_designer; }
    QTabBar *Tabs() const { return m_tabs; }

Q_SIGNALS:
    void viewChanged(int view);
    // The designer changed the page (its text is in the code editor already).
    void designerChanged();

private:
    void reportReadError(const TWebReadResult &read);

    QTabBar *m_tabs = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_code = nullptr;
    TPageDesigner *m_designer = nullptr;
    bool m_switching = false;
};

} // namespace vorn

#pragma once
// The browser tab: web pages, HTML files and the program's start page, whose
// links run a few of the main window's commands through "vorn:" addresses.

#include "help/startpage.h"

#include <QWidget>

#include <functional>

class QLineEdit;
class QLabel;
class QToolButton;

namespace vorn {

class IWebView;
class TBrowserFindBar;

class TFormWebClient : public QWidget
{
    Q_OBJECT
public:
    // `startPageFile`: where the start page is generated (StartPageFileName
    // of the window's folders; none: the tab has no start page).
    explicit TFormWebClient(const QString &startPageFile, QWidget *parent = nullptr);

    // An address, a file, "vorn://default.htm" (the start page) or HTML text
    // (beginning with "<" or ">").
    void Navigate(const QString &address);
    void Home();
    QString Caption() const { return m_caption; }
    IWebView *View() const { return m_view; }
    QLineEdit *AddressBox() const { return m_address; }
    TBrowserFindBar *FindBar() const { return m_findBar; }

    // Runs a main-window command (set by the main window).
    std::function<void(const QString &action)> runAction;
    // What the start page shows (set by the main window).
    std::function<TStartPageInputs()> startPageInputs;
    // Tells the user why the start page could not be made (the last one made is shown).
    std::function<void(const QString &why)> showError;

Q_SIGNALS:
    void captionChanged(const QString &caption);
    // A page was loaded (`ok`) or failed to load.
    void pageLoaded(bool ok);

private:
    void showStartPage();
    void command(const QString &name);
    void setCaption(const QString &caption);

    IWebView *m_view = nullptr;
    QString m_startPageFile;
    QLineEdit *m_address = nullptr;
    QLabel *m_status = nullptr;
    QToolButton *m_stop = nullptr;
    QToolButton *m_reload = nullptr;
    TBrowserFindBar *m_findBar = nullptr;
    QString m_caption;
    bool m_htmlText = false; // the page shown is HTML text given to the tab
};

} // namespace vorn

#pragma once
// What every embedded browser of the program offers: find in page (Ctrl+F,
// F3 and Shift+F3 for the next and prior match, Escape closes the bar),
// zoom (Ctrl++, Ctrl+-, Ctrl+0), printing, and downloads that ask where to
// save.

#include <QWidget>

class QLabel;
class QLineEdit;

namespace vorn {

class IWebView;

class TBrowserFindBar : public QWidget
{
    Q_OBJECT
public:
    // Adds the keys to `host` (the browser's window or tab); the bar starts
    // hidden and goes where the caller lays it out, usually under the page.
    TBrowserFindBar(IWebView *view, QWidget *host);

    void Open();
    void FindNext(bool backward = false);
    QLineEdit *Text() const { return m_text; }
    // "n de m", "Não encontrado" or empty.
    QString Result() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void close();

    IWebView *m_view;
    QLineEdit *m_text = nullptr;
    QLabel *m_result = nullptr;
};

// Zoom steps of the browsers, kept between 25% and 500%.
qreal NextZoomFactor(qreal current, int direction);

// Prints the page after the print dialog (nothing when it is cancelled).
void PrintBrowserPage(IWebView *view, QWidget *parent);

// Downloads of this view's page ask for a file name first (a cancelled
// dialog cancels the download) and never open what they saved.
void AskBeforeDownloads(IWebView *view);

} // namespace vorn

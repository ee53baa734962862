#pragma once
// The main window: menu bar and the tab area where documents open.

#include <QMainWindow>

class QTabWidget;

namespace vorn {

class TDesktop : public QMainWindow
{
    Q_OBJECT
public:
    explicit TDesktop(QWidget *parent = nullptr);

    QTabWidget *Pages() const { return m_pages; }
    static QString ProgramTitle() { return QStringLiteral("Vorn Studio v0.70"); }

private:
    QTabWidget *m_pages = nullptr;
};

} // namespace vorn

#pragma once
// The main window: menu bar, the editor tabs, the open projects.

#include "project/projectlist.h"

#include <QMainWindow>

class QTabWidget;

namespace vorn {

class TEditorPages;

class TDesktop : public QMainWindow
{
    Q_OBJECT
public:
    explicit TDesktop(QWidget *parent = nullptr);
    ~TDesktop() override;

    QTabWidget *Pages() const { return m_pages; }
    TEditorPages *Editors() const { return m_editors; }
    TProjectList &Projects() { return m_projects; }
    static QString ProgramTitle() { return QStringLiteral("Vorn Studio v0.70"); }

    // Opens the files and projects named on the command line.
    void OpenParameters(const QStringList &parameters);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildFileMenu(QMenu *menu);
    void openProject(const QString &fileName);

    QTabWidget *m_pages = nullptr;
    TEditorPages *m_editors = nullptr;
    TProjectList m_projects;
};

} // namespace vorn

#pragma once
// The help catalogs as a tool of the workbench: the catalogs registered
// closed at start, the help window made on first use, and the commands that
// look up the selected word (or the one at the caret) in one catalog or all.

#include "help/manuallist.h"
#include "workbench/ui/workbench.h"

#include <QObject>

namespace vorn {

class THelpManager;

class THelpTool : public QObject, public IWorkbenchTool
{
    Q_OBJECT
public:
    void Initialise(IWorkbench &bench) override;

    TManualList &Manuals() { return m_manuals; }
    THelpManager *Window();
    // Help on `word` (empty: the selection, else the word under the caret) in
    // one catalog or all (-1).
    bool HelpOnWord(const QString &word, int catalog);
    // The installed Harbour's reference folder found at start (the "Help"
    // section's "HarbourReference" setting: the folder, the prefix or the
    // compiler; else the compiler on PATH); empty when none.
    const QString &ReferenceFolder() const { return m_referenceFolder; }
    // The reference of the Harbour compiler the project's preset finds
    // (empty: the one on PATH), unless the settings name one.
    void FollowHarbour(const QString &harbour);
    // Uses another reference folder: the help window's pages, the API lists'
    // descriptions and hints, the highlighted names.
    void UseReference(const QString &folder);

private:
    IWorkbench *m_bench = nullptr;
    TManualList m_manuals;
    THelpManager *m_window = nullptr;
    QString m_referenceFolder;
    QString m_harbour; // the compiler the project's preset finds
};

} // namespace vorn

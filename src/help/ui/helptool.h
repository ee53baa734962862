#pragma once
// The help catalogs as a tool of the workbench: the catalogs registered
// closed at start, the help window made on first use, and the commands that
// look up the selected word (or the one at the caret) in one catalog or all.

#include "help/manuallist.h"
#include "workbench/ui/workbench.h"

#include <QObject>

#include <memory>
#include <thread>

namespace vorn {

class THarbourReference;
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
    // Waits until the reference given last is read and its names have
    // reached the lists (editors made afterwards highlight them).
    void WaitForReference();

    ~THelpTool() override;

private:
    void applyReference(int number);

    IWorkbench *m_bench = nullptr;
    TManualList m_manuals;
    THelpManager *m_window = nullptr;
    QString m_referenceFolder;
    QString m_harbour; // the compiler the project's preset finds
    std::thread m_reader; // reads the reference folder given last
    std::shared_ptr<const THarbourReference> m_read;
    int m_readNumber = 0;    // of the folder given last
    int m_appliedNumber = 0; // of the read whose names are in the lists
};

} // namespace vorn

/*
 * Wires the help catalogs and the installed Harbour reference into the workbench. Initialise
 * registers the catalogs, picks a reference folder and adds the help commands. UseReference reads
 * a reference folder on a worker thread, then hands its names to the workbench through a queued
 * call to applyReference. Each read is numbered so that a read overtaken by a newer folder is
 * never published. The help window is made lazily by Window, and HelpOnWord sends a word either to
 * the reference or to the catalogs.
 */
#include "help/ui/helptool.h"
#include "workbench/commandids.h"

#include "core/datafolders.h"
#include "core/paths.h"
#include "core/privateprofile.h"
#include "core/userprompt.h"
#include "help/harbourreference.h"
#include "help/helpcatalog.h"
#include "help/ui/helpmanager.h"
#include "textutils/apilists.h"
#include "textutils/ui/masterkeywords.h"
#include "workbench/ui/actionregistry.h"

#include <Qsci/qsciscintilla.h>

namespace vorn {

void THelpTool::Initialise(IWorkbench &bench)
{
    m_bench = &bench;
    // The catalogs, registered closed.
    {
        const PrivateProfile settings(bench.SettingsFileName());
        const QString password = settings.ReadString(QStringLiteral("Help"), QStringLiteral("CatalogPassword"));
        const QString found = FindFileIgnoringCase(DataFolder(), QStringLiteral("help"));
        // The "help" folder is looked for in the data folder ignoring case, and the lowercase path
        // is used when none is found. An empty CatalogPassword setting falls back to TCHMZipFile's
        // default password.
        m_manuals.Register(found.isEmpty() ? DataFolder() + QStringLiteral("/help") : found,
                           password.isEmpty() ? TCHMZipFile::DefaultPassword() : password.toUtf8());
    }
    // The installed Harbour's reference: pages, hints and highlighted names.
    {
        const PrivateProfile settings(bench.SettingsFileName());
        const QString given = settings.ReadString(QStringLiteral("Help"), QStringLiteral("HarbourReference")).trimmed();
        QString folder;
        // A setting is first resolved through ReferenceFolderFor, and its raw text is kept when
        // that yields nothing, so a given setting never ends with an empty folder. Only when
        // nothing is set is the installed reference the fallback.
        if (!given.isEmpty())
            folder = ReferenceFolderFor(given).isEmpty() ? given : ReferenceFolderFor(given);
        else if (!m_harbour.isEmpty())
            folder = ReferenceFolderFor(m_harbour);
        if (folder.isEmpty() && given.isEmpty())
            folder = InstalledReferenceFolder();
        UseReference(folder);
    }
    TActionRegistry &a = bench.Actions();
    a.Add(cmd::HelpSensitive, tr("&Pesquisar nos Catálogos de ajuda"), QKeySequence(Qt::Key_F1),
          [this] { HelpOnWord(QString(), -1); });
    struct Named
    {
        QLatin1StringView action;
        const char *caption, *file;
    };
    for (const Named &n : {
             Named{cmd::HelpClipperBR, QT_TR_NOOP("C&lipper Help - Português... "), "Clipper 5.00a » The Guide To Clipper (Pt-BR).xCHM"},
             Named{cmd::HelpClipper, QT_TR_NOOP("&Clipper Help - Inglês..."), "CA-Clipper 5.3 » Guide To CA-Clipper.xCHM"},
             Named{cmd::HelpClipperTechRef, QT_TR_NOOP("Clippe&r Help - Technical Reference..."), "CA-Clipper 5.3 » Technical Reference.xCHM"},
             Named{cmd::HelpFiveWinClasses, QT_TR_NOOP("Fi&veWin Help - Classes..."), "FiveWin  » Classes Guide.xCHM"},
             Named{cmd::HelpFiveWinFunctions, QT_TR_NOOP("F&iveWin Help - Functions..."), "FiveWin » Functions Guide.xCHM"},
             Named{cmd::HelpFiveWinCmds, QT_TR_NOOP("&FiveWin Help - Comandos..."), "FiveWin » Commands Guide.xCHM"},
             Named{cmd::HelpMiniGUI, QT_TR_NOOP("Mi&niGUI Help - Versão Experimental..."), "MiniGUI Build 21 HMG 1.2 Ext.xCHM"},
             Named{cmd::HelpCPP, QT_TR_NOOP("C++ - &Guia de Referência"), "Borland C++ 2.x ( with Turbo C ).xCHM"}}) {
        const QString file = QString::fromUtf8(n.file);
        // The catalog index is looked up again on each click. A catalog that is not registered
        // gets an info prompt instead of the help window.
        QAction *entry = a.Add(QString(n.action), tr(n.caption), QKeySequence(), [this, file] {
            const int catalog = m_manuals.IndexOfFileName(file);
            if (catalog < 0) {
                m_bench->Prompt().ShowInfo(tr("O catálogo de ajuda solicitado não foi encontrado ou não está instalado no sistema!"));
                return;
            }
            HelpOnWord(QString(), catalog);
        });
        // The menu offers the catalogs that are there, each by its name.
        entry->setVisible(m_manuals.IndexOfFileName(file) >= 0);
    }
    // The installed Harbour's reference, by its own name, when there is one.
    a.Add(cmd::HelpHarbourReference, tr("Referência do &Harbour"), QKeySequence(),
          [this] { Window()->ShowReference(QString()); }, [this] { return !m_referenceFolder.isEmpty(); });
    // The predicate passed to Add decides whether the action is enabled. Visibility is set here
    // once and is kept in step later by UseReference.
    a.Action(cmd::HelpHarbourReference)->setVisible(!m_referenceFolder.isEmpty());
}

THelpManager *THelpTool::Window()
{
    if (!m_window) {
        // The window takes the folder current at creation. Later changes reach it through
        // UseReference.
        m_window = new THelpManager(m_manuals, m_bench->Prompt(), m_bench->Window());
        m_window->SetReferenceFolder(m_referenceFolder);
    }
    return m_window;
}

void THelpTool::FollowHarbour(const QString &harbour)
{
    m_harbour = harbour;
    // Before Initialise only the compiler is stored; Initialise reads it from m_harbour.
    if (!m_bench)
        return; // the start reads it
    const PrivateProfile settings(m_bench->SettingsFileName());
    // A reference named in the settings wins over the followed compiler, so nothing changes while
    // one is set.
    if (!settings.ReadString(QStringLiteral("Help"), QStringLiteral("HarbourReference")).trimmed().isEmpty())
        return;
    QString folder = harbour.isEmpty() ? QString() : ReferenceFolderFor(harbour);
    if (folder.isEmpty())
        folder = InstalledReferenceFolder();
    // The same folder is not read again.
    if (folder != m_referenceFolder)
        UseReference(folder);
}

THelpTool::~THelpTool()
{
    // The reader's lambda captures this, so it must finish before the members it writes are
    // destroyed.
    if (m_reader.joinable())
        m_reader.join();
}

void THelpTool::UseReference(const QString &folder)
{
    m_referenceFolder = folder;
    if (m_bench)
        if (QAction *entry = m_bench->Actions().Action(cmd::HelpHarbourReference))
            entry->setVisible(!folder.isEmpty());
    if (m_window)
        m_window->SetReferenceFolder(folder);
    // Assigning to a std::thread that is still joinable would terminate the program, so the
    // earlier reader is joined first.
    if (m_reader.joinable())
        m_reader.join(); // the read of an earlier folder: short
    // For example, folders A and B get numbers 1 and 2. A's queued apply still carries 1, so it is
    // ignored once m_readNumber is 2.
    const int number = ++m_readNumber;
    m_read.reset();
    if (folder.isEmpty())
        return;
    // Hundreds of files: read off the window's thread (at start, beside the
    // compilers and the keywords); the names reach the lists from the event
    // loop, or at once for whoever waits for them.
    m_reader = std::thread([this, folder, number] {
        m_read = SharedReference(folder);
        // The queued call runs applyReference on this object's thread through the event loop, not
        // on the reader.
        QMetaObject::invokeMethod(this, [this, number] { applyReference(number); }, Qt::QueuedConnection);
    });
}

void THelpTool::WaitForReference()
{
    if (m_reader.joinable())
        m_reader.join();
    // This returns at once when the queued call already published this read, or when the folder
    // was empty and there is no read.
    applyReference(m_readNumber);
}

void THelpTool::applyReference(int number)
{
    // The guards drop a stale read, a read already published (WaitForReference and the queued call
    // can both arrive), and a missing read.
    if (number != m_readNumber || number == m_appliedNumber || !m_read)
        return;
    m_appliedNumber = number;
    m_bench->PublishReference(ReferenceApiEntries(*m_read), ReferenceFunctionNames(*m_read));
}

bool THelpTool::HelpOnWord(const QString &given, int catalog)
{
    QString word = given;
    // Nothing given: the selection, else the word under the caret.
    if (const QsciScintilla *editor = m_bench->ActiveCodeEditor(); word.isEmpty() && editor) {
        word = editor->selectedText().trimmed();
        if (word.isEmpty()) {
            int line = 0, index = 0;
            editor->getCursorPosition(&line, &index);
            word = editor->wordAtLineIndex(line, index);
        }
    }
    // A name of the installed Harbour's reference: its page. With no catalog
    // installed, the reference answers: its search for a word it lacks, its
    // contents for no word.
    if (catalog < 0 && !m_referenceFolder.isEmpty() &&
        (m_manuals.Count() == 0 || (!word.trimmed().isEmpty() && CachedReference(m_referenceFolder).Find(word))))
        return Window()->ShowReference(word);
    // With no catalogs and no word, there is nothing to look up, so an error is shown instead of
    // opening the window.
    if (m_manuals.Count() == 0 && word.trimmed().isEmpty()) {
        m_bench->Prompt().ShowError(tr("Nenhum arquivo de ajuda selecionado!"));
        return false;
    }
    return Window()->HelpOnWord(word, catalog);
}

} // namespace vorn

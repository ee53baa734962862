/*
 * Plugs the table browser into the workbench. It registers a tab factory that claims ".dbf" files
 * and wraps a loaded TDbfEditor as tab content, and it adds a Tools command that asks for a table
 * file and opens it under that factory's kind. The tab content forwards modified state, saving and
 * close confirmation to the editor.
 */
#include "table/ui/tabletool.h"
#include "workbench/commandids.h"

#include "core/paths.h"
#include "core/userprompt.h"
#include "table/ui/dbfeditor.h"
#include "workbench/ui/actionregistry.h"

#include <QCoreApplication>

namespace vorn {

namespace {

class TTableContent : public ITabContent
{
public:
    explicit TTableContent(TDbfEditor *table) : m_table(table) {}
    QWidget *Widget() const override { return m_table; }
    int StatePicture() const override { return 5; }
    QWidget *KeyContext() const override { return m_table; }
    bool Modified() const override { return m_table->Modified(); }
    bool Save() override { return m_table->SaveFile(); }
    bool ConfirmClose() override { return m_table->ConfirmClose(); }

private:
    TDbfEditor *m_table;
};

class TTableTabs : public ITabFactory
{
public:
    QString Kind() const override { return kTableTabKind; }
    bool Opens(const QString &fileName) const override
    {
        // The extension match ignores case, so ".DBF" files open here too.
        return ExtractFileExt(fileName).compare(QLatin1String(".dbf"), Qt::CaseInsensitive) == 0;
    }
    std::unique_ptr<ITabContent> Create(const TTabRequest &request, QString *error) override
    {
        // If LoadFile fails, the unique_ptr destroys the editor on return and `error` keeps what
        // LoadFile wrote.
        auto table = std::make_unique<TDbfEditor>(request.parent);
        if (!table->LoadFile(request.fileName, error))
            return nullptr;
        // Ownership leaves the unique_ptr here. TTableContent holds the editor as a plain pointer
        // and never deletes it.
        return std::make_unique<TTableContent>(table.release());
    }
};

} // namespace

std::unique_ptr<ITabFactory> MakeTableTabs() { return std::make_unique<TTableTabs>(); }

void TTableTool::Initialise(IWorkbench &bench)
{
    bench.AddTabFactory(MakeTableTabs());
    // The table utility of this platform is the program's own table browser.
    bench.Actions().Add(cmd::ToolsDBU, QCoreApplication::translate("TTableTool", "&DBU em Português"),
                        QKeySequence(), [&bench] {
                            FileNameRequest request;
                            request.title = QCoreApplication::translate("TTableTool", "Abrir tabela");
                            request.folder = bench.ToolsFolder();
                            request.filter = QCoreApplication::translate("TTableTool", "Tabelas DBF (*.dbf)|*.dbf|Todos os arquivos (*.*)|*");
                            // A cancelled prompt (no value) or an empty name opens nothing.
                            if (const std::optional<QString> table = bench.Prompt().AskFileName(request);
                                table && !table->isEmpty())
                                bench.OpenFile(*table, kTableTabKind);
                        });
}

} // namespace vorn

// Any text as a template library: read, each template expanded with its
// form's defaults and put in a document; what the writer makes reads back
// to the same templates.
#include "templates/templatelibrary.h"

#include <cstdint>
#include <cstdlib>

using namespace vorn;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const std::vector<TVornTemplateItem> items = ParseTemplateLibrary(text, QStringLiteral("f.txt"));
    TTemplateContext context;
    context.now = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
    context.fileName = QStringLiteral("/a/b.prg");
    context.environment = [](const QString &name) { return name; };
    context.randomName = [] { return QStringLiteral("0123456789"); };
    std::vector<const TVornTemplateItem *> pointers;
    for (const TVornTemplateItem &item : items) {
        pointers.push_back(&item);
        const TExpansion e = ExpandTemplate(item, DefaultTemplateValues(item, context), context);
        if (e.ok && (e.caretOffset > e.text.size() || e.caretLine < 0 || e.caretColumn < 0))
            std::abort();
        const TInsertion ins = PrepareInsertion(e, QStringLiteral("\n"), QStringLiteral("  "));
        if (ins.caretOffset > ins.text.size())
            std::abort();
    }
    const QByteArray written = WriteTemplateLibrary(pointers);
    const std::vector<TVornTemplateItem> again = ParseTemplateLibrary(QString::fromUtf8(written), QStringLiteral("f.txt"));
    if (again.size() != items.size())
        std::abort(); // every template comes back
    for (size_t i = 0; i < items.size(); ++i)
        if (again[i].ParameterLines().size() != items[i].ParameterLines().size())
            std::abort();
    return 0;
}

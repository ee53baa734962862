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
    QString head;
    const std::vector<TVornTemplateItem> items = ParseTemplateLibrary(text, QStringLiteral("f.txt"), &head);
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
    // Written and read again: every template comes back, and so does every
    // line outside the format, where it stood; a second pass is byte-exact.
    const QString written = TemplateLibraryText(pointers, head);
    QString headAgain;
    const std::vector<TVornTemplateItem> again = ParseTemplateLibrary(written, QStringLiteral("f.txt"), &headAgain);
    if (again.size() != items.size() || headAgain != head)
        std::abort();
    std::vector<const TVornTemplateItem *> pointersAgain;
    for (size_t i = 0; i < items.size(); ++i) {
        if (again[i].ParameterLines().size() != items[i].ParameterLines().size() || again[i].Kept != items[i].Kept)
            std::abort();
        pointersAgain.push_back(&again[i]);
    }
    if (TemplateLibraryText(pointersAgain, headAgain) != written)
        std::abort();
    return 0;
}

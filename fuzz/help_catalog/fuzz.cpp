// Any text as a table of contents, and the same bytes opened as a catalog:
// no crash, every topic's key stays inside the catalog, entries are read
// within the cap.
#include "core/text.h"
#include "help/helpcatalog.h"

#include <QFile>
#include <QTemporaryFile>

#include <cstdint>
#include <cstdlib>

using namespace vorn;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const THelpContents contents = ReadHelpContents(DecodeTextBytes(bytes).text, [](const QString &key) {
        return int(qHash(key) % 3) - 1;
    });
    for (const THelpItem &topic : contents.topics)
        if (!topic.Key.isEmpty() && !IsSafeHelpLocal(topic.Key))
            std::abort();
    QTemporaryFile file;
    if (!file.open())
        return 0;
    file.write(bytes);
    file.close();
    TCHMZipFile catalog(file.fileName(), QByteArrayLiteral("x"));
    if (catalog.Open()) {
        for (int i = 0; i < catalog.Entries().size(); ++i)
            if (const auto entry = catalog.ReadEntry(i); entry && entry->size() > TCHMZipFile::MaxEntryBytes)
                std::abort();
        for (int t = 0; t < int(catalog.Topics().size()); ++t)
            (void)catalog.TopicText(t);
    }
    return 0;
}

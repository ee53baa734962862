// Any bytes through the source parser, as each kind of file it reads (the
// first byte picks the kind): it must end, and every declaration it finds
// has a name and a line of the file.
#include "core/truth.h"
#include "textutils/sourceparser.h"
#include "textutils/taglist.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const char *const names[] = {"/f/a.prg", "/f/a.c", "/f/a.ch", "/f/a.cpp", "/f/a.h", "/f/a.ppo"};
    if (size == 0)
        return 0;
    const QString name = QString::fromLatin1(names[data[0] % 6]);
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));
    const QList<QByteArray> lines = vorn::SplitSourceLines(bytes);
    vorn::TTagList list;
    vorn::ParseSource(lines, list, name, vorn::FileIdOf(name), data[0] & 0x80);
    for (int i = 0; i < list.Count(); ++i) {
        const vorn::TTagItem *item = list.Items(i);
        if (item->SymbolName.trimmed().isEmpty() || item->Line < 0 || item->Line >= lines.size())
            std::abort();
    }
    return 0;
}

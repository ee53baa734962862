// Any bytes as a foreign project file: the four readers give names taken
// from the text's lines, and the hbmk2 reader ends, reads no file twice and
// keeps only absolute paths. The input's parts, split at NUL bytes, are the
// hbmk2 project and the files it may nest: a path reads as one of them, or
// as no file, by its hash; nesting may name itself or go deeper for ever.
#include "project/foreignimport.h"

#include <QMap>

#include <cstdint>
#include <cstdlib>

using namespace vorn;

namespace {

void check(bool holds)
{
    if (!holds)
        std::abort();
}

// The same on every run (qHash is seeded per process).
uint32_t stableHash(const QString &text)
{
    uint32_t h = 2166136261u;
    for (const QChar c : text)
        h = (h ^ c.unicode()) * 16777619u;
    return h;
}

void checkNames(const QStringList &names, const QString &text)
{
    for (const QString &name : names)
        check(!name.contains(u'\n') && !name.contains(u'\r') && text.contains(name));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString text = QString::fromUtf8(bytes);
    checkNames(ReadMedNames(text), text);
    checkNames(ReadMyMakeNames(text), text);
    checkNames(ReadXBuildNames(text), text);
    checkNames(ReadXMateNames(text), text);

    QStringList parts;
    for (const QByteArray &part : bytes.split('\0'))
        parts << QString::fromUtf8(part);
    QMap<QString, int> reads;
    Hbmk2Access access;
    access.readFile = [&](const QString &path) -> std::optional<QString> {
        ++reads[path];
        if (path == QLatin1String("/p/main.hbp"))
            return parts.first();
        const uint32_t pick = stableHash(path) % uint32_t(parts.size() + 1);
        if (pick == uint32_t(parts.size()))
            return std::nullopt;
        return parts.at(qsizetype(pick));
    };
    access.listFolder = [](const QString &) { return QStringList{"a.prg", "b.c", "c.txt"}; };
    access.environment = [](const QString &name) { return name == QLatin1String("SELF") ? QStringLiteral("${SELF}") : QString(); };
    const Hbmk2Project project = ReadHbmk2Project(QStringLiteral("/p/main.hbp"), access);
    check(project.error.isEmpty());
    for (auto it = reads.cbegin(); it != reads.cend(); ++it)
        check(it.value() == 1);
    check(reads.size() <= 300);
    for (const QStringList *paths : {&project.sources, &project.includePaths, &project.libraryPaths})
        for (const QString &path : *paths)
            check(path.startsWith(u'/') || (path.size() >= 2 && path.at(1) == u':'));
    return 0;
}

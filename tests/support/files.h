#pragma once
// Files and folders for tests: whole-file reads and writes (the folders made
// on the way), copies of a tree (an example project), executable scripts.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace vorn::test {

// The file's bytes; empty when it cannot be read.
inline QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes the whole file, making its folder; returns the path.
inline QString WriteFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

// A script the owner may run.
inline QString WriteExecutable(const QString &path, const QByteArray &text)
{
    WriteFile(path, text);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

// Every file below an example project's folder, at the same place below
// `to`, less what building the example in place may have left (its
// intermediate folder, recorded batches, the program).
inline void CopyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(from).relativeFilePath(path);
        if (rel == QLatin1String("obj") || rel.startsWith(QLatin1String("obj/")) ||
            rel.startsWith(QLatin1String("Build_")) || rel == QLatin1String("hello") || rel.endsWith(QLatin1String(".vorn-lock")))
            continue;
        if (it.fileInfo().isDir())
            QDir().mkpath(to + u'/' + rel);
        else
            QFile::copy(path, to + u'/' + rel);
    }
}

} // namespace vorn::test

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

// Turns the hello-c example copied into `root` (its project file `project`)
// into main.c and f01.c ... f<files-1>.c; the program prints the sum of
// what they return, files * (files - 1) / 2.
inline void MakeManyFilesProject(const QString &root, const QString &project, int files)
{
    QByteArray text = ReadFile(project);
    const qsizetype first = text.indexOf("   <unit ");
    const qsizetype end = text.indexOf("</project>");
    QByteArray units = "   <unit filename=\"src/main.c\" main=\"true\" compile=\"Sim\">\r\n";
    QByteArray declarations, sum = "0";
    for (int i = 1; i < files; ++i) {
        const QByteArray name = QByteArray("f") + QByteArray::number(i).rightJustified(2, '0');
        WriteFile(root + "/src/" + QString::fromLatin1(name) + ".c",
                  "int " + name + "(void)\n{\n    return " + QByteArray::number(i) + ";\n}\n");
        units += "   <unit filename=\"src/" + name + ".c\" compile=\"Sim\">\r\n";
        declarations += "int " + name + "(void);\n";
        sum += " + " + name + "()";
    }
    WriteFile(root + "/src/main.c", "#include <stdio.h>\n" + declarations +
                                        "int main(void)\n{\n    printf(\"%d\\n\", " + sum + ");\n    return 0;\n}\n");
    QFile::remove(root + "/src/hello.c");
    QFile::remove(root + "/src/greeting.c");
    WriteFile(project, text.left(first) + units + text.mid(end));
}

} // namespace vorn::test

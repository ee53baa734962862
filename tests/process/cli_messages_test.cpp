// vorn messages: a whole build log classified line by line, against its golden output.
#include "app/clicommands.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// The command reads and writes nothing of the user's.
const vorn::TProgramFolders none;

QString readAll(const QString &name)
{
    QFile f(name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return QString::fromUtf8(f.readAll());
}

} // namespace

TEST(CliMessages, ClassifiesABuildLog)
{
    const QString dir = QStringLiteral(VORN_FIXTURES_DIR "/process/");
    QString out, err;
    QTextStream o(&out), e(&err);
    EXPECT_EQ(vorn::cli::Run({"messages", dir + "build.log"}, none, o, e), 0);
    o.flush();
    EXPECT_EQ(out, readAll(dir + "build.expected"));
    EXPECT_TRUE(err.isEmpty());
}

TEST(CliMessages, Errors)
{
    QString out, err;
    QTextStream o(&out), e(&err);
    EXPECT_EQ(vorn::cli::Run({"messages", "/nonexistent/build.log"}, none, o, e), 1);
    EXPECT_EQ(vorn::cli::Run({"messages", "a", "b"}, none, o, e), 2);
    o.flush();
    EXPECT_TRUE(out.isEmpty());
}

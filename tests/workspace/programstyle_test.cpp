// The program's style makes each standard picture once: later calls give the
// same icon (the platform style reads the image files at every call), the
// pictures differ as the platform's do, and a picture asked for with
// options is the platform's own.
#include "workspace/ui/programstyle.h"

#include <QStyleOption>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace vorn;

TEST(ProgramStyle, StandardPicturesAreMadeOnce)
{
    TProgramStyle style;
    const QStyle::StandardPixmap pictures[] = {QStyle::SP_DirIcon, QStyle::SP_FileIcon, QStyle::SP_DialogSaveButton,
                                               QStyle::SP_MediaPlay};
    for (QStyle::StandardPixmap p : pictures) {
        const QIcon first = style.standardIcon(p);
        ASSERT_FALSE(first.isNull()) << p;
        EXPECT_EQ(style.standardIcon(p).cacheKey(), first.cacheKey()) << p;
        // The same picture as the platform style's.
        const QIcon platform = style.baseStyle()->standardIcon(p);
        EXPECT_EQ(first.availableSizes(), platform.availableSizes()) << p;
        EXPECT_EQ(first.pixmap(16).toImage(), platform.pixmap(16).toImage()) << p;
    }
    EXPECT_NE(style.standardIcon(QStyle::SP_DirIcon).cacheKey(), style.standardIcon(QStyle::SP_FileIcon).cacheKey());
    QStyleOption option;
    EXPECT_NE(style.standardIcon(QStyle::SP_DirIcon, &option).cacheKey(), style.standardIcon(QStyle::SP_DirIcon).cacheKey());

    // The file-system models ask from their threads: one icon for all.
    std::vector<qint64> keys(8);
    std::vector<std::thread> asks;
    for (qint64 &key : keys)
        asks.emplace_back([&style, &key] { key = style.standardIcon(QStyle::SP_DriveHDIcon).cacheKey(); });
    const qint64 mine = style.standardIcon(QStyle::SP_DriveHDIcon).cacheKey();
    for (std::thread &t : asks)
        t.join();
    for (qint64 key : keys)
        EXPECT_EQ(key, mine);
}

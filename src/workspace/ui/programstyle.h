#pragma once
// The program's style: the platform's own, with each standard picture made
// once. The platform style reads a standard picture from its image files at
// every call (Fusion decodes up to six PNG sizes for a folder), and the
// window asks for them by the hundred at start: menus, tool bars, tabs, and
// the project tree's every row at every paint.

#include <QProxyStyle>

#include <QHash>
#include <QMutex>

namespace vorn {

class TProgramStyle : public QProxyStyle
{
public:
    TProgramStyle();
    QIcon standardIcon(StandardPixmap which, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;

private:
    // The file-system models ask for pictures from their own threads too.
    mutable QMutex m_lock;
    mutable QHash<int, QIcon> m_icons;
};

} // namespace vorn

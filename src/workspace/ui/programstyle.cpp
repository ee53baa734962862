#include "workspace/ui/programstyle.h"

namespace vorn {

TProgramStyle::TProgramStyle() = default;

QIcon TProgramStyle::standardIcon(StandardPixmap which, const QStyleOption *option, const QWidget *widget) const
{
    // A picture asked for with options (a direction, a state) is made each time.
    if (option)
        return QProxyStyle::standardIcon(which, option, widget);
    {
        const QMutexLocker guard(&m_lock);
        if (const auto it = m_icons.constFind(int(which)); it != m_icons.constEnd())
            return *it;
    }
    // Made outside the lock: the platform style may ask this one for another
    // picture. Of two threads making the same one, the first to finish wins.
    const QIcon icon = QProxyStyle::standardIcon(which, nullptr, widget);
    const QMutexLocker guard(&m_lock);
    auto it = m_icons.constFind(int(which));
    if (it == m_icons.constEnd())
        it = m_icons.insert(int(which), icon);
    return *it;
}

} // namespace vorn

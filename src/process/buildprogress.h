#pragma once
// What the parser shows of a build's progress: the compile window's action
// and status labels and its progress bar.

#include <QString>

namespace vorn {

class IBuildProgress
{
public:
    virtual ~IBuildProgress() = default;
    virtual void SetActionText(const QString &text) = 0;
    virtual void SetStatusText(const QString &text) = 0;
    virtual void SetProgressPosition(int position) = 0;
};


} // namespace vorn

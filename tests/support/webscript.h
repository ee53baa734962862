#pragma once
// Runs a script in an embedded browser's page (in a world apart from the
// page's own scripts, so it works with them off) and waits for its value.

#include "help/ui/webview.h"
#include "support/waitfor.h"

#include <QVariant>

#include <memory>
#include <optional>

namespace vorn::test {

inline QVariant RunPageScript(IWebView *view, const QString &script)
{
    // The answer may come after the wait gave up: it lands in its own box.
    auto result = std::make_shared<std::optional<QVariant>>();
    view->RunJavaScript(script, [result](const QVariant &v) { *result = v; });
    WaitFor([&] { return result->has_value(); }, 10000);
    return result->value_or(QVariant());
}

} // namespace vorn::test

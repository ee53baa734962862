#pragma once
// Runs a script in an embedded browser's page (in the application's own
// world, so it works with the page's scripts off) and waits for its value.

#include "support/waitfor.h"

#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <optional>

namespace vorn::test {

inline QVariant RunPageScript(QWebEngineView *view, const QString &script)
{
    std::optional<QVariant> result;
    view->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant &v) { result = v; });
    WaitFor([&] { return result.has_value(); }, 10000);
    return result.value_or(QVariant());
}

} // namespace vorn::test

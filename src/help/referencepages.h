#pragma once
// The pages the help window shows of the Harbour reference, made from the
// entries as they are asked for: the contents by category, an index, the
// search and one page per entry with its "see also" links. Addresses are
// vornhelp://harbour/<page>: "" the contents, "_index", "_search?q=term",
// else an entry's name.

#include "help/harbourreference.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace vorn {

inline constexpr char kReferenceHost[] = "harbour";

// The page part of an entry's address ("AllTrim", "SET%20DATE").
QString ReferencePageName(const QString &entryName);
// The page at `path` ("/AllTrim", "/", "/_index", "/_search") with the
// address's query ("q=trim"): UTF-8 HTML; a page saying so for a name the
// reference does not have.
QByteArray ReferencePageHtml(const THarbourReference &reference, const QString &path, const QString &query = QString());

} // namespace vorn

#pragma once
// Small readers of host-function arguments shared by the library's groups.
// Every reader answers a fixed fallback for a missing argument.

#include "core/text.h"
#include "process/buildinterfaces.h"
#include "script/harbouritemlist.h"
#include "script/harbourvm.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace vorn::host {

inline bool Has(const THB_ITEMLIST &args, int i) { return i < args.Count(); }
inline bool IsText(const THB_ITEMLIST &args, int i) { return args.IsChar(i); }
// The argument's AsText; empty when missing.
inline QByteArray Bytes(const THB_ITEMLIST &args, int i)
{
    const THB_ITEM *item = args.Items(i);
    return item ? item->AsText() : QByteArray();
}
// Script texts meet the outside (file names, messages) decoded by the text rule.
inline QString Text(const THB_ITEMLIST &args, int i) { return DecodeOutsideText(Bytes(args, i)); }
inline QByteArray ToBytes(const QString &text) { return text.toUtf8(); }
inline bool IsBlank(const QByteArray &bytes) { return bytes.trimmed().isEmpty(); }

inline std::optional<TRecordOrigin> OriginOf(const THarbourVM &vm)
{
    return TRecordOrigin{vm.Source(), vm.Line()};
}

} // namespace vorn::host

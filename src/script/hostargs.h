#pragma once
// Small readers of host-function arguments shared by the library's groups.
// Every reader answers a fixed fallback for a missing argument.

#include "core/error.h"
#include "core/text.h"
#include "script/scripthost.h"
#include "script/harbouritemlist.h"
#include "script/harbourvm.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace vorn::host {

inline bool Has(const THB_ITEMLIST &args, int i) { return i < args.Count(); }
inline bool IsText(const THB_ITEMLIST &args, int i) { return args.IsChar(i); }
// The text form of a value: a text whole, whatever its size; other values
// as AsText gives them, with an error (never a cut) past the machine's limit.
inline QByteArray TextOf(const THB_ITEM *item)
{
    if (!item)
        return QByteArray();
    if (item->IsText())
        return item->StrValue();
    QByteArray out;
    if (!item->AsTextLimited(out, THarbourVM::kMaxTextBytes))
        throw VornError(QStringLiteral("Texto maior que o limite de %1 MB").arg(THarbourVM::kMaxTextBytes >> 20));
    return out;
}
// The argument's text; empty when missing.
inline QByteArray Bytes(const THB_ITEMLIST &args, int i) { return TextOf(args.Items(i)); }
// Script texts meet the outside (file names, messages) decoded by the text rule.
inline QString Text(const THB_ITEMLIST &args, int i) { return DecodeOutsideText(Bytes(args, i)); }
inline QByteArray ToBytes(const QString &text) { return text.toUtf8(); }
inline bool IsBlank(const QByteArray &bytes) { return bytes.trimmed().isEmpty(); }

inline std::optional<TRecordOrigin> OriginOf(const THarbourVM &vm)
{
    return TRecordOrigin{vm.Source(), vm.Line()};
}

} // namespace vorn::host

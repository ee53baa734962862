/*
 * Implements the leaf readers that struct readers call. Each checks the JSON type, writes `out`
 * only on success and otherwise records the failure in the TJsonPath at its current text. A Step
 * appends ".key" or "[i]" on construction and its destructor truncates back to the saved length,
 * so nested reads name places like "params.items[3]". TObjectReader keeps m_ok, so after the first
 * failure later fields are skipped.
 */
#include "protocol/jsonargs.h"

#include <QCoreApplication>
#include <cmath>
#include <limits>

namespace vorn {

namespace {

// `what` is a QT_TRANSLATE_NOOP literal; it is translated here, under the "TJsonPath" context,
// only when the check fails.
bool expect(bool ok, TJsonPath &path, const char *what)
{
    if (!ok)
        path.Fail(QCoreApplication::translate("TJsonPath", what));
    return ok;
}

} // namespace

void TJsonPath::Fail(const QString &what)
{
    // Only the first failure is kept, with the path as it stood then; later calls, such as from
    // enclosing readers, change nothing.
    if (m_error.isEmpty())
        m_error = m_text + QStringLiteral(": ") + what;
}

TJsonPath::Step::Step(TJsonPath &path, const QString &key) : m_path(path), m_length(path.m_text.size())
{
    path.m_text += u'.' + key;
}

TJsonPath::Step::Step(TJsonPath &path, qsizetype index) : m_path(path), m_length(path.m_text.size())
{
    path.m_text += u'[' + QString::number(index) + u']';
}

bool FromJson(const QJsonValue &v, bool &out, TJsonPath &path)
{
    if (!expect(v.isBool(), path, QT_TRANSLATE_NOOP("TJsonPath", "esperava-se verdadeiro ou falso")))
        return false;
    out = v.toBool();
    return true;
}

bool FromJson(const QJsonValue &v, int &out, TJsonPath &path)
{
    if (!expect(v.isDouble(), path, QT_TRANSLATE_NOOP("TJsonPath", "esperava-se um número")))
        return false;
    const double d = v.toDouble();
    // Rejects NaN, infinities, fractions and values outside int's range, such as 2.5 or 3e9,
    // before the cast.
    if (!expect(std::isfinite(d) && d == std::trunc(d) && d >= std::numeric_limits<int>::min() &&
                    d <= std::numeric_limits<int>::max(),
                path, QT_TRANSLATE_NOOP("TJsonPath", "esperava-se um número inteiro")))
        return false;
    out = int(d);
    return true;
}

bool FromJson(const QJsonValue &v, double &out, TJsonPath &path)
{
    if (!expect(v.isDouble(), path, QT_TRANSLATE_NOOP("TJsonPath", "esperava-se um número")))
        return false;
    out = v.toDouble();
    return true;
}

bool FromJson(const QJsonValue &v, QString &out, TJsonPath &path)
{
    if (!expect(v.isString(), path, QT_TRANSLATE_NOOP("TJsonPath", "esperava-se um texto")))
        return false;
    out = v.toString();
    return true;
}

bool FromJson(const QJsonValue &v, QJsonObject &out, TJsonPath &path)
{
    if (!expect(v.isObject(), path, QT_TRANSLATE_NOOP("TJsonPath", "esperava-se um objeto")))
        return false;
    out = v.toObject();
    return true;
}

// Takes any value, undefined included, and never fails.
bool FromJson(const QJsonValue &v, QJsonValue &out, TJsonPath &)
{
    out = v;
    return true;
}

bool ExpectArray(const QJsonValue &v, TJsonPath &path)
{
    return expect(v.isArray(), path, QT_TRANSLATE_NOOP("TJsonPath", "esperava-se uma lista"));
}

bool FromJson(const QJsonValue &v, QStringList &out, TJsonPath &path)
{
    // Read through the vector overload, so the failing element's index is in the path, and `out`
    // stays untouched when any element fails.
    std::vector<QString> items;
    if (!FromJson(v, items, path))
        return false;
    out = QStringList(items.begin(), items.end());
    return true;
}

TObjectReader::TObjectReader(const QJsonValue &v, TJsonPath &path, bool absentIsEmpty) : m_path(path)
{
    // Absent or null with absentIsEmpty: m_object stays empty and m_ok true, so each Required
    // field then fails as missing and each Optional one keeps its default.
    if (absentIsEmpty && (v.isUndefined() || v.isNull()))
        return;
    m_ok = FromJson(v, m_object, path);
}

void TObjectReader::failMissing()
{
    // The caller's Step has already added the key, so the message names the missing field.
    m_path.Fail(QCoreApplication::translate("TJsonPath", "o campo é obrigatório e falta"));
    m_ok = false;
}

} // namespace vorn

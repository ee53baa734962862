#pragma once
// Typed arguments: a request's JSON read into plain structs. Each struct has
// a FromJson overload that names its fields with a TObjectReader, the way a
// struct lists its members:
//
//     bool FromJson(const QJsonValue &v, TSourceBreakpoint &out, TJsonPath &path)
//     {
//         return TObjectReader(v, path).Required("line", out.line).Optional("condition", out.condition);
//     }
//
// The first field that is missing or of the wrong type stops the reading,
// and the path says where it is: "arguments.breakpoints[2].line: esperava-se
// um número". Unknown fields are left alone (editors send more than a
// server reads).

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace vorn {

class TJsonPath
{
public:
    explicit TJsonPath(QString root) : m_text(std::move(root)) {}

    // Where the reader is: "arguments.source.path", "params.items[3]".
    const QString &Text() const { return m_text; }
    // The first failure, as "<where>: <what>"; later ones are not kept.
    void Fail(const QString &what);
    bool Failed() const { return !m_error.isEmpty(); }
    const QString &Error() const { return m_error; }

    // A step further down for as long as the object lives.
    class Step
    {
    public:
        Step(TJsonPath &path, const QString &key);
        Step(TJsonPath &path, qsizetype index);
        ~Step() { m_path.m_text.truncate(m_length); }
        Step(const Step &) = delete;
        Step &operator=(const Step &) = delete;

    private:
        TJsonPath &m_path;
        qsizetype m_length;
    };

private:
    QString m_text;
    QString m_error;
};

// The readers of plain values: false, with the failure in `path`, when the
// value is not of the type.
bool FromJson(const QJsonValue &v, bool &out, TJsonPath &path);
bool FromJson(const QJsonValue &v, int &out, TJsonPath &path); // a whole number in int's range
bool FromJson(const QJsonValue &v, double &out, TJsonPath &path);
bool FromJson(const QJsonValue &v, QString &out, TJsonPath &path);
bool FromJson(const QJsonValue &v, QJsonObject &out, TJsonPath &path);
bool FromJson(const QJsonValue &v, QJsonValue &out, TJsonPath &path); // any value, as it is
bool FromJson(const QJsonValue &v, QStringList &out, TJsonPath &path);

// A list: every element read, the failing one named by its index.
bool ExpectArray(const QJsonValue &v, TJsonPath &path);
template <class T>
bool FromJson(const QJsonValue &v, std::vector<T> &out, TJsonPath &path)
{
    if (!ExpectArray(v, path))
        return false;
    const QJsonArray array = v.toArray();
    out.clear();
    out.reserve(size_t(array.size()));
    for (qsizetype i = 0; i < array.size(); ++i) {
        TJsonPath::Step step(path, i);
        T item{};
        if (!FromJson(array.at(i), item, path))
            return false;
        out.push_back(std::move(item));
    }
    return true;
}

// A value that may be absent (or null): nothing then.
template <class T>
bool FromJson(const QJsonValue &v, std::optional<T> &out, TJsonPath &path)
{
    if (v.isUndefined() || v.isNull()) {
        out.reset();
        return true;
    }
    T value{};
    if (!FromJson(v, value, path))
        return false;
    out = std::move(value);
    return true;
}

// The fields of one object, read in the order they are named; after the
// first failure the rest are skipped.
class TObjectReader
{
public:
    // A value that is no object fails here (absent counts as an empty
    // object when `absentIsEmpty`, as a request's arguments may be left out).
    TObjectReader(const QJsonValue &v, TJsonPath &path, bool absentIsEmpty = false);

    template <class T>
    TObjectReader &Required(const char *key, T &out)
    {
        if (!m_ok)
            return *this;
        const QJsonValue v = m_object.value(QLatin1String(key));
        TJsonPath::Step step(m_path, QLatin1String(key));
        if (v.isUndefined() || v.isNull()) {
            failMissing();
            return *this;
        }
        m_ok = FromJson(v, out, m_path);
        return *this;
    }

    // Absent or null: `out` keeps what it had (the struct's default).
    template <class T>
    TObjectReader &Optional(const char *key, T &out)
    {
        if (!m_ok)
            return *this;
        const QJsonValue v = m_object.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull())
            return *this;
        TJsonPath::Step step(m_path, QLatin1String(key));
        m_ok = FromJson(v, out, m_path);
        return *this;
    }

    operator bool() const { return m_ok; }
    const QJsonObject &Object() const { return m_object; }

private:
    void failMissing();

    TJsonPath &m_path;
    QJsonObject m_object;
    bool m_ok = true;
};

// For requests without arguments: whatever comes is accepted.
struct TNoArguments
{
};
inline bool FromJson(const QJsonValue &, TNoArguments &, TJsonPath &)
{
    return true;
}

} // namespace vorn

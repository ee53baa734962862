#pragma once
// The preprocessor of build scripts: #include, #define (with and without
// parameters), #undef, #ifdef / #ifndef / #else / #endif. It reads the files,
// hands their tokens on with the #defines expanded, and drops what a false
// condition excludes. #command and #translate are refused; so are #if and
// #elif (once each: the block they open takes nothing and raises nothing
// more) and #pragma begindump, whose C lines up to #pragma enddump are
// skipped.

#include "scriptc/scriptlexer.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <vector>

namespace vorn::scriptc {

class TScriptPreprocessor
{
public:
    // Reports a diagnostic: code, file index, line, text.
    using Report = std::function<void(int code, int file, int line, const QString &text)>;

    static constexpr int kMaxIncludeDepth = 16;
    static constexpr int kMaxConditionDepth = 200;
    static constexpr qsizetype kMaxExpansionTokens = 200000;
    static constexpr qsizetype kMaxTokens = 2000000;
    static constexpr qsizetype kMaxFileBytes = 16 * 1024 * 1024;

    TScriptPreprocessor(QStringList includePaths, Report report);
    ~TScriptPreprocessor();

    // Starts with the main file (its bytes already read).
    void Open(const QString &file, const QByteArray &bytes);
    TToken Next();

    // Paths of the files read, by index (0 is the main file).
    const QStringList &Files() const { return m_files; }
    // Set when the input was too large to go on: Next only returns End.
    bool Stopped() const { return m_stopped; }

private:
    struct TSource
    {
        int File = 0;
        QString Dir;
        std::unique_ptr<TScriptLexer> Lexer;
        size_t ConditionBase = 0;
    };
    struct TCondition
    {
        bool ParentActive = true;
        bool Taking = true;
        bool SeenElse = false;
        bool Unsupported = false; // #if, or an #ifdef past an #elif: takes nothing
        int File = 0;
        int Line = 0;
    };
    struct TDefine
    {
        bool HasParams = false;
        QList<QByteArray> Params;
        std::vector<TToken> Body;
    };

    TToken Raw();
    bool Active() const;
    void Push(const QString &path, const QByteArray &bytes);
    void Directive(const TToken &t);
    void Include(const QByteArray &rest, const TToken &at);
    QString FindInclude(const QString &name) const;
    void Define(const QByteArray &rest, const TToken &at);
    bool Expand(const TToken &name);
    void Stop(int code, const TToken &at, const QString &text);

    QStringList m_includePaths;
    Report m_report;
    QStringList m_files;
    std::vector<TSource> m_sources;
    std::vector<TCondition> m_conditions;
    QHash<QByteArray, TDefine> m_defines;
    std::deque<TToken> m_pending;
    qsizetype m_expanded = 0;
    qsizetype m_tokens = 0;
    bool m_stopped = false;
};

} // namespace vorn::scriptc

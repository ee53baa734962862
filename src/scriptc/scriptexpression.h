#pragma once
// The expression tree the parser builds for one statement and the code
// generator turns into p-code.

#include <QByteArray>
#include <cstdint>
#include <memory>
#include <vector>

namespace vorn::scriptc {

enum class EK {
    Nil, Logical, Number, String, Var, Ref, Call, IIf, Index, Array,
    Negate, Not, Binary, And, Or, Assign, OpAssign, IncDec, List
};

struct TExpr
{
    EK Kind = EK::Nil;
    int File = 0;
    int Line = 0;
    QByteArray Name; // Var, Ref, Call: upper case
    QByteArray Str;  // String
    bool Bool = false;
    bool IsInt = false;
    qint64 Int = 0;
    double Real = 0;
    int Decimals = 0;
    uint8_t Op = 0;       // Binary, OpAssign: the operator; IncDec: PLUS or MINUS
    bool Prefix = false;  // IncDec
    std::vector<std::unique_ptr<TExpr>> Kids;
    int Depth = 1;
};

using PExpr = std::unique_ptr<TExpr>;

inline bool IsLValue(const TExpr &e) { return e.Kind == EK::Var || e.Kind == EK::Index; }

// Whether evaluating the expression twice does the same as once.
inline bool IsPure(const TExpr &e)
{
    switch (e.Kind) {
    case EK::Call:
    case EK::Assign:
    case EK::OpAssign:
    case EK::IncDec:
    case EK::Ref:
        return false;
    default:
        for (const PExpr &k : e.Kids)
            if (!IsPure(*k))
                return false;
        return true;
    }
}

} // namespace vorn::scriptc

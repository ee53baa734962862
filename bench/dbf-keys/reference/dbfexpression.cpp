/*
 * Parses a dBase-style key expression once into a tree of nodes and then evaluates that tree
 * against the raw bytes of each record. Parse trims and length-checks the text, Tokenize turns it
 * into a flat token list that always ends in End, and TParser descends through the levels OR, AND,
 * NOT, comparison, sum, product, sign and primary, resolving field names to indexes in the table
 * and checking function names and argument counts. Evaluate walks the finished tree through Eval,
 * which reads fields with EvalField and applies operators and the accepted functions. Both stages
 * report failure by returning false with a message in *error, and Evaluate needs a successful
 * Parse first.
 */
#include "dbfexpression.h"

#include <QCoreApplication>
#include <QDate>

#include <cmath>
#include <functional>
#include <vector>

namespace vorn::reference {

namespace {

// Writes the message only when the caller gave a place for it and always returns false, so a
// caller can stop with a single `return Fail(...)`.
bool Fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// Nesting deeper than this is refused: no key needs it, and a crafted
// expression must not run the reader out of stack.
constexpr int kMaxDepth = 64;

// Name also carries the logical literals as ".T.", ".F.", ".Y." and ".N.". Op carries operator
// text, with "!" and .NOT. both stored as "NOT" and .AND./.OR. stored as "AND"/"OR", so the parser
// matches a single spelling of each.
enum class TTok { End, Name, Text, Number, LParen, RParen, Comma, Op, Arrow };

struct TToken
{
    TTok Kind = TTok::End;
    QString Text;
};

// Makes one pass from left to right, and each branch consumes a whole token. The order of the
// branches matters: ".5" must reach the number branch before the dotted-word branch, and "->" must
// be tried before the operator table, which would otherwise read a lone "-". On success an End
// token is appended, so the parser can always Peek one token past the last real one.
bool Tokenize(const QString &s, std::vector<TToken> &out, QString *error)
{
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c.isLetter() || c == u'_') {
            qsizetype j = i;
            while (j < s.size() && (s.at(j).isLetterOrNumber() || s.at(j) == u'_'))
                ++j;
            // Names are upper-cased here so that CheckCall can compare against its upper-case
            // table; for example "upper" becomes "UPPER". Field lookup compares without case
            // anyway.
            out.push_back({TTok::Name, s.mid(i, j - i).toUpper()});
            i = j;
            continue;
        }
        if (c.isDigit() || (c == u'.' && i + 1 < s.size() && s.at(i + 1).isDigit())) {
            qsizetype j = i;
            while (j < s.size() && (s.at(j).isDigit() || s.at(j) == u'.'))
                ++j;
            out.push_back({TTok::Number, s.mid(i, j - i)});
            i = j;
            continue;
        }
        if (c == u'"' || c == u'\'') {
            // Only the same quote character closes the text, and there is no escape. A text
            // therefore cannot hold its own quote, although "it's" inside double quotes is fine.
            const qsizetype end = s.indexOf(c, i + 1);
            if (end < 0)
                return Fail(error, QCoreApplication::translate("DbfExpression", "texto sem fim na expressão"));
            out.push_back({TTok::Text, s.mid(i + 1, end - i - 1)});
            i = end + 1;
            continue;
        }
        if (c == u'.') {
            // .T. .F. .AND. .OR. .NOT.
            const qsizetype end = s.indexOf(u'.', i + 1);
            // Without a closing dot the word stays empty and matches none of the words below, so
            // the error at the end of this branch is reported.
            const QString word = end < 0 ? QString() : s.mid(i + 1, end - i - 1).toUpper();
            if (word == QLatin1String("T") || word == QLatin1String("F") || word == QLatin1String("Y")
                || word == QLatin1String("N")) {
                out.push_back({TTok::Name, u'.' + word + u'.'});
                i = end + 1;
                continue;
            }
            if (word == QLatin1String("AND") || word == QLatin1String("OR") || word == QLatin1String("NOT")) {
                out.push_back({TTok::Op, word});
                i = end + 1;
                continue;
            }
            return Fail(error, QCoreApplication::translate("DbfExpression", "\"%1\" não é entendido na expressão").arg(s.mid(i)));
        }
        if (c == u'-' && i + 1 < s.size() && s.at(i + 1) == u'>') {
            out.push_back({TTok::Arrow, QStringLiteral("->")});
            i += 2;
            continue;
        }
        if (c == u'(' || c == u')' || c == u',') {
            out.push_back({c == u'(' ? TTok::LParen : c == u')' ? TTok::RParen : TTok::Comma, QString(c)});
            ++i;
            continue;
        }
        // Two-character operators are listed first so that "<=" is not split into "<" and "=". Any
        // character matched by nothing here, such as "#", stops tokenizing with an error.
        static const char *const ops[] = {"==", "!=", "<>", "<=", ">=", "=", "<", ">", "+", "-", "*", "/", "!", "$"};
        bool found = false;
        for (const char *op : ops) {
            const QLatin1String o(op);
            if (s.mid(i, o.size()) == o) {
                // "!" is stored as "NOT" so that Not() treats "!x" and ".NOT. x" alike.
                out.push_back({TTok::Op, QString(o) == QLatin1String("!") ? QStringLiteral("NOT") : QString(o)});
                i += o.size();
                found = true;
                break;
            }
        }
        if (!found)
            return Fail(error, QCoreApplication::translate("DbfExpression", "\"%1\" não é entendido na expressão").arg(s.mid(i)));
    }
    out.push_back({TTok::End, QString()});
    return true;
}

QDate DateOf(double julian) { return QDate::fromJulianDay(qint64(julian)); }

// Dates are held as Julian day numbers. Zero or below, which EvalField produces for a blank or
// invalid date field, becomes eight blanks, so a key built from DToS keeps the same width.
QByteArray DToS(const TDbfValue &v)
{
    if (v.Value <= 0)
        return QByteArray(8, ' ');
    return DateOf(v.Value).toString(QStringLiteral("yyyyMMdd")).toLatin1();
}

} // namespace

// Rounds to `decimals` places after a tiny nudge away from zero and right-justifies to `width`,
// returning `width` asterisks when the text does not fit. Example: DbfStr(1.25, 6, 1) computes
// 12.5 + 1e-9, which rounds to 13, then 13 / 10 = 1.3, giving "   1.3". DbfStr(123456, 4, 0) gives
// "****".
QByteArray DbfStr(double value, int width, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    double rounded = std::round(value * scale + (value >= 0 ? 1e-9 : -1e-9)) / scale;
    // -0.0 compares equal to 0, so this assignment replaces a negative zero with a positive one
    // before it is formatted.
    if (rounded == 0)
        rounded = 0; // no "-0"
    QByteArray text = QByteArray::number(rounded, 'f', decimals);
    if (text.size() > width)
        return QByteArray(width, '*');
    return text.rightJustified(width, ' ');
}

// Only the members noted for the current Type are meaningful. Args holds one child for Unary, two
// for Binary and any number for Call, and the node owns all of them.
struct TDbfExpression::TNode
{
    enum Kind { Literal, Field, Call, Unary, Binary };
    Kind Type = Literal;
    TDbfValue Value;         // Literal
    int FieldIndex = -1;     // Field
    QString Name;            // Call, Unary and Binary operators
    std::vector<std::unique_ptr<TNode>> Args;
};

namespace {

using TNode = TDbfExpression::TNode;

// Holds references to the tokens, the table, and the expression's field list and DELETED flag, so
// it must not outlive any of them. m_pos only moves forward. Each level sets the error and returns
// null on failure, and every caller passes that null straight up.
class TParser
{
public:
    TParser(const std::vector<TToken> &tokens, const TDbfTable &table, QVector<int> &fields, bool &usesDeleted)
        : m_tokens(tokens), m_table(table), m_fields(fields), m_usesDeleted(usesDeleted)
    {
    }
    // After the top level returns, any token other than End is leftover. For example, "NOME QTD"
    // parses NOME and then fails on QTD.
    std::unique_ptr<TNode> Parse(QString *error)
    {
        auto node = Or(error, 0);
        if (node && Peek().Kind != TTok::End) {
            Fail(error, QCoreApplication::translate("DbfExpression", "\"%1\" sobra na expressão").arg(Peek().Text));
            return nullptr;
        }
        return node;
    }

private:
    const TToken &Peek() const { return m_tokens[m_pos]; }
    // Never steps past the final End token, so repeated calls at the end keep returning End
    // instead of reading out of range. This relies on Tokenize always appending End.
    const TToken &Next() { return m_tokens[m_pos < m_tokens.size() - 1 ? m_pos++ : m_pos]; }
    bool IsOp(const char *op) const { return Peek().Kind == TTok::Op && Peek().Text == QLatin1String(op); }

    std::unique_ptr<TNode> MakeBinary(const QString &op, std::unique_ptr<TNode> a, std::unique_ptr<TNode> b)
    {
        auto n = std::make_unique<TNode>();
        n->Type = TNode::Binary;
        n->Name = op;
        n->Args.push_back(std::move(a));
        n->Args.push_back(std::move(b));
        return n;
    }

    // `depth` grows only through parentheses, call arguments and chains of NOT or sign. A flat
    // chain such as "a OR b OR c" is built by this loop into ((a OR b) OR c) without any
    // recursion.
    std::unique_ptr<TNode> Or(QString *error, int depth)
    {
        if (depth > kMaxDepth) {
            Fail(error, QCoreApplication::translate("DbfExpression", "expressão aninhada demais"));
            return nullptr;
        }
        auto left = And(error, depth);
        while (left && IsOp("OR")) {
            Next();
            auto right = And(error, depth);
            if (!right)
                return nullptr;
            left = MakeBinary(QStringLiteral("OR"), std::move(left), std::move(right));
        }
        return left;
    }
    std::unique_ptr<TNode> And(QString *error, int depth)
    {
        auto left = Not(error, depth);
        while (left && IsOp("AND")) {
            Next();
            auto right = Not(error, depth);
            if (!right)
                return nullptr;
            left = MakeBinary(QStringLiteral("AND"), std::move(left), std::move(right));
        }
        return left;
    }
    std::unique_ptr<TNode> Not(QString *error, int depth)
    {
        // The operator is consumed before the depth check, so the error is raised with the
        // position already past the NOT.
        if (IsOp("NOT")) {
            Next();
            if (depth > kMaxDepth) {
                Fail(error, QCoreApplication::translate("DbfExpression", "expressão aninhada demais"));
                return nullptr;
            }
            auto operand = Not(error, depth + 1);
            if (!operand)
                return nullptr;
            auto n = std::make_unique<TNode>();
            n->Type = TNode::Unary;
            n->Name = QStringLiteral("NOT");
            n->Args.push_back(std::move(operand));
            return n;
        }
        return Compare(error, depth);
    }
    // Accepts at most one comparison per level, because the first match returns. In "a = b = c"
    // the second "= c" is therefore left unconsumed, and Parse reports it as leftover.
    std::unique_ptr<TNode> Compare(QString *error, int depth)
    {
        auto left = Sum(error, depth);
        for (const char *op : {"==", "!=", "<>", "<=", ">=", "=", "<", ">", "$"}) {
            if (left && IsOp(op)) {
                Next();
                auto right = Sum(error, depth);
                if (!right)
                    return nullptr;
                return MakeBinary(QString::fromLatin1(op), std::move(left), std::move(right));
            }
        }
        return left;
    }
    // Builds a left-associative chain: "a - b + c" becomes ((a - b) + c).
    std::unique_ptr<TNode> Sum(QString *error, int depth)
    {
        auto left = Product(error, depth);
        while (left && (IsOp("+") || IsOp("-"))) {
            const QString op = Next().Text;
            auto right = Product(error, depth);
            if (!right)
                return nullptr;
            left = MakeBinary(op, std::move(left), std::move(right));
        }
        return left;
    }
    std::unique_ptr<TNode> Product(QString *error, int depth)
    {
        auto left = Unary(error, depth);
        while (left && (IsOp("*") || IsOp("/"))) {
            const QString op = Next().Text;
            auto right = Unary(error, depth);
            if (!right)
                return nullptr;
            left = MakeBinary(op, std::move(left), std::move(right));
        }
        return left;
    }
    // A unary plus is dropped and its operand is returned as is, while a minus wraps its operand
    // in a NEG node. "--5" becomes NEG(NEG(5)), and each sign adds one to the depth.
    std::unique_ptr<TNode> Unary(QString *error, int depth)
    {
        if (IsOp("-") || IsOp("+")) {
            const QString op = Next().Text;
            if (depth > kMaxDepth) {
                Fail(error, QCoreApplication::translate("DbfExpression", "expressão aninhada demais"));
                return nullptr;
            }
            auto operand = Unary(error, depth + 1);
            if (!operand)
                return nullptr;
            if (op == QLatin1String("+"))
                return operand;
            auto n = std::make_unique<TNode>();
            n->Type = TNode::Unary;
            n->Name = QStringLiteral("NEG");
            n->Args.push_back(std::move(operand));
            return n;
        }
        return Primary(error, depth);
    }
    // The token is consumed before the switch, so the closing error names the token that was out
    // of place.
    std::unique_ptr<TNode> Primary(QString *error, int depth)
    {
        const TToken t = Next();
        auto n = std::make_unique<TNode>();
        switch (t.Kind) {
        case TTok::Text:
            n->Value.Type = TDbfValue::Text;
            // The literal is converted to the table's code page once, at parse time, so evaluation
            // compares it byte for byte with field bytes.
            if (!m_table.Encode(t.Text, n->Value.Bytes)) {
                Fail(error, QCoreApplication::translate("DbfExpression", "o texto \"%1\" não cabe na página de código da tabela").arg(t.Text));
                return nullptr;
            }
            return n;
        case TTok::Number: {
            bool ok = false;
            n->Value.Type = TDbfValue::Number;
            n->Value.Value = t.Text.toDouble(&ok);
            const qsizetype dot = t.Text.indexOf(u'.');
            // Decimals are the digits after the dot, and Width is 10 plus the decimals and the
            // dot. For example, "12.50" gives Decimals 2 and Width 13, and "7" gives 0 and 10.
            // These values feed STR with a single argument and the widths used in arithmetic.
            n->Value.Decimals = dot < 0 ? 0 : int(t.Text.size() - dot - 1);
            n->Value.Width = 10 + (n->Value.Decimals ? n->Value.Decimals + 1 : 0);
            if (!ok) {
                Fail(error, QCoreApplication::translate("DbfExpression", "\"%1\" não é um número").arg(t.Text));
                return nullptr;
            }
            return n;
        }
        case TTok::LParen: {
            if (depth > kMaxDepth) {
                Fail(error, QCoreApplication::translate("DbfExpression", "expressão aninhada demais"));
                return nullptr;
            }
            auto inner = Or(error, depth + 1);
            if (!inner)
                return nullptr;
            if (Next().Kind != TTok::RParen) {
                Fail(error, QCoreApplication::translate("DbfExpression", "falta \")\" na expressão"));
                return nullptr;
            }
            return inner;
        }
        case TTok::Name: {
            if (t.Text == QLatin1String(".T.") || t.Text == QLatin1String(".Y.") || t.Text == QLatin1String(".F.")
                || t.Text == QLatin1String(".N.")) {
                n->Value.Type = TDbfValue::Logical;
                n->Value.Flag = t.Text == QLatin1String(".T.") || t.Text == QLatin1String(".Y.");
                return n;
            }
            // A name followed by "(" is a call; any other name is treated as a field below.
            if (Peek().Kind == TTok::LParen) {
                Next();
                n->Type = TNode::Call;
                n->Name = t.Text;
                // Empty parentheses leave Args empty, which CheckCall accepts only for DELETED and
                // RECNO.
                if (Peek().Kind != TTok::RParen) {
                    for (;;) {
                        if (depth > kMaxDepth) {
                            Fail(error, QCoreApplication::translate("DbfExpression", "expressão aninhada demais"));
                            return nullptr;
                        }
                        auto arg = Or(error, depth + 1);
                        if (!arg)
                            return nullptr;
                        n->Args.push_back(std::move(arg));
                        if (Peek().Kind == TTok::Comma) {
                            Next();
                            continue;
                        }
                        break;
                    }
                }
                if (Next().Kind != TTok::RParen) {
                    Fail(error, QCoreApplication::translate("DbfExpression", "falta \")\" na expressão"));
                    return nullptr;
                }
                return CheckCall(std::move(n), error);
            }
            QString name = t.Text;
            // The alias is discarded and only the name after the arrow is looked up, so "X->NOME"
            // and "NOME" resolve to the same field.
            if (Peek().Kind == TTok::Arrow) {
                // ALIAS->FIELD and FIELD->NAME: the alias is the table's.
                Next();
                const TToken field = Next();
                if (field.Kind != TTok::Name) {
                    Fail(error, QCoreApplication::translate("DbfExpression", "falta o nome do campo depois de \"->\""));
                    return nullptr;
                }
                name = field.Text;
            }
            const QVector<TDbfField> &fields = m_table.Fields();
            for (int i = 0; i < fields.size(); ++i) {
                if (fields.at(i).Name.compare(name, Qt::CaseInsensitive) != 0)
                    continue;
                const char type = fields.at(i).Type;
                // Only these field types are evaluated, and B only on Visual FoxPro tables. A date
                // field must also be exactly 8 bytes long, because EvalField reads it as yyyyMMdd.
                if (!QByteArrayView("CNFDLIBY").contains(type) || (type == 'B' && !m_table.IsVisualFoxPro())) {
                    Fail(error, QCoreApplication::translate("DbfExpression", "o campo %1 (%2) não é avaliado aqui")
                                    .arg(fields.at(i).Name, QString(QLatin1Char(type))));
                    return nullptr;
                }
                if (type == 'D' && fields.at(i).Length != 8) {
                    Fail(error, QCoreApplication::translate("DbfExpression", "o campo %1 (%2) não é avaliado aqui")
                                    .arg(fields.at(i).Name, QString(QLatin1Char(type))));
                    return nullptr;
                }
                n->Type = TNode::Field;
                n->FieldIndex = i;
                // m_fields lists each field used once, in the order of its first use.
                if (!m_fields.contains(i))
                    m_fields.append(i);
                return n;
            }
            Fail(error, QCoreApplication::translate("DbfExpression", "%1 não é um campo da tabela").arg(name));
            return nullptr;
        }
        default:
            break;
        }
        Fail(error, t.Kind == TTok::End ? QCoreApplication::translate("DbfExpression", "a expressão termina antes do fim")
                                        : QCoreApplication::translate("DbfExpression", "\"%1\" fora do lugar na expressão").arg(t.Text));
        return nullptr;
    }

    // A name matches an entry either exactly or as a prefix of four letters or more; for example,
    // "SUBS" becomes SUBSTR and "DESC" becomes DESCEND. The node's name is then rewritten to the
    // full name, so Eval compares only full names. The argument count is checked against the
    // entry's Min and Max.
    std::unique_ptr<TNode> CheckCall(std::unique_ptr<TNode> n, QString *error)
    {
        struct TArity
        {
            const char *Name;
            int Min, Max;
        };
        static const TArity known[] = {
            {"UPPER", 1, 1}, {"LOWER", 1, 1},   {"STR", 1, 3},   {"STRZERO", 1, 3}, {"DTOS", 1, 1},
            {"SUBSTR", 2, 3}, {"LEFT", 2, 2},   {"RIGHT", 2, 2}, {"PADR", 2, 3},    {"PADL", 2, 3},
            {"TRIM", 1, 1},  {"RTRIM", 1, 1},   {"ALLTRIM", 1, 1}, {"LTRIM", 1, 1}, {"DESCEND", 1, 1},
            {"VAL", 1, 1},   {"DELETED", 0, 0}, {"RECNO", 0, 0},
        };
        // Harbour lets a function's name be cut to four letters or more.
        for (const TArity &k : known) {
            const QLatin1String full(k.Name);
            if (n->Name == full || (n->Name.size() >= 4 && full.startsWith(n->Name))) {
                n->Name = full;
                if (int(n->Args.size()) < k.Min || int(n->Args.size()) > k.Max) {
                    Fail(error, QCoreApplication::translate("DbfExpression", "%1() com número errado de argumentos").arg(full));
                    return nullptr;
                }
                // Sets the flag shared with TDbfExpression whenever DELETED() appears, since that
                // result depends on the deletion mark in the first record byte rather than on any
                // field.
                if (n->Name == QLatin1String("DELETED"))
                    m_usesDeleted = true;
                return n;
            }
        }
        Fail(error, QCoreApplication::translate("DbfExpression", "a função %1() não é avaliada aqui").arg(n->Name));
        return nullptr;
    }

    const std::vector<TToken> &m_tokens;
    size_t m_pos = 0;
    const TDbfTable &m_table;
    QVector<int> &m_fields;
    bool &m_usesDeleted;
};

// Changes ASCII letters only; any other byte, including accented letters of a code page, passes
// through unchanged.
QByteArray Upper(QByteArray b)
{
    for (char &c : b)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return b;
}
QByteArray Lower(QByteArray b)
{
    for (char &c : b)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return b;
}
// Removes trailing spaces only; tabs and NUL bytes stay.
QByteArray RTrim(QByteArray b)
{
    qsizetype n = b.size();
    while (n > 0 && b.at(n - 1) == ' ')
        --n;
    b.truncate(n);
    return b;
}
QByteArray LTrim(const QByteArray &b)
{
    qsizetype i = 0;
    while (i < b.size() && b.at(i) == ' ')
        ++i;
    return b.mid(i);
}

// Each of these three helpers builds a value with only the members of its kind set, leaving the
// rest at their defaults.
TDbfValue Text(const QByteArray &b)
{
    TDbfValue v;
    v.Type = TDbfValue::Text;
    v.Bytes = b;
    return v;
}
TDbfValue Number(double d, int width, int decimals)
{
    TDbfValue v;
    v.Type = TDbfValue::Number;
    v.Value = d;
    v.Width = width;
    v.Decimals = decimals;
    return v;
}
TDbfValue Logical(bool b)
{
    TDbfValue v;
    v.Type = TDbfValue::Logical;
    v.Flag = b;
    return v;
}

// Returns -1, 0 or 1. In exact mode ("==") trailing blanks are trimmed from both texts. Otherwise,
// when the right text is not longer, the left is cut to its length, so "ABC" = "AB" is true, while
// "AB" = "ABC" is false by length; an empty right side always makes the texts equal. For logicals,
// false sorts before true.
int Compare(const TDbfValue &a, const TDbfValue &b, bool exact)
{
    if (a.Type == TDbfValue::Text) {
        QByteArray x = a.Bytes, y = b.Bytes;
        if (exact) {
            x = RTrim(x);
            y = RTrim(y);
        } else if (y.size() <= x.size()) {
            // SET EXACT OFF: the left side as long as the right one.
            x.truncate(y.size());
        }
        const int c = memcmp(x.constData(), y.constData(), size_t(qMin(x.size(), y.size())));
        if (c != 0)
            return c < 0 ? -1 : 1;
        return x.size() == y.size() ? 0 : (x.size() < y.size() ? -1 : 1);
    }
    if (a.Type == TDbfValue::Logical)
        return a.Flag == b.Flag ? 0 : (a.Flag ? 1 : -1);
    // Numbers and dates both land here and are compared by Value. Eval has already refused
    // operands of different types.
    return a.Value == b.Value ? 0 : (a.Value < b.Value ? -1 : 1);
}

} // namespace

TDbfExpression::TDbfExpression() = default;
TDbfExpression::~TDbfExpression() = default;
TDbfExpression::TDbfExpression(TDbfExpression &&) noexcept = default;
TDbfExpression &TDbfExpression::operator=(TDbfExpression &&) noexcept = default;

// Resets all state first, so a failed parse leaves no earlier tree behind and Evaluate then
// reports an empty expression. Text longer than 1024 characters after trimming is refused. Empty
// text tokenizes to End alone, and Primary reports that the expression ends too early.
bool TDbfExpression::Parse(const QString &text, const TDbfTable &table, QString *error)
{
    m_root.reset();
    m_fields.clear();
    m_usesDeleted = false;
    m_text = text.trimmed();
    if (m_text.size() > 1024)
        return Fail(error, QCoreApplication::translate("DbfExpression", "expressão longa demais"));
    std::vector<TToken> tokens;
    if (!Tokenize(m_text, tokens, error))
        return false;
    TParser parser(tokens, table, m_fields, m_usesDeleted);
    m_root = parser.Parse(error);
    return m_root != nullptr;
}

namespace {

bool Eval(const TNode &n, TDbfTable &table, const QByteArray &record, qint64 recno, TDbfValue &out, QString *error);

// Takes the field's bytes from its offset in the record after checking that the record is long
// enough. C keeps its bytes as they are, including padding. N and F trim the text and convert it,
// and a blank converts to 0. D turns an invalid or blank date into 0, which DToS renders as
// blanks. L is true only for T, t, Y or y.
bool EvalField(const TNode &n, TDbfTable &table, const QByteArray &record, TDbfValue &out, QString *error)
{
    const TDbfField &f = table.Fields().at(n.FieldIndex);
    if (record.size() < f.Offset + f.Length)
        return Fail(error, QCoreApplication::translate("DbfExpression", "registro curto demais"));
    const QByteArray raw = record.mid(f.Offset, f.Length);
    switch (f.Type) {
    case 'C':
        out = Text(raw);
        return true;
    case 'N': case 'F':
        out = Number(raw.trimmed().toDouble(), f.Length, f.Decimals);
        return true;
    case 'D': {
        out = TDbfValue();
        out.Type = TDbfValue::Date;
        const QDate d = QDate::fromString(QString::fromLatin1(raw), QStringLiteral("yyyyMMdd"));
        out.Value = d.isValid() ? double(d.toJulianDay()) : 0;
        return true;
    }
    case 'L':
        out = Logical(!raw.isEmpty() && (raw.at(0) == 'T' || raw.at(0) == 't' || raw.at(0) == 'Y' || raw.at(0) == 'y'));
        return true;
    default: {
        // I, B and Y: the reader's text of them is the number.
        out = Number(table.FieldText(record, n.FieldIndex).toDouble(), f.Type == 'I' ? 10 : 20,
                     f.Type == 'Y' ? 4 : f.Decimals);
        return true;
    }
    }
}

// Evaluates children first and then applies the node's operator. Any child's failure stops the
// whole evaluation with that child's message.
bool Eval(const TNode &n, TDbfTable &table, const QByteArray &record, qint64 recno, TDbfValue &out, QString *error)
{
    auto typeError = [&](const QString &what) {
        return Fail(error, QCoreApplication::translate("DbfExpression", "tipos errados em %1").arg(what));
    };
    switch (n.Type) {
    case TNode::Literal:
        out = n.Value;
        return true;
    case TNode::Field:
        return EvalField(n, table, record, out, error);
    case TNode::Unary: {
        TDbfValue a;
        if (!Eval(*n.Args[0], table, record, recno, a, error))
            return false;
        if (n.Name == QLatin1String("NOT")) {
            if (a.Type != TDbfValue::Logical)
                return typeError(QStringLiteral(".NOT."));
            out = Logical(!a.Flag);
            return true;
        }
        if (a.Type != TDbfValue::Number)
            return typeError(QStringLiteral("-"));
        out = a;
        out.Value = -a.Value;
        return true;
    }
    case TNode::Binary: {
        TDbfValue a, b;
        if (!Eval(*n.Args[0], table, record, recno, a, error))
            return false;
        if (n.Name == QLatin1String("AND") || n.Name == QLatin1String("OR")) {
            if (a.Type != TDbfValue::Logical)
                return typeError(n.Name);
            // Short-circuit, as Harbour does.
            if ((n.Name == QLatin1String("AND")) != a.Flag) {
                out = a;
                return true;
            }
            if (!Eval(*n.Args[1], table, record, recno, b, error))
                return false;
            if (b.Type != TDbfValue::Logical)
                return typeError(n.Name);
            out = b;
            return true;
        }
        if (!Eval(*n.Args[1], table, record, recno, b, error))
            return false;
        const QString &op = n.Name;
        if (op == QLatin1String("$")) {
            if (a.Type != TDbfValue::Text || b.Type != TDbfValue::Text)
                return typeError(op);
            // a $ b is true when b contains a; for example, "LI" $ "CLIENTE" is .T.
            out = Logical(b.Bytes.contains(a.Bytes));
            return true;
        }
        if (op == QLatin1String("+") || op == QLatin1String("-")) {
            if (a.Type == TDbfValue::Text && b.Type == TDbfValue::Text) {
                if (op == QLatin1String("+")) {
                    out = Text(a.Bytes + b.Bytes);
                } else {
                    // The left side's trailing blanks move to the end.
                    const QByteArray left = RTrim(a.Bytes);
                    out = Text(left + b.Bytes + QByteArray(a.Bytes.size() - left.size(), ' '));
                }
                return true;
            }
            // Adding or subtracting a number shifts a date by that many days. A number plus a date
            // is not accepted and falls through to the type error.
            if (a.Type == TDbfValue::Date && b.Type == TDbfValue::Number) {
                out = a;
                out.Value = a.Value + (op == QLatin1String("+") ? b.Value : -b.Value);
                return true;
            }
            if (a.Type == TDbfValue::Number && b.Type == TDbfValue::Number) {
                // The result takes the larger width and the larger number of decimals of the two
                // operands.
                out = Number(op == QLatin1String("+") ? a.Value + b.Value : a.Value - b.Value, qMax(a.Width, b.Width),
                             qMax(a.Decimals, b.Decimals));
                return true;
            }
            if (a.Type == TDbfValue::Date && b.Type == TDbfValue::Date && op == QLatin1String("-")) {
                out = Number(a.Value - b.Value, 10, 0);
                return true;
            }
            return typeError(op);
        }
        if (op == QLatin1String("*") || op == QLatin1String("/")) {
            if (a.Type != TDbfValue::Number || b.Type != TDbfValue::Number)
                return typeError(op);
            if (op == QLatin1String("/") && b.Value == 0)
                return Fail(error, QCoreApplication::translate("DbfExpression", "divisão por zero"));
            // Multiplication adds the decimals, so 1.25 * 2.5 is given 3 decimals, while division
            // keeps the larger count.
            out = Number(op == QLatin1String("*") ? a.Value * b.Value : a.Value / b.Value, qMax(a.Width, b.Width),
                         op == QLatin1String("*") ? a.Decimals + b.Decimals : qMax(a.Decimals, b.Decimals));
            return true;
        }
        // A comparison needs operands of the same type, and only "==" compares exactly. "=" and
        // "<>" use the SET EXACT OFF rule in Compare.
        if (a.Type != b.Type)
            return typeError(op);
        const int c = Compare(a, b, op == QLatin1String("=="));
        if (op == QLatin1String("=") || op == QLatin1String("=="))
            out = Logical(c == 0);
        else if (op == QLatin1String("!=") || op == QLatin1String("<>"))
            out = Logical(c != 0);
        else if (op == QLatin1String("<"))
            out = Logical(c < 0);
        else if (op == QLatin1String("<="))
            out = Logical(c <= 0);
        else if (op == QLatin1String(">"))
            out = Logical(c > 0);
        else
            out = Logical(c >= 0);
        return true;
    }
    case TNode::Call:
        break;
    }
    // Every argument is evaluated before dispatch, so an error in any argument stops the call even
    // when the function would not use that argument.
    std::vector<TDbfValue> args(n.Args.size());
    for (size_t i = 0; i < n.Args.size(); ++i)
        if (!Eval(*n.Args[i], table, record, recno, args[i], error))
            return false;
    const QString &f = n.Name;
    // Returns true only for an argument that is present but of the wrong kind; missing optional
    // arguments pass. This relies on CheckCall having enforced the minimum count.
    auto needs = [&](size_t i, TDbfValue::Kind kind) { return i < args.size() && args[i].Type != kind; };
    auto wrong = [&]() { return typeError(f + QStringLiteral("()")); };
    if (f == QLatin1String("DELETED")) {
        out = Logical(!record.isEmpty() && record.at(0) == '*');
        return true;
    }
    if (f == QLatin1String("RECNO")) {
        out = Number(double(recno), 10, 0);
        return true;
    }
    if (f == QLatin1String("UPPER") || f == QLatin1String("LOWER") || f == QLatin1String("TRIM")
        || f == QLatin1String("RTRIM") || f == QLatin1String("LTRIM") || f == QLatin1String("ALLTRIM")) {
        if (needs(0, TDbfValue::Text))
            return wrong();
        const QByteArray &b = args[0].Bytes;
        out = Text(f == QLatin1String("UPPER")   ? Upper(b)
                   : f == QLatin1String("LOWER") ? Lower(b)
                   : f == QLatin1String("LTRIM") ? LTrim(b)
                   : f == QLatin1String("ALLTRIM") ? LTrim(RTrim(b))
                                                   : RTrim(b));
        return true;
    }
    if (f == QLatin1String("STR") || f == QLatin1String("STRZERO")) {
        if (needs(0, TDbfValue::Number) || needs(1, TDbfValue::Number) || needs(2, TDbfValue::Number))
            return wrong();
        // With one argument the width and decimals come from the value itself, so an N12.2 field
        // gives width 12 and 2 decimals. When a width is given without decimals, the decimals
        // become 0.
        int width = args[0].Width;
        int decimals = args[0].Decimals;
        if (args.size() >= 2) {
            width = int(args[1].Value);
            decimals = args.size() >= 3 ? int(args[2].Value) : 0;
        }
        if (width < 1 || width > 255 || decimals < 0 || decimals > 64)
            return Fail(error, QCoreApplication::translate("DbfExpression", "largura inválida em %1()").arg(f));
        // Keeps the decimals below the width. For example, Str(x, 3, 5) is given 1 decimal.
        if (decimals > 0 && decimals >= width)
            decimals = width - 2 > 0 ? width - 2 : 0;
        QByteArray s = DbfStr(args[0].Value, width, decimals);
        // Blanks become zeros. For a negative number the minus sign also becomes 0 and a '-' is
        // put in the first position, so DbfStr(-5, 4, 0) "  -5" becomes "0005" and then "-005". An
        // overflow of asterisks is left as it is.
        if (f == QLatin1String("STRZERO") && !s.startsWith('*')) {
            const bool negative = s.contains('-');
            s.replace(' ', '0');
            if (negative) {
                s.replace('-', '0');
                s[0] = '-';
            }
        }
        out = Text(s);
        return true;
    }
    if (f == QLatin1String("DTOS")) {
        if (needs(0, TDbfValue::Date))
            return wrong();
        out = Text(DToS(args[0]));
        return true;
    }
    if (f == QLatin1String("SUBSTR")) {
        if (needs(0, TDbfValue::Text) || needs(1, TDbfValue::Number) || needs(2, TDbfValue::Number))
            return wrong();
        const QByteArray &b = args[0].Bytes;
        // The start is 1-based and 0 acts like 1. A negative start counts back from the end: -3 on
        // "ABCDE" gives a start of 2 and the result "CDE". Without a third argument the length
        // covers the rest of the text.
        qint64 start = qint64(args[1].Value);
        if (start < 0)
            start = qMax<qint64>(0, b.size() + start);
        else if (start > 0)
            --start;
        qint64 length = args.size() >= 3 ? qint64(args[2].Value) : b.size();
        if (start >= b.size() || length <= 0)
            out = Text(QByteArray());
        else
            out = Text(b.mid(start, qMin<qint64>(length, b.size() - start)));
        return true;
    }
    if (f == QLatin1String("LEFT") || f == QLatin1String("RIGHT")) {
        if (needs(0, TDbfValue::Text) || needs(1, TDbfValue::Number))
            return wrong();
        // A negative count is clamped to 0, which gives empty text.
        const qint64 count = qMax<qint64>(0, qint64(args[1].Value));
        out = Text(f == QLatin1String("LEFT") ? args[0].Bytes.left(count) : args[0].Bytes.right(count));
        return true;
    }
    if (f == QLatin1String("PADR") || f == QLatin1String("PADL")) {
        if (needs(1, TDbfValue::Number) || (args.size() >= 3 && needs(2, TDbfValue::Text)))
            return wrong();
        QByteArray b;
        // Accepts text or a number, and a number is formatted with its own width and decimals and
        // then left-trimmed. The width is clamped to the range 0 to 65535. The fill is the first
        // byte of the third argument, or a space when that argument is absent or empty.
        if (args[0].Type == TDbfValue::Text)
            b = args[0].Bytes;
        else if (args[0].Type == TDbfValue::Number)
            b = LTrim(DbfStr(args[0].Value, args[0].Width, args[0].Decimals));
        else
            return wrong();
        const qint64 width = qBound(qint64(0), qint64(args[1].Value), qint64(65535));
        const char fill = args.size() >= 3 && !args[2].Bytes.isEmpty() ? args[2].Bytes.at(0) : ' ';
        // Text longer than the width is cut to its first `width` bytes for both PADR and PADL.
        if (b.size() >= width)
            b = f == QLatin1String("PADR") ? b.left(width) : b.left(width);
        else
            b = f == QLatin1String("PADR") ? b.leftJustified(width, fill) : b.rightJustified(width, fill);
        out = Text(b);
        return true;
    }
    if (f == QLatin1String("VAL")) {
        if (needs(0, TDbfValue::Text))
            return wrong();
        // The number of decimals is the number of digits after the dot, and the width is 10;
        // "12.345" gives 12.345 with 3 decimals. Text that does not convert gives 0.
        const QByteArray t = args[0].Bytes.trimmed();
        const qsizetype dot = t.indexOf('.');
        out = Number(t.toDouble(), 10, dot < 0 ? 0 : int(t.size() - dot - 1));
        return true;
    }
    // Text has each byte replaced by (256 - b) mod 256, which reverses the byte order while
    // keeping 0 at 0; a lone NUL byte is left as it is. A date becomes a number that falls as the
    // date rises. A number is negated, and a logical is flipped.
    if (f == QLatin1String("DESCEND")) {
        const TDbfValue &a = args[0];
        switch (a.Type) {
        case TDbfValue::Text: {
            QByteArray b = a.Bytes;
            if (!(b.size() == 1 && b.at(0) == '\0'))
                for (char &c : b)
                    c = char((256 - uchar(c)) & 0xFF);
            out = Text(b);
            return true;
        }
        case TDbfValue::Date:
            out = Number(5231808 - a.Value, 10, 0);
            return true;
        case TDbfValue::Number:
            out = a;
            out.Value = -a.Value;
            return true;
        case TDbfValue::Logical:
            out = Logical(!a.Flag);
            return true;
        }
    }
    // Every name CheckCall accepts is handled above, so this line answers only a name that reaches
    // here some other way.
    return Fail(error, QCoreApplication::translate("DbfExpression", "a função %1() não é avaliada aqui").arg(f));
}

} // namespace

// The tree is only read here, so a single Parse serves every record evaluated afterwards. Without
// a successful Parse, this method reports an empty expression.
bool TDbfExpression::Evaluate(TDbfTable &table, const QByteArray &record, qint64 recno, TDbfValue &value,
                              QString *error) const
{
    if (!m_root)
        return Fail(error, QCoreApplication::translate("DbfExpression", "expressão vazia"));
    return Eval(*m_root, table, record, recno, value, error);
}

} // namespace vorn::reference

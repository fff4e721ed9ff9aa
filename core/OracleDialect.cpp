#include "OracleDialect.h"

#include "platform/SqlText.h"
#include "platform/RuntimeError.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlLexer.h"
#include "platform/kumozen/KumozenUtilidades.h"

#include <QSet>
#include <initializer_list>
#include <optional>
#include <utility>

namespace {

using Kind = SqlText::Kind;

const char* const kLengthForms[] = {" LEN(", " LEN (", " LEN  (", " LEN   (", " LEN    ("};

const QString kTokenSeparators = QStringLiteral(" <>\"=()");

// Columns that hold a date and time but are compared by the day only.
const QSet<QString>& dateColumns()
{
    static const QSet<QString> columns = {
        "FECHA", "FECHAD", "FECHAH", "VENCIMIENTO", "FECHASUBDIARIO", "FECHAENTREGA", "FECHA_A_VENCER",
        "FECHA_DMR", "INGRESO", "EGRESO", "FECHAHORA_GRABACION", "FECHAHORA_MODIFICACION", "FECHA_COMPRA",
        "FECHA_REVALUACION", "VENCIMIENTO_REGISTRO", "VENCIMIENTO_SEGURO", "VTO_VTV", "VTO_C_VERDE", "VTO_SEGURO",
        "FECHAAVISO", "FECHAALARMA", "FECHALEIDO", "FECHAPRESENTACION", "FECHAVTOPRESENTACION", "FECHA_CIERRE",
        "FECHAMOV", "FECHA_DESDE", "FECHA_HASTA", "FECHA_ALTA", "FECHA_MODIFICACION", "\"FECHA DESDE\"",
        "\"FECHA HASTA\"", "FECHA_INICIO", "FECHA_FINALIZACION", "FECHA_RENDICION", "ACARGODESDE",
        "FECHACASAMIENTO", "FECHAINGRESO", "FECHANACIMIENTO", "FECHAINGRESOANTERIOR", "FECHAEGRESO",
        "VENCECONTRATO", "FECHAALTA", "PDESDE", "PHASTA", "FECHAPROCESO", "FECHAHORAENTREVISTA", "FECHAOPERATIVA",
        "FECHAPAGO", "FECHAHORA", "FECHASOLICITUD", "FECHACARGA", "FECHACOMPROMETIDO", "FECHAORDENCPRA", "VENCEM",
        "VENCER", "FECHA_GRABACION", "FHOFERTADESDE", "FHOFERTAHASTA", "FHOPERATIVA", "FHALTA", "FHCIERRE",
        "COT_FECHA", "FECHAESTINCIO", "FECHAESTFIN", "FECHAFINALIZACION", "FECHAENCPTE", "FECHAINCIO",
        "FECHAFIN", "FECHAREALINICIO", "FECHAREALFIN", "FECHAINVIADO", "FECHARECIBIDO", "ACTUALIZADO",
        "FECHA_ANULACION", "DIAMOLIENDA", "DIAMEZCLA", "FECHAEMISION", "FINALIZADO", "SINCRONIZADO", "VENCEA",
        "VENCEB", "VENCEC", "VENCEE", "VENCEX",
    };
    return columns;
}

bool sameWord(const SqlText::Word& w, const char* text)
{
    return w.text.compare(QLatin1String(text), Qt::CaseInsensitive) == 0;
}

bool followedBy(const std::vector<SqlText::Word>& words, std::size_t k, const char* next)
{
    return k + 1 < words.size() && sameWord(words[k + 1], next);
}

// SQL Server's forms that Oracle writes another way, rewritten over the
// statement's tokens so that nothing inside a literal or a quoted name is
// touched:
//   SELECT [DISTINCT] TOP n ...  -> a ROWNUM limit (below), every one of them,
//                                   a subquery's too
//   SUBSTRING(s, p, n)           -> SUBSTR(s, p, n)
//   ISNULL(a, b)                 -> NVL(a, b)
//   CONVERT(INT, x)              -> TRUNC(TO_NUMBER(x))  (SQL Server cuts toward zero)
//   CONVERT(VARCHAR, x)          -> TO_CHAR(x)           (and the other text types)
//   CONVERT(VARCHAR, d, 103)     -> TO_CHAR(d, 'DD/MM/YYYY')  (the date styles below)
//   FROM (SELECT ...) AS name    -> FROM (SELECT ...) name    (Oracle takes no AS
//   FROM table AS name           -> FROM table name            before a table's name)
//   SELECT *, x FROM t [AS] a    -> SELECT a.*, x FROM t a    (Oracle takes a bare *
//                                   only as the whole list; a join names each table)
// A CONVERT to another type, or with another style, is left as it came.
class OracleFunctions {
public:
    explicit OracleFunctions(const QString& text) : m_text(text), m_tokens(db::tokenizeSql(text))
    {
        m_match.assign(m_tokens.size(), -1);
        m_drop.assign(m_tokens.size(), false);
        std::vector<int> open;
        for (std::size_t i = 0; i < m_tokens.size(); ++i) {
            if (m_tokens[i].isPunct(u"("))
                open.push_back(static_cast<int>(i));
            else if (m_tokens[i].isPunct(u")") && !open.empty()) {
                m_match[static_cast<std::size_t>(open.back())] = static_cast<int>(i);
                open.pop_back();
            }
        }
        markTableAliases();
        qualifyBareStars();
    }

    QString render() { return range(0, static_cast<int>(m_tokens.size())); }

private:
    const db::SqlToken& at(int i) const { return m_tokens[static_cast<std::size_t>(i)]; }
    int match(int i) const { return m_match[static_cast<std::size_t>(i)]; }

    int nextSignificant(int i, int b) const
    {
        while (i < b && !at(i).significant())
            ++i;
        return i;
    }
    int size() const { return static_cast<int>(m_tokens.size()); }
    bool isName(int i) const
    {
        return i < size() && (at(i).kind == db::SqlToken::Kind::Word || at(i).kind == db::SqlToken::Kind::QuotedName);
    }

    // The AS between a table, or a SELECT in parentheses, and its name after
    // FROM or JOIN, and the blanks after it: dropped as the text is rendered.
    void markTableAliases()
    {
        for (int i = 0; i < size(); ++i) {
            if (!at(i).isWord(u"FROM") && !at(i).isWord(u"JOIN"))
                continue;
            int k = nextSignificant(i + 1, size());
            if (k < size() && at(k).isPunct(u"(") && match(k) >= 0) {
                const int inner = nextSignificant(k + 1, match(k));
                if (inner >= match(k) || !at(inner).isWord(u"SELECT"))
                    continue;
                k = match(k);
            } else if (isName(k) && !at(k).isWord(u"SELECT")) {
                while (k + 2 < size() && at(k + 1).isPunct(u".") && isName(k + 2))
                    k += 2;
            } else {
                continue;
            }
            const int as = nextSignificant(k + 1, size());
            if (as >= size() || !at(as).isWord(u"AS") || !isName(nextSignificant(as + 1, size())))
                continue;
            for (int d = as; d < nextSignificant(as + 1, size()); ++d)
                m_drop[static_cast<std::size_t>(d)] = true;
        }
    }

    static bool isKeyword(const db::SqlToken& k)
    {
        static const QSet<QString> words = {
            "WHERE", "GROUP", "ORDER", "HAVING", "UNION", "INTERSECT", "EXCEPT", "MINUS", "ON", "JOIN", "INNER",
            "LEFT", "RIGHT", "FULL", "OUTER", "CROSS", "FOR", "AS", "SELECT", "FROM", "WITH",
        };
        return k.kind == db::SqlToken::Kind::Word && words.contains(k.text.toString().toUpper());
    }

    // The first significant token of a SELECT's list, after DISTINCT or ALL
    // and a TOP n.
    int selectListStart(int select) const
    {
        int k = nextSignificant(select + 1, size());
        if (k < size() && (at(k).isWord(u"DISTINCT") || at(k).isWord(u"ALL")))
            k = nextSignificant(k + 1, size());
        if (k < size() && at(k).isWord(u"TOP")) {
            k = nextSignificant(k + 1, size());
            if (k < size() && at(k).isPunct(u"(") && match(k) >= 0)
                k = match(k);
            k = nextSignificant(k + 1, size());
        }
        return k;
    }

    // The names the tables of a FROM list at token `from` go by, in order:
    // each one's alias, or its name; empty when one of them has neither (a
    // SELECT in parentheses without a name).
    QStringList fromNames(int from) const
    {
        QStringList names;
        bool expectTable = true;
        for (int k = nextSignificant(from + 1, size()); k < size(); k = nextSignificant(k + 1, size())) {
            const db::SqlToken& t = at(k);
            if (t.isPunct(u")") || t.isPunct(u";"))
                break;
            if (expectTable) {
                expectTable = false;
                QString name;
                if (t.isPunct(u"(") && match(k) >= 0) {
                    k = match(k);
                } else if (isName(k)) {
                    name = t.text.toString();
                    while (k + 2 < size() && at(k + 1).isPunct(u".") && isName(k + 2)) {
                        k += 2;
                        name += u'.' + at(k).text.toString();
                    }
                } else {
                    return {};
                }
                int alias = nextSignificant(k + 1, size());
                if (alias < size() && at(alias).isWord(u"AS"))
                    alias = nextSignificant(alias + 1, size());
                if (isName(alias) && !isKeyword(at(alias))) {
                    name = at(alias).text.toString();
                    k = alias;
                }
                if (name.isEmpty())
                    return {};
                names << name;
                continue;
            }
            if (t.isPunct(u",") || t.isWord(u"JOIN")) {
                expectTable = true;
            } else if (t.isPunct(u"(") && match(k) >= 0) {
                k = match(k);
            } else if (isKeyword(t) && !t.isWord(u"ON") && !t.isWord(u"INNER") && !t.isWord(u"LEFT")
                       && !t.isWord(u"RIGHT") && !t.isWord(u"FULL") && !t.isWord(u"OUTER") && !t.isWord(u"CROSS")) {
                break;
            }
        }
        return names;
    }

    // A bare * beside other items of its SELECT's list, given each table of
    // the FROM list by name: "T.*", or "A.*, B.*" for a join.
    void qualifyBareStars()
    {
        m_replace.assign(m_tokens.size(), QString());
        for (int s = 0; s < size(); ++s) {
            if (!at(s).isWord(u"SELECT"))
                continue;
            std::vector<int> stars;
            int items = 1;
            int k = selectListStart(s);
            bool itemStart = true;
            for (; k < size(); k = nextSignificant(k + 1, size())) {
                const db::SqlToken& t = at(k);
                if (t.isWord(u"FROM") || t.isPunct(u")") || t.isPunct(u";") || t.isWord(u"WHERE") || t.isWord(u"UNION")
                    || t.isWord(u"INTO"))
                    break;
                const int next = nextSignificant(k + 1, size());
                if (t.isPunct(u"(") && match(k) >= 0) {
                    k = match(k);
                } else if (t.isPunct(u",")) {
                    ++items;
                    itemStart = true;
                    continue;
                } else if (itemStart && t.isPunct(u"*")
                           && (next >= size() || at(next).isPunct(u",") || at(next).isWord(u"FROM"))) {
                    stars.push_back(k);
                }
                itemStart = false;
            }
            if (stars.empty() || items < 2 || k >= size() || !at(k).isWord(u"FROM"))
                continue;
            const QStringList names = fromNames(k);
            if (names.isEmpty())
                continue;
            for (int star : stars)
                m_replace[static_cast<std::size_t>(star)] = names.join(QStringLiteral(".*, ")) + QStringLiteral(".*");
        }
    }

    QString range(int a, int b)
    {
        QString out;
        for (int i = a; i < b; ++i) {
            const db::SqlToken& k = at(i);
            if (m_drop[static_cast<std::size_t>(i)])
                continue;
            if (!m_replace[static_cast<std::size_t>(i)].isEmpty()) {
                out += m_replace[static_cast<std::size_t>(i)];
                continue;
            }
            if (k.isWord(u"SELECT")) {
                if (const std::optional<Limited> limited = limitRows(i, b)) {
                    out += limited->text;
                    i = limited->end - 1;
                    continue;
                }
            }
            const int open = nextSignificant(i + 1, b);
            const int close = open < b && at(open).isPunct(u"(") ? match(open) : -1;
            if (k.kind != db::SqlToken::Kind::Word || close < 0 || close >= b) {
                out += k.text;
                continue;
            }
            if (k.isWord(u"SUBSTRING") || k.isWord(u"ISNULL")) {
                out += (k.isWord(u"ISNULL") ? QStringLiteral("NVL(") : QStringLiteral("SUBSTR("))
                       + range(open + 1, close) + u')';
                i = close;
            } else if (const QString converted = k.isWord(u"CONVERT") ? convert(open + 1, close) : QString();
                       !converted.isEmpty()) {
                out += converted;
                i = close;
            } else {
                out += k.text;
            }
        }
        return out;
    }

    struct Limited {
        QString text;
        int end;  // the token after the query the limit applies to
    };

    // Oracle has no TOP: a "SELECT TOP n" (or "SELECT DISTINCT TOP n") at
    // token `select` becomes a ROWNUM limit of its own query, which runs to
    // the parenthesis that closes it, or to the end of the statement, a UNION
    // or a FOR UPDATE. ROWNUM is numbered before ordering, grouping and
    // DISTINCT, and an "AND" appended to a WHERE that holds an OR of its own
    // binds to its last term only: such a query is limited from outside, as
    // a subquery, so that the limit applies to the rows it returns.
    std::optional<Limited> limitRows(int select, int b)
    {
        int top = nextSignificant(select + 1, b);
        const bool distinct = top < b && at(top).isWord(u"DISTINCT");
        if (top < b && (distinct || at(top).isWord(u"ALL")))
            top = nextSignificant(top + 1, b);
        if (top >= b || !at(top).isWord(u"TOP"))
            return std::nullopt;
        const int count = nextSignificant(top + 1, b);
        if (count >= b)
            throw RuntimeError::invalidCall(QStringLiteral("TOP sin sentencia"));
        QString n;
        int body = count + 1;
        if (at(count).kind == db::SqlToken::Kind::Number) {
            n = at(count).text.toString();
        } else if (at(count).isPunct(u"(") && match(count) >= 0 && match(count) < b) {
            n = range(count + 1, match(count)).trimmed();
            body = match(count) + 1;
        } else {
            return std::nullopt;
        }
        const int first = nextSignificant(body, b);
        if (first >= b)
            throw RuntimeError::invalidCall(QStringLiteral("TOP sin sentencia"));

        int end = first;
        int last = first;  // the query's last significant token
        bool fromOutside = distinct;
        bool where = false;
        while (end < b) {
            const db::SqlToken& w = at(end);
            if (w.isPunct(u"(") && match(end) >= 0) {
                last = end = match(end);
                ++end;
                continue;
            }
            if (w.isPunct(u")") || w.isPunct(u";") || w.isWord(u"UNION") || w.isWord(u"INTERSECT")
                || w.isWord(u"EXCEPT") || w.isWord(u"MINUS")
                || (w.isWord(u"FOR") && nextSignificant(end + 1, b) < b && at(nextSignificant(end + 1, b)).isWord(u"UPDATE")))
                break;
            const int next = nextSignificant(end + 1, b);
            if ((w.isWord(u"ORDER") || w.isWord(u"GROUP")) && next < b && at(next).isWord(u"BY"))
                fromOutside = true;
            else if (w.isWord(u"OR"))
                fromOutside = true;
            else if (w.isWord(u"WHERE"))
                where = true;
            if (w.significant())
                last = end;
            ++end;
        }
        const QString head = m_text.mid(at(select).start, at(top).start - at(select).start);
        const QString rows = SqlText::trimBlanks(range(first, last + 1));
        const qsizetype tailFrom = at(last).start + at(last).length;
        const QString tail = m_text.mid(tailFrom, (end < size() ? at(end).start : m_text.size()) - tailFrom);
        if (fromOutside)
            return Limited{QStringLiteral("SELECT * FROM (") + head + rows + QStringLiteral(") WHERE ROWNUM <= ") + n + tail,
                           end};
        return Limited{head + u' ' + rows + (where ? QStringLiteral(" AND ROWNUM <= ") : QStringLiteral(" WHERE ROWNUM <= "))
                           + n + tail,
                       end};
    }

    // CONVERT's arguments in [a, b): its Oracle form, or empty when it has none here.
    QString convert(int a, int b)
    {
        std::vector<std::pair<int, int>> args;
        int start = a;
        for (int i = a; i < b; ++i) {
            if (at(i).isPunct(u"(") && match(i) >= 0) {
                i = match(i);
            } else if (at(i).isPunct(u",")) {
                args.emplace_back(start, i);
                start = i + 1;
            }
        }
        args.emplace_back(start, b);
        if (args.size() != 2 && args.size() != 3)
            return {};
        const int type = nextSignificant(args[0].first, args[0].second);
        if (type >= args[0].second)
            return {};
        static const QSet<QString> integers = {"INT", "INTEGER", "BIGINT", "SMALLINT", "TINYINT"};
        static const QSet<QString> texts = {"VARCHAR", "NVARCHAR", "CHAR", "NCHAR"};
        const QString name = at(type).text.toString().toUpper();
        const QString expression = range(args[1].first, args[1].second).trimmed();
        if (args.size() == 3) {
            const int style = nextSignificant(args[2].first, args[2].second);
            const QString format = style < args[2].second && at(style).kind == db::SqlToken::Kind::Number
                                           && nextSignificant(style + 1, args[2].second) == args[2].second
                                       ? dateStyle(at(style).text.toInt())
                                       : QString();
            if (!texts.contains(name) || format.isEmpty())
                return {};
            return QStringLiteral("TO_CHAR(") + expression + QStringLiteral(",'") + format + QStringLiteral("')");
        }
        if (integers.contains(name) && nextSignificant(type + 1, args[0].second) == args[0].second)
            return QStringLiteral("TRUNC(TO_NUMBER(") + expression + QStringLiteral("))");
        if (texts.contains(name))
            return QStringLiteral("TO_CHAR(") + expression + u')';
        return {};
    }

    // The text of a date in one of SQL Server's styles, as Oracle's format.
    // Only the styles from 100 on, which are a date's alone (the ones below
    // also style numbers and amounts).
    static QString dateStyle(int style)
    {
        switch (style) {
        case 101: return QStringLiteral("MM/DD/YYYY");
        case 102: return QStringLiteral("YYYY.MM.DD");
        case 103: return QStringLiteral("DD/MM/YYYY");
        case 104: return QStringLiteral("DD.MM.YYYY");
        case 105: return QStringLiteral("DD-MM-YYYY");
        case 108: return QStringLiteral("HH24:MI:SS");
        case 110: return QStringLiteral("MM-DD-YYYY");
        case 111: return QStringLiteral("YYYY/MM/DD");
        case 112: return QStringLiteral("YYYYMMDD");
        case 120: return QStringLiteral("YYYY-MM-DD HH24:MI:SS");
        default: return {};
        }
    }

    const QString& m_text;
    std::vector<db::SqlToken> m_tokens;
    std::vector<int> m_match;
    std::vector<bool> m_drop;
    std::vector<QString> m_replace;  // what a token is rendered as, where it is not itself
};

// Oracle keeps no empty text: the literal '' is NULL there, and a
// comparison with it is never true. SQL Server's "x = ''" holds for an empty
// or blank x, which Oracle holds as NULL or as blanks, so it becomes a test
// that x has no length once its trailing blanks are cut:
// "NVL(LENGTH(RTRIM(x)),0) = 0" ("<>" and "!=": "> 0"), which also holds for
// an empty text where one is kept. Only where the comparison stands alone
// between the words that join conditions (WHERE, AND, OR, ON, a parenthesis
// ...) and x is a column or a function's call: an assignment of a SET list
// is no comparison, and anything else is left as it came.
QString emptyTextComparisons(const QString& text)
{
    const std::vector<db::SqlToken> t = db::tokenizeSql(text);
    std::vector<int> sig;
    for (std::size_t i = 0; i < t.size(); ++i)
        if (t[i].significant())
            sig.push_back(static_cast<int>(i));
    const int n = static_cast<int>(sig.size());
    const auto at = [&](int k) -> const db::SqlToken& {
        return t[static_cast<std::size_t>(sig[static_cast<std::size_t>(k)])];
    };
    std::vector<int> openOf(static_cast<std::size_t>(n), -1);
    std::vector<int> open;
    for (int k = 0; k < n; ++k) {
        if (at(k).isPunct(u"("))
            open.push_back(k);
        else if (at(k).isPunct(u")") && !open.empty()) {
            openOf[static_cast<std::size_t>(k)] = open.back();
            open.pop_back();
        }
    }
    const auto oneOf = [](const db::SqlToken& k, std::initializer_list<const char16_t*> words) {
        for (const char16_t* w : words)
            if (k.isWord(QStringView(w)))
                return true;
        return false;
    };
    const auto opens = [&](int k) {
        return k < 0 || at(k).isPunct(u"(") || oneOf(at(k), {u"WHERE", u"AND", u"OR", u"ON", u"HAVING", u"WHEN", u"NOT"});
    };
    const auto closes = [&](int k) {
        return k >= n || at(k).isPunct(u")") || at(k).isPunct(u";")
               || oneOf(at(k), {u"AND", u"OR", u"THEN", u"ORDER", u"GROUP", u"HAVING", u"UNION"});
    };
    const auto name = [&](int k) {
        return (at(k).kind == db::SqlToken::Kind::Word && !at(k).isWord(u"NULL"))
               || at(k).kind == db::SqlToken::Kind::QuotedName;
    };

    QString out = text;
    // Right to left, so that each replacement leaves the positions before it as they were.
    for (int k = n - 2; k >= 1; --k) {
        const db::SqlToken& op = at(k);
        const db::SqlToken& literal = at(k + 1);
        const bool equal = op.isPunct(u"=");
        if ((!equal && !op.isPunct(u"<>") && !op.isPunct(u"!=")) || literal.kind != db::SqlToken::Kind::String
            || literal.text != QStringView(u"''") || !closes(k + 2))
            continue;
        int first = k - 1;
        if (at(first).isPunct(u")")) {
            first = openOf[static_cast<std::size_t>(first)];
            if (first < 0)
                continue;
            if (first > 0 && name(first - 1) && !opens(first - 1) && !oneOf(at(first - 1), {u"IN", u"EXISTS"}))
                --first;
        } else if (name(first)) {
            while (first >= 2 && at(first - 1).isPunct(u".") && name(first - 2))
                first -= 2;
        } else {
            continue;
        }
        if (!opens(first - 1))
            continue;
        const qsizetype from = at(first).start;
        const qsizetype operandEnd = at(k - 1).start + at(k - 1).length;
        const qsizetype to = literal.start + literal.length;
        out.replace(from, to - from,
                    QStringLiteral("NVL(LENGTH(RTRIM(") + text.mid(from, operandEnd - from)
                        + (equal ? QStringLiteral(")),0) = 0") : QStringLiteral(")),0) > 0")));
    }
    return out;
}

QString bracketsToQuotes(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const SqlText::Segment& s : SqlText::segments(text)) {
        QString part = text.mid(s.start, s.length);
        if (s.kind == Kind::Code) {
            out += part.replace(u']', u'"');
        } else if (s.kind == Kind::BracketName) {
            const bool closed = part.size() > 1 && part.endsWith(u']');
            QString name = part.mid(1, part.size() - (closed ? 2 : 1));
            name.replace(QStringLiteral("]]"), QStringLiteral("]")).replace(QStringLiteral("\""), QStringLiteral("\"\""));
            out += u'"' + name + (closed ? QStringLiteral("\"") : QString());
        } else {
            out += part;
        }
    }
    return out;
}

// The WHERE part is cut into tokens: a literal or a quoted name is one token;
// any other token runs to the nearest separator after its first character,
// that separator included, so that a date column is recognised only where a
// blank or the end follows it ("FECHA = " is, "FECHA>=" and "(FECHA" are not).
// A literal or a quoted name met inside a token stays whole in it.
QString wrapDateColumns(const QString& text)
{
    const qsizetype where = SqlText::indexInCode(text, QStringLiteral(" WHERE "));
    if (where < 0)
        return text;

    QString out = SqlText::trimBlanks(text.left(where));
    const qsizetype n = text.size();
    qsizetype i = where + 1;
    while (i < n) {
        const qsizetype start = i;
        qsizetype end = n;
        const QChar first = text.at(i);
        if (first == u'\'' || first == u'"') {
            end = SqlText::endOfQuoted(text, i);
        } else {
            for (qsizetype j = i + 1; j < n;) {
                const QChar c = text.at(j);
                if (c == u'\'' || c == u'"') {
                    j = SqlText::endOfQuoted(text, j);
                    continue;
                }
                if (kTokenSeparators.contains(c)) {
                    end = j + 1;
                    break;
                }
                ++j;
            }
        }
        const QString token = SqlText::trimBlanks(text.mid(start, end - start));
        out += u' ';
        if (dateColumns().contains(token.toUpper()))
            out += QStringLiteral("TO_DATE(TO_CHAR(") + token + QStringLiteral(",'DD/MM/YYYY'),'DD/MM/YYYY')");
        else
            out += token;
        i = end;
        while (i < n && text.at(i) == u' ')
            ++i;
    }
    return out;
}

// Where each statement of a normalised batch begins: a statement keyword
// standing as a word of the code, outside parentheses. Text before the first
// one is a statement of its own. A savepoint (SAVE TRANSACTION) and the
// condition of the statement after it (IF EXISTS, IF NOT EXISTS) begin one
// too.
std::vector<std::pair<qsizetype, qsizetype>> statementSpans(const QString& script)
{
    const std::vector<SqlText::Word> words = SqlText::words(script);
    std::vector<qsizetype> starts{0};
    for (std::size_t k = 0; k < words.size(); ++k) {
        const SqlText::Word& w = words[k];
        if (w.depth != 0)
            continue;
        bool start = sameWord(w, "INSERT") || sameWord(w, "DELETE") || sameWord(w, "UPDATE") || sameWord(w, "COMMIT")
                     || sameWord(w, "ROLLBACK")
                     || (sameWord(w, "SAVE") && (followedBy(words, k, "TRANSACTION") || followedBy(words, k, "TRAN")))
                     || (sameWord(w, "IF") && (followedBy(words, k, "EXISTS") || followedBy(words, k, "NOT")));
        if (!start && sameWord(w, "SET") && followedBy(words, k, "TRANSACTION")) {
            const qsizetype gapStart = w.start + w.text.size();
            start = script.mid(gapStart, words[k + 1].start - gapStart).trimmed().isEmpty();
        }
        if (start && w.start > 0)
            starts.push_back(w.start);
    }
    std::vector<std::pair<qsizetype, qsizetype>> spans;
    for (std::size_t k = 0; k < starts.size(); ++k) {
        const qsizetype end = k + 1 < starts.size() ? starts[k + 1] : script.size();
        if (!script.mid(starts[k], end - starts[k]).trimmed().isEmpty())
            spans.emplace_back(starts[k], end);
    }
    return spans;
}

// The words of a statement of a batch, outside literals and parentheses.
QStringList topWords(const QString& statement)
{
    QStringList out;
    for (const SqlText::Word& w : SqlText::words(statement))
        if (w.depth == 0)
            out << w.text.toUpper();
    return out;
}

// SQL Server's "IF [NOT] EXISTS (query)": the query, and whether the
// condition holds when the query returns a row (false for NOT). Empty when
// the statement is no such condition.
QString existsCondition(const QString& statement, bool& whenFound)
{
    const QStringList words = topWords(statement);
    if (words.size() < 2 || words[0] != u"IF")
        return {};
    whenFound = words[1] != u"NOT";
    if (words.size() != (whenFound ? 2 : 3) || words.last() != u"EXISTS")
        return {};
    const qsizetype open = statement.indexOf(u'(');
    const qsizetype close = statement.lastIndexOf(u')');
    if (open < 0 || close < open || !SqlText::trimBlanks(statement.mid(close + 1)).isEmpty())
        return {};
    return SqlText::trimBlanks(statement.mid(open + 1, close - open - 1));
}

}  // namespace

QString OracleDialect::rewrite(const QString& statement, bool oracleConnection)
{
    QString text = SqlText::upperOutsideLiterals(statement);
    if (!oracleConnection)
        return text;
    if (KumozenUtilidades().CuentaPalabras(statement) <= 1)
        return text == QLatin1String("LEN") ? QStringLiteral("LENGTH") : text;

    text = emptyTextComparisons(OracleFunctions(text).render());
    for (const char* form : kLengthForms)
        text = SqlText::replaceInCode(text, QLatin1String(form), QStringLiteral(" LENGTH("));
    text = bracketsToQuotes(text);
    return wrapDateColumns(text);
}

QString OracleDialect::normaliseScript(const QString& script)
{
    static const std::pair<const char*, const char*> rules[] = {
        {" GO ", " "},
        {"\r\nGO ", " "},
        {"\r\nGO\r\n", " "},
        {"\r\n", " "},
        {"\r", " "},
        {"BEGIN TRANSACTION", "SET TRANSACTION"},
        {"BEGIN TRANS", "SET TRANSACTION"},
        {"COMMIT TRANSACTION", "COMMIT"},
        {"COMMIT TRANS", "COMMIT"},
        {"ROLLBACK TRANSACTION", "ROLLBACK"},
        {"ROLLBACK TRANS", "ROLLBACK"},
    };
    QString text = script;
    for (const auto& [before, after] : rules)
        text = SqlText::replaceInCode(text, QLatin1String(before), QLatin1String(after));
    return text;
}

QStringList OracleDialect::statements(const QString& normalisedScript)
{
    QStringList out;
    for (const auto& [start, end] : statementSpans(normalisedScript))
        out << normalisedScript.mid(start, end - start).trimmed();
    return out;
}

void OracleDialect::runScript(QString& script, long& recordsAffected, db::Connection& connection,
                              const std::function<QString(const QString&)>& rewriteStatement)
{
    const QString text = normaliseScript(script);
    // Set by a condition that does not hold: the statement after it is passed over.
    bool skipNext = false;
    for (const auto& [start, end] : statementSpans(text)) {
        const QString statement = text.mid(start, end - start).trimmed();
        if (skipNext) {
            skipNext = false;
            continue;
        }
        const QStringList words = topWords(statement);
        bool whenFound = true;
        try {
            if (statement.compare(QLatin1String("SET TRANSACTION"), Qt::CaseInsensitive) == 0) {
                connection.BeginTrans();
            } else if (statement.compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) == 0) {
                connection.CommitTrans();
            } else if (statement.compare(QLatin1String("ROLLBACK"), Qt::CaseInsensitive) == 0) {
                connection.RollbackTrans();
            } else if (words.size() == 3 && words[0] == u"SAVE"
                       && (words[1] == u"TRANSACTION" || words[1] == u"TRAN")) {
                // A savepoint inside the connection's transaction, and the way
                // back to it (ROLLBACK TRANSACTION name, normalised above):
                // the rest of the transaction stays as it was.
                connection.Execute(QStringLiteral("SAVEPOINT ") + words[2], nullptr, -1);
            } else if (words.size() == 2 && words[0] == u"ROLLBACK" && words[1] != u"WORK") {
                connection.Execute(QStringLiteral("ROLLBACK TO SAVEPOINT ") + words[1], nullptr, -1);
            } else if (const QString query = existsCondition(statement, whenFound); !query.isEmpty()) {
                db::Recordset rows;
                rows.Open(rewriteStatement(QStringLiteral("SELECT 1 FROM DUAL WHERE EXISTS (") + query + u')'),
                          connection);
                const bool found = !rows.Eof();
                rows.Close();
                skipNext = found != whenFound;
            } else {
                long affected = 0;
                connection.Execute(rewriteStatement(statement), &affected, -1);
                // A statement that changes no rows (a SELECT) reports -1: it adds nothing.
                if (affected > 0)
                    recordsAffected += affected;
            }
        } catch (...) {
            script = text.mid(start).trimmed();
            throw;
        }
    }
    script.clear();

    db::Errors& errors = connection.errors();
    if (errors.Count() == 1 && errors.Item(0).Number == BenignWarning)
        errors.Clear();
}

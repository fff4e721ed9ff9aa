#include "BoundInsert.h"

#include "SqlLexer.h"

namespace db {

namespace {

// The significant tokens, read in order; past the end, nothing matches.
class Tokens {
public:
    explicit Tokens(const std::vector<SqlToken>& all)
    {
        for (const SqlToken& t : all)
            if (t.significant())
                m_tokens.push_back(&t);
    }
    bool atEnd() const { return m_next >= m_tokens.size(); }
    const SqlToken* peek() const { return atEnd() ? nullptr : m_tokens[m_next]; }
    const SqlToken* take() { return atEnd() ? nullptr : m_tokens[m_next++]; }
    bool takeWord(QStringView w)
    {
        if (!atEnd() && m_tokens[m_next]->isWord(w)) {
            ++m_next;
            return true;
        }
        return false;
    }
    bool takePunct(QStringView p)
    {
        if (!atEnd() && m_tokens[m_next]->isPunct(p)) {
            ++m_next;
            return true;
        }
        return false;
    }

private:
    std::vector<const SqlToken*> m_tokens;
    std::size_t m_next = 0;
};

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// A table's or a column's name: quoted, or a plain word that SQLite reads
// as a name, never a keyword that would make the statement another one.
bool isName(const SqlToken* t)
{
    if (!t)
        return false;
    if (t->kind == SqlToken::Kind::QuotedName)
        return t->text.startsWith(u'"') || t->text.startsWith(u'[');
    if (t->kind != SqlToken::Kind::Word || !(isAsciiLetter(t->text.front()) || t->text.front() == u'_'))
        return false;
    for (QStringView keyword : {u"VALUES", u"SELECT", u"DEFAULT", u"WITH", u"AS", u"ON", u"RETURNING"})
        if (t->isWord(keyword))
            return false;
    return true;
}

bool asciiNumber(QStringView n)
{
    for (QChar c : n)
        if (!(c.unicode() < 128 && (c.isDigit() || c == u'.' || c == u'e' || c == u'E' || c == u'+' || c == u'-')))
            return false;
    return true;
}

// One literal of the row: a string, NULL, or a number after an optional
// sign.
std::optional<BoundValue> literal(Tokens& t)
{
    const SqlToken* first = t.take();
    if (!first)
        return std::nullopt;
    if (first->kind == SqlToken::Kind::String) {
        // N'...' is no literal to SQLite; a literal never closed runs to
        // the end of the text, where no closing parenthesis follows it.
        if (!first->text.startsWith(u'\'') || first->length < 2 || !first->text.endsWith(u'\''))
            return std::nullopt;
        return BoundValue{BoundValue::Kind::Text, 0, stringLiteralValue(*first), false};
    }
    if (first->isWord(u"NULL"))
        return BoundValue{};
    bool negative = false;
    const SqlToken* number = first;
    if (first->isPunct(u"-") || first->isPunct(u"+")) {
        negative = first->isPunct(u"-");
        number = t.take();
    }
    if (!number || number->kind != SqlToken::Kind::Number || !asciiNumber(number->text))
        return std::nullopt;
    const QString digits = number->text.toString();
    const bool whole = !digits.contains(u'.') && !digits.contains(u'e') && !digits.contains(u'E');
    if (whole) {
        bool fits = false;
        // -9223372036854775808 is an integer to SQLite, its digits alone
        // are not.
        const qint64 value = (negative ? u'-' + digits : digits).toLongLong(&fits);
        if (fits)
            return BoundValue{BoundValue::Kind::Integer, value, {}, false};
    }
    // An integer too large for 64 bits is a real to SQLite.
    return BoundValue{BoundValue::Kind::Real, 0, digits, negative};
}

}  // namespace

std::optional<BoundInsert> boundInsert(const QString& sqliteText)
{
    // SQLite ends its reading of a text at a NUL character, and would refuse
    // a literal holding one.
    if (sqliteText.contains(QChar(0)))
        return std::nullopt;
    const std::vector<SqlToken> all = tokenizeSql(sqliteText);
    Tokens t(all);
    if (t.takeWord(u"INSERT")) {
        if (t.takeWord(u"OR")) {
            const SqlToken* conflict = t.take();
            if (!conflict || !(conflict->isWord(u"ROLLBACK") || conflict->isWord(u"ABORT") ||
                               conflict->isWord(u"REPLACE") || conflict->isWord(u"FAIL") || conflict->isWord(u"IGNORE")))
                return std::nullopt;
        }
    } else if (!t.takeWord(u"REPLACE")) {
        return std::nullopt;
    }
    if (!t.takeWord(u"INTO") || !isName(t.take()))
        return std::nullopt;
    if (t.takePunct(u".") && !isName(t.take()))
        return std::nullopt;
    if (t.takePunct(u"(")) {
        do {
            if (!isName(t.take()))
                return std::nullopt;
        } while (t.takePunct(u","));
        if (!t.takePunct(u")"))
            return std::nullopt;
    }
    if (!t.takeWord(u"VALUES"))
        return std::nullopt;
    const SqlToken* open = t.peek();
    if (!t.takePunct(u"("))
        return std::nullopt;

    BoundInsert insert;
    insert.sql = sqliteText.left(open->start + 1);
    do {
        std::optional<BoundValue> value = literal(t);
        if (!value)
            return std::nullopt;
        if (!insert.values.empty())
            insert.sql += u',';
        insert.sql += u'?';
        insert.values.push_back(std::move(*value));
    } while (t.takePunct(u","));
    if (!t.takePunct(u")"))
        return std::nullopt;
    t.takePunct(u";");
    if (!t.atEnd())
        return std::nullopt;
    insert.sql += u')';
    return insert;
}

}  // namespace db

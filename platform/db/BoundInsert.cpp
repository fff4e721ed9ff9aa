#include "BoundInsert.h"

namespace db {

namespace {

// Reads the text as SQLite's own tokenizer does, for the few tokens a row's
// INSERT holds: blanks, comments, words, quoted names, strings, numbers and
// punctuation. It runs on every row a voucher writes, so it reads the
// characters once, in place; anything it does not know for certain is a
// failure, and the text then runs as written.
class Reader {
public:
    explicit Reader(const QString& text)
        : m_p(reinterpret_cast<const char16_t*>(text.utf16())), m_begin(m_p), m_end(m_p + text.size())
    {
    }

    // Past the blanks and comments; false on a comment never closed, or a
    // character SQLite would refuse between tokens.
    bool skip()
    {
        while (m_p < m_end) {
            const char16_t c = *m_p;
            // SQLite's blanks: a vertical tab or a non-breaking space is
            // no blank to it.
            if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r') {
                ++m_p;
            } else if (c == u'-' && m_p + 1 < m_end && m_p[1] == u'-') {
                while (m_p < m_end && *m_p != u'\n')
                    ++m_p;
            } else if (c == u'/' && m_p + 1 < m_end && m_p[1] == u'*') {
                const char16_t* q = m_p + 2;
                while (q + 1 < m_end && !(q[0] == u'*' && q[1] == u'/'))
                    ++q;
                if (q + 1 >= m_end)
                    return false;
                m_p = q + 2;
            } else {
                return true;
            }
        }
        return true;
    }

    bool atEnd() { return skip() && m_p == m_end; }
    qsizetype position() const { return m_p - m_begin; }

    // A plain word, compared without regard to case, not followed by more
    // of a name.
    bool word(const char* w)
    {
        if (!skip())
            return false;
        const char16_t* q = m_p;
        for (; *w; ++w, ++q)
            if (q >= m_end || (*q | 0x20) != (*w | 0x20))
                return false;
        if (q < m_end && inName(*q))
            return false;
        m_p = q;
        return true;
    }

    bool punct(char16_t c)
    {
        if (!skip() || m_p >= m_end || *m_p != c)
            return false;
        ++m_p;
        return true;
    }

    // A table's or a column's name: a plain word (an ASCII letter or "_"
    // first), or one quoted with "..." or [...].
    bool name()
    {
        if (!skip() || m_p >= m_end)
            return false;
        const char16_t c = *m_p;
        if (c == u'"') {
            for (const char16_t* q = m_p + 1; q < m_end; ++q)
                if (*q == u'"') {
                    if (q + 1 < m_end && q[1] == u'"') {
                        ++q;
                        continue;
                    }
                    m_p = q + 1;
                    return true;
                }
            return false;
        }
        if (c == u'[') {
            for (const char16_t* q = m_p + 1; q < m_end; ++q)
                if (*q == u']') {
                    m_p = q + 1;
                    return true;
                }
            return false;
        }
        if (!(isLetter(c) || c == u'_'))
            return false;
        const char16_t* q = m_p + 1;
        while (q < m_end && inName(*q))
            ++q;
        m_p = q;
        return true;
    }

    // One literal of the row: a string, NULL, or a number after an
    // optional sign.
    std::optional<BoundValue> literal()
    {
        if (!skip() || m_p >= m_end)
            return std::nullopt;
        if (*m_p == u'\'')
            return string();
        if (word("NULL"))
            return BoundValue{};
        bool negative = false;
        if (*m_p == u'-' || *m_p == u'+') {
            negative = *m_p == u'-';
            ++m_p;
            if (!skip() || m_p >= m_end)
                return std::nullopt;
        }
        return number(negative);
    }

private:
    static bool isLetter(char16_t c) { return static_cast<char16_t>((c | 0x20) - u'a') < 26; }
    static bool isDigit(char16_t c) { return static_cast<char16_t>(c - u'0') < 10; }
    // What SQLite reads as part of a name: past ASCII, every character.
    static bool inName(char16_t c) { return isLetter(c) || isDigit(c) || c == u'_' || c == u'$' || c >= 0x80; }

    std::optional<BoundValue> string()
    {
        const char16_t* start = ++m_p;
        bool doubled = false;
        for (; m_p < m_end; ++m_p) {
            if (*m_p != u'\'')
                continue;
            if (m_p + 1 < m_end && m_p[1] == u'\'') {
                doubled = true;
                ++m_p;
                continue;
            }
            QString text(reinterpret_cast<const QChar*>(start), m_p - start);
            if (doubled)
                text.replace(QStringLiteral("''"), QStringLiteral("'"));
            ++m_p;
            return BoundValue{BoundValue::Kind::Text, 0, std::move(text), false};
        }
        return std::nullopt;
    }

    // A number as SQLite's tokenizer reads one: digits, a decimal point and
    // more digits, an exponent; never a hexadecimal one, nor one run into a
    // name.
    std::optional<BoundValue> number(bool negative)
    {
        const char16_t* start = m_p;
        bool real = false;
        if (m_p + 1 < m_end && m_p[0] == u'0' && (m_p[1] | 0x20) == u'x')
            return std::nullopt;
        while (m_p < m_end && isDigit(*m_p))
            ++m_p;
        if (m_p < m_end && *m_p == u'.') {
            real = true;
            ++m_p;
            while (m_p < m_end && isDigit(*m_p))
                ++m_p;
        }
        if (m_p == start || (real && m_p == start + 1))
            return std::nullopt;
        if (m_p < m_end && (*m_p | 0x20) == u'e') {
            const char16_t* e = m_p + 1;
            if (e < m_end && (*e == u'+' || *e == u'-'))
                ++e;
            if (e < m_end && isDigit(*e)) {
                real = true;
                m_p = e;
                while (m_p < m_end && isDigit(*m_p))
                    ++m_p;
            }
        }
        if (m_p < m_end && inName(*m_p))
            return std::nullopt;
        const QString digits(reinterpret_cast<const QChar*>(start), m_p - start);
        if (!real) {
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

    const char16_t* m_p;
    const char16_t* const m_begin;
    const char16_t* const m_end;
};

}  // namespace

std::optional<BoundInsert> boundInsert(const QString& sqliteText)
{
    // SQLite ends its reading of a text at a NUL character.
    if (sqliteText.contains(QChar(0)))
        return std::nullopt;
    Reader r(sqliteText);
    if (r.word("INSERT")) {
        if (r.word("OR") && !(r.word("ROLLBACK") || r.word("ABORT") || r.word("REPLACE") || r.word("FAIL") ||
                              r.word("IGNORE")))
            return std::nullopt;
    } else if (!r.word("REPLACE")) {
        return std::nullopt;
    }
    if (!r.word("INTO") || !r.name())
        return std::nullopt;
    if (r.punct(u'.') && !r.name())
        return std::nullopt;
    if (r.punct(u'(')) {
        do {
            if (!r.name())
                return std::nullopt;
        } while (r.punct(u','));
        if (!r.punct(u')'))
            return std::nullopt;
    }
    if (!r.word("VALUES") || !r.punct(u'('))
        return std::nullopt;

    BoundInsert insert;
    insert.sql.reserve(r.position() + 64);
    insert.sql.append(QStringView(sqliteText).left(r.position()));
    do {
        std::optional<BoundValue> value = r.literal();
        if (!value)
            return std::nullopt;
        insert.sql += insert.values.empty() ? QStringLiteral("?") : QStringLiteral(",?");
        insert.values.push_back(std::move(*value));
    } while (r.punct(u','));
    if (!r.punct(u')'))
        return std::nullopt;
    r.punct(u';');
    if (!r.atEnd())
        return std::nullopt;
    insert.sql += u')';
    return insert;
}

}  // namespace db

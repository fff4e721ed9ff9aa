#include "ServidorOracle.h"

#include "core/DB_Dll.h"
#include "platform/RuntimeError.h"
#include "platform/SqlText.h"
#include "platform/db/Literals.h"
#include "platform/db/Recordset.h"
#include "platform/db/RowSet.h"
#include "platform/db/SqlLexer.h"
#include "platform/db/SqliteBackend.h"

#include <sqlite3.h>

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <cmath>
#include <functional>
#include <optional>
#include <stdexcept>

namespace {

// NVL(a, b): a unless it is null.
void oracleNvl(sqlite3_context* c, int, sqlite3_value** v)
{
    // sqlite3_result_value copies the chosen argument, so its type passes through unchanged: a
    // text stays a text and a number stays a number.
    sqlite3_result_value(c, sqlite3_value_type(v[0]) == SQLITE_NULL ? v[1] : v[0]);
}

// TO_NUMBER(x): the number a text or a number stands for.
void oracleToNumber(sqlite3_context* c, int, sqlite3_value** v)
{
    // The conversion is SQLite's own, so a text that reads as no number becomes 0.0 rather than an
    // ORA error.
    if (sqlite3_value_type(v[0]) == SQLITE_NULL)
        sqlite3_result_null(c);
    else
        sqlite3_result_double(c, sqlite3_value_double(v[0]));
}

// TRUNC(n): n cut toward zero.
void oracleTrunc(sqlite3_context* c, int, sqlite3_value** v)
{
    // Cut toward zero and returned as an integer: -2.7 gives -2 and 2.7 gives 2.
    if (sqlite3_value_type(v[0]) == SQLITE_NULL)
        sqlite3_result_null(c);
    else
        sqlite3_result_int64(c, static_cast<sqlite3_int64>(std::trunc(sqlite3_value_double(v[0]))));
}

// TO_CHAR(x): the text of x. TO_CHAR(d, format): the date d, stored as the
// layer writes it, in Oracle's format (DD, MM, YYYY, HH24, MI, SS).
void oracleToChar(sqlite3_context* c, int n, sqlite3_value** v)
{
    // A NULL date or value gives NULL, as in Oracle, before any format is read.
    if (sqlite3_value_type(v[0]) == SQLITE_NULL) {
        sqlite3_result_null(c);
        return;
    }
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v[0])));
    QString salida = texto;
    // With a format, the stored text must parse as a date through db::parseDateTime, or the call
    // fails with ORA-01722.
    if (n == 2) {
        const std::optional<QDateTime> fecha = db::parseDateTime(texto);
        if (!fecha) {
            sqlite3_result_error(c, "ORA-01722: invalid number", -1);
            return;
        }
        QString formato = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v[1])));
        // Oracle's tokens become Qt's. MM is left alone because Qt reads it as the month too, and
        // MI becomes lower-case mm, Qt's minutes. For example 'DD/MM/YYYY HH24:MI' becomes
        // 'dd/MM/yyyy HH:mm'. Here the format is not upper-cased first, unlike in TO_DATE.
        formato.replace(QStringLiteral("HH24"), QStringLiteral("HH")).replace(QStringLiteral("MI"), QStringLiteral("mm"));
        formato.replace(QStringLiteral("SS"), QStringLiteral("ss")).replace(QStringLiteral("DD"), QStringLiteral("dd"));
        formato.replace(QStringLiteral("YYYY"), QStringLiteral("yyyy"));
        salida = fecha->toString(formato);
    }
    const QByteArray utf8 = salida.toUtf8();
    sqlite3_result_text(c, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

// TO_DATE(text, mask): the date a text reads as through its mask (DD, MM,
// YYYY, HH24, MI, SS and the signs between them). TO_DATE(text): read
// through the session's format, Oracle's default DD-MON-RR ("10-DEC-24"),
// which is all this server's sessions are ever given. A text the format does
// not read is ORA-01861. The date comes out in the form the file keeps.
std::optional<QDateTime> fechaDeSesion(const QString& texto)
{
    // A day of one or two digits, three letters for the month, and a year of two or four digits,
    // with blanks allowed around the whole.
    static const QRegularExpression forma(QStringLiteral(R"(^\s*(\d{1,2})-([A-Za-z]{3})-(\d{2}|\d{4})\s*$)"));
    static const QStringList meses = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                      "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const QRegularExpressionMatch m = forma.match(texto);
    if (!m.hasMatch())
        return std::nullopt;
    // indexOf gives -1 for an unknown month, so mes is 0 there.
    const int mes = static_cast<int>(meses.indexOf(m.captured(2).toUpper())) + 1;
    int anio = m.captured(3).toInt();
    // Two-digit years below 50 fall in the 2000s and the rest in the 1900s: "24" gives 2024 and
    // "75" gives 1975.
    if (m.captured(3).size() == 2)
        anio += anio < 50 ? 2000 : 1900;
    const QDate dia(anio, mes, m.captured(1).toInt());
    // An unknown month or an impossible day such as 31-FEB-24 reads as no date.
    if (mes == 0 || !dia.isValid())
        return std::nullopt;
    // A session date carries no time, so it is taken at midnight.
    return QDateTime(dia, QTime(0, 0));
}

void oracleToDate(sqlite3_context* c, int n, sqlite3_value** v)
{
    if (sqlite3_value_type(v[0]) == SQLITE_NULL) {
        sqlite3_result_null(c);
        return;
    }
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v[0])));
    std::optional<QDateTime> fecha;
    // One argument reads through the session's format. Two arguments read through the upper-cased
    // mask after its tokens become Qt's.
    if (n == 1) {
        fecha = fechaDeSesion(texto);
    } else {
        QString formato = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v[1]))).toUpper();
        formato.replace(QStringLiteral("HH24"), QStringLiteral("HH"));
        formato.replace(QStringLiteral("MI"), QStringLiteral("mm")).replace(QStringLiteral("SS"), QStringLiteral("ss"));
        formato.replace(QStringLiteral("DD"), QStringLiteral("dd")).replace(QStringLiteral("YYYY"), QStringLiteral("yyyy"));
        const QDateTime leida = QDateTime::fromString(texto, formato);
        if (leida.isValid())
            fecha = leida;
    }
    if (!fecha) {
        sqlite3_result_error(c, "ORA-01861: literal does not match format string", -1);
        return;
    }
    // The result is the text the data layer stores dates as, so it compares with the file's date
    // columns as its own values do.
    const QByteArray utf8 = db::dateTimeText(*fecha).toUtf8();
    sqlite3_result_text(c, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

// What Oracle refuses that the file would run, read from the statement's
// tokens: a name longer than the server takes (ORA-00972), a bare * beside other items
// of a select list (ORA-00923, ORA-00936), a FOR UPDATE in a query with
// DISTINCT, GROUP BY, an aggregate or a set operator (ORA-01786) or over a
// SELECT in parentheses that holds one of them, an ORDER BY or a ROWNUM
// (ORA-02014), and a text where a DATE is expected that the session's
// default format does not read (ORA-01861): compared with a date column or a
// TO_DATE, or written into a date column by an INSERT or a SET.
class ReglasOracle {
public:
    // Whether `columna` of `tabla` (both in upper case) holds dates.
    using EsFecha = std::function<bool(const QString& tabla, const QString& columna)>;

    // The constructor works on significant tokens only, so every position k in the members counts
    // only those and neighbours such as k - 1 skip blanks.
    ReglasOracle(const QString& sql, EsFecha esFecha, int largoNombres)
        : m_tokens(db::tokenizeSql(sql)), m_esFecha(std::move(esFecha)), m_largoNombres(largoNombres)
    {
        for (std::size_t i = 0; i < m_tokens.size(); ++i)
            if (m_tokens[i].significant())
                m_sig.push_back(i);
        m_cierre.assign(m_sig.size(), -1);
        m_apertura.assign(m_sig.size(), -1);
        m_nivel.assign(m_sig.size(), 0);
        std::vector<int> abiertos;
        // Levels count the open parentheses before a token. A "(" and its matching ")" sit at the
        // outer level, and what lies between them sits one deeper: in IN ( 'a' ), IN, ( and ) are
        // at 0 and 'a' is at 1.
        for (int k = 0; k < n(); ++k) {
            m_nivel[static_cast<std::size_t>(k)] = static_cast<int>(abiertos.size());
            if (at(k).isPunct(u"(")) {
                abiertos.push_back(k);
            } else if (at(k).isPunct(u")") && !abiertos.empty()) {
                // A ")" with nothing open is left unmatched, with -1 as its opening and the level
                // unchanged.
                m_cierre[static_cast<std::size_t>(abiertos.back())] = k;
                m_apertura[static_cast<std::size_t>(k)] = abiertos.back();
                abiertos.pop_back();
                m_nivel[static_cast<std::size_t>(k)] = static_cast<int>(abiertos.size());
            }
        }
        // The levels must be filled first, because enListaFrom, called from leeTablas, compares
        // them.
        leeTablas();
    }

    // The date column each value bound in place of a ? goes to,
    // "TABLE.COLUMN", in the order of the marks; empty where a mark is no
    // date column's value.
    QStringList columnasDeMarcas() const
    {
        // The list has one entry per ?, in order, so its index lines up with the bound values in
        // compruebaEnlazadas.
        QStringList out;
        for (int k = 0; k < n(); ++k) {
            if (!esSigno(k, u"?"))
                continue;
            QString columna;
            // Only the form column = ? is recognized. A qualifier, as in A.FECHA = ?, is resolved
            // through the aliases. Without one, every table of the statement is tried, and the
            // last that has a date column of that name wins.
            if (esSigno(k - 1, u"=") && esNombre(k - 2)) {
                const QString nombre = db::nameValue(at(k - 2)).toUpper();
                const QString calificador =
                    esSigno(k - 3, u".") && esNombre(k - 4) ? db::nameValue(at(k - 4)).toUpper() : QString();
                for (const QString& t : calificador.isEmpty() ? m_tablas : QStringList{m_alias.value(calificador)})
                    if (m_esFecha(t, nombre))
                        columna = t + u'.' + nombre;
            } else if (const auto insertada = columnaInsertada(k)) {
                columna = *insertada;
            }
            out << columna;
        }
        return out;
    }

    QString rechazo() const
    {
        // The rules run in a fixed order and the first reason found is returned, so a statement
        // breaking several reports the earliest, starting with name length.
        for (const auto& regla : {&ReglasOracle::nombreLargo, &ReglasOracle::asteriscoSuelto,
                                  &ReglasOracle::bloqueoNoPermitido, &ReglasOracle::textoComoFecha}) {
            const QString motivo = (this->*regla)();
            if (!motivo.isEmpty())
                return motivo;
        }
        return {};
    }

private:
    int n() const { return static_cast<int>(m_sig.size()); }
    const db::SqlToken& at(int k) const { return m_tokens[m_sig[static_cast<std::size_t>(k)]]; }
    int nivel(int k) const { return m_nivel[static_cast<std::size_t>(k)]; }
    int cierre(int k) const { return m_cierre[static_cast<std::size_t>(k)]; }
    int apertura(int k) const { return m_apertura[static_cast<std::size_t>(k)]; }
    // All of these probes check bounds and give false outside the tokens, so callers may look at k
    // - 3 or k + 2 freely.
    bool esNombre(int k) const
    {
        return k >= 0 && k < n()
               && (at(k).kind == db::SqlToken::Kind::Word || at(k).kind == db::SqlToken::Kind::QuotedName);
    }
    bool esPalabra(int k, const char16_t* palabra) const { return k >= 0 && k < n() && at(k).isWord(palabra); }
    bool esSigno(int k, const char16_t* signo) const { return k >= 0 && k < n() && at(k).isPunct(signo); }
    // Clause words that can be neither a table's name nor an alias.
    bool esClave(int k) const
    {
        static const QSet<QString> claves = {"WHERE", "GROUP", "ORDER", "HAVING", "UNION", "INTERSECT", "MINUS",
                                             "EXCEPT", "ON", "JOIN", "INNER", "LEFT", "RIGHT", "FULL", "OUTER",
                                             "CROSS", "FOR", "AS", "SELECT", "FROM", "SET", "VALUES", "CONNECT",
                                             "START"};
        return k >= 0 && k < n() && at(k).kind == db::SqlToken::Kind::Word
               && claves.contains(at(k).text.toString().toUpper());
    }
    // Only when followed by "(", so a column merely named SUM is no aggregate.
    bool esAgregado(int k) const
    {
        return (esPalabra(k, u"COUNT") || esPalabra(k, u"SUM") || esPalabra(k, u"MAX") || esPalabra(k, u"MIN")
                || esPalabra(k, u"AVG"))
               && esSigno(k + 1, u"(");
    }

    // The tables named after FROM, JOIN, INTO and UPDATE, and the names they
    // go by: each alias, and each table's own name.
    void leeTablas()
    {
        for (int k = 0; k < n(); ++k) {
            // A name counts after FROM, JOIN, INTO or UPDATE, or after a comma of a FROM list.
            const bool tras = esPalabra(k - 1, u"FROM") || esPalabra(k - 1, u"JOIN") || esPalabra(k - 1, u"INTO")
                              || esPalabra(k - 1, u"UPDATE") || (esSigno(k - 1, u",") && enListaFrom(k - 1));
            if (!tras || !esNombre(k) || esClave(k))
                continue;
            int fin = k;
            // For a dotted name, the last part is the table. In FROM ANA.ARTICULOS A, the table is
            // ARTICULOS and A is its alias.
            while (esSigno(fin + 1, u".") && esNombre(fin + 2))
                fin += 2;
            const QString tabla = db::nameValue(at(fin)).toUpper();
            m_tablas << tabla;
            // The table maps to itself, so a qualifier that repeats the table's name resolves as
            // well as an alias does.
            m_alias.insert(tabla, tabla);
            int alias = fin + 1;
            if (esPalabra(alias, u"AS"))
                ++alias;
            if (esNombre(alias) && !esClave(alias))
                m_alias.insert(db::nameValue(at(alias)).toUpper(), tabla);
        }
    }

    // Whether the comma at `k` separates the tables of a FROM list.
    bool enListaFrom(int k) const
    {
        // The walk goes back at the comma's level. Deeper tokens, such as a function's arguments,
        // are skipped. Reaching a shallower token means the comma's list is inside parentheses
        // that opened after any FROM.
        for (int j = k - 1; j >= 0; --j) {
            if (nivel(j) < nivel(k))
                return false;
            if (nivel(j) > nivel(k))
                continue;
            if (esPalabra(j, u"FROM"))
                return true;
            // Any clause word other than AS met before FROM means the comma belongs to a select
            // list, an ORDER BY or the like.
            if (esClave(j) && !esPalabra(j, u"AS"))
                return false;
        }
        return false;
    }

    QString nombreLargo() const
    {
        // The name's value is compared with m_largoNombres, which the server passes from its
        // largoNombres.
        for (int k = 0; k < n(); ++k)
            if (esNombre(k) && db::nameValue(at(k)).size() > m_largoNombres)
                return QStringLiteral("ORA-00972: identifier is too long: ") + db::nameValue(at(k));
        return {};
    }

    QString asteriscoSuelto() const
    {
        // Items are counted by commas at the select list's own level. A group in parentheses is
        // jumped over whole, so COUNT(*) never counts as a star.
        for (int s = 0; s < n(); ++s) {
            if (!esPalabra(s, u"SELECT"))
                continue;
            int k = s + 1;
            if (esPalabra(k, u"DISTINCT") || esPalabra(k, u"UNIQUE") || esPalabra(k, u"ALL"))
                ++k;
            int elementos = 1;
            int asterisco = -1;
            bool inicio = true;
            for (; k < n(); ++k) {
                if (esPalabra(k, u"FROM") || esSigno(k, u")") || esSigno(k, u";"))
                    break;
                if (esSigno(k, u"(") && cierre(k) >= 0) {
                    k = cierre(k);
                } else if (esSigno(k, u",")) {
                    ++elementos;
                    inicio = true;
                    continue;
                } else if (inicio && esSigno(k, u"*")
                           && (k + 1 >= n() || esSigno(k + 1, u",") || esPalabra(k + 1, u"FROM"))) {
                    if (asterisco < 0)
                        asterisco = elementos;
                }
                inicio = false;
            }
            // SELECT *, X FROM gives ORA-00923, and SELECT X, * FROM gives ORA-00936, depending on
            // whether the bare star is the first item.
            if (asterisco >= 0 && elementos > 1)
                return asterisco == 1 ? QStringLiteral("ORA-00923: FROM keyword not found where expected")
                                      : QStringLiteral("ORA-00936: missing expression");
        }
        return {};
    }

    // The first token of the query that holds the token `k`: the SELECT
    // that opens it at its level.
    int consultaDe(int k) const
    {
        // The loop keeps walking while tokens are at least as deep and keeps the earliest SELECT
        // at the same level. In SELECT … UNION SELECT … FOR UPDATE the span therefore starts at
        // the first SELECT and holds the UNION.
        int inicio = -1;
        for (int j = k - 1; j >= 0 && nivel(j) >= nivel(k); --j)
            if (nivel(j) == nivel(k) && esPalabra(j, u"SELECT"))
                inicio = j;
        return inicio;
    }

    QString bloqueoNoPermitido() const
    {
        for (int f = 0; f + 1 < n(); ++f) {
            if (!esPalabra(f, u"FOR") || !esPalabra(f + 1, u"UPDATE"))
                continue;
            const int s = consultaDe(f);
            if (s < 0)
                continue;
            bool enFrom = false;
            for (int k = s; k < f; ++k) {
                if (nivel(k) != nivel(f))
                    continue;
                const bool agrupa = esPalabra(k, u"GROUP") && esPalabra(k + 1, u"BY");
                // DISTINCT or UNIQUE counts only right after the SELECT.
                if ((k == s + 1 && (esPalabra(k, u"DISTINCT") || esPalabra(k, u"UNIQUE"))) || agrupa
                    || esAgregado(k) || esPalabra(k, u"UNION") || esPalabra(k, u"INTERSECT") || esPalabra(k, u"MINUS"))
                    return QStringLiteral("ORA-01786: FOR UPDATE of this query expression is not allowed");
                // enFrom is true between FROM and WHERE, where a SELECT in parentheses is a source
                // the lock would go through.
                if (esPalabra(k, u"FROM"))
                    enFrom = true;
                else if (esPalabra(k, u"WHERE"))
                    enFrom = false;
                if (!enFrom || !esSigno(k, u"(") || cierre(k) < 0 || !esPalabra(k + 1, u"SELECT"))
                    continue;
                // The scan covers everything inside the parentheses, nested levels included, so a
                // ROWNUM deep in the source also refuses the lock.
                for (int j = k + 1; j < cierre(k); ++j)
                    if (esPalabra(j, u"DISTINCT") || esPalabra(j, u"UNIQUE") || esPalabra(j, u"ROWNUM") || esAgregado(j)
                        || ((esPalabra(j, u"GROUP") || esPalabra(j, u"ORDER")) && esPalabra(j + 1, u"BY")))
                        return QStringLiteral("ORA-02014: cannot select FOR UPDATE from view with DISTINCT, GROUP BY, "
                                              "etc.");
            }
        }
        return {};
    }

    // Whether the name `columna`, qualified by `calificador` or by nothing,
    // is a date column of the statement's tables.
    bool columnaFecha(const QString& calificador, const QString& columna) const
    {
        // An unknown qualifier is taken as a table's own name.
        if (!calificador.isEmpty())
            return m_esFecha(m_alias.value(calificador, calificador), columna);
        // An unqualified name is a date when any of the statement's tables has a date column of
        // that name.
        for (const QString& t : m_tablas)
            if (m_esFecha(t, columna))
                return true;
        return false;
    }

    // Whether the operand that ends at token `k` is a date: a date column, or
    // a TO_DATE.
    bool terminaEnFecha(int k) const
    {
        // An operand ending in ")" is a date only when TO_DATE stands before its "(". The check
        // apertura(k) > 0 makes sure a token exists there.
        if (esSigno(k, u")") && apertura(k) > 0)
            return esPalabra(apertura(k) - 1, u"TO_DATE");
        if (!esNombre(k) || esClave(k))
            return false;
        const QString calificador =
            esSigno(k - 1, u".") && esNombre(k - 2) ? db::nameValue(at(k - 2)).toUpper() : QString();
        return columnaFecha(calificador, db::nameValue(at(k)).toUpper());
    }

    // The same for the operand that begins at token `k`.
    bool empiezaEnFecha(int k) const
    {
        if (esPalabra(k, u"TO_DATE") && esSigno(k + 1, u"("))
            return true;
        if (!esNombre(k) || esClave(k))
            return false;
        int fin = k;
        while (esSigno(fin + 1, u".") && esNombre(fin + 2))
            fin += 2;
        // A name followed by "(" is a function call, not a column.
        if (esSigno(fin + 1, u"("))
            return false;
        // The check reuses the ending test on the last part of the dotted name.
        return terminaEnFecha(fin);
    }

    static bool comparacion(const db::SqlToken& t)
    {
        return t.isPunct(u"=") || t.isPunct(u"<>") || t.isPunct(u"!=") || t.isPunct(u"<") || t.isPunct(u">")
               || t.isPunct(u"<=") || t.isPunct(u">=");
    }

    // Whether the text literal at `k` stands where a DATE is expected.
    bool dondeVaFecha(int k) const
    {
        // The literal stands on the right of a comparison, as in FECHA = '…', or on its left, as
        // in '…' = FECHA.
        if (k > 1 && comparacion(at(k - 1)) && terminaEnFecha(k - 2))
            return true;
        if (k + 2 < n() && comparacion(at(k + 1)) && empiezaEnFecha(k + 2))
            return true;
        if (esPalabra(k - 1, u"BETWEEN") && terminaEnFecha(k - 2))
            return true;
        // The second bound of BETWEEN counts only when the first bound is also a text literal, the
        // only shape this check reads.
        if (esPalabra(k - 1, u"AND") && k > 2 && at(k - 2).kind == db::SqlToken::Kind::String
            && esPalabra(k - 3, u"BETWEEN") && terminaEnFecha(k - 4))
            return true;
        // An item of an IN list.
        int abre = k - 1;
        // The walk goes back to the "(" one level above the literal, which opens the list the
        // literal is an item of.
        while (abre >= 0 && nivel(abre) >= nivel(k) && !(esSigno(abre, u"(") && nivel(abre) == nivel(k) - 1))
            --abre;
        // A list opened by IN, but not IN (SELECT …), compares its items with the operand before
        // IN. abre > 1 keeps abre - 2 in range.
        if (abre > 1 && esSigno(abre, u"(") && esPalabra(abre - 1, u"IN") && !esPalabra(abre + 1, u"SELECT"))
            return terminaEnFecha(abre - 2);
        // A literal that is no comparand may still be a value an INSERT writes into a date column.
        return insertaEnFecha(k);
    }

    // Whether the literal at `k` is a value an INSERT writes into a date
    // column, from its VALUES list or its SELECT's list.
    bool insertaEnFecha(int k) const
    {
        const std::optional<QString> columna = columnaInsertada(k);
        return columna && !columna->isEmpty();
    }

    // "TABLE.COLUMN" where the token at `k` is the whole of a value an INSERT
    // writes into a date column; empty for another column; nothing where it
    // is no value of an INSERT.
    std::optional<QString> columnaInsertada(int k) const
    {
        // Only statements opening with INSERT INTO are read, and only with a column list, since
        // values are matched to columns by position.
        if (!esPalabra(0, u"INSERT") || !esPalabra(1, u"INTO"))
            return std::nullopt;
        int t = 2;
        while (esSigno(t + 1, u".") && esNombre(t + 2))
            t += 2;
        if (!esNombre(t) || !esSigno(t + 1, u"(") || cierre(t + 1) < 0)
            return std::nullopt;
        const QString tabla = db::nameValue(at(t)).toUpper();
        QStringList columnas;
        // Every name between the parentheses is taken as a column, in order.
        for (int c = t + 2; c < cierre(t + 1); ++c)
            if (esNombre(c))
                columnas << db::nameValue(at(c)).toUpper();
        int desde = cierre(t + 1) + 1;
        int hasta = n();
        // With VALUES the values run inside its parentheses. With INSERT … SELECT they run up to
        // the FROM at the select list's level, or to the end if there is none.
        if (esPalabra(desde, u"VALUES") && esSigno(desde + 1, u"(") && cierre(desde + 1) > 0) {
            hasta = cierre(desde + 1);
            desde += 2;
        } else if (esPalabra(desde, u"SELECT")) {
            ++desde;
            for (int j = desde; j < n(); ++j)
                if (nivel(j) == nivel(desde) && esPalabra(j, u"FROM")) {
                    hasta = j;
                    break;
                }
        } else {
            return std::nullopt;
        }
        // The token must sit at the list's own level. A literal inside a call among the values is
        // not itself a value.
        if (k < desde || k >= hasta || nivel(k) != nivel(desde))
            return std::nullopt;
        // Only a token that is the whole value: one between commas.
        if (!(k == desde || esSigno(k - 1, u",")) || !(k + 1 == hasta || esSigno(k + 1, u",")))
            return std::nullopt;
        // The value's position is the number of commas before it at that level. In (A, FECHA)
        // VALUES (1, '…'), the literal is at position 1 and goes to FECHA.
        qsizetype posicion = 0;
        for (int j = desde; j < k; ++j)
            if (nivel(j) == nivel(desde) && esSigno(j, u","))
                ++posicion;
        if (posicion < columnas.size() && m_esFecha(tabla, columnas[posicion]))
            return tabla + u'.' + columnas[posicion];
        // An empty text means a value of a column that holds no dates. nullopt means the token is
        // no value at all.
        return QString();
    }

    QString textoComoFecha() const
    {
        for (int k = 0; k < n(); ++k) {
            // DATE '…' and TIMESTAMP '…' literals carry their own format, so they are skipped.
            if (at(k).kind != db::SqlToken::Kind::String || esPalabra(k - 1, u"DATE") || esPalabra(k - 1, u"TIMESTAMP"))
                continue;
            const QString texto = db::stringLiteralValue(at(k));
            // Empty literals are skipped because they reach the file as NULL, and so are texts
            // DD-MON-RR reads. A text such as '10-DEC-24' passes, while a text in another date
            // form where a date is expected is refused.
            if (texto.isEmpty() || fechaDeSesion(texto) || !dondeVaFecha(k))
                continue;
            return QStringLiteral("ORA-01861: literal does not match format string: ") + at(k).text.toString();
        }
        return {};
    }

    std::vector<db::SqlToken> m_tokens;
    // Indexes into m_tokens of the significant tokens. Every other vector is indexed by position
    // in this list.
    std::vector<std::size_t> m_sig;
    // For each "(", the position of its matching ")", or -1. m_apertura is the reverse map for
    // ")".
    std::vector<int> m_cierre;
    std::vector<int> m_apertura;
    std::vector<int> m_nivel;
    EsFecha m_esFecha;
    int m_largoNombres;
    QStringList m_tablas;
    QHash<QString, QString> m_alias;
};

// Oracle keeps no empty text: its literal '' is NULL.
QString vaciosComoNulos(const QString& sql)
{
    // The statement is rebuilt from every token's text, so only the tokens '' and N'' change.
    // Texts inside comments or other literals stay as they were.
    QString out;
    for (const db::SqlToken& k : db::tokenizeSql(sql)) {
        const bool vacio = k.kind == db::SqlToken::Kind::String
                           && (k.text == QStringView(u"''") || k.text == QStringView(u"N''"));
        out += vacio ? QStringLiteral("NULL") : k.text.toString();
    }
    return out;
}

// Oracle's ROWNUM limits as SQLite's LIMIT: "WHERE ROWNUM <= n" or
// "AND ROWNUM <= n" that ends its query becomes "LIMIT n". Oracle numbers the
// rows as the WHERE finds them, before ordering, grouping or DISTINCT, and an
// AND binds tighter than an OR: a limit in such a query, or one that does not
// end its query, limits other rows than a LIMIT would, and is refused
// (`motivo` says why).
QString limitesComoSqlite(const QString& sql, QString& motivo)
{
    const std::vector<db::SqlToken> t = db::tokenizeSql(sql);
    std::vector<int> sig;
    for (std::size_t i = 0; i < t.size(); ++i)
        if (t[i].significant())
            sig.push_back(static_cast<int>(i));
    const int n = static_cast<int>(sig.size());
    const auto at = [&](int k) -> const db::SqlToken& { return t[static_cast<std::size_t>(sig[static_cast<std::size_t>(k)])]; };
    QString out = sql;
    // The scan runs from the end, so each replacement changes text only after the positions still
    // to be used, and their start offsets stay valid.
    for (int k = n - 1; k >= 3; --k) {
        // The pattern matched is WHERE or AND, then ROWNUM <= and a number.
        if (!at(k - 2).isWord(u"ROWNUM") || !at(k - 1).isPunct(u"<=") || at(k).kind != db::SqlToken::Kind::Number
            || !(at(k - 3).isWord(u"WHERE") || at(k - 3).isWord(u"AND")))
            continue;
        // Anything after the number other than ")" means the limit does not end its query.
        if (k + 1 < n && !at(k + 1).isPunct(u")")) {
            motivo = QStringLiteral("ROWNUM no termina su consulta");
            return {};
        }
        // The query the limit is in: from the parenthesis that opens it.
        int depth = 0;
        // The walk goes back to the "(" that opens the limit's query, counting pairs closed along
        // the way, or to the start of the statement.
        int inicio = k - 3;
        for (; inicio > 0; --inicio) {
            if (at(inicio - 1).isPunct(u")"))
                ++depth;
            else if (at(inicio - 1).isPunct(u"(") && depth-- == 0)
                break;
        }
        depth = 0;
        // Only tokens outside parentheses are checked, from the query's start up to the WHERE or
        // AND. An OR, a DISTINCT or an ORDER or GROUP BY there refuses the limit.
        for (int j = inicio; j < k - 3; ++j) {
            if (at(j).isPunct(u"("))
                ++depth;
            else if (at(j).isPunct(u")"))
                --depth;
            else if (depth == 0
                     && (((at(j).isWord(u"ORDER") || at(j).isWord(u"GROUP")) && at(j + 1).isWord(u"BY"))
                         || at(j).isWord(u"DISTINCT") || at(j).isWord(u"OR")))
                motivo = QStringLiteral("ROWNUM con ") + at(j).text.toString().toUpper();
        }
        if (!motivo.isEmpty())
            return {};
        const qsizetype desde = at(k - 3).start;
        // The replaced text spans from the WHERE or AND through the number. SELECT A FROM T WHERE
        // X = 1 AND ROWNUM <= 5 becomes SELECT A FROM T WHERE X = 1 LIMIT 5, and WHERE ROWNUM <= 1
        // alone becomes LIMIT 1.
        out.replace(desde, at(k).start + at(k).length - desde, QStringLiteral("LIMIT ") + at(k).text.toString());
    }
    return out;
}

}  // namespace

// The connection string the program sees. instalaEnObjDB sets it as ObjDB().gConnString, and the
// server reports it as its own.
const QString ServidorOracle::kCadena =
    QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=ORCL;User Id=ana;Password=p;");

// The embedded file's own connection, its reads and bound writes open to the
// stand-in.
class ServidorOracle::Datos : public db::Connection {
public:
    using db::Connection::openRows;
    using db::Connection::primaryKeyOf;
    using db::Connection::queryBound;
    using db::Connection::runBound;
};

ServidorOracle* ServidorOracle::instalaEnObjDB()
{
    // The string is read before the connection is replaced, so the file it named becomes the
    // server's data.
    const QString cadena = ObjDB().gConnString;
    auto s = std::make_unique<ServidorOracle>(cadena);
    ServidorOracle* servidor = s.get();
    // ObjDB() owns the server. The pointer returned stays usable only while ObjDB() keeps it.
    ObjDB().setConnection(std::move(s));
    ObjDB().gConnString = kCadena;
    return servidor;
}

ServidorOracle::ServidorOracle(const QString& cadenaDatos) : m_datos(std::make_unique<Datos>())
{
    m_datos->Open(cadenaDatos);
    auto* sqlite = dynamic_cast<db::SqliteBackend*>(m_datos->backend());
    // The Oracle functions are registered on the SQLite handle, so any other backend is refused
    // with a logic_error.
    if (!sqlite)
        throw std::logic_error("el servidor de prueba guarda sus datos en un archivo embebido");
    const auto registra = [&](const char* nombre, int argumentos, void (*f)(sqlite3_context*, int, sqlite3_value**)) {
        sqlite3_create_function_v2(sqlite->handle(), nombre, argumentos, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                   f, nullptr, nullptr, nullptr);
    };
    registra("NVL", 2, oracleNvl);
    registra("TO_NUMBER", 1, oracleToNumber);
    registra("TRUNC", 1, oracleTrunc);
    // SQLite keeps one function per name and argument count, so TO_CHAR and TO_DATE are each
    // registered twice. Their code reads n to tell the one-argument form from the two-argument
    // form.
    registra("TO_CHAR", 1, oracleToChar);
    registra("TO_CHAR", 2, oracleToChar);
    registra("TO_DATE", 1, oracleToDate);
    registra("TO_DATE", 2, oracleToDate);
    setConnectionString(kCadena);
}

ServidorOracle::~ServidorOracle() = default;

// The server always reports itself open, whatever Open or Close was called.
int ServidorOracle::State() const
{
    return db::state::Open;
}

bool ServidorOracle::esColumnaFecha(const QString& tabla, const QString& columna)
{
    auto hallada = m_columnasFecha.find(tabla);
    if (hallada == m_columnasFecha.end()) {
        QSet<QString> fechas;
        sqlite3* archivo = static_cast<db::SqliteBackend*>(m_datos->backend())->handle();
        sqlite3_stmt* columnas = nullptr;
        if (sqlite3_prepare_v2(archivo, "SELECT name, type FROM pragma_table_info(?1)", -1, &columnas, nullptr)
            == SQLITE_OK) {
            const QByteArray nombre = tabla.toUtf8();
            sqlite3_bind_text(columnas, 1, nombre.constData(), static_cast<int>(nombre.size()), SQLITE_TRANSIENT);
            while (sqlite3_step(columnas) == SQLITE_ROW) {
                const auto texto = [&](int c) {
                    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(columnas, c)));
                };
                // A declared type that holds DATE or TIME, in any case, marks a date column. Its
                // name is stored upper-cased, as callers ask for it.
                if (texto(1).contains(u"DATE", Qt::CaseInsensitive) || texto(1).contains(u"TIME", Qt::CaseInsensitive))
                    fechas << texto(0).toUpper();
            }
        }
        // The statement is finalized even when preparing failed, since SQLite accepts a null
        // statement there.
        sqlite3_finalize(columnas);
        hallada = m_columnasFecha.insert(tabla, fechas);
    }
    return hallada->contains(columna);
}

void ServidorOracle::compruebaComoOracle(const QString& sql)
{
    const QString motivo =
        ReglasOracle(sql, [this](const QString& t, const QString& c) { return esColumnaFecha(t, c); }, largoNombres).rechazo();
    if (motivo.isEmpty())
        return;
    rechazadas << motivo + QStringLiteral(" | ") + sql;
    // The number is read from the reason's text: in "ORA-00972: …", characters 4 to 8 are 00972,
    // giving 972.
    const int numero = motivo.mid(4, 5).toInt();
    // errors() holds the same error before the throw, so a caller reading the connection's errors
    // sees what was thrown.
    errors().Replace({db::Error{numero, motivo}});
    throw RuntimeError(numero, motivo);
}

void ServidorOracle::Execute(const QString& sql, long* filas, int)
{
    recibido << sql;
    todo << sql;
    compruebaComoOracle(sql);
    // rechaza makes any statement holding that text fail with ORA-00001, but only after the Oracle
    // checks pass.
    if (!rechaza.isEmpty() && sql.contains(rechaza)) {
        errors().Replace({db::Error{1, QStringLiteral("ORA-00001: fila rechazada")}});
        throw RuntimeError(1, QStringLiteral("ORA-00001: fila rechazada"));
    }
    // The savepoint forms are built from the statement as received and replace the rewritten text.
    QString propia = SqlText::replaceInCode(vaciosComoNulos(sql), QStringLiteral(" FROM DUAL"), QString());
    if (sql.startsWith(QLatin1String("SAVEPOINT ")))
        propia = QStringLiteral("SAVE TRANSACTION ") + sql.mid(10);
    else if (sql.startsWith(QLatin1String("ROLLBACK TO SAVEPOINT ")))
        propia = QStringLiteral("ROLLBACK TRANSACTION ") + sql.mid(22);
    enDatos([&] { m_datos->Execute(propia, filas); });
}

void ServidorOracle::BeginTrans()
{
    // Transaction calls go into both logs as markers, so a test can check their order among the
    // statements.
    recibido << QStringLiteral("[BeginTrans]");
    todo << recibido.last();
    enDatos([&] { m_datos->BeginTrans(); });
}

void ServidorOracle::CommitTrans()
{
    recibido << QStringLiteral("[CommitTrans]");
    todo << recibido.last();
    enDatos([&] { m_datos->CommitTrans(); });
}

void ServidorOracle::RollbackTrans()
{
    recibido << QStringLiteral("[RollbackTrans]");
    todo << recibido.last();
    enDatos([&] { m_datos->RollbackTrans(); });
}

std::unique_ptr<db::RowSet> ServidorOracle::openRows(const QString& source)
{
    leido << source;
    todo << QStringLiteral("[lee] ") + source;
    compruebaComoOracle(source);
    QString propia = vaciosComoNulos(source);
    propia = SqlText::replaceInCode(propia, QStringLiteral(" FROM DUAL"), QString());
    // FOR UPDATE is stripped before the read reaches the file. The lock is recorded below from the
    // original text instead.
    propia = SqlText::replaceInCode(propia, QStringLiteral(" FOR UPDATE"), QString());
    QString motivo;
    // ROWNUM becomes LIMIT only after the empty literals and FROM DUAL are handled. A limit that
    // cannot become LIMIT fails as ORA-00907 and is logged in malLimitadas.
    propia = limitesComoSqlite(propia, motivo);
    if (!motivo.isEmpty()) {
        malLimitadas << motivo + QStringLiteral(": ") + source;
        errors().Replace({db::Error{907, QStringLiteral("ORA-00907: ") + motivo}});
        throw RuntimeError(907, QStringLiteral("ORA-00907: ") + motivo);
    }
    std::unique_ptr<db::RowSet> filas;
    enDatos([&] { filas = m_datos->openRows(propia); });
    // Each locking read is kept with the number of rows the file gave, or 0 if it gave none.
    if (SqlText::indexInCode(source, QStringLiteral(" FOR UPDATE")) >= 0)
        bloqueos.push_back({source, filas ? filas->rowCount() : 0});
    return filas;
}

void ServidorOracle::compruebaEnlazadas(const QString& sql, const std::vector<QVariant>& valores)
{
    compruebaComoOracle(sql);
    // The same rules place each ? under the date column it fills, if any.
    const QStringList columnas =
        ReglasOracle(sql, [this](const QString& t, const QString& c) { return esColumnaFecha(t, c); }, largoNombres)
            .columnasDeMarcas();
    // The check stops at whichever runs out first, the values or the marks.
    for (std::size_t i = 0; i < valores.size() && i < static_cast<std::size_t>(columnas.size()); ++i) {
        const QVariant& v = valores[i];
        const QString& columna = columnas[static_cast<qsizetype>(i)];
        // The Oracle route binds a date as a date; a text goes as a text,
        // which Oracle reads through the session's format.
        if (columna.isEmpty() || v.typeId() != QMetaType::QString || v.toString().isEmpty()
            || fechaDeSesion(v.toString()))
            continue;
        const QString motivo = QStringLiteral("ORA-01861: literal does not match format string: ") + columna
                               + QStringLiteral(" = ") + v.toString();
        rechazadas << motivo + QStringLiteral(" | ") + sql;
        errors().Replace({db::Error{1861, motivo}});
        throw RuntimeError(1861, motivo);
    }
}

long ServidorOracle::runBound(const QString& sql, const std::vector<QVariant>& valores)
{
    recibido << sql;
    todo << sql;
    // Bound statements reach the file as received. Neither empty literals nor FROM DUAL are
    // rewritten here.
    compruebaEnlazadas(sql, valores);
    long filas = 0;
    enDatos([&] { filas = m_datos->runBound(sql, valores); });
    return filas;
}

std::unique_ptr<db::RowSet> ServidorOracle::queryBound(const QString& sql, const std::vector<QVariant>& valores)
{
    leido << sql;
    todo << QStringLiteral("[lee] ") + sql;
    compruebaEnlazadas(sql, valores);
    std::unique_ptr<db::RowSet> filas;
    enDatos([&] { filas = m_datos->queryBound(sql, valores); });
    return filas;
}

QStringList ServidorOracle::primaryKeyOf(const QString& tabla)
{
    QStringList clave;
    enDatos([&] { clave = m_datos->primaryKeyOf(tabla); });
    return clave;
}

// The result is always an empty QVariant.
QVariant ServidorOracle::lastInsertId()
{
    // Oracle's route has no id of the row added to give back.
    return {};
}

std::unique_ptr<db::Recordset> ServidorOracle::OpenSchema(int schemaKind, const QVariantList& restrictions)
{
    std::unique_ptr<db::Recordset> lista;
    enDatos([&] { lista = m_datos->OpenSchema(schemaKind, restrictions); });
    return lista;
}

template <class F>
void ServidorOracle::enDatos(F&& f)
{
    try {
        // A RuntimeError from the file first has the file connection's errors copied into the
        // server's, so callers see them on this connection.
        f();
    } catch (const RuntimeError& e) {
        std::vector<db::Error> copia;
        for (int i = 0; i < m_datos->errors().Count(); ++i)
            copia.push_back(m_datos->errors().Item(i));
        // A refusal of one of Oracle's functions given to the file carries
        // Oracle's number, as the server's own would.
        static const QRegularExpression ora(QStringLiteral("ORA-(\\d{5})"));
        const QRegularExpressionMatch m = ora.match(e.description());
        if (!m.hasMatch()) {
            errors().Replace(std::move(copia));
            throw;
        }
        const int numero = m.captured(1).toInt();
        rechazadas << e.description() + QStringLiteral(" | ") + todo.value(todo.size() - 1);
        errors().Replace({db::Error{numero, e.description()}});
        throw RuntimeError(numero, e.description());
    }
}

// Each SQL Server construct found in the statement is listed once, in order of first appearance.
// The list covers its functions when called, TOP and the lock hints, @@ names, the TRAN and
// TRANSACTION statements, IF EXISTS or IF NOT, WITH (…), AS before a table alias, bracketed names
// and + beside a text literal.
QStringList RestosDeSqlServer(const QString& sql)
{
    using Kind = db::SqlToken::Kind;
    const std::vector<db::SqlToken> t = db::tokenizeSql(sql);
    std::vector<int> significativos;
    for (std::size_t i = 0; i < t.size(); ++i)
        if (t[i].significant())
            significativos.push_back(static_cast<int>(i));
    // at gives null past the last token, so lookaheads such as sigue need no bounds check of their
    // own.
    const auto at = [&](std::size_t k) -> const db::SqlToken* {
        return k < significativos.size() ? &t[static_cast<std::size_t>(significativos[k])] : nullptr;
    };
    QStringList restos;
    const auto anota = [&](const QString& resto) {
        if (!restos.contains(resto))
            restos << resto;
    };
    for (std::size_t k = 0; k < significativos.size(); ++k) {
        const db::SqlToken& w = *at(k);
        const db::SqlToken* sigue = at(k + 1);
        const bool llamada = sigue && sigue->isPunct(u"(");
        if (w.kind == Kind::Word) {
            const QString palabra = w.text.toString().toUpper();
            static const QStringList funciones = {"SUBSTRING", "LEN",    "CHARINDEX", "CONVERT",
                                                  "ISNULL",    "GETDATE", "DATEADD",  "DATEDIFF"};
            if (llamada && funciones.contains(palabra))
                anota(palabra);
            if (palabra == u"TOP" || palabra == u"UPDLOCK" || palabra == u"HOLDLOCK" || palabra == u"NOLOCK")
                anota(palabra);
            if (palabra.startsWith(QLatin1String("@@")))
                anota(QStringLiteral("@@"));
            // BEGIN, COMMIT, ROLLBACK or SAVE before TRAN or TRANSACTION is reported with the full
            // word TRANSACTION, so both spellings list as one.
            if ((palabra == u"TRAN" || palabra == u"TRANSACTION") && k > 0
                && (at(k - 1)->isWord(u"BEGIN") || at(k - 1)->isWord(u"COMMIT") || at(k - 1)->isWord(u"ROLLBACK")
                    || at(k - 1)->isWord(u"SAVE")))
                anota(at(k - 1)->text.toString().toUpper() + QStringLiteral(" TRANSACTION"));
            if (palabra == u"IF" && sigue && (sigue->isWord(u"EXISTS") || sigue->isWord(u"NOT")))
                anota(QStringLiteral("IF EXISTS"));
            if (palabra == u"WITH" && llamada)
                anota(QStringLiteral("WITH (...)"));
            if ((palabra == u"FROM" || palabra == u"JOIN") && sigue) {
                // The table's name, or the SELECT in parentheses, and what follows it.
                std::size_t fin = k + 1;
                // A source in parentheses is skipped to its matching ")". nivel reaches 0 on it,
                // so fin stops there.
                if (sigue->isPunct(u"(")) {
                    int nivel = 0;
                    for (; fin < significativos.size(); ++fin) {
                        nivel += at(fin)->isPunct(u"(") ? 1 : at(fin)->isPunct(u")") ? -1 : 0;
                        if (nivel == 0)
                            break;
                    }
                } else {
                    // A dotted name is skipped to its last part.
                    while (at(fin + 1) && at(fin + 1)->isPunct(u".") && at(fin + 2))
                        fin += 2;
                }
                // AS right after the source is a table alias written with AS.
                if (at(fin + 1) && at(fin + 1)->isWord(u"AS"))
                    anota(QStringLiteral("AS de tabla"));
            }
        } else if (w.kind == Kind::QuotedName && w.text.startsWith(u'[')) {
            anota(QStringLiteral("[nombre]"));
        } else if (w.isPunct(u"+")
                   && ((k > 0 && at(k - 1)->kind == Kind::String) || (sigue && sigue->kind == Kind::String))) {
            anota(QStringLiteral("+ de textos"));
        }
    }
    return restos;
}

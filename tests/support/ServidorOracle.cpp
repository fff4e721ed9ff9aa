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

#include <cmath>
#include <stdexcept>

namespace {

// NVL(a, b): a unless it is null.
void oracleNvl(sqlite3_context* c, int, sqlite3_value** v)
{
    sqlite3_result_value(c, sqlite3_value_type(v[0]) == SQLITE_NULL ? v[1] : v[0]);
}

// TO_NUMBER(x): the number a text or a number stands for.
void oracleToNumber(sqlite3_context* c, int, sqlite3_value** v)
{
    if (sqlite3_value_type(v[0]) == SQLITE_NULL)
        sqlite3_result_null(c);
    else
        sqlite3_result_double(c, sqlite3_value_double(v[0]));
}

// TRUNC(n): n cut toward zero.
void oracleTrunc(sqlite3_context* c, int, sqlite3_value** v)
{
    if (sqlite3_value_type(v[0]) == SQLITE_NULL)
        sqlite3_result_null(c);
    else
        sqlite3_result_int64(c, static_cast<sqlite3_int64>(std::trunc(sqlite3_value_double(v[0]))));
}

// TO_CHAR(x): the text of x. TO_CHAR(d, format): the date d, stored as the
// layer writes it, in Oracle's format (DD, MM, YYYY, HH24, MI, SS).
void oracleToChar(sqlite3_context* c, int n, sqlite3_value** v)
{
    if (sqlite3_value_type(v[0]) == SQLITE_NULL) {
        sqlite3_result_null(c);
        return;
    }
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v[0])));
    QString salida = texto;
    if (n == 2) {
        const std::optional<QDateTime> fecha = db::parseDateTime(texto);
        if (!fecha) {
            sqlite3_result_error(c, "ORA-01722: invalid number", -1);
            return;
        }
        QString formato = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v[1])));
        formato.replace(QStringLiteral("HH24"), QStringLiteral("HH")).replace(QStringLiteral("MI"), QStringLiteral("mm"));
        formato.replace(QStringLiteral("SS"), QStringLiteral("ss")).replace(QStringLiteral("DD"), QStringLiteral("dd"));
        formato.replace(QStringLiteral("YYYY"), QStringLiteral("yyyy"));
        salida = fecha->toString(formato);
    }
    const QByteArray utf8 = salida.toUtf8();
    sqlite3_result_text(c, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

// Oracle keeps no empty text: its literal '' is NULL.
QString vaciosComoNulos(const QString& sql)
{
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
    for (int k = n - 1; k >= 3; --k) {
        if (!at(k - 2).isWord(u"ROWNUM") || !at(k - 1).isPunct(u"<=") || at(k).kind != db::SqlToken::Kind::Number
            || !(at(k - 3).isWord(u"WHERE") || at(k - 3).isWord(u"AND")))
            continue;
        if (k + 1 < n && !at(k + 1).isPunct(u")")) {
            motivo = QStringLiteral("ROWNUM no termina su consulta");
            return {};
        }
        // The query the limit is in: from the parenthesis that opens it.
        int depth = 0;
        int inicio = k - 3;
        for (; inicio > 0; --inicio) {
            if (at(inicio - 1).isPunct(u")"))
                ++depth;
            else if (at(inicio - 1).isPunct(u"(") && depth-- == 0)
                break;
        }
        depth = 0;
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
        out.replace(desde, at(k).start + at(k).length - desde, QStringLiteral("LIMIT ") + at(k).text.toString());
    }
    return out;
}

}  // namespace

const QString ServidorOracle::kCadena =
    QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=ORCL;User Id=ana;Password=p;");

// The embedded file's own connection, its reads open to the stand-in.
class ServidorOracle::Datos : public db::Connection {
public:
    using db::Connection::openRows;
};

ServidorOracle* ServidorOracle::instalaEnObjDB()
{
    const QString cadena = ObjDB().gConnString;
    auto s = std::make_unique<ServidorOracle>(cadena);
    ServidorOracle* servidor = s.get();
    ObjDB().setConnection(std::move(s));
    ObjDB().gConnString = kCadena;
    return servidor;
}

ServidorOracle::ServidorOracle(const QString& cadenaDatos) : m_datos(std::make_unique<Datos>())
{
    m_datos->Open(cadenaDatos);
    auto* sqlite = dynamic_cast<db::SqliteBackend*>(m_datos->backend());
    if (!sqlite)
        throw std::logic_error("el servidor de prueba guarda sus datos en un archivo embebido");
    const auto registra = [&](const char* nombre, int argumentos, void (*f)(sqlite3_context*, int, sqlite3_value**)) {
        sqlite3_create_function_v2(sqlite->handle(), nombre, argumentos, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                   f, nullptr, nullptr, nullptr);
    };
    registra("NVL", 2, oracleNvl);
    registra("TO_NUMBER", 1, oracleToNumber);
    registra("TRUNC", 1, oracleTrunc);
    registra("TO_CHAR", 1, oracleToChar);
    registra("TO_CHAR", 2, oracleToChar);
    setConnectionString(kCadena);
}

ServidorOracle::~ServidorOracle() = default;

int ServidorOracle::State() const
{
    return db::state::Open;
}

void ServidorOracle::Execute(const QString& sql, long* filas, int)
{
    recibido << sql;
    todo << sql;
    if (!rechaza.isEmpty() && sql.contains(rechaza)) {
        errors().Replace({db::Error{1, QStringLiteral("ORA-00001: fila rechazada")}});
        throw RuntimeError(1, QStringLiteral("ORA-00001: fila rechazada"));
    }
    QString propia = vaciosComoNulos(sql);
    if (sql.startsWith(QLatin1String("SAVEPOINT ")))
        propia = QStringLiteral("SAVE TRANSACTION ") + sql.mid(10);
    else if (sql.startsWith(QLatin1String("ROLLBACK TO SAVEPOINT ")))
        propia = QStringLiteral("ROLLBACK TRANSACTION ") + sql.mid(22);
    enDatos([&] { m_datos->Execute(propia, filas); });
}

void ServidorOracle::BeginTrans()
{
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
    QString propia = vaciosComoNulos(source);
    propia = SqlText::replaceInCode(propia, QStringLiteral(" FROM DUAL"), QString());
    propia = SqlText::replaceInCode(propia, QStringLiteral(" FOR UPDATE"), QString());
    QString motivo;
    propia = limitesComoSqlite(propia, motivo);
    if (!motivo.isEmpty()) {
        malLimitadas << motivo + QStringLiteral(": ") + source;
        errors().Replace({db::Error{907, QStringLiteral("ORA-00907: ") + motivo}});
        throw RuntimeError(907, QStringLiteral("ORA-00907: ") + motivo);
    }
    std::unique_ptr<db::RowSet> filas;
    enDatos([&] { filas = m_datos->openRows(propia); });
    return filas;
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
        f();
    } catch (const RuntimeError&) {
        std::vector<db::Error> copia;
        for (int i = 0; i < m_datos->errors().Count(); ++i)
            copia.push_back(m_datos->errors().Item(i));
        errors().Replace(std::move(copia));
        throw;
    }
}

QStringList RestosDeSqlServer(const QString& sql)
{
    using Kind = db::SqlToken::Kind;
    const std::vector<db::SqlToken> t = db::tokenizeSql(sql);
    std::vector<int> significativos;
    for (std::size_t i = 0; i < t.size(); ++i)
        if (t[i].significant())
            significativos.push_back(static_cast<int>(i));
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
                if (sigue->isPunct(u"(")) {
                    int nivel = 0;
                    for (; fin < significativos.size(); ++fin) {
                        nivel += at(fin)->isPunct(u"(") ? 1 : at(fin)->isPunct(u")") ? -1 : 0;
                        if (nivel == 0)
                            break;
                    }
                } else {
                    while (at(fin + 1) && at(fin + 1)->isPunct(u".") && at(fin + 2))
                        fin += 2;
                }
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

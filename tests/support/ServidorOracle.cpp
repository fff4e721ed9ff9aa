#include "ServidorOracle.h"

#include "core/DB_Dll.h"
#include "platform/RuntimeError.h"
#include "platform/SqlText.h"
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
    for (const char* limite : {" AND ROWNUM <= 1", " WHERE ROWNUM <= 1"})
        propia = SqlText::replaceInCode(propia, QLatin1String(limite), QString());
    propia = SqlText::replaceInCode(propia, QStringLiteral(" FROM DUAL"), QString());
    propia = SqlText::replaceInCode(propia, QStringLiteral(" FOR UPDATE"), QString());
    std::unique_ptr<db::RowSet> filas;
    enDatos([&] { filas = m_datos->openRows(propia); });
    return filas;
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
        } else if (w.kind == Kind::QuotedName && w.text.startsWith(u'[')) {
            anota(QStringLiteral("[nombre]"));
        } else if (w.isPunct(u"+")
                   && ((k > 0 && at(k - 1)->kind == Kind::String) || (sigue && sigue->kind == Kind::String))) {
            anota(QStringLiteral("+ de textos"));
        }
    }
    return restos;
}

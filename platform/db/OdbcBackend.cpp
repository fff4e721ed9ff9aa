/*
 * Runs statements through the ODBC driver manager. open allocates the environment and connection
 * handles, connects without prompting and tells the dialect from the DBMS name. Each execute,
 * query or catalog call creates a Statement that owns a statement handle until it goes out of
 * scope, binds values into Parameter slots it keeps until the statement runs, and reads results
 * into a RowSet. Driver diagnostics are mapped into Error values and thrown as BackendFailure. On
 * SQLite, transactions are plain BEGIN IMMEDIATE, COMMIT and ROLLBACK statements; on other
 * dialects they switch autocommit off and end with SQLEndTran.
 */
#include "OdbcBackend.h"

#include "ConnectionString.h"
#include "Literals.h"
#include "NativeErrors.h"
#include "platform/RuntimeError.h"

#include <sql.h>
#include <sqlext.h>
#include <algorithm>
#include <cstring>
#include <optional>

namespace db {

namespace {

// Points into the QString's own null-terminated UTF-16 buffer without copying; the const_cast only
// satisfies the API's non-const parameters. The pointer is good only while that QString lives
// unchanged, which is why callers first copy texts into locals or into a Parameter.
SQLWCHAR* wide(const QString& s)
{
    return reinterpret_cast<SQLWCHAR*>(const_cast<char16_t*>(reinterpret_cast<const char16_t*>(s.utf16())));
}

// Every character as the driver gave it: QString::fromUtf16 would read a
// leading U+FEFF or U+FFFE as a byte-order mark, dropping it or swapping
// every character after it.
QString fromWide(const SQLWCHAR* p, qsizetype chars)
{
    return QString(reinterpret_cast<const QChar*>(p), chars);
}

// A name the driver wrote into a buffer, up to the end it marked: the
// SQLite driver gives the length of a column's name in bytes of UTF-8, more
// than its characters when the name holds any past ASCII.
QString fromWideBuffer(const SQLWCHAR* p, qsizetype room)
{
    // Stops at the first NUL within room, so a length given in bytes, larger than the characters
    // written, never reads past the name.
    return fromWide(p, std::find(p, p + room, SQLWCHAR(0)) - p);
}

bool ok(SQLRETURN rc)
{
    // A call that succeeded with warnings counts as success; its warning records are not read.
    return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;
}

Error mapped(const QString& state, long native, const QString& message, Dialect dialect)
{
    Error e;
    // SQLite's native code goes through the same mapping as the embedded route, but the SQLSTATE
    // the driver reported replaces the mapped one.
    if (dialect == Dialect::Sqlite) {
        e = sqliteError(static_cast<int>(native), message);
        e.SQLState = state;
    } else {
        long number = native;
        // Only these two Oracle numbers are renumbered; any other native number passes as it is,
        // and 0, a report without a number, becomes ProviderFailure.
        if (dialect == Dialect::Oracle && native == 1)
            number = errnum::DuplicateKey;
        else if (dialect == Dialect::Oracle && native == 904)
            number = errnum::InvalidColumn;
        e = layerError(number == 0 ? errnum::ProviderFailure : number, state, message);
    }
    // Set last, over layerError's "db", so explanation still looks for a sentence for a driver's
    // error.
    e.Source = QStringLiteral("ODBC");
    return e;
}

std::vector<Error> diagnostics(SQLSMALLINT handleType, SQLHANDLE handle, Dialect dialect)
{
    std::vector<Error> out;
    // Records are numbered from 1; the loop ends at the first call that fails, SQL_NO_DATA once
    // the records run out.
    for (SQLSMALLINT i = 1;; ++i) {
        // Room for the five characters of a SQLSTATE and the terminating NUL.
        SQLWCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLWCHAR message[2048];
        SQLSMALLINT length = 0;
        const SQLRETURN rc = SQLGetDiagRecW(handleType, handle, i, state, &native, message,
                                            static_cast<SQLSMALLINT>(std::size(message)), &length);
        if (!ok(rc))
            break;
        // length is the message's full length, which may exceed the buffer: a 3000-character
        // message is cut to the 2047 characters written before the NUL.
        const qsizetype chars = std::min<qsizetype>(length, static_cast<qsizetype>(std::size(message)) - 1);
        out.push_back(mapped(fromWide(state, 5), native, fromWide(message, chars), dialect));
    }
    // The list is never empty, so callers may read front() of a BackendFailure's errors.
    if (out.empty())
        out.push_back(layerError(errnum::ProviderFailure, QStringLiteral("HY000"),
                                 QStringLiteral("El controlador ODBC informó un error sin descripción.")));
    return out;
}

// The driver manager's report of a driver it could not load ("Can't open lib
// 'X' : file not found"), told in a sentence that names the driver as the
// connection string names it, and where that name came from.
std::optional<Error> driverNotLoaded(const Error& e, const QString& odbcConnectionString, const QString& driverSetting)
{
    static const QString kCannotLoad = QStringLiteral("Can't open lib '");
    // Recognised either by the driver manager's text or by SQLSTATE IM003 alone.
    const qsizetype at = e.Description.indexOf(kCannotLoad);
    if (at < 0 && e.SQLState != QLatin1String("IM003"))
        return std::nullopt;
    // The Driver key of the connection string comes first; only without it is the name cut from
    // the message: for "Can't open lib 'Foo' : file not found" that is the text between the
    // apostrophes, Foo.
    QString driver = ConnectionString(odbcConnectionString).value({QStringLiteral("Driver")});
    if (driver.isEmpty() && at >= 0) {
        const qsizetype from = at + kCannotLoad.size();
        driver = e.Description.mid(from, e.Description.indexOf(u'\'', from) - from);
    }
    QString text = QStringLiteral("No se puede cargar el controlador ODBC \"%1\": no está instalado en este puesto o "
                                  "no se encuentra su biblioteca.")
                       .arg(driver);
    // The hint to set the environment variable is added only when the caller names one.
    if (!driverSetting.isEmpty())
        text += QStringLiteral(" Instálelo, o indique en la variable de entorno %1 el nombre de un controlador "
                               "instalado.")
                    .arg(driverSetting);
    return layerError(errnum::ProviderFailure, QStringLiteral("IM003"), text);
}

// Bound values, kept alive until the statement has run.
struct Parameter {
    // Only the member that matches the value's type is used. Its address goes to the driver at
    // bind time and is read at execute time, so a Parameter must neither move nor be destroyed
    // before the statement runs.
    std::int64_t integer = 0;
    double real = 0;
    QString text;
    QByteArray bytes;
    SQL_TIMESTAMP_STRUCT stamp{};
    // The length in bytes the driver reads for text and binary values, or SQL_NULL_DATA.
    SQLLEN indicator = 0;
};

}  // namespace

class OdbcBackend::Statement {
public:
    // A handle that cannot be allocated has no records of its own, so the connection's diagnostics
    // are reported.
    Statement(OdbcBackend& owner) : m_owner(owner)
    {
        if (!ok(SQLAllocHandle(SQL_HANDLE_STMT, owner.m_dbc, &h)))
            throw BackendFailure{diagnostics(SQL_HANDLE_DBC, owner.m_dbc, owner.m_dialect)};
        // A time-out of 0 or less leaves the driver's default in place.
        if (owner.m_timeout > 0)
            SQLSetStmtAttr(h, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(owner.m_timeout)), 0);
    }
    ~Statement() { SQLFreeHandle(SQL_HANDLE_STMT, h); }

    [[noreturn]] void fail() const { throw BackendFailure{diagnostics(SQL_HANDLE_STMT, h, m_owner.m_dialect)}; }
    void check(SQLRETURN rc) const
    {
        // SQL_NO_DATA passes, since ODBC 3 returns it, for instance, for a searched UPDATE or
        // DELETE that touched no row.
        if (!ok(rc) && rc != SQL_NO_DATA)
            fail();
    }

    void run(const QString& sql, const std::vector<QVariant>& params)
    {
        // Drivers convert the text to UTF-8 or to the server's character
        // set on its way, where half a surrogate pair has no form of its
        // own: the SQLite driver refuses such a statement as a syntax error,
        // and stores such a bound value as bytes that are no UTF-8.
        if (!sql.isValidUtf16())
            throw BackendFailure{{invalidText()}};
        // Sized once, before any binding: growing the vector afterwards would move every Parameter
        // and leave the driver holding addresses of freed memory.
        m_params.resize(params.size());
        for (std::size_t i = 0; i < params.size(); ++i)
            bind(static_cast<SQLUSMALLINT>(i + 1), params[i], m_params[i]);
        // SQL_NTS relies on utf16() giving a null-terminated buffer.
        check(SQLExecDirectW(h, wide(sql), SQL_NTS));
    }

    void bind(SQLUSMALLINT index, const QVariant& v, Parameter& p)
    {
        SQLRETURN rc;
        // A NULL still needs a type: it is declared as a one-character text with SQL_NULL_DATA,
        // and no buffer is ever read.
        if (!v.isValid() || v.isNull()) {
            p.indicator = SQL_NULL_DATA;
            rc = SQLBindParameter(h, index, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, 1, 0, nullptr, 0, &p.indicator);
        } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
            p.real = v.toDouble();
            rc = SQLBindParameter(h, index, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 15, 0, &p.real, 0, nullptr);
        } else if (v.typeId() == QMetaType::Bool || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong ||
                   v.typeId() == QMetaType::UInt || v.typeId() == QMetaType::ULongLong) {
            // A Bool is sent as 0 or 1; 19 below is the digit count of the largest signed 64-bit
            // value.
            p.integer = v.typeId() == QMetaType::Bool ? (v.toBool() ? 1 : 0) : v.toLongLong();
            rc = SQLBindParameter(h, index, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 19, 0, &p.integer, 0, nullptr);
        } else if (v.typeId() == QMetaType::QByteArray) {
            p.bytes = v.toByteArray();
            // The declared size is at least 1 so that an empty array can still be bound; the
            // indicator of 0 still sends it empty.
            p.indicator = p.bytes.size();
            rc = SQLBindParameter(h, index, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_VARBINARY,
                                  static_cast<SQLULEN>(std::max<qsizetype>(1, p.bytes.size())), 0, p.bytes.data(),
                                  p.bytes.size(), &p.indicator);
        } else if (m_owner.m_dialect == Dialect::Oracle
                   && (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)) {
            // Oracle reads a text bound for a DATE through the session's date
            // format, which reads no text of ours by default: a date goes as a date.
            const QDateTime when = v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
            // The fraction is set to 0, so milliseconds are dropped; 19 is the length of
            // "YYYY-MM-DD HH:MM:SS".
            p.stamp = {static_cast<SQLSMALLINT>(when.date().year()), static_cast<SQLUSMALLINT>(when.date().month()),
                       static_cast<SQLUSMALLINT>(when.date().day()),  static_cast<SQLUSMALLINT>(when.time().hour()),
                       static_cast<SQLUSMALLINT>(when.time().minute()), static_cast<SQLUSMALLINT>(when.time().second()),
                       0};
            rc = SQLBindParameter(h, index, SQL_PARAM_INPUT, SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 19, 0, &p.stamp,
                                  sizeof p.stamp, nullptr);
        } else {
            // Outside Oracle a date goes as its stored text form, and a plain date as midnight of
            // that day.
            if (v.typeId() == QMetaType::QDateTime)
                p.text = dateTimeText(v.toDateTime());
            else if (v.typeId() == QMetaType::QDate)
                p.text = dateTimeText(QDateTime(v.toDate(), QTime(0, 0)));
            else
                p.text = v.toString();
            // Checked here as well as in run, because a bound value never passes through the
            // statement's text.
            if (!p.text.isValidUtf16())
                throw BackendFailure{{invalidText()}};
            // A length in bytes, two for each UTF-16 unit: "abc" gives 6.
            p.indicator = static_cast<SQLLEN>(p.text.size() * 2);
            rc = SQLBindParameter(h, index, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR,
                                  static_cast<SQLULEN>(std::max<qsizetype>(1, p.text.size())), 0, wide(p.text),
                                  p.indicator, &p.indicator);
        }
        check(rc);
    }

    SQLSMALLINT columnCount() const
    {
        SQLSMALLINT n = 0;
        check(SQLNumResultCols(h, &n));
        return n;
    }

    // Moves on to the next result of a batch; false when there is none.
    bool moreResults() const
    {
        const SQLRETURN rc = SQLMoreResults(h);
        if (rc == SQL_NO_DATA)
            return false;
        check(rc);
        return true;
    }

    std::unique_ptr<RowSet> fetch()
    {
        auto rows = std::make_unique<RowSet>();
        const SQLSMALLINT count = columnCount();
        // Each column's SQL type is kept so that readCell can choose a C type for every cell
        // without asking the driver again.
        std::vector<SQLSMALLINT> sqlTypes(static_cast<std::size_t>(count));
        for (SQLSMALLINT c = 1; c <= count; ++c) {
            SQLWCHAR name[256];
            SQLSMALLINT nameLength = 0;
            SQLSMALLINT sqlType = 0;
            SQLULEN size = 0;
            SQLSMALLINT digits = 0;
            SQLSMALLINT nullable = 0;
            // The name buffer holds 255 characters and a NUL.
            check(SQLDescribeColW(h, c, name, 256, &nameLength, &sqlType, &size, &digits, &nullable));
            SQLWCHAR typeName[128] = {};
            SQLSMALLINT typeNameLength = 0;
            // Neither return code is checked; where the driver writes nothing, the type name stays
            // empty and the flag 0.
            SQLColAttributeW(h, c, SQL_DESC_TYPE_NAME, typeName, sizeof typeName, &typeNameLength, nullptr);
            SQLLEN autoUnique = 0;
            SQLColAttributeW(h, c, SQL_DESC_AUTO_UNIQUE_VALUE, nullptr, 0, nullptr, &autoUnique);
            Column col;
            // Clamped to the 255 characters the buffer holds, then cut again at the NUL, since the
            // SQLite driver may report a length in bytes.
            col.name = fromWideBuffer(name, std::min<SQLSMALLINT>(nameLength, 255));
            // Character attributes report their length in bytes, hence the halving: 14 bytes are 7
            // characters, and at most 127 are taken.
            col.type = typeFromOdbc(sqlType, fromWide(typeName, std::min<qsizetype>(typeNameLength / 2, 127)));
            // A size above INT_MAX, as some drivers report for long columns, is capped instead of
            // wrapping to a negative int.
            col.definedSize = static_cast<int>(std::min<SQLULEN>(size, 2147483647));
            col.autoIncrement = autoUnique == SQL_TRUE;
            rows->columns.push_back(col);
            sqlTypes[static_cast<std::size_t>(c - 1)] = sqlType;
        }
        SQLRETURN rc;
        // Within each row cells are read left to right, the order in which most drivers allow
        // SQLGetData.
        while ((rc = SQLFetch(h)) != SQL_NO_DATA) {
            check(rc);
            for (SQLSMALLINT c = 1; c <= count; ++c)
                readCell(*rows, c, sqlTypes[static_cast<std::size_t>(c - 1)]);
        }
        return rows;
    }

private:
    void readCell(RowSet& rows, SQLUSMALLINT c, SQLSMALLINT sqlType)
    {
        SQLLEN indicator = 0;
        switch (sqlType) {
        case SQL_INTEGER:
        case SQL_SMALLINT:
        case SQL_TINYINT:
        case SQL_BIGINT:
        case SQL_BIT: {
            std::int64_t v = 0;
            check(SQLGetData(h, c, SQL_C_SBIGINT, &v, sizeof v, &indicator));
            // NULL is told only by the indicator; v is then left unused.
            indicator == SQL_NULL_DATA ? rows.addNull() : rows.addInteger(v);
            return;
        }
        case SQL_REAL:
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_DECIMAL:
        case SQL_NUMERIC: {
            double v = 0;
            check(SQLGetData(h, c, SQL_C_DOUBLE, &v, sizeof v, &indicator));
            indicator == SQL_NULL_DATA ? rows.addNull() : rows.addReal(v);
            return;
        }
        case SQL_BINARY:
        case SQL_VARBINARY:
        case SQL_LONGVARBINARY:
            // Binary values are read whole, chunk by chunk, with no room kept for a terminator.
            if (const std::optional<QByteArray> bytes = readLong(c, SQL_C_BINARY, 0))
                rows.addBlob(bytes->constData(), static_cast<std::size_t>(bytes->size()));
            else
                rows.addNull();
            return;
        // The room for one SQLWCHAR is what the driver keeps in each text chunk for its NUL; the
        // byte count is then halved into characters.
        default:
            // Texts, and dates as text: the layer reads its date forms itself.
            if (const std::optional<QByteArray> bytes = readLong(c, SQL_C_WCHAR, sizeof(SQLWCHAR)))
                rows.addText(fromWide(reinterpret_cast<const SQLWCHAR*>(bytes->constData()),
                                      bytes->size() / SQLLEN(sizeof(SQLWCHAR))));
            else
                rows.addNull();
            return;
        }
    }

    // A value read chunk by chunk, as long as the driver has more of it;
    // nothing for NULL. `terminator` is the room the driver keeps at the end
    // of each chunk for the end of a text.
    std::optional<QByteArray> readLong(SQLUSMALLINT c, SQLSMALLINT cType, std::size_t terminator)
    {
        QByteArray bytes;
        // Aligned so that a text chunk can be read as SQLWCHAR.
        alignas(SQLWCHAR) char buffer[8192];
        const SQLLEN room = SQLLEN(sizeof buffer) - SQLLEN(terminator);
        SQLLEN indicator = 0;
        for (;;) {
            // The whole buffer is offered, but a text chunk carries at most room bytes of data.
            const SQLRETURN rc = SQLGetData(h, c, cType, buffer, sizeof buffer, &indicator);
            if (rc == SQL_NO_DATA)
                break;
            check(rc);
            if (indicator == SQL_NULL_DATA)
                return std::nullopt;
            // While the value is cut, each chunk is full: a text of 20000 bytes arrives as 8190,
            // 8190 and the remaining 3620, the last call returning SQL_SUCCESS with an indicator
            // of 3620.
            bytes.append(buffer, (indicator == SQL_NO_TOTAL || indicator > room) ? room : indicator);
            // SQL_SUCCESS marks the last piece; SQL_SUCCESS_WITH_INFO means more remains.
            if (rc == SQL_SUCCESS)
                break;
        }
        // An empty value comes back as an empty array, as opposed to NULL, which returns nothing
        // above.
        return bytes;
    }

public:
    // Public so that OdbcBackend's methods can run catalog calls and SQLRowCount on this handle.
    SQLHSTMT h = nullptr;

private:
    OdbcBackend& m_owner;
    // One Parameter for each value of the last run; they live as long as the Statement.
    std::vector<Parameter> m_params;
};

std::unique_ptr<OdbcBackend> OdbcBackend::open(const QString& odbcConnectionString, const QString& driverSetting)
{
    // Held by a unique_ptr, so any throw below frees whatever was allocated through the
    // destructor.
    std::unique_ptr<OdbcBackend> b(new OdbcBackend);
    // Without an environment handle there are no diagnostics to read, so a fixed error is thrown.
    if (!ok(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &b->m_env)))
        throw BackendFailure{{layerError(errnum::ProviderFailure, QStringLiteral("HY001"),
                                         QStringLiteral("No se pudo iniciar el administrador de controladores ODBC."))}};
    // The ODBC version has to be set on the environment before a connection handle is allocated
    // from it.
    SQLSetEnvAttr(b->m_env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    // The dialect is not known before connecting, so SQL Server's numbering is used for these
    // records and for those of a failed connection.
    if (!ok(SQLAllocHandle(SQL_HANDLE_DBC, b->m_env, &b->m_dbc)))
        throw BackendFailure{diagnostics(SQL_HANDLE_ENV, b->m_env, Dialect::SqlServer)};
    // A login waits at most 15 seconds.
    SQLSetConnectAttr(b->m_dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(15), 0);
    // out receives the completed connection string, which is not used further.
    SQLWCHAR out[1024];
    SQLSMALLINT outLength = 0;
    // The local copy keeps the buffer that wide() points into alive for the call.
    QString in = odbcConnectionString;
    // With SQL_DRIVER_NOPROMPT the driver never opens a dialog; missing details make the
    // connection fail.
    const SQLRETURN rc = SQLDriverConnectW(b->m_dbc, nullptr, wide(in), SQL_NTS, out, 1024, &outLength, SQL_DRIVER_NOPROMPT);
    if (!ok(rc)) {
        std::vector<Error> errors = diagnostics(SQL_HANDLE_DBC, b->m_dbc, Dialect::SqlServer);
        SQLFreeHandle(SQL_HANDLE_DBC, b->m_dbc);
        // Nulled so that the destructor does not disconnect a handle that never connected.
        b->m_dbc = nullptr;
        // The first record that tells of a driver that could not be loaded replaces all the
        // others.
        for (const Error& e : errors)
            if (const std::optional<Error> unloaded = driverNotLoaded(e, odbcConnectionString, driverSetting))
                throw BackendFailure{{*unloaded}};
        throw BackendFailure{std::move(errors)};
    }
    SQLWCHAR name[256] = {};
    SQLSMALLINT nameLength = 0;
    SQLGetInfoW(b->m_dbc, SQL_DBMS_NAME, name, sizeof name, &nameLength);
    // nameLength is in bytes, halved into characters and capped at the buffer's 255.
    b->m_dbmsName = fromWide(name, std::min<qsizetype>(nameLength / 2, 255));
    // Any other DBMS name leaves m_dialect as it was before the call.
    if (b->m_dbmsName.contains(QStringLiteral("SQLite"), Qt::CaseInsensitive))
        b->m_dialect = Dialect::Sqlite;
    else if (b->m_dbmsName.contains(QStringLiteral("Oracle"), Qt::CaseInsensitive))
        b->m_dialect = Dialect::Oracle;
    return b;
}

OdbcBackend::~OdbcBackend()
{
    if (m_dbc) {
        // The connection is disconnected before it is freed, and freed before its environment.
        SQLDisconnect(m_dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
    }
    if (m_env)
        SQLFreeHandle(SQL_HANDLE_ENV, m_env);
}

long OdbcBackend::execute(const QString& sql, const std::vector<QVariant>& params)
{
    Statement st(*this);
    st.run(sql, params);
    // Stays -1 when no result reports a count: a batch of two UPDATEs touching 2 and 3 rows
    // returns 5, a lone SELECT returns -1.
    long total = -1;
    do {
        // Only results without columns carry a row count; result sets are stepped over unread.
        if (st.columnCount() == 0) {
            SQLLEN n = -1;
            SQLRowCount(st.h, &n);
            if (n >= 0)
                total = (total < 0 ? 0 : total) + static_cast<long>(n);
        }
    } while (st.moreResults());
    return total;
}

std::unique_ptr<RowSet> OdbcBackend::query(const QString& sql, const std::vector<QVariant>& params)
{
    Statement st(*this);
    st.run(sql, params);
    do {
        // Returns the first result that has columns.
        if (st.columnCount() > 0) {
            auto rows = st.fetch();
            // The rest of a batch still runs, as on the server.
            while (st.moreResults()) {
            }
            return rows;
        }
    } while (st.moreResults());
    // A batch without any result set gives an empty RowSet.
    return std::make_unique<RowSet>();
}

void OdbcBackend::begin()
{
    // Behind the SQLite driver the write lock is taken at once, as on the
    // embedded route, so a batch never fails half-way for a lock. The
    // driver's own transaction (autocommit off) takes it at the first write:
    // a line that read before it writes and meets another station's newer
    // rows can then never write, and the driver tries again until its
    // Timeout runs out before it fails in the middle of the line.
    if (m_dialect == Dialect::Sqlite) {
        execute(QStringLiteral("BEGIN IMMEDIATE"));
        return;
    }
    // With autocommit off, the next statement starts the transaction, which lasts until
    // endTransaction turns autocommit back on.
    if (!ok(SQLSetConnectAttr(m_dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0)))
        throw BackendFailure{diagnostics(SQL_HANDLE_DBC, m_dbc, m_dialect)};
}

void OdbcBackend::endTransaction(bool commit)
{
    if (m_dialect == Dialect::Sqlite) {
        try {
            // Runs through execute, so a failure arrives as a BackendFailure whose list of errors
            // is never empty.
            execute(commit ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"));
        } catch (const BackendFailure& f) {
            // SQLite may already have ended the transaction itself (a full
            // disk, an interrupted statement); nothing is left to undo then.
            if (commit || !f.errors.front().Description.contains(QLatin1String("no transaction is active")))
                throw;
        }
        return;
    }
    const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, m_dbc, commit ? SQL_COMMIT : SQL_ROLLBACK);
    std::vector<Error> errors;
    if (!ok(rc))
        errors = diagnostics(SQL_HANDLE_DBC, m_dbc, m_dialect);
    // Autocommit is restored before any error is thrown, so a failed commit or rollback still
    // leaves the connection back in autocommit mode.
    SQLSetConnectAttr(m_dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
    if (!errors.empty())
        throw BackendFailure{std::move(errors)};
}

void OdbcBackend::commit()
{
    endTransaction(true);
}

void OdbcBackend::rollback()
{
    endTransaction(false);
}

std::vector<TableEntry> OdbcBackend::tables()
{
    Statement st(*this);
    QString kinds = QStringLiteral("TABLE,VIEW");
    // The local QString keeps the buffer alive; null catalog, schema and table ask for every table
    // and view.
    st.check(SQLTablesW(st.h, nullptr, 0, nullptr, 0, nullptr, 0, wide(kinds), SQL_NTS));
    auto rows = st.fetch();
    std::vector<TableEntry> out;
    // Result columns 0 to 3 are catalog, schema, name and type; the first two are kept as stored,
    // and may be NULL.
    for (std::size_t r = 0; r < rows->rowCount(); ++r)
        out.push_back({rows->stored(r, 0), rows->stored(r, 1), rows->value(r, 2).toString(), rows->value(r, 3).toString()});
    return out;
}

std::vector<ColumnEntry> OdbcBackend::columns(const QString& table)
{
    Statement st(*this);
    QString name = table.trimmed();
    // An empty name passes a null pattern, which lists the columns of every table.
    st.check(SQLColumnsW(st.h, nullptr, 0, nullptr, 0, name.isEmpty() ? nullptr : wide(name), name.isEmpty() ? 0 : SQL_NTS,
                         nullptr, 0));
    auto rows = st.fetch();
    // Drivers of ODBC 2 give the first twelve columns only.
    auto cell = [&](std::size_t r, int c) { return c < rows->columnCount() ? rows->stored(r, c) : QVariant(); };
    std::vector<ColumnEntry> out;
    // From the standard result: 16 is the ordinal position, 12 the default, 10 the nullability,
    // where only SQL_NO_NULLS means not nullable, so an unknown one counts as nullable; 4 and 5
    // give the type, 6 the size.
    for (std::size_t r = 0; r < rows->rowCount(); ++r)
        out.push_back({rows->stored(r, 0), rows->stored(r, 1), rows->value(r, 2).toString(), rows->value(r, 3).toString(),
                       cell(r, 16).toInt(), cell(r, 12), rows->value(r, 10).toLongLong() != SQL_NO_NULLS,
                       typeFromOdbc(rows->value(r, 4).toInt(), rows->value(r, 5).toString()), rows->value(r, 6).toInt()});
    return out;
}

QStringList OdbcBackend::primaryKey(const QString& table)
{
    Statement st(*this);
    QString name = table;
    st.check(SQLPrimaryKeysW(st.h, nullptr, 0, nullptr, 0, wide(name), SQL_NTS));
    auto rows = st.fetch();
    std::vector<std::pair<int, QString>> key;
    // Column 4 is the key sequence, column 3 the column's name.
    for (std::size_t r = 0; r < rows->rowCount(); ++r)
        key.emplace_back(rows->value(r, 4).toInt(), rows->value(r, 3).toString());
    // Sorting by sequence puts a composite key in key order: rows (2, B) and (1, A) give A, B.
    std::sort(key.begin(), key.end());
    QStringList out;
    for (const auto& [seq, column] : key)
        out << column;
    return out;
}

QVariant OdbcBackend::lastInsertId()
{
    QString sql;
    // Either query runs as a new statement on this connection, so it reports the connection's
    // latest insert; any other dialect gets an empty QVariant.
    if (m_dialect == Dialect::Sqlite)
        sql = QStringLiteral("SELECT last_insert_rowid()");
    else if (m_dialect == Dialect::SqlServer)
        sql = QStringLiteral("SELECT @@IDENTITY");
    else
        return {};
    auto rows = query(sql);
    // A result without rows gives an empty QVariant.
    return rows->rowCount() ? rows->stored(0, 0) : QVariant();
}

void OdbcBackend::setDefaultDatabase(const QString& name)
{
    // Only SQL Server gets a catalog; other dialects and a blank name are ignored without error.
    if (m_dialect != Dialect::SqlServer || name.trimmed().isEmpty())
        return;
    // The trimmed copy is held in a local so that wide() points at live memory during the call.
    QString catalog = name.trimmed();
    if (!ok(SQLSetConnectAttrW(m_dbc, SQL_ATTR_CURRENT_CATALOG, wide(catalog), SQL_NTS)))
        throw BackendFailure{diagnostics(SQL_HANDLE_DBC, m_dbc, m_dialect)};
}

}  // namespace db

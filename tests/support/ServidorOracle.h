#pragma once

#include "platform/db/Connection.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

// A server reached by an Oracle connection string, as the data layer sees
// it, that records every statement and transaction call it is sent and
// keeps its data in an embedded test file. The file is no Oracle server:
// what the Oracle rewrite puts in that SQLite lacks is carried back before
// it reaches the file (Oracle's savepoint statements as the layer's own, a
// ROWNUM limit as a LIMIT, DUAL taken off, FOR UPDATE dropped,
// since the file's transaction holds its write lock already), and Oracle's
// functions that SQLite has not (NVL, TO_NUMBER, TRUNC, TO_CHAR, TO_DATE) are
// given to the file's connection. Like Oracle, it reads the literal '' as
// NULL, and it answers the catalog's lists from the file.
//
// A ROWNUM limit that Oracle would apply to other rows than the statement
// means (before its ORDER BY, GROUP BY or DISTINCT, to the last term of an
// OR, or not at the end of its query) is no LIMIT: the statement is refused
// and noted in `malLimitadas`.
//
// Like Oracle under a session's default settings, it refuses a name longer
// than `largoNombres` (ORA-00972), a bare * beside other items of a select list
// (ORA-00923, ORA-00936), a FOR UPDATE in a query with DISTINCT, GROUP BY,
// an aggregate or a set operator (ORA-01786) or over a SELECT in parentheses
// with one of them, an ORDER BY or a ROWNUM (ORA-02014), and a text where a
// DATE is expected that the default format DD-MON-RR does not read
// (ORA-01861): compared with a date column of the statement's tables or with
// a TO_DATE, written into a date column by an INSERT's values or a SET, or
// bound for a date column as a text. Each refusal is noted in `rechazadas`,
// a refusal of one of Oracle's functions (TO_DATE's ORA-01861) too.
class ServidorOracle : public db::Connection {
public:
    static const QString kCadena;  // the Oracle connection string it answers to

    // Installs a stand-in on the file ObjDB() is connected to as ObjDB()'s
    // connection, as a host's start-up on Oracle leaves it; the pointer
    // stays valid until ObjDB() is released.
    static ServidorOracle* instalaEnObjDB();

    explicit ServidorOracle(const QString& cadenaDatos);
    ~ServidorOracle() override;

    QStringList recibido;  // statements and transaction calls ("[BeginTrans]"), in order
    QStringList leido;     // sources of the reads
    // Reads and statements together, in the order they came, each read as
    // "[lee] source".
    QStringList todo;
    QString rechaza;       // a statement holding it is refused
    QStringList malLimitadas;  // reads whose ROWNUM limit Oracle would not apply as meant
    QStringList rechazadas;    // "ORA-nnnnn: why | statement" for each statement refused as Oracle would
    // The longest name the server takes: 30 characters before Oracle 12.2,
    // 128 from it on. The program's own names fit in 30; the company's view
    // of what a voucher sent over delivery runs has still to deliver does
    // not (32), so the road that reads it needs the later servers.
    int largoNombres = 30;
    // Each read with FOR UPDATE, and the rows it locks.
    struct Bloqueo {
        QString sentencia;
        std::size_t filas;
    };
    std::vector<Bloqueo> bloqueos;

    void Open(const QString&, const QString& = {}, const QString& = {}, int = -1) override {}
    void Close() override {}
    int State() const override;
    void Execute(const QString& sql, long* filas = nullptr, int = -1) override;
    void BeginTrans() override;
    void CommitTrans() override;
    void RollbackTrans() override;
    std::unique_ptr<db::Recordset> OpenSchema(int schemaKind, const QVariantList& restrictions = {}) override;

protected:
    std::unique_ptr<db::RowSet> openRows(const QString& source) override;
    // An updatable recordset's rows, written with bound values: the text of a
    // date bound to a date column is refused as Oracle reads it (a date value
    // is bound as a date).
    long runBound(const QString& sql, const std::vector<QVariant>& values) override;
    std::unique_ptr<db::RowSet> queryBound(const QString& sql, const std::vector<QVariant>& values) override;
    QStringList primaryKeyOf(const QString& table) override;
    QVariant lastInsertId() override;

private:
    class Datos;
    template <class F>
    void enDatos(F&& f);
    // Refuses, as Oracle would, a statement that the file would run.
    void compruebaComoOracle(const QString& sql);
    void compruebaEnlazadas(const QString& sql, const std::vector<QVariant>& valores);
    bool esColumnaFecha(const QString& tabla, const QString& columna);

    std::unique_ptr<Datos> m_datos;
    QHash<QString, QSet<QString>> m_columnasFecha;  // the date columns of each table read, by table
};

// What a statement sent to an Oracle server still holds of SQL Server's
// dialect, each named once: the functions Oracle has not (SUBSTRING, LEN,
// CHARINDEX, CONVERT, ISNULL, GETDATE, DATEADD, DATEDIFF), TOP, text joined
// with "+", bracketed names, the transaction statements (BEGIN, COMMIT,
// ROLLBACK or SAVE TRAN[SACTION]), IF EXISTS, @@ variables, lock hints
// (WITH (...), UPDLOCK, HOLDLOCK, NOLOCK) and AS before the name of a table
// or of a SELECT in parentheses. Empty when it holds none. Read
// token by token: a literal or a quoted name holds data, not code.
QStringList RestosDeSqlServer(const QString& sql);

#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>

// A server reached by an Oracle connection string, as the data layer sees
// it, that records every statement and transaction call it is sent and
// keeps its data in an embedded test file. The file is no Oracle server:
// what the Oracle rewrite puts in that SQLite lacks is carried back before
// it reaches the file (Oracle's savepoint statements as the layer's own, a
// ROWNUM limit as a LIMIT, DUAL taken off the reads, FOR UPDATE dropped,
// since the file's transaction holds its write lock already), and Oracle's
// functions that SQLite has not (NVL, TO_NUMBER, TRUNC, TO_CHAR) are given to
// the file's connection. Like Oracle, it reads the literal '' as NULL, and
// it answers the catalog's lists from the file.
//
// A ROWNUM limit that Oracle would apply to other rows than the statement
// means (before its ORDER BY, GROUP BY or DISTINCT, to the last term of an
// OR, or not at the end of its query) is no LIMIT: the statement is refused
// and noted in `malLimitadas`.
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

private:
    class Datos;
    template <class F>
    void enDatos(F&& f);

    std::unique_ptr<Datos> m_datos;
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

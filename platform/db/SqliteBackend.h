#pragma once

#include "ConnectionBackend.h"

#include <QHash>

#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class SqliteCursor;
struct BoundInsert;

// A read-only query prepared once and run again: its statement, and its
// columns as the statement declares them (expressions still untyped).
struct PreparedQuery {
    QString sql;
    sqlite3_stmt* statement = nullptr;
    std::vector<Column> columns;
    std::vector<bool> undeclared;
    // The statement's count of automatic re-preparations when its columns
    // were read: a change of the schema re-prepares it, and the columns are
    // read again.
    int reprepared = 0;
};

// The embedded database: a SQLite file opened through Qt's SQLite driver,
// worked on through its native handle (rows are read straight into a RowSet,
// or row by row through a cursor).
// The file is kept in WAL mode with full synchronisation, so a saved line
// survives a crash, and foreign keys are enforced as on the server.
class SqliteBackend : public ConnectionBackend {
public:
    // The collation the layer registers: SQL Server's comparison rule, case
    // and trailing blanks ignored.
    static constexpr const char* kCollation = "CI_RTRIM";

    // Opens an existing database file, reading only. A missing file, a
    // folder, a file this station cannot write or in a folder it cannot
    // write, and a file that is no SQLite database or a damaged one fail,
    // and the file is left exactly as it was (a database that is not there is
    // not created empty, a wrong file is not turned into one).
    static std::unique_ptr<SqliteBackend> open(const QString& path);
    // The refusals that need only the file's entry in its folder: nothing
    // there, a folder, an empty file, a file this station cannot write or
    // in a folder it cannot write. The file itself is not opened: POSIX
    // locks belong to the process, and closing any descriptor of the file
    // drops every lock the process holds on it, those of a connection already
    // open on it too (the ODBC driver's, another of this program's). Another
    // station then takes the file for unused and resets its write-ahead log
    // under this one, and what this one saves is lost.
    static void checkFile(const QString& path);
    // Refuses a file that `backend`, open on it, cannot read as a database
    // (another program's file as a wrong one, a damaged or cut one as
    // damaged) or cannot read at all (a full disk, a failed read), naming it,
    // by a read of its schema that writes nothing: here rather than at the
    // first query, before anything is written to it.
    static void checkReadable(ConnectionBackend& backend, const QString& path);
    // The refusal of a file SQLite cannot read as a database: one that
    // starts as a SQLite database is damaged (cut short, overwritten), any
    // other is not a database of this system.
    static Error unreadableFile(const QString& path);
    // What a failure met while opening `path` (reading its schema, setting
    // it up) tells the operator: the file named and the cause in words, a
    // full disk told apart from another failed read or write by the system's
    // own error (`systemError`, errno). Any other failure as the engine
    // reported it.
    static BackendFailure openingFailure(const Error& error, int systemError, const QString& path);
    ~SqliteBackend() override;
    // The file's own settings (write-ahead log, full synchronisation,
    // foreign keys), written once the connection accepted the database.
    void startWork() override;

    Dialect dialect() const override { return Dialect::Sqlite; }
    QString literalCollation() const override { return QString::fromLatin1(kCollation); }
    // Read once: the program makes no view while it runs.
    QSet<QString> viewNames() override;
    // Read once per view, from the columns SQLite tells the origin of and
    // the first column of each index of their tables.
    bool indexedColumnOfView(const QString& view, const QString& column) override;

    long execute(const QString& sql, const std::vector<QVariant>& params = {}) override;
    std::unique_ptr<RowSet> query(const QString& sql, const std::vector<QVariant>& params = {}) override;
    std::unique_ptr<RowCursor> openCursor(const QString& sql) override;
    void begin() override;
    void commit() override;
    void rollback() override;
    std::vector<TableEntry> tables() override;
    std::vector<ColumnEntry> columns(const QString& table) override;
    QStringList primaryKey(const QString& table) override;
    QVariant lastInsertId() override;
    void setCommandTimeout(int seconds) override;

    sqlite3* handle() const { return m_db; }
    // The file open, as the connection named it.
    QString path() const { return m_path; }

    // Registers the layer's collation on a handle (also for tools that open
    // the file themselves).
    static void registerCollation(sqlite3* db);

private:
    friend class SqliteCursor;
    explicit SqliteBackend(sqlite3* db);
    BackendFailure failure() const;
    [[noreturn]] void fail() const;
    sqlite3_stmt* prepare(const QString& sql, const std::vector<QVariant>& params);
    // Runs a row's INSERT through the statement kept for its parameterised
    // text; false when a value cannot be bound as its literal stood (the
    // text then runs as written).
    bool executeBound(const BoundInsert& insert, long& changed);
    // The double SQLite reads from a number's digits, as it reads them in a
    // statement's text; an SQLite result code.
    int realOfLiteral(const QString& digits, double& value);
    // Reads the rest of every open cursor onto the client, before a write.
    void settleCursors();
    // A finished cursor's query, kept for its next run.
    void keep(PreparedQuery&& query);

    sqlite3* m_db;
    QString m_path;
    std::optional<QSet<QString>> m_views;
    // Per view read, its columns that show a table's indexed column.
    QHash<QString, QSet<QString>> m_viewTableColumns;
    std::vector<SqliteCursor*> m_cursors;
    // The queries finished last, the latest at the end: a program reads the
    // same few statements again and again (a page, a lookup by key), and
    // their preparation costs as much as their reading.
    std::vector<PreparedQuery> m_prepared;
    // The length of the kept queries' texts together.
    qsizetype m_keptText = 0;
    // The INSERTs of rows run last, by their parameterised text, the latest
    // at the end. Each write of a table the file's triggers follow compiles
    // those triggers with the statement, which costs several times the write
    // itself: a voucher's rows, all of the same few shapes, are compiled
    // once.
    struct KeptInsert {
        QString sql;
        sqlite3_stmt* statement = nullptr;
    };
    std::vector<KeptInsert> m_inserts;
    // The UTF-8 of a row's texts, by their place in the row, kept until the
    // row is written: SQLite reads them where they are, and the buffers
    // serve the next row again.
    std::vector<QByteArray> m_boundTexts;
    sqlite3_stmt* m_realOfText = nullptr;
};

}  // namespace db

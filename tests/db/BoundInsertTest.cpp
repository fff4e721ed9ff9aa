// A row's INSERT on the embedded database runs through a statement prepared
// once for its table and columns, its literals bound: the rows it stores, the
// kept balances its triggers write, and the errors it meets are those of the
// same text run as written, whatever the schema does meanwhile and whoever
// else writes the file.
#include "db/EmbeddedDatabase.h"
#include "platform/db/BoundInsert.h"
#include "platform/db/Connection.h"
#include "platform/db/NativeErrors.h"
#include "platform/db/SqliteBackend.h"
#include "platform/RuntimeError.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstring>
#include <map>
#include <random>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// A stored value to the last bit: its type and its bytes.
struct Cell {
    // Defaults to a null value with no bytes.
    int type = SQLITE_NULL;
    QByteArray bytes;
    // Equality is type plus exact bytes: integer 1 differs from real 1.0, and -0.0 differs from
    // 0.0.
    bool operator==(const Cell& o) const { return type == o.type && bytes == o.bytes; }
};
using Row = std::vector<Cell>;

std::ostream& operator<<(std::ostream& os, const Cell& c)
{
    // Indexed by SQLite's type codes 1 to 5; slot 0 matches no type.
    static const char* const names[] = {"?", "integer", "real", "text", "blob", "null"};
    os << names[c.type] << ':';
    if (c.type == SQLITE_FLOAT) {
        double d;
        std::memcpy(&d, c.bytes.constData(), sizeof d);
        char text[40];
        // Seventeen significant digits tell any two doubles apart, so a failure shows which value
        // differs.
        std::snprintf(text, sizeof text, "%.17g", d);
        return os << text;
    }
    if (c.type == SQLITE_INTEGER) {
        qint64 i;
        std::memcpy(&i, c.bytes.constData(), sizeof i);
        return os << i;
    }
    // Text and blob print their raw bytes; a null prints nothing after the colon.
    return os << c.bytes.toStdString();
}

// Reads every row of a query as Cells. Integers and reals keep their native bytes, and texts and
// blobs keep their exact bytes, so a comparison sees the type and the value to the bit. A query
// that fails to prepare is reported as a test failure and gives no rows.
std::vector<Row> rowsOf(sqlite3* h, const QString& sql)
{
    std::vector<Row> out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sql.toStdString() << ": " << sqlite3_errmsg(h);
        return out;
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
        Row row;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            // The type is read before any value, because reading a value in another form can
            // convert it and change the type reported afterwards.
            Cell cell{sqlite3_column_type(st, c), {}};
            if (cell.type == SQLITE_INTEGER) {
                const qint64 i = sqlite3_column_int64(st, c);
                cell.bytes = QByteArray(reinterpret_cast<const char*>(&i), sizeof i);
            } else if (cell.type == SQLITE_FLOAT) {
                const double d = sqlite3_column_double(st, c);
                cell.bytes = QByteArray(reinterpret_cast<const char*>(&d), sizeof d);
            } else if (cell.type != SQLITE_NULL) {
                // The pointer is taken before sqlite3_column_bytes, so the byte count is that of
                // the form just read.
                const void* p = cell.type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(st, c))
                                                         : sqlite3_column_blob(st, c);
                cell.bytes = QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(st, c));
            }
            row.push_back(cell);
        }
        out.push_back(std::move(row));
    }
    sqlite3_finalize(st);
    return out;
}

// Runs a text as written, prepared from it; SQLite's message when it fails.
QString runAsWritten(sqlite3* h, const QString& sql)
{
    char* message = nullptr;
    // sqlite3_exec prepares and steps every statement in the text in turn, so a text with several
    // statements runs them all.
    const int rc = sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, &message);
    // A failure without a message still gives a non-empty text, so callers testing isEmpty see it
    // as a failure.
    const QString text = rc == SQLITE_OK ? QString() : QString::fromUtf8(message ? message : "?");
    sqlite3_free(message);
    return text;
}

// A file of its own, opened by the layer as the program opens it.
struct File {
    QTemporaryDir dir;
    // Members are built in declaration order, so dir exists and names its folder before path is
    // taken from it.
    QString path = dir.filePath(QStringLiteral("b.db"));
    std::unique_ptr<db::SqliteBackend> backend;

    explicit File(const char* schema)
    {
        sqlite3* h = nullptr;
        // The schema is written through a plain connection that is closed before the layer opens
        // the file, so the layer meets an existing file.
        sqlite3_open(path.toUtf8().constData(), &h);
        EXPECT_EQ(sqlite3_exec(h, schema, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(h);
        sqlite3_close(h);
        backend = db::SqliteBackend::open(path);
        backend->startWork();
    }
    // The layer's own connection: texts run through it share the layer's transactions and the
    // statements it keeps prepared.
    sqlite3* h() const { return backend->handle(); }
    std::vector<Row> rows(const QString& sql) const { return rowsOf(h(), sql); }
    // What the layer raised for a text, or nothing.
    std::optional<db::Error> failure(const QString& sql)
    {
        try {
            backend->execute(sql);
        } catch (const db::BackendFailure& f) {
            return f.errors.front();
        }
        return std::nullopt;
    }
};

// A column of each affinity SQLite gives, a date and a code as the schema
// declares them.
const char* const kAffinities =
    "CREATE TABLE t (i integer, r real, n numeric(18,4), x text, b, d datetime, v varchar(20) COLLATE NOCASE);";

QString sevenTimes(const QString& literal)
{
    // One literal in all seven columns, so a single row shows how each affinity and declared type
    // stores it.
    return QStringLiteral("INSERT INTO t (i, r, n, x, b, d, v) VALUES (%1, %1, %1, %1, %1, %1, %1)").arg(literal);
}

// The row a text stores run as written, then through the layer.
std::pair<Row, Row> storedBothWays(File& f, const QString& sql)
{
    // The table is emptied before each way, so the one row read back is the one just inserted.
    runAsWritten(f.h(), QStringLiteral("DELETE FROM t"));
    const QString error = runAsWritten(f.h(), sql);
    EXPECT_TRUE(error.isEmpty()) << sql.toStdString() << ": " << error.toStdString();
    const std::vector<Row> written = f.rows(QStringLiteral("SELECT * FROM t"));
    runAsWritten(f.h(), QStringLiteral("DELETE FROM t"));
    // Through the layer, where a qualifying row goes by the bound statement instead of the text.
    f.backend->execute(sql);
    const std::vector<Row> bound = f.rows(QStringLiteral("SELECT * FROM t"));
    // A text that stores no row or several rows is reported once, and the empty pair returned
    // compares equal, adding no second failure.
    if (written.size() != 1 || bound.size() != 1) {
        ADD_FAILURE() << sql.toStdString() << ": " << written.size() << " and " << bound.size() << " rows";
        return {};
    }
    return {written[0], bound[0]};
}

TEST(BoundInsert, StoresWhatItsLiteralsStore)
{
    File f(kAffinities);
    // Each literal sits at an edge of SQLite's reading: texts that look like numbers, blanks
    // around digits, a sign with a gap, integers at and past the 64-bit limits, reals missing
    // digits on either side of the point, exponents beyond a double's range, more digits than a
    // double holds, and byte-order marks.
    const char* const literals[] = {
        "'O''Brien'", "''''", "''", "'ñandú €'", "'12'", "'12.50'", "' 7'", "'7 '", "'1e3'", "'-0'", "'0x10'",
        "'2024-12-10T00:00:00'", "'10/12/2024'", "NULL", "null", "0", "7", "007", "-5", "- 5", "+5", "-0",
        "9223372036854775807", "-9223372036854775808", "9223372036854775808", "-9223372036854775809",
        "18446744073709551616", "12.5", "-12.5", "0.1", "5.", ".5", "-.5", "1e3", "1E-3", "2.5e+10", "1.e5", "12.0",
        "-12.0", "0.0", "-0.0", "3.14159265358979323846264338327950288", "100000000000.1234", "-100000000000.1234",
        "99999999999999.9999", "1e308", "1e999", "-1e999", "4.9e-324", "2.2250738585072011e-308", "0.30000000000000004",
        "123456789012345678901234567890.123456789",
        // A byte-order mark, and its swapped form, as a text from a file or
        // a web page brings them: at the start, in the middle, at the end.
        "'\uFEFFL9'", "'L\uFEFF9'", "'L9\uFEFF'", "'\uFEFF'", "'\uFEFF\uFEFF'", "'\uFEFF12'", "'\uFEFF-0.5'",
        "'\uFFFEL1'", "'L\uFFFE1'", "'L1\uFFFE'", "'\uFFFE\uFEFF'", "'\uFFFE12'", "'\U0001D11E clave'",
    };
    for (const char* literal : literals) {
        const QString sql = sevenTimes(QString::fromUtf8(literal));
        // The text must qualify for the bound path first; only then does matching the row as
        // written test that path.
        EXPECT_TRUE(db::boundInsert(sql)) << literal;
        const auto [written, bound] = storedBothWays(f, sql);
        EXPECT_EQ(bound, written) << literal;
    }
    // The statement's own words as written: quoted names, comments, letter
    // case, the conflict clauses, a schema's name.
    const char* const statements[] = {
        R"(INSERT INTO "t" ("i", [x], v) VALUES (1, 'a', 'b'))",
        "insert into t(i,x)values(-1,'a');",
        "INSERT INTO main.t (i) VALUES (2) ; -- the end",
        "INSERT INTO t (i, /* its code */ x) VALUES (3 /* three */, -- a note\n 'c')",
        "INSERT OR REPLACE INTO t (i) VALUES (4.5)",
        "INSERT OR IGNORE INTO t VALUES (1, 2.5, '3', 4, '5', 6, 7)",
        "REPLACE INTO t (x) VALUES ('d')",
        "INSERT INTO t ([i], \"x\") VALUES (-/* signed */ 1.5e-3, 'a')",
    };
    for (const char* statement : statements) {
        const QString sql = QString::fromUtf8(statement);
        EXPECT_TRUE(db::boundInsert(sql)) << statement;
        const auto [written, bound] = storedBothWays(f, sql);
        EXPECT_EQ(bound, written) << statement;
    }
}

// Half a surrogate pair has no UTF-8: a row carrying one, alone at either
// end of a value, in its middle, or just before a doubled apostrophe, is
// refused, and nothing is stored; a whole pair is stored as written.
TEST(BoundInsert, RefusesAValueThatIsNoUnicode)
{
    File f(kAffinities);
    const QString alta(QChar(0xD800));
    const QString baja(QChar(0xDFFF));
    // A lone high and a lone low surrogate, alone, at either end, in the middle, next to a doubled
    // apostrophe, and a low before a high, which makes no pair.
    const QString values[] = {alta, alta + u'x', u'x' + alta, u'x' + baja + u'y', baja + alta,
                              alta + QStringLiteral("''"), QStringLiteral("''") + baja};
    for (const QString& value : values) {
        const QString sql = sevenTimes(u'\'' + value + u'\'');
        // The text still qualifies, so the refusal asserted next comes from the bound path.
        ASSERT_TRUE(db::boundInsert(sql));
        const std::optional<db::Error> refused = f.failure(sql);
        ASSERT_TRUE(refused) << sql.toStdString();
        // Both the message and the number must be those of the layer's own invalid-text error.
        EXPECT_EQ(refused->Description, db::invalidText().Description);
        EXPECT_EQ(refused->Number, db::failure::InvalidText);
        EXPECT_TRUE(f.rows(QStringLiteral("SELECT * FROM t")).empty()) << sql.toStdString();
    }
    // 0xD834 followed by 0xDD1E is a complete pair, one character outside the basic plane, and
    // must store the same bytes both ways.
    const auto [written, bound] = storedBothWays(f, sevenTimes(QStringLiteral("'%1%2'").arg(QChar(0xD834), QChar(0xDD1E))));
    EXPECT_EQ(bound, written);
}

// Reals are read from their digits by SQLite's own routine, which is not
// the C library's: generated literals of every length and exponent store the
// same double either way.
TEST(BoundInsert, GeneratedRealsStoreTheSameDouble)
{
    // Four columns whose affinities treat a real differently: real, none, text and numeric.
    File f("CREATE TABLE t (r real, b, x text, n numeric(18,4));");
    // A fixed seed gives the same literals on every run, so a failing one can be replayed.
    std::mt19937_64 random(20261212);
    const auto digits = [&](int n) {
        QString s;
        for (int k = 0; k < n; ++k)
            s += QChar(u'0' + static_cast<char16_t>(random() % 10));
        return s;
    };
    // One transaction, opened on the raw handle, around all the inserts. The layer's inserts on
    // the same connection join it.
    runAsWritten(f.h(), QStringLiteral("BEGIN"));
    QStringList literals;
    for (int k = 0; k < 3000; ++k) {
        // A sign one time in three, 0 to 20 digits before the point and 0 to 24 after it. Lengths
        // past what a double holds are where two digit readers part ways.
        QString literal = (random() % 3 == 0 ? QStringLiteral("-") : QString()) + digits(static_cast<int>(random() % 21)) +
                          u'.' + digits(static_cast<int>(random() % 25));
        // When the point ends a text of one or two characters, as ".", "-." or "5.", a 0 is added,
        // so a bare point never reaches SQLite.
        if (literal.endsWith(u'.') && literal.size() < 3)
            literal += u'0';
        if (random() % 3 == 0)
            literal += QStringLiteral("e%1").arg(static_cast<int>(random() % 700) - 350);
        literals << literal;
        const QString text = QStringLiteral("INSERT INTO t VALUES (%1, %1, %1, %1)").arg(literal);
        ASSERT_TRUE(db::boundInsert(text)) << literal.toStdString();
        // Each literal is inserted twice, first as written and then through the layer, so rows 2k
        // and 2k+1 belong to literal k.
        ASSERT_EQ(runAsWritten(f.h(), text), QString());
        f.backend->execute(text);
    }
    runAsWritten(f.h(), QStringLiteral("COMMIT"));
    const std::vector<Row> rows = f.rows(QStringLiteral("SELECT * FROM t ORDER BY rowid"));
    ASSERT_EQ(rows.size(), 2u * static_cast<std::size_t>(literals.size()));
    for (qsizetype k = 0; k < literals.size(); ++k)
        ASSERT_EQ(rows[static_cast<std::size_t>(2 * k + 1)], rows[static_cast<std::size_t>(2 * k)]) << literals[k].toStdString();
}

// The rows of one table and columns run through one statement, whatever
// their values; the statements kept stay few however many shapes come.
TEST(BoundInsert, RowsOfOneShapeShareOneStatement)
{
    File f("CREATE TABLE t (i integer, r real, x text);");
    std::vector<std::pair<sqlite3_stmt*, QString>> run;
    // SQLITE_TRACE_STMT calls back as each statement starts running. The callback keeps the
    // statement's pointer and the text it was prepared from.
    sqlite3_trace_v2(
        f.h(), SQLITE_TRACE_STMT,
        [](unsigned, void* context, void* statement, void*) {
            auto* list = static_cast<std::vector<std::pair<sqlite3_stmt*, QString>>*>(context);
            auto* st = static_cast<sqlite3_stmt*>(statement);
            list->emplace_back(st, QString::fromUtf8(sqlite3_sql(st)));
            return 0;
        },
        &run);
    // Four rows with different values, including negatives, a doubled apostrophe and NULLs, all
    // with one table and column list.
    for (const char* values : {"(1, 2.5, 'a')", "(NULL, -3, 'b''c')", "(-7, 1e3, NULL)", "(8, 9, '10')"})
        f.backend->execute(QStringLiteral("INSERT INTO t (i, r, x) VALUES %1").arg(QString::fromUtf8(values)));
    std::vector<std::pair<sqlite3_stmt*, QString>> inserts;
    for (const auto& r : run)
        if (r.second.startsWith(QStringLiteral("INSERT")))
            inserts.push_back(r);
    ASSERT_EQ(inserts.size(), 4u);
    for (const auto& r : inserts) {
        // The same statement object every time: prepared once and reused, never once per row.
        EXPECT_EQ(r.first, inserts.front().first);
        // The kept text has one placeholder per column, and all values are bound.
        EXPECT_EQ(r.second, QStringLiteral("INSERT INTO t (i, r, x) VALUES (?,?,?)"));
    }
    // Tracing is switched off before the flood below, whose statements need not be recorded.
    sqlite3_trace_v2(f.h(), 0, nullptr, nullptr);

    // Forty texts that differ only in a comment, each a distinct text for the layer to handle.
    for (int shape = 0; shape < 40; ++shape)
        f.backend->execute(QStringLiteral("INSERT INTO t (i, r, x) /* %2 */ VALUES (%1, 0, 'x')").arg(shape).arg(shape));
    int open = 0;
    // sqlite3_next_stmt walks every statement still prepared on the connection, so the count
    // bounds what the layer keeps.
    for (sqlite3_stmt* st = sqlite3_next_stmt(f.h(), nullptr); st; st = sqlite3_next_stmt(f.h(), st))
        ++open;
    EXPECT_LE(open, 20);
    // Four rows from the first loop plus the forty here.
    EXPECT_EQ(f.rows(QStringLiteral("SELECT * FROM t")).size(), 44u);
}

// What is no row of literals runs as written: the engine's reading of an
// expression, a parameter or another statement is not guessed at.
TEST(BoundInsert, LeavesAnythingButLiteralsAsWritten)
{
    // Each text falls outside a single row of plain literals: several rows, a conflict or
    // RETURNING clause, a SELECT or default source, an expression, a parameter, N, X or
    // double-quoted forms, TRUE, hex, misspelt or unterminated tokens, two adjacent texts, a
    // second statement, a WITH, an alias, a backquoted column or a placeholder table, or another
    // verb.
    const char* const texts[] = {
        "INSERT INTO t (i) VALUES (1), (2)",
        "INSERT INTO t (i) VALUES (1) ON CONFLICT DO NOTHING",
        "INSERT INTO t (i) VALUES (1) RETURNING i",
        "INSERT INTO t (i) SELECT 1",
        "INSERT INTO t DEFAULT VALUES",
        "INSERT INTO t (i) VALUES (1 + 2)",
        "INSERT INTO t (i) VALUES (-(2))",
        "INSERT INTO t (i) VALUES (- -2)",
        "INSERT INTO t (d) VALUES (datetime('now'))",
        "INSERT INTO t (i) VALUES (?)",
        "INSERT INTO t (i) VALUES (:i)",
        "INSERT INTO t (i) VALUES (@i)",
        "INSERT INTO t (x) VALUES (N'text')",
        "INSERT INTO t (b) VALUES (X'00FF')",
        "INSERT INTO t (x) VALUES (\"quoted\")",
        "INSERT INTO t (i) VALUES (TRUE)",
        "INSERT INTO t (i) VALUES (0x10)",
        "INSERT INTO t (i) VALUES (1_000)",
        "INSERT INTO t (i) VALUES (1e)",
        "INSERT INTO t (i) VALUES (1.2.3)",
        "INSERT INTO t (i) VALUES (.)",
        "INSERT INTO t (i) VALUES (-'1')",
        "INSERT INTO t (x) VALUES (NULLx)",
        "INSERT INTOt (i) VALUES (1)",
        "INSERT OR REPLACEX INTO t (i) VALUES (1)",
        "INSERT INTO t (d) VALUES (#10/12/2024#)",
        "INSERT INTO t (x) VALUES ('a' 'b')",
        "INSERT INTO t (x) VALUES ('never closed)",
        "INSERT INTO t (i) VALUES (1); DELETE FROM t",
        "WITH w AS (SELECT 1) INSERT INTO t (i) VALUES (1)",
        "INSERT INTO t AS a (i) VALUES (1)",
        "INSERT INTO t (`i`) VALUES (1)",
        "INSERT INTO ? (i) VALUES (1)",
        "UPDATE t SET i = 1",
        "SELECT 1",
    };
    for (const char* text : texts)
        EXPECT_FALSE(db::boundInsert(QString::fromUtf8(text))) << text;
    // Characters SQLite refuses between tokens, which another reader of SQL
    // takes for blanks.
    for (const char16_t c : {u'\0', u'\v', u'\u00A0', u'\u2003'})
        EXPECT_FALSE(db::boundInsert(QStringLiteral("INSERT INTO t (i, x) VALUES (1,") + QChar(c) + QStringLiteral("'a')")))
            << int(c);
    // A NUL inside a quoted text rules the text out too.
    EXPECT_FALSE(db::boundInsert(QStringLiteral("INSERT INTO t (x) VALUES ('a") + QChar(0) + QStringLiteral("b')")));
    // So does a comment never closed at the end.
    EXPECT_FALSE(db::boundInsert(QStringLiteral("INSERT INTO t (i) VALUES (1) /* never closed")));
}

// The statement kept for a shape follows the schema as it changes, on this
// connection or another one, and meets a table that is gone as the text
// would.
TEST(BoundInsert, FollowsTheSchemaAsItChanges)
{
    File f("CREATE TABLE t (i integer, x text);");
    const QString row = QStringLiteral("INSERT INTO t (i, x) VALUES (%1, '%2')");
    // The first row makes the layer keep a statement for t with columns i and x.
    f.backend->execute(row.arg(1).arg(QStringLiteral("uno")));

    // The column is added through the layer, and the next row of the same shape must still go in.
    f.backend->execute(QStringLiteral("ALTER TABLE t ADD COLUMN z text DEFAULT 'k'"));
    f.backend->execute(row.arg(2).arg(QStringLiteral("dos")));
    runAsWritten(f.h(), QStringLiteral("CREATE TABLE log (i)"));
    // The trigger is made on the raw handle, outside the layer, and row 3 must fire it, so the log
    // gets one row.
    runAsWritten(f.h(), QStringLiteral("CREATE TRIGGER t_log AFTER INSERT ON t BEGIN INSERT INTO log VALUES (NEW.i); END"));
    f.backend->execute(row.arg(3).arg(QStringLiteral("tres")));
    EXPECT_EQ(f.rows(QStringLiteral("SELECT i FROM log")).size(), 1u);

    // Another station's change reaches the statement kept here.
    {
        sqlite3* other = nullptr;
        sqlite3_open(f.path.toUtf8().constData(), &other);
        ASSERT_EQ(runAsWritten(other, QStringLiteral("DROP TRIGGER t_log; ALTER TABLE t ADD COLUMN w DEFAULT 'w'")),
                  QString());
        sqlite3_close(other);
    }
    f.backend->execute(row.arg(4).arg(QStringLiteral("cuatro")));
    // Still one log row: the kept statement no longer fires the trigger that the other connection
    // dropped.
    EXPECT_EQ(f.rows(QStringLiteral("SELECT i FROM log")).size(), 1u);

    runAsWritten(f.h(), QStringLiteral("DROP TABLE t"));
    const QString orphan = row.arg(5).arg(QStringLiteral("cinco"));
    const std::optional<db::Error> gone = f.failure(orphan);
    ASSERT_TRUE(gone);
    // The layer's message equals SQLite's own for the same text.
    EXPECT_EQ(gone->Description, runAsWritten(f.h(), orphan));
    EXPECT_EQ(gone->Description, QStringLiteral("no such table: t"));

    // Made again with other affinities: the values take the new ones.
    runAsWritten(f.h(), QStringLiteral("CREATE TABLE t (x integer, i text)"));
    f.backend->execute(row.arg(6).arg(QStringLiteral("7")));
    const std::vector<Row> rows = f.rows(QStringLiteral("SELECT typeof(i), typeof(x) FROM t"));
    ASSERT_EQ(rows.size(), 1u);
    // i stores 6 as text and x stores '7' as an integer. The values follow the table as it is now,
    // not the one the statement was kept for.
    EXPECT_EQ(rows[0][0].bytes, "text");
    EXPECT_EQ(rows[0][1].bytes, "integer");
}

// A kept statement holds nothing between rows: a transaction undone takes
// its rows away, and another station writes and checkpoints the file between
// two of them.
TEST(BoundInsert, HoldsNothingBetweenRows)
{
    File f("CREATE TABLE t (i integer, x text);");
    // The row count of t, taken from the first byte of count(*)'s native integer, which the small
    // counts here fit in.
    const auto count = [&] { return f.rows(QStringLiteral("SELECT count(*) FROM t"))[0][0].bytes.at(0); };
    const QString row = QStringLiteral("INSERT INTO t (i, x) VALUES (%1, 'x')");
    f.backend->begin();
    f.backend->execute(row.arg(1));
    f.backend->execute(row.arg(2));
    // Rows 1 and 2 are undone, which holds only if no kept statement keeps them outside the
    // transaction.
    f.backend->rollback();
    EXPECT_EQ(count(), 0);
    f.backend->execute(row.arg(3));
    f.backend->begin();
    f.backend->execute(row.arg(4));
    f.backend->commit();
    // Row 3, written on its own, and row 4, committed, remain.
    EXPECT_EQ(count(), 2);
    // A savepoint opened on the raw handle: row 5, written through the layer, lands inside it and
    // is undone with it.
    runAsWritten(f.h(), QStringLiteral("BEGIN; SAVEPOINT s"));
    f.backend->execute(row.arg(5));
    runAsWritten(f.h(), QStringLiteral("ROLLBACK TO s; RELEASE s; COMMIT"));
    EXPECT_EQ(count(), 2);

    sqlite3* other = nullptr;
    sqlite3_open(f.path.toUtf8().constData(), &other);
    EXPECT_EQ(runAsWritten(other, QStringLiteral("BEGIN IMMEDIATE; INSERT INTO t VALUES (6, 'y'); COMMIT")), QString());
    // The TRUNCATE checkpoint's first column is non-zero when it could not finish. That would
    // happen if a statement kept on the first connection still held a read.
    const std::vector<Row> checkpoint = rowsOf(other, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    ASSERT_EQ(checkpoint.size(), 1u);
    EXPECT_EQ(checkpoint[0][0].bytes.at(0), 0) << "the checkpoint was kept waiting";
    sqlite3_close(other);
    f.backend->execute(row.arg(7));
    // Rows 3, 4, 6 and 7.
    EXPECT_EQ(count(), 4);
}

// A row refused is told in the words the text run as written gets, and the
// next row of the same shape is written.
TEST(BoundInsert, RefusesInTheSameWords)
{
    // Each constraint kind gets one guard: a parent key P1, a unique i, a non-null x with a CHECK,
    // a reference from k, a trigger refusing a negative i, and one seed row that the first refused
    // text repeats.
    File f(R"(
        CREATE TABLE p (k text PRIMARY KEY);
        INSERT INTO p VALUES ('P1');
        CREATE TABLE t (i integer UNIQUE, x text NOT NULL CHECK (x <> 'no'), k text REFERENCES p (k));
        CREATE TRIGGER t_cantidad BEFORE INSERT ON t WHEN NEW.i < 0
        BEGIN SELECT RAISE(ABORT, 'La cantidad no puede ser negativa'); END;
        INSERT INTO t VALUES (1, 'a', 'P1');
    )");
    // One text per rule: duplicate i, null x, x equal to 'no', a k with no parent, a negative i,
    // an unknown column, three columns with two values, and an unknown table. Each still qualifies
    // for binding.
    const char* const refused[] = {
        "INSERT INTO t (i, x, k) VALUES (1, 'b', 'P1')",
        "INSERT INTO t (i, x, k) VALUES (2, NULL, 'P1')",
        "INSERT INTO t (i, x, k) VALUES (3, 'no', 'P1')",
        "INSERT INTO t (i, x, k) VALUES (4, 'b', 'P9')",
        "INSERT INTO t (i, x, k) VALUES (-5, 'b', 'P1')",
        "INSERT INTO t (i, x, z) VALUES (6, 'b', 'P1')",
        "INSERT INTO t (i, x, k) VALUES (7, 'b')",
        "INSERT INTO nada (i) VALUES (8)",
    };
    int next = 100;
    for (const char* text : refused) {
        const QString sql = QString::fromUtf8(text);
        ASSERT_TRUE(db::boundInsert(sql)) << text;
        const QString written = runAsWritten(f.h(), sql);
        // The extended code is read straight after the raw run, before anything else can overwrite
        // it.
        const int code = sqlite3_extended_errcode(f.h());
        ASSERT_FALSE(written.isEmpty()) << text;
        const std::optional<db::Error> bound = f.failure(sql);
        ASSERT_TRUE(bound) << text;
        // db::sqliteError turns that code and message into the Error the layer must raise,
        // compared field by field.
        const db::Error expected = db::sqliteError(code, written);
        EXPECT_EQ(bound->Description, expected.Description) << text;
        EXPECT_EQ(bound->Number, expected.Number) << text;
        EXPECT_EQ(bound->NativeError, expected.NativeError) << text;
        EXPECT_EQ(bound->SQLState, expected.SQLState) << text;
        // After each refusal, a row of the same shape with i from 101 up must store exactly one
        // row, so the refusal leaves the kept statement usable.
        EXPECT_EQ(f.backend->execute(QStringLiteral("INSERT INTO t (i, x, k) VALUES (%1, 'b', 'P1')").arg(++next)), 1);
    }
    // The seed row plus one per refused text.
    EXPECT_EQ(f.rows(QStringLiteral("SELECT * FROM t")).size(), 1u + std::size(refused));
}

// The movements of the toolkit and of the put-away program, as the program
// writes them, by stations writing the same file at once through the
// layer, one of them adding an index meanwhile: every table of the file,
// the kept balances among them, holds to the last bit what the same rows
// written as text, in the order the stations wrote them, give.
QString movimientoStock(int estacion, int fila, std::mt19937& azar)
{
    // ZZ and the NULL unit are among the choices, so some rows name an article or unit that the
    // masters lack.
    static const char* const articulos[] = {"A1", "A2", "A3", "ZZ"};
    static const char* const unidades[] = {"'  UN'", "'  CJ'", "'  KG'", "'  BL'", "NULL"};
    const auto cantidad = [&] {
        // A whole part from -1000 to 999 with up to four decimals cut from a zero-padded draw. For
        // example, -412 with two decimals and a draw of 37 gives "0037", then "00", then
        // "-412.00".
        const int entero = static_cast<int>(azar() % 2000) - 1000;
        const int decimales = static_cast<int>(azar() % 5);
        QString s = QString::number(entero);
        if (decimales > 0)
            s += u'.' + QString::number(azar() % 10000).rightJustified(4, u'0').left(decimales);
        return s;
    };
    // Codes are padded as the masters store them, with the deposit left-padded to four characters
    // and the article right-justified to 25. Secuencia is station × 1000 + row. Since C++17 each
    // chained .arg's argument is evaluated after the previous call, so the draws come in a fixed
    // order.
    return QStringLiteral("INSERT INTO V_MV_STOCK (TC,IdComprobante,Secuencia,Fecha,IdDeposito,IdArticulo,Descripcion,"
                          "NroLote,NroSerie,IdUnidad,Cantidad,CuentaProveedor,PrecioVenta,Costo,IVARI,EQUIV_UDBASE) "
                          "VALUES ('RM','000100000015X',%1,'2024-12-10T00:00:00','%2','%3','Tuerca d''acero',%4,%5,%6,"
                          "%7,'PROV01',%8,0,21,1)")
        .arg(estacion * 1000 + fila)
        .arg(QStringLiteral("   %1").arg(1 + azar() % 2))
        .arg(QString::fromLatin1(articulos[azar() % 4]).rightJustified(25))
        .arg(azar() % 3 == 0 ? QStringLiteral("NULL") : QStringLiteral("'L%1'").arg(azar() % 4))
        .arg(azar() % 5 == 0 ? QStringLiteral("'S%1'").arg(azar() % 3) : QStringLiteral("NULL"))
        .arg(QString::fromLatin1(unidades[azar() % 5]))
        .arg(cantidad())
        .arg(cantidad());
}

QString recepcion(int estacion, int fila, std::mt19937& azar)
{
    // The text starts with a blank, and the station runs it that way. Its quantity ranges from -10
    // to 39 with up to two decimals, and its position may be one that is missing from the masters.
    return QStringLiteral(" INSERT INTO V_MV_STOCK_DRAVELO (FECHA,TC,SUCURSAL,NUMERO,LETRA,IDARTICULO,IDUNIDADBASE,"
                          "CANTIDAD,NROLOTE,IDDEPOSITO,IDPOSICION,USUARIO,ANULADO) Values('2024-12-10T00:00:00','%1',"
                          "'0001','%2','X','%3','  UN',%4,%5,'   1',%6,'e%7',0)")
        .arg(azar() % 3 == 0 ? QStringLiteral("TRP") : QStringLiteral("IR"))
        .arg(QString::number(1000 + estacion).rightJustified(8, u'0'))
        .arg(QStringLiteral("G%1").arg(azar() % 5).rightJustified(25))
        .arg(QStringLiteral("%1.%2").arg(static_cast<int>(azar() % 50) - 10).arg(azar() % 100))
        .arg(azar() % 4 == 0 ? QStringLiteral("NULL") : QStringLiteral("'L%1 '").arg(azar() % 3))
        .arg(azar() % 2 == 0 ? QStringLiteral("NULL") : QStringLiteral("'P%1'").arg(azar() % 3))
        .arg(estacion * 1000 + fila);
}

// Master rows written into both files before any station starts, so both start equal.
const char* const kMaestros = R"(
INSERT INTO V_MA_ARTICULOS (IDARTICULO, IDUNIDAD) VALUES
  ('                       A1', '  UN'), ('                       A2', '  KG'), ('                       A3', NULL),
  ('                       G1', '  UN'), ('                       G2', '  UN');
INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) VALUES
  ('                       A1', '  UN', '  UN', 1), ('                       A1', '  CJ', '  UN', 12),
  ('                       A2', '  BL', '  KG', 4), ('                       G1', '  CJ', '  UN', 3);
INSERT INTO MA_POSICIONES (IdDeposito, IdPosicion, IdUnidad, HABILITADO, CAPACIDAD) VALUES
  ('   1', 'P1', '  UN', 1, 100), ('   1', 'P2', '  CJ', 1, 100);
)";

// Each station's Secuencia is station × 1000 + row, so kFilas must stay under 1000 for the check
// to decode it.
constexpr int kEstaciones = 4;
constexpr int kFilas = 60;

// Station `estacion`'s rows, in its order: its transaction `fila` writes a
// movement of the toolkit and one of the put-away program.
std::vector<std::pair<QString, QString>> filasDeEstacion(int estacion)
{
    // Seeded by the station alone, so the check regenerates the very texts each child ran.
    std::mt19937 azar(static_cast<unsigned>(7 + estacion));
    std::vector<std::pair<QString, QString>> filas;
    for (int fila = 0; fila < kFilas; ++fila) {
        // The movement is made first into its own variable, because within emplace_back's
        // arguments the two calls would draw from azar in an unspecified order.
        QString stock = movimientoStock(estacion, fila, azar);
        filas.emplace_back(std::move(stock), recepcion(estacion, fila, azar));
    }
    return filas;
}

TEST(BoundInsert, StationsAtOnceKeepWhatTheTextsKeep)
{
    QTemporaryDir dir;
    const QString escrito = dir.filePath(QStringLiteral("estaciones.db"));
    const QString comoTexto = dir.filePath(QStringLiteral("texto.db"));
    for (const QString& path : {escrito, comoTexto}) {
        EmbeddedDatabase::create(path, false);
        EmbeddedDatabase::execute(path, QString::fromUtf8(kMaestros));
    }

    // Each child blocks on this pipe until the parent writes one byte per child, so all stations
    // start writing at about the same time.
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    std::vector<pid_t> hijos;
    for (int estacion = 0; estacion < kEstaciones; ++estacion) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            char byte = 0;
            // A failed read marks the child's exit code 2, though it still writes its rows.
            int code = read(go[0], &byte, 1) == 1 ? 0 : 2;
            try {
                db::Connection cn;
                // Each child opens its own connection to the file, as a separate station would.
                cn.Open(QStringLiteral("Provider=SQLOLEDB;Server=(sqlite);Database=%1;").arg(escrito));
                int fila = 0;
                for (const auto& [stock, recepcion] : filasDeEstacion(estacion)) {
                    // A pair that raises is rolled back and tried again. After more than 100 tries
                    // the error ends the child.
                    for (int intento = 0;; ++intento) {
                        try {
                            cn.BeginTrans();
                            cn.Execute(stock);
                            cn.Execute(recepcion);
                            cn.CommitTrans();
                            break;
                        } catch (const RuntimeError&) {
                            try {
                                cn.RollbackTrans();
                            } catch (const RuntimeError&) {
                            }
                            if (intento > 100)
                                throw;
                        }
                    }
                    // Halfway through, station 0 adds an index on V_MV_STOCK while the others
                    // write, so their kept statements meet a schema change from another
                    // connection.
                    if (estacion == 0 && ++fila == kFilas / 2)
                        cn.Execute(QStringLiteral("CREATE INDEX IX_Prueba ON V_MV_STOCK (Secuencia)"));
                }
            } catch (const RuntimeError& e) {
                std::fprintf(stderr, "station %d: %s\n", estacion, qPrintable(e.description()));
                code = 1;
            }
            // _exit leaves the child without running atexit handlers or the test framework's
            // teardown; only the parent reports.
            _exit(code);
        }
        hijos.push_back(pid);
    }
    const char bytes[kEstaciones] = {};
    // One byte per child releases them all. The parent then closes its own ends, and each child
    // keeps its own copies.
    ASSERT_EQ(write(go[1], bytes, kEstaciones), kEstaciones);
    close(go[0]);
    close(go[1]);
    for (const pid_t pid : hijos) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // A child exits with 0 only if all of its pairs committed.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    sqlite3* a = nullptr;
    sqlite3* b = nullptr;
    sqlite3_open(escrito.toUtf8().constData(), &a);
    sqlite3_open(comoTexto.toUtf8().constData(), &b);
    // The layer's collation is registered on both raw handles so that comparisons on them match
    // the stations'.
    for (sqlite3* h : {a, b})
        db::SqliteBackend::registerCollation(h);
    // The same texts, run as written in the order the stations' rows came.
    std::map<int, std::vector<std::pair<QString, QString>>> textos;
    for (int estacion = 0; estacion < kEstaciones; ++estacion)
        textos[estacion] = filasDeEstacion(estacion);
    // The stations' commit order, from V_MV_STOCK's ID in file a. A Secuencia of 2037 decodes to
    // station 2, row 37.
    const std::vector<Row> orden = rowsOf(a, QStringLiteral("SELECT Secuencia FROM V_MV_STOCK ORDER BY ID"));
    ASSERT_EQ(orden.size(), static_cast<std::size_t>(kEstaciones * kFilas));
    runAsWritten(b, QStringLiteral("BEGIN"));
    for (const Row& r : orden) {
        qint64 secuencia;
        std::memcpy(&secuencia, r[0].bytes.constData(), sizeof secuencia);
        const auto& [stock, recepcion] = textos[static_cast<int>(secuencia / 1000)][static_cast<std::size_t>(secuencia % 1000)];
        // Trimmed because recepcion starts with a blank. Both texts must qualify, or the
        // comparison would not be testing the bound path.
        ASSERT_TRUE(db::boundInsert(stock.trimmed()) && db::boundInsert(recepcion.trimmed()));
        // Replayed raw on file b, as written, in the same order, inside one transaction.
        ASSERT_EQ(runAsWritten(b, stock), QString());
        ASSERT_EQ(runAsWritten(b, recepcion), QString());
    }
    runAsWritten(b, QStringLiteral("COMMIT"));

    const std::vector<Row> tablas =
        rowsOf(b, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    ASSERT_GT(tablas.size(), 10u);
    for (const Row& t : tablas) {
        // Every table of b, including the balances written by triggers, is compared with a, row by
        // row in rowid order, to the bit.
        const QString query = QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(QString::fromUtf8(t[0].bytes));
        EXPECT_EQ(rowsOf(a, query), rowsOf(b, query)) << t[0].bytes.toStdString();
    }
    // Not an empty comparison: the kept balances hold the stations' rows.
    EXPECT_GT(rowsOf(a, QStringLiteral("SELECT * FROM STK_SERIES_Y_LOTES")).size(), 10u);
    // The balances must hold enough rows for the comparison above to have tested something.
    EXPECT_GT(rowsOf(a, QStringLiteral("SELECT * FROM AC_SALDOSDRAVELO")).size(), 5u);
    sqlite3_close(a);
    sqlite3_close(b);
}

}  // namespace

/*
 * Tests the database connection layer against embedded SQLite files and, where a case says so, the
 * same files reached through the SQLite ODBC driver. The tests cover opening, the checks that
 * refuse files that are not this system's database, file locks, errors that carry numbers and
 * Spanish explanations, transactions nested the way SQL Server counts them, savepoints, guarded
 * statements and schema listings. Each test builds its own connection or EmbeddedFixture, so no
 * state is shared between tests. The helpers in the anonymous namespaces catch the raised
 * RuntimeError, snapshot folders so a test can show they were left as they were, and build damaged
 * or foreign SQLite files.
 */
#include "DbFixture.h"

#include "platform/RuntimeError.h"
#include "platform/db/NativeErrors.h"
#include "tests/support/QtPrinting.h"

#include <QCoreApplication>
#include <QDir>
#include <QMap>
#include <QProcess>
#include <functional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Seed row for the fixtures that take it: the one user 'ana' that the duplicate-key cases collide
// with.
const char* kKeys = R"(
    INSERT INTO ta_usuarios (nombre, UNegocio) VALUES ('ana', '   1');
)";

// The error a call raised, with the collection it left.
template <class F>
RuntimeError raised(F&& f)
{
    // Only RuntimeError is caught; any other exception escapes and fails the test.
    try {
        f();
    } catch (const RuntimeError& e) {
        return e;
    }
    // When nothing is thrown, the test is marked failed and an error numbered 0 is returned, so
    // the caller's number checks fail instead of reading an unset value.
    ADD_FAILURE() << "no error raised";
    return RuntimeError(0, {});
}

// Every file under a folder with its bytes, to show that nothing changed.
QMap<QString, QByteArray> contents(const QString& folder)
{
    QMap<QString, QByteArray> files;
    // Only the folder's direct entries are listed, not what lies inside subfolders. Files SQLite
    // would add next to the database, such as a journal or WAL file, show up here as new keys.
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(info.filePath());
        // An entry that cannot be opened for reading, such as a subfolder, gets a placeholder, so
        // its presence is still compared.
        files[info.fileName()] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<folder>");
    }
    return files;
}

// A SQLite file made by someone else, with the given script.
void sqliteFile(const QString& path, const char* script)
{
    sqlite3* db = nullptr;
    // sqlite3_open creates the file when it is missing, so one call both makes and fills it.
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, script, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// A database with the tables this system needs and some rows, its bytes
// then damaged by `damage`.
void damagedDatabase(const QString& path, const std::function<void(QByteArray&)>& damage)
{
    // 2000 rows with 200-digit values make the file far larger than 8192 bytes, so truncating it
    // or overwriting it from byte 100 damages real data pages.
    sqliteFile(path, "CREATE TABLE TA_CONFIGURACION (CLAVE varchar(50), VALOR varchar(255)); CREATE TABLE AUX_ERR (x int);"
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                     "INSERT INTO TA_CONFIGURACION SELECT 'CLAVE' || i, printf('%0200d', i) FROM n;");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    // Guards the premise of the damage cases: a file this small could lose nothing but its header.
    ASSERT_GT(bytes.size(), 8192);
    damage(bytes);
    // The file is emptied and rewritten from the start, so a truncated byte array really shortens
    // it.
    f.resize(0);
    f.seek(0);
    f.write(bytes);
}

// Connection string for the embedded route, with the space before "=" after Database and an empty
// password, in the same shape the fixture uses.
QString embedded(const QString& path)
{
    return QStringLiteral("PROVIDER=SQLOLEDB;Server=(sqlite);Database =%1;UId=u;Pwd=;").arg(path);
}

}  // namespace

TEST(EmbeddedConnection, OpensTheFileTheConnectionStringNamesAndKeepsTheStringAsGiven)
{
    EmbeddedFixture f;
    // Open must keep the connection string exactly as passed, not a normalised form.
    EXPECT_EQ(f.cn.State(), db::state::Open);
    EXPECT_EQ(f.cn.ConnectionString(), f.connectionString());
    EXPECT_EQ(f.cn.dialect(), db::Dialect::Sqlite);
    // A saved line survives a crash.
    db::Recordset rs;
    rs.Open(QStringLiteral("PRAGMA journal_mode"), f.cn);
    EXPECT_EQ(rs.value(0).toString(), QStringLiteral("wal"));
    rs.Close();
    rs.Open(QStringLiteral("PRAGMA synchronous"), f.cn);
    // A synchronous value of 2 is SQLite's FULL level, which syncs the disk on each commit in WAL
    // mode.
    EXPECT_EQ(rs.value(0).toInt(), 2);
}

TEST(EmbeddedConnection, AFailedOpenIsReportedThroughTheErrorsCollection)
{
    // The folder stays empty, so "no.db" is certain not to exist.
    QTemporaryDir dir;
    struct Case {
        const char* what;
        QString connectionString;
        long number;
    } cases[] = {
        {"a database file that is not there",
         QStringLiteral("PROVIDER=SQLOLEDB;Server=(sqlite);Database =%1;UId=u;Pwd=p;").arg(dir.filePath(QStringLiteral("no.db"))),
         db::failure::OpenDatabaseFailed},
        {"a connection string that names nothing known", QStringLiteral("Server;Nada"), errnum::ProviderFailure},
    };
    // A new Connection for each case, so the error count starts at zero.
    for (const Case& c : cases) {
        db::Connection cn;
        const RuntimeError e = raised([&] { cn.Open(c.connectionString); });
        EXPECT_EQ(e.number(), c.number) << c.what;
        // A failed open must leave exactly one entry in the collection, carrying the same number
        // as the thrown error and a non-empty SQLState.
        ASSERT_EQ(cn.errors().Count(), 1) << c.what;
        EXPECT_EQ(cn.errors().Item(0).Number, c.number) << c.what;
        EXPECT_FALSE(cn.errors().Item(0).SQLState.isEmpty()) << c.what;
        EXPECT_EQ(cn.State(), db::state::Closed) << c.what;
        // Even after a failure, ConnectionString returns what was passed.
        EXPECT_EQ(cn.ConnectionString(), c.connectionString) << c.what;
    }
    // A file that is no database fails at the open, not at the first query.
    const QString junk = dir.filePath(QStringLiteral("junk.db"));
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' carry no SQLite header. Without a check at open, SQLite would only notice
    // at the first read.
    file.write(QByteArray(4096, 'x'));
    file.close();
    db::Connection cn;
    raised([&] { cn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=(sqlite);Database =%1;").arg(junk)); });
    EXPECT_EQ(cn.errors().Count(), 1);
    EXPECT_EQ(cn.State(), db::state::Closed);
}

// Through the SQLite ODBC driver the same file gets the same words: the check
// runs on every route. (A folder stops the driver itself at the connection.)
// A file that starts as a SQLite database but cannot be read whole is called
// damaged; any other, not a database of this system.
TEST(EmbeddedConnection, AFileThatIsNotThisSystemsDatabaseIsRefusedInTheSameWordsOnEveryRouteAndLeftAsItWas)
{
    // Given in this order, the message lists missing tables in the same order, as in "le faltan
    // TA_CONFIGURACION, AUX_ERR".
    const QStringList required{QStringLiteral("TA_CONFIGURACION"), QStringLiteral("AUX_ERR")};
    struct Case {
        const char* what;
        std::function<void(const QString&)> make;  // the file (or folder) at that path; none: nothing there
        const char* says;                          // words of the message, after the file's name
        // A folder is skipped on the ODBC route, because the driver fails on it before the layer's
        // check runs.
        bool throughOdbc = true;
    } cases[] = {
        {"nothing there", nullptr, "el archivo no existe"},
        {"a folder", [](const QString& p) { QDir().mkpath(p); }, "es una carpeta", false},
        {"an empty file",
         [](const QString& p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         },
         "el archivo no es una base de datos de este sistema"},
        {"a text file",
         [](const QString& p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("IdArticulo;Cantidad\n");
         },
         "el archivo no es una base de datos de este sistema"},
        {"a database's header and nothing more",
         [](const QString& p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             // The 16-byte SQLite header with no page after it: it looks like a database, so the
             // expected verdict is damaged, not foreign.
             f.write(QByteArray("SQLite format 3\0", 16));
         },
         "el archivo está dañado"},
        {"an empty SQLite database", [](const QString& p) { sqliteFile(p, "PRAGMA user_version = 3;"); },
         "no es una base de datos de este sistema (le faltan TA_CONFIGURACION, AUX_ERR)"},
        {"another program's database",
         [](const QString& p) { sqliteFile(p, "CREATE TABLE clientes (id int); CREATE TABLE ta_configuracion (c int);"); },
         "no es una base de datos de este sistema (le faltan AUX_ERR)"},
        {"this system's database cut short",
         [](const QString& p) { damagedDatabase(p, [](QByteArray& bytes) { bytes.truncate(bytes.size() / 2); }); },
         "el archivo está dañado"},
        {"a database's header over a random body",
         [](const QString& p) {
             // Bytes from 100 on are overwritten and the 100-byte database header is kept, so the
             // file still starts as a SQLite database but cannot be read.
             damagedDatabase(p, [](QByteArray& bytes) {
                 for (qsizetype i = 100; i < bytes.size(); ++i)
                     bytes[i] = static_cast<char>((i * 7919) % 251);
             });
         },
         "el archivo está dañado"},
    };
    // A fresh temporary folder for each case, so every snapshot and file name starts clean.
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("stock.db"));
        if (c.make)
            c.make(path);
        // Taken after the file is made and before any route runs. Every route must leave the same
        // bytes and the same list of entries, so no journal, WAL or new empty file may appear.
        const QMap<QString, QByteArray> before = contents(dir.path());

        QStringList routes{embedded(path)};
        // Cases that can go through ODBC are run twice, once on each route, to show both give the
        // same words.
        if (c.throughOdbc)
            routes << QStringLiteral("DRIVER={SQLite3};Database=%1;").arg(path);
        for (const QString& route : routes) {
            db::Connection cn;
            cn.setRequiredTables(required);
            const RuntimeError e = raised([&] { cn.Open(route); });
            EXPECT_EQ(e.number(), db::failure::OpenDatabaseFailed) << c.what << " " << route.toStdString();
            // Only the beginning is compared. For example, with "another program's database" the
            // text must start with the quoted path, then ": no es una base de datos de este
            // sistema (le faltan AUX_ERR)".
            EXPECT_TRUE(e.description().startsWith("No se puede abrir la base de datos \"" + path + "\": " + c.says))
                << c.what << " " << route.toStdString() << ": " << e.description().toStdString();
            EXPECT_EQ(cn.errors().Count(), 1) << c.what << " " << route.toStdString();
            EXPECT_EQ(cn.State(), db::state::Closed) << c.what << " " << route.toStdString();
            // In the "nothing there" case, this also shows that the open did not create the file.
            EXPECT_EQ(contents(dir.path()), before) << c.what << " " << route.toStdString() << ": the file was changed";
        }
    }

    // The system's own database opens on both routes.
    EmbeddedFixture f;
    // The same required-tables check must let the system's own file through on both routes.
    for (const QString& route : {f.connectionString(), QStringLiteral("DRIVER={SQLite3};Database=%1;").arg(f.path)}) {
        db::Connection cn;
        cn.setRequiredTables(required);
        cn.Open(route);
        EXPECT_EQ(cn.State(), db::state::Open) << route.toStdString();
    }
}

namespace {

// Whether this process holds a read lock on the file: SQLite's lock that
// tells other stations the database is in use (from /proc/locks, since a
// process never sees its own locks through fcntl).
bool holdsReadLock(const QString& path)
{
    // A missing file gives false rather than an error, so the assertion that uses it fails.
    struct stat st {};
    if (stat(path.toUtf8().constData(), &st) != 0)
        return false;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return false;
    const QString pid = QString::number(QCoreApplication::applicationPid());
    // A /proc/locks line looks like "1: POSIX ADVISORY READ 1234 08:01:56789 0 EOF". Field 5 ends
    // in ":<inode>", and here the inode alone identifies the file.
    const QString inode = u':' + QString::number(st.st_ino);
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QStringList f = QString::fromLatin1(line).split(u' ', Qt::SkipEmptyParts);
        // Six fields are needed before indexing up to field 5, so short or blank lines are
        // skipped.
        if (f.size() >= 6 && f[1] == u"POSIX" && f[3] == u"READ" && f[4] == pid && f[5].endsWith(inode))
            return true;
    }
    return false;
}

}  // namespace

// A connection that opens the file keeps every lock the program holds on it:
// a lock lost lets another station take the file for unused and reset its
// write-ahead log under this one, and what this one saves then is lost.
TEST(EmbeddedConnection, OpeningTheFileLeavesTheLocksOfTheConnectionsOpenOnIt)
{
    // Sets the baseline: the fixture's own open already holds the read lock.
    EmbeddedFixture f;
    ASSERT_TRUE(holdsReadLock(f.path)) << "the fixture's embedded connection";
    const struct {
        const char* what;
        QString connectionString;
    } cases[] = {
        {"a second embedded connection", f.connectionString()},
        {"a connection through the SQLite ODBC driver", QStringLiteral("DRIVER={SQLite3};Database=%1;").arg(f.path)},
    };
    // Each second connection is checked while it is still open. It is closed when the loop body
    // ends, and the lock must outlast that too.
    for (const auto& c : cases) {
        db::Connection second;
        second.Open(c.connectionString);
        EXPECT_TRUE(holdsReadLock(f.path)) << c.what;
    }
    // With the fixture closed, the only lock left must come from the ODBC connection.
    f.cn.Close();
    db::Connection odbc;
    odbc.Open(QStringLiteral("DRIVER={SQLite3};Database=%1;").arg(f.path));
    EXPECT_TRUE(holdsReadLock(f.path)) << "the ODBC driver's connection alone";
}

// A database this station cannot write, in a folder it cannot write or as a
// file it cannot write, is refused at the opening in one sentence that names
// the file and says what cannot be done, on both routes, and the file is left
// as it was. The program starts as a clerk does: its own process, as a user
// the files' permissions apply to (root may write anywhere).
TEST(EmbeddedConnection, ADatabaseThisStationCannotWriteIsRefusedNamingTheFile)
{
    // A user other than root, used only when the test itself runs as root.
    constexpr uid_t kOtroUsuario = 65534;
    // Root ignores permission bits, so under root the files are handed to another user and the
    // program runs as that user.
    const bool comoRoot = geteuid() == 0;
    const struct {
        const char* what;
        QFileDevice::Permissions folder;
        QFileDevice::Permissions file;
    } cases[] = {
        {"a folder it cannot write", QFileDevice::ReadOwner | QFileDevice::ExeOwner,
         QFileDevice::ReadOwner | QFileDevice::WriteOwner},
        {"a file it cannot write", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner,
         QFileDevice::ReadOwner},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("stock.db"));
        EmbeddedDatabase::create(path, false);
        if (comoRoot) {
            ASSERT_EQ(chown(dir.path().toUtf8().constData(), kOtroUsuario, kOtroUsuario), 0);
            ASSERT_EQ(chown(path.toUtf8().constData(), kOtroUsuario, kOtroUsuario), 0);
        }
        // The file's permissions are set before the folder's. Folder permissions are restored at
        // the end of each case so QTemporaryDir can delete the file.
        QFile::setPermissions(path, c.file);
        QFile::setPermissions(dir.path(), c.folder);
        // If the file cannot be read, the baseline is empty, and the later comparison then also
        // fails.
        const QByteArray before = [&] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        const QStringList filesBefore = QDir(dir.path()).entryList(QDir::Files);

        for (const QString& route : {QStringLiteral("PROVIDER=SQLOLEDB;Server=(sqlite);Database =%1;UId=ana;Pwd=;").arg(path),
                                     QStringLiteral("DRIVER={SQLite3};Database=%1;").arg(path)}) {
            SCOPED_TRACE(std::string(c.what) + " " + route.toStdString());
            // ESTACION_GRABACION is the program started as a station, with the route, "E", "1" and
            // a path in the temporary folder as its arguments.
            const QStringList estacion{QStringLiteral(ESTACION_GRABACION), route, QStringLiteral("E"),
                                       QStringLiteral("1"), dir.filePath(QStringLiteral("abierta"))};
            QProcess p;
            // setpriv switches both real and effective ids and drops supplementary groups, so no
            // inherited group can grant write access.
            if (comoRoot)
                p.start(QStringLiteral("setpriv"), QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                                               QStringLiteral("--clear-groups")} + estacion);
            else
                p.start(estacion.front(), estacion.mid(1));
            // The child gets 60 seconds. A hang fails the assertion instead of blocking the run.
            ASSERT_TRUE(p.waitForFinished(60000));
            const QString shown = QString::fromUtf8(p.readAllStandardOutput());
            // The expected exit code is 200, and the message is read from standard output.
            EXPECT_EQ(p.exitCode(), 200) << "the program goes on without a database: " << shown.toStdString();
            EXPECT_TRUE(shown.contains(QStringLiteral("No se puede abrir la base de datos \"%1\": este puesto no tiene "
                                                      "permiso para escribir en el archivo o en su carpeta")
                                           .arg(path)))
                << shown.toStdString();
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), before) << "the file was changed";
            // Only the embedded route is checked for leftover files in the folder.
            if (route.contains(QLatin1String("(sqlite)"))) {
                EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), filesBefore);
            }
        }
        // Gives write access back to the folder so QTemporaryDir can remove it and stock.db.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

// While another connection holds an open write transaction, BeginTrans must give up after a short
// wait. The thrown error explains this in Spanish, and the collection keeps SQLite's own text.
TEST(EmbeddedConnection, AnotherStationsLockFailsAfterAShortWaitInTheOperatorsWords)
{
    EmbeddedFixture f;
    db::Connection other;
    other.Open(f.connectionString());
    // The insert inside the open transaction is what makes the other connection hold the write
    // lock.
    other.BeginTrans();
    other.Execute(QStringLiteral("INSERT INTO ta_usuarios (nombre) VALUES ('otro')"));

    // The server's command time-out does not become the station's wait.
    f.cn.setCommandTimeout(360);
    // With a 360-second time-out becoming the wait, this call would block for six minutes.
    const RuntimeError e = raised([&] { f.cn.BeginTrans(); });
    EXPECT_EQ(e.number(), db::serverError::Locked);
    EXPECT_TRUE(e.description().startsWith("La base de datos está ocupada")) << e.description().toStdString();
    ASSERT_EQ(f.cn.errors().Count(), 1);
    EXPECT_EQ(f.cn.errors().Item(0).Description, "database is locked") << "the database's own words are kept";

    // Once the other connection rolls back, the same connection must be able to begin again, so
    // the failure left no state behind.
    other.RollbackTrans();
    f.cn.BeginTrans();
    f.cn.RollbackTrans();
}

// explanation gives a Spanish sentence for failures an operator can act on, and an empty string
// for the rest.
TEST(NativeErrors, TheCommonFailuresAreExplainedToTheOperator)
{
    // The SQLite cases pass raw result codes. "disk I/O" uses an extended code, with the subcode
    // shifted into the second byte: 10 | (3 << 8) = 778.
    struct Case {
        const char* what;
        db::Error error;
        const char* explanation;  // its beginning; "" when there is none
    } cases[] = {
        {"locked", db::sqliteError(5, "database is locked"), "La base de datos está ocupada"},
        {"locked table", db::sqliteError(6, "database table is locked"), "La base de datos está ocupada"},
        {"read only", db::sqliteError(8, "attempt to write a readonly database"), "No se puede grabar: la base de datos es de solo lectura"},
        {"disk I/O", db::sqliteError(10 | (3 << 8), "disk I/O error"), "Falló la lectura o la escritura en el disco"},
        {"disk full", db::sqliteError(13, "database or disk is full"), "No se puede grabar: no queda espacio"},
        {"not a database", db::sqliteError(26, "file is not a database"), "El archivo de la base de datos está dañado"},
        {"damaged", db::sqliteError(11, "database disk image is malformed"), "El archivo de la base de datos está dañado"},
        {"SQL Server unreachable",
         {20009, "[FreeTDS][SQL Server]Unable to connect: Adaptive Server is unavailable or does not exist", "08001", 20009, "ODBC"},
         "No se puede conectar con el servidor"},
        {"link lost", {0, "Communication link failure", "08S01", 0, "ODBC"}, "No se puede conectar con el servidor"},
        {"login", {18456, "Login failed for user 'ana'.", "28000", 18456, "ODBC"}, "El servidor de base de datos rechazó"},
        {"SQL Server lock time-out", {1222, "Lock request time out period exceeded.", "HY000", 1222, "ODBC"},
         "La base de datos está ocupada"},
        {"chosen to give way", {1205, "Transaction (Process ID 57) was deadlocked on lock resources", "40001", 1205, "ODBC"},
         "Otro puesto grababa lo mismo"},
        {"query time-out", {0, "Query timeout expired", "HYT00", 0, "ODBC"}, "El servidor de base de datos no respondió"},
        {"duplicate key: for the staff", db::sqliteError(1555, "UNIQUE constraint failed: t.id"), ""},
        {"the layer's own, already in Spanish",
         db::layerError(db::failure::OpenDatabaseFailed, "08004", "No se puede abrir la base de datos \"x\""), ""},
    };
    for (const Case& c : cases) {
        const QString text = db::explanation(c.error);
        // An empty expected text means explanation must return exactly "", not merely text that
        // starts with nothing.
        if (*c.explanation)
            EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.explanation))) << c.what << ": " << text.toStdString();
        else
            EXPECT_EQ(text, "") << c.what;
    }
}

// Each failure must carry the same number in the thrown error, in Number and in NativeError,
// together with the listed SQLState.
TEST(EmbeddedConnection, MapsFailuresToTheNumbersTheProceduresTest)
{
    // 'ANA' with a different UNegocio still counts as a duplicate of the seeded 'ana'.
    EmbeddedFixture f(QString::fromUtf8(kKeys));
    struct Case {
        const char* what;
        const char* sql;
        long number;
        const char* sqlState;
    } cases[] = {
        {"duplicate key", "INSERT INTO ta_usuarios (nombre, UNegocio) VALUES ('ANA', '   2')", 2627, "23000"},
        {"unknown column", "UPDATE ta_usuarios SET NoExiste = 1", 207, "42S22"},
        {"unknown column in an insert", "INSERT INTO ta_usuarios (nombre, NoExiste) VALUES ('x', 1)", 207, "42S22"},
        {"unknown table", "DELETE FROM NoExiste", 208, "42S02"},
        {"a null where none is allowed", "INSERT INTO ta_usuarios (nombre) VALUES (NULL)", 515, "23000"},
        {"broken syntax", "UPDATE ta_usuarios SET", 102, "42000"},
    };
    // Each case runs on the same connection and expects a count of 1, so each failing Execute
    // replaces the previous case's entry rather than adding to it.
    for (const Case& c : cases) {
        const RuntimeError e = raised([&] { f.cn.Execute(QString::fromUtf8(c.sql)); });
        EXPECT_EQ(e.number(), c.number) << c.what;
        ASSERT_EQ(f.cn.errors().Count(), 1) << c.what;
        const db::Error& err = f.cn.errors().Item(0);
        EXPECT_EQ(err.Number, c.number) << c.what;
        EXPECT_EQ(err.NativeError, c.number) << c.what;
        EXPECT_EQ(err.SQLState, QString::fromLatin1(c.sqlState)) << c.what;
        EXPECT_FALSE(err.Description.isEmpty()) << c.what;
    }
}

TEST(EmbeddedConnection, ASuccessfulStatementLeavesTheLastErrorsForTheCallerToRead)
{
    EmbeddedFixture f(QString::fromUtf8(kKeys));
    // This insert duplicates the seeded 'ana' and leaves error 2627 in the collection.
    raised([&] { f.cn.Execute(QStringLiteral("INSERT INTO ta_usuarios (nombre) VALUES ('ana')")); });
    long affected = 0;
    // The update succeeds and reports one row changed, but it does not clear the earlier error.
    f.cn.Execute(QStringLiteral("UPDATE ta_usuarios SET UNegocio = '   2'"), &affected);
    EXPECT_EQ(affected, 1);
    ASSERT_EQ(f.cn.errors().Count(), 1);
    EXPECT_EQ(f.cn.errors().Item(0).Number, 2627);
    // The caller clears the errors explicitly. A successful statement never does.
    f.cn.errors().Clear();
    EXPECT_EQ(f.cn.errors().Count(), 0);
}

TEST(EmbeddedConnection, RunsATransactionBatchAndItsSeparateCommitOrRollback)
{
    // The batch a saved line sends: BEGIN, statements joined by carriage
    // returns; COMMIT or ROLLBACK follows as a statement of its own.
    const QString batch = QStringLiteral(
        "BEGIN TRANSACTION \r\r\r INSERT INTO ta_usuarios (nombre, UNegocio) Values('juan','   1')\r"
        " INSERT INTO ta_usuarios (nombre, UNegocio) Values('%1','   1')\r");
    {
        EmbeddedFixture f(QString::fromUtf8(kKeys));
        long affected = 0;
        // affected sums the rows over the batch's statements: two inserts give 2.
        f.cn.Execute(batch.arg(QStringLiteral("pedro")), &affected);
        EXPECT_EQ(affected, 2);
        f.cn.Execute(QStringLiteral("COMMIT TRANSACTION"));
        // Three rows: the seeded 'ana' plus 'juan' and 'pedro'.
        EXPECT_EQ(f.count(QStringLiteral("SELECT * FROM ta_usuarios")), 3);
    }
    {
        // The second row repeats a key: the batch stops there, the caller
        // reads the error and rolls the first row back.
        EmbeddedFixture f(QString::fromUtf8(kKeys));
        // 'juan' is inserted, then 'ANA' fails as a duplicate. The transaction the batch began
        // stays open for the caller.
        raised([&] { f.cn.Execute(batch.arg(QStringLiteral("ANA"))); });
        EXPECT_EQ(f.cn.errors().Item(0).NativeError, 2627);
        // Rolls back the open transaction, so 'juan' goes and only the seeded row is left.
        f.cn.Execute(QStringLiteral("ROLLBACK TRANSACTION"));
        EXPECT_EQ(f.count(QStringLiteral("SELECT * FROM ta_usuarios")), 1);
    }
}

TEST(EmbeddedConnection, NestsTransactionsAsSqlServerCountsThem)
{
    EmbeddedFixture f;
    // Level 1. The batch's BEGIN raises it to 2, and its COMMIT only brings it back to 1.
    f.cn.BeginTrans();
    f.cn.Execute(QStringLiteral("BEGIN TRANSACTION\rINSERT INTO ta_usuarios (nombre) VALUES ('a')\rCOMMIT TRANSACTION"));
    // Rolling back at level 1 undoes everything, including the row the inner COMMIT "committed".
    f.cn.RollbackTrans();
    EXPECT_EQ(f.count(QStringLiteral("SELECT * FROM ta_usuarios")), 0) << "the inner commit commits nothing";

    // With no level open, a ROLLBACK statement and CommitTrans fail with different numbers.
    const RuntimeError e = raised([&] { f.cn.Execute(QStringLiteral("ROLLBACK TRANSACTION")); });
    EXPECT_EQ(e.number(), db::failure::NoTransactionToRollBack);
    EXPECT_EQ(raised([&] { f.cn.CommitTrans(); }).number(), db::failure::NoTransaction);

    f.cn.BeginTrans();
    f.cn.Execute(QStringLiteral("INSERT INTO ta_usuarios (nombre) VALUES ('b')"));
    f.cn.CommitTrans();
    EXPECT_EQ(f.count(QStringLiteral("SELECT * FROM ta_usuarios")), 1);
}

// A savepoint undoes what followed it and leaves the transaction open at
// its level: the outer work stays and commits. Outside a transaction it is
// refused, as SQL Server refuses it, instead of opening one nobody counts.
TEST(EmbeddedConnection, ASavepointUndoesItsOwnPartOfTheTransaction)
{
    EmbeddedFixture f;
    // A savepoint with no open transaction is refused and opens nothing.
    const RuntimeError fuera = raised([&] { f.cn.Execute(QStringLiteral("SAVE TRANSACTION p")); });
    EXPECT_EQ(fuera.number(), db::failure::NoTransactionForSavepoint);

    f.cn.BeginTrans();
    f.cn.Execute(QStringLiteral("INSERT INTO ta_usuarios (nombre) VALUES ('suya')"));
    // Raises the level to 2, sets savepoint p, then inserts 'mia' after it.
    f.cn.Execute(QStringLiteral("BEGIN TRANSACTION\rSAVE TRANSACTION p\rINSERT INTO ta_usuarios (nombre) VALUES ('mia')"));
    // Rolling back to p undoes only 'mia' and keeps level 2. The COMMIT then returns to level 1
    // without committing.
    f.cn.Execute(QStringLiteral("ROLLBACK TRANSACTION p\rCOMMIT TRANSACTION"));
    // The count runs on the same connection, so it sees the uncommitted 'suya'.
    EXPECT_EQ(f.count(QStringLiteral("SELECT * FROM ta_usuarios")), 1) << "the outer row stays, the inner one is gone";
    f.cn.CommitTrans();
    EXPECT_EQ(f.count(QStringLiteral("SELECT * FROM ta_usuarios WHERE nombre = 'suya'")), 1);
    // The second CommitTrans fails, which shows the batch's BEGIN and COMMIT left no extra level.
    EXPECT_EQ(raised([&] { f.cn.CommitTrans(); }).number(), db::failure::NoTransaction) << "no level left over";
}

TEST(EmbeddedConnection, RunsTheStatementAfterIfExistsOnlyWhenTheConditionHolds)
{
    EmbeddedFixture f(QString::fromUtf8(kKeys));
    const QString guarded = QStringLiteral(
        "if exists(select * from ta_usuarios where nombre='%1' and NombreCompleto is null)  "
        "UPDATE ta_usuarios set NombreCompleto='Ana' where nombre='ana'");
    // No row has the name 'nadie', so the UPDATE after the condition must not run.
    f.cn.Execute(guarded.arg(QStringLiteral("nadie")));
    EXPECT_EQ(f.count(QStringLiteral("SELECT * FROM ta_usuarios WHERE NombreCompleto IS NULL")), 1);
    // 'ANA' matches the seeded 'ana', so the condition holds and the update fills NombreCompleto.
    f.cn.Execute(guarded.arg(QStringLiteral("ANA")));
    EXPECT_EQ(f.count(QStringLiteral("SELECT * FROM ta_usuarios WHERE NombreCompleto IS NULL")), 0);
}

TEST(EmbeddedConnection, RefusesWorkWhileClosed)
{
    db::Connection cn;
    // A closed connection refuses Execute, and a Recordset opened on it fails with a different
    // number.
    EXPECT_EQ(raised([&] { cn.Execute(QStringLiteral("SELECT 1")); }).number(), db::failure::ObjectClosed);
    db::Recordset rs;
    EXPECT_EQ(raised([&] { rs.Open(QStringLiteral("SELECT 1"), cn); }).number(), db::failure::ConnectionUnusable);
    // Both refusals come from the layer itself, so neither adds to the connection's error
    // collection.
    EXPECT_EQ(cn.errors().Count(), 0) << "not an error of the database";
}

TEST(EmbeddedConnection, ListsTablesAndColumns)
{
    EmbeddedFixture f;
    auto tables = f.cn.OpenSchema(db::schema::Tables);
    QStringList names;
    for (; !tables->Eof(); tables->MoveNext())
        names << tables->value(QStringLiteral("TABLE_NAME")).toString();
    EXPECT_TRUE(names.contains(QStringLiteral("AUX_ERR")));
    EXPECT_TRUE(names.contains(QStringLiteral("TA_CONFIGURACION")));
    // SQLite's internal table is left out of the table list.
    EXPECT_FALSE(names.contains(QStringLiteral("sqlite_sequence")));

    // Restrictions are given in the order catalog, schema, table, column. The lowercase table name
    // still matches, and TABLE_NAME comes back as stored, in uppercase.
    auto columns = f.cn.OpenSchema(db::schema::Columns, {f.path, QVariant(), QStringLiteral("ta_configuracion"), QVariant()});
    QStringList cols;
    for (; !columns->Eof(); columns->MoveNext()) {
        EXPECT_EQ(columns->value(QStringLiteral("TABLE_NAME")).toString(), QStringLiteral("TA_CONFIGURACION"));
        cols << columns->value(QStringLiteral("COLUMN_NAME")).toString();
    }
    EXPECT_EQ(cols, (QStringList{QStringLiteral("CLAVE"), QStringLiteral("VALOR")}));

    // A column restriction narrows the result to the single column of AUX_ERR named sql.
    auto one = f.cn.OpenSchema(db::schema::Columns, {QVariant(), QVariant(), QStringLiteral("AUX_ERR"), QStringLiteral("sql")});
    EXPECT_EQ(one->RecordCount(), 1);
    EXPECT_EQ(one->value(QStringLiteral("DATA_TYPE")).toInt(), db::type::LongVarChar);
}

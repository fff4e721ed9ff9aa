// A database file made by an earlier version of the program is brought up to
// date as it is opened, once, with its rows kept; one that cannot be is
// refused and left as it was.
#include "ContenidoArchivo.h"
#include "DbFixture.h"
#include "DiscoLleno.h"

#include "platform/RuntimeError.h"
#include "platform/Value.h"
#include "tests/support/MovimientosGenerados.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/VersionesAnteriores.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QThread>
#include <QFile>
#include <sqlite3.h>
#include <csignal>
#include <functional>
#include <iostream>
#include <random>
#include <utility>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What a file holds, read straight through SQLite.
QString scalar(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    QString value = QStringLiteral("(error)");
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
        const int rc = sqlite3_step(st);
        value = rc == SQLITE_ROW ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))
                                 : QString();
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return value;
}

// A file of the schema as this program makes it, marked as made by version
// `version`, with one user.
QString fileOfVersion(const QTemporaryDir& dir, int version)
{
    const QString path = dir.filePath(QStringLiteral("antigua.db"));
    EmbeddedDatabase::create(path, false);
    EmbeddedDatabase::execute(path, QStringLiteral("INSERT INTO ta_usuarios (nombre) VALUES ('ana');\n"
                                                   "PRAGMA user_version = %1;")
                                        .arg(version));
    return path;
}

QByteArray sha256(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
}

QString embedded(const QString& path)
{
    return QStringLiteral("PROVIDER=SQLOLEDB;Server=(sqlite);Database =%1;UId=ana;Pwd=;").arg(path);
}

void openWith(db::Connection& cn, const QString& connectionString, const QStringList& steps)
{
    cn.setRequiredTables({QStringLiteral("ta_usuarios")});
    cn.setSchemaUpgrade([steps](db::ConnectionBackend& backend, const QString& name) {
        EmbeddedDatabase::bringUpToDate(backend, name, steps);
    });
    cn.Open(connectionString);
}

// Copies the users into a table of their own: run twice, it would fail.
const QStringList kSteps = {
    QStringLiteral("CREATE TABLE usuarios_copia (nombre text);"),
    QStringLiteral("INSERT INTO usuarios_copia SELECT nombre FROM ta_usuarios;"),
};

}  // namespace

TEST(SchemaUpgrade, AFileTheProgramMakesIsOfItsOwnVersion)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nueva.db"));
    EmbeddedDatabase::create(path, true);
    EXPECT_EQ(scalar(path, "PRAGMA user_version"), QString::number(EmbeddedDatabase::schemaVersion()));
}

// On both routes to the file, each step runs once, in order, and the rows
// stored before are carried over.
TEST(SchemaUpgrade, AnOlderFileIsBroughtUpToDateOnceWithItsRows)
{
    for (const bool odbc : {false, true}) {
        SCOPED_TRACE(odbc ? "ODBC" : "embedded");
        QTemporaryDir dir;
        const QString path = fileOfVersion(dir, 0);
        const QString cs = odbc ? QStringLiteral("DRIVER={SQLite3};Database=%1;").arg(path) : embedded(path);
        for (int vez = 0; vez < 2; ++vez) {
            db::Connection cn;
            openWith(cn, cs, kSteps);
            db::Recordset rs;
            rs.Open(QStringLiteral("SELECT nombre FROM usuarios_copia"), cn);
            EXPECT_EQ(rs.RecordCount(), 1);
            EXPECT_EQ(lang::text(rs.value(0)), QStringLiteral("ana"));
        }
        EXPECT_EQ(scalar(path, "PRAGMA user_version"), QStringLiteral("2"));
    }
}

TEST(SchemaUpgrade, AFileOfThisVersionIsLeftAlone)
{
    QTemporaryDir dir;
    const QString path = fileOfVersion(dir, 2);
    db::Connection cn;
    openWith(cn, embedded(path), kSteps);
    EXPECT_EQ(scalar(path, "SELECT COUNT(*) FROM sqlite_master WHERE name = 'usuarios_copia'"), QStringLiteral("0"));
    EXPECT_EQ(scalar(path, "PRAGMA user_version"), QStringLiteral("2"));
}

// A file a later version of the program made may hold tables and triggers
// this one would not keep: it is refused on both routes, untouched.
TEST(SchemaUpgrade, AFileOfALaterVersionIsRefusedUntouched)
{
    for (const bool odbc : {false, true}) {
        SCOPED_TRACE(odbc ? "ODBC" : "embedded");
        QTemporaryDir dir;
        const QString path = fileOfVersion(dir, 7);
        const QByteArray before = sha256(path);
        db::Connection cn;
        try {
            openWith(cn, odbc ? QStringLiteral("DRIVER={SQLite3};Database=%1;").arg(path) : embedded(path), kSteps);
            ADD_FAILURE() << "opened";
        } catch (const RuntimeError& e) {
            for (const QString& part : {path, QStringLiteral("fue creada por una versión más nueva del programa"),
                                        QStringLiteral("No se modificó")})
                EXPECT_TRUE(e.description().contains(part)) << e.description().toStdString();
        }
        EXPECT_EQ(cn.State(), db::state::Closed);
        EXPECT_EQ(sha256(path), before);
    }
}

// A step the file refuses undoes every step before it: the file is refused,
// named, and stays as the earlier version left it.
TEST(SchemaUpgrade, AFileThatCannotBeBroughtUpToDateIsRefusedUntouched)
{
    QTemporaryDir dir;
    const QString path = fileOfVersion(dir, 0);
    db::Connection cn;
    try {
        openWith(cn, embedded(path), {kSteps.at(0), QStringLiteral("INSERT INTO no_existe VALUES (1);")});
        ADD_FAILURE() << "opened";
    } catch (const RuntimeError& e) {
        EXPECT_TRUE(e.description().contains(path)) << e.description().toStdString();
        EXPECT_TRUE(e.description().contains(
            QStringLiteral("fue creada por una versión anterior del programa y no se pudo poner al día")))
            << e.description().toStdString();
        EXPECT_TRUE(e.description().contains(QStringLiteral("No se modificó"))) << e.description().toStdString();
    }
    EXPECT_EQ(cn.State(), db::state::Closed);
    EXPECT_EQ(scalar(path, "SELECT COUNT(*) FROM sqlite_master WHERE name = 'usuarios_copia'"), QStringLiteral("0"));
    EXPECT_EQ(scalar(path, "PRAGMA user_version"), QStringLiteral("0"));
}

// Run as a user who may read the file and its folder but write neither (root
// writes anything: the station then drops to "nobody").
TEST(SchemaUpgrade, AnOlderFileThisStationCannotWriteIsRefusedUntouched)
{
    QTemporaryDir dir;
    const QString path = fileOfVersion(dir, 0);
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const auto exec = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    QFile::setPermissions(path, readOnly);
    QFile::setPermissions(dir.path(), readOnly | exec);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(4);
        if (access(path.toUtf8().constData(), W_OK) == 0)
            _exit(5);
        int code = 1;
        try {
            db::Connection cn;
            openWith(cn, embedded(path), kSteps);
        } catch (const RuntimeError& e) {
            code = e.description().contains(path) && e.description().contains(QStringLiteral("escribir")) &&
                           e.description().contains(QStringLiteral("No se modificó"))
                       ? 0
                       : 2;
        }
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: opened, 2: another message, 4: no user to drop to, 5: still writable";
    EXPECT_EQ(scalar(path, "PRAGMA user_version"), QStringLiteral("0"));
    EXPECT_EQ(scalar(path, "SELECT COUNT(*) FROM sqlite_master WHERE name = 'usuarios_copia'"), QStringLiteral("0"));
}

// Stations opening the same older file at the same moment: the first brings
// it up to date while the others wait, and they find it done.
TEST(SchemaUpgrade, StationsOpeningAnOlderFileAtOnceRunEachStepOnce)
{
    QTemporaryDir dir;
    const QString path = fileOfVersion(dir, 0);
    // A step long enough for the others to arrive while it runs.
    const QStringList steps = {kSteps.at(0) + kSteps.at(1) +
                               QStringLiteral("CREATE TABLE relleno AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                              "SELECT i + 1 FROM n WHERE i < 300000) SELECT i FROM n;")};
    constexpr int kStations = 6;
    std::vector<pid_t> children;
    for (int i = 0; i < kStations; ++i) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int code = 1;
            try {
                db::Connection cn;
                openWith(cn, embedded(path), steps);
                db::Recordset rs;
                rs.Open(QStringLiteral("SELECT COUNT(*) FROM usuarios_copia"), cn);
                code = lang::text(rs.value(0)) == QLatin1String("1") ? 0 : 2;
            } catch (...) {
                code = 3;
            }
            _exit(code);
        }
        children.push_back(pid);
    }
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    EXPECT_EQ(scalar(path, "SELECT COUNT(*) FROM usuarios_copia"), QStringLiteral("1"));
    EXPECT_EQ(scalar(path, "PRAGMA user_version"), QStringLiteral("1"));
}

namespace {

using contenido_archivo::filas;

// Opens the file as the program does, which brings it up to date.
void openAsTheProgramDoes(const QString& path)
{
    db::Connection cn;
    cn.setSchemaUpgrade([](db::ConnectionBackend& backend, const QString& name) {
        EmbeddedDatabase::bringUpToDate(backend, name);
    });
    cn.Open(embedded(path));
}

}  // namespace

// The demo file of the version before the schema was numbered, opened by
// this program: it gets the schema a new file gets, and every table and view
// shows the rows it showed before.
TEST(SchemaUpgrade, AnEarlierDemoFileGetsTheNewSchemaAndShowsWhatItShowed)
{
    QTemporaryDir dir;
    const QString before = dir.filePath(QStringLiteral("antes.db"));
    const QString after = dir.filePath(QStringLiteral("despues.db"));
    const QString fresh = dir.filePath(QStringLiteral("nueva.db"));
    ASSERT_TRUE(versiones_anteriores::archivo(before, 0, true));
    ASSERT_TRUE(QFile::copy(before, after));
    openAsTheProgramDoes(after);
    EmbeddedDatabase::create(fresh, true);

    EXPECT_TRUE(contenido_archivo::mismasFilas(contenido_archivo::esquema(after), contenido_archivo::esquema(fresh)));
    EXPECT_EQ(scalar(after, "PRAGMA user_version"), QString::number(EmbeddedDatabase::schemaVersion()));
    // The toolkit's stock balances change on purpose: the earlier file's rows
    // become opening balances and the movements it holds in V_MV_STOCK now
    // count, as in a new file. They are checked apart below.
    const QStringList balances = {QStringLiteral("STK_SALDOS_UNIDADES"), QStringLiteral("STK_SERIES_Y_LOTES")};
    const auto all = [&](const QString& object, const QString& columnsOf) {
        return QStringLiteral("SELECT * FROM \"%1\" ORDER BY %2")
            .arg(object, filas(before, QStringLiteral("SELECT group_concat(cid + 1) FROM pragma_table_info('%1')")
                                            .arg(columnsOf))
                             .value(0));
    };
    for (const QString& object :
         filas(before, QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view') "
                                       "AND name NOT LIKE 'sqlite_%' ORDER BY name"))) {
        if (balances.contains(object))
            continue;
        EXPECT_EQ(filas(after, all(object, object)), filas(before, all(object, object))) << object.toStdString();
    }

    // Every row the earlier tables held is an opening balance now, as it was.
    for (const QString& object : balances)
        EXPECT_EQ(filas(after, all(object + QStringLiteral("_INICIALES"), object)), filas(before, all(object, object)))
            << object.toStdString();
    // The balances are those openings plus the demo's one movement: the
    // receipt of 120 screws without lot in the central depot (10 boxes of
    // twelve).
    QStringList porUnidad = filas(before, all(balances.at(0), balances.at(0)));
    porUnidad.replace(porUnidad.indexOf(QStringLiteral("                   ART001|  CJ|   1|15")),
                      QStringLiteral("                   ART001|  CJ|   1|25"));
    porUnidad.replace(porUnidad.indexOf(QStringLiteral("                   ART001|  UN|   1|180")),
                      QStringLiteral("                   ART001|  UN|   1|300"));
    EXPECT_EQ(filas(after, all(balances.at(0), balances.at(0))), porUnidad);
    const QStringList porLote = QStringList{QStringLiteral("                   ART001|   1|NULL|NULL|NULL|120")}
                              + filas(before, all(balances.at(1), balances.at(1)));
    EXPECT_EQ(filas(after, all(balances.at(1), balances.at(1))), porLote);
}

namespace {

// Movements in the spellings the server takes for one code (case, trailing
// blanks, a lot missing or empty), opening balances, and a position's unit
// and an article's equivalences that convert its balances; some annulled,
// some of other kinds.
const char* kMovimientosVariados = R"(
    INSERT INTO MA_POSICIONES (IdDeposito, IdPosicion, IdUnidad, HABILITADO, CAPACIDAD) VALUES
        ('   1', 'Z1', '  CJ', 1, 10), ('   1', 'Z2', '  UN', 1, 10);
    INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) VALUES ('                     ZA1', '  CJ', '  UN', 12);
    INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD) VALUES ('                     ZA1', 'CLAVO', '  UN');
    INSERT INTO V_MV_STOCK_DRAVELO (FECHA, TC, SUCURSAL, NUMERO, LETRA, IDARTICULO, IDUNIDADBASE, CANTIDAD, NROLOTE,
                                    IDDEPOSITO, IDPOSICION, USUARIO, ANULADO) VALUES
        ('2024-12-01', 'IR', '0001', '00000900', 'X', '                     za1', '  un', 10.5, 'q1', '   1', NULL, 'x', 0),
        ('2024-12-01', 'ir ', '0001', '00000900', 'X', '                     ZA1 ', '  UN', 4, 'Q1 ', '   1 ', NULL, 'x', 0),
        ('2024-12-01', 'IR', '0001', '00000900', 'X', '                     ZA1', '  UN', 7, NULL, '   1', NULL, 'x', 0),
        ('2024-12-01', 'IR', '0001', '00000900', 'X', '                     ZA1', '  UN', 2, '', '   1', NULL, 'x', 0),
        ('2024-12-01', 'IR', '0001', '00000901', 'X', '                     ZA1', '  UN', 99, 'Q1', '   1', NULL, 'x', 1),
        ('2024-12-02', 'TRP', '0001', '00000900', 'X', '                     ZA1', '  UN', -6, 'Q1', '   1', NULL, 'x', 0),
        ('2024-12-02', 'TRP', '0001', '00000900', 'X', '                     ZA1', '  UN', 5.25, 'q1', '   1', 'z1', 'x', 0),
        ('2024-12-02', 'trp', '0001', '00000900', 'X', '                     ZA1', '  UN', 0.75, 'Q1', '   1', 'Z1 ', 'x', 0),
        ('2024-12-02', 'TRP', '0001', '00000900', 'X', '                     ZA1', '  UN', 3, NULL, '   1', 'Z2', 'x', 0),
        ('2024-12-02', 'TRP', '0001', '00000900', 'X', '                     ZA1', '  UN', 1, NULL, '   1', 'Z9', 'x', 0),
        ('2024-12-02', 'RM', '0001', '00000900', 'X', '                     ZA1', '  UN', 50, NULL, '   1', NULL, 'x', 0);
    INSERT INTO AC_SALDOSLAYOUT (IdDeposito, IdPosicion, IdArticulo, NroLote, IdUnidadBase, Saldo, SaldoPosicion) VALUES
        ('   1', 'Z2 ', '                     ZA1', 'Q1', '  UN', 6, 6), ('   1', 'Z2', '                     ZA1', 'Q1', '  UN', 6, 6);
)";

}  // namespace

// An earlier file whose lines without position and balances were views over
// the movements gets them kept from its stored rows: they show what the
// views showed, as do its lines per receiving voucher, and the file holds
// what a new file holds after the same rows were written to it one by one.
TEST(SchemaUpgrade, AnEarlierFileKeepsTheBalancesItsStoredMovementsGive)
{
    QTemporaryDir dir;
    const QString before = dir.filePath(QStringLiteral("antes.db"));
    const QString after = dir.filePath(QStringLiteral("despues.db"));
    const QString fresh = dir.filePath(QStringLiteral("nueva.db"));
    ASSERT_TRUE(versiones_anteriores::archivo(before, 0, true));
    EmbeddedDatabase::execute(before, QString::fromLatin1(kMovimientosVariados));
    ASSERT_TRUE(QFile::copy(before, after));
    openAsTheProgramDoes(after);
    EmbeddedDatabase::create(fresh, true);
    EmbeddedDatabase::execute(fresh, QString::fromLatin1(kMovimientosVariados));

    const QString lineas = QStringLiteral("SELECT * FROM Stk_Dravelo_Sin_Asignar ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11");
    EXPECT_EQ(filas(after, lineas), filas(before, lineas));
    EXPECT_EQ(filas(after, lineas), filas(fresh, lineas));
    const QString porRecepcion = QStringLiteral("SELECT * FROM Stk_Dravelo_Sin_asignar_ir ORDER BY id");
    EXPECT_EQ(filas(after, porRecepcion), filas(before, porRecepcion));
    const QString saldos = QStringLiteral("SELECT * FROM AC_SALDOSLAYOUT ORDER BY 1, 2, 3, 4, 5, 6, 7");
    // The depot's rows take "q1" and "Q1" as one lot now: 10.5 + 4 - 6, where
    // the view showed the 10.5 of "q1" and left out the -2 of "Q1".
    QStringList antes = filas(before, saldos);
    const qsizetype q1 = antes.indexOf(QStringLiteral("   1|NULL|                     za1|q1|  un|10.5|NULL"));
    ASSERT_GE(q1, 0) << antes.join(u'\n').toStdString();
    antes.replace(q1, QStringLiteral("   1|NULL|                     za1|q1|  un|8.5|NULL"));
    EXPECT_EQ(filas(after, saldos), antes);
    EXPECT_EQ(filas(after, saldos), filas(fresh, saldos));
    const QString guardados = QStringLiteral("SELECT Tipo, IdDeposito, IdPosicion, IdArticulo, Descripcion, NroLote, "
                                             "IdUnidadBase, Saldo, SaldoPosicion, id, Filas, Suma, Sumados, Factor "
                                             "FROM AC_SALDOSDRAVELO ORDER BY 1, 2, 3, 4, 6, 7, 8, 9");
    EXPECT_EQ(filas(after, guardados), filas(fresh, guardados));
    EXPECT_TRUE(contenido_archivo::mismasFilas(contenido_archivo::esquema(after), contenido_archivo::esquema(fresh)));
}

namespace {

// The message an opening refused with.
QString refusal(const QString& connectionString, const QStringList& steps)
{
    db::Connection cn;
    try {
        openWith(cn, connectionString, steps);
    } catch (const RuntimeError& e) {
        EXPECT_EQ(cn.State(), db::state::Closed);
        return e.description();
    }
    return QStringLiteral("(opened)");
}

}  // namespace

// The edges of a file: a full disk (during an upgrade, and at the opening
// itself, where not a byte is free), a file cut short, another program's
// file. Each refusal names the file and the cause in the operator's words,
// never in the engine's, and leaves the file as it was.
TEST(SchemaUpgrade, AFileRefusedAtItsEdgesIsNamedWithTheCauseInWords)
{
    struct Case {
        const char* name;
        int version;                  // of the file; -1: another program's file
        qint64 cutTo;                 // bytes left of the file; 0: whole
        int fullDisk;                 // 0: not full, 1: full for the files, 2: for the shared memory too
        const char* expected;
    };
    const Case cases[] = {
        {"an older file on a full disk", 0, 0, 1, "fue creada por una versión anterior del programa y no se pudo poner al día (no queda espacio en el disco"},
        {"a current file on a disk with no byte free", 2, 0, 2, "no queda espacio libre en el disco donde está el archivo"},
        {"an older file on a disk with no byte free", 0, 0, 2, "no queda espacio libre en el disco donde está el archivo"},
        {"a file cut to half", 2, -2, 0, "el archivo está dañado"},
        {"a file cut inside its header", 2, 50, 0, "el archivo está dañado"},
        {"another program's file", -1, 0, 0, "el archivo no es una base de datos de este sistema"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        QString path;
        if (c.version < 0) {
            path = dir.filePath(QStringLiteral("notas.txt"));
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(8192, 'x'));
        } else {
            path = fileOfVersion(dir, c.version);
            if (c.cutTo != 0) {
                QFile f(path);
                ASSERT_TRUE(f.resize(c.cutTo > 0 ? c.cutTo : f.size() / -c.cutTo));
            }
        }
        const QByteArray before = sha256(path);
        QString message;
        {
            DiscoLleno disco(c.fullDisk == 2);
            if (c.fullDisk)
                disco.lleno();
            message = refusal(embedded(path), kSteps);
        }
        EXPECT_TRUE(message.contains(path)) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.expected))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("No se modificó"))) << message.toStdString();
        for (const char* english : {"database", "disk", "malformed", "full"})
            EXPECT_FALSE(message.contains(QLatin1String(english), Qt::CaseInsensitive)) << message.toStdString();
        EXPECT_EQ(sha256(path), before);
    }
}

namespace {

// What an upgrade told the operator, in order.
struct Recorder : EmbeddedDatabase::Observer {
    QStringList told;
    std::function<void()> onWait;
    void waiting(const QString& name) override
    {
        if (told.isEmpty() || !told.last().startsWith(QStringLiteral("waiting")))
            told << QStringLiteral("waiting %1").arg(name);
        if (onWait)
            std::exchange(onWait, nullptr)();
    }
    void progress(const QString& name, int percent) override { told << QStringLiteral("%1 %2").arg(name).arg(percent); }
    void finished() override { told << QStringLiteral("finished"); }
};

void openObserved(const QString& path, const QStringList& steps, Recorder& recorder)
{
    db::Connection cn;
    cn.setSchemaUpgrade([&](db::ConnectionBackend& backend, const QString& name) {
        EmbeddedDatabase::bringUpToDate(backend, name, steps, &recorder);
    });
    cn.Open(embedded(path));
}

}  // namespace

// The operator is told from the start that the file is being brought up to
// date, and how far it got, until it is done; a station that finds another
// one holding the file's write lock says that it waits for it, and opens the
// file once the other one is done, without running the steps again.
TEST(SchemaUpgrade, TheOperatorIsToldOfTheUpgradeAndOfTheWaitForAnotherStation)
{
    QTemporaryDir dir;
    const QString path = fileOfVersion(dir, 0);
    const QStringList steps = {kSteps.at(0) + kSteps.at(1) +
                               QStringLiteral("CREATE TABLE relleno AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                              "SELECT i + 1 FROM n WHERE i < 200000) SELECT i FROM n;")};
    {
        Recorder recorder;
        openObserved(path, steps, recorder);
        ASSERT_GE(recorder.told.size(), 3) << recorder.told.join(u'\n').toStdString();
        EXPECT_EQ(recorder.told.first(), path + QStringLiteral(" 0"));
        EXPECT_EQ(recorder.told.at(recorder.told.size() - 2), path + QStringLiteral(" 100"));
        EXPECT_EQ(recorder.told.last(), QStringLiteral("finished"));
        int last = -1;
        for (const QString& line : recorder.told.mid(0, recorder.told.size() - 1)) {
            const int percent = line.section(u' ', -1).toInt();
            EXPECT_GE(percent, last) << line.toStdString();
            last = percent;
        }
        // Something between the first and the last: the steps take a while.
        EXPECT_GT(recorder.told.size(), 3) << recorder.told.join(u'\n').toStdString();
    }

    // Another station holds the write lock, and brings the file up to date
    // while this one waits.
    QTemporaryDir dir2;
    const QString waited = fileOfVersion(dir2, 0);
    sqlite3* station = nullptr;
    ASSERT_EQ(sqlite3_open(waited.toUtf8().constData(), &station), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(station, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    Recorder recorder;
    recorder.onWait = [&] {
        const QByteArray done = (steps.at(0) + QStringLiteral("PRAGMA user_version = 1; COMMIT;")).toUtf8();
        EXPECT_EQ(sqlite3_exec(station, done.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    };
    openObserved(waited, steps, recorder);
    sqlite3_close(station);
    EXPECT_EQ(recorder.told, QStringList({QStringLiteral("waiting ") + waited, QStringLiteral("finished")}));
    EXPECT_EQ(scalar(waited, "SELECT COUNT(*) FROM usuarios_copia"), QStringLiteral("1"));
}

// Stations open a file of the version before the schema was numbered, holding
// thousands of movements of both sides, while one of them is killed (SIGKILL)
// at a random moment of the upgrade: alone, it leaves the file byte for byte
// as it was or whole; beside others, they finish the upgrade. Whole, the file
// holds in every kept table what a new file fed the same rows holds.
TEST(SchemaUpgrade, AStationKilledAtAnyMomentOfTheUpgradeLeavesTheFileAsItWasOrWhole)
{
    QTemporaryDir dir;
    const QString old = dir.filePath(QStringLiteral("antes.db"));
    const QString fresh = dir.filePath(QStringLiteral("nueva.db"));
    EmbeddedDatabase::create(fresh, false);
    for (const QString& path : {old, fresh}) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        if (path == old) {
            ASSERT_TRUE(versiones_anteriores::primera(db, false));
        }
        QString error;
        EXPECT_TRUE(movimientos_generados::escribe(db, 6000, &error)) << error.toStdString();
        sqlite3_close(db);
    }
    const QByteArray before = sha256(old);
    const QStringList expected = contenido_archivo::filasMantenidas(fresh);

    // How long one upgrade takes here, alone and unhurried.
    QElapsedTimer timer;
    {
        const QString whole = dir.filePath(QStringLiteral("entera.db"));
        ASSERT_TRUE(QFile::copy(old, whole));
        timer.start();
        openAsTheProgramDoes(whole);
        EXPECT_TRUE(contenido_archivo::mismasFilas(contenido_archivo::filasMantenidas(whole), expected));
    }
    const qint64 upgradeMs = std::max<qint64>(timer.elapsed(), 50);

    std::mt19937 random(39);
    int untouched = 0;
    int whole = 0;
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int stations = round % 2 ? 3 : 1;
        const QString path = dir.filePath(QStringLiteral("vuelta%1.db").arg(round));
        ASSERT_TRUE(QFile::copy(old, path));
        std::vector<pid_t> children;
        for (int i = 0; i < stations; ++i) {
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                int code = 0;
                try {
                    openAsTheProgramDoes(path);
                } catch (...) {
                    code = 3;
                }
                _exit(code);
            }
            children.push_back(pid);
        }
        const pid_t victim = children.at(random() % children.size());
        QThread::msleep(random() % static_cast<unsigned>(upgradeMs * 3 / 2));
        kill(victim, SIGKILL);
        for (const pid_t pid : children) {
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            if (pid != victim) {
                EXPECT_TRUE(WIFEXITED(status));
                EXPECT_EQ(WEXITSTATUS(status), 0);
            }
        }
        // The file itself, before anything opens it again.
        const QByteArray after = sha256(path);
        const QString version = scalar(path, "PRAGMA user_version");
        if (version == QLatin1String("0")) {
            EXPECT_EQ(stations, 1) << "the other stations did not finish the upgrade";
            EXPECT_EQ(after, before);
            EXPECT_EQ(sha256(path), before);
            ++untouched;
        } else {
            EXPECT_EQ(version, QString::number(EmbeddedDatabase::schemaVersion()));
            EXPECT_TRUE(contenido_archivo::mismasFilas(contenido_archivo::filasMantenidas(path), expected));
            ++whole;
        }
    }
    std::cout << "[          ] " << untouched << " left as they were, " << whole << " whole\n";
}

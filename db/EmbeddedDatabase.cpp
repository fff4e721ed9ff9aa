#include "EmbeddedDatabase.h"

#include "platform/RuntimeError.h"
#include "platform/Value.h"
#include "platform/db/ConnectionBackend.h"
#include "platform/db/NativeErrors.h"
#include "platform/db/SqliteBackend.h"

#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <optional>
#include <sqlite3.h>
#include <vector>

static void initEmbeddedResources()
{
    Q_INIT_RESOURCE(embedded_sql);
}

namespace {

QString resourceText(const QString& name)
{
    initEmbeddedResources();
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        throw RuntimeError(errnum::ProviderFailure, QStringLiteral("Falta el recurso %1 del programa.").arg(name));
    return QString::fromUtf8(f.readAll());
}

// The tables the programs write, and what the file derives from their rows.
QString storedSql()
{
    return resourceText(QStringLiteral(":/db/schema.sql"));
}

QString derivedSql()
{
    return resourceText(QStringLiteral(":/db/derived.sql"));
}

struct Handle {
    sqlite3* db = nullptr;
    ~Handle() { sqlite3_close(db); }
};

RuntimeError failure(sqlite3* db, const QString& what)
{
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    const db::Error e = db::sqliteError(sqlite3_extended_errcode(db), message);
    return RuntimeError(static_cast<int>(e.Number), QStringLiteral("%1: %2").arg(what, message),
                        QStringLiteral("EmbeddedDatabase"));
}

// What SQLite reported when a step failed, with the system's own error: a
// full disk reaches SQLite as a failed write, and only the system tells it.
struct Fault {
    int code = SQLITE_OK;
    int systemError = 0;
    QString message;
    QString statement;

    static Fault of(sqlite3* db, const QString& statement = {})
    {
        return {sqlite3_extended_errcode(db), sqlite3_system_errno(db), QString::fromUtf8(sqlite3_errmsg(db)),
                statement};
    }
    bool diskFull() const { return db::diskFull(db::sqliteError(code, message), systemError); }
    bool damaged() const { return (code & 0xFF) == SQLITE_CORRUPT || (code & 0xFF) == SQLITE_NOTADB; }
    // The engine's own report, kept in the errors collection behind the
    // operator's message.
    db::Error engineError() const
    {
        return db::sqliteError(code, statement.isEmpty() ? message : QStringLiteral("%1, en \"%2\"").arg(message, statement));
    }
};

// Runs the statements one by one, so that a refused one can be named: what
// SQLite reported of the first one refused, none when every one ran.
std::optional<Fault> firstRefused(sqlite3* db, const QString& script)
{
    const QByteArray utf8 = script.toUtf8();
    const char* next = utf8.constData();
    while (*next) {
        const char* start = next;
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, start, -1, &st, &next);
        if (rc == SQLITE_OK && st) {
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            }
            if (rc == SQLITE_DONE)
                rc = SQLITE_OK;
        }
        if (rc != SQLITE_OK) {
            const Fault fault =
                Fault::of(db, QString::fromUtf8(start, next > start ? next - start : -1).simplified().left(160));
            sqlite3_finalize(st);
            return fault;
        }
        sqlite3_finalize(st);
    }
    return std::nullopt;
}

void runStatements(sqlite3* db, const QString& script, const QString& what)
{
    if (const std::optional<Fault> fault = firstRefused(db, script))
        throw RuntimeError(static_cast<int>(db::sqliteError(fault->code, fault->message).Number),
                           QStringLiteral("%1, en \"%2\": %3").arg(what, fault->statement, fault->message),
                           QStringLiteral("EmbeddedDatabase"));
}

// The same in one transaction.
void runScript(sqlite3* db, const QString& script, const QString& what)
{
    if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw failure(db, what);
    try {
        runStatements(db, script, what);
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw failure(db, what);
}

// The versions of the file, each with the script that moves the stored rows
// of a file of the version before into its tables (none where no stored row
// moves): the i-th (from 1) makes version i, the last the version schema.sql
// and derived.sql make. What each version changed in derived.sql comes to an
// upgraded file with derived.sql itself.
const std::vector<const char*> kUpgradeSteps = {
    // The lines without position and the balances by position kept as the
    // movements are written, instead of summed from them on every read.
    nullptr,
    // The toolkit's stock balances kept from the movements; the rows of the
    // earlier tables become opening balances.
    "upgrade-opening-balances.sql",
    // The kept balances follow every form of REPLACE, and the toolkit's stock
    // is kept as whole ten-thousandths.
    nullptr,
    // What is left of a line without position read through the groups' index.
    nullptr,
    // Every kept balance reads back as the nearest floating value to its
    // exact decimal: conversions between units kept in whole numbers, and
    // the put-away movements taken as whole ten-thousandths.
    nullptr,
};

int intOf(db::ConnectionBackend& backend, const QString& sql)
{
    const std::unique_ptr<db::RowSet> rows = backend.query(sql);
    return rows->rowCount() > 0 ? lang::text(rows->value(0, 0)).toInt() : 0;
}

// The file behind the session's main database; empty for one in memory.
QString mainFile(db::ConnectionBackend& backend)
{
    const std::unique_ptr<db::RowSet> rows = backend.query(QStringLiteral("PRAGMA database_list"));
    for (std::size_t r = 0; r < rows->rowCount(); ++r)
        if (lang::text(rows->value(r, 1)) == QLatin1String("main"))
            return lang::text(rows->value(r, 2));
    return {};
}

int intOf(sqlite3* db, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    int value = 0;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        value = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return value;
}

// The refusal of a file that could not be brought up to date, in the
// operator's words, the engine's report behind it.
[[noreturn]] void refuseUpgrade(const QString& name, const Fault& fault, const QString& step = {})
{
    QString why;
    const int primary = fault.code & 0xFF;
    if (fault.damaged())
        throw db::BackendFailure{{db::refusedDatabase(
                                      name, QStringLiteral("el archivo está dañado: una parte de él no se puede leer. "
                                                           "No se modificó. Recupérelo de una copia de seguridad o "
                                                           "avise al responsable del sistema.")),
                                  fault.engineError()}};
    if (fault.diskFull())
        why = QStringLiteral("no queda espacio en el disco donde está el archivo; libere espacio y vuelva a abrirla");
    else if (primary == SQLITE_READONLY)
        why = QStringLiteral("el archivo o su carpeta son de solo lectura para este puesto");
    else if (primary == SQLITE_IOERR)
        why = QStringLiteral("falló la lectura o la escritura en el disco donde está el archivo");
    else if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        why = QStringLiteral("otro puesto la tuvo ocupada durante más de diez minutos");
    else if (primary == SQLITE_NOMEM)
        why = QStringLiteral("no alcanzó la memoria del equipo");
    else if (!step.isEmpty())
        why = QStringLiteral("la base de datos rechazó %1").arg(step);
    else
        why = QStringLiteral("la base de datos rechazó el cambio");
    throw db::BackendFailure{
        {db::refusedDatabase(
             name, QStringLiteral("fue creada por una versión anterior del programa y no se pudo poner al día (%1). No "
                                  "se modificó.")
                       .arg(why)),
         fault.engineError()}};
}

[[noreturn]] void refuseNewer(const QString& name, int version, int known)
{
    throw db::BackendFailure{{db::refusedDatabase(
        name, QStringLiteral("fue creada por una versión más nueva del programa (la base de datos es de la versión %1; "
                             "este programa llega hasta la %2) y este programa no sabe mantenerla. Ábrala con esa "
                             "versión del programa o una posterior. No se modificó.")
                  .arg(version)
                  .arg(known))}};
}

// The text of a query's rows, each row's cells in order.
std::vector<QStringList> rowsOf(sqlite3* db, const char* sql)
{
    std::vector<QStringList> rows;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList cells;
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                cells << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
            rows.push_back(cells);
        }
    sqlite3_finalize(st);
    return rows;
}

QString quoted(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// The statements that bring what derived.sql makes into a file whose steps
// moved its stored rows into this version's tables: every object derived.sql
// makes that the file holds is dropped (a kept table with its rows, as
// derived.sql fills it again), every index of schema.sql's tables the file
// lacks, or holds otherwise, is made, and then derived.sql runs whole. The
// objects of each script are read from a database in memory made from them;
// an object the file holds that neither script makes (its user's own) is
// left alone.
QString remakingDerived(sqlite3* file, const QString& stored, const QString& derived)
{
    Handle memory;
    sqlite3_open_v2(":memory:", &memory.db, SQLITE_OPEN_READWRITE, nullptr);
    runStatements(memory.db, stored, QStringLiteral("El esquema de la base de datos"));
    const char* const objects = "SELECT type, lower(name), name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'";
    std::vector<QStringList> storedIndexes;
    QSet<QString> storedNames;
    for (const QStringList& o : rowsOf(memory.db, objects)) {
        storedNames.insert(o.at(1));
        if (o.at(0) == QLatin1String("index"))
            storedIndexes.push_back(o);
    }
    runStatements(memory.db, derived, QStringLiteral("El esquema de la base de datos"));
    QSet<QString> derivedNames;
    for (const QStringList& o : rowsOf(memory.db, objects))
        if (!storedNames.contains(o.at(1)))
            derivedNames.insert(o.at(1));

    QStringList drops[4];
    const QStringList kinds = {QStringLiteral("trigger"), QStringLiteral("view"), QStringLiteral("table"),
                               QStringLiteral("index")};
    QHash<QString, QString> indexesHeld;
    for (const QStringList& o : rowsOf(file, objects)) {
        if (derivedNames.contains(o.at(1)) && kinds.contains(o.at(0)))
            drops[kinds.indexOf(o.at(0))]
                << QStringLiteral("DROP %1 IF EXISTS %2;").arg(o.at(0).toUpper(), quoted(o.at(2)));
        if (o.at(0) == QLatin1String("index"))
            indexesHeld.insert(o.at(1), o.at(3));
    }
    QStringList script;
    for (const QStringList& kind : drops)
        script << kind;
    for (const QStringList& index : storedIndexes)
        if (indexesHeld.value(index.at(1)) != index.at(3))
            script << QStringLiteral("DROP INDEX IF EXISTS %1;").arg(quoted(index.at(2))) << index.at(3) + u';';
    return script.join(u'\n') + u'\n' + derived;
}

// The work of an upgrade, as SQLite's virtual machine counts it, told to the
// observer as a share of what the file foretells: the steps read every
// stored movement a few times, so their work grows with the movements (and a
// little with the rest of the file).
struct Progress {
    EmbeddedDatabase::Observer* observer = nullptr;
    QString name;
    double expected = 1;
    double done = 0;
    int shown = -1;
    QElapsedTimer sinceShown;
    QElapsedTimer waited;

    // Instructions of the virtual machine between two calls of the handler.
    static constexpr int kInstructions = 10000;
    // About how many instructions the steps run for each movement, and for
    // each page of the file.
    static constexpr double kInstructionsPerMovement = 300;
    static constexpr double kInstructionsPerPage = 500;
    // How long a station waits for another one's upgrade.
    static constexpr qint64 kLongestWaitMs = 10 * 60 * 1000;

    void show(int percent)
    {
        if (!observer || (percent == shown && sinceShown.isValid() && sinceShown.elapsed() < 200))
            return;
        shown = percent;
        sinceShown.start();
        observer->progress(name, percent);
    }

    static int onInstructions(void* self)
    {
        auto* p = static_cast<Progress*>(self);
        p->done += kInstructions;
        p->show(static_cast<int>(std::min(99.0, 100.0 * p->done / p->expected)));
        return 0;
    }

    // Another station holds the write lock: told, and waited for.
    static int onBusy(void* self, int)
    {
        auto* p = static_cast<Progress*>(self);
        if (!p->waited.isValid())
            p->waited.start();
        if (p->waited.elapsed() > kLongestWaitMs)
            return 0;
        if (p->observer)
            p->observer->waiting(p->name);
        sqlite3_sleep(100);
        return 1;
    }
};

}  // namespace

int EmbeddedDatabase::schemaVersion()
{
    return static_cast<int>(kUpgradeSteps.size());
}

QStringList EmbeddedDatabase::upgradeSteps()
{
    QStringList steps;
    for (const char* name : kUpgradeSteps)
        steps << (name ? resourceText(QStringLiteral(":/db/%1").arg(QLatin1String(name))) : QString());
    return steps;
}

void EmbeddedDatabase::bringUpToDate(db::ConnectionBackend& backend, const QString& name, Observer* observer)
{
    bringUpToDate(backend, name, upgradeSteps(), observer);
}

void EmbeddedDatabase::bringUpToDate(db::ConnectionBackend& backend, const QString& name, const QStringList& steps,
                                     Observer* observer)
{
    const int target = static_cast<int>(steps.size());
    if (backend.dialect() != db::Dialect::Sqlite)
        return;
    const int found = intOf(backend, QStringLiteral("PRAGMA user_version"));
    if (found > target)
        refuseNewer(name, found, target);
    if (found == target)
        return;
    const QString path = mainFile(backend);
    if (path.isEmpty())
        refuseUpgrade(name, Fault{SQLITE_CANTOPEN, 0, QStringLiteral("no file"), {}},
                      QStringLiteral("una base de datos que no está en un archivo"));
    // A handle of its own: the session's statements stay as they are, and
    // the steps run as SQLite's own text.
    Handle h;
    if (sqlite3_open_v2(path.toUtf8().constData(), &h.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        refuseUpgrade(name, Fault::of(h.db));
    sqlite3_extended_result_codes(h.db, 1);
    db::SqliteBackend::registerCollation(h.db);
    // The steps group every stored row: a page cache (and so a sort in
    // memory) of 64 MB spares most reads and spills of the sorts, where a
    // larger one only takes more memory. For this handle only; it is let go
    // when the upgrade ends.
    sqlite3_exec(h.db, "PRAGMA cache_size = -65536", nullptr, nullptr, nullptr);

    Progress progress;
    progress.observer = observer;
    progress.name = name;
    struct Finish {
        Observer* observer;
        ~Finish()
        {
            if (observer)
                observer->finished();
        }
    } finish{observer};
    // Another station may be bringing it up to date at this moment: it is
    // waited for, however long its steps take, and the operator told why.
    sqlite3_busy_handler(h.db, &Progress::onBusy, &progress);
    if (sqlite3_exec(h.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        refuseUpgrade(name, Fault::of(h.db));
    sqlite3_busy_handler(h.db, nullptr, nullptr);

    const auto fail = [&](const Fault& fault, const QString& step) {
        sqlite3_exec(h.db, "ROLLBACK", nullptr, nullptr, nullptr);
        refuseUpgrade(name, fault, step);
    };
    const int version = intOf(h.db, "PRAGMA user_version");
    if (version > target) {
        sqlite3_exec(h.db, "ROLLBACK", nullptr, nullptr, nullptr);
        refuseNewer(name, version, target);
    }
    if (version == target) {
        // Another station brought it up to date while this one waited.
        sqlite3_exec(h.db, "ROLLBACK", nullptr, nullptr, nullptr);
        return;
    }
    // The highest keys stand for the movements' number, at no cost.
    const double movements = intOf(h.db, "SELECT (SELECT IFNULL(MAX(ID), 0) FROM V_MV_STOCK_DRAVELO) + "
                                         "(SELECT IFNULL(MAX(ID), 0) FROM V_MV_STOCK)");
    progress.expected = std::max(1.0, Progress::kInstructionsPerMovement * movements +
                                          Progress::kInstructionsPerPage * intOf(h.db, "PRAGMA page_count"));
    progress.show(0);
    sqlite3_progress_handler(h.db, Progress::kInstructions, &Progress::onInstructions, &progress);
    for (int i = version; i < target; ++i)
        if (const std::optional<Fault> fault = firstRefused(h.db, steps.at(i)))
            fail(*fault, QStringLiteral("el paso %1").arg(i + 1));
    if (const std::optional<Fault> fault = firstRefused(h.db, remakingDerived(h.db, storedSql(), derivedSql())))
        fail(*fault, QStringLiteral("el paso %1").arg(target));
    sqlite3_progress_handler(h.db, 0, nullptr, nullptr);
    const QByteArray setVersion = QStringLiteral("PRAGMA user_version = %1").arg(target).toUtf8();
    if (sqlite3_exec(h.db, setVersion.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(Fault::of(h.db), {});
    if (sqlite3_exec(h.db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(Fault::of(h.db), {});
    if (observer)
        observer->progress(name, 100);
}

QString EmbeddedDatabase::schemaSql()
{
    return storedSql() + u'\n' + derivedSql();
}

QString EmbeddedDatabase::demoSql()
{
    return resourceText(QStringLiteral(":/db/demo.sql"));
}

void EmbeddedDatabase::create(const QString& path, bool withDemo)
{
    if (QFileInfo::exists(path))
        throw RuntimeError(errnum::ProviderFailure,
                           QStringLiteral("El archivo %1 ya existe: no se crea una base de datos sobre él.").arg(path),
                           QStringLiteral("EmbeddedDatabase"));
    const QString schema = schemaSql();
    const QString demo = withDemo ? demoSql() : QString();
    try {
        Handle h;
        if (sqlite3_open_v2(path.toUtf8().constData(), &h.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            throw failure(h.db, QStringLiteral("No se puede crear %1").arg(path));
        if (sqlite3_exec(h.db, "PRAGMA journal_mode=WAL;", nullptr, nullptr, nullptr) != SQLITE_OK)
            throw failure(h.db, path);
        runScript(h.db, schema + QStringLiteral("\nPRAGMA user_version = %1;\n").arg(schemaVersion()),
                  QStringLiteral("El esquema de la base de datos"));
        if (withDemo)
            runScript(h.db, demo, QStringLiteral("Los datos de demostración"));
    } catch (...) {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            QFile::remove(path + QLatin1String(suffix));
        throw;
    }
}

void EmbeddedDatabase::execute(const QString& path, const QString& script)
{
    if (!QFileInfo(path).isFile())
        throw RuntimeError(db::failure::OpenDatabaseFailed, QStringLiteral("No existe la base de datos %1.").arg(path),
                           QStringLiteral("EmbeddedDatabase"));
    Handle h;
    if (sqlite3_open_v2(path.toUtf8().constData(), &h.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        throw failure(h.db, QStringLiteral("No se puede abrir %1").arg(path));
    sqlite3_busy_timeout(h.db, 5000);
    db::SqliteBackend::registerCollation(h.db);
    runScript(h.db, script, QStringLiteral("El script"));
}

// The opening of a database file made by an earlier version of the program,
// brought up to date on the way, as a station opens it: the connection
// opened on the file with the program's own upgrade (every step the program
// registers, from the file's version to its own), over files of 100,000 and
// 1,000,000 put-away movements and as many of the toolkit's stock movements
// (tests/support/MovimientosGenerados.h). Two starting points: a file of the
// version before the schema was numbered, which runs every step, and one of
// version 2, made before the balances followed every form of REPLACE and were
// kept in whole ten-thousandths, which runs the steps after it. Targets: at
// most 60 s at 1,000,000 movements, and linear in them (the time per movement
// at 1,000,000 about that at 100,000).
//
// Each old file is made once and kept (in APP_BENCH_CARPETA_DATOS, else beside
// the benchmark), keyed by its size and by the scripts it is made with (the
// first version's schema and demo rows, then the steps the later versions
// shipped, tests/support/VersionesAnteriores.h); each round upgrades a fresh
// copy of it, the copy untimed.
#include "BenchSupport.h"

#include "db/EmbeddedDatabase.h"
#include "tests/support/MovimientosGenerados.h"
#include "tests/support/VersionesAnteriores.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <sqlite3.h>
#include <algorithm>
#include <ctime>

namespace {

QString carpeta()
{
    const QString propia = qEnvironmentVariable("APP_BENCH_CARPETA_DATOS");
    const QString c = propia.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/datos") : propia;
    QDir().mkpath(c);
    return c;
}

QByteArray leido(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        std::abort();
    }
    return f.readAll();
}

void abre(const QString& path, const QStringList& pasos)
{
    db::Connection cn;
    cn.setSchemaUpgrade([&](db::ConnectionBackend& backend, const QString& name) {
        EmbeddedDatabase::bringUpToDate(backend, name, pasos);
    });
    cn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=(sqlite);Database =%1;UId=ana;Pwd=;").arg(path));
}

// The file of `movimientos` movements of each side at `version`: the first
// version's with its demo rows and the movements, in one transaction of bound
// inserts, then brought up to `version` as it shipped; made when it is not
// kept yet.
QString archivoAnterior(long movimientos, int version)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(versiones_anteriores::texto(QStringLiteral("version0/schema.sql")));
    hash.addData(versiones_anteriores::texto(QStringLiteral("version0/demo.sql")));
    hash.addData(versiones_anteriores::pasos(version));
    hash.addData(leido(QStringLiteral(SUPPORT_DIR "/MovimientosGenerados.h")));
    const QString path = carpeta() + QStringLiteral("/anterior_v%1_%2_%3.db")
                                         .arg(version)
                                         .arg(movimientos)
                                         .arg(QString::fromLatin1(hash.result().toHex().left(12)));
    if (QFileInfo::exists(path))
        return path;
    const QString nuevo = path + QStringLiteral(".%1.nuevo").arg(QCoreApplication::applicationPid());
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(nuevo + QLatin1String(suffix));
    QElapsedTimer t;
    t.start();
    sqlite3* db = nullptr;
    QString error;
    // The steps group every stored row: the page cache the program's upgrade
    // gives them.
    bool bien = sqlite3_open(nuevo.toUtf8().constData(), &db) == SQLITE_OK &&
                versiones_anteriores::primera(db, true, &error) &&
                movimientos_generados::escribe(db, movimientos, &error) &&
                movimientos_generados::ejecuta(db, "PRAGMA cache_size = -65536") &&
                versiones_anteriores::sube(db, version, &error);
    if (!bien && error.isEmpty())
        error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_close(db);
    if (!bien || !QFile::rename(nuevo, path)) {
        std::fprintf(stderr, "cannot make %s: %s\n", qPrintable(path), qPrintable(error));
        std::abort();
    }
    std::fprintf(stderr, "made %s in %.1f s\n", qPrintable(QFileInfo(path).fileName()),
                 static_cast<double>(t.elapsed()) / 1000.0);
    return path;
}

double cpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// The later starting point: the version before the third, which made the
// balances follow every form of REPLACE and kept them in whole
// ten-thousandths.
constexpr int kVersionIntermedia = 2;

// state.range(0): movements of each side; range(1): 0 from the version
// before the schema was numbered, 1 from version 2.
void Upgrade(benchmark::State& state)
{
    const long movimientos = static_cast<long>(state.range(0));
    const int desde = state.range(1) == 0 ? 0 : kVersionIntermedia;
    const QString anterior = archivoAnterior(movimientos, desde);
    const QString copia = carpeta() + QStringLiteral("/puesta_al_dia.db");
    const QStringList pasos = EmbeddedDatabase::upgradeSteps();
    double cpu = 0;
    double peak = 0;
    for (auto _ : state) {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            QFile::remove(copia + QLatin1String(suffix));
        if (!QFile::copy(anterior, copia))
            std::abort();
        // The copy's pages read once, as a file opened again is found in the
        // system's cache, a megabyte at a time, so that the peak is the upgrade's.
        {
            QFile f(copia);
            if (f.open(QIODevice::ReadOnly))
                while (!f.read(1 << 20).isEmpty()) {
                }
        }
        resetPeak();
        QElapsedTimer t;
        const double antes = cpuSeconds();
        t.start();
        abre(copia, pasos);
        state.SetIterationTime(static_cast<double>(t.nsecsElapsed()) / 1e9);
        cpu += cpuSeconds() - antes;
        peak = std::max(peak, peakMB());
    }
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(copia + QLatin1String(suffix));
    state.counters["cpu_s"] = cpu / static_cast<double>(state.iterations());
    state.counters["peak_mb"] = peak;
}
BENCHMARK(Upgrade)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->ArgNames({"movements", "from_last"})
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kSecond);

void resume(ResultReporter& r)
{
    std::printf("\n| from version | movements | upgrade s | cpu s | us per movement | / at 100,000 | peak |\n"
                "|---|---|---|---|---|---|---|\n");
    for (const int desde : {0, 1}) {
        double porMovimiento100k = 0;
        for (const long n : {100000L, 1000000L}) {
            const auto& res = r["Upgrade/movements:" + std::to_string(n) + "/from_last:" + std::to_string(desde)];
            const double porMovimiento = res.time * 1e6 / static_cast<double>(n);
            if (n == 100000L)
                porMovimiento100k = porMovimiento;
            std::printf("| %d | %ld | %.2f | %.2f | %.2f | %.2f | %.0f MB |\n",
                        desde == 0 ? 0 : kVersionIntermedia, n, res.time, res.counter("cpu_s"),
                        porMovimiento, porMovimiento100k > 0 ? porMovimiento / porMovimiento100k : 0,
                        res.counter("peak_mb"));
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    return CorreSinVentanas(argc, argv, {}, resume);
}

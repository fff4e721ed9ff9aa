// A receipt of 100 and of 1,000 lines into V_MV_STOCK_DRAVELO, written as the
// program writes its movements: each line's INSERT built with the data-access
// object's literals (the columns and the form of the put-away program's own
// movement, type "IR", no position, whole and decimal quantities), the lines
// run as one batch through EjecutaTransaccion on the shared connection. On
// the put-away road's database of 1,000 waiting lines (bench/BaseEnEspera.h),
// each line a new lot of one of its articles, so that every row adds a line
// the file's triggers keep.
//
// Timed against its floor: one INSERT of the same columns prepared once on
// the same handle, each row's values bound to it, in one transaction, the
// same triggers firing. Before anything is timed, both are run once and the
// rows each leaves (the movements and the kept lines) compared: the floor
// writes what the receipt writes. The two are timed one after the other in
// every iteration.
//
// Target: the receipt within 1.5 times its floor at both sizes.
#include "bench/BaseEnEspera.h"
#include "bench/BenchSupport.h"
#include "core/DB_Dll.h"
#include "core/Transacciones.h"
#include "platform/Value.h"
#include "platform/db/SqliteBackend.h"

#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kLineas[] = {100, 1000};
const QString kNumero = QStringLiteral("00090001");

// One line of the receipt.
struct Linea {
    QString articulo;
    QString lote;
    double cantidad;
};

std::vector<Linea> lineas(int cuantas)
{
    std::vector<Linea> out;
    for (int i = 0; i < cuantas; ++i)
        out.push_back({espera::articulo(i % 20), QStringLiteral("R%1").arg(i, 5, 10, QLatin1Char('0')),
                       i % 3 == 0 ? 12.5 + i % 7 : 10.0 + i % 11});
    return out;
}

// The receipt's statements, as the program builds a movement.
QStringList sentencias(DB_Dll& db, const std::vector<Linea>& receta)
{
    const auto texto = [&](const QVariant& v) { return db.SQLValue(v, QStringLiteral("'")); };
    const QDate hoy(2024, 12, 10);
    QStringList out;
    for (const Linea& l : receta) {
        const QStringList valores{texto(hoy),
                                  texto(QStringLiteral("IR")),
                                  texto(QStringLiteral("0001")),
                                  texto(kNumero),
                                  texto(QStringLiteral("X")),
                                  texto(l.articulo),
                                  texto(QStringLiteral("  UN")),
                                  db.SQLValue(l.cantidad, QStringLiteral("@")),
                                  texto(l.lote),
                                  texto(QStringLiteral("   1")),
                                  texto(lang::null()),
                                  texto(QStringLiteral("juan"))};
        out << QStringLiteral(" INSERT INTO V_MV_STOCK_DRAVELO ") +
                   QStringLiteral("(FECHA,TC,SUCURSAL,NUMERO,LETRA,IDARTICULO,IDUNIDADBASE,CANTIDAD,NROLOTE,IDDEPOSITO,"
                                  "IDPOSICION,USUARIO,ANULADO) ") +
                   QStringLiteral("Values(") + valores.join(u',') + QStringLiteral(",0)");
    }
    return out;
}

void falla(sqlite3* h, const char* que)
{
    std::fprintf(stderr, "%s: %s\n", que, sqlite3_errmsg(h));
    std::abort();
}

// The floor: one INSERT prepared once, each row's values bound, in one
// transaction.
qint64 piso(sqlite3* h, const std::vector<Linea>& receta)
{
    QElapsedTimer t;
    t.start();
    if (sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        falla(h, "floor");
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h,
                           "INSERT INTO V_MV_STOCK_DRAVELO (FECHA,TC,SUCURSAL,NUMERO,LETRA,IDARTICULO,IDUNIDADBASE,"
                           "CANTIDAD,NROLOTE,IDDEPOSITO,IDPOSICION,USUARIO,ANULADO) "
                           "VALUES ('2024-12-10T00:00:00','IR','0001',?1,'X',?2,'  UN',?3,?4,'   1',NULL,'juan',0)",
                           -1, &st, nullptr) != SQLITE_OK)
        falla(h, "floor");
    const QByteArray numero = kNumero.toUtf8();
    for (const Linea& l : receta) {
        const QByteArray articulo = l.articulo.toUtf8();
        const QByteArray lote = l.lote.toUtf8();
        sqlite3_bind_text(st, 1, numero.constData(), static_cast<int>(numero.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 2, articulo.constData(), static_cast<int>(articulo.size()), SQLITE_STATIC);
        if (l.cantidad == static_cast<double>(static_cast<qint64>(l.cantidad)))
            sqlite3_bind_int64(st, 3, static_cast<qint64>(l.cantidad));
        else
            sqlite3_bind_double(st, 3, l.cantidad);
        sqlite3_bind_text(st, 4, lote.constData(), static_cast<int>(lote.size()), SQLITE_STATIC);
        if (sqlite3_step(st) != SQLITE_DONE)
            falla(h, "floor");
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    if (sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        falla(h, "floor");
    return t.nsecsElapsed();
}

void borra(sqlite3* h)
{
    if (sqlite3_exec(h, "DELETE FROM V_MV_STOCK_DRAVELO WHERE TC = 'IR' AND NUMERO = '00090001'", nullptr, nullptr,
                     nullptr) != SQLITE_OK)
        falla(h, "delete");
}

// What the receipt leaves: its movements (but their ids) and the lines kept
// for them, every value with its type.
QStringList loQueDeja(sqlite3* h)
{
    QStringList out;
    for (const char* sql :
         {"SELECT typeof(FECHA), FECHA, TC, SUCURSAL, NUMERO, LETRA, IDARTICULO, IDUNIDADBASE, typeof(CANTIDAD), "
          "printf('%!.17g', CANTIDAD), NROLOTE, IDDEPOSITO, IDPOSICION, USUARIO, typeof(ANULADO), ANULADO "
          "FROM V_MV_STOCK_DRAVELO WHERE NUMERO = '00090001' ORDER BY ID",
          "SELECT IdArticulo, Descripcion, NroLote, idDeposito, idUnidadARTICULO, typeof(Cantidad), Cantidad "
          "FROM Stk_Dravelo_Sin_Asignar WHERE NroLote LIKE 'R%' ORDER BY 1, 3, 4, 5"}) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) != SQLITE_OK)
            falla(h, sql);
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList fila;
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                fila << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
            out << fila.join(u'|');
        }
        sqlite3_finalize(st);
    }
    return out;
}

void Recepcion(benchmark::State& state)
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString copia = dir.filePath(QStringLiteral("recepcion.db"));
        QFile::copy(espera::baseDelCamino(1000), copia);
        return copia;
    }();
    const int cuantas = static_cast<int>(state.range(0));
    releaseObjDB();
    DB_Dll& db = ObjDB();
    db.gServidor = QStringLiteral("(sqlite)");
    db.gDbName = path;
    db.gUsuario = QStringLiteral("juan");
    db.OpenServerADODB(false, 3, QString());
    sqlite3* handle = static_cast<db::SqliteBackend*>(db.gCnn().backend())->handle();

    const std::vector<Linea> receta = lineas(cuantas);
    const QStringList lote = sentencias(db, receta);
    const auto recibe = [&] {
        bool huboError = false;
        std::int32_t nroError = 0;
        EjecutaTransaccion(db, lote, huboError, nroError, false);
        return !huboError;
    };

    // The floor writes what the receipt writes.
    borra(handle);
    if (!recibe())
        falla(handle, "receipt");
    const QStringList recibido = loQueDeja(handle);
    borra(handle);
    piso(handle, receta);
    const QStringList delPiso = loQueDeja(handle);
    if (delPiso != recibido || recibido.size() < 2 * cuantas) {
        for (qsizetype i = 0; i < std::max(delPiso.size(), recibido.size()); ++i)
            if (delPiso.value(i) != recibido.value(i)) {
                std::fprintf(stderr, "receipt: %s\nfloor:   %s\n", qPrintable(recibido.value(i)),
                             qPrintable(delPiso.value(i)));
                break;
            }
        std::fprintf(stderr, "the floor does not write what the receipt writes (%d and %d rows)\n",
                     static_cast<int>(recibido.size()), static_cast<int>(delPiso.size()));
        std::abort();
    }

    qint64 recepcion = 0;
    qint64 suelo = 0;
    for (auto _ : state) {
        borra(handle);
        QElapsedTimer t;
        t.start();
        const bool bien = recibe();
        const qint64 esta = t.nsecsElapsed();
        if (!bien)
            state.SkipWithError("the receipt failed");
        recepcion += esta;
        state.SetIterationTime(static_cast<double>(esta) / 1e9);
        borra(handle);
        suelo += piso(handle, receta);
    }
    borra(handle);
    const double n = static_cast<double>(state.iterations());
    state.counters["receipt_ms"] = static_cast<double>(recepcion) / n / 1e6;
    state.counters["floor_ms"] = static_cast<double>(suelo) / n / 1e6;
    state.counters["receipt_over_floor"] = suelo > 0 ? static_cast<double>(recepcion) / static_cast<double>(suelo) : 0;
    releaseObjDB();
}

void registra()
{
    for (int lineas : kLineas)
        benchmark::RegisterBenchmark("Recepcion", Recepcion)
            ->Arg(lineas)
            ->ArgName("lines")
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2);
}

}  // namespace

int main(int argc, char** argv)
{
    return CorreSinVentanas(argc, argv, registra, [](ResultReporter& resultados) {
        std::printf("\n%-6s %11s %10s %6s %12s %12s\n", "lines", "receipt ms", "floor ms", "ratio", "us per line",
                    "floor us");
        for (int lineas : kLineas) {
            const auto& r = resultados["Recepcion/lines:" + std::to_string(lineas)];
            if (r.counter("receipt_ms") <= 0)
                continue;
            std::printf("%-6d %11.2f %10.2f %6.2f %12.1f %12.1f\n", lineas, r.counter("receipt_ms"),
                        r.counter("floor_ms"), r.counter("receipt_over_floor"), r.counter("receipt_ms") * 1e3 / lineas,
                        r.counter("floor_ms") * 1e3 / lineas);
        }
        std::printf("target: ratio 1.5 or less at both sizes\n");
    });
}

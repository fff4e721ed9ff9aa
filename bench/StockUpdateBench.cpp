// The stock update of a voucher, executed at once: 25, 250 and 2,500 lines,
// each taking 4 lots out of the depot (100, 1,000 and 10,000 rows), with
// everything the update reads on the way (the voucher type, the settings,
// each article's supplier account and inputs). Timed against its floor, the
// cheapest way to write the same rows: on the same SQLite handle, in one
// transaction, one INSERT of the update's columns prepared once and each
// row's values bound to it, the file's triggers keeping the balances as they
// do for the update. Before anything is timed, both are run once and what
// each leaves (the movements and the kept balances) compared. The two are
// timed one after the other in every iteration.
//
// Targets: the update within 1.5 times its floor; its time per row the same
// at 1,000 and 10,000 rows; and what it adds to the resident size while it
// runs (`growth_MB`) the same at every size, since the update keeps no more
// than a few statements of its own. Prints the ratios and the resident
// peaks.
#include "bench/BenchSupport.h"
#include "core/DB_Dll.h"
#include "db/EmbeddedDatabase.h"
#include "platform/FlexGrid.h"
#include "platform/db/BoundInsert.h"
#include "platform/db/Connection.h"
#include "platform/db/SqliteBackend.h"
#include "platform/db/SqliteDialect.h"
#include "vouchers/ClsCmnCptes.h"
#include "vouchers/ColumnasGrillas.h"
#include "vouchers/ListasSerieLote.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

constexpr int kLineas[] = {25, 250, 2500};
constexpr int kArticulos = 5000;
const QString kId = QStringLiteral("000100000015X");

QString baseDeDatos(QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("stock.db"));
    EmbeddedDatabase::create(path, false);
    EmbeddedDatabase::execute(path, QStringLiteral(R"(
        INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('DepositoDefault', '1'), ('MotivoStockDefault', '7'),
            ('PIVA', '21');
        INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, SISTEMA, ES) VALUES ('  RM', 1, 'STOCK', 'S');
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)
        INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, CuentaProveedor)
            SELECT printf('%25s', printf('ART%04d', i)), 'Articulo ' || i, '  UN', printf('PROV%02d', i % 40) FROM n;
    )").arg(kArticulos));
    return path;
}

void llenaGrilla(FlexGrid& g, int lineas)
{
    using namespace ColArticulos;
    const QString y = QString(SeparadorLoteSerie);
    g.setCols(Columnas);
    g.setRows(lineas + 2);
    for (int fila = 1; fila <= lineas; ++fila) {
        const auto celda = [&](int columna, const QString& texto) { g.setTextMatrix(fila, columna, texto); };
        celda(Codigo, QStringLiteral("ART%1").arg(fila, 4, 10, QLatin1Char('0')));
        celda(Descripcion, QStringLiteral("Articulo %1").arg(fila));
        celda(UD, QStringLiteral("UN"));
        celda(Cant, QStringLiteral("10"));
        celda(Importe, QStringLiteral("12,5"));
        celda(AuxNroLote, QStringLiteral("|L%1A%2|L%1B%2|L%1C%2|L%1D%2|").arg(fila).arg(y));
        celda(AuxNroSerie, QStringLiteral("|1|2|3|4|"));
        celda(AuxPideTalle, QStringLiteral("0"));
        celda(Auxesperecedero, QStringLiteral("0"));
        celda(Aux_InsumosPorPorcentaje, QStringLiteral("0"));
    }
}

[[noreturn]] void falla(sqlite3* db, const QString& que)
{
    std::fprintf(stderr, "floor: %s\n%s\n", sqlite3_errmsg(db), qPrintable(que));
    std::abort();
}

// A row of the floor: the INSERT of its columns (an index into the floor's
// statements) and its values, as SQLite reads the literals of the update's
// text (a real read by SQLite's own cast).
struct FilaPiso {
    std::size_t sentencia;
    std::vector<db::BoundValue> valores;
    std::vector<double> reales;
};

struct Piso {
    std::vector<QString> sentencias;
    std::vector<FilaPiso> filas;
};

Piso pisoDe(sqlite3* db, const std::vector<QString>& sqlite)
{
    Piso out;
    sqlite3_stmt* real = nullptr;
    sqlite3_prepare_v2(db, "SELECT CAST(? AS REAL)", -1, &real, nullptr);
    for (const QString& s : sqlite) {
        const std::optional<db::BoundInsert> insert = db::boundInsert(s);
        if (!insert)
            falla(db, QStringLiteral("not a row of literals: ") + s);
        const auto hay = std::find(out.sentencias.begin(), out.sentencias.end(), insert->sql);
        FilaPiso fila{static_cast<std::size_t>(hay - out.sentencias.begin()), insert->values, {}};
        if (hay == out.sentencias.end())
            out.sentencias.push_back(insert->sql);
        for (const db::BoundValue& v : insert->values) {
            double d = 0;
            if (v.kind == db::BoundValue::Kind::Real) {
                const QByteArray digitos = v.text.toLatin1();
                sqlite3_bind_text(real, 1, digitos.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_step(real);
                d = v.negative ? -sqlite3_column_double(real, 0) : sqlite3_column_double(real, 0);
                sqlite3_reset(real);
            }
            fila.reales.push_back(d);
        }
        out.filas.push_back(std::move(fila));
    }
    sqlite3_finalize(real);
    return out;
}

// The floor: in one transaction, each of the update's INSERTs prepared once
// and every row's values bound to it.
qint64 piso(sqlite3* db, const Piso& datos)
{
    QElapsedTimer t;
    t.start();
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    std::vector<sqlite3_stmt*> preparadas;
    for (const QString& s : datos.sentencias) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare16_v2(db, s.utf16(), static_cast<int>(s.size() * 2), &st, nullptr) != SQLITE_OK)
            falla(db, s);
        preparadas.push_back(st);
    }
    for (const FilaPiso& f : datos.filas) {
        sqlite3_stmt* st = preparadas[f.sentencia];
        for (std::size_t i = 0; i < f.valores.size(); ++i) {
            const db::BoundValue& v = f.valores[i];
            const int n = static_cast<int>(i + 1);
            switch (v.kind) {
            case db::BoundValue::Kind::Null: sqlite3_bind_null(st, n); break;
            case db::BoundValue::Kind::Integer: sqlite3_bind_int64(st, n, v.integer); break;
            case db::BoundValue::Kind::Real: sqlite3_bind_double(st, n, f.reales[i]); break;
            case db::BoundValue::Kind::Text:
                sqlite3_bind_text16(st, n, v.text.utf16(), static_cast<int>(v.text.size() * 2), SQLITE_STATIC);
                break;
            }
        }
        if (sqlite3_step(st) != SQLITE_DONE)
            falla(db, datos.sentencias[f.sentencia]);
        sqlite3_reset(st);
    }
    for (sqlite3_stmt* st : preparadas)
        sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return t.nsecsElapsed();
}

// What a voucher's rows leave: the movements (but their ids) and the kept
// balances, every value with its type.
QStringList loQueDeja(sqlite3* db)
{
    QStringList out;
    for (const char* sql : {"SELECT * FROM V_MV_STOCK ORDER BY ID", "SELECT * FROM STK_SERIES_Y_LOTES ORDER BY 1, 2, 3, 4, 5",
                            "SELECT * FROM STK_SALDOS_UNIDADES ORDER BY 1, 2, 3"}) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
            falla(db, QString::fromUtf8(sql));
        const bool sinId = std::strstr(sql, "V_MV_STOCK ") != nullptr;
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList fila;
            for (int c = sinId ? 1 : 0; c < sqlite3_column_count(st); ++c) {
                char real[40] = "";
                if (sqlite3_column_type(st, c) == SQLITE_FLOAT)
                    std::snprintf(real, sizeof real, "%.17g", sqlite3_column_double(st, c));
                fila << QString::number(sqlite3_column_type(st, c)) + u':' +
                            (real[0] ? QString::fromLatin1(real)
                                     : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))));
            }
            out << fila.join(u'|');
        }
        sqlite3_finalize(st);
    }
    return out;
}

void ActualizaStockDirecto(benchmark::State& state)
{
    static QTemporaryDir dir;
    static const QString path = baseDeDatos(dir);
    const int lineas = static_cast<int>(state.range(0));
    releaseObjDB();
    DB_Dll& db = ObjDB();
    db.gServidor = QStringLiteral("(sqlite)");
    db.gDbName = path;
    db.gUsuario = QStringLiteral("ana");
    db.OpenServerADODB(false, 3, QString());
    auto* backend = static_cast<db::SqliteBackend*>(db.gCnn().backend());
    sqlite3* handle = backend->handle();

    FlexGrid grilla;
    llenaGrilla(grilla, lineas);
    const ClsCmnCptes cls;

    // The statements the update executes, taken from its batch mode.
    std::vector<QString> sqlite;
    {
        ArgumentosStock lote;
        lote.GeneraSentenciaSQL = true;
        cls.ActualizaStock(grilla, QStringLiteral("RM"), kId, QStringLiteral("0"), QStringLiteral("10/12/2024"), lote);
        const db::SqliteDialect dialecto(backend->literalCollation());
        for (const QString& s : lote.SQLTemp.split(u'\r', Qt::SkipEmptyParts))
            for (const auto& st : dialecto.translate(s))
                sqlite.push_back(st.text);
    }

    const Piso suelos = pisoDe(handle, sqlite);
    // The floor writes what the update writes.
    {
        sqlite3_exec(handle, "DELETE FROM V_MV_STOCK", nullptr, nullptr, nullptr);
        ArgumentosStock a;
        cls.ActualizaStock(grilla, QStringLiteral("RM"), kId, QStringLiteral("0"), QStringLiteral("10/12/2024"), a);
        const QStringList actualizado = loQueDeja(handle);
        sqlite3_exec(handle, "DELETE FROM V_MV_STOCK", nullptr, nullptr, nullptr);
        piso(handle, suelos);
        if (a.HayError || loQueDeja(handle) != actualizado ||
            actualizado.size() < static_cast<qsizetype>(sqlite.size())) {
            std::fprintf(stderr, "the floor does not write what the update writes\n");
            std::abort();
        }
    }

    qint64 actualiza = 0;
    qint64 suelo = 0;
    double pico = 0;
    double crece = 0;
    for (auto _ : state) {
        sqlite3_exec(handle, "DELETE FROM V_MV_STOCK", nullptr, nullptr, nullptr);
        resetPeak();
        const double antes = residentMB();
        QElapsedTimer t;
        t.start();
        ArgumentosStock a;
        cls.ActualizaStock(grilla, QStringLiteral("RM"), kId, QStringLiteral("0"), QStringLiteral("10/12/2024"), a);
        const qint64 esta = t.nsecsElapsed();
        pico = std::max(pico, peakMB());
        crece = std::max(crece, peakMB() - antes);
        if (a.HayError)
            state.SkipWithError("the update failed");
        actualiza += esta;
        state.SetIterationTime(static_cast<double>(esta) / 1e9);
        sqlite3_exec(handle, "DELETE FROM V_MV_STOCK", nullptr, nullptr, nullptr);
        suelo += piso(handle, suelos);
    }
    const double n = static_cast<double>(state.iterations());
    const double filas = static_cast<double>(sqlite.size());
    state.counters["rows"] = filas;
    state.counters["update_ms"] = static_cast<double>(actualiza) / n / 1e6;
    state.counters["floor_ms"] = static_cast<double>(suelo) / n / 1e6;
    state.counters["update_us_per_row"] = static_cast<double>(actualiza) / n / 1e3 / filas;
    state.counters["floor_us_per_row"] = static_cast<double>(suelo) / n / 1e3 / filas;
    state.counters["update_over_floor"] = suelo > 0 ? static_cast<double>(actualiza) / static_cast<double>(suelo) : 0;
    state.counters["peak_MB"] = pico;
    state.counters["growth_MB"] = crece;
    releaseObjDB();
}

void registra()
{
    for (int lineas : kLineas)
        benchmark::RegisterBenchmark("ActualizaStockDirecto", ActualizaStockDirecto)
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
        std::printf("\n%-6s %-6s %10s %10s %6s %10s %10s %8s %9s\n", "lines", "rows", "update ms", "floor ms",
                    "ratio", "us/row", "floor us", "peak MB", "growth MB");
        double porFila[std::size(kLineas)] = {};
        double sueloPorFila[std::size(kLineas)] = {};
        for (std::size_t i = 0; i < std::size(kLineas); ++i) {
            const auto& r = resultados["ActualizaStockDirecto/lines:" + std::to_string(kLineas[i])];
            if (r.counter("update_ms") <= 0)
                continue;
            porFila[i] = r.counter("update_us_per_row");
            sueloPorFila[i] = r.counter("floor_us_per_row");
            std::printf("%-6d %-6.0f %10.2f %10.2f %6.2f %10.2f %10.2f %8.1f %9.1f\n", kLineas[i], r.counter("rows"),
                        r.counter("update_ms"), r.counter("floor_ms"), r.counter("update_over_floor"), porFila[i],
                        sueloPorFila[i], r.counter("peak_MB"), r.counter("growth_MB"));
        }
        if (porFila[1] > 0 && porFila[2] > 0)
            std::printf("time per row at 10,000 rows over 1,000: %.2f, the floor's %.2f (linear: about the same)\n",
                        porFila[2] / porFila[1], sueloPorFila[2] / sueloPorFila[1]);
        std::printf("targets: ratio 1.5 or less; the time per row the same at 1,000 and 10,000 rows; the growth the "
                    "same at every size\n");
    });
}

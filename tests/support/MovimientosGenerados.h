#pragma once

// Rows of a warehouse at scale, written into a database file of any version
// of the schema (the tables they go into kept their names and columns): the
// articles, some with a box of twelve, the positions of depot 1, the
// put-away movements (receipts without position, each of its own article and
// lot, and transfers out of no position and into a position) and the
// toolkit's stock movements (in and out, in units and boxes, some without
// lot). Each kind in one bound statement prepared once, all in one
// transaction, so that a million movements take seconds.
#include <QString>
#include <sqlite3.h>

#include <string>

namespace movimientos_generados {

inline bool ejecuta(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

inline std::string codigo(const char* prefijo, long n, int ancho)
{
    const std::string c = prefijo + std::to_string(n);
    return std::string(static_cast<std::size_t>(ancho) - c.size(), ' ') + c;
}

// Writes `movimientos` put-away movements and as many stock movements into
// the open database `db`. False, with SQLite's message in `error`, when a
// statement is refused.
inline bool escribe(sqlite3* db, long movimientos, QString* error = nullptr)
{
    constexpr long kArticulos = 20000;
    constexpr long kPosiciones = 1000;
    struct Sentencia {
        sqlite3_stmt* s = nullptr;
        ~Sentencia() { sqlite3_finalize(s); }
    };
    Sentencia articulo, equivalencia, posicion, ubicacion, stock;
    const auto texto = [](sqlite3_stmt* s, int i, const std::string& t) {
        sqlite3_bind_text(s, i, t.c_str(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    };
    const auto paso = [&](sqlite3_stmt* s) {
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        return rc == SQLITE_DONE;
    };
    bool bien = ejecuta(db, "BEGIN") &&
        sqlite3_prepare_v2(db, "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD) VALUES (?, ?, '  UN')", -1,
                           &articulo.s, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) "
                               "VALUES (?, '  CJ', '  UN', 12)", -1, &equivalencia.s, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "INSERT INTO MA_POSICIONES (IdDeposito, IdPosicion, IdUnidad, HABILITADO, CAPACIDAD) "
                               "VALUES ('   1', ?, '  UN', 1, 100)", -1, &posicion.s, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "INSERT INTO V_MV_STOCK_DRAVELO (FECHA, TC, SUCURSAL, NUMERO, LETRA, IDARTICULO, "
                               "IDUNIDADBASE, CANTIDAD, NROLOTE, IDDEPOSITO, IDPOSICION, USUARIO, ANULADO) "
                               "VALUES ('2024-12-01', ?, '0001', ?, 'X', ?, '  UN', ?, ?, '   1', ?, 'x', 0)",
                           -1, &ubicacion.s, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "INSERT INTO V_MV_STOCK (TC, IdComprobante, IdDeposito, IdArticulo, NroLote, IdUnidad, "
                               "Cantidad) VALUES (?, '000100000001A', '   1', ?, ?, ?, ?)",
                           -1, &stock.s, nullptr) == SQLITE_OK;
    for (long i = 0; bien && i < kArticulos; ++i) {
        texto(articulo.s, 1, codigo("G", i, 25));
        texto(articulo.s, 2, "GENERADO " + std::to_string(i));
        bien = paso(articulo.s);
        if (bien && i % 2 == 0) {
            texto(equivalencia.s, 1, codigo("G", i, 25));
            bien = paso(equivalencia.s);
        }
    }
    for (long i = 0; bien && i < kPosiciones; ++i) {
        texto(posicion.s, 1, "GP" + std::to_string(i));
        bien = paso(posicion.s);
    }
    for (long i = 0; bien && i < movimientos; ++i) {
        const long tipo = i % 5;
        texto(ubicacion.s, 1, tipo < 3 ? "IR" : "TRP");
        texto(ubicacion.s, 2, std::to_string(10000000 + i / 100).substr(0, 8));
        texto(ubicacion.s, 3, codigo("G", i % kArticulos, 25));
        sqlite3_bind_double(ubicacion.s, 4, tipo < 3 ? 10 + i % 7 + 0.25 : (tipo == 3 ? -3 : 3));
        texto(ubicacion.s, 5, std::string("L").append(std::to_string(i / kArticulos)));
        if (tipo == 4)
            texto(ubicacion.s, 6, "GP" + std::to_string(i % kPosiciones));
        else
            sqlite3_bind_null(ubicacion.s, 6);
        bien = paso(ubicacion.s);
        if (!bien)
            break;
        texto(stock.s, 1, i % 2 ? "RMC" : "RM");
        texto(stock.s, 2, codigo("G", i % kArticulos, 25));
        if (i % 3)
            texto(stock.s, 3, std::string("L").append(std::to_string(i / kArticulos)));
        else
            sqlite3_bind_null(stock.s, 3);
        texto(stock.s, 4, i % 4 ? "  UN" : "  CJ");
        sqlite3_bind_double(stock.s, 5, (i % 2 ? 5 : -2) + static_cast<double>(i % 10) / 4);
        bien = paso(stock.s);
    }
    if (!bien && error)
        *error = QString::fromUtf8(sqlite3_errmsg(db));
    bien = bien && ejecuta(db, "COMMIT");
    if (!bien)
        ejecuta(db, "ROLLBACK");
    return bien;
}

}  // namespace movimientos_generados

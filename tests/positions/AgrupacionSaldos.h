#pragma once

// The put-away balances as the groupings of the movements they stand for
// give them, and the comparison of what the embedded database keeps with
// them, row for row: what every test of the kept balances checks against.
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <vector>

namespace agrupacion {

// The lines without position as the view that grouped the movements gave
// them.
inline const char* const kLineasAgrupadas = R"(
SELECT m.IDARTICULO AS IdArticulo, a.DESCRIPCION AS Descripcion, IFNULL(m.NROLOTE, '') AS NroLote,
       m.IDDEPOSITO AS idDeposito, NULL AS idPosicion, m.IDUNIDADBASE AS idUnidadARTICULO,
       ROUND(SUM(m.CANTIDAD), 4) AS Cantidad, 0 AS CantidadATransferir, '' AS Cantidades, '' AS Posiciones,
       MIN(m.ID) AS id
FROM V_MV_STOCK_DRAVELO m
LEFT JOIN V_MA_ARTICULOS a ON a.IDARTICULO = m.IDARTICULO
WHERE m.IDPOSICION IS NULL AND m.ANULADO = 0 AND m.TC IN ('IR', 'TRP')
GROUP BY m.IDDEPOSITO, m.IDARTICULO, IFNULL(m.NROLOTE, '') COLLATE NOCASE, m.IDUNIDADBASE)";

// The lines without position per receiving voucher as the view that took
// the transfers from the receipts in order, over every movement, gave them.
inline const char* const kLineasPorRecepcionAgrupadas = R"(
WITH recibido AS (
    SELECT r.ID, r.TC, r.SUCURSAL, r.NUMERO, r.LETRA, r.IDARTICULO, IFNULL(r.NROLOTE, '') COLLATE NOCASE AS lote,
           r.IDDEPOSITO, r.IDUNIDADBASE, r.CANTIDAD,
           SUM(r.CANTIDAD) OVER (PARTITION BY r.IDDEPOSITO, r.IDARTICULO, IFNULL(r.NROLOTE, '') COLLATE NOCASE, r.IDUNIDADBASE
                                 ORDER BY r.FECHA, r.ID ROWS UNBOUNDED PRECEDING) - r.CANTIDAD AS antes
    FROM V_MV_STOCK_DRAVELO r
    WHERE r.TC = 'IR' AND r.IDPOSICION IS NULL AND r.ANULADO = 0 AND r.CANTIDAD > 0
),
movido AS (
    SELECT IDDEPOSITO, IDARTICULO, IFNULL(NROLOTE, '') COLLATE NOCASE AS lote, IDUNIDADBASE, -SUM(CANTIDAD) AS cantidad
    FROM V_MV_STOCK_DRAVELO
    WHERE TC = 'TRP' AND IDPOSICION IS NULL AND ANULADO = 0
    GROUP BY IDDEPOSITO, IDARTICULO, IFNULL(NROLOTE, '') COLLATE NOCASE, IDUNIDADBASE
)
SELECT r.IDARTICULO AS IdArticulo, a.DESCRIPCION AS Descripcion, r.lote AS NroLote, r.IDDEPOSITO AS idDeposito,
       NULL AS idPosicion, r.IDUNIDADBASE AS idUnidadARTICULO,
       ROUND(r.CANTIDAD - MIN(MAX(IFNULL(m.cantidad, 0) - r.antes, 0), r.CANTIDAD), 4) AS Cantidad,
       0 AS CantidadATransferir, '' AS Cantidades, '' AS Posiciones, r.ID AS id, r.TC AS tc,
       r.SUCURSAL || r.NUMERO || r.LETRA AS idcomprobante
FROM recibido r
LEFT JOIN movido m ON m.IDDEPOSITO = r.IDDEPOSITO AND m.IDARTICULO = r.IDARTICULO AND m.lote = r.lote
                  AND m.IDUNIDADBASE = r.IDUNIDADBASE
LEFT JOIN V_MA_ARTICULOS a ON a.IDARTICULO = r.IDARTICULO)";

// The balances as the view that grouped the movements gave them, with two
// changes: the depot's rows take a lot in either case as one lot (as the
// lines without position do; the view took them apart, a fault), and each
// group names its first movement (MIN), which makes its codes the ones that
// movement wrote: what the view showed, now said. An eighth column holds the
// balance in the position's unit before rounding.
inline const char* const kSaldosAgrupados = R"(
SELECT IdDeposito, IdPosicion, IdArticulo, NroLote, IdUnidadBase, Saldo, SaldoPosicion, NULL
FROM AC_SALDOSINICIALES
UNION ALL
SELECT IDDEPOSITO, IDPOSICION, IDARTICULO, NROLOTE, IDUNIDADBASE, Saldo, SaldoPosicion, SinRedondeo FROM (
    SELECT m.IDDEPOSITO, m.IDPOSICION, m.IDARTICULO, m.NROLOTE, m.IDUNIDADBASE,
           ROUND(SUM(m.CANTIDAD), 4) AS Saldo, ROUND(SUM(m.CANTIDAD * m.factor), 4) AS SaldoPosicion,
           SUM(m.CANTIDAD * m.factor) AS SinRedondeo, MIN(m.ID)
    FROM (SELECT m.*, CASE
              WHEN TRIM(m.IDUNIDADBASE) = TRIM(IFNULL(p.IdUnidad, '')) COLLATE NOCASE THEN 1
              ELSE COALESCE(
                  (SELECT MAX(e.Coeficiente) FROM S_TA_EQUIV e
                   WHERE e.IdArticulo = m.IDARTICULO AND e.Coeficiente <> 0
                     AND TRIM(e.IDUNIDAD) = TRIM(m.IDUNIDADBASE) COLLATE NOCASE
                     AND TRIM(e.IDUNIDAD_EQUIV) = TRIM(p.IdUnidad) COLLATE NOCASE),
                  (SELECT 1.0 / MAX(e.Coeficiente) FROM S_TA_EQUIV e
                   WHERE e.IdArticulo = m.IDARTICULO AND e.Coeficiente <> 0
                     AND TRIM(e.IDUNIDAD) = TRIM(p.IdUnidad) COLLATE NOCASE
                     AND TRIM(e.IDUNIDAD_EQUIV) = TRIM(m.IDUNIDADBASE) COLLATE NOCASE),
                  0) END AS factor
          FROM V_MV_STOCK_DRAVELO m
          LEFT JOIN MA_POSICIONES p ON p.IdDeposito = m.IDDEPOSITO AND p.IdPosicion = m.IDPOSICION
          WHERE m.IDPOSICION IS NOT NULL AND m.ANULADO = 0 AND m.TC = 'TRP') m
    GROUP BY m.IDDEPOSITO, m.IDPOSICION, m.IDARTICULO, m.NROLOTE, m.IDUNIDADBASE)
UNION ALL
SELECT IDDEPOSITO, NULL, IDARTICULO, lote, IDUNIDADBASE, Saldo, NULL, NULL FROM (
    SELECT m.IDDEPOSITO, m.IDARTICULO, IFNULL(m.NROLOTE, '') AS lote, m.IDUNIDADBASE,
           ROUND(SUM(m.CANTIDAD), 4) AS Saldo, MIN(m.ID)
    FROM V_MV_STOCK_DRAVELO m
    WHERE m.IDPOSICION IS NULL AND m.ANULADO = 0 AND m.TC IN ('IR', 'TRP')
    GROUP BY m.IDDEPOSITO, m.IDARTICULO, IFNULL(m.NROLOTE, '') COLLATE NOCASE, m.IDUNIDADBASE
    HAVING ROUND(SUM(m.CANTIDAD), 4) > 0))";

// A value as SQLite holds it: its type and its exact text.
struct Celda {
    int tipo = SQLITE_NULL;
    QString texto;
    double numero = 0;
    bool operator==(const Celda&) const = default;
};
using Fila = std::vector<Celda>;

inline QString aTexto(const Fila& f, std::size_t columnas)
{
    QStringList partes;
    for (std::size_t c = 0; c < columnas; ++c)
        partes << QStringLiteral("%1:%2").arg(f[c].tipo).arg(f[c].texto);
    return partes.join(u'|');
}

// Every row of a query on the file, read straight through SQLite, in one order.
inline std::vector<Fila> filasDe(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_busy_timeout(db, 10000);
    std::vector<Fila> filas;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        ADD_FAILURE() << sqlite3_errmsg(db) << " in " << sql;
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        Fila f;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            Celda celda;
            celda.tipo = sqlite3_column_type(st, c);
            celda.numero = sqlite3_column_double(st, c);
            celda.texto = celda.tipo == SQLITE_FLOAT
                              ? QString::number(celda.numero, 'g', 17)
                              : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
            f.push_back(celda);
        }
        filas.push_back(f);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return filas;
}

// The rows of an object against the grouping's, row for row. The balance in
// a position's unit (column `posicion`) may differ by its last decimal where
// the sum before rounding lies half-way: the grouping's order of adding then
// decides which way it rounds.
inline void comparaFilas(const QString& path, const char* objeto, const char* agrupado, int posicion = -1)
{
    std::vector<Fila> leidas = filasDe(path, objeto);
    std::vector<Fila> esperadas = filasDe(path, agrupado);
    if (leidas.empty() && esperadas.empty())
        return;
    // The grouping's eighth column, when there is one, is no column of the object.
    const std::size_t columnas = (leidas.empty() ? esperadas : leidas).front().size() - (posicion >= 0 ? 1 : 0);
    const auto orden = [&](const Fila& a, const Fila& b) { return aTexto(a, columnas) < aTexto(b, columnas); };
    std::sort(leidas.begin(), leidas.end(), orden);
    std::sort(esperadas.begin(), esperadas.end(), orden);
    ASSERT_EQ(leidas.size(), esperadas.size()) << objeto;
    for (std::size_t i = 0; i < leidas.size(); ++i) {
        for (std::size_t c = 0; c < columnas; ++c) {
            const Celda& a = leidas[i][c];
            const Celda& e = esperadas[i][c];
            if (a == e)
                continue;
            if (static_cast<int>(c) == posicion && a.tipo == SQLITE_FLOAT && e.tipo == SQLITE_FLOAT) {
                const double diezmilesimos = esperadas[i][columnas].numero * 10000;
                const bool aMitad = std::abs(diezmilesimos - std::floor(diezmilesimos) - 0.5) < 1e-6;
                if (aMitad && std::abs(a.numero - e.numero) < 1.0001e-4)
                    continue;
            }
            ADD_FAILURE() << objeto << "\n  read:     " << aTexto(leidas[i], columnas).toStdString()
                          << "\n  grouping: " << aTexto(esperadas[i], columnas).toStdString();
            return;
        }
    }
}

inline void comparaConLaAgrupacion(const QString& path)
{
    comparaFilas(path, "SELECT * FROM Stk_Dravelo_Sin_Asignar", kLineasAgrupadas);
    comparaFilas(path, "SELECT * FROM Stk_Dravelo_Sin_asignar_ir", kLineasPorRecepcionAgrupadas);
    comparaFilas(path, "SELECT *, NULL FROM AC_SALDOSLAYOUT", kSaldosAgrupados, 6);
}

}  // namespace agrupacion

#pragma once

// What a database file holds, read straight through SQLite, to set a file
// brought up to date beside a new one.
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>

namespace contenido_archivo {

// Every row of a query, its cells as text joined by "|" (NULL for a null),
// in the query's order.
inline QStringList filas(sqlite3* db, const QString& sql)
{
    QStringList rows;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        rows << QStringLiteral("(error: %1)").arg(QString::fromUtf8(sqlite3_errmsg(db)));
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        QStringList cells;
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            cells << (sqlite3_column_type(st, c) == SQLITE_NULL
                          ? QStringLiteral("NULL")
                          : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))));
        rows << cells.join(u'|');
    }
    sqlite3_finalize(st);
    return rows;
}

// The same on the file at `path`, opened for the query alone.
inline QStringList filas(const QString& path, const QString& sql)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const QStringList rows = filas(db, sql);
    sqlite3_close(db);
    return rows;
}

// The file's whole schema: every row of sqlite_master, its root page aside
// (where an object's pages begin depends on what the file held before; only
// whether it has pages of its own is kept), and the order in which each
// table's triggers fire, which is the order they were made in.
inline QStringList esquema(const QString& path)
{
    QStringList todo = filas(path, QStringLiteral("SELECT type, name, tbl_name, rootpage > 0, sql FROM sqlite_master "
                                                  "ORDER BY type, name"));
    todo << filas(path, QStringLiteral("SELECT tbl_name, group_concat(name, ' ') FROM "
                                       "(SELECT tbl_name, name FROM sqlite_master WHERE type = 'trigger' ORDER BY rowid) "
                                       "GROUP BY tbl_name ORDER BY tbl_name"));
    todo << filas(path, QStringLiteral("PRAGMA user_version"));
    return todo;
}

// Every kept table and view of the put-away side and the toolkit, each row's
// text upper-cased (codes compare without regard to case), sorted.
inline QStringList filasMantenidas(const QString& path)
{
    QStringList all;
    for (const char* sql :
         {"SELECT 'L', * FROM STK_SERIES_Y_LOTES", "SELECT 'U', * FROM STK_SALDOS_UNIDADES",
          "SELECT 'A', * FROM STK_UNIDADES_ARTICULO",
          "SELECT 'DL', * FROM STK_SERIES_Y_LOTES_SALDOS", "SELECT 'DU', * FROM STK_SALDOS_UNIDADES_SALDOS",
          "SELECT 'K', Tipo, IdDeposito, IdPosicion, IdArticulo, Descripcion, NroLote, IdUnidadBase, Saldo, SaldoPosicion, "
          "id, Filas, Suma, Sumados, Factor FROM AC_SALDOSDRAVELO",
          "SELECT 'S', * FROM Stk_Dravelo_Sin_Asignar", "SELECT 'Y', * FROM AC_SALDOSLAYOUT"})
        for (const QString& row : filas(path, QString::fromLatin1(sql)))
            all << row.toUpper();
    all.sort();
    return all;
}

// The same rows, or the first where they part.
inline testing::AssertionResult mismasFilas(const QStringList& got, const QStringList& expected)
{
    for (qsizetype i = 0; i < std::min(got.size(), expected.size()); ++i)
        if (got.at(i) != expected.at(i))
            return testing::AssertionFailure() << "row " << i << ": " << got.at(i).toStdString() << " where a new file has "
                                               << expected.at(i).toStdString();
    if (got.size() != expected.size())
        return testing::AssertionFailure() << got.size() << " rows where a new file has " << expected.size();
    return testing::AssertionSuccess();
}

}  // namespace contenido_archivo

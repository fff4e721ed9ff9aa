// The kept balances of the embedded database, written as another program or
// the sqlite3 tool writes them (a plain SQLite connection, default
// settings): a row overwritten by REPLACE takes its balance with it; every
// kept balance reads back as the nearest floating value to the exact
// decimal sum of its rows, converted between units whole, not movement by
// movement; the changes the balances depend on move them; and a file of an
// earlier version, brought up to date, holds what a new file fed the same
// rows holds.
#include "ContenidoArchivo.h"

#include "db/EmbeddedDatabase.h"
#include "platform/db/Connection.h"
#include "tests/support/VersionesAnteriores.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <sqlite3.h>
#include <tuple>
#include <utility>

namespace {

struct Base {
    sqlite3* h = nullptr;
    explicit Base(const QString& path)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(h, 10000);
    }
    ~Base() { sqlite3_close(h); }
    Base(const Base&) = delete;
    Base& operator=(const Base&) = delete;

    bool run(const QString& sql, QString* error = nullptr)
    {
        char* message = nullptr;
        const int rc = sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, &message);
        if (error)
            *error = QString::fromUtf8(message ? message : "");
        sqlite3_free(message);
        return rc == SQLITE_OK;
    }
    // Every row, its cells as text joined by "|" (NULL for a null), sorted.
    QStringList rows(const QString& sql)
    {
        QStringList out = contenido_archivo::filas(h, sql);
        out.sort();
        return out;
    }
    double number(const QString& sql)
    {
        sqlite3_stmt* st = nullptr;
        double v = -12345;
        if (sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            v = sqlite3_column_type(st, 0) == SQLITE_NULL ? -99999 : sqlite3_column_double(st, 0);
        sqlite3_finalize(st);
        return v;
    }
};

QString newFile(const QTemporaryDir& dir, const QString& name, bool demo = false)
{
    const QString path = dir.filePath(name);
    EmbeddedDatabase::create(path, demo);
    return path;
}

const char* const kLotes = "SELECT TRIM(IdArticulo), TRIM(IDDEPOSITO), NroLote, CANTIDAD FROM STK_SERIES_Y_LOTES";
const char* const kUnidades = "SELECT TRIM(IDARTICULO), EQUIVALENCIA, TRIM(IDDEPOSITO), STOCK FROM STK_SALDOS_UNIDADES";
const char* const kSinPosicion = "SELECT TRIM(IdArticulo), NroLote, Cantidad FROM Stk_Dravelo_Sin_Asignar";

}  // namespace

// The reproductions of a row overwritten by REPLACE, in each of its forms:
// the balance is the last row's, as a DELETE and an INSERT would leave it.
TEST(SaldosExactos, ARowOverwrittenByReplaceTakesItsBalanceWithIt)
{
    struct Caso {
        const char* nombre;
        const char* sql;
        const char* consulta;
        QStringList esperado;
    };
    const Caso casos[] = {
        {"INSERT OR REPLACE, movement without position",
         "INSERT INTO V_MV_STOCK_DRAVELO (ID,TC,IDARTICULO,IDUNIDADBASE,CANTIDAD,NROLOTE,IDDEPOSITO) VALUES "
         "(900,'IR','                   ART002','  UN',10,'Z','   1');"
         "INSERT OR REPLACE INTO V_MV_STOCK_DRAVELO (ID,TC,IDARTICULO,IDUNIDADBASE,CANTIDAD,NROLOTE,IDDEPOSITO) VALUES "
         "(900,'IR','                   ART002','  UN',4,'Z','   1');",
         "SELECT TRIM(IdArticulo), NroLote, Cantidad FROM Stk_Dravelo_Sin_Asignar WHERE NroLote = 'Z'",
         {"ART002|Z|4.0"}},
        {"INSERT OR REPLACE of one of a group's movements",
         "INSERT INTO V_MV_STOCK_DRAVELO (ID,TC,IDARTICULO,IDUNIDADBASE,CANTIDAD,NROLOTE,IDDEPOSITO) VALUES "
         "(899,'IR','                   ART002','  UN',3,'Z','   1'), (900,'IR','                   ART002','  UN',10,'Z','   1');"
         "INSERT OR REPLACE INTO V_MV_STOCK_DRAVELO (ID,TC,IDARTICULO,IDUNIDADBASE,CANTIDAD,NROLOTE,IDDEPOSITO) VALUES "
         "(900,'IR','                   ART002','  UN',4,'Z','   1');",
         "SELECT TRIM(IdArticulo), NroLote, Cantidad FROM Stk_Dravelo_Sin_Asignar WHERE NroLote = 'Z'",
         {"ART002|Z|7.0"}},
        {"REPLACE INTO, toolkit movement",
         "INSERT INTO V_MV_STOCK (ID,IdArticulo,IdDeposito,IdUnidad,NroLote,Cantidad) VALUES "
         "(900,'                   ART002','   1','  UN','Z',10);"
         "REPLACE INTO V_MV_STOCK (ID,IdArticulo,IdDeposito,IdUnidad,NroLote,Cantidad) VALUES "
         "(900,'                   ART002','   1','  UN','Z',4);",
         "SELECT TRIM(IdArticulo), NroLote, CANTIDAD FROM STK_SERIES_Y_LOTES WHERE NroLote = 'Z'",
         {"ART002|Z|4"}},
        {"UPDATE OR REPLACE of the id",
         "INSERT INTO V_MV_STOCK (ID,IdArticulo,IdDeposito,IdUnidad,NroLote,Cantidad) VALUES "
         "(900,'                   ART002','   1','  UN','Z',10), (901,'                   ART002','   1','  UN','Z',5);"
         "UPDATE OR REPLACE V_MV_STOCK SET ID = 900 WHERE ID = 901;",
         "SELECT TRIM(IdArticulo), NroLote, CANTIDAD FROM STK_SERIES_Y_LOTES WHERE NroLote = 'Z'",
         {"ART002|Z|5"}},
        {"UPDATE OR REPLACE of the rowid, put-away",
         "INSERT INTO V_MV_STOCK_DRAVELO (ID,TC,IDARTICULO,IDUNIDADBASE,CANTIDAD,NROLOTE,IDDEPOSITO) VALUES "
         "(900,'IR','                   ART002','  UN',10,'Z','   1'), (901,'IR','                   ART002','  UN',5,'Z','   1');"
         "UPDATE OR REPLACE V_MV_STOCK_DRAVELO SET rowid = 900 WHERE ID = 901;",
         "SELECT TRIM(IdArticulo), NroLote, Cantidad FROM Stk_Dravelo_Sin_Asignar WHERE NroLote = 'Z'",
         {"ART002|Z|5.0"}},
        {"an article replaced through its rowid takes its units with it",
         "REPLACE INTO V_MA_ARTICULOS (ID, IDARTICULO, IDUNIDAD) VALUES (2, '                   ART009', '  UN');"
         "INSERT INTO V_MV_STOCK (IdArticulo,IdDeposito,IdUnidad,Cantidad) VALUES ('                   ART002','   1','  UN',5);",
         "SELECT TRIM(IdArticulo), Unidad FROM STK_UNIDADES_ARTICULO WHERE IdArticulo LIKE '%ART00_'",
         {"ART001|    ", "ART001|  CJ", "ART001|  UN", "ART003|    ", "ART003|  UN", "ART009|    ", "ART009|  UN"}},
        {"an opening balance replaced through its rowid",
         "INSERT INTO STK_SERIES_Y_LOTES_INICIALES (rowid, IdArticulo, IDDEPOSITO, NroLote, CANTIDAD) VALUES "
         "(900, '                   ART002', '   1', 'Z', 10);"
         "INSERT OR REPLACE INTO STK_SERIES_Y_LOTES_INICIALES (rowid, IdArticulo, IDDEPOSITO, NroLote, CANTIDAD) VALUES "
         "(900, '                   ART002', '   1', 'Y', 3);",
         "SELECT TRIM(IdArticulo), NroLote, CANTIDAD FROM STK_SERIES_Y_LOTES WHERE NroLote IN ('Y', 'Z')",
         {"ART002|Y|3"}},
        {"a position replaced through its rowid leaves its balances without unit",
         "INSERT INTO MA_POSICIONES (rowid, IdDeposito, IdPosicion, IdUnidad) VALUES (900, '   1', 'ZP', '  CJ');"
         "INSERT INTO V_MV_STOCK_DRAVELO (TC,IDARTICULO,IDUNIDADBASE,CANTIDAD,IDDEPOSITO,IDPOSICION) VALUES "
         "('TRP','                   ART001','  UN',24,'   1','ZP');"
         "REPLACE INTO MA_POSICIONES (rowid, IdDeposito, IdPosicion, IdUnidad) VALUES (900, '   1', 'ZQ', '  CJ');",
         "SELECT IdPosicion, Saldo, SaldoPosicion FROM AC_SALDOSLAYOUT WHERE IdPosicion IN ('ZP', 'ZQ')",
         {"ZP|24.0|0.0"}},
        {"an opening balance of the put-away replaced through its rowid",
         "INSERT INTO AC_SALDOSINICIALES (rowid, IdDeposito, IdPosicion, IdArticulo, Saldo, SaldoPosicion) VALUES "
         "(900, '   1', 'ZP', '                   ART001', 7, 7);"
         "REPLACE INTO AC_SALDOSINICIALES (rowid, IdDeposito, IdPosicion, IdArticulo, Saldo, SaldoPosicion) VALUES "
         "(900, '   1', 'ZP', '                   ART001', 2, 2);",
         "SELECT IdPosicion, Saldo FROM AC_SALDOSLAYOUT WHERE IdPosicion = 'ZP'",
         {"ZP|2"}},
    };
    for (const bool recursivos : {false, true})
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.nombre) + (recursivos ? ", recursive_triggers on" : ""));
            QTemporaryDir dir;
            Base db(newFile(dir, QStringLiteral("r.db"), true));
            if (recursivos)
                db.run(QStringLiteral("PRAGMA recursive_triggers = ON"));
            QString error;
            ASSERT_TRUE(db.run(QString::fromLatin1(c.sql), &error)) << error.toStdString();
            EXPECT_EQ(db.rows(QString::fromLatin1(c.consulta)), c.esperado);
        }
}

// A trim the file refuses under OR IGNORE leaves the untrimmed row out of
// the balances, and under OR REPLACE it takes the place of the row it meets.
TEST(SaldosExactos, AnArticleWhoseTrimIsIgnoredOrReplacesCountsAsItsRowStands)
{
    QTemporaryDir dir;
    Base db(newFile(dir, QStringLiteral("t.db")));
    ASSERT_TRUE(db.run(QStringLiteral(
        "INSERT INTO V_MA_ARTICULOS (IDARTICULO,IDUNIDAD) VALUES ('ZZ','UN');"
        "INSERT OR IGNORE INTO V_MA_ARTICULOS (IDARTICULO,IDUNIDAD) VALUES ('ZZ ','PK');"
        "INSERT INTO S_TA_EQUIV VALUES ('ZZ', 'PK', 'UN', 10);"
        "INSERT INTO V_MV_STOCK (IdArticulo,IdDeposito,IdUnidad,Cantidad) VALUES ('ZZ','1','UN',5);")));
    EXPECT_EQ(db.rows(QString::fromLatin1(kUnidades)), QStringList({"ZZ|  PK|1|0.5", "ZZ|  UN|1|5"}));
    // The trim of "zz  " meets "ZZ" and takes its place: the article counts
    // in kilos now, and the units, which it has no equivalence for, as they are.
    ASSERT_TRUE(db.run(QStringLiteral("INSERT OR REPLACE INTO V_MA_ARTICULOS (IDARTICULO,IDUNIDAD) VALUES ('zz  ','KG');")));
    EXPECT_EQ(db.rows(QStringLiteral("SELECT IDARTICULO, IDUNIDAD FROM V_MA_ARTICULOS")), QStringList({"ZZ |PK", "zz|KG"}));
    EXPECT_EQ(db.rows(QStringLiteral("SELECT IdArticulo, Unidad FROM STK_UNIDADES_ARTICULO")), QStringList({"zz|    ", "zz|  KG"}));
    EXPECT_EQ(db.rows(QString::fromLatin1(kUnidades)), QStringList({"ZZ|  UN|1|5"}));
}

// Integer ten-thousandths: a quantity past 10^11 keeps its fourth decimal
// (past 10^12 in the kept sum, where a floating value no longer holds it),
// and large sums in sixteenths of a unit (exact in binary) come out as the
// nearest floating value to their exact total.
TEST(SaldosExactos, TheToolkitsBalancesAreExactForLargeQuantities)
{
    QTemporaryDir dir;
    Base db(newFile(dir, QStringLiteral("t.db")));
    ASSERT_TRUE(db.run(QStringLiteral(
        "INSERT INTO V_MA_ARTICULOS (IDARTICULO,IDUNIDAD) VALUES ('G','UN');"
        "INSERT INTO V_MV_STOCK (IdArticulo,IdDeposito,IdUnidad,Cantidad) VALUES ('G','1','UN',100000000000.1234);"
        "INSERT INTO V_MV_STOCK (IdArticulo,IdDeposito,IdUnidad,Cantidad) VALUES ('G','2','UN',1500000000000.0007);")));
    EXPECT_EQ(QString::number(db.number(QStringLiteral("SELECT CANTIDAD FROM STK_SERIES_Y_LOTES WHERE IDDEPOSITO = '1'")), 'f', 4),
              QStringLiteral("100000000000.1234"));
    EXPECT_EQ(QString::number(db.number(QStringLiteral("SELECT STOCK FROM STK_SALDOS_UNIDADES WHERE IDDEPOSITO = '1'")), 'f', 4),
              QStringLiteral("100000000000.1234"));
    EXPECT_EQ(db.rows(QStringLiteral("SELECT Suma FROM STK_SERIES_Y_LOTES_SALDOS WHERE IDDEPOSITO = '2'")),
              QStringList({"15000000000000007"}));

    std::mt19937_64 azar(7);
    long long total = 0;
    QString sql;
    for (int i = 0; i < 60; ++i) {
        const long long entero = static_cast<long long>(azar() % 3000000000000ULL) - 1500000000000LL;
        const long long fraccion = static_cast<long long>(azar() % 16) * 625;
        total += entero * 10000 + (entero < 0 ? -fraccion : fraccion);
        sql += QStringLiteral("INSERT INTO V_MV_STOCK (IdArticulo,IdDeposito,IdUnidad,Cantidad) VALUES ('H','1','UN',%1.%2);")
                   .arg(entero)
                   .arg(fraccion, 4, 10, QLatin1Char('0'));
    }
    ASSERT_TRUE(db.run(sql));
    const QString exacto = (total < 0 ? QStringLiteral("-") : QString())
                         + QStringLiteral("%1.%2").arg(std::llabs(total) / 10000).arg(std::llabs(total) % 10000, 4, 10, QLatin1Char('0'));
    const double esperado = std::strtod(exacto.toLatin1().constData(), nullptr);
    EXPECT_EQ(db.number(QStringLiteral("SELECT CANTIDAD FROM STK_SERIES_Y_LOTES WHERE IdArticulo = 'H'")), esperado);
    EXPECT_EQ(db.number(QStringLiteral("SELECT STOCK FROM STK_SALDOS_UNIDADES WHERE IdArticulo = 'H'")), esperado);
}

// A box of three units: a third of a box per unit. What is kept is the sum
// of each unit's movements, converted and rounded once: three units are one
// box, and a box issued after them leaves nothing, in either unit, in any
// order.
TEST(SaldosExactos, SumsInAnotherUnitAreConvertedWholeNotPerMovement)
{
    QTemporaryDir dir;
    Base db(newFile(dir, QStringLiteral("t.db")));
    ASSERT_TRUE(db.run(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO,IDUNIDAD) VALUES ('C3','CJ');"
                                      "INSERT INTO S_TA_EQUIV VALUES ('C3', 'CJ', 'UN', 3);")));
    const QString unidad = QStringLiteral("INSERT INTO V_MV_STOCK (IdArticulo,IdDeposito,IdUnidad,Cantidad) VALUES ('C3','1','UN',1);");
    ASSERT_TRUE(db.run(unidad + unidad));
    EXPECT_EQ(db.rows(QString::fromLatin1(kLotes)), QStringList({"C3|1|NULL|0.6667"}));
    EXPECT_EQ(db.rows(QString::fromLatin1(kUnidades)), QStringList({"C3|  CJ|1|0.6667", "C3|  UN|1|2"}));
    ASSERT_TRUE(db.run(unidad));
    EXPECT_EQ(db.rows(QString::fromLatin1(kLotes)), QStringList({"C3|1|NULL|1"}));
    EXPECT_EQ(db.rows(QString::fromLatin1(kUnidades)), QStringList({"C3|  CJ|1|1", "C3|  UN|1|3"}));
    ASSERT_TRUE(db.run(QStringLiteral("INSERT INTO V_MV_STOCK (IdArticulo,IdDeposito,IdUnidad,Cantidad) VALUES ('C3','1','CJ',-1);")));
    EXPECT_EQ(db.rows(QString::fromLatin1(kLotes)), QStringList());
    EXPECT_EQ(db.rows(QString::fromLatin1(kUnidades)), QStringList());
}

// The reproductions: each balance reads back as the nearest floating value
// to its exact decimal (a whole one as an integer), a share of a box that
// cancels leaves nothing behind, and the put-away side keeps the last
// ten-thousandth of a quantity past 10^12 as the toolkit does. An article
// whose units share no part within reach converts each movement by itself.
TEST(SaldosExactos, EachBalanceReadsBackAsItsExactDecimal)
{
    struct Caso {
        const char* nombre;
        const char* sql;
        const char* consulta;
        const char* exacto;  // a whole number compares as an integer, any other as the nearest floating value
    };
    const Caso casos[] = {
        {"a balance of 9.2946", "INSERT INTO V_MV_STOCK (IdArticulo,IdDeposito,IdUnidad,Cantidad) VALUES ('A','1','UN',9.2946);",
         "SELECT STOCK FROM STK_SALDOS_UNIDADES", "9.2946"},
        {"10^12 boxes and a unit, six to a box",
         "INSERT INTO S_TA_EQUIV VALUES ('A','CJ','UN',6);"
         "INSERT INTO V_MV_STOCK (IdArticulo,IdDeposito,IdUnidad,Cantidad) VALUES ('A','1','CJ',1000000000000), ('A','1','UN',1);",
         "SELECT STOCK FROM STK_SALDOS_UNIDADES WHERE EQUIVALENCIA = '  CJ'", "1000000000000.1667"},
        {"10^13 units and 1.0001 boxes, three to a box",
         "INSERT INTO S_TA_EQUIV VALUES ('A','CJ','UN',3);"
         "INSERT INTO V_MV_STOCK (IdArticulo,IdDeposito,IdUnidad,Cantidad) VALUES ('A','1','UN',10000000000000), ('A','1','CJ',1.0001);",
         "SELECT STOCK FROM STK_SALDOS_UNIDADES WHERE EQUIVALENCIA = '  CJ'", "3333333333334.3334"},
        {"units of a box of three that cancel, then whole boxes",
         "INSERT INTO S_TA_EQUIV VALUES ('A','CJ','UN',3);"
         "INSERT INTO V_MV_STOCK (IdArticulo,IdDeposito,IdUnidad,Cantidad) VALUES ('A','1','UN',1), ('A','1','UN',2), "
         "('A','1','UN',-1), ('A','1','UN',-2), ('A','1','CJ',98765432109876);",
         "SELECT STOCK FROM STK_SALDOS_UNIDADES WHERE EQUIVALENCIA = '  CJ'", "98765432109876"},
        {"units of a box of three that cancel, by lot",
         "INSERT INTO V_MA_ARTICULOS (IDARTICULO,IDUNIDAD) VALUES ('C','CJ'); INSERT INTO S_TA_EQUIV VALUES ('C','CJ','UN',3);"
         "INSERT INTO V_MV_STOCK (IdArticulo,IdDeposito,IdUnidad,Cantidad) VALUES ('C','1','UN',1), ('C','1','UN',2), "
         "('C','1','UN',-1), ('C','1','UN',-2);",
         "SELECT COUNT(*) FROM STK_SERIES_Y_LOTES WHERE IdArticulo = 'C'", "0"},
        {"a receipt past 10^12, put-away side",
         "INSERT INTO V_MV_STOCK_DRAVELO (TC,IDARTICULO,IDUNIDADBASE,CANTIDAD,IDDEPOSITO) VALUES ('IR','A','UN',1500000000000.0007,'1');",
         "SELECT Suma FROM AC_SALDOSDRAVELO", "15000000000000007"},
        {"units with no common part within reach",
         "INSERT INTO S_TA_EQUIV VALUES ('A','UN','X',0.999999), ('A','UN','Y',0.999997);"
         "INSERT INTO V_MV_STOCK (IdArticulo,IdDeposito,IdUnidad,Cantidad) VALUES ('A','1','X',3), ('A','1','UN',1);",
         "SELECT CANTIDAD FROM STK_SERIES_Y_LOTES", "4"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QTemporaryDir dir;
        Base db(newFile(dir, QStringLiteral("t.db")));
        QString error;
        ASSERT_TRUE(db.run(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO,IDUNIDAD) VALUES ('A','UN');")
                               + QString::fromLatin1(c.sql),
                           &error))
            << error.toStdString();
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db.h, c.consulta, -1, &st, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        if (QByteArray(c.exacto).contains('.')) {
            EXPECT_EQ(sqlite3_column_type(st, 0), SQLITE_FLOAT);
            EXPECT_EQ(QString::number(sqlite3_column_double(st, 0), 'g', 17),
                      QString::number(std::strtod(c.exacto, nullptr), 'g', 17));
        } else {
            EXPECT_EQ(sqlite3_column_type(st, 0), SQLITE_INTEGER);
            EXPECT_EQ(sqlite3_column_int64(st, 0), std::strtoll(c.exacto, nullptr, 10));
        }
        sqlite3_finalize(st);
    }
}

// What the balances depend on, changed: each change moves them (each of
// these failed with its trigger, or the column in its trigger, taken away).
TEST(SaldosExactos, ThePositionsUnitTheSerialNumberAndTheArticlesCodeMoveTheBalances)
{
    QTemporaryDir dir;
    Base db(newFile(dir, QStringLiteral("t.db")));
    ASSERT_TRUE(db.run(QStringLiteral(
        "INSERT INTO V_MA_ARTICULOS (IDARTICULO,DESCRIPCION,IDUNIDAD) VALUES ('A1','TORNILLO','UN'), ('B1',NULL,'KG');"
        "INSERT INTO S_TA_EQUIV VALUES ('A1', 'CJ', 'UN', 12);"
        "INSERT INTO MA_POSICIONES (IdDeposito, IdPosicion, IdUnidad) VALUES ('1', 'P1', 'UN');"
        "INSERT INTO V_MV_STOCK_DRAVELO (TC,IDARTICULO,IDUNIDADBASE,CANTIDAD,IDDEPOSITO,IDPOSICION) VALUES "
        "('TRP','A1','UN',24,'1','P1');"
        "INSERT INTO V_MV_STOCK (IdArticulo,IdDeposito,IdUnidad,NroSerie,Cantidad) VALUES ('A1','1','UN','S1',1), "
        "('B2','1','UN',NULL,6);")));
    // The position now holds boxes: 24 units are 2 of them.
    ASSERT_TRUE(db.run(QStringLiteral("UPDATE MA_POSICIONES SET IdUnidad = 'CJ' WHERE IdPosicion = 'P1';")));
    EXPECT_EQ(db.rows(QStringLiteral("SELECT IdPosicion, Saldo, SaldoPosicion FROM AC_SALDOSLAYOUT")),
              QStringList({"P1|24.0|2.0"}));
    // The serial number changes: the balance moves to the new one.
    ASSERT_TRUE(db.run(QStringLiteral("UPDATE V_MV_STOCK SET NroSerie = 'S2' WHERE NroSerie = 'S1';")));
    EXPECT_EQ(db.rows(QStringLiteral("SELECT TRIM(IdArticulo), NroSerie, CANTIDAD FROM STK_SERIES_Y_LOTES WHERE NroSerie IS NOT NULL")),
              QStringList({"A1|S2|1"}));
    // An article renamed to B2, which has movements and no master: B2's
    // movements count in its units now, and its lines show its description.
    ASSERT_TRUE(db.run(QStringLiteral(
        "INSERT INTO V_MV_STOCK_DRAVELO (TC,IDARTICULO,IDUNIDADBASE,CANTIDAD,IDDEPOSITO) VALUES ('IR','B2','UN',3,'1');"
        "UPDATE S_TA_EQUIV SET IdArticulo = 'B2' WHERE IdArticulo = 'A1';"
        "UPDATE V_MA_ARTICULOS SET IDARTICULO = 'B2' WHERE IDARTICULO = 'A1';")));
    EXPECT_EQ(db.rows(QString::fromLatin1(kUnidades)).filter(QStringLiteral("B2")),
              QStringList({"B2|  CJ|1|0.5", "B2|  UN|1|6"}));
    EXPECT_EQ(db.rows(QStringLiteral("SELECT TRIM(IdArticulo), Descripcion, Cantidad FROM Stk_Dravelo_Sin_Asignar")),
              QStringList({"B2|TORNILLO|3.0"}));
}

// A group whose only movement left has no quantity: the lines without
// position show it with no quantity (NULL), as the grouping of its
// movements did, not 0; the balances by position leave it out of the
// depot's rows, which show only a positive balance.
TEST(SaldosExactos, AGroupWhoseOnlyMovementHasNoQuantityShowsNone)
{
    QTemporaryDir dir;
    Base db(newFile(dir, QStringLiteral("t.db")));
    ASSERT_TRUE(db.run(QStringLiteral(
        "INSERT INTO V_MV_STOCK_DRAVELO (ID,TC,IDARTICULO,IDUNIDADBASE,CANTIDAD,IDDEPOSITO,IDPOSICION) VALUES "
        "(1,'IR','A1','UN',5,'1',NULL), (2,'IR','A1','UN',NULL,'1',NULL), (3,'TRP','A1','UN',NULL,'1','P1');"
        "DELETE FROM V_MV_STOCK_DRAVELO WHERE ID = 1;")));
    EXPECT_EQ(db.rows(QString::fromLatin1(kSinPosicion)), QStringList({"A1||NULL"}));
    EXPECT_EQ(db.rows(QStringLiteral("SELECT IdPosicion, Saldo, SaldoPosicion FROM AC_SALDOSLAYOUT")),
              QStringList({"P1|NULL|NULL"}));
    // And the toolkit's: a movement with no quantity counts nothing.
    ASSERT_TRUE(db.run(QStringLiteral("INSERT INTO V_MV_STOCK (IdArticulo,IdDeposito,IdUnidad,Cantidad) VALUES ('A1','1','UN',NULL);")));
    EXPECT_EQ(db.rows(QString::fromLatin1(kLotes)), QStringList());
}

namespace {

// Rows written by another program: articles under codes a trailing blank or
// letter case apart (one kept untrimmed through INSERT OR IGNORE), units,
// movements of both sides, some overwritten by REPLACE, opening balances.
QStringList generatedRows(unsigned seed)
{
    std::mt19937 azar(seed);
    const auto uno = [&](const QStringList& v) { return v.at(static_cast<int>(azar() % v.size())); };
    const QStringList articulos{"'ZZ'", "'ZZ '", "'zz'", "'A1'", "'A1  '", "'a1'", "'B3'"};
    const QStringList unidades{"'UN'", "'  UN'", "'PK'", "'CJ'", "'KG'", "NULL"};
    const QStringList lotes{"NULL", "''", "'L1'", "'l1 '", "'L2'"};
    const QStringList depositos{"'1'", "'1 '", "'2'"};
    const auto cantidad = [&] { return QString::number(static_cast<int>(azar() % 81) - 40) + QStringLiteral(".25"); };
    QStringList sql{
        "INSERT INTO V_MA_ARTICULOS (IDARTICULO,IDUNIDAD) VALUES ('ZZ','UN')",
        "INSERT OR IGNORE INTO V_MA_ARTICULOS (IDARTICULO,IDUNIDAD) VALUES ('ZZ ','PK')",
        "INSERT INTO V_MV_STOCK (IdArticulo,IdDeposito,IdUnidad,Cantidad) VALUES ('ZZ','1','UN',5)",
        "INSERT INTO V_MA_ARTICULOS (IDARTICULO,DESCRIPCION,IDUNIDAD) VALUES ('A1','TORNILLO','UN'), ('B3','BULON','CJ')",
        "INSERT OR IGNORE INTO V_MA_ARTICULOS (IDARTICULO,IDUNIDAD) VALUES ('a1  ','CJ')",
        "INSERT INTO S_TA_EQUIV VALUES ('A1','CJ','UN',12), ('B3','CJ','UN',3), ('ZZ','PK','UN',6), ('ZZ ','UN','KG',2)",
        "INSERT INTO MA_POSICIONES (IdDeposito, IdPosicion, IdUnidad) VALUES ('1','P1','UN'), ('1','P2','CJ')",
    };
    for (int i = 0; i < 120; ++i) {
        switch (azar() % 6) {
        case 0:
        case 1:
            sql << QStringLiteral("%1 INTO V_MV_STOCK (ID,IdArticulo,IdDeposito,NroLote,IdUnidad,Cantidad) VALUES (%2,%3,%4,%5,%6,%7)")
                       .arg(azar() % 3 ? QStringLiteral("INSERT OR REPLACE") : QStringLiteral("INSERT OR IGNORE"))
                       .arg(azar() % 40 + 1)
                       .arg(uno(articulos), uno(depositos), uno(lotes), uno(unidades), cantidad());
            break;
        case 2:
            sql << QStringLiteral("%1 INTO V_MV_STOCK_DRAVELO (ID,TC,IDARTICULO,IDUNIDADBASE,CANTIDAD,NROLOTE,IDDEPOSITO,"
                                  "IDPOSICION) VALUES (%2,%3,%4,'UN',%5,%6,%7,%8)")
                       .arg(azar() % 3 ? QStringLiteral("INSERT OR REPLACE") : QStringLiteral("INSERT OR IGNORE"))
                       .arg(azar() % 40 + 1)
                       .arg(azar() % 2 ? QStringLiteral("'IR'") : QStringLiteral("'TRP'"), uno(articulos), cantidad(),
                            uno(lotes), uno(depositos), azar() % 2 ? QStringLiteral("NULL") : QStringLiteral("'P1'"));
            break;
        case 3:
            sql << QStringLiteral("INSERT INTO STK_SERIES_Y_LOTES (IdArticulo,IDDEPOSITO,NroLote,CANTIDAD) VALUES (%1,%2,%3,%4)")
                       .arg(uno(articulos), uno(depositos), uno(lotes), cantidad());
            break;
        case 4:
            sql << QStringLiteral("INSERT INTO STK_SALDOS_UNIDADES (IDARTICULO,EQUIVALENCIA,IDDEPOSITO,STOCK) VALUES (%1,%2,%3,%4)")
                       .arg(uno(articulos), uno(unidades), uno(depositos), cantidad());
            break;
        default:
            sql << QStringLiteral("INSERT INTO AC_SALDOSINICIALES (IdDeposito,IdPosicion,IdArticulo,NroLote,IdUnidadBase,Saldo,"
                                  "SaldoPosicion) VALUES (%1,'P2',%2,%3,'UN',%4,%4)")
                       .arg(uno(depositos), uno(articulos), uno(lotes), cantidad());
            break;
        }
    }
    return sql;
}

void openAsTheProgramDoes(const QString& path)
{
    db::Connection cn;
    cn.setSchemaUpgrade([](db::ConnectionBackend& backend, const QString& name) {
        EmbeddedDatabase::bringUpToDate(backend, name);
    });
    cn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=(sqlite);Database =%1;UId=ana;Pwd=;").arg(path));
}

}  // namespace

// The same rows written into a file of each earlier version (some of whose
// triggers let a REPLACE leave a phantom balance) and into a new file; then,
// once the earlier files are brought up to date, more rows written into all
// of them. Each upgraded file then has the new file's schema, every row of
// sqlite_master, and holds in every kept table what the new file's holds:
// its triggers are the new file's, and so are the balances they keep.
TEST(SaldosExactos, AFileUpgradedFromEveryEarlierVersionIsANewFile)
{
    for (const unsigned seed : {1u, 2u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        QTemporaryDir dir;
        const QString fresh = newFile(dir, QStringLiteral("nueva.db"));
        QStringList earlier;
        for (int version = 0; version < EmbeddedDatabase::schemaVersion(); ++version) {
            earlier << dir.filePath(QStringLiteral("v%1.db").arg(version));
            QString error;
            ASSERT_TRUE(versiones_anteriores::archivo(earlier.last(), version, false, &error)) << error.toStdString();
        }
        const auto write = [](const QString& path, unsigned rows) {
            Base db(path);
            db.run(QStringLiteral("BEGIN"));
            for (const QString& sql : generatedRows(rows))
                db.run(sql);
            db.run(QStringLiteral("COMMIT"));
        };
        const QStringList all = QStringList(earlier) << fresh;
        for (const QString& path : all)
            write(path, seed);
        for (const QString& path : earlier)
            openAsTheProgramDoes(path);
        for (const QString& path : all)
            write(path, seed + 10);
        const QStringList schema = contenido_archivo::esquema(fresh);
        const QStringList expected = contenido_archivo::filasMantenidas(fresh);
        ASSERT_GT(expected.size(), 50);
        for (int version = 0; version < earlier.size(); ++version) {
            SCOPED_TRACE("from version " + std::to_string(version));
            EXPECT_TRUE(contenido_archivo::mismasFilas(contenido_archivo::esquema(earlier.at(version)), schema));
            EXPECT_TRUE(contenido_archivo::mismasFilas(contenido_archivo::filasMantenidas(earlier.at(version)), expected));
        }
    }
}

// The reproduction: an article twice, once with a trailing blank kept by
// INSERT OR IGNORE, in a file of the version before; brought up to date it
// counts the article's units as a new file does, from its trimmed row.
TEST(SaldosExactos, AnUpgradedFileCountsAnArticlesUnitsFromItsTrimmedRow)
{
    QTemporaryDir dir;
    const QString v2 = dir.filePath(QStringLiteral("v2.db"));
    ASSERT_TRUE(versiones_anteriores::archivo(v2, 2));
    {
        Base db(v2);
        ASSERT_TRUE(db.run(QStringLiteral(
            "INSERT INTO V_MA_ARTICULOS (IDARTICULO,IDUNIDAD) VALUES ('ZZ','UN');"
            "INSERT OR IGNORE INTO V_MA_ARTICULOS (IDARTICULO,IDUNIDAD) VALUES ('ZZ ','PK');"
            "INSERT INTO V_MV_STOCK (IdArticulo,IdDeposito,IdUnidad,Cantidad) VALUES ('ZZ','1','UN',5);")));
    }
    openAsTheProgramDoes(v2);
    Base db(v2);
    EXPECT_EQ(db.rows(QString::fromLatin1(kUnidades)), QStringList({"ZZ|  UN|1|5"}));
}

namespace {

// Exact fractions, for the sums the kept balances must equal: a quantity in
// ten-thousandths times a ratio of coefficients written with up to six
// decimals stays far inside 128 bits.
struct Fraccion {
    __int128 n = 0;
    __int128 d = 1;
};

__int128 mcd(__int128 a, __int128 b)
{
    a = a < 0 ? -a : a;
    b = b < 0 ? -b : b;
    while (b != 0)
        a = std::exchange(b, a % b);
    return a;
}

Fraccion fraccion(__int128 n, __int128 d)
{
    if (d < 0)
        n = -n, d = -d;
    const __int128 g = mcd(n, d);
    return g > 1 ? Fraccion{n / g, d / g} : Fraccion{n, d};
}

Fraccion operator+(const Fraccion& a, const Fraccion& b)
{
    const __int128 l = a.d / mcd(a.d, b.d) * b.d;
    return fraccion(a.n * (l / a.d) + b.n * (l / b.d), l);
}

Fraccion operator*(const Fraccion& a, const Fraccion& b)
{
    return fraccion(a.n * b.n, a.d * b.d);
}

// A coefficient as it is written ("2.54"): 254/100.
Fraccion decimal(const char* texto)
{
    __int128 n = 0, d = 1;
    bool fraccionaria = false;
    for (const char* c = texto; *c; ++c) {
        if (*c == '.') {
            fraccionaria = true;
            continue;
        }
        n = n * 10 + (*c - '0');
        if (fraccionaria)
            d *= 10;
    }
    return fraccion(n, d);
}

// Rounded to the ten-thousandth, half away from zero, and read as SQLite
// reads that decimal: the nearest floating value.
double comoLeido(const Fraccion& diezmilesimos, long long* entero)
{
    __int128 q = diezmilesimos.n / diezmilesimos.d;
    const __int128 r = diezmilesimos.n % diezmilesimos.d;
    if (2 * (r < 0 ? -r : r) >= diezmilesimos.d)
        q += diezmilesimos.n < 0 ? -1 : 1;
    *entero = static_cast<long long>(q);
    const long long a = std::llabs(*entero);
    const QByteArray texto = QStringLiteral("%1%2.%3")
                                 .arg(*entero < 0 ? QStringLiteral("-") : QString())
                                 .arg(a / 10000)
                                 .arg(a % 10000, 4, 10, QLatin1Char('0'))
                                 .toLatin1();
    return std::strtod(texto.constData(), nullptr);
}

QString cantidad(long long diezmilesimos)
{
    const long long a = std::llabs(diezmilesimos);
    return QStringLiteral("%1%2.%3")
        .arg(diezmilesimos < 0 ? QStringLiteral("-") : QString())
        .arg(a / 10000)
        .arg(a % 10000, 4, 10, QLatin1Char('0'));
}

// Rows of both sides over the range the balances are exact for, and the
// exact sums they make, counted here apart from the file.
struct Exactos {
    QStringList sql;
    std::map<QString, Fraccion> porLote, porUnidad, ubicacion;

    explicit Exactos(unsigned semilla)
    {
        std::mt19937_64 azar(semilla);
        const auto hasta = [&](long long n) { return static_cast<long long>(azar() % static_cast<unsigned long long>(n)); };
        // Several units of common coefficients, or one of any coefficient
        // of up to nine digits.
        static const char* const comunes[] = {"12", "3", "6", "7", "1000", "0.5", "0.25", "2.5", "2.54", "0.4536", "1.5"};
        static const char* const largos[] = {"987654.321", "123456789", "999.999999", "0.000007"};
        static const char* const otras[] = {"  CJ", "  PK", "  KG", "  LB"};
        // Per article: each unit and how many of it make one of its own.
        std::vector<std::vector<std::pair<QString, Fraccion>>> unidades;
        for (int a = 0; a < 10; ++a) {
            const QString art = QStringLiteral("E%1").arg(a);
            sql << QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, IDUNIDAD) VALUES ('%1', '  UN')").arg(art);
            std::vector<std::pair<QString, Fraccion>> u{{QStringLiteral("  UN"), Fraccion{1, 1}}};
            const bool largo = hasta(4) == 0;
            for (int o = 0, n = largo ? 1 : static_cast<int>(hasta(4)); o < n; ++o) {
                const char* c = largo ? largos[hasta(std::size(largos))] : comunes[hasta(std::size(comunes))];
                const bool directa = hasta(2);
                sql << (directa ? QStringLiteral("INSERT INTO S_TA_EQUIV VALUES ('%1', '  UN', '%2', %3)")
                                : QStringLiteral("INSERT INTO S_TA_EQUIV VALUES ('%1', '%2', '  UN', %3)"))
                           .arg(art, QLatin1String(otras[o]), QLatin1String(c));
                const Fraccion f = decimal(c);
                u.push_back({QLatin1String(otras[o]), directa ? f : Fraccion{f.d, f.n}});
            }
            unidades.push_back(u);
        }
        // A quantity whose every conversion stays within 10^11 over the
        // few rows of a key, some small enough to leave shares of a
        // ten-thousandth.
        const auto cuanto = [&](int a, const Fraccion& f) {
            double mayor = 1;
            for (const auto& [_, g] : unidades[a])
                mayor = std::max(mayor, static_cast<double>(g.n * f.d) / static_cast<double>(g.d * f.n));
            const long long tope = hasta(3) ? 100000000LL : static_cast<long long>(1e16 / 32 / mayor);
            return (hasta(2) ? 1 : -1) * (1 + hasta(tope));
        };
        const auto agrega = [](std::map<QString, Fraccion>& m, const QString& k, const Fraccion& f) { m[k] = m[k] + f; };
        std::map<int, std::tuple<int, QString, QString, QString, long long>> movimientos;
        for (int id = 1; id <= 300; ++id) {
            const int a = static_cast<int>(hasta(10));
            const long long uno = hasta(10);
            const QString unidad = uno == 0 ? QStringLiteral("  ZZ") : uno == 1 ? QStringLiteral("    ")
                                 : unidades[a][hasta(static_cast<long long>(unidades[a].size()))].first;
            Fraccion f{1, 1};
            for (const auto& [u, g] : unidades[a])
                if (u == unidad)
                    f = g;
            movimientos[id] = {a, unidad, QStringLiteral("%1").arg(1 + hasta(2)),
                               hasta(3) ? QStringLiteral("L%1").arg(hasta(2)) : QString(), cuanto(a, f)};
        }
        const auto inserta = [&](int id) {
            const auto& [a, unidad, deposito, lote, diezmil] = movimientos.at(id);
            return QStringLiteral("INSERT INTO V_MV_STOCK (ID, IdArticulo, IdDeposito, NroLote, IdUnidad, Cantidad) "
                                  "VALUES (%1, 'E%2', '%3', %4, '%5', %6)")
                .arg(id)
                .arg(a)
                .arg(deposito, lote.isNull() ? QStringLiteral("NULL") : u'\'' + lote + u'\'', unidad, cantidad(diezmil));
        };
        for (int id = 1; id <= 300; ++id)
            sql << inserta(id);
        for (int i = 0; i < 40; ++i) {
            const int id = static_cast<int>(1 + hasta(300));
            if (!movimientos.count(id))
                continue;
            if (hasta(2)) {
                sql << QStringLiteral("DELETE FROM V_MV_STOCK WHERE ID = %1").arg(id);
                movimientos.erase(id);
            } else {
                auto& m = movimientos.at(id);
                Fraccion f{1, 1};
                for (const auto& [u, g] : unidades[std::get<0>(m)])
                    if (u == std::get<1>(m))
                        f = g;
                std::get<4>(m) = cuanto(std::get<0>(m), f);
                sql << QStringLiteral("UPDATE V_MV_STOCK SET Cantidad = %1 WHERE ID = %2").arg(cantidad(std::get<4>(m))).arg(id);
            }
        }
        for (const auto& [id, m] : movimientos) {
            const auto& [a, unidad, deposito, lote, diezmil] = m;
            const QString art = QStringLiteral("E%1").arg(a);
            const auto propia = std::find_if(unidades[a].begin(), unidades[a].end(),
                                             [&](const auto& u) { return u.first == unidad || unidad == QLatin1String("    "); });
            const Fraccion d{diezmil, 1};
            if (propia == unidades[a].end()) {
                agrega(porLote, art + u'|' + deposito + u'|' + lote, d);
                agrega(porUnidad, art + u'|' + unidad + u'|' + deposito, d);
                continue;
            }
            const Fraccion f = unidad == QLatin1String("    ") ? Fraccion{1, 1} : propia->second;
            agrega(porLote, art + u'|' + deposito + u'|' + lote, d * Fraccion{f.d, f.n});
            for (const auto& [v, g] : unidades[a])
                agrega(porUnidad, art + u'|' + v + u'|' + deposito, d * g * Fraccion{f.d, f.n});
        }
        for (int i = 0; i < 20; ++i) {
            const int a = static_cast<int>(hasta(10));
            const QString art = QStringLiteral("E%1").arg(a);
            const QString deposito = QStringLiteral("%1").arg(1 + hasta(2));
            const QString unidad = unidades[a][hasta(static_cast<long long>(unidades[a].size()))].first;
            const long long diezmil = cuanto(a, Fraccion{1, 1});
            sql << QStringLiteral("INSERT INTO STK_SERIES_Y_LOTES (IdArticulo, IDDEPOSITO, NroLote, CANTIDAD) "
                                  "VALUES ('%1', '%2', 'L1', %3)").arg(art, deposito, cantidad(diezmil))
                << QStringLiteral("INSERT INTO STK_SALDOS_UNIDADES (IDARTICULO, EQUIVALENCIA, IDDEPOSITO, STOCK) "
                                  "VALUES ('%1', '%2', '%3', %4)").arg(art, unidad, deposito, cantidad(diezmil));
            agrega(porLote, art + u'|' + deposito + QStringLiteral("|L1"), Fraccion{diezmil, 1});
            agrega(porUnidad, art + u'|' + unidad + u'|' + deposito, Fraccion{diezmil, 1});
        }
        // The put-away side: receipts without position, transfers out of
        // no position and into positions.
        for (int i = 0; i < 100; ++i) {
            const QString art = QStringLiteral("E%1").arg(hasta(10));
            const QString deposito = QStringLiteral("%1").arg(1 + hasta(2));
            const QString lote = hasta(3) ? QStringLiteral("L%1").arg(hasta(2)) : QString();
            const QString posicion = hasta(2) ? QStringLiteral("P%1").arg(hasta(2)) : QString();
            const long long diezmil = (hasta(2) ? 1 : -1) * (1 + hasta(hasta(3) ? 100000000LL : 60000000000000LL));
            sql << QStringLiteral("INSERT INTO V_MV_STOCK_DRAVELO (TC, IDARTICULO, IDUNIDADBASE, CANTIDAD, NROLOTE, "
                                  "IDDEPOSITO, IDPOSICION, ANULADO) VALUES ('%1', '%2', '  UN', %3, %4, '%5', %6, 0)")
                       .arg(posicion.isNull() && hasta(2) ? QStringLiteral("IR") : QStringLiteral("TRP"), art,
                            cantidad(diezmil), lote.isNull() ? QStringLiteral("NULL") : u'\'' + lote + u'\'', deposito,
                            posicion.isNull() ? QStringLiteral("NULL") : u'\'' + posicion + u'\'');
            agrega(ubicacion, deposito + u'|' + posicion + u'|' + art + u'|' + lote, Fraccion{diezmil, 1});
        }
    }
};

// What the file shows, each balance as SQLite reads it, by the same keys.
std::map<QString, double> leidos(sqlite3* db, const char* sql)
{
    std::map<QString, double> out;
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), SQLITE_OK) << sql;
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        QStringList clave;
        for (int c = 0; c + 1 < sqlite3_column_count(st); ++c)
            clave << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
        out[clave.join(u'|')] = sqlite3_column_double(st, sqlite3_column_count(st) - 1);
    }
    sqlite3_finalize(st);
    return out;
}

testing::AssertionResult sonExactos(const std::map<QString, double>& leido, const std::map<QString, Fraccion>& exactos)
{
    std::map<QString, double> esperado;
    for (const auto& [clave, f] : exactos) {
        long long entero = 0;
        const double valor = comoLeido(f, &entero);
        if (std::llabs(entero) >= (1LL << 53))
            return testing::AssertionFailure() << clave.toStdString() << " out of the range generated";
        if (entero != 0)
            esperado[clave] = valor;
    }
    for (const auto& [clave, valor] : esperado) {
        const auto l = leido.find(clave);
        if (l == leido.end() || l->second != valor)
            return testing::AssertionFailure() << clave.toStdString() << ": read "
                                               << (l == leido.end() ? std::string("nothing") : QString::number(l->second, 'g', 17).toStdString())
                                               << ", exact " << QString::number(valor, 'g', 17).toStdString();
    }
    if (leido.size() != esperado.size())
        return testing::AssertionFailure() << leido.size() << " balances read, " << esperado.size() << " exact";
    return testing::AssertionSuccess() << esperado.size() << " balances";
}

}  // namespace

// Over generated rows up to 10^11 in every unit they count in (articles of
// whole and decimal coefficients, both ways; movements written, changed and
// deleted; opening balances; receipts and transfers), every kept balance,
// by lot, by unit and by position, reads back as the nearest floating value
// to the exact decimal sum of its rows rounded once to the ten-thousandth:
// kept row by row in a new file, and filled whole in a file of the version
// before, brought up to date.
TEST(SaldosExactos, EveryKeptBalanceIsTheExactDecimalSumOfItsRows)
{
    for (const unsigned semilla : {3u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(semilla));
        const Exactos exactos(semilla);
        QTemporaryDir dir;
        const QString nueva = newFile(dir, QStringLiteral("nueva.db"));
        const QString anterior = dir.filePath(QStringLiteral("anterior.db"));
        ASSERT_TRUE(versiones_anteriores::archivo(anterior, EmbeddedDatabase::schemaVersion() - 1));
        for (const QString& path : {nueva, anterior}) {
            Base db(path);
            QString error;
            for (const QString& sentencia : exactos.sql)
                ASSERT_TRUE(db.run(sentencia, &error)) << sentencia.toStdString() << ": " << error.toStdString();
        }
        openAsTheProgramDoes(anterior);
        for (const QString& path : {nueva, anterior}) {
            SCOPED_TRACE(path == nueva ? "kept row by row" : "filled on the upgrade");
            Base db(path);
            EXPECT_TRUE(sonExactos(leidos(db.h, "SELECT IdArticulo, IDDEPOSITO, IFNULL(NroLote, ''), CANTIDAD FROM STK_SERIES_Y_LOTES"),
                                   exactos.porLote));
            EXPECT_TRUE(sonExactos(leidos(db.h, "SELECT IDARTICULO, EQUIVALENCIA, IDDEPOSITO, STOCK FROM STK_SALDOS_UNIDADES"),
                                   exactos.porUnidad));
            EXPECT_TRUE(sonExactos(leidos(db.h, "SELECT IdDeposito, IFNULL(IdPosicion, ''), IdArticulo, IFNULL(NroLote, ''), Saldo "
                                                "FROM AC_SALDOSDRAVELO WHERE Tipo <> 'I' AND Saldo <> 0"),
                                   exactos.ubicacion));
        }
    }
}

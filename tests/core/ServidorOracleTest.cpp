// The stand-in of an Oracle server refuses what a real one refuses under a
// session's default settings, where the file it keeps its data in would run
// the statement; and it runs what a real one runs.
#include "core/DB_Dll.h"
#include "platform/RuntimeError.h"
#include "platform/db/Recordset.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/ServidorOracle.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

const char* const kFilas = R"(
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('a', '1'), ('b', '2');
INSERT INTO CONTROL_ACCESO (ID, Usuario, INGRESO, EGRESO)
VALUES (15, 'ana', '2024-12-10T08:00:00', '2024-12-10T14:05:00');
)";

// The ORA number the statement is refused with, 0 when it runs.
int rechazo(ServidorOracle& servidor, const QString& sql)
{
    try {
        // Only statements that start with "SELECT" go through a recordset; everything else is sent
        // through Execute, including a lowercase "select". Only RuntimeError is caught, so any
        // other exception fails the test rather than being counted as a refusal.
        if (sql.startsWith(QLatin1String("SELECT"))) {
            db::Recordset rs;
            rs.Open(sql, servidor);
        } else {
            servidor.Execute(sql);
        }
    } catch (const RuntimeError& e) {
        return e.number();
    }
    // Reached only when nothing threw, which is why an ora of 0 in the table means the statement
    // runs.
    return 0;
}

}  // namespace

TEST(ServidorOracle, RefusesWhatOracleRefusesAndRunsWhatItRuns)
{
    // On a failure the case's description is printed, which tells apart cases that expect the same
    // number.
    const struct {
        const char* caso;
        const char* sql;
        int ora;  // 0: it runs
    } casos[] = {
        {"a name of 31 characters", "SELECT CLAVE AS NOMBRE_DE_TREINTA_Y_UNA_LETRAS_ FROM TA_CONFIGURACION", 972},
        {"a quoted name of 31", "SELECT CLAVE AS \"NOMBRE_DE_TREINTA_Y_UNA_LETRAS_\" FROM TA_CONFIGURACION", 972},
        {"a name of 30", "SELECT CLAVE AS NOMBRE_DE_TREINTA_LETRAS_JUSTA FROM TA_CONFIGURACION", 0},

        {"a bare * before other items", "SELECT *, VALOR AS V FROM TA_CONFIGURACION", 923},
        {"a bare * after them", "SELECT 'L', * FROM TA_CONFIGURACION", 936},
        {"a * that names its table", "SELECT TA_CONFIGURACION.*, VALOR AS V FROM TA_CONFIGURACION", 0},
        {"a * as the whole list, a count, a product", "SELECT * FROM TA_CONFIGURACION WHERE CLAVE IN "
                                                      "(SELECT COUNT(*) * 2 FROM TA_CONFIGURACION)", 0},

        {"FOR UPDATE with DISTINCT", "SELECT DISTINCT CLAVE FROM TA_CONFIGURACION FOR UPDATE", 1786},
        {"FOR UPDATE with GROUP BY", "SELECT CLAVE FROM TA_CONFIGURACION GROUP BY CLAVE FOR UPDATE", 1786},
        {"FOR UPDATE with an aggregate", "SELECT COUNT(*) AS N FROM TA_CONFIGURACION FOR UPDATE", 1786},
        {"FOR UPDATE over an ordered row limit",
         "SELECT * FROM (SELECT CLAVE FROM TA_CONFIGURACION ORDER BY CLAVE) WHERE ROWNUM <= 1 FOR UPDATE", 2014},
        {"FOR UPDATE over a row limit",
         "SELECT * FROM (SELECT CLAVE FROM TA_CONFIGURACION WHERE ROWNUM <= 1) C FOR UPDATE", 2014},
        {"FOR UPDATE with its own ORDER BY and row limit",
         "SELECT CLAVE FROM TA_CONFIGURACION WHERE CLAVE > 'a' AND ROWNUM <= 1 FOR UPDATE", 0},
        {"FOR UPDATE with an aggregate in its condition",
         "SELECT CLAVE FROM TA_CONFIGURACION WHERE CLAVE = (SELECT MAX(CLAVE) FROM TA_CONFIGURACION) ORDER BY CLAVE "
         "FOR UPDATE", 0},

        {"a text set into a date column", "UPDATE CONTROL_ACCESO SET EGRESO = '2024-12-10T00:00:00' WHERE ID = 15",
         1861},
        {"a text inserted into one", "INSERT INTO CONTROL_ACCESO (Usuario, INGRESO) VALUES ('ana', '2024-12-10')",
         1861},
        {"a text inserted by a SELECT", "INSERT INTO CONTROL_ACCESO (Usuario, INGRESO) SELECT 'ana', '10/12/2024' FROM "
                                        "TA_CONFIGURACION", 1861},
        {"compared with a date column", "SELECT ID FROM CONTROL_ACCESO WHERE EGRESO >= '2024-12-10T00:00:00'", 1861},
        {"before the column of an alias", "SELECT ID FROM CONTROL_ACCESO C WHERE '2024-12-10' < C.EGRESO", 1861},
        {"between", "SELECT ID FROM CONTROL_ACCESO WHERE EGRESO BETWEEN '10-DEC-24' AND '2024-12-11'", 1861},
        {"in a list", "SELECT ID FROM CONTROL_ACCESO WHERE INGRESO IN ('2024-12-10T08:00:00')", 1861},
        {"compared with a date's day",
         "SELECT ID FROM CONTROL_ACCESO WHERE TO_DATE(TO_CHAR(EGRESO,'DD/MM/YYYY'),'DD/MM/YYYY') = '10/12/2024'", 1861},
        {"read without a mask", "SELECT ID FROM CONTROL_ACCESO WHERE EGRESO > TO_DATE('2024-12-10 00:00:00')", 1861},
        {"read with a mask it does not match",
         "SELECT ID FROM CONTROL_ACCESO WHERE EGRESO > TO_DATE('2024-12-10T00:00:00','DD/MM/YYYY')", 1861},
        {"a date with its mask",
         "UPDATE CONTROL_ACCESO SET EGRESO = TO_DATE('2024-12-10 14:05:00','YYYY-MM-DD HH24:MI:SS') WHERE ID = 15", 0},
        {"the form of the default session", "UPDATE CONTROL_ACCESO SET INGRESO = '10-DEC-24' WHERE ID = 15", 0},
        {"a text that looks like a date, for a text column",
         "SELECT ID FROM CONTROL_ACCESO WHERE USUARIO = '2024-12-10T00:00:00' OR EGRESO IS NULL", 0},
        {"a date's day", "SELECT ID FROM CONTROL_ACCESO WHERE TO_DATE(TO_CHAR(EGRESO,'DD/MM/YYYY'),'DD/MM/YYYY') = "
                         "TO_DATE('10/12/2024','DD/MM/YYYY')", 0},
    };
    TestDatabase base(QString::fromLatin1(kFilas));
    // Installed over the database just filled with kFilas, so the UPDATE cases find row 15.
    ServidorOracle* servidor = ServidorOracle::instalaEnObjDB();
    for (const auto& c : casos)
        EXPECT_EQ(rechazo(*servidor, QString::fromLatin1(c.sql)), c.ora) << c.caso;
    // Nineteen of the 28 cases expect a number other than 0, so every refusal is recorded exactly
    // once and no statement that runs is recorded.
    EXPECT_EQ(servidor->rechazadas.size(), 19) << servidor->rechazadas.join(u'\n').toStdString();
}

// A date read back is the date written, and a date compared finds its row.
TEST(ServidorOracle, ADateWithItsMaskIsTheDateItReads)
{
    TestDatabase base(QString::fromLatin1(kFilas));
    ServidorOracle* servidor = ServidorOracle::instalaEnObjDB();
    // Written with one mask and searched for below with another: the row is found only if both
    // read as the same instant.
    servidor->Execute(QStringLiteral(
        "UPDATE CONTROL_ACCESO SET EGRESO = TO_DATE('2024-12-11 09:30:05','YYYY-MM-DD HH24:MI:SS') WHERE ID = 15"));
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT EGRESO FROM CONTROL_ACCESO WHERE EGRESO = TO_DATE('11/12/2024 09:30:05', "
                           "'DD/MM/YYYY HH24:MI:SS')"),
            *servidor);
    ASSERT_FALSE(rs.Eof());
    // The value reads back as a date and time, not as the text that was written.
    EXPECT_EQ(rs.value(QStringLiteral("EGRESO")).toDateTime(), QDateTime(QDate(2024, 12, 11), QTime(9, 30, 5)));
}

// An updatable recordset binds a date column's value as a date, whatever it
// was given as; a text bound for a date column is read through the session's
// format, as Oracle reads it.
TEST(ServidorOracle, ADateColumnsValueIsBoundAsADate)
{
    TestDatabase base;
    ServidorOracle* servidor = ServidorOracle::instalaEnObjDB();
    // The same moment is given once as a QDateTime and once as day-first text, and both must be
    // stored as a date.
    for (const QVariant& fecha : {QVariant(QDateTime(QDate(2024, 12, 10), QTime(14, 5))),
                                  QVariant(QStringLiteral("10/12/2024 14:05"))}) {
        db::Recordset rs;
        // A keyset, optimistic recordset can be updated, so AddNew and Update send the new row as
        // a bound insert.
        rs.Open(QStringLiteral("SELECT * FROM AUX_ERR WHERE ROWNUM <= 1"), *servidor, db::cursor::Keyset,
                db::lock::Optimistic);
        rs.AddNew();
        // "Fecha" is written in a different case than the column name FECHA read back below.
        rs.setValue(QStringLiteral("Fecha"), fecha);
        EXPECT_NO_THROW(rs.Update()) << fecha.toString().toStdString();
    }
    db::Recordset filas;
    filas.Open(QStringLiteral("SELECT FECHA FROM AUX_ERR"), *servidor);
    // Both inserts landed. The first row holds 10 December at 14:05, so "10/12/2024 14:05" was
    // read day first.
    ASSERT_EQ(filas.RecordCount(), 2);
    EXPECT_EQ(filas.value(QStringLiteral("FECHA")).toDateTime(), QDateTime(QDate(2024, 12, 10), QTime(14, 5)));

    // A subclass of its own that makes runBound visible, so a bound insert can be run directly
    // against the same database file.
    struct Enlaces : ServidorOracle {
        using ServidorOracle::ServidorOracle;
        using ServidorOracle::runBound;
    } enlaces(base.connectionString());
    const QString insert = QStringLiteral("INSERT INTO \"AUX_ERR\" (\"Proceso\",\"Fecha\") VALUES (?,?)");
    EXPECT_NO_THROW(enlaces.runBound(insert, {QStringLiteral("p"), QDateTime(QDate(2024, 12, 10), QTime(14, 5))}));
    // ISO text bound to the date column is refused, while the QDateTime above ran.
    EXPECT_THROW(enlaces.runBound(insert, {QStringLiteral("p"), QStringLiteral("2024-12-10T14:05:00")}), RuntimeError);
    // This instance is separate from the installed server, so it counts only the refusal above.
    EXPECT_EQ(enlaces.rechazadas.size(), 1);
}

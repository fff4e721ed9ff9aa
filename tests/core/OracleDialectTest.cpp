/*
 * Tests OracleDialect, which turns SQL Server statements into Oracle's form, and its script
 * runner. rewrite takes a statement and an Oracle flag. With the flag it upper-cases the text
 * outside literals and converts row limits, functions, bracketed names, aliases, bare stars,
 * empty-text comparisons and date columns; without it, it only upper-cases. normaliseScript,
 * statements and runScript split a script at GO and at statement keywords, map transaction
 * statements onto the connection's BeginTrans, CommitTrans and RollbackTrans, and run the rest one
 * by one through a rewrite callback. The local RecordingConnection logs each call, can fail on a
 * chosen text and answers queries with one row or none.
 */
#include "core/DB_Dll.h"
#include "core/OracleDialect.h"
#include "platform/RuntimeError.h"
#include "platform/db/RowSet.h"
#include "tests/support/QtPrinting.h"

#include <gtest/gtest.h>

namespace {

// ORACLE_Dicc below rewrites for Oracle with kOracle and only upper-cases with kSqlServer.
const QString kOracle = QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=ORCL;User Id=u;Password=p;");
const QString kSqlServer = QStringLiteral("PROVIDER=SQLOLEDB;Server=srv;Database =db;UId=u;Pwd=p;");
// The form a date column takes after WHERE: formatted as day/month/year and read back, which drops
// the time so the column compares by day.
const QString kWrapped = QStringLiteral("TO_DATE(TO_CHAR(%1,'DD/MM/YYYY'),'DD/MM/YYYY')");

struct Case {
    const char* name;
    const char* in;
    QString out;
};

// Each case goes through the Oracle rewrite; comparing std::string copies makes gtest print both
// texts on a mismatch.
void expectRewrites(const std::vector<Case>& cases)
{
    for (const Case& c : cases)
        EXPECT_EQ(OracleDialect::rewrite(QString::fromUtf8(c.in), true).toStdString(), c.out.toStdString()) << c.name;
}

// Records what the script runner asks of the connection; a statement holding
// `failOn` fails as the provider would.
class RecordingConnection : public db::Connection {
public:
    QStringList calls;
    long rowsPerStatement = 1;
    QString failOn;

    // The runner is expected to pass -1 as options for every statement.
    void Execute(const QString& sql, long* recordsAffected, int options) override
    {
        EXPECT_EQ(options, -1);
        // Like a provider, the failure fills the errors collection before throwing, and the failed
        // statement never reaches calls.
        if (!failOn.isEmpty() && sql.contains(failOn)) {
            errors().Replace({db::Error{942, QStringLiteral("ORA-00942: table or view does not exist")}});
            throw RuntimeError(942, QStringLiteral("ORA-00942: table or view does not exist"));
        }
        calls << sql;
        // A null pointer is accepted. The runner adds the count reported here to its total, and
        // the tests show that -1 adds nothing.
        if (recordsAffected)
            *recordsAffected = rowsPerStatement;
    }
    void BeginTrans() override { calls << QStringLiteral("BeginTrans"); }
    void CommitTrans() override { calls << QStringLiteral("CommitTrans"); }
    void RollbackTrans() override { calls << QStringLiteral("RollbackTrans"); }

    // A query answers one row while `rowsFound`, none otherwise.
    bool rowsFound = false;

protected:
    // Every query is logged with a "query: " prefix and answers one integer column C, with a
    // single row only while rowsFound is set.
    std::unique_ptr<db::RowSet> openRows(const QString& source) override
    {
        calls << QStringLiteral("query: ") + source;
        auto rows = std::make_unique<db::RowSet>();
        rows->columns.push_back({QStringLiteral("C"), db::type::Integer, 4, false});
        if (rowsFound)
            rows->addInteger(1);
        return rows;
    }
};

QStringList run(RecordingConnection& cn, QString& script, long& affected)
{
    // The script is passed by reference: the tests expect it empty after a full run and holding
    // the statements not yet run after a failure.
    OracleDialect::runScript(script, affected, cn, [](const QString& s) { return OracleDialect::rewrite(s, true); });
    return cn.calls;
}

}  // namespace

// Traced on the grid's page: the inner TOP 10 with ORDER BY becomes a wrapped query limited to 10,
// and the outer TOP 5, over its WHERE and ORDER BY, becomes another limited to 5. AS Paginacion
// loses its AS and [A] becomes "A".
TEST(OracleRewrite, RowLimitLimitsTheRowsTheStatementReturns)
{
    // TOP n becomes ROWNUM <= n, joined with AND to a WHERE or added as a new WHERE, always before
    // FOR UPDATE. A query with ORDER BY, GROUP BY, DISTINCT or an OR outside parentheses is
    // wrapped in SELECT * FROM (...) WHERE ROWNUM <= n, because Oracle numbers rows before
    // ordering or grouping them. Each nested SELECT is limited in its own query, the removed TOP
    // leaves its blanks, and TOP inside a literal or a longer word is untouched.
    expectRewrites({
        {"no WHERE, GROUP BY or ORDER BY", "SELECT TOP 10 * FROM MA_POSICIONES",
         "SELECT  * FROM MA_POSICIONES WHERE ROWNUM <= 10"},
        {"WHERE without ORDER BY", "select top 1 * from ta_usuarios where ltrim(rtrim(nombre)) ='ana' ",
         "SELECT  * FROM TA_USUARIOS WHERE LTRIM( RTRIM( NOMBRE) ) ='ana' AND ROWNUM <= 1"},
        {"ORDER BY: the ordered rows are limited",
         "SELECT TOP 10 IDPOSICION FROM MA_POSICIONES WHERE IDDEPOSITO = '   1' ORDER BY ORDENINGRESO",
         "SELECT * FROM (SELECT IDPOSICION FROM MA_POSICIONES WHERE IDDEPOSITO = '   1' ORDER BY ORDENINGRESO) "
         "WHERE ROWNUM <= 10"},
        {"GROUP BY and ORDER BY: the groups are limited",
         "SELECT TOP 10 IDFAMILIA, COUNT(*) AS N FROM V_MA_ARTICULOS GROUP BY IDFAMILIA ORDER BY IDFAMILIA",
         "SELECT * FROM (SELECT IDFAMILIA, COUNT(*) AS N FROM V_MA_ARTICULOS GROUP BY IDFAMILIA ORDER BY IDFAMILIA) "
         "WHERE ROWNUM <= 10"},
        {"GROUP BY alone", "SELECT TOP 3 IDRUBRO FROM V_MA_ARTICULOS GROUP BY IDRUBRO",
         "SELECT * FROM (SELECT IDRUBRO FROM V_MA_ARTICULOS GROUP BY IDRUBRO) WHERE ROWNUM <= 3"},
        {"OR in the WHERE", "SELECT TOP 5 * FROM T WHERE A = 1 OR B = 2",
         "SELECT * FROM (SELECT * FROM T WHERE A = 1 OR B = 2) WHERE ROWNUM <= 5"},
        {"OR inside parentheses needs no subquery", "SELECT TOP 5 * FROM T WHERE (A = 1 OR B = 2)",
         "SELECT  * FROM T WHERE (A = 1 OR B = 2) AND ROWNUM <= 5"},
        {"DISTINCT", "SELECT DISTINCT TOP 5 IDUNIDAD FROM S_TA_EQUIV",
         "SELECT * FROM (SELECT DISTINCT IDUNIDAD FROM S_TA_EQUIV) WHERE ROWNUM <= 5"},
        {"WHERE only inside a subquery",
         "SELECT TOP 1 * FROM (SELECT * FROM T WHERE A = 1) X",
         "SELECT  * FROM (SELECT * FROM T WHERE A = 1) X WHERE ROWNUM <= 1"},
        {"every TOP, a subquery's too, limits its own query",
         "SELECT A FROM (SELECT TOP 15 * FROM T WHERE ID NOT IN (SELECT TOP 0 ID FROM T) ) P WHERE X = 1",
         "SELECT A FROM (SELECT  * FROM T WHERE ID NOT IN (SELECT ID FROM T WHERE ROWNUM <= 0) AND ROWNUM <= 15 ) P "
         "WHERE X = 1"},
        {"the grid's page: the skipped keys and the page's rows each taken in their order",
         "SELECT  [A], id  FROM (SELECT TOP 5 *  FROM T WHERE id NOT IN (SELECT TOP 10 id FROM T where B = 1 "
         "Order by id ) and B = 1 Order by id ) AS Paginacion where B = 1 Order by Paginacion.id ",
         "SELECT  \"A\", ID  FROM (SELECT * FROM (SELECT *  FROM T WHERE ID NOT IN (SELECT * FROM (SELECT ID FROM T "
         "WHERE B = 1 ORDER BY ID) WHERE ROWNUM <= 10 ) AND B = 1 ORDER BY ID) WHERE ROWNUM <= 5 ) PAGINACION WHERE "
         "B = 1 ORDER BY PAGINACION.ID"},
        {"a count in parentheses", "SELECT TOP (3) A FROM T", "SELECT  A FROM T WHERE ROWNUM <= 3"},
        {"an ORDER BY of the statement leaves a subquery's limit in it",
         "SELECT A FROM T WHERE ID IN (SELECT TOP 2 ID FROM U) ORDER BY A",
         "SELECT A FROM T WHERE ID IN (SELECT ID FROM U WHERE ROWNUM <= 2) ORDER BY A"},
        {"only the SELECT of an INSERT is limited", "INSERT INTO X (A) SELECT TOP 1 A FROM T ORDER BY A",
         "INSERT INTO X (A) SELECT * FROM (SELECT A FROM T ORDER BY A) WHERE ROWNUM <= 1"},
        {"the limit goes before FOR UPDATE", "SELECT TOP 1 A FROM T WHERE B = 1 FOR UPDATE",
         "SELECT  A FROM T WHERE B = 1 AND ROWNUM <= 1 FOR UPDATE"},
        {"TOP inside a literal or a longer name is no row limit",
         "select desktop from t where d = 'laptop 5'", "SELECT DESKTOP FROM T WHERE D = 'laptop 5'"},
    });
}

TEST(OracleRewrite, RowLimitWithoutAStatementAfterItsCountFails)
{
    try {
        // With no text after the count there is nothing to limit, and the rewrite throws
        // InvalidProcedureCall instead of building a statement.
        OracleDialect::rewrite(QStringLiteral("SELECT TOP 10"), true);
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), errnum::InvalidProcedureCall);
    }
}

TEST(OracleRewrite, LengthFunctionAndQuotedNames)
{
    // LEN becomes LENGTH when at most four blanks separate it from its parenthesis, with one blank
    // moving inside, so "LEN (DESCRIPCION)" gives "LENGTH( DESCRIPCION)". Five blanks, or LEN
    // glued after a parenthesis, leave it alone. Bracketed names become upper-cased quoted names,
    // and ]] inside one stands for a single ].
    expectRewrites({
        {"LEN with no blank", "SELECT LEN(X) FROM T", "SELECT LENGTH(X) FROM T"},
        {"LEN with one blank", "SELECT IDARTICULO FROM V_MA_ARTICULOS WHERE LEN (DESCRIPCION) > 20",
         "SELECT IDARTICULO FROM V_MA_ARTICULOS WHERE LENGTH( DESCRIPCION) > 20"},
        {"LEN with four blanks", "select len    (x) from t", "SELECT LENGTH(X) FROM T"},
        {"LEN with five blanks is left", "SELECT LEN     (X) FROM T", "SELECT LEN     (X) FROM T"},
        {"LEN glued to a parenthesis is left", "SELECT (LEN(X)) FROM T", "SELECT (LEN(X)) FROM T"},
        {"brackets become quotes, upper-cased", "SELECT [IdArticulo] FROM [Mi Tabla]",
         "SELECT \"IDARTICULO\" FROM \"MI TABLA\""},
        {"a closing bracket doubled inside a name", "SELECT [A]]B] FROM T", "SELECT \"A]B\" FROM T"},
        {"the lone word LEN", "len", "LENGTH"},
        {"one other word", "fecha", "FECHA"},
        {"nothing", "", ""},
    });
}

TEST(OracleRewrite, SqlServersFunctionsTakeOraclesForm)
{
    // Only calls are converted: SUBSTRING and ISNULL before a parenthesis, with a blank between
    // them allowed. CONVERT to INT becomes TRUNC(TO_NUMBER()) and CONVERT to NVARCHAR or VARCHAR
    // becomes TO_CHAR. Styles 103 and 112 become the masks 'DD/MM/YYYY' and 'YYYYMMDD'; any other
    // style or target type leaves CONVERT as written.
    expectRewrites({
        {"SUBSTRING and ISNULL", "select substring(a,1,4), isnull(b, 0) from t",
         "SELECT SUBSTR(A,1,4), NVL(B, 0) FROM T"},
        {"nested, and a blank before the parenthesis", "SELECT ISNULL (SUBSTRING(A,13,1),'X') FROM T",
         "SELECT NVL(SUBSTR(A,13,1),'X') FROM T"},
        {"CONVERT to a whole number cuts toward zero", "SELECT TOP 1 CONVERT(INT,NUMERO) AS NUMERO FROM T",
         "SELECT  TRUNC(TO_NUMBER(NUMERO)) AS NUMERO FROM T WHERE ROWNUM <= 1"},
        {"CONVERT to a text", "SELECT CONVERT(NVARCHAR(4000),A), convert(varchar, isnull(b,0)) FROM T",
         "SELECT TO_CHAR(A), TO_CHAR(NVL(B,0)) FROM T"},
        {"a date's text in a style", "SELECT CONVERT(NVARCHAR,[Fecha],103) AS [Fecha], convert(varchar, f, 112) FROM T",
         "SELECT TO_CHAR(\"FECHA\",'DD/MM/YYYY') AS \"FECHA\", TO_CHAR(F,'YYYYMMDD') FROM T"},
        {"CONVERT with a style of numbers or to another type is left",
         "SELECT CONVERT(VARCHAR,F,1), CONVERT(DATETIME,G) FROM T",
         "SELECT CONVERT(VARCHAR,F,1), CONVERT(DATETIME,G) FROM T"},
        {"names that are no call, and literals, are left", "SELECT ISNULL, 'substring(a,1,1)' FROM SUBSTRING_T",
         "SELECT ISNULL, 'substring(a,1,1)' FROM SUBSTRING_T"},
    });
}

// Oracle names a table or a SELECT in parentheses without AS; a column's
// name keeps it.
TEST(OracleRewrite, ATablesNameTakesNoAs)
{
    // AS is dropped after a table or a parenthesised SELECT in the FROM list and its joins, inside
    // subqueries too, while a column's alias keeps it.
    expectRewrites({
        {"a SELECT in parentheses", "SELECT COUNT(*) FROM (SELECT A FROM T) AS Conteo",
         "SELECT COUNT(*) FROM (SELECT A FROM T) CONTEO"},
        {"tables, and the columns' names beside them",
         "SELECT Y.A AS B, (SELECT MAX(C) FROM U AS X) AS M FROM dbo.T AS Y INNER JOIN [V W] AS Z ON Y.A = Z.A",
         "SELECT Y.A AS B, (SELECT MAX(C) FROM U X) AS M FROM DBO.T Y INNER JOIN \"V W\" Z ON Y.A = Z.A"},
        {"a name without AS is left", "SELECT * FROM (SELECT A FROM T) P, U", "SELECT * FROM (SELECT A FROM T) P, U"},
    });
}

// Oracle takes a bare * only as the whole select list: beside other items it
// names every table of the FROM list, by its alias where it has one.
TEST(OracleRewrite, ABareStarBesideOtherItemsNamesItsTables)
{
    // A * beside other items becomes one table.* per FROM or JOIN source, named by its alias where
    // it has one and by its full name otherwise, giving A.*, DBO.B.* and D.* here. A lone *,
    // COUNT(*), a product and an unnamed FROM subquery leave the list as it is.
    expectRewrites({
        {"the article by a unit's bar code",
         "SELECT *, UD_TTE AS IDUNIDAD FROM V_MA_ARTICULOS WHERE CODIGOBARRADUN = '            7790001234567'",
         "SELECT V_MA_ARTICULOS.*, UD_TTE AS IDUNIDAD FROM V_MA_ARTICULOS WHERE CODIGOBARRADUN = "
         "'            7790001234567'"},
        {"after other items, the table by its alias", "SELECT 'L', * FROM STK_SERIES_Y_LOTES AS S",
         "SELECT 'L', S.* FROM STK_SERIES_Y_LOTES S"},
        {"a join names each table", "SELECT *, 1 FROM A INNER JOIN DBO.B ON A.X = B.X LEFT JOIN (SELECT X FROM C) D ON 1=1",
         "SELECT A.*, DBO.B.*, D.*, 1 FROM A INNER JOIN DBO.B ON A.X = B.X LEFT JOIN (SELECT X FROM C) D ON 1=1"},
        {"a row limit, and a subquery's list", "SELECT TOP 1 *, (SELECT *, 2 FROM U) FROM T",
         "SELECT  T.*, (SELECT U.*, 2 FROM U) FROM T WHERE ROWNUM <= 1"},
        {"the whole list, a count and a product are left",
         "SELECT COUNT(*), A * 2, (SELECT * FROM U) FROM T", "SELECT COUNT(*), A * 2, (SELECT * FROM U) FROM T"},
        {"a SELECT in parentheses without a name is left", "SELECT *, 1 FROM (SELECT A FROM T)",
         "SELECT *, 1 FROM (SELECT A FROM T)"},
    });
}

// Oracle holds no empty text ('' is NULL there): a condition comparing with
// it tests that the text has no length, NULL or blank, as SQL Server's
// comparison holds for a blank text. (The WHERE part comes out re-spaced by
// the date columns' step.)
TEST(OracleRewrite, AComparisonWithTheEmptyTextTestsForNull)
{
    // X = '' becomes NVL(LENGTH(RTRIM(X)),0) = 0, and <> or != becomes > 0, only when the empty
    // literal is on the right of a single operand; SET assignments and '' = C are left. In the
    // first case ISNULL(NROLOTE,'') is turned into NVL before being wrapped.
    expectRewrites({
        {"a function's result", "DELETE FROM AUX WHERE TC='TRP' AND ISNULL(NROLOTE,'')=''",
         "DELETE FROM AUX WHERE TC= 'TRP' AND NVL( LENGTH( RTRIM( NVL( NROLOTE,'') )) ,0) = 0"},
        {"a qualified column, unequal", "SELECT * FROM T A WHERE A.LOTE <> '' OR (B != '')",
         "SELECT * FROM T A WHERE NVL( LENGTH( RTRIM( A.LOTE) ),0) > 0 OR (NVL( LENGTH( RTRIM( B) ),0) > 0)"},
        {"a text that is not empty is compared as it is", "SELECT * FROM T WHERE ISNULL(L,'')='L1'",
         "SELECT * FROM T WHERE NVL( L,'') ='L1'"},
        {"an assignment is no comparison", "UPDATE T SET A = '', B='' WHERE C = ''",
         "UPDATE T SET A = '', B='' WHERE NVL( LENGTH( RTRIM( C) ),0) = 0"},
        {"part of a longer expression is left", "SELECT * FROM T WHERE A + B = '' AND '' = C",
         "SELECT * FROM T WHERE A + B = '' AND '' = C"},
    });
}

TEST(OracleRewrite, DateColumnsInTheWherePartAreComparedByDay)
{
    // After WHERE, the names treated as date columns here (FECHA, FECHA DESDE and EGRESO) are
    // wrapped in kWrapped when a blank follows them or they end the statement. Glued to an
    // operator or after a parenthesis they are only upper-cased, and fecha<= comes out as FECHA<
    // =.
    expectRewrites({
        {"bracketed date column", "SELECT * FROM TA_PERIODOS WHERE [FECHA DESDE] = '01/12/2024'",
         "SELECT * FROM TA_PERIODOS WHERE " + kWrapped.arg("\"FECHA DESDE\"") + " = '01/12/2024'"},
        {"column followed by a blank, not one glued to an operator",
         "select * from mv where fecha >= '01/12/2024' and fecha<='31/12/2024'",
         "SELECT * FROM MV WHERE " + kWrapped.arg("FECHA") + " >= '01/12/2024' AND FECHA< ='31/12/2024'"},
        {"column after a parenthesis is left", "SELECT * FROM MV WHERE (FECHA = X)",
         "SELECT * FROM MV WHERE (FECHA = X)"},
        {"column at the end", "SELECT * FROM CONTROL_ACCESO WHERE ID = 1 ORDER BY egreso",
         "SELECT * FROM CONTROL_ACCESO WHERE ID = 1 ORDER BY " + kWrapped.arg("EGRESO")},
        {"before the WHERE nothing is converted", "SELECT FECHA FROM MV", "SELECT FECHA FROM MV"},
        {"a date written with its mask stays whole",
         "SELECT * FROM MV WHERE FECHA = TO_DATE('2024-12-10 00:00:00','YYYY-MM-DD HH24:MI:SS')",
         "SELECT * FROM MV WHERE " + kWrapped.arg("FECHA") + " = TO_DATE( '2024-12-10 00:00:00' ,'YYYY-MM-DD HH24:MI:SS')"},
        {"a date column name inside a literal is data", "SELECT * FROM T WHERE X = 'fecha '",
         "SELECT * FROM T WHERE X = 'fecha '"},
    });
}

TEST(OracleRewrite, StringLiteralsAreLeftAsTheyCame)
{
    // Inside a literal nothing changes: case, inner blanks, doubled apostrophes, brackets, or the
    // text after an N prefix. An apostrophe in a bracketed name opens no literal. A literal never
    // closed keeps the rest of the text as it is, while a quoted name never closed is still
    // upper-cased.
    expectRewrites({
        {"case and inner blanks", "select * from t where codigo in ('   1','ab  c') and nombre = 'O''Brien'",
         "SELECT * FROM T WHERE CODIGO IN ('   1','ab  c') AND NOMBRE = 'O''Brien'"},
        {"brackets inside a literal", "SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = '[Fecha Desde]'",
         "SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = '[Fecha Desde]'"},
        {"LEN inside a literal", "SELECT ' len (x' FROM T", "SELECT ' len (x' FROM T"},
        {"a literal glued to a name", "SELECT * FROM T WHERE N = N'a  b' AND Y = 1",
         "SELECT * FROM T WHERE N = N'a  b' AND Y = 1"},
        {"an apostrophe inside a bracketed name opens no literal", "SELECT [O'Neil] FROM T WHERE A = 'x'",
         "SELECT \"O'NEIL\" FROM T WHERE A = 'x'"},
        {"a literal never closed runs to the end", "SELECT * FROM T WHERE A = 'abc  d",
         "SELECT * FROM T WHERE A = 'abc  d"},
        {"a quoted name never closed runs to the end", "SELECT * FROM T WHERE \"abc  d",
         "SELECT * FROM T WHERE \"ABC  D"},
    });
}

TEST(OracleRewrite, OtherConnectionsGetOnlyTheUpperCase)
{
    // Without the Oracle flag only the text outside literals is upper-cased; TOP, LEN and the
    // brackets stay.
    EXPECT_EQ(OracleDialect::rewrite(QStringLiteral("select top 1 len (x) from [t] where fecha = 'ab'"), false),
              "SELECT TOP 1 LEN (X) FROM [T] WHERE FECHA = 'ab'");

    DB_Dll objDB;
    const QString sql = QStringLiteral("select top 2 * from t");
    // ORACLE_Dicc reads gConnString on each call, so changing the string changes the dialect on
    // the same object.
    objDB.gConnString = kSqlServer;
    EXPECT_EQ(objDB.ORACLE_Dicc(sql), "SELECT TOP 2 * FROM T");
    objDB.gConnString = kOracle;
    EXPECT_EQ(objDB.ORACLE_Dicc(sql), "SELECT  * FROM T WHERE ROWNUM <= 2");
}

TEST(OracleRewrite, LongStatementsAreRewrittenWhole)
{
    // The 20000 items make the statement about 80000 characters long; it is rewritten whole, and
    // the date column at its end is still wrapped.
    const QString list = QStringLiteral("'x',").repeated(20000);
    const QString sql = "SELECT * FROM T WHERE A IN (" + list + "'y') AND FECHA = '01/12/2024'";
    EXPECT_EQ(OracleDialect::rewrite(sql, true),
              "SELECT * FROM T WHERE A IN (" + list + "'y') AND " + kWrapped.arg("FECHA") + " = '01/12/2024'");
}

TEST(OracleScript, NormalisesSeparatorsLineEndsAndTransactionStatements)
{
    // GO is removed when blanks or a line start surround it. CR LF and a lone CR become one blank,
    // while a lone LF stays. BEGIN, COMMIT and ROLLBACK with TRANS or TRANSACTION become SET
    // TRANSACTION, COMMIT and ROLLBACK, and literals are left alone.
    const struct {
        const char* name;
        const char* in;
        const char* out;
    } cases[] = {
        {"GO between blanks", "A GO B", "A B"},
        {"GO at a line start", "A\r\nGO B", "A B"},
        {"GO on a line of its own", "A\r\nGO\r\nB", "A B"},
        {"line ends", "A\r\nB\rC\nD", "A B C\nD"},
        {"begin", "begin transaction", "SET TRANSACTION"},
        {"begin, short", "Begin Trans", "SET TRANSACTION"},
        {"commit", "COMMIT TRANSACTION", "COMMIT"},
        {"commit, short", "commit trans", "COMMIT"},
        {"rollback", "ROLLBACK TRANSACTION", "ROLLBACK"},
        {"rollback, short", "Rollback Trans", "ROLLBACK"},
        {"literals are data", "INSERT INTO T VALUES ('a\r\nGO b', 'begin trans')",
         "INSERT INTO T VALUES ('a\r\nGO b', 'begin trans')"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OracleDialect::normaliseScript(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.name;
}

TEST(OracleScript, CutsOnlyAtStatementStarts)
{
    // A cut falls before a statement keyword only where a statement can start: never inside a
    // longer name such as DELETED_FLAG or TRANSACTION_ID, a literal, a bracketed name or
    // parentheses. Text before the first keyword is a piece of its own, pieces are trimmed, and a
    // script of blanks gives none.
    const struct {
        const char* name;
        const char* in;
        QStringList out;
    } cases[] = {
        {"a column name holding DELETE", "UPDATE V_MV_FormPedidos SET DELETED_FLAG = 1 WHERE IDFormPedido = 3",
         {"UPDATE V_MV_FormPedidos SET DELETED_FLAG = 1 WHERE IDFormPedido = 3"}},
        {"keywords inside a literal and a name",
         "INSERT INTO T (A, [UPDATE X]) VALUES ('delete; update', 1) DELETE FROM U",
         {"INSERT INTO T (A, [UPDATE X]) VALUES ('delete; update', 1)", "DELETE FROM U"}},
        {"a subquery is no statement start", "INSERT INTO T (A) (SELECT A FROM U) UPDATE U SET A = 0",
         {"INSERT INTO T (A) (SELECT A FROM U)", "UPDATE U SET A = 0"}},
        {"a name that begins with TRANSACTION", "UPDATE T SET TRANSACTION_ID = 1",
         {"UPDATE T SET TRANSACTION_ID = 1"}},
        {"no statement keyword", "SELECT * FROM DUAL", {"SELECT * FROM DUAL"}},
        {"text before the first keyword is kept",
         "IF EXISTS(SELECT * FROM C WHERE X IS NULL) UPDATE C SET X = 1",
         {"IF EXISTS(SELECT * FROM C WHERE X IS NULL)", "UPDATE C SET X = 1"}},
        {"transaction statements", "SET TRANSACTION   insert into t values (1) commit",
         {"SET TRANSACTION", "insert into t values (1)", "commit"}},
        {"blanks only", "   ", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OracleDialect::statements(QString::fromUtf8(c.in)), c.out) << c.name;
}

TEST(OracleScript, RunsEachStatementAndMapsTheTransactionStatements)
{
    RecordingConnection cn;
    QString script = QStringLiteral(
        "BEGIN TRANSACTION\r\n"
        " INSERT INTO V_MV_CTROL_CPTE (TC,SUCURSAL,NUMERO,LETRA) VALUES ('  PE','0001','00000015','x')\r\n"
        "GO\r\n"
        " UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 16 WHERE CODIGO = '  PE' AND TALONARIO=1\r\n"
        "GO\r\n"
        "COMMIT TRANSACTION");
    long affected = 5;
    // BEGIN and COMMIT reach the connection as BeginTrans and CommitTrans rather than as executed
    // text, and each statement runs with its rewrite applied, which re-spaces TALONARIO=1.
    EXPECT_EQ(run(cn, script, affected),
              QStringList({"BeginTrans",
                           "INSERT INTO V_MV_CTROL_CPTE (TC,SUCURSAL,NUMERO,LETRA) VALUES ('  PE','0001','00000015','x')",
                           "UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 16 WHERE CODIGO = '  PE' AND TALONARIO= 1",
                           "CommitTrans"}));
    // The count is added to, not reset: the 5 given plus 1 for each of the two statements makes 7.
    EXPECT_EQ(affected, 7);
    EXPECT_TRUE(script.isEmpty());
}

// A savepoint and the rollback to it are Oracle's statements inside the
// connection's transaction; a condition is asked as a query, and the
// statement after it runs only when it holds.
TEST(OracleScript, SavepointsAndConditionsTakeOraclesForm)
{
    const QString update = QStringLiteral("UPDATE c_mv_cpte set FechaRecepcion='10/12/2024' where TC='  OC'");
    const QString script = QStringLiteral(
        "BEGIN TRANSACTION \r\rSAVE TRANSACTION ActualizaStock\r%1(select * from c_mv_cpte where TC='  OC' and "
        "fecharecepcion is null)  %2\rINSERT INTO A VALUES (1)\rROLLBACK TRANSACTION ActualizaStock\rSAVE TRAN Otra\r"
        "COMMIT TRANSACTION");
    // The IF condition is asked as SELECT 1 FROM DUAL WHERE EXISTS over its subquery, through the
    // same rewrite as the statements.
    const QString consulta = "query: " + OracleDialect::rewrite(QStringLiteral("SELECT 1 FROM DUAL WHERE EXISTS (select * "
                                                                              "from c_mv_cpte where TC='  OC' and "
                                                                              "fecharecepcion is null)"),
                                                                true);
    const QString actualiza = OracleDialect::rewrite(update, true);
    const struct {
        const char* name;
        const char* condicion;
        bool filas;
        bool corre;
    } cases[] = {
        {"IF EXISTS, a row", "if exists", true, true},
        {"IF EXISTS, no row", "IF EXISTS", false, false},
        {"IF NOT EXISTS, a row", "if not exists", true, false},
        {"IF NOT EXISTS, no row", "If Not Exists", false, true},
    };
    // IF EXISTS runs the next statement when the query returns a row, and IF NOT EXISTS when it
    // returns none; the INSERT after it always runs. SAVE TRANSACTION and SAVE TRAN become
    // SAVEPOINT, and ROLLBACK TRANSACTION with a name becomes ROLLBACK TO SAVEPOINT.
    for (const auto& c : cases) {
        RecordingConnection cn;
        cn.rowsFound = c.filas;
        QString texto = script.arg(QLatin1String(c.condicion), update);
        long affected = 0;
        QStringList esperadas = {"BeginTrans", "SAVEPOINT ACTUALIZASTOCK", consulta};
        if (c.corre)
            esperadas << actualiza;
        esperadas << "INSERT INTO A VALUES (1)" << "ROLLBACK TO SAVEPOINT ACTUALIZASTOCK" << "SAVEPOINT OTRA"
                  << "CommitTrans";
        EXPECT_EQ(run(cn, texto, affected).join(QStringLiteral(" | ")).toStdString(),
                  esperadas.join(QStringLiteral(" | ")).toStdString())
            << c.name;
        EXPECT_TRUE(texto.isEmpty()) << c.name;
    }
}

TEST(OracleScript, AStatementThatChangesNoRowsAddsNothingToTheCount)
{
    RecordingConnection cn;
    cn.rowsPerStatement = -1;  // what the connection reports for a SELECT
    QString script = QStringLiteral("SELECT * FROM TA_CONFIGURACION");
    long affected = 3;
    run(cn, script, affected);
    // The -1 is not added, so the count stays at 3.
    EXPECT_EQ(affected, 3);
}

TEST(OracleScript, RunsTheBatchOfASavedLine)
{
    RecordingConnection cn;
    const QString insert = QStringLiteral(
        " INSERT INTO V_MV_STOCK_DRAVELO (FECHA,TC,IDARTICULO,CANTIDAD,NROLOTE,IDDEPOSITO,IDPOSICION,USUARIO) "
        "Values('10/12/2024','TRP','                   ART001',%1,NULL,'   1',%2,'ana')");
    // Lone CRs separate the lines, each INSERT runs as a statement of its own, and its Values is
    // upper-cased.
    QString script = "BEGIN TRANSACTION \r\r\r" + insert.arg("-5", "NULL") + "\r" + insert.arg("3", "'A1'") + "\r";
    long affected = 0;
    const QStringList calls = run(cn, script, affected);
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls[0], "BeginTrans");
    EXPECT_EQ(calls[1], "INSERT INTO V_MV_STOCK_DRAVELO (FECHA,TC,IDARTICULO,CANTIDAD,NROLOTE,IDDEPOSITO,IDPOSICION,"
                        "USUARIO) VALUES('10/12/2024','TRP','                   ART001',-5,NULL,'   1',NULL,'ana')");
    EXPECT_TRUE(calls[2].endsWith(",3,NULL,'   1','A1','ana')")) << calls[2].toStdString();
    // One row for each INSERT; the BEGIN adds nothing.
    EXPECT_EQ(affected, 2);

    QString commit = QStringLiteral("COMMIT TRANSACTION");
    QString rollback = QStringLiteral("rollback trans");
    run(cn, commit, affected);
    run(cn, rollback, affected);
    // COMMIT and ROLLBACK, each run as a whole script, map to CommitTrans and RollbackTrans after
    // the three earlier calls.
    EXPECT_EQ(cn.calls.mid(3), QStringList({"CommitTrans", "RollbackTrans"}));
}

TEST(OracleScript, ScriptsWithoutStatementKeywordsAndLongScriptsRunWhole)
{
    RecordingConnection cn;
    QString select = QStringLiteral("select * from dual");
    long affected = 0;
    run(cn, select, affected);

    const QString text = QStringLiteral("update ").repeated(5000);
    QString script = "INSERT INTO NOTAS (TEXTO) VALUES ('" + text + "')\r\nDELETE FROM NOTAS WHERE ID = 1";
    run(cn, script, affected);

    // The script without a statement keyword ran whole as one upper-cased statement. The 5000
    // copies of "update " inside the literal cut nothing, and the literal keeps its lower case.
    EXPECT_EQ(cn.calls, QStringList({"SELECT * FROM DUAL", "INSERT INTO NOTAS (TEXTO) VALUES ('" + text + "')",
                                     "DELETE FROM NOTAS WHERE ID = 1"}));
}

TEST(OracleScript, AFailingStatementEndsTheRunAndKeepsTheRest)
{
    RecordingConnection cn;
    cn.failOn = QStringLiteral("NO_EXISTE");
    QString script = QStringLiteral(
        "BEGIN TRANSACTION \r\rINSERT INTO A VALUES (1)\rINSERT INTO NO_EXISTE VALUES (2)\rDELETE FROM A\r");
    long affected = 0;
    try {
        run(cn, script, affected);
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 942);
    }
    // Only the statements before the failing one ran. The script keeps the failing statement and
    // the rest, joined by a blank; affected counts the one INSERT, and the connection's error
    // stays.
    EXPECT_EQ(cn.calls, QStringList({"BeginTrans", "INSERT INTO A VALUES (1)"}));
    EXPECT_EQ(script, "INSERT INTO NO_EXISTE VALUES (2) DELETE FROM A");
    EXPECT_EQ(affected, 1);
    EXPECT_EQ(cn.errors().Count(), 1);
}

TEST(OracleScript, ALoneProviderStatus265929IsCleared)
{
    // After a run, an error list holding only the 265929 entry is emptied; next to another error
    // both entries stay, and another error alone stays.
    const db::Error status{265929, QStringLiteral("status")};
    const db::Error other{1, QStringLiteral("ORA-00001: unique constraint violated")};
    const struct {
        const char* name;
        std::vector<db::Error> before;
        int after;
    } cases[] = {
        {"alone", {status}, 0},
        {"with another error", {other, status}, 2},
        {"another error alone", {other}, 1},
    };
    for (const auto& c : cases) {
        RecordingConnection cn;
        cn.errors().Replace(c.before);
        QString script = QStringLiteral("COMMIT TRANSACTION");
        long affected = 0;
        run(cn, script, affected);
        EXPECT_EQ(cn.errors().Count(), c.after) << c.name;
    }
}

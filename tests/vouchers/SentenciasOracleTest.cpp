// Every road of the voucher toolkit and of the put-away save, on an Oracle
// connection: nothing of SQL Server's dialect reaches the server, in what it
// runs or in what it reads, and nothing Oracle would refuse.
#include "vouchers/ClsCmnCptes.h"

#include "ComprobanteStock.h"
#include "FormularioComprobante.h"
#include "core/DB_Dll.h"
#include "core/Transacciones.h"
#include "positions/GrabacionTransferencia.h"
#include "rules/Stuff.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/ServidorOracle.h"
#include "tests/support/TestDatabase.h"
#include "vouchers/ListasSerieLote.h"

#include <functional>
#include <gtest/gtest.h>

using namespace ColArticulos;

namespace {

// Voucher id that actualiza passes on every call; the lots road passes its own id (000100000016X)
// for the outgoing voucher instead.
const QString kId = QStringLiteral("000100000015X");
// The lot and serial separator as a one-character string, used in the lots road to build the
// outgoing lot cell "|L1" + Y + "S1|", which names a lot and a serial together.
const QString Y = QString(SeparadorLoteSerie);

// The stock database, with a purchase order, the lines of a receipt waiting
// for a position in depot 1 (one with lot, one without) and two positions.
const char* const kMas = R"(
INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, NUMERO) VALUES ('  OC', '000100000003X', '000100000003X');
INSERT INTO V_MV_STOCK_DRAVELO (TC, SUCURSAL, NUMERO, LETRA, IDARTICULO, IDUNIDADBASE, CANTIDAD, NROLOTE, IDDEPOSITO)
VALUES ('IR', '0001', '00000123', 'X', '                   ART001', '  UN', 5, NULL, '   1'),
       ('IR', '0001', '00000123', 'X', '                   ART002', '  UN', 4, 'L7', '   1');
INSERT INTO MA_POSICIONES (IdDeposito, IdPosicion, Descripcion, ORDENINGRESO, IdUnidad, HABILITADO, CAPACIDAD) VALUES
  ('   1', 'P1', 'Posicion 1', 1, 'UN', 1, 100), ('   1', 'P2', 'Posicion 2', 2, 'UN', 1, 100);
)";

// Built anew for every road. Members initialise in declaration order, so the test database exists
// before the ServidorOracle is installed on ObjDB. The server keeps what it received (recibido),
// what it read (leido) and what it refused (rechazadas), and the loop in
// NoRoadSendsSqlServersDialect inspects all three.
struct EnOracle {
    // The shared stock schema text followed by this file's extra rows, as one script.
    TestDatabase base{QString::fromLatin1(kBaseStock) + QString::fromLatin1(kMas)};
    ServidorOracle* servidor = ServidorOracle::instalaEnObjDB();
    FormularioComprobante f;
    ClsCmnCptes cls;

    // The arguments are taken by value, so each call works on its own copy. ActualizaStock gets
    // that copy as its last argument, and the copy is returned after the call, so the caller can
    // read HayError or SQLTemp from it.
    ArgumentosStock actualiza(const char* tc, ArgumentosStock a = {})
    {
        cls.ActualizaStock(f.articulos, QString::fromLatin1(tc), kId, QStringLiteral("0"),
                           QStringLiteral("10/12/2024"), a);
        return a;
    }
    // The host runs the batch it was handed back.
    void correLote(const ArgumentosStock& a)
    {
        bool fallo = false;
        std::int32_t nro = 0;
        // SQLTemp holds the batch as statements joined by carriage returns, so splitting on '\r'
        // hands EjecutaTransaccion one statement per element; fallo is set by the call and must
        // stay false.
        EjecutaTransaccion(a.SQLTemp.split(u'\r'), fallo, nro, false);
        EXPECT_FALSE(fallo);
    }
    void sinError(const ArgumentosStock& a) { EXPECT_FALSE(a.HayError); }
    // Asks for the next number of a voucher type, always in branch 0001 and letter X. For example,
    // with a purchase order already numbered 000100000009X, it gives 000100000010X.
    QString numeroDe(const char* tipo)
    {
        // Branch and letter are held in locals so the call receives named QStrings rather than
        // temporaries.
        QString sucursal = QStringLiteral("0001");
        QString letra = QStringLiteral("X");
        return AsignarNumeroComprobante(QString::fromLatin1(tipo), sucursal, letra).toString();
    }
    // Every statement the server read, joined by newlines and searched for a fragment, so a road
    // can prove which table and form of query was used.
    bool leyo(const char* parte) const { return servidor->leido.join(u'\n').contains(QLatin1String(parte)); }
};

// Builds a put-away line. The quantities and positions use the "|a|b|" list form; for example,
// positions |P1|P2| with |3|2| split the 5 transferred.
LineaTransferencia linea(const char* articulo, const char* lote, const char* posiciones, const char* cantidades,
                         const char* transferir)
{
    // The article code is right-justified to 25, so "ART001" gets 19 leading blanks, exactly as
    // IdArticulo is stored in kMas. The unit is likewise padded to "  UN".
    return {QString::fromLatin1(articulo).rightJustified(25), QStringLiteral("ARTICULO"), QString::fromLatin1(lote),
            QStringLiteral("  UN"), QString::fromLatin1(transferir), QString::fromLatin1(cantidades),
            QString::fromLatin1(posiciones), QString()};
}

// One road: a name for failure messages, extra data and the steps to run.
struct Camino {
    const char* nombre;
    const char* datos;  // SQLite's own text, run on the file before the road
    std::function<void(EnOracle&)> corre;
};

}  // namespace

// The check the roads go through names what is left of SQL Server's
// dialect, and nothing in Oracle's form or inside a literal or a name.
TEST(SentenciasOracle, TheCheckNamesWhatIsLeftOfSqlServersDialect)
{
    // Each SQL text is paired with the names RestosDeSqlServer must return, in order. An empty
    // list means the text is Oracle's own, or its SQL Server words sit only inside a literal or a
    // quoted name. A column's AS is not named, but a table's AS is: "dbo.T AS X" gives one "AS de
    // tabla".
    const struct {
        const char* sql;
        QStringList restos;
    } casos[] = {
        {"SELECT SUBSTRING(A,1,4), LEN(B), CHARINDEX('x', C), CONVERT(INT, D) FROM T",
         {"SUBSTRING", "LEN", "CHARINDEX", "CONVERT"}},
        {"SELECT ISNULL(A, 0), GETDATE(), @@IDENTITY FROM T", {"ISNULL", "GETDATE", "@@"}},
        {"SELECT TOP 1 [A B] FROM T WITH (UPDLOCK, HOLDLOCK) WHERE N = 'a' + B",
         {"TOP", "[nombre]", "WITH (...)", "UPDLOCK", "HOLDLOCK", "+ de textos"}},
        {"SAVE TRANSACTION X", {"SAVE TRANSACTION"}},
        {"SELECT COUNT(*) FROM (SELECT A FROM T) AS C", {"AS de tabla"}},
        {"SELECT X.A AS B FROM dbo.T AS X", {"AS de tabla"}},
        {"SELECT (SELECT MAX(A) FROM T) AS M, COUNT(*) AS N FROM (SELECT A FROM T) C INNER JOIN U D ON C.A = D.A", {}},
        {"IF EXISTS (SELECT * FROM T) UPDATE T SET A = 1", {"IF EXISTS"}},
        {"BEGIN TRAN", {"BEGIN TRANSACTION"}},
        {"SELECT SUBSTR(A,1,4), NVL(B,''), TRUNC(TO_NUMBER(C)), A || 'x', N + 1 FROM T WHERE ROWNUM <= 1 FOR UPDATE",
         {}},
        {"SELECT 'SUBSTRING(a) TOP [x] @@ +', \"LEN\" FROM T", {}},
    };
    // The lists are compared whole, so order and repeats count; the failing SQL is printed with
    // the failure.
    for (const auto& c : casos)
        EXPECT_EQ(RestosDeSqlServer(QString::fromLatin1(c.sql)), c.restos) << c.sql;
}

// Each road runs on its own fresh EnOracle. Afterwards, every statement the server received or
// read must be free of SQL Server's dialect, the connection must hold no errors, and nothing may
// be listed as refused.
TEST(SentenciasOracle, NoRoadSendsSqlServersDialect)
{
    const Camino caminos[] = {
        {"executed at once, with inputs", "",
         [](EnOracle& o) {
             LineaArticulo(o.f.articulos, "ART001", "3");
             LineaArticulo(o.f.articulos, "PROD", "1");
             ArgumentosStock a;
             // Points at the purchase order that kMas inserts as ('  OC', '000100000003X').
             a.TCOrigen = QStringLiteral("OC");
             a.ComprobanteOrigen = QStringLiteral("000100000003X");
             o.sinError(o.actualiza("FCC", a));
         }},
        {"a batch, with inputs, run by the host", "",
         [](EnOracle& o) {
             LineaArticulo(o.f.articulos, "PROD", "1");
             ArgumentosStock a;
             // The statements come back in SQLTemp, and correLote then runs them the way the host
             // would.
             a.GeneraSentenciaSQL = true;
             a = o.actualiza("FC", a);
             o.sinError(a);
             o.correLote(a);
         }},
        {"a refused row goes back to the savepoint in the host's transaction", "",
         [](EnOracle& o) {
             // The host's transaction is open before the save. The server refuses what matches
             // rechaza, the prompt for the refused row is answered Ok, HayError is expected, and
             // the host still commits afterwards.
             ObjDB().gCnn().BeginTrans();
             o.servidor->rechaza = QStringLiteral("INS2");
             LineaArticulo(o.f.articulos, "PROD", "1");
             // The scripted answers hold only while prompts lives, which is the rest of this
             // lambda.
             ScopedPrompts prompts;
             prompts.answerMessage(prompt::Ok, QStringLiteral("fila rechazada"));
             EXPECT_TRUE(o.actualiza("FC").HayError);
             ObjDB().gCnn().CommitTrans();
         }},
        {"a transfer between depots", "",
         [](EnOracle& o) {
             LineaArticulo(o.f.articulos, "ART001", "3");
             ArgumentosStock a;
             a.EsTransferencia = true;
             a.IdDepositoDestino = QStringLiteral("2");
             o.sinError(o.actualiza("TR", a));
         }},
        {"a production order", "",
         [](EnOracle& o) {
             LineaArticulo(o.f.articulos, "PROD", "1", {{AuxCantidadInsumo, "-1"}});
             LineaArticulo(o.f.articulos, "ART002", "2");
             o.sinError(o.actualiza("OP"));
         }},
        {"lots and serial numbers in and out", "",
         [](EnOracle& o) {
             // Two units come in with lots L1 and L2 and serials S1 and S2, and one then goes out
             // on a separate form with its own id, so both directions are checked.
             LineaArticulo(o.f.articulos, "ART001", "2", {{AuxNroLote, "|L1|L2|"}, {AuxNroSerie, "|S1|S2|"}});
             o.sinError(o.actualiza("IR"));
             FormularioComprobante salida;
             LineaArticulo(salida.articulos, "ART001", "1", {{AuxNroLote, "|L1" + Y + "S1|"}, {AuxNroSerie, "|1|"}});
             ArgumentosStock a;
             o.cls.ActualizaStock(salida.articulos, QStringLiteral("RM"), QStringLiteral("000100000016X"),
                                  QStringLiteral("0"), QStringLiteral("10/12/2024"), a);
             o.sinError(a);
         }},
        {"a talonario of the accounting system, in a batch",
         "UPDATE V_TA_CPTE SET SISTEMA = 'Contable' WHERE CODIGO = '  PE';",
         [](EnOracle& o) {
             LineaArticulo(o.f.articulos, "PROD", "1");
             ArgumentosStock a;
             a.GeneraSentenciaSQL = true;
             a = o.actualiza("FC", a);
             o.sinError(a);
             o.correLote(a);
             // With the talonario moved to the accounting system, running the batch leaves exactly
             // one control row.
             EXPECT_EQ(ValorDe("SELECT COUNT(*) FROM V_MV_CTROL_CPTE"), "1");
         }},
        {"the talonario of the shared table",
         "DELETE FROM V_TA_CPTE WHERE CODIGO = '  PE';"
         "INSERT INTO TA_Comprobantes (CODIGO, TALONARIO, SISTEMA, ES, Letras, Modificanumeracion, X_SUC_DEFAULT, "
         "X_NRO_DESDE, X_NRO_HASTA, X_ULTIMO_NRO) VALUES ('  PE', 2, 'STOCK', 'S', 'X', 'NO', 1, 1, 99999999, 4);",
         [](EnOracle& o) {
             LineaArticulo(o.f.articulos, "PROD", "1");
             o.sinError(o.actualiza("FC"));
             // The talonario now lives only in TA_Comprobantes with last number 4, so the save
             // must take 5 and write it back there.
             EXPECT_EQ(ValorDe("SELECT X_ULTIMO_NRO FROM TA_Comprobantes"), "5");
         }},
        {"the number already in the stock movements",
         "INSERT INTO V_MV_STOCK (TC, IdComprobante, Secuencia, Cantidad) VALUES ('  PE', '000100000001X', 1, 1);",
         [](EnOracle& o) {
             LineaArticulo(o.f.articulos, "PROD", "1");
             o.sinError(o.actualiza("FC"));
             // A movement already holds 000100000001X for PE, so the save's rows are expected
             // under 000100000002X.
             EXPECT_EQ(FilasStock("PE", "000100000002X").size(), 2);
         }},
        {"a purchase order's number already taken",
         "INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, SISTEMA, Letras, X_SUC_DEFAULT, X_NRO_DESDE, X_NRO_HASTA, "
         "X_ULTIMO_NRO) VALUES ('  OC', 1, 'COMPRAS', 'X', 1, 1, 99999999, 3);"
         "INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, NUMERO) VALUES ('OC', '000100000003X', '000100000009X');",
         [](EnOracle& o) {
             // The talonario says 3, but the purchase orders already hold 000100000009X, so the
             // number comes from the movements: 000100000010X. The lookup must cut the number with
             // SUBSTR.
             EXPECT_EQ(o.numeroDe("OC"), "000100000010X");
             EXPECT_TRUE(o.leyo("C_MV_CPTE WHERE TC = 'OC' AND SUBSTR("));
         }},
        {"an accounting entry of the number",
         "INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA) VALUES ('  PE', '0001', '00000001', 'X'), "
         "('  PE', '0001', '00000006', 'X');",
         [](EnOracle& o) { EXPECT_EQ(o.numeroDe("PE"), "000100000007X"); }},
        {"no usable talonario", "UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 99999999 WHERE CODIGO = '  PE';",
         [](EnOracle& o) {
             ScopedPrompts prompts;
             prompts.answerMessage(prompt::Ok, QStringLiteral("se encuentran utilizados"));
             // The last number equals X_NRO_HASTA, so no number is left. The warning is answered
             // Ok, the result is 000100000001X, and the stock movements are read with SUBSTR.
             EXPECT_EQ(o.numeroDe("PE"), "000100000001X");
             EXPECT_TRUE(o.leyo("V_MV_STOCK WHERE TC = '  PE' AND SUBSTR("));
         }},
        {"a stored voucher loaded, its articles read from the master",
         "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IdComplemento, IdReparto, CondicionIVA, ANULADA) VALUES "
         "('  FC', '000100000015A', 0, 0, '1', 0);"
         "INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IdComplemento, IdArticulo, Descripcion, IdUnidad, Cantidad, "
         "Importe, Exento, Total, AlicIVA) VALUES ('  FC', '000100000015A', 0, '                   ART001', 'Yerba', "
         "'  UN', 5, 3, 0, 15, 21);",
         [](EnOracle& o) {
             o.cls.AsignarDatosComprobante(QStringLiteral("FC"), QStringLiteral("000100000015A"), QString(),
                                           o.f.tareas, o.f.articulos, o.f.otros);
             // Row 0 is the header. Row 1 shows the code without its padding, and the quantity as
             // stored.
             EXPECT_EQ(o.f.articulos.TextMatrix(1, Codigo), QStringLiteral("ART001"));
             EXPECT_EQ(o.f.articulos.TextMatrix(1, Cant), QStringLiteral("5"));
             EXPECT_TRUE(o.leyo("FROM V_MA_ARTICULOS WHERE IDARTICULO = "));
         }},
        {"a voucher sent over delivery runs, what is still to deliver read from the company's view",
         "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IdComplemento, IdReparto, CondicionIVA, ANULADA) VALUES "
         "('  FC', '000100000016A', 0, -1, '1', 0);"
         "INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IdComplemento, IdArticulo, Descripcion, IdUnidad, Cantidad, "
         "Importe, Exento, Total, AlicIVA) VALUES ('  FC', '000100000016A', 0, '                   ART001', 'Yerba', "
         "'  UN', 5, 3, 0, 15, 21);",
         [](EnOracle& o) {
             // The view's name has 32 characters: the road needs a server
             // that takes them (Oracle 12.2 on), as the README says.
             o.servidor->largoNombres = 128;
             o.cls.AsignarDatosComprobante(QStringLiteral("FC"), QStringLiteral("000100000016A"), QString(),
                                           o.f.tareas, o.f.articulos, o.f.otros);
             EXPECT_EQ(o.f.articulos.TextMatrix(1, Codigo), QStringLiteral("ART001"));
             EXPECT_EQ(o.f.articulos.TextMatrix(1, Cant), QStringLiteral("5"));
             EXPECT_TRUE(o.leyo("FROM VT_V_MV_INSUMOS_REPARTOPENDIENTE WHERE"));
         }},
        {"a refused batch logged with its date", "",
         [](EnOracle& o) {
             ScopedPrompts prompts;
             prompts.answerMessage(prompt::Ok, QStringLiteral("fila rechazada"));
             // The server refuses the insert. fallo must turn true, and the error log must get one
             // row whose FECHA is filled, since COUNT(FECHA) skips nulls.
             o.servidor->rechaza = QStringLiteral("V_MV_CTROL_CPTE");
             bool fallo = false;
             std::int32_t nro = 0;
             EjecutaTransaccion({QStringLiteral("INSERT INTO V_MV_CTROL_CPTE (TC) VALUES ('  PE')")}, fallo, nro, false);
             EXPECT_TRUE(fallo);
             EXPECT_EQ(ValorDe("SELECT COUNT(FECHA) FROM AUX_ERR"), "1");
         }},
        {"the put-away save: a new line, a later one with lot, the first reopened", "",
         [](EnOracle& o) {
             DB_Dll& db = ObjDB();
             bool hayError = false;
             const QDate hoy(2024, 12, 10);
             CabeceraTransferencia c{{QStringLiteral("0001"), QStringLiteral("00000001"), QStringLiteral("X")},
                                     QStringLiteral("1")};
             // A new line splits ART001 as 3 in P1 and 2 in P2; the voucher it is given is then
             // fixed in c for the following lines.
             const LineaTransferencia primera = linea("ART001", "", "|P1|P2|", "|3|2|", "5");
             const LineaGrabada nueva =
                 GrabaLineaTransferencia(db, c, NumeracionLinea::Nueva, primera, "ana", hoy, hayError);
             // An ASSERT returns only from this lambda, so the loop still checks the statements
             // already sent and goes on to the remaining roads.
             ASSERT_TRUE(nueva.grabada);
             c.Comprobante = nueva.comprobante;
             // Lot L7 with 4 units matches the receipt line that kMas gives ART002.
             const LineaTransferencia conLote = linea("ART002", "L7", "|P1|", "|4|", "4");
             ASSERT_TRUE(GrabaLineaTransferencia(db, c, NumeracionLinea::Fijada, conLote, "ana", hoy, hayError).grabada);
             LineaTransferencia reabierta = linea("ART001", "", "|P2|", "|5|", "5");
             // Reopening passes what the first line loaded, so the save can compare it with the
             // new split of 5 into P2.
             reabierta.PosicionesCargadas = primera.Posiciones;
             reabierta.CantidadesCargadas = primera.Cantidades;
             ASSERT_TRUE(GrabaLineaTransferencia(db, c, NumeracionLinea::Reabierta, reabierta, "ana", hoy, hayError)
                             .grabada);
             EXPECT_FALSE(hayError);
             EXPECT_TRUE(o.leyo("FOR UPDATE"));
         }},
    };
    for (const Camino& c : caminos) {
        EnOracle o;
        // An empty datos string starts with '\0', so nothing is run for it.
        if (*c.datos)
            o.base.execute(QString::fromLatin1(c.datos));
        c.corre(o);
        // A road that read nothing would pass the dialect check with nothing to check.
        EXPECT_FALSE(o.servidor->leido.isEmpty()) << c.nombre;
        for (const QString& s : o.servidor->recibido + o.servidor->leido) {
            // Statements starting with '[' are left out of the dialect check.
            if (!s.startsWith(u'[')) {
                // The leftovers are joined into one text, so a failure shows every name that
                // remains next to the road and the statement.
                EXPECT_EQ(RestosDeSqlServer(s).join(QStringLiteral(", ")).toStdString(), "")
                    << c.nombre << ": " << s.toStdString();
            }
        }
        EXPECT_EQ(ObjDB().gCnn().errors().Count(), 0) << c.nombre;
        // Anything the server refused during the road is printed here.
        EXPECT_EQ(o.servidor->rechazadas.join(u'\n').toStdString(), "") << c.nombre;
    }
}

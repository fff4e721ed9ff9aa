// Saving a line on Oracle: what serialises two stations saving the same line
// or into the same positions is the lock its rows take before the save reads
// what is left of the line and the room of its positions.
#include "positions/GrabacionTransferencia.h"

#include "core/DB_Dll.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/ServidorOracle.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

const char* const kDatos = R"(
INSERT INTO V_MV_STOCK_DRAVELO (TC, SUCURSAL, NUMERO, LETRA, IDARTICULO, IDUNIDADBASE, CANTIDAD, IDDEPOSITO)
VALUES ('IR', '0001', '00000123', 'X', '                       A1', '  UN', 5, '   1');
INSERT INTO MA_POSICIONES (IdDeposito, IdPosicion, ORDENINGRESO, IdUnidad, HABILITADO, CAPACIDAD) VALUES
  ('   1', 'P1', 1, 'UN', 1, 100), ('   1', 'P2', 2, 'UN', 1, 100);
)";

// As the Oracle rewrite leaves them, a blank after each "=" of the condition.
const QString kBloqueoLinea =
    QStringLiteral("[lee] SELECT ID FROM V_MV_STOCK_DRAVELO WHERE IDDEPOSITO= '   1' AND "
                   "IDARTICULO= '                       A1' FOR UPDATE");
const QString kBloqueoNumero =
    QStringLiteral("SELECT CLAVE FROM TA_CONFIGURACION WHERE CLAVE = 'NumeracionTRP' FOR UPDATE");
const QString kBloqueoPosiciones =
    QStringLiteral("[lee] SELECT IDPOSICION FROM MA_POSICIONES WHERE IDDEPOSITO= '   1' AND IDPOSICION IN ('P1','P2') "
                   "FOR UPDATE");

// Where in what reached the server the first read holding `parte` is; -1 when none.
qsizetype lectura(const QStringList& todo, const char* parte)
{
    for (qsizetype i = 0; i < todo.size(); ++i)
        if (todo[i].startsWith(QLatin1String("[lee] ")) && todo[i].contains(QLatin1String(parte)))
            return i;
    return -1;
}

}  // namespace

// The first line of a new voucher reads the voucher's number, then re-checks
// what is left of it; a reopened line re-checks the distribution it was
// loaded with; both then read the room of their positions. Each of those
// reads comes after the lock of the rows it depends on, in the transaction of
// the save, and the lock is in Oracle's form.
TEST(GrabacionOracle, TheNumberTheLineAndItsPositionsAreLockedBeforeTheyAreRead)
{
    TestDatabase t(QString::fromLatin1(kDatos));
    ServidorOracle* servidor = ServidorOracle::instalaEnObjDB();
    DB_Dll& db = ObjDB();
    bool hayError = false;
    CabeceraTransferencia c{{QStringLiteral("0001"), QStringLiteral("00000001"), QStringLiteral("X")},
                            QStringLiteral("1")};
    LineaTransferencia l{QStringLiteral("A1").rightJustified(25), QStringLiteral("ARTICULO"), QString(),
                         QStringLiteral("  UN"), QStringLiteral("5"), QStringLiteral("|3|2|"),
                         QStringLiteral("|P1|P2|"), QString()};
    const LineaGrabada nueva =
        GrabaLineaTransferencia(db, c, NumeracionLinea::Nueva, l, QStringLiteral("ana"), QDate(2024, 12, 10), hayError);
    ASSERT_TRUE(nueva.grabada);
    c.Comprobante = nueva.comprobante;
    l.PosicionesCargadas = l.Posiciones;
    l.CantidadesCargadas = l.Cantidades;
    l.Cantidades = QStringLiteral("|2|3|");
    const QStringList primera = servidor->todo;
    servidor->todo.clear();
    ASSERT_TRUE(GrabaLineaTransferencia(db, c, NumeracionLinea::Reabierta, l, QStringLiteral("ana"),
                                        QDate(2024, 12, 10), hayError)
                    .grabada);

    struct Caso {
        const char* caso;
        QStringList todo;
        const char* verificacion;  // the read the line's lock must come before
    } casos[] = {
        {"a new line: what is left of it", primera, "STK_DRAVELO_SIN_ASIGNAR"},
        {"a reopened line: its distribution as stored", servidor->todo, "SELECT IDPOSICION, CANTIDAD"},
    };
    for (const Caso& k : casos) {
        const qsizetype inicio = k.todo.indexOf(QStringLiteral("[BeginTrans]"));
        const qsizetype linea = k.todo.indexOf(kBloqueoLinea);
        const qsizetype posiciones = k.todo.indexOf(kBloqueoPosiciones);
        const qsizetype verificacion = lectura(k.todo, k.verificacion);
        const qsizetype cabida = lectura(k.todo, "SALDOPOSICION");
        ASSERT_GE(inicio, 0) << k.caso;
        EXPECT_GT(linea, inicio) << k.caso << ": the line's lock, in the save's transaction";
        EXPECT_GT(verificacion, linea) << k.caso;
        EXPECT_GT(posiciones, inicio) << k.caso << ": the positions' lock, in the save's transaction";
        EXPECT_GT(cabida, posiciones) << k.caso << ": the positions' room read after their lock";
        EXPECT_EQ(k.todo.lastIndexOf(QStringLiteral("[CommitTrans]")), k.todo.size() - 1)
            << k.caso << ": the save's transaction ends last, holding the locks to the end";
    }
    const qsizetype numero = primera.indexOf(QStringLiteral("[lee] ") + kBloqueoNumero);
    EXPECT_GT(numero, primera.indexOf(QStringLiteral("[BeginTrans]")));
    EXPECT_GT(lectura(primera, "TRUNC(TO_NUMBER(NUMERO))"), numero) << "the number read after its lock";
    EXPECT_GT(primera.indexOf(kBloqueoLinea), numero) << "stations queue on the number first";
}

// Oracle has no range lock: while no TRP voucher exists there is no row of
// the highest number to lock, and two stations would both take the first
// one. Every save of a new voucher, from any station and whatever the
// numbering holds, locks one and the same row before it reads the number,
// the first save of all included.
TEST(GrabacionOracle, EveryStationLocksTheSameRowBeforeTheFirstNumberToo)
{
    TestDatabase t(QString::fromLatin1(kDatos));
    struct Estacion {
        DB_Dll db;
        ServidorOracle* servidor;
        explicit Estacion(const QString& archivo)
        {
            auto s = std::make_unique<ServidorOracle>(archivo);
            servidor = s.get();
            db.setConnection(std::move(s));
            db.gConnString = ServidorOracle::kCadena;
        }
    };
    const auto primeraLinea = [](Estacion& e) {
        bool hayError = false;
        const CabeceraTransferencia c{{}, QStringLiteral("1")};
        const LineaTransferencia l{QStringLiteral("A1").rightJustified(25), QStringLiteral("ARTICULO"), QString(),
                                   QStringLiteral("  UN"), QStringLiteral("1"), QStringLiteral("|1|"),
                                   QStringLiteral("|P1|"), QString()};
        return GrabaLineaTransferencia(e.db, c, NumeracionLinea::Nueva, l, QStringLiteral("ana"), QDate(2024, 12, 10),
                                       hayError);
    };
    // The first voucher of the database; then, its rows gone, the first of a
    // numbering that starts again, from another station.
    Estacion a(t.connectionString());
    Estacion b(t.connectionString());
    for (Estacion* e : {&a, &b}) {
        t.execute(QStringLiteral("DELETE FROM V_MV_STOCK_DRAVELO WHERE TC = 'TRP'"));
        const LineaGrabada g = primeraLinea(*e);
        ASSERT_TRUE(g.grabada);
        EXPECT_EQ(g.comprobante.Numero, QStringLiteral("00000001"));
        ASSERT_EQ(e->servidor->bloqueos.size(), 3u) << "the number, the line, the positions";
        const ServidorOracle::Bloqueo& numero = e->servidor->bloqueos.front();
        EXPECT_EQ(numero.sentencia, kBloqueoNumero);
        EXPECT_EQ(numero.filas, 1u) << "a row that exists, while no TRP voucher does";
        EXPECT_LT(e->servidor->todo.indexOf(QStringLiteral("[BeginTrans]")),
                  e->servidor->todo.indexOf(QStringLiteral("[lee] ") + kBloqueoNumero));
        EXPECT_EQ(e->servidor->rechazadas, QStringList());
    }
    EXPECT_EQ(a.servidor->bloqueos.front().sentencia, b.servidor->bloqueos.front().sentencia);
    db::Recordset filas;
    filas.Open(QStringLiteral("SELECT CLAVE FROM TA_CONFIGURACION WHERE CLAVE = 'NumeracionTRP'"), *a.servidor);
    EXPECT_EQ(filas.RecordCount(), 1) << "one row, the same for every station";
}

// Where the numbering's row can neither be found nor added, no number is
// taken unlocked: the line is not saved, and the operator is told why.
TEST(GrabacionOracle, WithoutTheNumberingsRowNoLineIsSaved)
{
    TestDatabase t(QString::fromLatin1(kDatos));
    ServidorOracle* servidor = ServidorOracle::instalaEnObjDB();
    servidor->rechaza = QStringLiteral("INSERT INTO TA_CONFIGURACION");
    ScopedPrompts prompts;
    prompts.answerMessage(prompt::Ok, QStringLiteral("no se pudo reservar la numeracion de los comprobantes TRP"));
    bool hayError = false;
    const LineaTransferencia l{QStringLiteral("A1").rightJustified(25), QStringLiteral("ARTICULO"), QString(),
                               QStringLiteral("UN"), QStringLiteral("1"), QStringLiteral("|1|"), QStringLiteral("|P1|"),
                               QString()};
    EXPECT_FALSE(GrabaLineaTransferencia(ObjDB(), {{}, QStringLiteral("1")}, NumeracionLinea::Nueva, l,
                                         QStringLiteral("ana"), QDate(2024, 12, 10), hayError)
                     .grabada);
    EXPECT_TRUE(hayError);
    EXPECT_EQ(lectura(servidor->todo, "TRUNC(TO_NUMBER(NUMERO))"), -1) << "no number read";
    EXPECT_EQ(servidor->todo.last(), QStringLiteral("[RollbackTrans]"));
}

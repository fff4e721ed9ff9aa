// No position past its capacity, as the balance view counts what lies in it:
// lines in any unit over generated depots, saved through the real save;
// stations that propose at once, each in a process of its own; the count an
// automatic run ends with; a line in a unit the position has no equivalence
// for.
#include "PantallaAsignacion.h"

#include "positions/DatosPosicionesSql.h"
#include "positions/GrabacionTransferencia.h"
#include "positions/PosicionEntradas.h"

#include "core/DB_Dll.h"
#include "platform/Prompts.h"
#include "platform/RuntimeError.h"
#include "platform/Value.h"
#include "platform/db/NativeErrors.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>
#include <random>

namespace {

// A quantity of up to four decimals between 0 and `hasta`.
QString cantidadAlAzar(std::mt19937& azar, int hasta)
{
    const std::int64_t raw = std::uniform_int_distribution<std::int64_t>(1, std::int64_t(hasta) * 10000)(azar);
    return Currency::fromRaw(raw).toString();
}

// Depots of generated positions: each with articles kept in one unit and
// equivalent to others by coefficients that are not whole numbers as often as
// they are, positions in those units with capacities of up to four decimals,
// and stock received in any of an article's units.
QString depositosGenerados(int depositos, unsigned semilla)
{
    std::mt19937 azar(semilla);
    const QStringList unidades{"UN", "CJ", "LT", "KG", "PAL", "M3", "BL", "DZ"};
    const std::vector<double> coeficientes{24, 12, 6, 3, 2.5, 1.5, 0.5, 0.25, 0.3333, 7, 0.0833, 40};
    const auto elige = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(azar); };
    QString sql = QStringLiteral("INSERT INTO ta_usuarios (nombre, UNegocio) VALUES ('ana', '   1');\n");
    for (int d = 1; d <= depositos; ++d) {
        const QString deposito = QString::number(d).rightJustified(4);
        sql += QStringLiteral("INSERT INTO V_TA_Deposito (IdDeposito, Descripcion) VALUES ('%1', 'D%2');\n")
                   .arg(deposito)
                   .arg(d);
        QStringList unidadesDeposito;
        const int articulos = 1 + elige(3);
        for (int a = 1; a <= articulos; ++a) {
            const QString articulo = QStringLiteral("D%1A%2").arg(d).arg(a).rightJustified(25);
            const QString propia = unidades[elige(int(unidades.size()))];
            sql += QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD) VALUES ('%1', 'ART', "
                                  "'%2');\n")
                       .arg(articulo, propia.rightJustified(4));
            sql += QStringLiteral("INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) VALUES "
                                  "('%1', '%2', '%2', 1);\n")
                       .arg(articulo, propia.rightJustified(4));
            QStringList suyas{propia};
            for (int e = 0, otras = 1 + elige(3); e < otras; ++e) {
                const QString otra = unidades[elige(int(unidades.size()))];
                if (suyas.contains(otra))
                    continue;
                suyas << otra;
                // Either way round: one box is 24 litres, or one litre is 1/24 box.
                const bool directa = elige(2) == 0;
                sql += QStringLiteral("INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) "
                                      "VALUES ('%1', '%2', '%3', %4);\n")
                           .arg(articulo, (directa ? propia : otra).rightJustified(4),
                                (directa ? otra : propia).rightJustified(4),
                                lang::numberText(coeficientes[std::size_t(elige(int(coeficientes.size())))]));
            }
            for (int r = 0, recibos = 1 + elige(3); r < recibos; ++r)
                sql += QStringLiteral("INSERT INTO V_MV_STOCK_DRAVELO (FECHA, TC, SUCURSAL, NUMERO, LETRA, IDARTICULO, "
                                      "IDUNIDADBASE, CANTIDAD, NROLOTE, IDDEPOSITO) VALUES ('2024-12-02T08:00:00', "
                                      "'IR', '0001', '00000123', 'X', '%1', '%2', %3, %4, '%5');\n")
                           .arg(articulo, suyas[elige(int(suyas.size()))].rightJustified(4),
                                cantidadAlAzar(azar, 150), elige(3) == 0 ? QStringLiteral("'L1'") : QStringLiteral("NULL"),
                                deposito);
            unidadesDeposito += suyas;
        }
        for (int p = 1, posiciones = 3 + elige(4); p <= posiciones; ++p)
            sql += QStringLiteral("INSERT INTO MA_POSICIONES (IdDeposito, IdPosicion, Descripcion, ORDENINGRESO, IdUnidad, "
                                  "HABILITADO, CAPACIDAD) VALUES ('%1', 'P%2', 'Rack', %3, '%4', 1, %5);\n")
                       .arg(deposito)
                       .arg(p)
                       .arg(elige(10))
                       .arg(unidadesDeposito[elige(int(unidadesDeposito.size()))].rightJustified(4),
                            cantidadAlAzar(azar, 60));
    }
    return sql;
}

QString escalar(const QString& sql)
{
    db::Recordset rs;
    ObjDB().AbrirRecordset(sql, rs);
    const QString valor = rs.Eof() ? QString() : lang::text(rs.value(0));
    ObjDB().CierraRecordset(rs);
    return valor;
}

// The depot's lines without position as the start-up form lists them.
std::vector<LineaTransferencia> lineasSinPosicion(const QString& deposito)
{
    std::vector<LineaTransferencia> lineas;
    db::Recordset rs;
    ObjDB().AbrirRecordset(QStringLiteral("SELECT IdArticulo, Descripcion, NroLote, idUnidadARTICULO, Cantidad FROM "
                                          "Stk_Dravelo_Sin_Asignar WHERE idDeposito = '%1' ORDER BY id")
                               .arg(deposito.rightJustified(4)),
                           rs);
    for (; !rs.Eof(); rs.MoveNext())
        lineas.push_back({lang::text(rs.value(0)), lang::text(rs.value(1)), lang::text(rs.value(2)),
                          lang::text(rs.value(3)), lang::text(rs.value(4)), {}, {}, {}});
    ObjDB().CierraRecordset(rs);
    return lineas;
}

}  // namespace

// Over 160 generated depots (16 files of 10, so that each balance view stays
// small), every line goes the automatic proposal's road twice: the position
// dialog measures and fills the positions, unseen, and the line is saved with
// what it placed. The balance view then counts what lies in each position:
// none is past its capacity, and the save never refused what the dialog
// offered.
TEST(CapacidadPosiciones, GeneratedDepotsFilledThroughTheSaveStayWithinCapacity)
{
    constexpr int kArchivos = 16;
    constexpr int kDepositos = 10;
    int grabadas = 0;
    int conSaldo = 0;
    int llenas = 0;
    QStringList rechazadas;
    QStringList pasadas;
    for (int archivo = 0; archivo < kArchivos; ++archivo) {
        TestDatabase t(depositosGenerados(kDepositos, 20241210u + unsigned(archivo)));
        ComprobanteTransferencia comprobante{QStringLiteral("0001"), QStringLiteral("00000001"), QStringLiteral("X")};
        bool numerado = false;
        for (int vuelta = 0; vuelta < 2; ++vuelta) {
            for (int d = 1; d <= kDepositos; ++d) {
                const QString deposito = QString::number(d);
                for (const LineaTransferencia& linea : lineasSinPosicion(deposito)) {
                    const std::optional<LineaGrabada> g = proponeYGraba(deposito, linea, comprobante, numerado);
                    if (!g)
                        continue;
                    if (!g->grabada) {
                        rechazadas << QStringLiteral("%1-%2/%3").arg(archivo).arg(deposito, linea.IdArticulo.trimmed());
                        continue;
                    }
                    ++grabadas;
                    comprobante = g->comprobante;
                    numerado = true;
                }
            }
        }

        // Each position's balance, counted by the view in the position's unit.
        db::Recordset rs;
        ObjDB().AbrirRecordset(
            QStringLiteral("SELECT p.IdDeposito, p.IdPosicion, p.CAPACIDAD, (SELECT SUM(s.SaldoPosicion) FROM "
                           "AC_SALDOSLAYOUT s WHERE s.IdDeposito = p.IdDeposito AND s.IdPosicion = p.IdPosicion) FROM "
                           "MA_POSICIONES p"),
            rs);
        for (; !rs.Eof(); rs.MoveNext()) {
            const Currency capacidad = Currency::fromVariant(rs.value(2));
            const Currency saldo = Currency::fromVariant(rs.value(3));
            if (saldo > Currency())
                ++conSaldo;
            if (saldo > capacidad)
                pasadas << QStringLiteral("%1-%2/%3: %4 of %5")
                               .arg(archivo)
                               .arg(lang::text(rs.value(0)).trimmed(), lang::text(rs.value(1)), saldo.toString(),
                                    capacidad.toString());
            else if (capacidad - saldo < Currency::fromRaw(100))
                ++llenas;
        }
        ObjDB().CierraRecordset(rs);
    }
    EXPECT_EQ(rechazadas, QStringList());
    EXPECT_EQ(pasadas, QStringList());
    // The depots do reach the edge: most positions that took stock are full.
    EXPECT_GT(llenas, 300) << conSaldo << " positions hold stock, " << grabadas << " lines saved";
}

// --- stations that meet ---------------------------------------------------------------

namespace {

// Fifteen articles of family 01, ten units of each without position in depot
// 1, and the family's positions F1, F2, ... in that order with the given
// capacities. The first `enElPrimerRecibo` articles came with receiving
// voucher 0001-00000123-X, the others with 0001-00000124-X.
QString depositoDeLaFamilia(const std::vector<int>& capacidades, int enElPrimerRecibo = 15)
{
    QString sql = QStringLiteral(R"(
        INSERT INTO ta_usuarios (nombre, UNegocio) VALUES ('ana', '   1');
        INSERT INTO V_TA_Deposito (IdDeposito, Descripcion, UnidadNegocio) VALUES ('   1', 'Deposito Central', '   1');)");
    for (int a = 1; a <= 15; ++a) {
        const QString articulo = QStringLiteral("A%1").arg(a, 2, 10, QLatin1Char('0')).rightJustified(25);
        sql += QStringLiteral(R"(
            INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, IdFamilia) VALUES ('%1', 'CAJON', '  UN', '01');
            INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) VALUES ('%1', '  UN', '  UN', 1);
            INSERT INTO V_MV_STOCK_DRAVELO (FECHA, TC, SUCURSAL, NUMERO, LETRA, IDARTICULO, IDUNIDADBASE, CANTIDAD,
                                            IDDEPOSITO) VALUES ('2024-12-02T08:00:00', 'IR', '0001', '%2', 'X', '%1',
                                            '  UN', 10, '   1');)")
                   .arg(articulo, a <= enElPrimerRecibo ? QStringLiteral("00000123") : QStringLiteral("00000124"));
    }
    for (std::size_t p = 0; p < capacidades.size(); ++p)
        sql += QStringLiteral("INSERT INTO MA_POSICIONES (IdDeposito, IdPosicion, Descripcion, IdFamilia, ORDENINGRESO, "
                              "IdUnidad, HABILITADO, CAPACIDAD) VALUES ('   1', 'F%1', 'Rack', '01', %1, '  UN', 1, %2);\n")
                   .arg(p + 1)
                   .arg(capacidades[p]);
    return sql;
}

// Each position of depot 1 as "position balance/capacity", the balance as the
// view counts it.
QStringList ocupacion()
{
    QStringList posiciones;
    db::Recordset rs;
    ObjDB().AbrirRecordset(QStringLiteral("SELECT p.IdPosicion, IFNULL((SELECT SUM(s.SaldoPosicion) FROM AC_SALDOSLAYOUT s "
                                          "WHERE s.IdPosicion = p.IdPosicion), 0), p.CAPACIDAD FROM MA_POSICIONES p "
                                          "ORDER BY p.IdPosicion"),
                           rs);
    for (; !rs.Eof(); rs.MoveNext())
        posiciones << lang::text(rs.value(0)) + u' ' + Currency::fromVariant(rs.value(1)).toString() + u'/'
                          + lang::text(rs.value(2));
    ObjDB().CierraRecordset(rs);
    return posiciones;
}

// The operator of a station running the automatic proposal: goes on, prints
// nothing, waits for a busy database, and keeps what it was told.
struct OperadorDeEstacion : Prompts {
    QStringList avisos;
    int messageBox(const QString& text, int, const QString&) override
    {
        avisos << text;
        if (text.contains(QStringLiteral("Desea Continuar?")))
            return prompt::Yes;
        return text.contains(QStringLiteral("Desea Imprimir")) ? prompt::No : prompt::Ok;
    }
    QString inputBox(const QString& p, const QString&, const QString&) override
    {
        avisos << p;
        return {};
    }
    int errorDialog(const RuntimeError& e, const QString& origen) override
    {
        if (e.number() == db::serverError::Locked)
            return prompt::ErrorRetry;
        avisos << origen + QStringLiteral(": ") + e.description();
        return prompt::ErrorLeave;
    }
    int showModal(QDialog& f) override
    {
        avisos << f.objectName();
        return 0;
    }
};

// The start-up form of a station on the file `ObjDB()` is open on, with its
// depot's lines loaded on one page.
struct Estacion {
    Maquina maquina;
    std::unique_ptr<frmDRAVELO_ASIGNAR_UBICACION> f;

    // `parametros`: the command line it starts with.
    explicit Estacion(const QString& parametros = {}) : maquina(parametros)
    {
        UsuarioLogeado = QStringLiteral("ana");
        f = std::make_unique<frmDRAVELO_ASIGNAR_UBICACION>();
        f->Form_Load();
        f->VrDbGrid1->setPageSize(20);
        f->cmdFiltrar_Click();
    }
    // "Proponer" over the page; what the operator was told.
    QStringList propone()
    {
        OperadorDeEstacion operador;
        Prompts* anterior = &prompts();
        setPrompts(&operador);
        f->cmdProponer_Click();
        setPrompts(anterior);
        return operador.avisos;
    }
};

// Set in the environment of a station's process: the database file, the file
// it creates once its page is loaded, the file whose creation starts its run,
// the file it writes what it was told into, and the command line it starts
// with, separated by "|".
const char* const kEstacionDePrueba = "APP_PRUEBA_ESTACION_PROPONER";

// A station started by the test below, in a process of its own: this same
// program, run with only this test, which exists only there.
class EstacionDePrueba : public testing::Test {
    void TestBody() override
    {
        const QStringList archivos = qEnvironmentVariable(kEstacionDePrueba).split(u'|');
        ASSERT_EQ(archivos.size(), 5);
        DB_Dll& db = ObjDB();
        db.gServidor = QStringLiteral("(sqlite)");
        db.gDbName = archivos[0];
        db.gUsuario = QStringLiteral("ana");
        db.OpenServerADODB(false, 3, QString());
        ASSERT_TRUE(db.gOpenFlag);
        Estacion estacion(archivos[4]);
        QFile(archivos[1]).open(QIODevice::WriteOnly);
        for (int espera = 0; !QFile::exists(archivos[2]); ++espera) {
            ASSERT_LT(espera, 60000);
            QThread::usleep(500);
        }
        const QStringList avisos = estacion.propone();
        QFile salida(archivos[3]);
        ASSERT_TRUE(salida.open(QIODevice::WriteOnly));
        salida.write(avisos.join(QStringLiteral("\n--\n")).toUtf8());
    }
};

const bool kEstacionRegistrada = [] {
    if (!qEnvironmentVariableIsSet(kEstacionDePrueba))
        return false;
    testing::RegisterTest("EstacionDePrueba", "ProponeLaPagina", nullptr, nullptr, __FILE__, __LINE__,
                          []() -> testing::Test* { return new EstacionDePrueba; });
    return true;
}();

// Runs "Proponer" on `estaciones` stations at the same moment, each its own
// process over the file, each with the page loaded before any of them
// starts, the station i started with the command line `lineas[i]` (none when
// not given). What each station was told at the end of its run.
QStringList proponenALaVez(const TestDatabase& base, int estaciones, const QStringList& lineas = {})
{
    QTemporaryDir marcas;
    const QString ya = marcas.filePath(QStringLiteral("ya"));
    std::vector<std::unique_ptr<QProcess>> procesos;
    for (int i = 0; i < estaciones; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QString::fromLatin1(kEstacionDePrueba),
                       QStringList({base.path(), marcas.filePath(QStringLiteral("listo%1").arg(i)), ya,
                                    marcas.filePath(QStringLiteral("avisos%1").arg(i)), lineas.value(i)})
                           .join(u'|'));
        p->setProcessEnvironment(entorno);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=EstacionDePrueba.ProponeLaPagina")});
        EXPECT_TRUE(p->waitForStarted(10000));
        procesos.push_back(std::move(p));
    }
    for (int espera = 0; espera < 3000; ++espera) {
        bool listas = true;
        for (int i = 0; i < estaciones; ++i)
            listas = listas && QFile::exists(marcas.filePath(QStringLiteral("listo%1").arg(i)));
        if (listas)
            break;
        QThread::msleep(10);
    }
    QFile(ya).open(QIODevice::WriteOnly);
    QStringList finales;
    for (int i = 0; i < estaciones; ++i) {
        QProcess& p = *procesos[std::size_t(i)];
        EXPECT_TRUE(p.waitForFinished(90000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
        QFile avisos(marcas.filePath(QStringLiteral("avisos%1").arg(i)));
        EXPECT_TRUE(avisos.open(QIODevice::ReadOnly)) << "station " << i;
        finales << QString::fromUtf8(avisos.readAll()).split(QStringLiteral("\n--\n")).last();
    }
    return finales;
}

}  // namespace

// Two stations run "Proponer" over the same page at the same moment, fifteen
// lines of ten into five positions of 25: what one station's dialog saw free
// the other may have filled by the time it saves. Each share is checked
// under the save's lock against the room the balance view counts then: no
// position ever ends past its capacity, and a second run places what was
// refused in the room that is left, filling every position exactly.
TEST(CapacidadPosiciones, TwoStationsProposingAtOnceNeverFillAPositionPastItsCapacity)
{
    const QStringList llenas{"F1 25/25", "F2 25/25", "F3 25/25", "F4 25/25", "F5 25/25"};
    for (int vuelta = 0; vuelta < 4; ++vuelta) {
        SCOPED_TRACE(vuelta);
        TestDatabase base(depositoDeLaFamilia({25, 25, 25, 25, 25}));
        const QStringList finales = proponenALaVez(base, 2);
        for (const QString& posicion : ocupacion()) {
            const QStringList partes = posicion.split(u' ').last().split(u'/');
            EXPECT_LE(Currency::fromText(partes[0]), Currency::fromText(partes[1]))
                << posicion.toStdString() << "; the stations were told:\n" << finales.join(u'\n').toStdString();
        }
        EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM Stk_Dravelo_Sin_Asignar WHERE Cantidad < 0")), "0");

        Estacion segunda;
        segunda.propone();
        EXPECT_EQ(ocupacion(), llenas);
        EXPECT_EQ(escalar(QStringLiteral("SELECT SUM(Cantidad) FROM Stk_Dravelo_Sin_Asignar")), "25");
        EXPECT_EQ(escalar(QStringLiteral("SELECT SUM(CANTIDAD) FROM V_MV_STOCK_DRAVELO WHERE TC = 'TRP'")), "0")
            << "every line's rows add up to nothing";
    }
}

// Two stations propose at once over the pages of two receiving vouchers,
// eight and seven lines of ten of the family, into its four positions of 25:
// each alone would place all its lines, together they do not fit. Every line
// a station saves nothing of was left without position by the other one,
// which took the room it needed; the station says so at the end, so that what
// it proposed and what it was told add up to the lines of its page.
TEST(CapacidadPosiciones, TwoStationsProposingAtOnceTellTheLinesTheOtherLeftWithoutRoom)
{
    const QRegularExpression propuestas(QStringLiteral("Se ha Propuesto (\\d+) Posiciones"));
    const QRegularExpression sinLugar(
        QStringLiteral("Otro puesto ocupo el lugar que necesitaban? (\\d+) lineas?: (quedo|quedaron) sin posicion\\."));
    const auto cuenta = [](const QRegularExpression& e, const QString& texto) {
        const QRegularExpressionMatch m = e.match(texto);
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    };
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        SCOPED_TRACE(vuelta);
        TestDatabase base(depositoDeLaFamilia({25, 25, 25, 25}, 8));
        const QStringList finales =
            proponenALaVez(base, 2, {QStringLiteral("@IR=000100000123X;"), QStringLiteral("@IR=000100000124X;")});
        ASSERT_EQ(finales.size(), 2);
        int sinLugarEnTotal = 0;
        for (int e = 0; e < 2; ++e) {
            const QString& final = finales[e];
            EXPECT_EQ(cuenta(propuestas, final) + cuenta(sinLugar, final), e == 0 ? 8 : 7)
                << "station " << e << " was told: " << final.toStdString();
            EXPECT_FALSE(final.contains(QStringLiteral("ya habia ubicado"))) << final.toStdString();
            sinLugarEnTotal += cuenta(sinLugar, final);
        }
        EXPECT_GT(sinLugarEnTotal, 0) << finales.join(u'\n').toStdString();
        for (const QString& posicion : ocupacion()) {
            const QStringList partes = posicion.split(u' ').last().split(u'/');
            EXPECT_LE(Currency::fromText(partes[0]), Currency::fromText(partes[1])) << posicion.toStdString();
        }
    }
}

// While the operator has the position dialog open with 10 proposed into F1,
// another station puts 20 there. Accepted, the line is refused with nothing
// written and told so, and the list is loaded again: confirmed once more,
// the dialog sees the room that is left and the line is saved.
TEST(CapacidadPosiciones, ALineWhoseRoomWasTakenWhileItsDialogWasOpenIsRefusedAndLoadedAgain)
{
    Pantalla p({}, depositoDeLaFamilia({25, 25}));
    p.f->Form_Load();
    p.f->VrDbGrid1->setPageSize(20);
    p.f->cmdFiltrar_Click();
    const auto otroPuesto = [] {
        for (const LineaTransferencia& linea : lineasSinPosicion(QStringLiteral("1"))) {
            if (linea.IdArticulo.trimmed() == u"A02" || linea.IdArticulo.trimmed() == u"A03") {
                ASSERT_TRUE(proponeYGraba(QStringLiteral("1"), linea, {"0001", "00000009", "X"}, true)->grabada);
            }
        }
    };
    {
        ScopedPrompts s;
        s.onModal("frmPosicionEntradas", [&](QDialog& d) {
            EXPECT_EQ(static_cast<frmPosicionEntradas&>(d).MSFlexGrid1->TextMatrix(1, PosicionEntradas::ColCantidad),
                      "10");
            otroPuesto();
            return acepta()(d);
        });
        s.answerMessage(prompt::Ok, "otro puesto ya ocupo el lugar de la posicion F1. Le quedan 5 UN libres y la linea "
                                    "ocuparia 10 UN. La lista se vuelve a cargar.");
        p.transfiere(p.fila("A01"), "10");
    }
    EXPECT_TRUE(p.f->HayError);
    EXPECT_EQ(escalar("SELECT COUNT(*) FROM V_MV_STOCK_DRAVELO WHERE NUMERO <> '00000009' AND TC = 'TRP'"), "0");
    EXPECT_EQ(p.lineas().size(), 13);
    EXPECT_EQ(p.linea(p.fila("A01")), "A01||10");

    {
        ScopedPrompts s;
        s.onModal("frmPosicionEntradas", acepta());
        p.transfiere(p.fila("A01"), "10");
    }
    EXPECT_EQ(p.filasDe(p.campo("NUMERO").text()), QStringList({"- -10", "F1 5", "F2 5"}));
    EXPECT_EQ(ocupacion(), QStringList({"F1 25/25", "F2 5/25"}));
}
// Station B placed thirteen of the fifteen lines on A's page (all but the
// fourth and fifth), leaving room for 3. A's run on its stale page is refused
// the first three lines (the room it sees is there, the stock is not), places
// 3 of the fourth line, and finds no room for the others: the lines B placed
// among them count too, as lines another station had placed, and the fifth,
// which B did not place, counts as a line whose room B took.
TEST(CapacidadPosiciones, AnAutomaticRunCountsEveryLineAnotherStationPlacedWhetherOrNotItFoundRoom)
{
    Pantalla p({}, depositoDeLaFamilia({26, 26, 26, 26, 29}));
    p.f->Form_Load();
    p.f->VrDbGrid1->setPageSize(20);
    p.f->cmdFiltrar_Click();
    ASSERT_EQ(p.lineas().size(), 15);

    ComprobanteTransferencia deB{QStringLiteral("0001"), QStringLiteral("00000001"), QStringLiteral("X")};
    int deOtroPuesto = 0;
    for (const LineaTransferencia& linea : lineasSinPosicion(QStringLiteral("1"))) {
        if (linea.IdArticulo.trimmed() == u"A04" || linea.IdArticulo.trimmed() == u"A05")
            continue;
        const std::optional<LineaGrabada> g = proponeYGraba(QStringLiteral("1"), linea, deB, deOtroPuesto > 0);
        ASSERT_TRUE(g && g->grabada) << linea.IdArticulo.toStdString();
        deB = g->comprobante;
        ++deOtroPuesto;
    }
    ASSERT_EQ(deOtroPuesto, 13);

    {
        ScopedPrompts s;
        s.answerMessage(prompt::Yes, "Desea Continuar?");
        s.answerMessage(prompt::No, "Se ha Propuesto 1 Posiciones\r\nOtro puesto ya habia ubicado 13 lineas: no se "
                                    "grabaron.\r\nOtro puesto ocupo el lugar que necesitaba 1 linea: quedo sin "
                                    "posicion.\r\nDesea Imprimir");
        p.f->cmdProponer_Click();
    }
    EXPECT_EQ(p.filasDe("00000002"), QStringList({"- -3", "F5 3"}));
    EXPECT_EQ(p.lineas(), QStringList({"A04||7", "A05||10"}));
}

// The page holds one line, A02's, whose family's only position, F1, is full
// when "Proponer" runs. Since the page was loaded another station wrote into
// F1: a line of its own that took the room F1 had then; or, with F1 as full
// at the load as after, the line of voucher 1 it reopened, saved again as it
// was. Only the first is told as room another station took.
TEST(CapacidadPosiciones, OnlyALineWhoseRoomAnotherStationTookCountsAsLeftWithoutRoom)
{
    const QString articulo = QStringLiteral("                      A%1");
    const LineaTransferencia reabierta{articulo.arg("01"), "CAJON", {}, "  UN", "10", "|10|", "|F1|", {}, "|10|", "|F1|"};
    const LineaTransferencia nueva{articulo.arg("03"), "CAJON", {}, "  UN", "10", "|10|", "|F1|", {}};
    const struct Caso {
        const char* nombre;
        int capacidad;
        NumeracionLinea numeracion;
        LineaTransferencia suya;
        QString aviso;
    } casos[] = {
        {"a line of its own", 20, NumeracionLinea::Nueva, nueva,
         "No Se Propusieron Posiciones!\r\nOtro puesto ocupo el lugar que necesitaba 1 linea: quedo sin posicion."},
        {"a line of a voucher it reopened, saved again as it was", 10, NumeracionLinea::Reabierta, reabierta,
         "No Se Propusieron Posiciones!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A02 came with receiving voucher 124, the others with 123; voucher 1
        // put A01 in F1.
        Pantalla p(QStringLiteral("@IR=000100000124X;"),
                   depositoDeLaFamilia({c.capacidad}) + QStringLiteral(R"(
                       UPDATE V_MV_STOCK_DRAVELO SET NUMERO = '00000124' WHERE IDARTICULO = '%1';
                       INSERT INTO V_MV_STOCK_DRAVELO (FECHA, TC, SUCURSAL, NUMERO, LETRA, IDARTICULO, IDUNIDADBASE,
                                                       CANTIDAD, IDDEPOSITO, IDPOSICION) VALUES
                           ('2024-12-03T08:00:00', 'TRP', '0001', '00000001', 'X', '%2', '  UN', -10, '   1', NULL),
                           ('2024-12-03T08:00:00', 'TRP', '0001', '00000001', 'X', '%2', '  UN', 10, '   1', 'F1');)")
                                                             .arg(articulo.arg("02"), articulo.arg("01")));
        p.f->Form_Load();
        ASSERT_EQ(p.lineas(), QStringList({"A02||10"}));

        DB_Dll otra;
        otra.OpenServerADODB(false, 3, p.db.connectionString());
        bool hayError = false;
        ASSERT_TRUE(GrabaLineaTransferencia(otra, {{"0001", "00000001", "X"}, "1"}, c.numeracion, c.suya, "luis",
                                            QDate(2024, 12, 10), hayError)
                        .grabada);
        EXPECT_EQ(ocupacion().first(), QStringLiteral("F1 %1/%1").arg(c.capacidad));

        ScopedPrompts s;
        s.answerMessage(prompt::Yes, "Desea Continuar?");
        s.answerMessage(prompt::Ok, "No Se Propusieron Posiciones!");
        p.f->cmdProponer_Click();
        EXPECT_EQ(s.messages().value(1), c.aviso);
    }
}

// --- units -----------------------------------------------------------------------------

// Bulk kept in kilos, with 500 kilos to the cubic metre, and a silo counted in
// cubic metres. A line in bags has no equivalence to the silo's unit, though
// the article has one: the silo shows as a position without equivalences,
// with no room, and takes nothing. A line in kilos finds it usable.
TEST(CapacidadPosiciones, ALineInAUnitWithoutEquivalenceToThePositionsSeesItWithoutEquivalences)
{
    Pantalla p({}, QStringLiteral(R"(
        INSERT INTO ta_usuarios (nombre, UNegocio) VALUES ('ana', '   1');
        INSERT INTO V_TA_Deposito (IdDeposito, Descripcion, UnidadNegocio) VALUES ('   1', 'Deposito Central', '   1');
        INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD) VALUES ('                   ART001', 'GRANEL', '  KG');
        INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) VALUES
            ('                   ART001', '  M3', '  KG', 500);
        INSERT INTO MA_POSICIONES (IdDeposito, IdPosicion, Descripcion, IdArticulo, ORDENINGRESO, IdUnidad, HABILITADO,
                                   CAPACIDAD) VALUES ('   1', 'S1', 'Silo', '                   ART001', 1, '  M3', 1, 2);
        INSERT INTO V_MV_STOCK_DRAVELO (FECHA, TC, SUCURSAL, NUMERO, LETRA, IDARTICULO, IDUNIDADBASE, CANTIDAD,
                                        IDDEPOSITO) VALUES
            ('2024-12-02T08:00:00', 'IR', '0001', '00000123', 'X', '                   ART001', '  BL', 30, '   1'),
            ('2024-12-02T08:00:00', 'IR', '0001', '00000123', 'X', '                   ART001', '  KG', 300, '   1');)"));
    p.f->Form_Load();
    p.f->cmdFiltrar_Click();
    struct Caso {
        const char* unidad;
        const char* cantidad;
        std::uint32_t color;
        const char* capacidad;
        const char* libre;
        const char* propuesta;
    } casos[] = {
        {"BL", "30", colorPosicion::SinEquivalencias, "0", "0", ""},
        {"KG", "300", colorPosicion::Habilitada, "1000", "1000", "300"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.unidad);
        int fila = -1;
        for (int r = 1; r < p.grid().Rows(); ++r)
            if (p.celda(r, 6).trimmed() == QString::fromLatin1(c.unidad))
                fila = r;
        ASSERT_GT(fila, 0);
        ScopedPrompts s;
        s.onModal("frmPosicionEntradas", [&](QDialog& d) {
            auto& dialogo = static_cast<frmPosicionEntradas&>(d);
            const FlexGrid& g = *dialogo.MSFlexGrid1;
            EXPECT_EQ(g.TextMatrix(1, PosicionEntradas::ColPosicion), "S1");
            EXPECT_EQ(g.CellBackColorAt(1, PosicionEntradas::ColCantidad), c.color);
            EXPECT_EQ(g.TextMatrix(1, PosicionEntradas::ColCapacidad), c.capacidad);
            EXPECT_EQ(g.TextMatrix(1, PosicionEntradas::ColDisponible), c.libre);
            EXPECT_EQ(g.TextMatrix(1, PosicionEntradas::ColCantidad), c.propuesta);
            dialogo.CmdCancelar_Click();
            return dialogo.result();
        });
        p.transfiere(fila, QString::fromLatin1(c.cantidad));
    }
    EXPECT_EQ(escalar("SELECT COUNT(*) FROM V_MV_STOCK_DRAVELO WHERE TC = 'TRP'"), "0");
}

// Codes that another program wrote with blanks, tabs or no-break spaces
// before or after them: a line is saved under the codes it is stored with, so
// that its movements debit the line on screen and credit the position chosen,
// within its capacity. Through "Proponer" on small depots, and over generated
// depots through the save and the reopening of a voucher.
#include "PantallaAsignacion.h"

#include "positions/LineasSinPosicion.h"
#include "positions/ReaperturaTransferencia.h"

#include "core/DB_Dll.h"
#include "core/Transacciones.h"
#include "platform/Prompts.h"
#include "platform/Value.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestDatabase.h"

#include <QSet>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <tuple>

namespace {

const QString kNbsp = QStringLiteral("\u00A0");
const QString kMarca = QStringLiteral("\uFEFF");

// The code without the blanks after it, which the server and the triggers
// drop.
QString sinBlancosFinales(QString codigo)
{
    while (codigo.endsWith(u' '))
        codigo.chop(1);
    return codigo;
}

// A code with its blanks, tabs, no-break spaces and marks in sight.
QString aLaVista(QString codigo)
{
    codigo.replace(u'\t', QStringLiteral("\\t"));
    codigo.replace(kNbsp, QStringLiteral("\\u00A0"));
    codigo.replace(kMarca, QStringLiteral("\\uFEFF"));
    return u'[' + codigo + u']';
}

// A code as an SQL literal (the codes here hold no apostrophe), NULL for none.
QString literal(const QString& codigo)
{
    return codigo.isNull() ? QStringLiteral("NULL") : u'\'' + codigo + u'\'';
}

QString recibo(const QString& deposito, const QString& articulo, const QString& unidad, const QString& lote,
               const QString& cantidad)
{
    return QStringLiteral("INSERT INTO V_MV_STOCK_DRAVELO (FECHA, TC, SUCURSAL, NUMERO, LETRA, IDARTICULO, IDUNIDADBASE, "
                          "CANTIDAD, NROLOTE, IDDEPOSITO) VALUES ('2024-12-02T08:00:00', 'IR', '0001', '00000123', 'X', "
                          "%1, %2, %3, %4, %5);\n")
        .arg(literal(articulo), literal(unidad), cantidad, literal(lote), literal(deposito));
}

QString posicion(const QString& deposito, const QString& codigo, int orden, const QString& unidad, int capacidad)
{
    return QStringLiteral("INSERT INTO MA_POSICIONES (IdDeposito, IdPosicion, Descripcion, ORDENINGRESO, IdUnidad, "
                          "HABILITADO, CAPACIDAD) VALUES (%1, %2, 'Rack', %3, %4, 1, %5);\n")
        .arg(literal(deposito), literal(codigo))
        .arg(orden)
        .arg(literal(unidad))
        .arg(capacidad);
}

QStringList filas(const QString& sql)
{
    QStringList leidas;
    db::Recordset rs;
    ObjDB().AbrirRecordset(sql, rs);
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList valores;
        for (int i = 0; i < rs.FieldCount(); ++i)
            valores << aLaVista(lang::text(rs.value(i)));
        leidas << valores.join(u' ');
    }
    ObjDB().CierraRecordset(rs);
    return leidas;
}

// What the stored movements break, each as it reads: a transfer that debits
// no line waiting for a position (no receipt of its depot, article, unit and
// lot, compared as the server compares codes), or credits a position the
// depot does not have; a voucher's line whose rows do not add up to nothing
// (credits of another line, or positions moved twice); a line without
// position overdrawn; a position past its capacity.
QStringList faltas()
{
    QStringList f;
    const auto anota = [&f](const char* falta, const QString& sql) {
        for (const QString& fila : filas(sql))
            f << QString::fromLatin1(falta) + QStringLiteral(": ") + fila;
    };
    anota("debits no waiting line",
          QStringLiteral("SELECT m.NUMERO, m.IDDEPOSITO, m.IDARTICULO, m.IDUNIDADBASE, m.NROLOTE FROM V_MV_STOCK_DRAVELO m "
                         "WHERE m.TC = 'TRP' AND m.IDPOSICION IS NULL AND NOT EXISTS (SELECT 1 FROM V_MV_STOCK_DRAVELO r "
                         "WHERE r.TC = 'IR' AND r.IDPOSICION IS NULL AND r.IDDEPOSITO = m.IDDEPOSITO AND r.IDARTICULO = "
                         "m.IDARTICULO AND r.IDUNIDADBASE = m.IDUNIDADBASE AND IFNULL(r.NROLOTE, '') = "
                         "IFNULL(m.NROLOTE, ''))"));
    anota("credits no position",
          QStringLiteral("SELECT m.NUMERO, m.IDDEPOSITO, m.IDPOSICION FROM V_MV_STOCK_DRAVELO m WHERE m.TC = 'TRP' AND "
                         "m.IDPOSICION IS NOT NULL AND NOT EXISTS (SELECT 1 FROM MA_POSICIONES p WHERE p.IdDeposito = "
                         "m.IDDEPOSITO AND p.IdPosicion = m.IDPOSICION)"));
    anota("a voucher's line adds up to more than nothing",
          QStringLiteral("SELECT NUMERO, IDDEPOSITO, IDARTICULO, IDUNIDADBASE, NROLOTE, ROUND(SUM(CANTIDAD), 4) FROM "
                         "V_MV_STOCK_DRAVELO WHERE TC = 'TRP' GROUP BY NUMERO, IDDEPOSITO, IDARTICULO, IDUNIDADBASE, "
                         "IFNULL(NROLOTE, '') HAVING ROUND(SUM(CANTIDAD), 4) <> 0"));
    anota("a line without position overdrawn",
          QStringLiteral("SELECT idDeposito, IdArticulo, idUnidadARTICULO, NroLote, Cantidad FROM Stk_Dravelo_Sin_Asignar "
                         "WHERE Cantidad < 0"));
    db::Recordset rs;
    ObjDB().AbrirRecordset(QStringLiteral("SELECT p.IdDeposito, p.IdPosicion, p.CAPACIDAD, (SELECT SUM(s.SaldoPosicion) "
                                          "FROM AC_SALDOSLAYOUT s WHERE s.IdDeposito = p.IdDeposito AND s.IdPosicion = "
                                          "p.IdPosicion) FROM MA_POSICIONES p WHERE p.CAPACIDAD > 0"),
                           rs);
    for (; !rs.Eof(); rs.MoveNext())
        if (Currency::fromVariant(rs.value(3)) > Currency::fromVariant(rs.value(2)))
            f << QStringLiteral("past its capacity: ") + aLaVista(lang::text(rs.value(0))) + u' '
                     + aLaVista(lang::text(rs.value(1))) + u' ' + lang::text(rs.value(3)) + u'/'
                     + lang::text(rs.value(2));
    ObjDB().CierraRecordset(rs);
    return f;
}

// Depot 1 (the user's) with one article in units, its positions reserved for
// it in that order, and its receipts, one for each lot.
QString unArticulo(const QString& articulo, const std::vector<std::pair<QString, int>>& posiciones,
                   const std::vector<std::pair<QString, int>>& recibos)
{
    QString sql = QStringLiteral(R"(
        INSERT INTO ta_usuarios (nombre, UNegocio) VALUES ('ana', '   1');
        INSERT INTO V_TA_Deposito (IdDeposito, Descripcion, UnidadNegocio) VALUES ('   1', 'Deposito Central', '   1');
        INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD) VALUES (%1, 'TORNILLO', '  UN');
        INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) VALUES (%1, '  UN', '  UN', 1);
    )")
                      .arg(literal(articulo));
    int orden = 0;
    for (const auto& [codigo, capacidad] : posiciones)
        sql += QStringLiteral("INSERT INTO MA_POSICIONES (IdDeposito, IdPosicion, Descripcion, IdArticulo, ORDENINGRESO, "
                              "IdUnidad, HABILITADO, CAPACIDAD) VALUES ('   1', %1, 'Rack', %2, %3, '  UN', 1, %4);\n")
                   .arg(literal(codigo), literal(articulo))
                   .arg(++orden)
                   .arg(capacidad);
    for (const auto& [lote, cantidad] : recibos)
        sql += recibo(QStringLiteral("   1"), articulo, QStringLiteral("  UN"), lote, QString::number(cantidad));
    return sql;
}

}  // namespace

// "Proponer" over a page whose codes another program wrote: every line is
// placed, each under its own codes, into the position chosen and within its
// capacity; none is refused as if another station had placed it.
TEST(CodigosGuardados, ProponerSavesEachLineUnderTheCodesItIsStoredWith)
{
    const QString tornillo = QStringLiteral("ART001").rightJustified(25);
    const struct Caso {
        const char* nombre;
        QString articulo;
        std::vector<std::pair<QString, int>> posiciones;
        std::vector<std::pair<QString, int>> recibos;  // lot and quantity
        int propuestas;
        QStringList enEspera;   // lot and quantity of the lines left without position
        QStringList ocupacion;  // position, balance and capacity
    } casos[] = {
        {"a lot with a leading blank beside the same lot without it", tornillo, {{"P1", 100}}, {{" L1", 10}, {"L1", 20}},
         2, {}, {"[P1] [30] [100]"}},
        {"a lot with a leading blank alone", tornillo, {{"P1", 100}}, {{" L1", 10}}, 1, {}, {"[P1] [10] [100]"}},
        {"a position with a no-break space after it", tornillo, {{"P1" + kNbsp, 10}}, {{"L1", 8}, {"L2", 8}}, 2,
         {"[L2] [6]"}, {"[P1\\u00A0] [10] [10]"}},
        {"a position with a tab after it", tornillo, {{"P1\t", 10}}, {{"L1", 8}, {"L2", 8}}, 2, {"[L2] [6]"},
         {"[P1\\t] [10] [10]"}},
        {"an article with a tab after it", QStringLiteral("ART003\t").rightJustified(25), {{"P1", 100}}, {{{}, 10}}, 1,
         {}, {"[P1] [10] [100]"}},
        {"an article with a no-break space before it", (kNbsp + "ART004").rightJustified(25), {{"P1", 100}},
         {{{}, 10}}, 1, {}, {"[P1] [10] [100]"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Pantalla p({}, unArticulo(c.articulo, c.posiciones, c.recibos));
        p.f->Form_Load();
        p.f->cmdFiltrar_Click();
        {
            ScopedPrompts s;
            s.answerMessage(prompt::Yes, "Desea Continuar?");
            s.answerMessage(prompt::No,
                            QStringLiteral("Se ha Propuesto %1 Posiciones\r\nDesea Imprimir").arg(c.propuestas));
            p.f->cmdProponer_Click();
        }
        EXPECT_EQ(filas("SELECT NroLote, Cantidad FROM Stk_Dravelo_Sin_Asignar WHERE Cantidad <> 0 ORDER BY NroLote"),
                  c.enEspera);
        EXPECT_EQ(filas("SELECT p.IdPosicion, IFNULL((SELECT SUM(s.SaldoPosicion) FROM AC_SALDOSLAYOUT s WHERE "
                        "s.IdDeposito = p.IdDeposito AND s.IdPosicion = p.IdPosicion), 0), p.CAPACIDAD FROM "
                        "MA_POSICIONES p ORDER BY p.IdPosicion"),
                  c.ocupacion);
        EXPECT_EQ(faltas(), QStringList());
    }
}

namespace {

// The blanks, tabs, no-break spaces and byte-order marks another program
// leaves before and after a code.
const QStringList kAntes{"", " ", "  ", "\t", kNbsp, " \t", kNbsp + " ", kMarca, " " + kMarca};
const QStringList kDespues{"", " ", "\t", kNbsp, "\t ", kNbsp + "  ", kMarca, kMarca + " "};

// One generated file: two depots, each with articles in two units and
// equivalent between them, lines of several lots in either unit, and
// positions without reservation in those units. Articles, units and depots
// are right-justified (to 25 and 4) around what they hold, as the program
// stores them, positions and lots are not; every code may carry blanks, tabs
// and no-break spaces before and after it, and codes that differ only in
// those (" L1" and "L1", "P1" and "P1\t") stand side by side.
struct Generado {
    QString sql;
    // Each depot as stored, and as its header's field holds it, typed with
    // blanks around.
    std::vector<std::pair<QString, QString>> depositos;
};

Generado generado(unsigned semilla)
{
    std::mt19937 azar(semilla);
    const auto elige = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(azar); };
    const auto unoDe = [&](const QStringList& l) { return l[elige(int(l.size()))]; };
    // Blanks after a code are its own: the server and the triggers drop them.
    const auto adornado = [&](const QString& nucleo) { return unoDe(kAntes) + nucleo + unoDe(kDespues); };
    const auto alineado = [&](const QString& nucleo, int ancho) {
        const QString c = adornado(nucleo);
        const QString codigo = sinBlancosFinales(c);
        return codigo.rightJustified(ancho) + QString(c.size() - codigo.size(), u' ');
    };
    // Codes two rows may not share: one code as the server keys it.
    QSet<QString> usados;
    const auto nuevo = [&](const std::function<QString()>& hazlo) {
        for (;;) {
            const QString c = hazlo();
            const QString clave = sinBlancosFinales(c).toCaseFolded();
            if (!usados.contains(clave)) {
                usados.insert(clave);
                return c;
            }
        }
    };

    Generado g;
    for (int d = 1; d <= 2; ++d) {
        usados.clear();
        const QString deposito = alineado(QString::number(d), 4);
        g.depositos.emplace_back(sinBlancosFinales(deposito), u' ' + lang::trimBlanks(deposito).toString() + u' ');
        g.sql += QStringLiteral("INSERT INTO V_TA_Deposito (IdDeposito, Descripcion) VALUES (%1, 'D%2');\n")
                     .arg(literal(deposito))
                     .arg(d);
        const QStringList unidades{nuevo([&] { return alineado(elige(2) ? "U" : "C", 4); }),
                                   nuevo([&] { return alineado(elige(2) ? "U" : "C", 4); })};
        for (int a = 0; a < 3; ++a) {
            const QString articulo = nuevo([&] { return alineado(QStringLiteral("D%1A%2").arg(d).arg(elige(2)), 25); });
            const int propia = elige(2);
            g.sql += QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD) VALUES (%1, 'ART', "
                                    "%2);\n")
                         .arg(literal(articulo), literal(unidades[propia]));
            g.sql += QStringLiteral("INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) VALUES "
                                    "(%1, %2, %2, 1), (%1, %2, %3, 4);\n")
                         .arg(literal(articulo), literal(unidades[propia]), literal(unidades[1 - propia]));
            for (int r = 0, recibos = 2 + elige(3); r < recibos; ++r) {
                const QString lote = elige(4) > 0 ? adornado(QStringLiteral("L%1").arg(elige(2))) : QString();
                g.sql += recibo(deposito, articulo, unidades[elige(2)], lote, QString::number(1 + elige(20)));
            }
        }
        for (int p = 0, posiciones = 3 + elige(3); p < posiciones; ++p)
            g.sql += posicion(deposito, nuevo([&] { return adornado(QStringLiteral("P%1").arg(elige(3))); }), elige(5),
                              unidades[elige(2)], 5 + elige(30));
    }
    return g;
}

// The lines of one of the grid's sources (their eleven columns) as its
// cells hold them; a line's whole quantity to transfer, as "Proponer" takes it.
std::vector<LineaTransferencia> lineasDe(const QString& sql)
{
    std::vector<LineaTransferencia> lineas;
    db::Recordset rs;
    ObjDB().AbrirRecordset(sql, rs);
    for (; !rs.Eof(); rs.MoveNext()) {
        const auto celda = [&](int columna) { return rs.text(columna - 1); };
        LineaTransferencia l{celda(columnaLinea::IdArticulo), celda(columnaLinea::Descripcion),
                             celda(columnaLinea::NroLote),    celda(columnaLinea::IdUnidad),
                             celda(columnaLinea::Transferir), celda(columnaLinea::Cantidades),
                             celda(columnaLinea::Posiciones), celda(columnaLinea::Id)};
        if (lang::leadingNumber(l.Transferir) <= 0)
            l.Transferir = celda(columnaLinea::Cantidad);
        lineas.push_back(l);
    }
    ObjDB().CierraRecordset(rs);
    return lineas;
}

}  // namespace

// Generated depots whose codes carry blanks, tabs and no-break spaces on
// every side, lines and positions with codes that differ only in those among
// them. Every line of each depot goes the automatic proposal's road, read
// from the grid's own statement; then each voucher is reopened and every
// line saved again over the positions it holds. After each save every
// movement debits a line that waits for a position and credits a position of
// the depot, within its capacity; and no line is refused as if another
// station had saved it.
TEST(CodigosGuardados, GeneratedCodesAreDebitedAndCreditedAsStored)
{
    int grabadas = 0;
    int reabiertas = 0;
    for (unsigned semilla = 1; semilla <= 8; ++semilla) {
        SCOPED_TRACE(semilla);
        const Generado g = generado(20241210u + semilla);
        TestDatabase t(g.sql);
        std::vector<std::pair<QString, ComprobanteTransferencia>> vales;
        ComprobanteTransferencia comprobante{QStringLiteral("0001"), QStringLiteral("00000001"), QStringLiteral("X")};
        for (const auto& [guardado, deposito] : g.depositos) {
            bool numerado = false;
            for (const LineaTransferencia& linea : lineasDe(SqlLineasSinPosicion(ObjDB(), deposito, {}, {}, {}))) {
                const std::optional<LineaGrabada> r = proponeYGraba(deposito, linea, comprobante, numerado);
                if (!r)
                    continue;
                ASSERT_TRUE(r->grabada) << aLaVista(linea.IdArticulo).toStdString() << ' '
                                        << aLaVista(linea.NroLote).toStdString() << ' '
                                        << aLaVista(linea.IdUnidad).toStdString();
                ++grabadas;
                ASSERT_EQ(faltas(), QStringList()) << aLaVista(linea.IdArticulo).toStdString();
                comprobante = r->comprobante;
                numerado = true;
            }
            // The dialog offered each line the room it found: none of the
            // depot is left waiting beside a position of its unit, as the
            // balance view compares units, that still has room.
            EXPECT_EQ(filas(QStringLiteral("SELECT w.IdArticulo, w.NroLote, w.idUnidadARTICULO, p.IdPosicion FROM "
                                           "Stk_Dravelo_Sin_Asignar w JOIN MA_POSICIONES p ON p.IdDeposito = "
                                           "w.idDeposito AND TRIM(p.IdUnidad) = TRIM(w.idUnidadARTICULO) WHERE "
                                           "w.idDeposito = %1 AND w.Cantidad > 0 AND p.CAPACIDAD > IFNULL((SELECT "
                                           "SUM(s.SaldoPosicion) FROM AC_SALDOSLAYOUT s WHERE s.IdDeposito = "
                                           "p.IdDeposito AND s.IdPosicion = p.IdPosicion), 0)")
                                .arg(literal(guardado))),
                      QStringList())
                << aLaVista(guardado).toStdString();
            if (numerado)
                vales.emplace_back(deposito, comprobante);
        }

        for (const auto& [deposito, vale] : vales) {
            bool fallo = false;
            std::int32_t nroError = 0;
            EjecutaTransaccion(ObjDB(), SentenciasReapertura(ObjDB(), vale, LeeLineasReabiertas(ObjDB(), vale)), fallo,
                               nroError, false);
            ASSERT_FALSE(fallo);
            for (LineaTransferencia linea : lineasDe(SqlGrillaReapertura(ObjDB(), vale))) {
                linea.CantidadesCargadas = linea.Cantidades;
                linea.PosicionesCargadas = linea.Posiciones;
                bool hayError = false;
                const LineaGrabada r = GrabaLineaTransferencia(ObjDB(), {vale, deposito}, NumeracionLinea::Reabierta,
                                                               linea, QStringLiteral("ana"), QDate(2024, 12, 11),
                                                               hayError, AvisoOtroPuesto::Calla);
                ASSERT_TRUE(r.grabada) << aLaVista(linea.IdArticulo).toStdString() << ' '
                                       << aLaVista(linea.NroLote).toStdString() << ' '
                                       << aLaVista(linea.IdUnidad).toStdString();
                ++reabiertas;
                ASSERT_EQ(faltas(), QStringList()) << aLaVista(linea.IdArticulo).toStdString();
            }
        }
    }
    // The depots do place their lines, and each line saved reopens as itself.
    EXPECT_GT(grabadas, 90);
    EXPECT_EQ(reabiertas, grabadas);
}

// Voucher 7, written by another program, holds a line of codes as that
// program keeps them (an article or a unit not right-justified, a lot with a
// blank before it, positions with a tab after them) beside a line of the
// usual codes, which the codes of the first would meet if they lost what
// they carry. Reopened, and moved in the position dialog from its two
// positions into the second alone, the line replaces its own positioned rows
// and no others.
TEST(CodigosGuardados, AVoucherAnotherProgramWroteIsReopenedAndSavedUnderItsOwnCodes)
{
    const QString tornillo = QStringLiteral("ART001").rightJustified(25);
    const struct Caso {
        const char* nombre;
        QString articulo;
        QString unidad;
        QString lote;
        QString p1;
        QString p2;
        QString loteUsual;  // the lot of the line of the usual codes
    } casos[] = {
        {"an article not right-justified", "ART001", "  UN", "L1", "P1", "P2", "L1"},
        {"a unit not right-justified", tornillo, "UN", "L1", "P1", "P2", "L1"},
        {"a lot with a blank before it", tornillo, "  UN", " L1", "P1", "P2", "L1"},
        {"positions with a tab after them", tornillo, "  UN", "L1", "P1\t", "P2\t", "L2"},
    };
    // Each case on its own: a failed step ends its case only.
    const auto prueba = [&](const Caso& c) {
        SCOPED_TRACE(c.nombre);
        QString sql = QStringLiteral(R"(
            INSERT INTO V_TA_Deposito (IdDeposito, Descripcion) VALUES ('   1', 'Deposito Central');
            INSERT INTO MA_POSICIONES (IdDeposito, IdPosicion, ORDENINGRESO, IdUnidad, HABILITADO, CAPACIDAD) VALUES
                ('   1', 'P1', 1, '  UN', 1, 100), ('   1', 'P2', 2, '  UN', 1, 100);
            INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD) VALUES (%1, 'TORNILLO', '  UN');
        )")
                          .arg(literal(tornillo));
        for (const QString& articulo : QSet<QString>{tornillo, c.articulo}) {
            if (articulo != tornillo)
                sql += QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD) VALUES (%1, "
                                      "'TORNILLO', '  UN');\n")
                           .arg(literal(articulo));
            sql += QStringLiteral("INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) VALUES "
                                  "(%1, '  UN', '  UN', 1);\n")
                       .arg(literal(articulo));
        }
        if (c.p1 != u"P1")
            sql += posicion(QStringLiteral("   1"), c.p1, 3, QStringLiteral("  UN"), 100)
                   + posicion(QStringLiteral("   1"), c.p2, 4, QStringLiteral("  UN"), 100);
        const auto trp = [](const QString& articulo, const QString& unidad, const QString& lote, int cantidad,
                            const QString& pos) {
            return QStringLiteral("INSERT INTO V_MV_STOCK_DRAVELO (FECHA, TC, SUCURSAL, NUMERO, LETRA, IDARTICULO, "
                                  "IDUNIDADBASE, CANTIDAD, NROLOTE, IDDEPOSITO, IDPOSICION) VALUES "
                                  "('2024-12-03T08:00:00', 'TRP', '0001', '00000007', 'X', %1, %2, %3, %4, '   1', "
                                  "%5);\n")
                .arg(literal(articulo), literal(unidad))
                .arg(cantidad)
                .arg(literal(lote), literal(pos));
        };
        for (const auto& [articulo, unidad, lote, p1, p2] :
             {std::tuple{tornillo, QStringLiteral("  UN"), c.loteUsual, QStringLiteral("P1"), QStringLiteral("P2")},
              std::tuple{c.articulo, c.unidad, c.lote, c.p1, c.p2}})
            sql += recibo(QStringLiteral("   1"), articulo, unidad, lote, QStringLiteral("5"))
                   + trp(articulo, unidad, lote, -5, {}) + trp(articulo, unidad, lote, 3, p1)
                   + trp(articulo, unidad, lote, 2, p2);
        TestDatabase t(sql);
        const ComprobanteTransferencia vale{QStringLiteral("0001"), QStringLiteral("00000007"), QStringLiteral("X")};
        bool fallo = false;
        std::int32_t nroError = 0;
        EjecutaTransaccion(ObjDB(), SentenciasReapertura(ObjDB(), vale, LeeLineasReabiertas(ObjDB(), vale)), fallo,
                           nroError, false);
        ASSERT_FALSE(fallo);
        const std::vector<LineaTransferencia> lineas = lineasDe(SqlGrillaReapertura(ObjDB(), vale));
        ASSERT_EQ(lineas.size(), 2u);
        const auto suya = std::find_if(lineas.begin(), lineas.end(), [&](const LineaTransferencia& l) {
            return l.IdArticulo == c.articulo && l.IdUnidad == c.unidad && l.NroLote == c.lote;
        });
        ASSERT_NE(suya, lineas.end());
        LineaTransferencia linea = *suya;
        EXPECT_EQ(linea.Posiciones, u'|' + c.p1 + u'|' + c.p2 + u'|');
        linea.PosicionesCargadas = linea.Posiciones;
        linea.CantidadesCargadas = linea.Cantidades;

        DatosPosicionesSql lecturas;
        GrillaMemoria celdas;
        PosicionEntradas dialogo(lecturas, celdas);
        dialogo.eIdDeposito = QStringLiteral("1");
        dialogo.eIdArticulo = linea.IdArticulo;
        dialogo.eUnidadArticulo = linea.IdUnidad;
        dialogo.eCantidadPedida = 5;
        dialogo.eComprobanteExistente = true;
        dialogo.Posiciones = linea.Posiciones;
        dialogo.Cantidades = linea.Cantidades;
        dialogo.Carga();
        int movidas = 0;
        for (int r = 1; r < celdas.Rows(); ++r) {
            const QString codigo = celdas.TextMatrix(r, PosicionEntradas::ColPosicion);
            if (codigo == c.p1 || codigo == c.p2) {
                celdas.setTextMatrix(r, PosicionEntradas::ColCantidad, codigo == c.p2 ? "5" : "");
                ++movidas;
            }
        }
        ASSERT_EQ(movidas, 2) << "the dialog shows each of the line's positions as stored";
        ASSERT_TRUE(dialogo.Aceptar());
        linea.Posiciones = dialogo.Posiciones;
        linea.Cantidades = dialogo.Cantidades;
        bool hayError = false;
        EXPECT_TRUE(GrabaLineaTransferencia(ObjDB(), {vale, QStringLiteral("1")}, NumeracionLinea::Reabierta, linea,
                                            QStringLiteral("ana"), QDate(2024, 12, 11), hayError)
                        .grabada);
        EXPECT_EQ(filas("SELECT IDARTICULO, IDUNIDADBASE, NROLOTE, IDPOSICION, CANTIDAD FROM V_MV_STOCK_DRAVELO WHERE "
                        "TC = 'TRP' AND IDPOSICION IS NOT NULL ORDER BY ID"),
                  QStringList({"[" + tornillo + "] [  UN] [" + c.loteUsual + "] [P1] [3]",
                               "[" + tornillo + "] [  UN] [" + c.loteUsual + "] [P2] [2]",
                               aLaVista(c.articulo) + u' ' + aLaVista(c.unidad) + u' ' + aLaVista(c.lote) + u' '
                                   + aLaVista(c.p2) + QStringLiteral(" [5]")}));
        EXPECT_EQ(faltas(), QStringList());
    };
    for (const Caso& c : casos)
        prueba(c);
}

// The lines without position and the balances by position that the embedded
// database keeps as the movements are written, against the grouping of the
// movements they stand for, after every step of a random sequence: receipts,
// lines saved through the start-up form's save, reopened lines saved again,
// deleted and annulled vouchers, movements changed by other programs,
// equivalences, positions, articles and opening balances changed, a station
// killed in the middle of its saves, and several stations saving at once.
// Codes come in every spelling the server takes for one (case, trailing
// blanks), lots also missing or empty. The sequence follows a seed: the
// seeds below, or the one in APP_SEMILLA_SALDOS; a failure names its seed
// and step.
#include "positions/GrabacionTransferencia.h"
#include "positions/ReaperturaTransferencia.h"

#include "core/DB_Dll.h"
#include "core/Transacciones.h"
#include "platform/Prompts.h"
#include "platform/RuntimeError.h"
#include "platform/Value.h"
#include "platform/db/NativeErrors.h"
#include "tests/positions/AgrupacionSaldos.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/TestDatabase.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <signal.h>
#include <sqlite3.h>

namespace {

using namespace agrupacion;

// The operator of the in-process station: a refusal of the save is answered
// and counted; a failed batch, or any other error, fails the test.
class Operador : public Prompts {
public:
    // Counts the messages taken as a refusal of a save; each is answered Ok so the step goes on.
    int rechazos = 0;
    // A message counts as a refusal only when its text starts with the refusal wording and its
    // title is not the operator warning title. Any other message records a failure but still
    // answers Ok; the loop in corre then stops at its next check of HasFailure.
    int messageBox(const QString& text, int, const QString& title) override
    {
        if (text.startsWith(QStringLiteral("La linea no se grabo")) && title != QStringLiteral("Aviso al Operador!")) {
            ++rechazos;
            return prompt::Ok;
        }
        ADD_FAILURE() << "message: " << text.toStdString();
        return prompt::Ok;
    }
    // No step expects the save to ask for text, so any request fails the test and gets an empty
    // answer back.
    QString inputBox(const QString& p, const QString&, const QString&) override
    {
        ADD_FAILURE() << "input box: " << p.toStdString();
        return {};
    }
    // A lock error from the server is answered with retry, because stations in other processes may
    // hold the database while a save runs here. Every other error fails the test and is answered
    // with leave.
    int errorDialog(const RuntimeError& e, const QString&) override
    {
        if (e.number() == db::serverError::Locked)
            return prompt::ErrorRetry;
        ADD_FAILURE() << "error: " << e.description().toStdString();
        return prompt::ErrorLeave;
    }
    // No step expects a form to open during a save.
    int showModal(QDialog&) override
    {
        ADD_FAILURE() << "a form";
        return 0;
    }
};

// Codes in the spellings the server takes for one.
const QStringList kArticulos{QStringLiteral("A1"), QStringLiteral("a1"), QStringLiteral("A1 "), QStringLiteral("A2"),
                             QStringLiteral("A3"), QStringLiteral("b3"), QStringLiteral("B3"), QStringLiteral("A5")};
// The null and the empty lot differ on purpose: sqlTexto writes the first as NULL and the second
// as ''. The last entry is blanks only.
const QStringList kLotes{QString(), QStringLiteral(""), QStringLiteral("L1"), QStringLiteral("l1"),
                         QStringLiteral("L1 "), QStringLiteral("L2"), QStringLiteral("  ")};
// Units are four wide with leading blanks, in the case and trailing-blank spellings that must
// count as one code.
const QStringList kUnidades{QStringLiteral("  UN"), QStringLiteral("  un"), QStringLiteral("  UN "),
                            QStringLiteral("  CJ")};
// Deposits padded to four, with one spelling that has a trailing blank.
const QStringList kDepositos{QStringLiteral("   1"), QStringLiteral("   1 "), QStringLiteral("   2")};
// Q9 is a position that no fixture row defines.
const QStringList kPosiciones{QStringLiteral("P1"), QStringLiteral("p1"), QStringLiteral("P1 "), QStringLiteral("P2"),
                              QStringLiteral("P3"), QStringLiteral("P4"), QStringLiteral("P5"), QStringLiteral("Q9")};
// The trailing null QString lets a position get a NULL unit; cambiaEquivalencia takes only the
// first four entries to leave it out.
const QStringList kUnidadesPosicion{QStringLiteral("  UN"), QStringLiteral("  CJ"), QStringLiteral("  KG"),
                                    QStringLiteral("  un "), QString()};
// The positions the stations spread their lines over.
const QString kPosicionesEstacion = QStringLiteral("|K01|K02|K03|K04|K05|K06|K07|K08|K09|K10|K11|K12|K13|K14|K15|");

// Makes an SQL literal: a null QString becomes NULL, any other string is quoted with each single
// quote doubled, so L'X becomes 'L''X'. An empty but non-null string gives ''.
QString sqlTexto(const QString& t)
{
    return t.isNull() ? QStringLiteral("NULL") : u'\'' + QString(t).replace(u'\'', QStringLiteral("''")) + u'\'';
}

// Articles right-justified to 25, as the programs write them.
QString articulo(const QString& codigo)
{
    // Right-justifies the trimmed code to 25 and appends whatever followed it, so a trailing blank
    // survives past the 25: "A1 " trims to "A1", becomes 23 blanks plus "A1", and mid(2) adds the
    // " ", giving 26 characters.
    return codigo.trimmed().rightJustified(25) + codigo.mid(codigo.trimmed().size());
}

// First column of the first row as filasDe returns it, or a null QString when there is no row or
// no column.
QString escalar(const QString& path, const QString& sql)
{
    const std::vector<Fila> filas = filasDe(path, sql.toUtf8().constData());
    return filas.empty() || filas.front().empty() ? QString() : filas.front().front().texto;
}

// One random sequence, on its own database.
class Secuencia {
public:
    // Every random choice in the run comes from this one engine, so a seed fixes the whole
    // sequence.
    explicit Secuencia(unsigned semilla) : m_azar(semilla) {}

    // The database and the operator live on this frame; m_base and the installed prompts point at
    // them only for the run and are reset before it returns.
    void corre(int pasos)
    {
        // Fixture: A1 has CJ to UN at 12, A2 UN to CJ at 0.5, A3 the identity, B3 none. P1 to P5
        // in deposit 1 carry different units, including NULL, and P5 is disabled. P1 also exists
        // in deposit 2, and K01 to K15 in deposit 1 are all UN for the stations. Article codes are
        // stored right-justified to 25, as articulo writes them.
        TestDatabase t(QStringLiteral(R"(
            INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD) VALUES
                ('                       A1', 'TORNILLO', '  UN'), ('                       A2', 'TUERCA', '  UN'),
                ('                       A3', 'ARANDELA', '  UN'), ('                       B3', 'BULON', '  CJ');
            INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) VALUES
                ('                       A1', '  CJ', '  UN', 12), ('                       A2', '  UN', '  CJ', 0.5),
                ('                       A3', '  UN', '  UN', 1);
            INSERT INTO MA_POSICIONES (IdDeposito, IdPosicion, IdUnidad, HABILITADO, CAPACIDAD) VALUES
                ('   1', 'P1', '  UN', 1, 1e9), ('   1', 'P2', '  CJ', 1, 1e9), ('   1', 'P3', '  KG', 1, 1e9),
                ('   1', 'P4', NULL, 1, 1e9), ('   1', 'P5', '  UN', 0, 1e9), ('   2', 'P1', '  UN', 1, 1e9);
            WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 15)
            INSERT INTO MA_POSICIONES (IdDeposito, IdPosicion, IdUnidad, HABILITADO, CAPACIDAD)
            SELECT '   1', printf('K%02d', i), '  UN', 1, 1e9 FROM n;)"));
        m_base = &t;
        Operador operador;
        setPrompts(&operador);
        // Stopping at the first failure leaves the trace naming the step where the kept balances
        // first differ.
        for (m_paso = 1; m_paso <= pasos && !::testing::Test::HasFailure(); ++m_paso) {
            const QString paso = unPaso();
            // The trace covers the comparison on the next line; a failure raised inside the step
            // itself carries only the seed.
            SCOPED_TRACE(QStringLiteral("step %1: %2").arg(m_paso).arg(paso).toStdString());
            comparaConLaAgrupacion(t.path());
        }
        setPrompts(nullptr);
        // Checked once at the end, after every kill of a station and every concurrent save.
        EXPECT_EQ(escalar(t.path(), QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        // Without one successful form save, the run would have exercised only the other writers.
        EXPECT_GT(m_grabadas, 0) << "no line was saved through the form's save";
        m_base = nullptr;
    }

private:
    // Inclusive at both ends. Each call advances the shared engine, so adding, removing or
    // reordering a call changes every later step of a seed.
    int numero(int desde, int hasta) { return std::uniform_int_distribution<int>(desde, hasta)(m_azar); }
    template <typename T>
    const T& uno(const QList<T>& lista)
    {
        // The list must not be empty.
        return lista.at(numero(0, static_cast<int>(lista.size()) - 1));
    }
    // A quantity with up to four decimals, mostly whole.
    QString cantidad(int hasta = 40)
    {
        // One in four a fraction from 0.0001 to 0.9999 (1234 gives "0.1234"). One in four two
        // decimals from -hasta to 100 times hasta over 100, so zero and negatives occur (for 40,
        // -0.40 to 40.00). Otherwise a whole number from 1 to hasta.
        switch (numero(0, 3)) {
        case 0: return QString::number(numero(1, 9999) / 10000.0, 'f', 4);
        case 1: return QString::number(numero(-hasta, hasta * 100) / 100.0, 'f', 2);
        default: return QString::number(numero(1, hasta));
        }
    }
    // Runs the SQL on the test database's own connection, outside the code under test.
    void ejecuta(const QString& sql) { m_base->execute(sql); }
    // A receipt's date: mostly a time stamp of few days, so that receipts of
    // one day are many; now and then none, or a day as a station writes it.
    QString fecha()
    {
        // Returns an SQL literal with its quotes: one in eight NULL, one in eight a day-first
        // text, the rest ISO stamps from the 10th to the 14th.
        switch (numero(0, 7)) {
        case 0: return QStringLiteral("NULL");
        case 1: return QStringLiteral("'%1/12/2024'").arg(numero(10, 14));
        default: return QStringLiteral("'2024-12-%1T08:00:00'").arg(numero(10, 14));
        }
    }
    // A row of `tabla` that meets `condicion`, chosen by the seed: its
    // `columna`, as an SQL expression (NULL when there is none).
    QString alAzar(const QString& tabla, const QString& columna = QStringLiteral("rowid"),
                   const QString& condicion = QStringLiteral("1"))
    {
        // Counts the matching rows and takes the random number modulo that count as the offset in
        // rowid order. MAX(1, …) keeps an empty match from dividing by zero, and then the subquery
        // yields NULL. With 5 rows and 13 drawn, OFFSET 3 picks the fourth row. The row is chosen
        // when the statement that embeds it runs.
        return QStringLiteral("(SELECT %2 FROM %1 WHERE %3 ORDER BY rowid LIMIT 1 OFFSET %4 % MAX(1, (SELECT COUNT(*) "
                              "FROM %1 WHERE %3)))")
            .arg(tabla, columna, condicion, QString::number(numero(0, 1 << 20)));
    }
    QString unoDe(const QString& tabla, const QString& columna, const QString& condicion = QStringLiteral("1"))
    {
        // Callers take an empty result to mean that no row matched.
        return escalar(m_base->path(), QStringLiteral("SELECT ") + alAzar(tabla, columna, condicion));
    }

    QString unPaso()
    {
        // Weights out of 100: receipts 20 (12 here plus 8 at the end), form saves 18, reopened
        // saves 8, deletions and annulments 8, movement changes or deletions 8, other-program
        // transfers 6, equivalences 5, positions 5, articles 4, opening balances 12, concurrent
        // stations 3 and killed stations 3.
        const int cual = numero(0, 99);
        if (cual < 12)
            return recibe();
        if (cual < 30)
            return grabaLinea();
        if (cual < 38)
            return regrabaReabierta();
        if (cual < 42)
            return numero(0, 1) ? borraComprobante() : borraMovimiento();
        if (cual < 46)
            return anulaComprobante();
        if (cual < 54)
            return numero(0, 2) ? cambiaMovimiento() : borraMovimiento();
        if (cual < 60)
            return otroProgramaTransfiere();
        if (cual < 65)
            return cambiaEquivalencia();
        if (cual < 70)
            return cambiaPosicion();
        if (cual < 74)
            return cambiaArticulo();
        if (cual < 86)
            return cambiaSaldoInicial();
        if (cual < 89)
            return estacionesALaVez();
        if (cual < 92)
            return estacionInterrumpida();
        return recibe();
    }

    // One to three rows share one receipt number and go as one batch. m_recepcion is incremented
    // first, so the first receipt is 00000101.
    QString recibe()
    {
        QString sql;
        const int filas = numero(1, 3);
        ++m_recepcion;
        for (int i = 0; i < filas; ++i) {
            // Now and then an explicit id older than the group's first
            // movement, a receipt with a position, or an annulled one.
            const QString id = numero(0, 9) == 0 ? QString::number(numero(1, 400)) : QStringLiteral("NULL");
            // INSERT OR IGNORE drops a row whose explicit id is already taken. The first arg call
            // fills %1 to %9; the second fills %10 and %11, the lowest markers left. TC is "ir "
            // one in six, so spellings of IR are mixed.
            sql += QStringLiteral("INSERT OR IGNORE INTO V_MV_STOCK_DRAVELO (ID, FECHA, TC, SUCURSAL, NUMERO, "
                                  "LETRA, IDARTICULO, IDUNIDADBASE, CANTIDAD, NROLOTE, IDDEPOSITO, IDPOSICION, "
                                  "USUARIO, ANULADO) VALUES (%1, %2, '%3', '0001', '%4', 'X', %5, "
                                  "%6, %7, %8, %9, %10, 'pedro', %11);\n")
                       .arg(id, fecha(), numero(0, 5) == 0 ? "ir " : "IR",
                            QString::number(m_recepcion).rightJustified(8, u'0'), sqlTexto(articulo(uno(kArticulos))),
                            sqlTexto(uno(kUnidades)), cantidad(), sqlTexto(uno(kLotes)), sqlTexto(uno(kDepositos)))
                       .arg(numero(0, 12) == 0 ? sqlTexto(uno(kPosiciones)) : QStringLiteral("NULL"),
                            numero(0, 12) == 0 ? QStringLiteral("1") : QStringLiteral("0"));
        }
        // All rows of the receipt run in one call.
        ejecuta(sql);
        return QStringLiteral("receipt ") + QString::number(m_recepcion);
    }

    // A line the list shows with stock, as the form's grid holds it.
    std::optional<LineaTransferencia> lineaConStock(const QString& deposito)
    {
        // Lines come from the no-position view for the deposit padded to four, positive quantities
        // only. Ordering by id keeps the pick reproducible from the seed.
        std::vector<LineaTransferencia> lineas;
        db::Recordset rs;
        ObjDB().AbrirRecordset(QStringLiteral("SELECT IdArticulo, Descripcion, NroLote, idUnidadARTICULO, Cantidad, id "
                                              "FROM Stk_Dravelo_Sin_Asignar WHERE iddeposito = '%1' AND Cantidad > 0 "
                                              "ORDER BY id")
                                   .arg(deposito.rightJustified(4)),
                               rs);
        for (; !rs.Eof(); rs.MoveNext())
            lineas.push_back({lang::text(rs.value(0)), lang::text(rs.value(1)), lang::text(rs.value(2)),
                              lang::text(rs.value(3)), lang::text(rs.value(4)), {}, {}, lang::text(rs.value(5))});
        // The recordset is closed before the pick, on every path.
        ObjDB().CierraRecordset(rs);
        if (lineas.empty())
            return std::nullopt;
        return lineas[static_cast<std::size_t>(numero(0, static_cast<int>(lineas.size()) - 1))];
    }

    // `total` ten-thousandths spread over one to three positions.
    void reparte(LineaTransferencia& l, qint64 total)
    {
        const QStringList posiciones{QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3"),
                                     QStringLiteral("P4"), QStringLiteral("p1"), QStringLiteral("K01")};
        const int partes = static_cast<int>(std::min<qint64>(numero(1, 3), total));
        l.Posiciones = l.Cantidades = QStringLiteral("|");
        qint64 queda = total;
        QStringList usadas;
        for (int i = 0; i < partes; ++i) {
            QString p;
            // Positions are compared case-insensitively, so P1 and p1 are never both in one line.
            do
                p = uno(posiciones);
            while (usadas.contains(p, Qt::CaseInsensitive));
            usadas << p;
            const qint64 esta = i == partes - 1 ? queda : numero(1, static_cast<int>(queda - (partes - 1 - i)));
            queda -= esta;
            l.Posiciones += p + u'|';
            l.Cantidades += QString::number(static_cast<double>(esta) / 10000, 'f', 4) + u'|';
        }
        l.Transferir = QString::number(static_cast<double>(total) / 10000, 'f', 4);
    }

    QString grabaLinea()
    {
        // Deposit 2 one time in four.
        const QString deposito = numero(0, 3) == 0 ? QStringLiteral("2") : QStringLiteral("1");
        std::optional<LineaTransferencia> l = lineaConStock(deposito);
        // Without stock in the deposit the step becomes a receipt, and its description is the
        // receipt's.
        if (!l)
            return recibe();
        // Converts the shown quantity to ten-thousandths: 12.5 gives 125000.
        const qint64 hay = std::llround(lang::number(l->Transferir) * 10000);
        // One time in three all of it, otherwise one to nine tenths with at least one
        // ten-thousandth; 125000 with 3 drawn gives 37500.
        reparte(*l, numero(0, 2) == 0 ? hay : std::max<qint64>(1, hay * numero(1, 9) / 10));
        // A new number before the first saved line or one time in three; otherwise the line goes
        // into the voucher of the last saved line.
        const bool nuevo = m_comprobante.Numero.isEmpty() || numero(0, 2) == 0;
        bool hayError = false;
        const LineaGrabada g = GrabaLineaTransferencia(ObjDB(), {m_comprobante, deposito},
                                                       nuevo ? NumeracionLinea::Nueva : NumeracionLinea::Fijada, *l,
                                                       QStringLiteral("ana"), QDate(2024, 12, 10), hayError,
                                                       AvisoOtroPuesto::Calla);
        // Only a save reported as grabada moves the voucher the next lines follow and counts
        // toward m_grabadas.
        if (g.grabada) {
            m_comprobante = g.comprobante;
            ++m_grabadas;
        }
        return QStringLiteral("line of %1 saved into %2").arg(l->IdArticulo.trimmed(), g.comprobante.Numero);
    }

    QString regrabaReabierta()
    {
        const QString numeroTrp = unoDe(QStringLiteral("V_MV_STOCK_DRAVELO"), QStringLiteral("NUMERO"),
                                        QStringLiteral("TC = 'TRP' AND SUCURSAL = '0001' AND LETRA = 'X'"));
        // Without such a voucher the step becomes a form save.
        if (numeroTrp.isEmpty())
            return grabaLinea();
        const ComprobanteTransferencia comprobante{QStringLiteral("0001"), numeroTrp, QStringLiteral("X")};
        const std::vector<LineaReabierta> lineas = LeeLineasReabiertas(ObjDB(), comprobante);
        if (lineas.empty())
            return QStringLiteral("voucher %1 without positioned lines").arg(numeroTrp);
        bool fallo = false;
        std::int32_t nroError = 0;
        // The reopening statements run as one transaction and must commit before the chosen line
        // is saved again.
        EjecutaTransaccion(ObjDB(), SentenciasReapertura(ObjDB(), comprobante, lineas), fallo, nroError, false);
        EXPECT_FALSE(fallo);
        const LineaReabierta& r = lineas[static_cast<std::size_t>(numero(0, static_cast<int>(lineas.size()) - 1))];
        LineaTransferencia l{r.IdArticulo, r.Descripcion, r.NroLote, r.IdUnidadBase, {}, {}, {}, {}, r.Cantidades,
                             r.Posiciones};
        // Zero or negative lines are not saved again.
        const qint64 total = std::llround(r.Cantidad.toDouble() * 10000);
        if (total <= 0)
            return QStringLiteral("voucher %1: a line of nothing to place").arg(numeroTrp);
        reparte(l, total);
        // The deposit comes from the voucher's first movement by ID, trimmed.
        const QString deposito =
            escalar(m_base->path(), QStringLiteral("SELECT TRIM(IDDEPOSITO) FROM V_MV_STOCK_DRAVELO WHERE TC = 'TRP' "
                                                   "AND NUMERO = '%1' ORDER BY ID LIMIT 1")
                                        .arg(numeroTrp));
        bool hayError = false;
        GrabaLineaTransferencia(ObjDB(), {comprobante, deposito}, NumeracionLinea::Reabierta, l, QStringLiteral("ana"),
                                QDate(2024, 12, 11), hayError, AvisoOtroPuesto::Calla);
        return QStringLiteral("line of %1 in voucher %2 reopened and saved").arg(r.IdArticulo.trimmed(), numeroTrp);
    }

    // One voucher's movements, as another program names them.
    QString comprobanteAlAzar()
    {
        // Returns a condition, not a value: quote() keeps the stored spelling with its blanks,
        // e.g. TC = 'IR' AND NUMERO = '00000101'. It matches that number under every branch and
        // letter.
        return unoDe(QStringLiteral("V_MV_STOCK_DRAVELO"),
                     QStringLiteral("'TC = ' || quote(TC) || ' AND NUMERO = ' || quote(NUMERO)"));
    }

    QString borraComprobante()
    {
        const QString cual = comprobanteAlAzar();
        if (cual.isEmpty())
            return recibe();
        ejecuta(QStringLiteral("DELETE FROM V_MV_STOCK_DRAVELO WHERE %1;").arg(cual));
        return QStringLiteral("voucher deleted: ") + cual;
    }

    QString borraMovimiento()
    {
        const QString id = unoDe(QStringLiteral("V_MV_STOCK_DRAVELO"), QStringLiteral("ID"));
        if (id.isEmpty())
            return recibe();
        ejecuta(QStringLiteral("DELETE FROM V_MV_STOCK_DRAVELO WHERE ID = %1;").arg(id));
        return QStringLiteral("movement %1 deleted").arg(id);
    }

    QString anulaComprobante()
    {
        const QString cual = comprobanteAlAzar();
        if (cual.isEmpty())
            return recibe();
        // 1 - ANULADO turns 0 into 1 and back, so a second pick restores the voucher; a NULL stays
        // NULL.
        ejecuta(QStringLiteral("UPDATE V_MV_STOCK_DRAVELO SET ANULADO = 1 - ANULADO WHERE %1;").arg(cual));
        return QStringLiteral("voucher annulled or restored: ") + cual;
    }

    QString cambiaMovimiento()
    {
        const QString id = unoDe(QStringLiteral("V_MV_STOCK_DRAVELO"), QStringLiteral("ID"));
        if (id.isEmpty())
            return recibe();
        QString cambio;
        // Each case changes one column as another program could, including spellings of TC, a NULL
        // quantity and an id moved by 100000.
        switch (numero(0, 8)) {
        case 0: cambio = QStringLiteral("CANTIDAD = ") + cantidad(); break;
        case 1: cambio = QStringLiteral("CANTIDAD = NULL"); break;
        case 2: cambio = QStringLiteral("NROLOTE = ") + sqlTexto(uno(kLotes)); break;
        case 3: cambio = QStringLiteral("IDARTICULO = ") + sqlTexto(articulo(uno(kArticulos))); break;
        case 4:
            cambio = QStringLiteral("IDPOSICION = ")
                + (numero(0, 1) ? sqlTexto(uno(kPosiciones)) : QStringLiteral("NULL"));
            break;
        case 5: cambio = QStringLiteral("TC = ") + sqlTexto(uno(QStringList{"IR", "TRP", "trp", "RM"})); break;
        case 6: cambio = QStringLiteral("IDDEPOSITO = ") + sqlTexto(uno(kDepositos)); break;
        case 7: cambio = QStringLiteral("IDUNIDADBASE = ") + sqlTexto(uno(kUnidades)); break;
        default: cambio = QStringLiteral("ID = ID + 100000"); break;
        }
        // OR IGNORE drops a change that breaks a constraint, such as an id already taken, instead
        // of failing the step.
        ejecuta(QStringLiteral("UPDATE OR IGNORE V_MV_STOCK_DRAVELO SET %1 WHERE ID = %2;").arg(cambio, id));
        return QStringLiteral("movement %1 changed: %2").arg(id, cambio);
    }

    // Transfer rows another program wrote: into any position, known or not,
    // and out of "no position".
    QString otroProgramaTransfiere()
    {
        const QString art = sqlTexto(articulo(uno(kArticulos)));
        const QString lote = sqlTexto(uno(kLotes));
        const QString unidad = sqlTexto(uno(kUnidades));
        const QString cant = cantidad();
        // A pair under branch 0009 and letter Z in deposit 1: minus the quantity with no position
        // and plus it into a random position. cantidad may be negative, and then the pair moves
        // stock the other way.
        ejecuta(QStringLiteral("INSERT INTO V_MV_STOCK_DRAVELO (FECHA, TC, SUCURSAL, NUMERO, LETRA, IDARTICULO, "
                               "IDUNIDADBASE, CANTIDAD, NROLOTE, IDDEPOSITO, IDPOSICION, USUARIO) VALUES "
                               "('2024-12-20T00:00:00', 'TRP', '0009', '00000001', 'Z', %1, %2, -(%3), %4, '   1', "
                               "NULL, 'otro'), ('2024-12-20T00:00:00', 'TRP', '0009', '00000001', 'Z', %1, %2, %3, "
                               "%4, '   1', %5, 'otro');")
                    .arg(art, unidad, cant, lote, sqlTexto(uno(kPosiciones))));
        return QStringLiteral("another program placed ") + cant;
    }

    QString cambiaEquivalencia()
    {
        switch (numero(0, 2)) {
        case 0:
            // Coefficients include 0, and units are taken only from the non-null spellings.
            ejecuta(QStringLiteral("INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) VALUES "
                                   "(%1, %2, %3, %4);")
                        .arg(sqlTexto(articulo(uno(kArticulos))), sqlTexto(uno(kUnidadesPosicion.mid(0, 4))),
                             sqlTexto(uno(kUnidadesPosicion.mid(0, 4))), uno(QStringList{"12", "0.5", "3", "0", "6"})));
            return QStringLiteral("equivalence added");
        case 1:
            // On an empty table alAzar yields NULL, and rowid = NULL matches nothing.
            ejecuta(QStringLiteral("DELETE FROM S_TA_EQUIV WHERE rowid = %1;")
                        .arg(alAzar(QStringLiteral("S_TA_EQUIV"))));
            return QStringLiteral("equivalence removed");
        default:
            ejecuta(QStringLiteral("UPDATE S_TA_EQUIV SET Coeficiente = %1 WHERE rowid = %2;")
                        .arg(uno(QStringList{"12", "2", "0.25", "7"}), alAzar(QStringLiteral("S_TA_EQUIV"))));
            return QStringLiteral("equivalence changed");
        }
    }

    // A code that differs from another only in its trailing blanks would be
    // refused by the server; here its trim would be, and leave it stored
    // untrimmed: such codes are not written.
    QString cambiaPosicion()
    {
        // K positions are never touched, so the stations always find theirs.
        const QString cual = QStringLiteral("rowid = ") + alAzar(QStringLiteral("MA_POSICIONES"), QStringLiteral("rowid"),
                                                                   QStringLiteral("IdPosicion NOT LIKE 'K%'"));
        const QString deposito = sqlTexto(uno(kDepositos));
        const QString posicion = sqlTexto(uno(kPosiciones));
        // Checks the trimmed deposit and code against the stored ones. Inserting ('   1 ', 'P1 ')
        // compares '   1' and 'P1', finds the fixture row and writes nothing.
        const QString libre = QStringLiteral("NOT EXISTS (SELECT 1 FROM MA_POSICIONES o WHERE o.IdDeposito = RTRIM(%1) "
                                             "AND o.IdPosicion = RTRIM(%2))");
        switch (numero(0, 3)) {
        case 0:
            ejecuta(QStringLiteral("INSERT INTO MA_POSICIONES (IdDeposito, IdPosicion, IdUnidad, HABILITADO, CAPACIDAD) "
                                   "SELECT %1, %2, %3, 1, 1e9 WHERE %4;")
                        .arg(deposito, posicion, sqlTexto(uno(kUnidadesPosicion)), libre.arg(deposito, posicion)));
            return QStringLiteral("position added");
        case 1:
            ejecuta(QStringLiteral("DELETE FROM MA_POSICIONES WHERE %1;").arg(cual));
            return QStringLiteral("position removed");
        case 2:
            ejecuta(QStringLiteral("UPDATE MA_POSICIONES SET IdUnidad = %1 WHERE %2;")
                        .arg(sqlTexto(uno(kUnidadesPosicion)), cual));
            return QStringLiteral("position's unit changed");
        default:
            ejecuta(QStringLiteral("UPDATE MA_POSICIONES SET IdPosicion = %1 WHERE %2 AND %3;")
                        .arg(posicion, cual, libre.arg(QStringLiteral("MA_POSICIONES.IdDeposito"), posicion)));
            return QStringLiteral("position renamed");
        }
    }

    QString cambiaArticulo()
    {
        const QString cual = QStringLiteral("rowid = ") + alAzar(QStringLiteral("V_MA_ARTICULOS"));
        switch (numero(0, 3)) {
        case 0:
            // OR IGNORE skips a code already present in that exact spelling.
            ejecuta(QStringLiteral("INSERT OR IGNORE INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD) VALUES "
                                   "(%1, 'NUEVO %2', '  UN');")
                        .arg(sqlTexto(articulo(uno(kArticulos))), QString::number(m_paso)));
            return QStringLiteral("article added");
        case 1:
            ejecuta(QStringLiteral("DELETE FROM V_MA_ARTICULOS WHERE %1;").arg(cual));
            return QStringLiteral("article removed");
        case 2:
            // The doubled quote stores a description with an apostrophe.
            ejecuta(QStringLiteral("UPDATE V_MA_ARTICULOS SET DESCRIPCION = 'L''ARTICULO %1' WHERE %2;")
                        .arg(m_paso)
                        .arg(cual));
            return QStringLiteral("description changed");
        default:
            // "                       A1" becomes "                       a1 "; a clash with an
            // existing code is ignored.
            ejecuta(QStringLiteral("UPDATE OR IGNORE V_MA_ARTICULOS SET IDARTICULO = LOWER(IDARTICULO) || ' ' "
                                   "WHERE %1;")
                        .arg(cual));
            return QStringLiteral("article code respelled");
        }
    }

    QString cambiaSaldoInicial()
    {
        // Removal, change and move act on AC_SALDOSINICIALES only; additions go to it or to
        // AC_SALDOSLAYOUT.
        const QString cual = QStringLiteral("rowid = ") + alAzar(QStringLiteral("AC_SALDOSINICIALES"));
        switch (numero(0, 3)) {
        case 0: {
            // Half of them under the same codes, so that rows alike but for
            // their balances are many: a change or a removal of one of them
            // must reach its own copy.
            const bool mismos = numero(0, 1);
            // When mismos holds, the codes are deposit "   1", P1, A1, L1 and "  UN". Otherwise
            // the position is NULL one time in five, and Saldo is 6 half the time. SaldoPosicion
            // is 6 three times in four, else NULL.
            ejecuta(QStringLiteral("INSERT INTO %1 (IdDeposito, IdPosicion, IdArticulo, NroLote, IdUnidadBase, Saldo, "
                                   "SaldoPosicion) VALUES (%2, %3, %4, %5, %6, %7, %8);")
                        .arg(numero(0, 1) ? QStringLiteral("AC_SALDOSLAYOUT") : QStringLiteral("AC_SALDOSINICIALES"),
                             sqlTexto(mismos ? kDepositos[0] : uno(kDepositos)),
                             mismos || numero(0, 4) ? sqlTexto(mismos ? kPosiciones[0] : uno(kPosiciones))
                                                    : QStringLiteral("NULL"),
                             sqlTexto(articulo(mismos ? kArticulos[0] : uno(kArticulos))),
                             sqlTexto(mismos ? kLotes[2] : uno(kLotes)), sqlTexto(mismos ? kUnidades[0] : uno(kUnidades)),
                             mismos || numero(0, 1) ? cantidad() : QStringLiteral("6"),
                             numero(0, 3) ? QStringLiteral("6") : QStringLiteral("NULL")));
            return QStringLiteral("opening balance added");
        }
        case 1:
            ejecuta(QStringLiteral("DELETE FROM AC_SALDOSINICIALES WHERE %1;").arg(cual));
            return QStringLiteral("opening balance removed");
        case 2:
            // SaldoPosicion = Saldo takes the Saldo from before this update, since SQLite
            // evaluates every right-hand side against the old row.
            ejecuta(QStringLiteral("UPDATE AC_SALDOSINICIALES SET Saldo = %1, SaldoPosicion = Saldo WHERE %2;")
                        .arg(cantidad(), cual));
            return QStringLiteral("opening balance changed");
        default:
            ejecuta(QStringLiteral("UPDATE AC_SALDOSINICIALES SET IdPosicion = %1, NroLote = %2 WHERE %3;")
                        .arg(sqlTexto(uno(kPosiciones)), sqlTexto(uno(kLotes)), cual));
            return QStringLiteral("opening balance moved");
        }
    }

    // The station's seed is drawn from the test's engine, so its choices follow the test seed.
    // Merged output lets a failing exit show what the station printed.
    std::unique_ptr<QProcess> estacion(int lineas, const QString& marca)
    {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QStringLiteral(ESTACION_ASIGNACION),
                 {m_base->path(), QString::number(m_azar()), QString::number(lineas), kPosicionesEstacion, marca});
        EXPECT_TRUE(p->waitForStarted(10000));
        return p;
    }

    // Polls every 25 ms, up to 400 times or about ten seconds, until every marker file exists;
    // false on timeout.
    static bool espera(const QStringList& marcas)
    {
        for (int vez = 0; vez < 400; ++vez) {
            if (std::all_of(marcas.begin(), marcas.end(), [](const QString& m) { return QFile::exists(m); }))
                return true;
            QThread::msleep(25);
        }
        return false;
    }

    // Stations that save their lines side by side, each from its own process:
    // all wait on a lock held here until every one is ready.
    QString estacionesALaVez()
    {
        // A separate connection takes the write lock with BEGIN IMMEDIATE before any station
        // starts, so none can write until the commit.
        sqlite3* bloqueo = nullptr;
        sqlite3_open(m_base->path().toUtf8().constData(), &bloqueo);
        EXPECT_EQ(sqlite3_exec(bloqueo, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        // The marker directory is removed on return, after every station has finished.
        QTemporaryDir marcas;
        const int cuantas = numero(2, 3);
        std::vector<std::unique_ptr<QProcess>> estaciones;
        QStringList listas;
        for (int i = 0; i < cuantas; ++i) {
            listas << marcas.filePath(QString::number(i));
            estaciones.push_back(estacion(numero(2, 6), listas.back()));
        }
        // The extra 100 ms after the markers appear lets every station reach its wait on the lock.
        espera(listas);
        QThread::msleep(100);
        // Committing releases the lock, and the stations go at once.
        EXPECT_EQ(sqlite3_exec(bloqueo, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(bloqueo);
        for (auto& p : estaciones) {
            // Each station must end normally with code 0 within two minutes; its output is
            // attached to a failure.
            EXPECT_TRUE(p->waitForFinished(120000));
            EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(p->exitCode(), 0) << p->readAll().toStdString();
        }
        return QStringLiteral("%1 stations saved lines at once").arg(cuantas);
    }

    // A station killed while it saves line after line, each spread over
    // fifteen positions: most of its time goes in its transactions.
    QString estacionInterrumpida()
    {
        // Makes sure deposit 1 has stock for the station by writing a receipt when it has none.
        if (!lineaConStock(QStringLiteral("1")))
            recibe();
        QTemporaryDir marcas;
        const QString marca = marcas.filePath(QStringLiteral("0"));
        std::unique_ptr<QProcess> p = estacion(0, marca);
        // Waits for the station's marker, then a random 5 to 120 ms; on timeout the kill comes at
        // once.
        if (espera({marca}))
            QThread::msleep(static_cast<unsigned long>(numero(5, 120)));
        ::kill(static_cast<pid_t>(p->processId()), SIGKILL);
        EXPECT_TRUE(p->waitForFinished(30000));
        const QByteArray dicho = p->readAll();
        // Output ending in '<' counts the kill as inside a save, and each '>' counts as one save
        // made.
        const bool enMedio = dicho.endsWith('<');
        ++m_matadas;
        m_interrumpidas += enMedio ? 1 : 0;
        return QStringLiteral("a station killed %1 (%2 saves)")
            .arg(enMedio ? QStringLiteral("in the middle of a save") : QStringLiteral("between saves"))
            .arg(dicho.count('>'));
    }

    // Shared by every step and by the seeds handed to the stations.
    std::mt19937 m_azar;
    TestDatabase* m_base = nullptr;
    int m_paso = 0;
    // Incremented before use, so receipt numbers start at 101.
    int m_recepcion = 100;
    int m_grabadas = 0;
    // The voucher the last saved line went into; its Numero stays empty until a form save
    // succeeds.
    ComprobanteTransferencia m_comprobante;

public:
    // Stations killed, and of them killed in the middle of a save.
    int m_matadas = 0;
    // Public so that the test can read both after corre.
    int m_interrumpidas = 0;
};

std::vector<unsigned> semillas()
{
    // An env value that is not a number gives 0 from toUInt, and that seed runs.
    const QByteArray propia = qgetenv("APP_SEMILLA_SALDOS");
    if (!propia.isEmpty())
        return {propia.toUInt()};
    return {1, 2, 3, 4};
}

class SaldosMantenidos : public ::testing::TestWithParam<unsigned> {};

}  // namespace

// 150 steps per seed. When some station was killed, at least one kill must have landed inside a
// save, so an interrupted transaction was exercised.
TEST_P(SaldosMantenidos, AreWhatTheGroupingOfTheMovementsGivesAfterEveryStep)
{
    SCOPED_TRACE(QStringLiteral("seed %1 (APP_SEMILLA_SALDOS=%1 runs it alone)").arg(GetParam()).toStdString());
    Secuencia secuencia(GetParam());
    secuencia.corre(150);
    if (secuencia.m_matadas > 0) {
        EXPECT_GT(secuencia.m_interrumpidas, 0) << "no station was killed in the middle of a save";
    }
}

// One test instance per seed.
INSTANTIATE_TEST_SUITE_P(Semillas, SaldosMantenidos, ::testing::ValuesIn(semillas()));

/*
 * Builds the SQL text that saves a transfer line, and the reads around that save, and checks a
 * line's distribution before anything is written. A line's "|"-lists become a Reparto
 * (RepartoDeLinea). RechazoReparto validates it, and posicionados turns it into one movement per
 * position. Shared helpers build the voucher, article, unit, lot and depot conditions, so the
 * inserts, deletes, id reads and lock reads all name the same rows. Nothing here runs a statement:
 * each function returns text for the caller to run inside its saving transaction.
 */
#include "LineaTransferencia.h"

#include "core/DB_Dll.h"
#include "core/Listas.h"
#include "platform/RuntimeError.h"
#include "platform/Value.h"
#include "rules/Codigos.h"

#include <algorithm>

namespace {

// Quotes a value through DB_Dll::SQLValue with the "'" kind; every column but the quantities goes
// through it.
QString texto(DB_Dll& db, const QVariant& v)
{
    return db.SQLValue(v, QStringLiteral("'"));
}

// The "@" kind, for quantities: those that Currency::toString gives in movimiento, and the line's
// Transferir text as it stands in the reopened insert.
QString numero(DB_Dll& db, const QString& v)
{
    return db.SQLValue(v, QStringLiteral("@"));
}

// The line's codes as its row stores them: a code read from a row is written
// and compared as it stands, since padding it again or trimming its front
// would name another line.
QString articulo(const LineaTransferencia& l)
{
    return Codigo(l.IdArticulo);
}

QString unidad(const LineaTransferencia& l)
{
    return Codigo(l.IdUnidad);
}

// An empty lot becomes null, so it is stored as NULL and matched with IS NULL in condicionLote
// rather than compared with an empty string.
QVariant lote(const LineaTransferencia& l)
{
    const QString lote = Codigo(l.NroLote);
    return lote.isEmpty() ? lang::null() : QVariant(lote);
}

// The header's depot, typed, as the rows store it; the lines were loaded by
// the same code.
QString deposito(const CabeceraTransferencia& c)
{
    return CodigoAlineado(c.IdDeposito, 4);
}

// Builds one stock movement of the line into the header's voucher. A null `posicion` gives the
// movement out of "no position", and a code gives the movement into that position. ANULADO is
// always written 0, and the depot is the header's.
QString movimiento(DB_Dll& db, const CabeceraTransferencia& c, const LineaTransferencia& l, const QString& usuario,
                   const QDate& fecha, const QString& cantidad, const QVariant& posicion)
{
    const ComprobanteTransferencia& v = c.Comprobante;
    const QStringList valores{texto(db, fecha),
                              texto(db, TipoTransferencia),
                              texto(db, v.Sucursal),
                              texto(db, v.Numero),
                              texto(db, v.Letra),
                              texto(db, articulo(l)),
                              texto(db, unidad(l)),
                              numero(db, cantidad),
                              texto(db, lote(l)),
                              texto(db, deposito(c)),
                              texto(db, posicion),
                              texto(db, usuario)};
    return QStringLiteral(" INSERT INTO V_MV_STOCK_DRAVELO ")
           + QStringLiteral("(FECHA,TC,SUCURSAL,NUMERO,LETRA,IDARTICULO,IDUNIDADBASE,CANTIDAD,NROLOTE,IDDEPOSITO,"
                            "IDPOSICION,USUARIO,ANULADO) ")
           + QStringLiteral("Values(") + valores.join(u',') + QStringLiteral(",0)");
}

// Appends one movement per position with its quantity, in list order. Cantidades is indexed by the
// position's index, so both lists must have the same length, which RechazoReparto checks.
void posicionados(DB_Dll& db, QStringList& sentencias, const CabeceraTransferencia& c, const LineaTransferencia& l,
                  const QString& usuario, const QDate& fecha)
{
    const Reparto r = RepartoDeLinea(l);
    for (std::size_t i = 0; i < r.Posiciones.size(); ++i)
        sentencias << movimiento(db, c, l, usuario, fecha, r.Cantidades[i].toString(), Codigo(r.Posiciones[i]));
}

// Matches a voucher by type, branch, number and letter; the type is always TipoTransferencia.
QString condicionComprobante(DB_Dll& db, const ComprobanteTransferencia& v)
{
    return QStringLiteral(" TC=") + texto(db, TipoTransferencia) + QStringLiteral(" AND SUCURSAL =")
           + texto(db, v.Sucursal) + QStringLiteral(" AND NUMERO=") + texto(db, v.Numero)
           + QStringLiteral(" AND LETRA=") + texto(db, v.Letra);
}

QString condicionLote(DB_Dll& db, const LineaTransferencia& l)
{
    const QVariant valor = lote(l);
    return lang::isNull(valor) ? QStringLiteral(" NROLOTE IS NULL") : QStringLiteral(" NROLOTE=") + texto(db, valor);
}

// The work table holds a line without lot with an empty lot when the
// reopening wrote it and with none once a save rewrote it.
QString condicionLoteTrabajo(DB_Dll& db, const LineaTransferencia& l)
{
    // ISNULL folds NULL and an empty lot into "", so this one condition matches the row in either
    // form.
    return QStringLiteral(" ISNULL(NROLOTE,'')=") + texto(db, Codigo(l.NroLote));
}

// The positioned movements of a reopened line: its voucher's, with its
// article, unit, lot and depot, whoever stored them and on whichever date.
QString condicionPosicionados(DB_Dll& db, const CabeceraTransferencia& c, const LineaTransferencia& l)
{
    return condicionComprobante(db, c.Comprobante) + QStringLiteral(" AND IDARTICULO=") + texto(db, articulo(l))
           + QStringLiteral(" AND IDUNIDADBASE=") + texto(db, unidad(l)) + QStringLiteral(" AND ")
           + condicionLote(db, l) + QStringLiteral(" AND IDDEPOSITO=") + texto(db, deposito(c))
           + QStringLiteral(" AND NOT idposicion is NULL ");
}

}  // namespace

std::vector<QString> ItemsLista(const QString& lista)
{
    // Blanks around the list are trimmed, then one leading and one trailing "|" are dropped before
    // the split, so "|P1|P2|" reaches SeparaCadena as "P1|P2". A list that is empty or only "|"
    // returns no items without splitting.
    QString cuerpo = lang::trimBlanks(lista).toString();
    if (cuerpo.startsWith(u'|'))
        cuerpo.remove(0, 1);
    if (cuerpo.isEmpty())
        return {};
    if (cuerpo.endsWith(u'|'))
        cuerpo.chop(1);
    std::vector<QString> items;
    SeparaCadena(cuerpo, QStringLiteral("|"), items);
    items.pop_back();
    return items;
}

Reparto RepartoDeLinea(const LineaTransferencia& linea)
{
    Reparto r;
    r.Posiciones = ItemsLista(linea.Posiciones);
    // Each quantity goes through Currency::fromText, whose Overflow error RechazoReparto turns
    // into a refusal; any other caller receives it as it is raised.
    for (const QString& c : ItemsLista(linea.Cantidades))
        r.Cantidades.push_back(Currency::fromText(c));
    return r;
}

QString RechazoReparto(const LineaTransferencia& linea)
{
    // Quantities are written in fixed point with four decimals; one past its
    // range (about 9.2e14) cannot be saved, and neither can a sum past it.
    const QString demasiado = QStringLiteral("La linea no se grabo: la cantidad es demasiado grande.");
    Reparto r;
    Currency transferir;
    try {
        r = RepartoDeLinea(linea);
        transferir = Currency::fromText(linea.Transferir);
    } catch (const RuntimeError& e) {
        // Only Overflow becomes the "too large" refusal; any other RuntimeError is rethrown to the
        // caller.
        if (e.number() != errnum::Overflow)
            throw;
        return demasiado;
    }
    if (r.Posiciones.empty())
        return QStringLiteral("La linea no se grabo: no tiene posiciones asignadas.");
    if (r.Posiciones.size() != r.Cantidades.size())
        return QStringLiteral("La linea no se grabo: cada posicion debe tener su cantidad.");
    // The sum is kept in Currency's raw fixed-point units and checked for int64 overflow at each
    // step, so it is exact, and a sum past the range is refused instead of wrapping. Example:
    // quantities 3 and 2 sum to 5, so a line with 5 to transfer passes; with 6 to transfer it is
    // refused, and the message names both figures.
    std::int64_t total = 0;
    for (std::size_t i = 0; i < r.Posiciones.size(); ++i) {
        // A blank position code, or a quantity of 0 or less, refuses the whole line even when the
        // sum would match.
        if (CodigoVacio(r.Posiciones[i]) || r.Cantidades[i] <= Currency())
            return QStringLiteral("La linea no se grabo: cada posicion debe recibir una cantidad mayor que 0.");
        if (__builtin_add_overflow(total, r.Cantidades[i].raw(), &total))
            return demasiado;
    }
    const Currency suma = Currency::fromRaw(total);
    if (suma != transferir)
        return QStringLiteral("La linea no se grabo: las posiciones suman ") + suma.toString()
               + QStringLiteral(" y la cantidad a transferir es ") + transferir.toString() + u'.';
    return {};
}

QStringList SentenciasLineaNueva(DB_Dll& db, const CabeceraTransferencia& cabecera, const LineaTransferencia& linea,
                                 const QString& usuario, const QDate& fecha)
{
    QStringList sentencias;
    // The movement out of "no position" carries the whole quantity, negated: 5 to transfer writes
    // -5 here and then +3 and +2 into the positions. Because it is written first, the line's
    // highest id belongs to its last positioned movement.
    sentencias << movimiento(db, cabecera, linea, usuario, fecha, (-Currency::fromText(linea.Transferir)).toString(),
                       lang::null());
    posicionados(db, sentencias, cabecera, linea, usuario, fecha);
    return sentencias;
}

QString SentenciaBorraLineaTrabajo(DB_Dll& db, const ComprobanteTransferencia& comprobante,
                                   const LineaTransferencia& linea)
{
    // By the line, not by id: another station that saved or reopened the
    // line since gave its row a new one.
    return QStringLiteral(" DELETE FROM aux_V_MV_STOCK_DRAVELO where ") + condicionComprobante(db, comprobante)
           + QStringLiteral(" AND IDARTICULO=") + texto(db, articulo(linea)) + QStringLiteral(" AND IDUNIDADBASE=")
           + texto(db, unidad(linea)) + QStringLiteral(" AND ") + condicionLoteTrabajo(db, linea);
}

QStringList SentenciasLineaReabierta(DB_Dll& db, const CabeceraTransferencia& cabecera,
                                     const LineaTransferencia& linea, const QString& usuario, const QDate& fecha)
{
    const ComprobanteTransferencia& v = cabecera.Comprobante;
    QStringList sentencias;
    // The old work-table row is deleted before its replacement is inserted, so the line keeps a
    // single row there.
    sentencias << SentenciaBorraLineaTrabajo(db, v, linea);
    const QStringList valores{texto(db, TipoTransferencia),
                              texto(db, v.Sucursal),
                              texto(db, v.Numero),
                              texto(db, v.Letra),
                              texto(db, articulo(linea)),
                              texto(db, lote(linea)),
                              texto(db, linea.Descripcion),
                              texto(db, unidad(linea)),
                              numero(db, linea.Transferir),
                              numero(db, linea.Transferir),
                              texto(db, linea.Cantidades),
                              texto(db, linea.Posiciones)};
    sentencias << QStringLiteral("INSERT INTO Aux_V_MV_STOCK_DRAVELO ")
                + QStringLiteral("(TC,SUCURSAL,NUMERO,LETRA,IDARTICULO,NROLOTE,DESCRIPCION,IDUNIDADBASE,CANTIDAD,"
                                 "CantidadATransferir,CANTIDADES,POSICIONES)")
                + QStringLiteral("VALUES(") + valores.join(u',') + u')';
    // This must precede posicionados, because its condition (voucher, article, unit, lot, depot,
    // any position) would also match the movements about to be written. The movement out of "no
    // position" has a null position and survives.
    sentencias << QStringLiteral(" DELETE FROM V_MV_STOCK_DRAVELO ") + QStringLiteral("WHERE ")
                      + condicionPosicionados(db, cabecera, linea);
    posicionados(db, sentencias, cabecera, linea, usuario, fecha);
    return sentencias;
}

QString SentenciaIdLinea(DB_Dll& db, const CabeceraTransferencia& cabecera, const LineaTransferencia& linea,
                         bool reabierta)
{
    // The work-table row written by SentenciasLineaReabierta carries no depot, so the depot
    // condition is added only for the movements table. MAX(ID) is NULL when no row matches.
    const QString tabla = reabierta ? QStringLiteral("Aux_V_MV_STOCK_DRAVELO") : QStringLiteral("V_MV_STOCK_DRAVELO");
    QString sql = QStringLiteral("SELECT MAX(ID) as id FROM ") + tabla + QStringLiteral(" WHERE ")
                  + condicionComprobante(db, cabecera.Comprobante) + QStringLiteral(" AND IDARTICULO=")
                  + texto(db, articulo(linea)) + QStringLiteral(" AND IDUNIDADBASE=") + texto(db, unidad(linea))
                  + QStringLiteral(" AND ") + condicionLote(db, linea);
    if (!reabierta)
        sql += QStringLiteral(" AND IDDEPOSITO=") + texto(db, deposito(cabecera));
    return sql;
}

QString SentenciaRestanteLinea(DB_Dll& db, const CabeceraTransferencia& cabecera, const LineaTransferencia& linea)
{
    // The lot is compared through ISNULL, so a line without lot matches rows whose lot is either
    // NULL or empty. SUM returns NULL when no row matches.
    return QStringLiteral("SELECT SUM(Cantidad) AS Cantidad FROM Stk_Dravelo_Sin_Asignar WHERE iddeposito=")
           + texto(db, deposito(cabecera)) + QStringLiteral(" AND IdArticulo=") + texto(db, articulo(linea))
           + QStringLiteral(" AND idUnidadARTICULO=") + texto(db, unidad(linea))
           + QStringLiteral(" AND ISNULL(NroLote,'')=") + texto(db, Codigo(linea.NroLote));
}

QString SentenciaRepartoGuardado(DB_Dll& db, const CabeceraTransferencia& cabecera, const LineaTransferencia& linea)
{
    // condicionPosicionados ends with a blank, so ORDER BY joins it directly; ordering by id
    // returns the positions in the order they were written.
    return QStringLiteral("SELECT IDPOSICION, CANTIDAD FROM V_MV_STOCK_DRAVELO WHERE ")
           + condicionPosicionados(db, cabecera, linea) + QStringLiteral("ORDER BY ID");
}

namespace {

// A read that locks the rows it selects until the transaction ends, in the
// server's own form (empty on SQLite, whose transaction holds the write lock
// already): SQL Server's lock hints, Oracle's FOR UPDATE, which takes no
// aggregate and so reads a column of each row.
QString LecturaBloqueante(DB_Dll& db, const QString& tabla, const QString& columna, const QString& condicion)
{
    // Any dialect not listed here, SQLite included, leaves the switch and gets the empty
    // statement.
    switch (db.gCnn().dialect()) {
    case db::Dialect::SqlServer:
        // COUNT(*) still reads, and so locks, every matching row. HOLDLOCK keeps those locks until
        // the transaction ends instead of releasing them after the read, and UPDLOCK makes a
        // second station's identical read wait.
        return QStringLiteral("SELECT COUNT(*) AS n FROM ") + tabla + QStringLiteral(" WITH (UPDLOCK, HOLDLOCK) WHERE ")
               + condicion;
    case db::Dialect::Oracle:
        return QStringLiteral("SELECT ") + columna + QStringLiteral(" FROM ") + tabla + QStringLiteral(" WHERE ")
               + condicion + QStringLiteral(" FOR UPDATE");
    case db::Dialect::Sqlite:
        break;
    }
    return {};
}

}  // namespace

QString SentenciaBloqueoLinea(DB_Dll& db, const CabeceraTransferencia& cabecera, const LineaTransferencia& linea)
{
    // The lock is taken by depot and article alone, so it also covers the article's other lots and
    // units in the depot: two stations saving different lots of one article wait for each other.
    return LecturaBloqueante(db, QStringLiteral("V_MV_STOCK_DRAVELO"), QStringLiteral("ID"),
                             QStringLiteral("IDDEPOSITO=") + texto(db, deposito(cabecera))
                                 + QStringLiteral(" AND IDARTICULO=") + texto(db, articulo(linea)));
}

QString SentenciaBloqueoPosiciones(DB_Dll& db, const CabeceraTransferencia& cabecera, const LineaTransferencia& linea)
{
    QStringList posiciones;
    for (const QString& p : RepartoDeLinea(linea).Posiciones)
        posiciones << texto(db, Codigo(p));
    // With no positions, an empty IN () would not be valid SQL, so no lock read is built.
    if (posiciones.isEmpty())
        return {};
    return LecturaBloqueante(db, QStringLiteral("MA_POSICIONES"), QStringLiteral("IDPOSICION"),
                             QStringLiteral("IDDEPOSITO=") + texto(db, deposito(cabecera))
                                 + QStringLiteral(" AND IDPOSICION IN (") + posiciones.join(u',') + u')');
}

bool MismoReparto(const Reparto& a, const Reparto& b)
{
    // Distributions of different lengths never match. Otherwise each becomes sorted (position key,
    // raw quantity) pairs, so order is ignored but a position listed twice counts twice. Example:
    // A 3, B 2 equals B 2, A 3, and "2" equals "2.00" because the raw values are compared.
    if (a.Posiciones.size() != b.Posiciones.size() || a.Cantidades.size() != b.Cantidades.size())
        return false;
    const auto pares = [](const Reparto& r) {
        std::vector<std::pair<QString, std::int64_t>> p;
        for (std::size_t i = 0; i < r.Posiciones.size() && i < r.Cantidades.size(); ++i)
            p.emplace_back(ClaveCodigo(r.Posiciones[i]), r.Cantidades[i].raw());
        std::sort(p.begin(), p.end());
        return p;
    };
    return pares(a) == pares(b);
}

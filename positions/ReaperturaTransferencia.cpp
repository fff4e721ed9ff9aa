/*
 * Reads the positioned stock rows of a stored TRP voucher and groups them into lines by article,
 * lot and unit, each holding its positions and quantities as "|"-lists and their sum. It also
 * builds, but does not run, the statements that rewrite the voucher's part of the work table
 * Aux_V_MV_STOCK_DRAVELO and the query for the start-up grid. One query lists the distinct groups,
 * and a second query per group reads that group's rows. Every read, delete and grid query shares
 * the filter from condicion, so they all pick the same voucher.
 */
#include "ReaperturaTransferencia.h"

#include "core/DB_Dll.h"
#include "platform/Value.h"
#include "rules/Codigos.h"

namespace {

QString texto(DB_Dll& db, const QVariant& v)
{
    return db.SQLValue(v, QStringLiteral("'"));
}

QString condicion(DB_Dll& db, const ComprobanteTransferencia& c)
{
    // The voucher's branch, number and letter together with tc='TRP'. Reads, deletes and the grid
    // all use this same key.
    return QStringLiteral("sucursal=") + texto(db, c.Sucursal) + QStringLiteral(" and numero=") + texto(db, c.Numero)
           + QStringLiteral(" and letra=") + texto(db, c.Letra) + QStringLiteral(" and tc='TRP'");
}

struct Grupo {
    QString articulo;
    QString lote;
    QString unidad;
    QString descripcion;
};

// The join with V_MA_ARTICULOS drops articles missing from the master, and isnull turns a null lot
// into an empty one. Grouping by unit as well keeps one article and lot saved in two units as two
// groups.
std::vector<Grupo> grupos(DB_Dll& db, const ComprobanteTransferencia& c)
{
    std::vector<Grupo> leidos;
    db::Recordset rs;
    db.AbrirRecordset(
        QStringLiteral("Select V_mv_Stock_Dravelo.IDARTICULO,isnull(V_mv_Stock_Dravelo.NROLOTE,'') as NROLOTE "
                       ",V_mv_Stock_Dravelo.IDUNIDADBASE,V_MA_ARTICULOS.DESCRIPCION from V_mv_Stock_Dravelo,"
                       "V_MA_ARTICULOS where V_mv_Stock_Dravelo.IDARTICULO=V_MA_ARTICULOS.IDARTICULO AND ")
            + condicion(db, c)
            + QStringLiteral(" and not idposicion is null group by V_mv_Stock_Dravelo.idarticulo,"
                             "V_mv_Stock_Dravelo.NROLOTE,V_mv_Stock_Dravelo.IDUNIDADBASE,V_MA_ARTICULOS.DESCRIPCION "),
        rs);
    // A recordset that did not open yields no groups at all.
    if (rs.State() == db::state::Closed)
        return leidos;
    while (!rs.Eof()) {
        leidos.push_back({lang::text(rs.value(QStringLiteral("IDARTICULO"))),
                          lang::text(rs.value(QStringLiteral("NROLOTE"))),
                          lang::text(rs.value(QStringLiteral("IDUNIDADBASE"))),
                          lang::text(rs.value(QStringLiteral("DESCRIPCION")))});
        rs.MoveNext();
    }
    db.CierraRecordset(rs);
    return leidos;
}

}  // namespace

std::vector<LineaReabierta> LeeLineasReabiertas(DB_Dll& db, const ComprobanteTransferencia& comprobante)
{
    std::vector<LineaReabierta> lineas;
    for (const Grupo& g : grupos(db, comprobante)) {
        // An empty lot, which is how a null lot reads after isnull, is matched with "is null"
        // rather than "= ''". Both branches end in AND, so the voucher filter can follow directly.
        const QString lote = CodigoVacio(g.lote)
                                 ? QStringLiteral(" AND V_mv_Stock_Dravelo.nrolote is null AND ")
                                 : QStringLiteral(" AND V_mv_Stock_Dravelo.nrolote=") + texto(db, g.lote)
                                       + QStringLiteral("   AND ");
        db::Recordset rs;
        // A line of each unit: the same article and lot saved in two units
        // are two lines, whose quantities do not add up.
        db.AbrirRecordset(QStringLiteral("Select * from V_mv_Stock_Dravelo where V_mv_Stock_Dravelo.IDARTICULO=")
                              + texto(db, g.articulo) + QStringLiteral(" AND V_mv_Stock_Dravelo.IDUNIDADBASE=")
                              + texto(db, g.unidad) + lote + condicion(db, comprobante)
                              + QStringLiteral(" and not idposicion is null"),
                          rs);
        // A failed read ends the whole reading and keeps the lines already built.
        if (rs.State() == db::state::Closed)
            break;
        if (rs.Eof())
            continue;
        LineaReabierta l;
        // The voucher fields are taken from the group's first row.
        l.TC = lang::text(rs.value(QStringLiteral("TC")));
        l.Sucursal = lang::text(rs.value(QStringLiteral("Sucursal")));
        l.Numero = lang::text(rs.value(QStringLiteral("Numero")));
        l.Letra = lang::text(rs.value(QStringLiteral("Letra")));
        l.IdArticulo = g.articulo;
        l.NroLote = g.lote;
        l.Descripcion = g.descripcion;
        l.IdUnidadBase = g.unidad;
        // Both lists start with "|" and add "item|" for each row. For example, rows of 5 at P1 and
        // 3 at P2 give "|5|3|", "|P1|P2|" and a Cantidad of 8.
        l.Cantidades = QStringLiteral("|");
        l.Posiciones = QStringLiteral("|");
        while (!rs.Eof()) {
            const QVariant cantidad = rs.value(QStringLiteral("Cantidad"));
            l.Cantidades += lang::text(cantidad) + u'|';
            l.Posiciones += lang::text(rs.value(QStringLiteral("IdPosicion"))) + u'|';
            l.Cantidad += Currency::fromText(lang::text(cantidad));
            rs.MoveNext();
        }
        db.CierraRecordset(rs);
        lineas.push_back(l);
    }
    return lineas;
}

namespace {

QString insercion(DB_Dll& db, const LineaReabierta& l)
{
    // The sum is used twice, for CANTIDAD and for CANTIDADatransferir, so a reopened line starts
    // with its whole quantity marked for transfer.
    const QString suma = db.SQLValue(l.Cantidad.toString(), QStringLiteral("@"));
    const QStringList valores{texto(db, l.TC),          texto(db, l.Sucursal),     texto(db, l.Numero),
                              texto(db, l.Letra),       texto(db, l.IdArticulo),   texto(db, l.NroLote),
                              texto(db, l.Descripcion), texto(db, l.IdUnidadBase), suma,
                              suma,                     texto(db, l.Cantidades),   texto(db, l.Posiciones)};
    // The column list must keep the same order as valores above.
    return QStringLiteral("INSERT INTO Aux_V_MV_STOCK_DRAVELO ")
           + QStringLiteral("(TC,SUCURSAL,NUMERO,LETRA,IDARTICULO,NROLOTE,DESCRIPCION,IDUNIDADBASE,"
                            "CANTIDAD,CANTIDADatransferir,CANTIDADES,POSICIONES)")
           + QStringLiteral("VALUES(") + valores.join(u',') + u')';
}

}  // namespace

QStringList SentenciasReapertura(DB_Dll& db, const ComprobanteTransferencia& comprobante,
                                 const std::vector<LineaReabierta>& lineas)
{
    QStringList sentencias;
    // The delete runs first, so the inserts replace this voucher's earlier lines while other
    // vouchers' lines stay.
    sentencias << QStringLiteral("DELETE FROM Aux_V_MV_STOCK_DRAVELO WHERE ") + condicion(db, comprobante);
    for (const LineaReabierta& l : lineas)
        sentencias << insercion(db, l);
    return sentencias;
}

QStringList SentenciasRecargaLinea(DB_Dll& db, const ComprobanteTransferencia& comprobante,
                                   const LineaTransferencia& linea)
{
    // All of the voucher's lines are read again, and only those whose article, lot and unit match
    // the line are inserted. If none match, only the delete remains.
    QStringList sentencias{SentenciaBorraLineaTrabajo(db, comprobante, linea)};
    for (const LineaReabierta& l : LeeLineasReabiertas(db, comprobante))
        if (MismoCodigo(l.IdArticulo, linea.IdArticulo) && MismoCodigo(l.NroLote, linea.NroLote)
            && MismoCodigo(l.IdUnidadBase, linea.IdUnidad))
            sentencias << insercion(db, l);
    return sentencias;
}

QString SqlGrillaReapertura(DB_Dll& db, const ComprobanteTransferencia& comprobante)
{
    // The grid reads the unit as idUnidadArticulo and the quantity to transfer as Transferir.
    return QStringLiteral("Select IdArticulo,Descripcion,NroLote,idDeposito,idPosicion,idUnidadBase AS "
                          "idUnidadArticulo,Cantidad,CantidadATransferir as Transferir, Cantidades, Posiciones,id "
                          "From Aux_V_MV_STOCK_DRAVELO where ")
           + condicion(db, comprobante);
}

/*
 * Builds the SQL statements that find a depot's positions, either those reserved for an article,
 * family, type or rubro or those with no reservation at all, and reads their codes in the
 * statement's order. FuenteProposicionSql answers the proposal logic's questions through these
 * statements and the article view. The free ProponePosiciones at the end builds that source for
 * each call and hands everything to the overload that takes a source.
 */
#include "PXQ_RTDravelo.h"

#include "core/DB_Dll.h"
#include "platform/Value.h"
#include "rules/Stuff.h"

namespace PXQ_RTDravelo {

namespace {

QString literal(const QString& valor)
{
    // Every value placed in these statements goes through here, quoted by the data layer with "'"
    // as its delimiter.
    return ObjDB().SQLValue(valor, QStringLiteral("'"));
}

// The depot as the header holds it, compared with the stored code with the
// blanks of both sides dropped: stored codes may be right-justified. Blanks
// only, on both sides alike: a tab or a no-break space is part of the code.
QString condicionDeposito(const QString& columna, const QString& idDeposito)
{
    return QStringLiteral("LTRIM(RTRIM(") + columna + QStringLiteral(")) = ")
           + literal(lang::trimBlanks(idDeposito).toString());
}

// The position codes of a statement's rows, walked once, forward.
QStringList codigos(const QString& sentencia)
{
    QStringList codigos;
    db::Recordset rs;
    // The recordset is closed on both paths below, whether or not it held any row.
    ObjDB().AbrirRecordset(sentencia, rs);
    if (!rs.Eof()) {
        // The field is fetched once, only when there is a row, and read again on each row as
        // MoveNext advances.
        const db::Field& posicion = rs.field(QStringLiteral("idposicion"));
        for (; !rs.Eof(); rs.MoveNext())
            codigos << lang::text(posicion.Value());
    }
    ObjDB().CierraRecordset(rs);
    return codigos;
}

}  // namespace

QString SentenciaReservadas(FuenteProposicion::Reserva reserva, const QString& valor, const QString& idDeposito)
{
    using Reserva = FuenteProposicion::Reserva;
    QString criterio;
    switch (reserva) {
    case Reserva::Articulo:
        // Only the article value is aligned to width 25 before it is compared; family, type and
        // rubro are compared as passed.
        criterio = QStringLiteral("ma_posiciones.IdArticulo = ") + literal(KumozenUtilidades().AlineaDerecha(valor, 25));
        break;
    case Reserva::Familia: criterio = QStringLiteral("ma_posiciones.IdFamilia = ") + literal(valor); break;
    case Reserva::Tipo: criterio = QStringLiteral("ma_posiciones.IdTipo = ") + literal(valor); break;
    case Reserva::Rubro: criterio = QStringLiteral("ma_posiciones.IdRubro= ") + literal(valor); break;
    }
    // Ordering by entry order and then by code gives the order in which the proposal offers the
    // positions.
    return QStringLiteral("SELECT ma_posiciones.idposicion  FROM ma_posiciones  left join  ac_saldoslayout on  "
                          "ma_posiciones.IdDeposito = ac_saldoslayout.IdDeposito and ma_posiciones.idposicion= "
                          "ac_saldoslayout.idposicion where  ") +
           criterio + QStringLiteral("  AND ") + condicionDeposito(QStringLiteral("ma_posiciones.idDeposito"), idDeposito) +
           QStringLiteral(" order by ma_posiciones.ordeningreso, ma_posiciones.idposicion  ");
}

QString SentenciaSinReserva(const QString& idDeposito)
{
    // A position counts as unreserved only when all four reservation columns are null; it is
    // sorted in the same order as the reserved ones.
    return QStringLiteral(" SELECT iddeposito,idposicion, idunidad ,capacidad  FROM  ma_posiciones where  ") +
           condicionDeposito(QStringLiteral("idDeposito"), idDeposito) +
           QStringLiteral(" and idarticulo is null and idtipo is null and idrubro is null and idfamilia is null "
                          "order by ordeningreso, idposicion ");
}

std::optional<FuenteProposicion::Articulo> FuenteProposicionSql::LeeArticulo(const QString& idArticulo)
{
    db::Recordset rs;
    // On a hit the recordset is filled with the article's row; on a miss it is still closed before
    // returning empty.
    if (!ObjDB().ExisteEnTabla(QStringLiteral("V_MA_ARTICULOS"), idArticulo, QStringLiteral("IdArticulo"), &rs, 8)) {
        ObjDB().CierraRecordset(rs);
        return std::nullopt;
    }
    // The values follow the order of Articulo's members: article, family, type, rubro.
    Articulo a{lang::text(rs.value(QStringLiteral("IdArticulo"))), lang::text(rs.value(QStringLiteral("IdFamilia"))),
               lang::text(rs.value(QStringLiteral("IdTipo"))), lang::text(rs.value(QStringLiteral("idrubro")))};
    ObjDB().CierraRecordset(rs);
    return a;
}

QStringList FuenteProposicionSql::PosicionesReservadas(Reserva reserva, const QString& valor, const QString& idDeposito)
{
    return codigos(SentenciaReservadas(reserva, valor, idDeposito));
}

QStringList FuenteProposicionSql::PosicionesSinReserva(const QString& idDeposito)
{
    return codigos(SentenciaSinReserva(idDeposito));
}

void FuenteProposicionSql::CargaNivelesFamilia()
{
    CargaNivelesYFinesFamilia();
}

QString FuenteProposicionSql::FamiliaPadre(const QString& familia)
{
    // The leading :: reaches the global FamiliaPadre, which the member of the same name hides;
    // without it the call would recurse into itself.
    return ::FamiliaPadre(familia);
}

void ProponePosiciones(const QString& IdArticulo, const QString& IdDeposito, QStringList& PosicionesPropuestas,
                       const QString& PosicionExcluida)
{
    FuenteProposicionSql fuente;
    ProponePosiciones(fuente, IdArticulo, IdDeposito, PosicionesPropuestas, PosicionExcluida);
}

}  // namespace PXQ_RTDravelo

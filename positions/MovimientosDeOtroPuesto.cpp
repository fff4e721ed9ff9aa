/*
 * Tells which positions another station has filled since a given moment, using movement ids.
 * UltimoMovimiento returns the highest id at one moment, and PosicionesOcupadasDesde, given that
 * id as `desde`, reads only the rows written after it. Both report a failed read as nullopt, never
 * as an empty result.
 */
#include "MovimientosDeOtroPuesto.h"

#include "core/DB_Dll.h"
#include "platform/Value.h"
#include "rules/Codigos.h"

#include <vector>

std::optional<std::int64_t> UltimoMovimiento(DB_Dll& db)
{
    db::Recordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT MAX(ID) AS id FROM V_MV_STOCK_DRAVELO"), rs);
    // A closed recordset means the read failed. An empty table gives a NULL maximum, read as 0, so
    // every later row counts.
    if (rs.State() == db::state::Closed)
        return std::nullopt;
    const QVariant id = rs.Eof() ? QVariant() : rs.value(QStringLiteral("id"));
    db.CierraRecordset(rs);
    return lang::isNull(id) ? 0 : static_cast<std::int64_t>(lang::number(id));
}

std::optional<QSet<QString>> PosicionesOcupadasDesde(DB_Dll& db, std::int64_t desde, const QString& deposito,
                                                     const std::optional<ComprobanteTransferencia>& propio)
{
    // Read by the ids alone, the few rows written since: a condition on the
    // depot would let the database read every movement of the depot by its
    // index instead.
    QString sql = QStringLiteral("SELECT TC, SUCURSAL, NUMERO, LETRA, IDDEPOSITO, IDARTICULO, IDUNIDADBASE, NROLOTE, "
                                 "IDPOSICION, CANTIDAD FROM V_MV_STOCK_DRAVELO WHERE ID > ")
                  + QString::number(desde) + QStringLiteral(" AND TC = ") + db.SQLValue(TipoTransferencia)
                  + QStringLiteral(" AND ANULADO = 0");
    if (propio)
        sql += QStringLiteral(" AND NOT (SUCURSAL = ") + db.SQLValue(propio->Sucursal) + QStringLiteral(" AND NUMERO = ")
               + db.SQLValue(propio->Numero) + QStringLiteral(" AND LETRA = ") + db.SQLValue(propio->Letra) + u')';
    db::Recordset rs;
    db.AbrirRecordset(sql, rs);
    if (rs.State() == db::state::Closed)
        return std::nullopt;
    // A voucher's line, as the server tells lines apart.
    const auto linea = [&rs] {
        QStringList claves;
        for (const char* campo : {"TC", "SUCURSAL", "NUMERO", "LETRA", "IDDEPOSITO", "IDARTICULO", "IDUNIDADBASE",
                                  "NROLOTE"})
            claves << ClaveCodigo(lang::text(rs.value(QString::fromLatin1(campo))));
        return claves.join(u'|');
    };
    const QString esteDeposito = ClaveCodigo(CodigoAlineado(deposito, 4));
    QSet<QString> ubicadas;
    std::vector<std::pair<QString, QString>> entradas;
    // Rows come in no set order, so one pass gathers both kinds and the filtering runs afterwards.
    // An entry of this depot counts only if its line also has a negative movement without position
    // past `desde`. A first save writes that movement; a reopened save does not.
    for (; !rs.Eof(); rs.MoveNext()) {
        const QVariant posicion = rs.value(QStringLiteral("IDPOSICION"));
        if (lang::isNull(posicion)) {
            if (lang::number(rs.value(QStringLiteral("CANTIDAD"))) < 0)
                ubicadas.insert(linea());
        } else if (lang::number(rs.value(QStringLiteral("CANTIDAD"))) > 0
                   && ClaveCodigo(lang::text(rs.value(QStringLiteral("IDDEPOSITO")))) == esteDeposito) {
            entradas.emplace_back(linea(), ClaveCodigo(lang::text(posicion)));
        }
    }
    db.CierraRecordset(rs);
    QSet<QString> posiciones;
    for (const auto& [deLinea, posicion] : entradas)
        if (ubicadas.contains(deLinea))
            posiciones.insert(posicion);
    return posiciones;
}

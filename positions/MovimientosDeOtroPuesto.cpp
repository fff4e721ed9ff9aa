#include "MovimientosDeOtroPuesto.h"

#include "core/DB_Dll.h"
#include "platform/Value.h"

std::optional<std::int64_t> UltimoMovimiento(DB_Dll& db)
{
    db::Recordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT MAX(ID) AS id FROM V_MV_STOCK_DRAVELO"), rs);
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
    QString sql = QStringLiteral("SELECT IDDEPOSITO, IDPOSICION FROM V_MV_STOCK_DRAVELO WHERE ID > ")
                  + QString::number(desde) + QStringLiteral(" AND CANTIDAD > 0 AND IDPOSICION IS NOT NULL");
    if (propio)
        sql += QStringLiteral(" AND NOT (TC = ") + db.SQLValue(TipoTransferencia) + QStringLiteral(" AND SUCURSAL = ")
               + db.SQLValue(propio->Sucursal) + QStringLiteral(" AND NUMERO = ") + db.SQLValue(propio->Numero)
               + QStringLiteral(" AND LETRA = ") + db.SQLValue(propio->Letra) + u')';
    db::Recordset rs;
    db.AbrirRecordset(sql, rs);
    if (rs.State() == db::state::Closed)
        return std::nullopt;
    QSet<QString> posiciones;
    const QString esteDeposito = deposito.trimmed();
    for (; !rs.Eof(); rs.MoveNext())
        if (lang::sameText(lang::text(rs.value(QStringLiteral("IDDEPOSITO"))).trimmed(), esteDeposito))
            posiciones.insert(lang::text(rs.value(QStringLiteral("IDPOSICION"))).trimmed().toUpper());
    db.CierraRecordset(rs);
    return posiciones;
}

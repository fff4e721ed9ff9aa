#include "ComprobanteTransferencia.h"

#include "core/DB_Dll.h"
#include "platform/Prompts.h"
#include "platform/RuntimeError.h"
#include "platform/Value.h"

ComprobanteTransferencia ProximoComprobanteTRP(std::int32_t ultimoNumero)
{
    return {QStringLiteral("0001"), QStringLiteral("%1").arg(ultimoNumero + 1, 8, 10, QLatin1Char('0')),
            QStringLiteral("X")};
}

namespace {

const QString kClaveNumeracionTRP = QStringLiteral("NumeracionTRP");

// Oracle locks rows that exist, never the place where a row would go: the
// rows of the highest number leave nothing to lock while there is no TRP
// voucher, and two stations would both take the first number. Every station
// locks one row of the configuration table (a table every database of the
// system holds) instead, the same row whatever the numbering holds, so a
// second station waits here until the first commits and then reads the
// number that one took. The row is added where it is missing: a second
// station's insert of it waits for the first station's save to end and
// then fails as a duplicate, and that station locks the row made. False
// when the row cannot be locked (the operator has been told).
bool BloqueaNumeracionOracle(DB_Dll& db)
{
    QString motivo;
    try {
        db.EjecutaDirecto(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) SELECT '") + kClaveNumeracionTRP
                          + QStringLiteral("', NULL FROM DUAL WHERE NOT EXISTS (SELECT CLAVE FROM TA_CONFIGURACION "
                                           "WHERE CLAVE = '")
                          + kClaveNumeracionTRP + QStringLiteral("')"));
    } catch (const RuntimeError& e) {
        motivo = e.description();
        db.gCnn().errors().Clear();
    }
    db::Recordset bloqueo;
    db.AbrirRecordset(QStringLiteral("SELECT CLAVE FROM TA_CONFIGURACION WHERE CLAVE = '") + kClaveNumeracionTRP
                          + QStringLiteral("' FOR UPDATE"),
                      bloqueo);
    if (bloqueo.State() == db::state::Closed)
        return false;
    const bool bloqueada = !bloqueo.Eof();
    db.CierraRecordset(bloqueo);
    if (!bloqueada)
        prompts().messageBox(QStringLiteral("La linea no se grabo: no se pudo reservar la numeracion de los "
                                            "comprobantes TRP. ")
                                 + motivo,
                             prompt::Critical | prompt::OkOnly, QStringLiteral("Aviso al operador..."));
    return bloqueada;
}

}  // namespace

bool UltimoNumeroTRP(DB_Dll& db, bool bloqueando, std::int32_t& ultimo)
{
    const db::Dialect dialecto = db.gCnn().dialect();
    const bool sqlServer = dialecto == db::Dialect::SqlServer;
    if (bloqueando && dialecto == db::Dialect::Oracle && !BloqueaNumeracionOracle(db))
        return false;
    const QString tabla = bloqueando && sqlServer ? QStringLiteral("V_MV_STOCK_DRAVELO WITH (UPDLOCK, HOLDLOCK)")
                                                  : QStringLiteral("V_MV_STOCK_DRAVELO");
    db::Recordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT TOP 1 CONVERT(INT,NUMERO) AS NUMERO FROM ") + tabla
                          + QStringLiteral(" WHERE TC='TRP' ORDER BY NUMERO DESC"),
                      rs);
    if (rs.State() == db::state::Closed)
        return false;
    ultimo = rs.Eof() ? 0 : lang::toInt32(lang::number(rs.value(QStringLiteral("Numero"))));
    db.CierraRecordset(rs);
    return true;
}

QString SentenciaComprobanteTRP(DB_Dll& db, const ComprobanteTransferencia& c)
{
    return QStringLiteral("Select * from v_mv_stock_dravelo where sucursal=") + db.SQLValue(c.Sucursal)
           + QStringLiteral(" and numero=") + db.SQLValue(c.Numero) + QStringLiteral(" and letra=")
           + db.SQLValue(c.Letra) + QStringLiteral(" and tc='TRP'");
}

QString SentenciaDepositoDelUsuario(DB_Dll& db, const QString& usuario)
{
    return QStringLiteral("Select top 1 v_ta_deposito.iddeposito from v_ta_deposito inner join ta_usuarios on "
                          "v_ta_deposito.unidadnegocio =ta_usuarios.unegocio where ta_usuarios.nombre=")
           + db.SQLValue(usuario, QStringLiteral("'"));
}

QString SentenciaConsultaDepositos(DB_Dll& db, const QString& usuario)
{
    return QStringLiteral("Select v_ta_deposito.descripcion,  v_ta_deposito.iddeposito from v_ta_deposito inner join "
                          "ta_usuarios on v_ta_deposito.unidadnegocio =ta_usuarios.unegocio where ta_usuarios.nombre=")
           + db.SQLValue(usuario, QStringLiteral("'")) + QStringLiteral(" order by descripcion");
}

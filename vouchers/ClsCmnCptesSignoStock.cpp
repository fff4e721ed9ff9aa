// The sign of a voucher type and an article's stock balance.
#include "vouchers/ClsCmnCptes.h"

#include "core/Configuracion.h"
#include "core/DB_Dll.h"
#include "core/Objetos.h"
#include "platform/ErrorTrap.h"
#include "platform/Prompts.h"
#include "platform/Value.h"
#include "rules/LoteSerie.h"
#include "rules/Stock.h"

#include <QStringList>

namespace {

// Types that move stock in and out when their row says neither.
const QStringList kEntradas = {QStringLiteral("IR"),  QStringLiteral("AJP"), QStringLiteral("FCC"),
                               QStringLiteral("NDC"), QStringLiteral("FPC"), QStringLiteral("NC"),
                               QStringLiteral("RMC")};
// A type in neither list, on a row whose ES column is neither "E" nor "S", gets stock sign 0.
const QStringList kSalidas = {QStringLiteral("VS"), QStringLiteral("AJN"), QStringLiteral("FC"),
                              QStringLiteral("ND"), QStringLiteral("FP"),  QStringLiteral("NCC"),
                              QStringLiteral("RM")};
// Credit notes subtract in the VAT book when their row has no sign; every
// other type adds.
const QStringList kRestanEnLibroIVA = {QStringLiteral("NC"), QStringLiteral("NCC")};

// The row's ES column wins, compared with sameText: "E" gives +1 and "S" gives -1. Only otherwise
// do the type lists decide. For example, an empty ES with type "FC" gives -1, and an empty ES with
// a type in neither list gives 0.
std::int16_t signoDeStock(const QVariant& es, const QString& tipo)
{
    const QString direccion = lang::text(es);
    if (lang::sameText(direccion, u"E"))
        return 1;
    if (lang::sameText(direccion, u"S"))
        return -1;
    if (kEntradas.contains(tipo, Qt::CaseInsensitive))
        return 1;
    if (kSalidas.contains(tipo, Qt::CaseInsensitive))
        return -1;
    return 0;
}

// A non-null Signo column is used as stored, read as a number and narrowed to 16 bits. A null one
// falls back to the code: "NC" gives -1 and "FC" gives +1.
std::int16_t signoDeLibroIVA(const QVariant& signo, const QString& tipo)
{
    if (!lang::isNull(signo))
        return lang::toInt16(lang::number(signo));
    return kRestanEnLibroIVA.contains(tipo, Qt::CaseInsensitive) ? -1 : 1;
}

// Any nonzero numeric reading counts as set; a value that reads as 0 counts as unset.
bool marcado(const QVariant& bandera)
{
    return lang::number(bandera) != 0;
}

}  // namespace

// Looks up the voucher type's row in V_TA_CPTE by the trimmed code as AlineaDerecha lays it out to
// width 4. It returns the stock sign, or the VAT book sign when LibroIVA is set. The steps run in
// order under one ErrorTrap, and the last one closes the recordset. If no row matches, the
// operator sees a message and the result is 0.
std::int16_t ClsCmnCptes::ObtieneSignoComprobante(const QString& TC, bool LibroIVA) const
{
    // The lists are matched with the trimmed code too, so that a code held
    // with blanks around it gets the sign its row gets.
    const QString tipo = TC.trimmed();
    DB_Dll& db = ObjDB();
    db::Recordset rs;
    std::int16_t signo = 0;
    ErrorTrap::showing(QStringLiteral("ObtieneSignoComprobante")).run({
        [&] {
            db.AbrirRecordset(QStringLiteral("SELECT * FROM V_TA_CPTE WHERE CODIGO=")
                                  + db.SQLValue(ObjUtilidades().AlineaDerecha(tipo, 4)),
                              rs);
        },
        [&] {
            // Returning here leaves signo at its initial 0, which callers get for an unknown type.
            if (rs.Eof()) {
                prompts().messageBox(
                    QStringLiteral("El Tipo de Comprobante informado no existe en la tabla de comprobantes"),
                    prompt::OkOnly | prompt::Critical, QStringLiteral("Aviso al operador!!!"));
                return;
            }
            // The sign helpers get the trimmed code, so the lists match codes stored with
            // surrounding blanks.
            signo = LibroIVA ? signoDeLibroIVA(rs.value(QStringLiteral("Signo")), tipo)
                             : signoDeStock(rs.value(QStringLiteral("ES")), tipo);
        },
        [&] { db.CierraRecordset(rs); },
    });
    return signo;
}

// This has two paths. When both lot and serial are Ignorar, the depot and unit are filled in the
// caller's variables if they are Ignorar, and ControlStock computes the balance. Otherwise
// CANTIDAD is summed over STK_SERIES_Y_LOTES for the article, narrowed by each given code and by
// the article's serial or lot flags.
double ClsCmnCptes::ObtieneStock(const QString& IdArticulo, QString& IdDeposito, const QString& NroLote,
                                 const QString& NroSerie, const QString& IdPosicion, QString& IdUnidad) const
{
    const auto ignorado = [](const QString& valor) { return lang::sameText(valor, Ignorar); };
    KumozenUtilidades& util = ObjUtilidades();
    DB_Dll& db = ObjDB();
    const ErrorTrap trampa = ErrorTrap::showing(QStringLiteral("ObtieneStock"));
    double saldo = 0;

    if (ignorado(NroLote) && ignorado(NroSerie)) {
        trampa.run({
            [&] {
                // IdDeposito is a reference, so the default depot from the configuration is
                // written back to the caller.
                if (ignorado(IdDeposito))
                    IdDeposito = util.AlineaDerecha(Cfg(QStringLiteral("DepositoDefault")).trimmed(), 4);
            },
            [&] {
                // The article master's unit replaces Ignorar, and the caller sees it through the
                // reference.
                if (ignorado(IdUnidad))
                    IdUnidad = util.AlineaDerecha(
                        lang::text(db.DatosTabla(QStringLiteral("v_ma_articulos"), IdArticulo, QStringLiteral("IdUnidad"),
                                                 QStringLiteral("IdArticulo")))
                            .trimmed(),
                        4);
            },
            [&] { ControlStock(IdDeposito, IdArticulo, IdUnidad, saldo); },
        });
        return saldo;
    }

    // The article code is trimmed, laid out to width 25 and quoted once, then reused in both
    // queries.
    const QString articulo = db.SQLValue(util.AlineaDerecha(IdArticulo.trimmed(), 25));
    db::Recordset rs;
    bool usaSerie = false;
    bool usaLote = false;
    QString sql;
    trampa.run({
        [&] {
            // The flags are read on the connection as it stands.
            rs.Open(QStringLiteral("SELECT USASERIE, USALOTE FROM V_MA_ARTICULOS WHERE IDARTICULO = ") + articulo
                        + u' ',
                    db.gCnn());
        },
        [&] {
            // These flags decide below whether the sum excludes rows carrying the other kind of
            // code.
            usaSerie = marcado(rs.value(QStringLiteral("USASERIE")));
            usaLote = marcado(rs.value(QStringLiteral("USALOTE")));
        },
        [&] {
            // rs is closed here before the sum query reuses it through AbrirRecordset.
            db.CierraRecordset(rs);
            sql = QStringLiteral(" SELECT SUM(CANTIDAD) AS SaldoStock FROM STK_SERIES_Y_LOTES  WHERE IDARTICULO = ")
                + articulo;
            // Each given code narrows the sum. A lot or serial number loses
            // only its blanks, as the stock rows were written: "\tL1" is a
            // lot of its own, not "L1".
            const auto filtro = [&](const QString& valor, const char* columna, const QString& codigo, int ancho) {
                // A code is skipped when its value is Ignorar or its prepared code is empty. A
                // depot of only blanks therefore adds no depot condition.
                if (!ignorado(valor) && !codigo.isEmpty())
                    sql += QStringLiteral(" AND %1 = %2 ")
                               .arg(QLatin1String(columna), db.SQLValue(util.AlineaDerecha(codigo, ancho)));
            };
            filtro(IdDeposito, "IdDeposito", IdDeposito.trimmed().isEmpty() ? QString() : IdDeposito, 4);
            filtro(NroLote, "NroLote", LoteSerie(NroLote), 25);
            filtro(NroSerie, "NroSerie", LoteSerie(NroSerie), 25);
            filtro(IdPosicion, "IdPosicion", IdPosicion.trimmed(), 15);
            // An article with serials but no lots counts only rows with a null NroLote, and the
            // reverse for lots. Both flags set, or neither, add no condition.
            if (usaSerie && !usaLote)
                sql += QStringLiteral(" AND NroLote is NULL ");
            else if (usaLote && !usaSerie)
                sql += QStringLiteral(" AND NroSerie is NULL ");
        },
        [&] { db.AbrirRecordset(sql, rs); },
        [&] { saldo = util.TextoADoble(lang::text(util.ValorNoNulo(rs.value(QStringLiteral("SaldoStock"))))); },
        [&] { db.CierraRecordset(rs); },
    });
    return saldo;
}

// The unit is passed as Ignorar, so it is filled locally and dropped.
double ClsCmnCptes::ObtieneStock(const QString& IdArticulo, QString& IdDeposito, const QString& NroLote,
                                 const QString& NroSerie, const QString& IdPosicion) const
{
    QString unidad = Ignorar;
    return ObtieneStock(IdArticulo, IdDeposito, NroLote, NroSerie, IdPosicion, unidad);
}

// The const depot is copied so the callee can write a default depot into the copy; the caller's
// value is never changed.
double ClsCmnCptes::ObtieneStock(const QString& IdArticulo, const QString& IdDeposito, const QString& NroLote,
                                 const QString& NroSerie, const QString& IdPosicion) const
{
    QString deposito = IdDeposito;
    return ObtieneStock(IdArticulo, deposito, NroLote, NroSerie, IdPosicion);
}

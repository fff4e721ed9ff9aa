/*
 * Reads an article's lots, supplies, unit, unit equivalences and stock through the statements of
 * sentencias, each function closing its recordset before it returns. Most functions run as an
 * ErrorTrap step list named after them, which ErrorTrap::leave ends early. The conversions build
 * on each other: EquivalenciaEntreUnidades finds one coefficient in either direction,
 * IdArticuloTieneEquivalencias ties it to the article's own unit, and the two Convierte functions
 * take quantities into and out of that unit.
 */
#include "Stock.h"

#include "Sentencias.h"
#include "core/DB_Dll.h"
#include "core/Objetos.h"
#include "platform/ErrorTrap.h"
#include "platform/Value.h"

std::vector<ItemCantidad> ArrInsumos;

namespace {

// Quantities are read as text and converted with TextoADoble, not read as a number.
double cantidadDe(const db::Recordset& rs, const QString& campo)
{
    return ObjUtilidades().TextoADoble(lang::text(rs.value(campo)));
}

}  // namespace

// Feeds each lot of the article in the depot, with its quantity, to a RepartoLotes built for
// Cantidad until its Toma declines. Lotes receives the reparto's entries even when a step failed.
// The result only says whether the depot holds any lot row, not whether the lots cover the
// quantity.
bool ArticuloTieneLotes(const QString& IdArticulo, const QString& IdDeposito, std::vector<ItemCantidad>& Lotes,
                        double Cantidad)
{
    db::Recordset rs;
    RepartoLotes reparto(Cantidad);
    bool tieneLotes = false;
    ErrorTrap::showing(QStringLiteral("ArticuloTieneLotes")).run({
        [&] { ObjDB().AbrirRecordset(sentencias::LotesDelArticulo(IdArticulo, IdDeposito), rs); },
        [&] { tieneLotes = !rs.Eof(); },
        [&] {
            for (bool sigue = true; sigue && !rs.Eof(); rs.MoveNext()) {
                sigue = reparto.Toma(lang::text(rs.value(QStringLiteral("NroLote"))),
                                     cantidadDe(rs, QStringLiteral("CANTIDAD")));
                if (!sigue)
                    break;
            }
        },
        [&] { ObjDB().CierraRecordset(rs); },
    });
    Lotes = reparto.Entradas();
    return tieneLotes;
}

// Insumos always comes back with at least one entry. A blank ItemCantidad stands for no supplies,
// and it is also what remains when SoloVerifica is nonzero, since then only the existence check
// runs.
bool IdArticuloTieneInsumos(const QString& IdArticulo, std::vector<ItemCantidad>& Insumos, int SoloVerifica)
{
    db::Recordset rs;
    bool tieneInsumos = false;
    Insumos.assign(1, ItemCantidad());
    ErrorTrap::showing(QStringLiteral("IdArticuloTieneInsumos")).run({
        [&] { ObjDB().AbrirRecordset(sentencias::InsumosDelArticulo(IdArticulo), rs); },
        [&] {
            tieneInsumos = !rs.Eof();
            if (tieneInsumos && SoloVerifica == 0)
                Insumos.clear();
        },
        [&] {
            if (SoloVerifica != 0)
                return;
            for (; !rs.Eof(); rs.MoveNext())
                Insumos.emplace_back(lang::text(rs.value(QStringLiteral("IdArticuloInsumo"))),
                                     lang::text(rs.value(QStringLiteral("IdUnidadInsumo"))),
                                     cantidadDe(rs, QStringLiteral("Cantidad")));
        },
        [&] { ObjDB().CierraRecordset(rs); },
    });
    // A failure after the clear could leave the vector empty, so the blank entry is put back.
    if (Insumos.empty())
        Insumos.assign(1, ItemCantidad());
    return tieneInsumos;
}

// Runs outside any ErrorTrap, so an opening error reaches the caller. The unit is trimmed, and
// empty when the article has no row.
QString ObtieneUnidadArticulo(const QString& IdArticulo)
{
    db::Recordset rs;
    ObjDB().AbrirRecordset(sentencias::UnidadDelArticulo(IdArticulo), rs);
    const QString unidad =
        rs.Eof() ? QString() : lang::trimBlanks(lang::text(rs.value(QStringLiteral("IdUnidad")))).toString();
    ObjDB().CierraRecordset(rs);
    return unidad;
}

// Looks first for a row from IdUnidad to IdUnidadEquiv, reported with operator "/", then for the
// reverse row, reported with "*". Operador and Coeficiente are written only when a row is taken.
bool EquivalenciaEntreUnidades(const QString& IdArticulo, const QString& IdUnidad, const QString& IdUnidadEquiv,
                               QString& Operador, double& Coeficiente)
{
    bool encontrada = false;
    db::Recordset rs;
    ObjDB().AbrirRecordset(sentencias::Equivalencia(IdArticulo, IdUnidad, IdUnidadEquiv), rs);
    if (!rs.Eof()) {
        const double coeficiente = lang::number(rs.value(QStringLiteral("Coeficiente")));
        // Dividing by a coefficient of 0 means nothing: such a row is no equivalence.
        if (coeficiente != 0) {
            encontrada = true;
            Coeficiente = coeficiente;
            Operador = QStringLiteral("/");
        }
    }
    ObjDB().CierraRecordset(rs);
    if (encontrada)
        return true;
    ObjDB().AbrirRecordset(sentencias::Equivalencia(IdArticulo, IdUnidadEquiv, IdUnidad), rs);
    if (!rs.Eof()) {
        encontrada = true;
        Coeficiente = lang::number(rs.value(QStringLiteral("Coeficiente")));
        Operador = QStringLiteral("*");
    }
    ObjDB().CierraRecordset(rs);
    return encontrada;
}

// Clears the outputs, then looks up the equivalence between the article's own unit and IdUnidad.
// An article with no unit sets SinUnidad and returns false without any lookup.
bool IdArticuloTieneEquivalencias(const QString& IdArticulo, const QString& IdUnidad, QString& Operador,
                                  QString& UnidadArticulo, double& Coeficiente, bool& SinUnidad)
{
    UnidadArticulo.clear();
    Coeficiente = 0;
    SinUnidad = false;
    bool encontrada = false;
    ErrorTrap::showing(QStringLiteral("IdArticuloTieneEquivalencias")).run({
        [&] { UnidadArticulo = ObtieneUnidadArticulo(IdArticulo); },
        [&] {
            if (UnidadArticulo.trimmed().isEmpty()) {
                UnidadArticulo.clear();
                SinUnidad = true;
                ErrorTrap::leave();
            }
        },
        [&] { encontrada = EquivalenciaEntreUnidades(IdArticulo, UnidadArticulo, IdUnidad, Operador, Coeficiente); },
    });
    return encontrada;
}

// IdUnidad only decides the shortcut for equal units. The equivalence is always looked up between
// the article's own unit and IdUnidadCantidad, and a missing one gives 0.
double ConvierteCantidadUnidad(const QString& IdArticulo, const QString& IdUnidad, double Cantidad,
                               const QString& IdUnidadCantidad)
{
    if (Cantidad == 0)
        return 0;
    if (lang::sameText(IdUnidad, IdUnidadCantidad))
        return Cantidad;
    QString operador;
    QString unidadArticulo;
    double coeficiente = 0;
    bool sinUnidad = false;
    if (!IdArticuloTieneEquivalencias(IdArticulo, IdUnidadCantidad, operador, unidadArticulo, coeficiente, sinUnidad))
        return 0;
    return AplicaEquivalencia(Cantidad, operador, coeficiente);
}

// Goes through the article's unit: the quantity is first taken into it, then, unless the
// destination is that unit, out of it by the destination's equivalence. A missing destination
// equivalence gives 0.
double ConvierteEntreUnidades(const QString& IdArticulo, const QString& UnidadOrigen, double Cantidad,
                              const QString& UnidadDestino)
{
    const QString origen = UnidadOrigen.trimmed();
    const QString destino = UnidadDestino.trimmed();
    if (Cantidad == 0 || lang::sameText(origen, destino))
        return Cantidad;
    const QString unidadArticulo = ObtieneUnidadArticulo(IdArticulo);
    const double enUnidadArticulo = ConvierteCantidadUnidad(IdArticulo, unidadArticulo, Cantidad, origen);
    if (lang::sameText(destino, unidadArticulo))
        return enUnidadArticulo;
    // The equivalence of the destination turns its quantities into the
    // article's unit; the way back inverts its operator.
    QString operador;
    QString unidad;
    double coeficiente = 0;
    bool sinUnidad = false;
    if (!IdArticuloTieneEquivalencias(IdArticulo, destino, operador, unidad, coeficiente, sinUnidad))
        return 0;
    // Any operator other than "*" becomes "*".
    return AplicaEquivalencia(enUnidadArticulo, operador == u"*" ? QStringLiteral("/") : QStringLiteral("*"),
                              coeficiente);
}

// A blank article leaves Stock as it came. Stock is overwritten only when the step list reports
// completion, with 0 when no row comes back.
void ControlStock(const QString& IdDeposito, const QString& IdArticulo, const QString& IdUnidad, double& Stock)
{
    if (IdArticulo.trimmed().isEmpty())
        return;
    db::Recordset rs;
    double stock = 0;
    const bool completo = ErrorTrap::showing(QStringLiteral("ControlStock")).run({
        [&] { ObjDB().AbrirRecordset(sentencias::StockDelArticulo(IdDeposito, IdArticulo, IdUnidad), rs); },
        [&] { stock = rs.Eof() ? 0 : cantidadDe(rs, QStringLiteral("STOCK")); },
        [&] { ObjDB().CierraRecordset(rs); },
    });
    if (completo)
        Stock = stock;
}

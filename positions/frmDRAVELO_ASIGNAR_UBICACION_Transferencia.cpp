// The transfer of one line: its quantity checked, placed in positions through
// the position dialog, and the line saved into the voucher of the header.
#include "positions/frmDRAVELO_ASIGNAR_UBICACION.h"

#include "positions/GrabacionTransferencia.h"
#include "positions/LineasSinPosicion.h"
#include "positions/ReaperturaTransferencia.h"
#include "positions/ValidacionAsignacion.h"
#include "positions/frmPosicionEntradas.h"

#include "core/DB_Dll.h"
#include "core/Globals.h"
#include "core/Transacciones.h"
#include "grid/VrDbGrid.h"
#include "platform/ErrorTrap.h"
#include "platform/FlexGrid.h"
#include "platform/Host.h"
#include "platform/Prompts.h"
#include "platform/Value.h"
#include "rules/Codigos.h"

#include <QLabel>

// The typed quantity is checked against the row's Cantidad cell by ValidaTransferencia, and the
// verdict's step picks the outcome. Nada returns a default result, Rechazo carries the verdict's
// message, and Cero blanks the row's positions and quantities. Only Posiciones goes on to ask for
// positions and to save the line.
ResultadoTransferencia frmDRAVELO_ASIGNAR_UBICACION::TransfiereLinea(int fila, const QString& cantidad)
{
    using Estado = ResultadoTransferencia::Estado;
    FlexGrid& grid = *VrDbGrid1->MsFlexGrid;
    ResultadoTransferencia r;
    const VeredictoTransferencia v =
        ValidaTransferencia(cantidad, grid.TextMatrix(fila, columnaLinea::Cantidad), ComprobanteExistente);
    switch (v.paso) {
    case VeredictoTransferencia::Paso::Nada: return r;
    case VeredictoTransferencia::Paso::Rechazo:
        r.estado = Estado::Rechazada;
        r.motivo = v.mensaje;
        return r;
    case VeredictoTransferencia::Paso::Cero:
        grid.setTextMatrix(fila, columnaLinea::Posiciones, QString());
        grid.setTextMatrix(fila, columnaLinea::Cantidades, QString());
        r.estado = Estado::Vaciada;
        return r;
    case VeredictoTransferencia::Paso::Posiciones: break;
    }

    // A reopened line is saved only over what it was loaded with.
    const QString cantidadesCargadas = grid.TextMatrix(fila, columnaLinea::Cantidades);
    const QString posicionesCargadas = grid.TextMatrix(fila, columnaLinea::Posiciones);
    // The accepted quantity comes back as text; posicionesUtiles is filled only on the automatic
    // path.
    r.cantidad = PidePosiciones(fila, v.cantidad.toDouble(), &r.posicionesUtiles);
    // An accepted quantity that is not above zero as a Currency counts as a cancel, and nothing is
    // saved.
    if (!(Currency::fromText(r.cantidad) > Currency())) {
        r.estado = Estado::Cancelada;
        return r;
    }
    // The list of usable positions is handed back only with a cancelled result; a line that goes
    // on to be saved reports none.
    r.posicionesUtiles.clear();
    const LineaGrabada grabada = GrabaLinea(fila, cantidadesCargadas, posicionesCargadas);
    // The save's flags pass through unchanged, so the caller learns of an abandoned save, another
    // station or an occupied place from here alone.
    r.estado = grabada.grabada ? Estado::Grabada : Estado::Fallida;
    r.abandonada = grabada.abandonada;
    r.otroPuesto = grabada.otroPuesto;
    r.lugarOcupado = grabada.lugarOcupado;
    return r;
}

// Both paths fill a PosicionEntradas through pregunta and copy its answer back through respuesta.
// The accepted quantity goes to Transferir and the positions and quantities to their cells. The
// return value is the accepted quantity as text.
QString frmDRAVELO_ASIGNAR_UBICACION::PidePosiciones(int fila, double cantidad, QStringList* utiles)
{
    FlexGrid& grid = *VrDbGrid1->MsFlexGrid;
    const auto pregunta = [&](PosicionEntradas& dialogo) {
        dialogo.eIdDeposito = lang::trimBlanks(texto(QStringLiteral("IdDeposito"))).toString();
        dialogo.eDepositoDescripcion = LblDescDeposito->text().trimmed();
        dialogo.Posiciones = grid.TextMatrix(fila, columnaLinea::Posiciones);
        dialogo.Cantidades = grid.TextMatrix(fila, columnaLinea::Cantidades);
        dialogo.eCantidadPedida = cantidad;
        dialogo.eIdArticulo = grid.TextMatrix(fila, columnaLinea::IdArticulo);
        dialogo.eDescripcion = grid.TextMatrix(fila, columnaLinea::Descripcion);
        dialogo.eUnidadArticulo = grid.TextMatrix(fila, columnaLinea::IdUnidad);
        // Quantities may go down only on a new voucher that is not an existing one, and they may
        // never go up.
        dialogo.ePermiteModificarCantidadesParaAbajo = NuevoComprobante && !ComprobanteExistente;
        dialogo.ePermiteModificarCantidadesParaArriba = false;
        dialogo.eProposicionAutomatica = PropuestaAutomatica;
        dialogo.eComprobanteExistente = ComprobanteExistente;
        dialogo.CantidadesEnELFORMULARIO.clear();
        dialogo.PosicionesEnELFORMULARIO.clear();
    };
    const auto respuesta = [&](const PosicionEntradas& dialogo) {
        const QString aceptada = lang::numberText(dialogo.eCantidadPedida);
        grid.setTextMatrix(fila, columnaLinea::Transferir, aceptada);
        grid.setTextMatrix(fila, columnaLinea::Posiciones, dialogo.Posiciones);
        grid.setTextMatrix(fila, columnaLinea::Cantidades, dialogo.Cantidades);
        return aceptada;
    };
    if (PropuestaAutomatica) {
        // The dialog would be built only to accept its own proposal unseen:
        // its logic runs over cells in memory instead, with the same reads.
        DatosPosicionesSql lecturas;
        GrillaMemoria celdas;
        PosicionEntradas dialogo(lecturas, celdas);
        pregunta(dialogo);
        dialogo.CargaYAcepta();
        // Row 0 of the cells is the header, and the loop does not run when utiles is null. A row
        // is listed when it is enabled and its position, without trailing blanks, is not empty.
        for (int r = 1; utiles && r < celdas.Rows(); ++r) {
            const QString posicion = Codigo(celdas.TextMatrix(r, PosicionEntradas::ColPosicion));
            if (dialogo.EsFilaHabilitada(r) && !posicion.isEmpty())
                *utiles << posicion;
        }
        return respuesta(dialogo);
    }
    // The form is loaded before it is shown modally, and its answer is copied back once it closes,
    // whichever button closed it. TransfiereLinea sees a cancel only through the quantity
    // returned.
    frmPosicionEntradas dialogo(this);
    pregunta(dialogo);
    dialogo.Form_Load();
    prompts().showModal(dialogo);
    return respuesta(dialogo);
}

// The braces fill LineaTransferencia in its member order, so the cell order here must follow that
// struct's declaration.
LineaTransferencia frmDRAVELO_ASIGNAR_UBICACION::Linea(int fila) const
{
    const FlexGrid& grid = *VrDbGrid1->MsFlexGrid;
    const auto celda = [&](int col) { return grid.TextMatrix(fila, col); };
    return {celda(columnaLinea::IdArticulo), celda(columnaLinea::Descripcion), celda(columnaLinea::NroLote),
            celda(columnaLinea::IdUnidad),   celda(columnaLinea::Transferir),  celda(columnaLinea::Cantidades),
            celda(columnaLinea::Posiciones), celda(columnaLinea::Id)};
}

// The numbering follows the form's state. A new voucher uses Fijada once its number is fixed and
// Nueva before that, an existing voucher uses Reabierta, and neither returns a default
// LineaGrabada with nothing saved.
LineaGrabada frmDRAVELO_ASIGNAR_UBICACION::GrabaLinea(int fila, const QString& cantidadesCargadas,
                                                     const QString& posicionesCargadas)
{
    NumeracionLinea numeracion;
    if (NuevoComprobante)
        numeracion = NumeroFijado ? NumeracionLinea::Fijada : NumeracionLinea::Nueva;
    else if (ComprobanteExistente)
        numeracion = NumeracionLinea::Reabierta;
    else
        return {};

    CabeceraTransferencia cabecera;
    LineaTransferencia linea;
    // The header fields and the row are read under the error trap. An error there shows the error
    // dialog and ends with a default answer, before any save.
    const bool leidos = ErrorTrap::showing(QString()).run({[&] {
        cabecera = {{texto(QStringLiteral("Sucursal")), texto(QStringLiteral("numero")), texto(QStringLiteral("letra"))},
                    texto(QStringLiteral("iddeposito"))};
        linea = Linea(fila);
        // Only a reopened line carries the cells it was loaded with.
        if (numeracion == NumeracionLinea::Reabierta) {
            linea.CantidadesCargadas = cantidadesCargadas;
            linea.PosicionesCargadas = posicionesCargadas;
        }
    }});
    if (!leidos)
        return {};

    // A failure is reported by the save itself, and its answer says so; the
    // automatic proposal tells once, at its end, of the lines another
    // station saved first.
    bool fallo = false;
    // The automatic proposal saves with AvisoOtroPuesto::Calla, so no notice is shown per line;
    // every other save shows it with Avisa.
    const LineaGrabada grabada =
        GrabaLineaTransferencia(ObjDB(), cabecera, numeracion, linea, UsuarioLogeado, host().now().date(), fallo,
                                PropuestaAutomatica ? AvisoOtroPuesto::Calla : AvisoOtroPuesto::Avisa);
    // The reload's failure flag and error number are not read; the answer returned stays the
    // save's own.
    if (grabada.otroPuesto && numeracion == NumeracionLinea::Reabierta) {
        // The page's reload then shows the positions stored now, not those
        // the line was reopened with.
        bool recargaFallida = false;
        std::int32_t nroError = 0;
        EjecutaTransaccion(ObjDB(), SentenciasRecargaLinea(ObjDB(), cabecera.Comprobante, linea), recargaFallida,
                           nroError, false);
    }
    if (!grabada.grabada)
        return grabada;
    // A new voucher takes its number from its first saved line. Writing that number into the
    // header and setting NumeroFijado makes every later line use Fijada, so the voucher is
    // numbered only once.
    if (numeracion == NumeracionLinea::Nueva) {
        ponTexto(QStringLiteral("SUCURSAL"), grabada.comprobante.Sucursal);
        ponTexto(QStringLiteral("NUMERO"), grabada.comprobante.Numero);
        ponTexto(QStringLiteral("LETRA"), grabada.comprobante.Letra);
        NumeroFijado = true;
    }
    // The row keeps the id the save gave it, and Linea reads that id as the line's Id on the next
    // save.
    if (!grabada.id.isEmpty())
        VrDbGrid1->MsFlexGrid->setTextMatrix(fila, columnaLinea::Id, grabada.id);
    return grabada;
}

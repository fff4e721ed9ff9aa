/*
 * Lets the operator split a requested quantity (Cantidad1) of an article in one depot across
 * storage positions and, when lots are used, across lots. CargaDatos builds the grid in a fixed
 * order: first the header, then one row per position and lot with a positive balance, then an
 * optional depot row for stock held without a position. After that it either restores an earlier
 * split or distributes the quantity over the rows. m_disponibles runs parallel to the grid rows
 * and holds each row's exact available amount in the line's unit, while m_filaDeposito marks the
 * depot row or is -1. Accepting checks the total and writes the split into Posiciones and, with
 * lots, into Lotes.
 */
#include "voucher_dialogs/FrmLoteyPosicion.h"

#include "core/DB_Dll.h"
#include "core/Objetos.h"
#include "platform/ErrorTrap.h"
#include "platform/FlexGrid.h"
#include "platform/TextBox.h"
#include "platform/Value.h"
#include "rules/LoteSerie.h"
#include "rules/Stock.h"
#include "vouchers/ListasSerieLote.h"
#include "vouchers/NumeroCelda.h"

#include <QLabel>
#include <algorithm>

namespace {

// Only the quantity column opens; Enter in it goes down a row, and on the
// last row gives the focus to the accept button.
const AjustesEditorGrilla kEditor{{FrmLoteyPosicion::ColCantidad}, {FrmLoteyPosicion::ColCantidad},
                                  FrmLoteyPosicion::ColCantidad, -1};

}  // namespace

FrmLoteyPosicion::FrmLoteyPosicion(QWidget* parent)
    : DialogoDetalle(QStringLiteral("FrmLoteyPosicion"), QString(), parent)
{
    setAjustesEditor(kEditor);
}

void FrmLoteyPosicion::MuestraArticulo(const QString& texto)
{
    lblArticulo->setText(texto);
}

void FrmLoteyPosicion::CargaDatos()
{
    ErrorTrap::skipping().run({
        [&] { EsPosicionYLote = EsPosicion && EsLote; },
        [&] {
            // Only these three flag combinations set a title; with neither flag the window keeps
            // whatever title it had.
            if (EsPosicionYLote)
                setWindowTitle(QStringLiteral("Posiciones y Lotes (Deposito: ") + Deposito + u')');
            else if (EsPosicion)
                setWindowTitle(QStringLiteral("Posiciones (Deposito: ") + Deposito + u')');
            else if (EsLote)
                setWindowTitle(QStringLiteral("Números de Lote (Deposito: ") + Deposito + u')');
        },
        [&] { lblArticulo->setText(lang::properCase(ArticuloDescripcion)); },
        [&] { InicializaGrid(); },
        [&] { VerificaAnteriores(); },
        [&] {
            // The cursor starts on the quantity of the last row, which is the depot row whenever
            // one was added.
            MSFlexGrid1->setRow(MSFlexGrid1->Rows() - 1);
            MSFlexGrid1->setCol(ColCantidad);
        },
        [&] { AjustaGrilla(); },
    });
}

void FrmLoteyPosicion::InicializaGrid()
{
    FlexGrid& g = *MSFlexGrid1;
    g.Clear();
    g.setCols(5);
    g.setRows(1);
    m_filaDeposito = -1;
    // Index 0 stands for the header row, so that later pushes keep m_disponibles[row] aligned with
    // grid row numbers.
    m_disponibles.assign(1, 0.0);
    const char* const encabezados[] = {"POSICION", "LOTE", "UNIDAD", "DISPONIBLE", "CANT."};
    const int anchos[] = {12, 12, 6, 10, 8};
    for (int c = 0; c < 5; ++c) {
        const QString encabezado = QString::fromLatin1(encabezados[c]);
        g.setTextMatrix(0, c, encabezado);
        // Each column is as wide as the wider of its nominal width in characters and its header
        // text.
        g.setColWidth(c, std::max(AnchoDeX(anchos[c]), AnchoParaTexto(encabezado)));
    }
    g.setColAlignment(ColPosicion, flex::AlignCenterTop);
    g.setColAlignment(ColLote, flex::AlignCenterTop);
    // Without lots the lot column stays in the grid but is hidden by a zero width and a blank
    // header, so the column indices never shift.
    if (!ConLotes()) {
        g.setTextMatrix(0, ColLote, QString());
        g.setColWidth(ColLote, 0);
    }
}

void FrmLoteyPosicion::VerificaAnteriores()
{
    std::vector<QString> posiciones, cantidades, lotes;
    // The earlier strings are split before any rows exist; MuestraAnteriores then matches them
    // against the rows that CargaSaldos and AgregaFilaDeposito built.
    if (EsConsultaDePosicionLote)
        DescomponeAnteriores(posiciones, cantidades, lotes);
    CargaSaldos();
    AgregaFilaDeposito();
    if (EsConsultaDePosicionLote)
        MuestraAnteriores(posiciones, cantidades, lotes);
    else
        DistribuyeCantidad();
}

void FrmLoteyPosicion::DescomponeAnteriores(std::vector<QString>& posiciones, std::vector<QString>& cantidades,
                                            std::vector<QString>& lotes) const
{
    DescomponePosicionCantidadLote(PosicionesAnteriores, LotesAnteriores, posiciones, cantidades, lotes);
}

double FrmLoteyPosicion::EnUnidadDeLinea(const QString& unidad, double saldo) const
{
    // A line without unit takes the balance as it is kept.
    if (iUnidad.trimmed().isEmpty())
        return saldo;
    return ConvierteEntreUnidades(Articulo, unidad, saldo, iUnidad);
}

void FrmLoteyPosicion::CargaSaldos()
{
    DB_Dll& db = ObjDB();
    KumozenUtilidades& util = ObjUtilidades();
    const QString columnas = ConLotes()
                               ? QStringLiteral("SELECT AC_SALDOSLAYOUT.idposicion,AC_SALDOSLAYOUT.nrolote,"
                                                "AC_SALDOSLAYOUT.idunidadbase, isnull(AC_SALDOSLAYOUT.saldo,0) as disponible")
                               : QStringLiteral("SELECT AC_SALDOSLAYOUT.idposicion,AC_SALDOSLAYOUT.idunidadbase, "
                                                "isnull(AC_SALDOSLAYOUT.saldo,0) as disponible");
    // Only positions with a balance above zero are listed, ordered by lot, then by the position's
    // entry order, then by position id.
    const QString sql =
        columnas
        + QStringLiteral(" FROM AC_SALDOSLAYOUT, ma_posiciones WHERE  ac_saldoslayout.iddeposito=ma_posiciones.iddeposito "
                         "and ac_saldoslayout.idposicion=ma_posiciones.idposicion and  ac_saldoslayout.IDDEPOSITO=")
        + db.SQLValue(util.AlineaDerecha(Deposito, 4)) + QStringLiteral(" and ac_saldoslayout.idarticulo=")
        + db.SQLValue(util.AlineaDerecha(Articulo, 25))
        + QStringLiteral(" and ac_saldoslayout.saldo > 0 order by ac_saldoslayout.nrolote,ma_posiciones.ordeningreso,"
                         "ac_saldoslayout.idposicion  ");
    db::Recordset rs;
    db.AbrirRecordset(sql, rs);
    // Stretches m_disponibles to the current row count (just the header after InicializaGrid), so
    // that each pushed balance lands at its row's index.
    m_disponibles.resize(static_cast<std::size_t>(MSFlexGrid1->Rows()), 0.0);
    AgregaFilas([&](FilasLeidas& filas) {
        if (rs.Eof())
            return;
        // Each field found by its name once, not on every row.
        const db::Field& posicion = rs.field(QStringLiteral("IdPosicion"));
        const db::Field* const lote = ConLotes() ? &rs.field(QStringLiteral("NroLote")) : nullptr;
        const db::Field& unidad = rs.field(QStringLiteral("IdUnidadBase"));
        const db::Field& disponible = rs.field(QStringLiteral("disponible"));
        for (; !rs.Eof(); rs.MoveNext()) {
            QString* const fila = filas.nueva();
            fila[ColPosicion] = lang::text(util.ValorNoNulo(posicion.Value())).trimmed();
            if (lote)
                fila[ColLote] = LoteSerie(lang::text(util.ValorNoNulo(lote->Value())));
            // The unit column shows the line's unit, not the stored base unit, because
            // EnUnidadDeLinea converts every balance into it.
            fila[ColUnidad] = iUnidad;
            m_disponibles.push_back(EnUnidadDeLinea(lang::text(unidad.Value()), lang::number(disponible.Value())));
            // The cell shows the formatted amount, while m_disponibles keeps the unformatted value
            // that DisponibleExacto hands out.
            fila[ColDisponible] = TextoCelda(m_disponibles.back());
            // With lots every row starts at "0"; without lots the quantity cell is left blank.
            fila[ColCantidad] = ConLotes() ? QStringLiteral("0") : QString();
        }
    });
    db.CierraRecordset(rs);
}

void FrmLoteyPosicion::AgregaFilaDeposito()
{
    DB_Dll& db = ObjDB();
    KumozenUtilidades& util = ObjUtilidades();
    // The unit of each row is read too, so that the depot's balance is shown
    // in the line's unit like every other row; its rows (one per lot and
    // unit) add up.
    const QString sql = QStringLiteral("SELECT (ISNULL(SALDO,0)) AS SALDO, IDUNIDADBASE FROM AC_SALDOSLAYOUT WHERE IDDEPOSITO=")
                      + db.SQLValue(util.AlineaDerecha(Deposito, 4)) + QStringLiteral(" AND IDARTICULO=")
                      + db.SQLValue(util.AlineaDerecha(Articulo, 25)) + QStringLiteral(" and idposicion is null");
    db::Recordset rs;
    db.AbrirRecordset(sql, rs);
    // With no positionless balance no depot row is added, and m_filaDeposito stays -1.
    if (rs.Eof()) {
        db.CierraRecordset(rs);
        return;
    }
    double saldo = 0;
    for (; !rs.Eof(); rs.MoveNext())
        saldo += EnUnidadDeLinea(lang::text(rs.value(QStringLiteral("IDUNIDADBASE"))),
                                 lang::number(rs.value(QStringLiteral("SALDO"))));
    db.CierraRecordset(rs);

    FlexGrid& g = *MSFlexGrid1;
    const int fila = g.Rows();
    g.setRows(fila + 1);
    m_filaDeposito = fila;
    g.setTextMatrix(fila, ColPosicion, QStringLiteral("DEPOSITO ") + Deposito);
    // Resized to the new row's index before the push, so its balance sits at m_disponibles[fila];
    // for example, a header and three position rows give fila 4 and size 4, and the push fills
    // index 4.
    m_disponibles.resize(static_cast<std::size_t>(fila), 0.0);
    m_disponibles.push_back(saldo);
    g.setTextMatrix(fila, ColDisponible, TextoCelda(saldo));
    g.setTextMatrix(fila, ColCantidad, QStringLiteral("0"));
    // The position column widens to fit the depot caption, with three leading spaces as margin.
    g.setColWidth(ColPosicion, std::max(g.ColWidth(ColPosicion), AnchoParaTexto(QStringLiteral("   DEPOSITO ") + Deposito)));
}

double FrmLoteyPosicion::DisponibleExacto(int fila, int columnaStock) const
{
    // Row 0 and rows beyond the vector fall back to the base class.
    if (fila > 0 && static_cast<std::size_t>(fila) < m_disponibles.size())
        return m_disponibles[static_cast<std::size_t>(fila)];
    return DialogoDetalle::DisponibleExacto(fila, columnaStock);
}

void FrmLoteyPosicion::MuestraAnteriores(const std::vector<QString>& posiciones,
                                         const std::vector<QString>& cantidades, const std::vector<QString>& lotes)
{
    FlexGrid& g = *MSFlexGrid1;
    const auto item = [](const std::vector<QString>& v, std::size_t k) { return k < v.size() ? v[k] : QString(); };
    // The last item of the decomposed lists is never read, because the loop stops one short of the
    // size.
    for (std::size_t k = 0; k + 1 < posiciones.size(); ++k) {
        const QString posicion = posiciones[k];
        const QString cantidad = item(cantidades, k);
        // The depot's share has no position; without a depot row it has no
        // place and is dropped, like a position that holds nothing now.
        if (posicion.isEmpty()) {
            if (m_filaDeposito > 0)
                g.setTextMatrix(m_filaDeposito, ColCantidad, cantidad);
            continue;
        }
        // Only the first row that matches the position (compared by sameText), and with lots also
        // the lot, gets the quantity; the depot row is skipped here.
        for (int fila = 1; fila < g.Rows(); ++fila) {
            if (fila == m_filaDeposito || !lang::sameText(g.TextMatrix(fila, ColPosicion), posicion))
                continue;
            if (ConLotes() && !MismoLoteSerie(g.TextMatrix(fila, ColLote), item(lotes, k)))
                continue;
            g.setTextMatrix(fila, ColCantidad, cantidad);
            break;
        }
    }
}

double FrmLoteyPosicion::SumaFilas(long MenosCual) const
{
    // Sums the quantity column while leaving out row MenosCual; -1 leaves out no row.
    return SumaColumna(ColCantidad, MenosCual);
}

bool FrmLoteyPosicion::ValidaCantidadCantidadPedida() const
{
    // True only when the total equals Cantidad1 after ComoCelda.
    return SumaColumna(ColCantidad, -1) == ComoCelda(Cantidad1);
}

void FrmLoteyPosicion::DistribuyeCantidad()
{
    // A row alone is no exception: it gives no more than it holds either,
    // and what it lacks is the shortfall the accept tells.
    DistribuyeEnOrden(Cantidad1, ColDisponible, ColCantidad);
}

void FrmLoteyPosicion::CompletaTodoIgual()
{
    CompletaColumna(ColUnidad);
}

void FrmLoteyPosicion::CampoValida(TextBox& Texto)
{
    ErrorTrap::showing(QStringLiteral("CampoValida")).run({[&] {
        HayError = false;
        const QString texto = Texto.text().trimmed();
        const QString campo = Texto.dataField().trimmed();
        FlexGrid& g = *MSFlexGrid1;
        // A field other than the quantity is only written when row 1 is being edited, and
        // CompletaTodoIgual then spreads it.
        if (!lang::sameText(campo, u"Cantidad")) {
            if (g.Row() == 1) {
                g.setText(texto);
                CompletaTodoIgual();
            }
            return;
        }
        // An empty quantity passes. Otherwise it must be numeric, not below zero, and pass Cabe
        // against the row's available amount and Cantidad1; each failure sets HayError and warns.
        if (!texto.isEmpty() && !lang::isNumber(texto)) {
            HayError = true;
            Aviso(QStringLiteral("Debe Ingresar un Valor Numerico"));
        } else if (NumeroCelda(texto) < 0) {
            HayError = true;
            Aviso(QStringLiteral("La Cantidad no puede ser Menor a Cero"));
        } else if (!Cabe(g.Row(), NumeroCelda(texto), Cantidad1, ColDisponible)) {
            HayError = true;
            Aviso(QStringLiteral("No hay disponible para esa posicion"));
        }
    }});
}

void FrmLoteyPosicion::Toolbar1_ButtonClick(int Index)
{
    ErrorTrap::showing(QStringLiteral("Toolbar1_ButtonClick")).run({[&] {
        FlexGrid& g = *MSFlexGrid1;
        // Buttons 1 and 2 act only while the quantity column is current and the pending edit has
        // been confirmed.
        if (g.Col() != ColCantidad || (Index != 1 && Index != 2) || !ConfirmaEditor())
            return;
        // Button 1 copies the current cell's text to its own row and every row below; button 2
        // writes "0" there instead.
        const QString texto = Index == 1 ? g.Text().trimmed() : QStringLiteral("0");
        for (int fila = g.Row(); fila < g.Rows(); ++fila)
            g.setTextMatrix(fila, ColCantidad, texto);
    }});
}

void FrmLoteyPosicion::CmdAceptar_Click()
{
    ErrorTrap::showing(QStringLiteral("CmdAceptar_Click")).run({[&] {
        if (!ConfirmaEditor())
            return;
        // If ControlaTotal refuses the sum, nothing is written and the dialog stays open.
        if (!ControlaTotal(Cantidad1, SumaFilas(-1), MostrarForm,
                           QStringLiteral("La suma de cantidades informadas es Menor a la cantidad solicitada ")))
            return;
        const FlexGrid& g = *MSFlexGrid1;
        // Both lists start with "|" and close each share with "|"; the depot row contributes an
        // empty position and an empty lot. For example, position A1 with 3 of a lot that LoteSerie
        // gives as L7, plus the depot with 2, yields Posiciones "|A1*3|*2|" and Lotes "|L7||".
        QString posiciones = QStringLiteral("|");
        QString lotes = QStringLiteral("|");
        for (int fila = 1; fila < g.Rows(); ++fila) {
            // Any quantity that reads 0 ("0", "00", "0.00") takes nothing;
            // any other, however small, is a share.
            const QString cantidad = g.TextMatrix(fila, ColCantidad).trimmed();
            if (NumeroCelda(cantidad) == 0)
                continue;
            // Written straight onto the lists: a text built apart for each
            // row would be copied once more.
            const bool deposito = fila == m_filaDeposito;
            if (!deposito)
                posiciones += g.TextMatrix(fila, ColPosicion).trimmed();
            posiciones += u'*';
            posiciones += cantidad;
            posiciones += u'|';
            if (!deposito)
                lotes += LoteSerie(g.TextMatrix(fila, ColLote));
            lotes += u'|';
        }
        Posiciones = posiciones;
        // Lotes is written only when lots are in use; otherwise it keeps its previous value.
        if (ConLotes())
            Lotes = lotes;
        Oculta();
    }});
}

// The grid's cell editor on the start-up form: only a line's transfer
// quantity is typed, and confirming it runs the road of the line.
#include "frmDRAVELO_ASIGNAR_UBICACION.h"

#include "LineasSinPosicion.h"

#include "core/Objetos.h"
#include "grid/VrDbGrid.h"
#include "platform/CellEditor.h"
#include "platform/FlexGrid.h"
#include "platform/Keys.h"
#include "platform/TextBox.h"
#include "platform/Value.h"
#include "rules/Codigos.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTableView>
#include <utility>

using Form = frmDRAVELO_ASIGNAR_UBICACION;

int Form::EditorHost::ColumnaEditable() const
{
    return columnaLinea::Transferir;
}

bool Form::EditorHost::ColEdit(long col, long row)
{
    return f.ColEdit(col, row);
}

void Form::EditorHost::TextPropiedades(TextBox& editor, long column)
{
    f.TextPropiedades(editor, column);
}

bool Form::EditorHost::ValidaEditor(TextBox& editor)
{
    // Clearing the flag first means FilaSiguienteElegida later reports only a row picked during
    // this check, not one left over from an earlier cell.
    f.m_filaSiguienteElegida = false;
    bool avanza = true;
    f.CampoValida(editor, avanza);
    // CampoValida sets HayError, so true here means the value was refused or its save failed.
    return f.HayError;
}

// The grid moves one row down by its own key handling, so that a Down on the
// page's last row turns the page as the operator's own would.
void Form::EditorHost::CeldaNoEditable(FlexGrid& grid)
{
    // On the grid's last row nothing is sent.
    if (grid.Row() == grid.Rows() - 1)
        return;
    QKeyEvent abajo(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(grid.view(), &abajo);
}

bool Form::EditorHost::FilaSiguienteElegida()
{
    // The flag is returned and cleared at once, so a row chosen by ValidaCantidadATransferir
    // steers only one move of the editor.
    return std::exchange(f.m_filaSiguienteElegida, false);
}

void Form::EditorHost::EnterEnUltimaFila(FlexGrid& grid)
{
    // Only on the last page does Enter on the last row stay there, on the transfer cell; on other
    // pages the grid is left as it is.
    if (f.VrDbGrid1->PaginaActual() != f.VrDbGrid1->UltimaPagina())
        return;
    grid.setRow(grid.Rows() - 1);
    grid.setCol(columnaLinea::Transferir);
}

void Form::EditorHost::AntesDeMover(TextBox& editor)
{
    // CmdConsultar and its Enter replay find the editor through ControlActivo, so it is recorded
    // before the editor moves.
    f.ControlActivo = &editor;
}

void frmDRAVELO_ASIGNAR_UBICACION::MsflexKey(FlexGrid&, int&) {}

void frmDRAVELO_ASIGNAR_UBICACION::MsflexGridEdt(FlexGrid& grid, TextBox& editor, int KeyAscii)
{
    m_editor.MsflexGridEdt(grid, editor, KeyAscii);
}

void frmDRAVELO_ASIGNAR_UBICACION::EditKeyCode(FlexGrid& grid, TextBox& editor, int KeyCode, int Shift)
{
    m_editor.EditKeyCode(grid, editor, KeyCode, Shift);
}

bool frmDRAVELO_ASIGNAR_UBICACION::ColEdit(long col, long row)
{
    const FlexGrid& grid = *VrDbGrid1->MsFlexGrid;
    // Only the transfer column of a data row past the fixed rows is editable, and only while the
    // article column exists; for example, row 0 of a grid with one fixed row gives false.
    if (col != columnaLinea::Transferir || row < grid.FixedRows() || row >= grid.Rows()
        || grid.Cols() <= columnaLinea::IdArticulo)
        return false;
    // A row whose article code is empty holds no line, so its quantity cannot be typed.
    return !CodigoVacio(grid.TextMatrix(static_cast<int>(row), columnaLinea::IdArticulo));
}

void frmDRAVELO_ASIGNAR_UBICACION::TextPropiedades(TextBox& editor, long column)
{
    // 25 is the length for every column but the transfer quantity, which the switch cuts to 11.
    editor.setMaxLength(25);
    // One editor serves every column: the article's lookup goes with the
    // article column only, or a lookup on a quantity would feed it a code.
    editor.setTag(QString());
    switch (column) {
    case columnaLinea::IdArticulo:
        editor.setDataField(QStringLiteral("IDARTICULO"));
        editor.setTag(QStringLiteral("v_ma_articulos"));
        break;
    case columnaLinea::Cantidad: editor.setDataField(QStringLiteral("Cantidad")); break;
    case columnaLinea::Transferir:
        editor.setDataField(QStringLiteral("CantidadATransferir"));
        editor.setMaxLength(11);
        break;
    default: editor.setDataField(QString()); break;
    }
}

bool frmDRAVELO_ASIGNAR_UBICACION::ExisteArticuloEnGrid(const QString& Valor, long Fila, long& FilaEncontrada)
{
    const FlexGrid& grid = *VrDbGrid1->MsFlexGrid;
    const QStringView buscado = lang::trimBlanks(Valor);
    // Rows are searched from 1, skipping Fila itself; the first match wins, and FilaEncontrada is
    // left untouched when none matches.
    for (int fila = 1; fila < grid.Rows(); ++fila) {
        if (fila == Fila)
            continue;
        if (lang::sameText(lang::trimBlanks(grid.TextMatrix(fila, columnaLinea::IdArticulo)), buscado)) {
            FilaEncontrada = fila;
            return true;
        }
    }
    return false;
}

// --- the grid's relayed events --------------------------------------------------

void frmDRAVELO_ASIGNAR_UBICACION::VrDbGrid1_MsFlexGridClick()
{
    // Each grid event below sets the editor up again for the current column, so a later lookup or
    // key check uses that column's tag and data field.
    ControlActivo = VrDbGrid1->txtEdit;
    TextPropiedades(*VrDbGrid1->txtEdit, VrDbGrid1->MsFlexGrid->Col());
}

void frmDRAVELO_ASIGNAR_UBICACION::VrDbGrid1_MsFlexGridEnterCell()
{
    ControlActivo = VrDbGrid1->txtEdit;
    TextPropiedades(*VrDbGrid1->txtEdit, VrDbGrid1->MsFlexGrid->Col());
}

void frmDRAVELO_ASIGNAR_UBICACION::VrDbGrid1_MsFlexGridGotFocus()
{
    ControlActivo = VrDbGrid1->txtEdit;
    TextPropiedades(*VrDbGrid1->txtEdit, VrDbGrid1->MsFlexGrid->Col());
    // On focus the editor's value is also confirmed into the grid through CellEditor::Confirma.
    CellEditor::Confirma(*VrDbGrid1->MsFlexGrid, *VrDbGrid1->txtEdit);
}

void frmDRAVELO_ASIGNAR_UBICACION::VrDbGrid1_MSFlexGridKeyDown(int& KeyCode, int)
{
    TextBox& editor = *VrDbGrid1->txtEdit;
    MsflexKey(*VrDbGrid1->MsFlexGrid, KeyCode);
    ControlActivo = &editor;
    TextPropiedades(editor, VrDbGrid1->MsFlexGrid->Col());
    // The editor's text is trimmed here, after its setup for the column.
    editor.setText(editor.text().trimmed());
}

void frmDRAVELO_ASIGNAR_UBICACION::VrDbGrid1_MSFlexGridKeyPress(int& KeyAscii)
{
    MsflexGridEdt(*VrDbGrid1->MsFlexGrid, *VrDbGrid1->txtEdit, KeyAscii);
}

void frmDRAVELO_ASIGNAR_UBICACION::VrDbGrid1_MSFlexGridLeaveCell()
{
    // Confirming on leave writes the editor's value into the cell before the grid moves on.
    CellEditor::Confirma(*VrDbGrid1->MsFlexGrid, *VrDbGrid1->txtEdit);
}

void frmDRAVELO_ASIGNAR_UBICACION::VrDbGrid1_MSFlexGridMouseDown(int Button, int, float, float)
{
    // Button 2 opens the lookup for the current cell, using the tag TextPropiedades gave the
    // editor.
    if (Button == 2)
        CmdConsultar();
}

void frmDRAVELO_ASIGNAR_UBICACION::VrDbGrid1_txtEditGotFocus()
{
    ControlActivo = VrDbGrid1->txtEdit;
    TextPropiedades(*VrDbGrid1->txtEdit, VrDbGrid1->MsFlexGrid->Col());
}

void frmDRAVELO_ASIGNAR_UBICACION::VrDbGrid1_txtEditKeyDown(int& KeyCode, int)
{
    m_editor.TeclaEnEditor(*VrDbGrid1->MsFlexGrid, *VrDbGrid1->txtEdit, KeyCode);
}

void frmDRAVELO_ASIGNAR_UBICACION::VrDbGrid1_txtEditKeyPress(int& KeyAscii)
{
    TextBox& editor = *VrDbGrid1->txtEdit;
    ControlActivo = &editor;
    TextPropiedades(editor, VrDbGrid1->MsFlexGrid->Col());
    // KeyAscii is passed by reference, so FiltraTecla can change the typed key; the editor is set
    // up first so the filter sees the current column's setup.
    ObjCampos().FiltraTecla(&editor, KeyAscii);
}

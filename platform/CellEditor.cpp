/*
 * Floats a text box over a flex grid's current cell and moves through the grid on the editor's
 * keys, leaving each form-specific choice to the Host. MsflexGridEdt opens the editor,
 * TeclaEnEditor checks the typed text on an advance key, and EditKeyCode then moves the row or
 * column. Each procedure runs as a list of steps through an ErrorTrap. The steps share local flags
 * set by earlier steps, so their order matters.
 */
#include "platform/CellEditor.h"

#include "platform/ErrorTrap.h"
#include "platform/FlexGrid.h"
#include "platform/Keys.h"
#include "platform/TextBox.h"
#include "platform/kumozen/KumozenCampos.h"

#include <QCoreApplication>

namespace {

// A step that lets pending events run, such as those raised when the grid takes the focus, before
// the next step changes the row.
void cede()
{
    QCoreApplication::processEvents();
}

}  // namespace

void CellEditor::Desplaza(FlexGrid& grid)
{
    // Example: a grid 300 high with the cell's top at 290 and the cell 20 high reaches 310, so the
    // grid scrolls one row.
    if (grid.Height() < grid.CellTop() + grid.CellHeight())
        grid.setTopRow(grid.TopRow() + 1);
}

void CellEditor::Confirma(FlexGrid& grid, TextBox& editor)
{
    if (!editor.Visible())
        return;
    grid.setText(editor.text());
    editor.setVisible(false);
}

void CellEditor::MsflexGridEdt(FlexGrid& grid, TextBox& editor, int KeyAscii)
{
    // Starts false, so a ColEdit that never answers leaves the cell not editable and the last step
    // calls CeldaNoEditable.
    bool editable = false;
    ErrorTrap::showingExceptInvalidCalls(QStringLiteral("MSFLEXGRIDEDT"))
        .run({
            [&] { editable = m_host.ColEdit(grid.Col(), grid.Row()); },
            [&] {
                if (editable)
                    editor.Move(grid.Left() + grid.CellLeft(), grid.Top() + grid.CellTop(), grid.CellWidth(),
                                grid.CellHeight());
            },
            [&] {
                if (editable) {
                    editor.setVisible(true);
                    editor.raise();
                }
            },
            [&] {
                if (editable)
                    m_host.TextPropiedades(editor, grid.Col());
            },
            [&] {
                if (!editable)
                    return;
                if (KeyAscii >= 0 && KeyAscii <= keys::Space) {
                    editor.setText(grid.Text());
                    // A start far past any short text puts the caret after the cell's text.
                    editor.setSelStart(1000);
                } else {
                    editor.setText(QString(QChar(KeyAscii)));
                    // The caret goes after the one typed character, so typing continues from it.
                    editor.setSelStart(1);
                }
            },
            [&] {
                if (editable)
                    Desplaza(grid);
            },
            [&] {
                if (editable)
                    editor.SetFocus();
                else
                    m_host.CeldaNoEditable(grid);
            },
        });
}

void CellEditor::EditKeyCode(FlexGrid& grid, TextBox& editor, int KeyCode, int)
{
    const ErrorTrap::Step foco = [&] { grid.SetFocus(); };
    const ErrorTrap::Step desplaza = [&] { Desplaza(grid); };
    const ErrorTrap::Step siguienteFila = [&] {
        const int ultima = m_host.UltimaColumna();
        // With UltimaColumna 2 and the caret in column 1, Enter stays on the row.
        if (ultima >= 0 && grid.Col() != ultima)
            return;
        if (m_host.FilaSiguienteElegida()) {
            grid.setCol(m_host.ColumnaEditable());
            return;
        }
        // Example: with 10 rows, row 9 is the last one, so Enter there goes to EnterEnUltimaFila
        // instead of stepping down.
        if (grid.Row() < grid.Rows() - 1) {
            grid.setRow(grid.Row() + 1);
            grid.setCol(m_host.ColumnaEditable());
        } else {
            m_host.EnterEnUltimaFila(grid);
        }
    };
    std::vector<ErrorTrap::Step> pasos;
    switch (KeyCode) {
    case keys::Enter:
        if (m_host.EnterCedeAntes())
            pasos = {foco, cede, siguienteFila, desplaza};
        else
            pasos = {foco, siguienteFila, cede};
        break;
    case keys::Escape:
        // The editor hides before the grid takes the focus, so Confirma finds it hidden and the
        // cell keeps its old text.
        pasos = {[&] { editor.setVisible(false); }, foco, desplaza};
        break;
    case keys::Up:
        pasos = {foco, cede,
                 [&] {
                     // Up never moves onto the fixed header rows.
                     if (grid.Row() > grid.FixedRows())
                         grid.setRow(grid.Row() - 1);
                 },
                 desplaza};
        break;
    case keys::Down:
        pasos = {foco, cede,
                 [&] {
                     if (grid.Row() < grid.Rows() - 1) {
                         grid.setRow(grid.Row() + 1);
                         grid.setCol(0);
                     }
                 },
                 desplaza};
        break;
    default:
        // Any other key only scrolls the grid when the cell reaches below its bottom edge; Shift
        // is not used.
        pasos = {desplaza};
        break;
    }
    ErrorTrap::showingExceptInvalidCalls(QStringLiteral("EditKeyCode")).run(pasos);
}

void CellEditor::TeclaEnEditor(FlexGrid& grid, TextBox& editor, int KeyCode)
{
    // Esc gives the typed text up: it is never checked, so nothing the
    // operator meant to abandon can be saved, and a refused text never keeps
    // the operator from leaving it.
    if (KeyCode == keys::Escape) {
        EditKeyCode(grid, editor, KeyCode, 0);
        return;
    }
    bool avance = false;
    // Starts true, so a check that never answers counts as refused and the editor does not move
    // on.
    bool hayError = true;
    ErrorTrap::skipping().run({
        [&] { avance = KumozenCampos().EsTeclaAvance(KeyCode); },
        [&] {
            if (avance)
                hayError = m_host.ValidaEditor(editor);
        },
        [&] {
            if (avance && !hayError)
                m_host.AntesDeMover(editor);
        },
        [&] {
            if (avance && !hayError)
                m_host.TextPropiedades(editor, grid.Col());
        },
        [&] {
            if (avance && !hayError)
                EditKeyCode(grid, editor, KeyCode, 0);
        },
        [&] {
            if (avance)
                m_host.TrasTeclaAvance(grid);
        },
    });
}

/*
 * Shows the positions offered for one line in a grid and lets the operator type a quantity for
 * each position. Loading, checking and accepting come from the PosicionEntradas base, which reads
 * and writes cells through m_celdas once it is bound to this grid. The constructor builds the
 * widgets and layout, then conecta wires the grid, editor and button events, most of them under
 * the error trap. The caller fills the base's fields, then calls Form_Load, and only then shows
 * the form. F2 and Escape reach Form_KeyDown from any child through the event filter.
 */
#include "frmPosicionEntradas.h"

#include "core/Formularios.h"
#include "core/Objetos.h"
#include "platform/Buttons.h"
#include "platform/Colors.h"
#include "platform/ErrorTrap.h"
#include "platform/FlexGrid.h"
#include "platform/Keys.h"
#include "platform/Prompts.h"
#include "platform/TextBox.h"
#include "platform/Twips.h"
#include "platform/Value.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The label is a fixed 24 by 16 boxed swatch for the legend. Auto-fill is needed so that the
// Window color set by pinta is painted.
QLabel* muestra(QWidget* parent, const char* nombre)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setFixedSize(24, 16);
    l->setFrameShape(QFrame::Box);
    l->setAutoFillBackground(true);
    return l;
}

// The stored color value is converted by colors::fromStored and becomes the label's background.
void pinta(QLabel* l, std::uint32_t color)
{
    QPalette p = l->palette();
    p.setColor(QPalette::Window, colors::fromStored(color));
    l->setPalette(p);
}

// Handlers of the form's events run under the usual trap: an error reaches
// the error dialog, never the event loop.
template <typename F>
void manejador(const char* nombre, F&& f)
{
    // The name given is the one the error dialog shows for the handler that failed.
    ErrorTrap::showing(QString::fromLatin1(nombre)).run({std::forward<F>(f)});
}

}  // namespace

// With no datos, the base reads through the form's own sql member. The legend swatches are created
// with FrmHelp as their parent, so FrmHelp must be declared before them in the class.
frmPosicionEntradas::frmPosicionEntradas(QWidget* parent, DatosPosiciones* datos)
    : QDialog(parent),
      PosicionEntradas(datos ? *datos : static_cast<DatosPosiciones&>(sql), m_celdas),
      MSFlexGrid1(new FlexGrid(this)),
      txtEdit(new TextBox(this)),
      lblEncabezado(new QLabel(this)),
      CmdAceptar(new QPushButton(QStringLiteral("&Aceptar"), this)),
      CmdCancelar(new QPushButton(QStringLiteral("&Cancelar"), this)),
      FrmHelp(new QFrame(this)),
      ImgHelp(new QToolButton(this)),
      lblColorNormal(muestra(FrmHelp, "lblColorNormal")),
      lblColorSinEquivalencias(muestra(FrmHelp, "lblColorSinEquivalencias")),
      lblColorSinUnidadInformada(muestra(FrmHelp, "lblColorSinUnidadInformada")),
      lblColorPosicionInhabilitada(muestra(FrmHelp, "lblColorPosicionInhabilitada")),
      m_editor(*this)
{
    setObjectName(QStringLiteral("frmPosicionEntradas"));
    // Binding the cells to the grid must come before anything reads or writes a row through the
    // base.
    m_celdas.setGrid(MSFlexGrid1);

    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    // One fixed row and one fixed column leave row 1 as the first data row.
    MSFlexGrid1->setCols(Columnas);
    MSFlexGrid1->setRows(2);
    MSFlexGrid1->setFixedRows(1);
    MSFlexGrid1->setFixedCols(1);

    lblEncabezado->setObjectName(QStringLiteral("lblEncabezado"));
    CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
    CmdAceptar->setToolTip(QStringLiteral("(F2) Graba la grilla"));
    CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
    CmdCancelar->setToolTip(QStringLiteral("(ESC) Borra la grilla"));
    // Enter belongs to the grid's editor: no button takes it as the
    // default (on a focused button it presses that button, as everywhere).
    for (QPushButton* b : {CmdAceptar, CmdCancelar}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    ImgHelp->setObjectName(QStringLiteral("ImgHelp"));
    ImgHelp->setText(QStringLiteral("?"));
    ImgHelp->setFocusPolicy(Qt::NoFocus);

    txtEdit->setObjectName(QStringLiteral("txtEdit"));
    // The editor stays hidden until a cell is edited, and its visibility is how EnterCell and
    // ConfirmaEditor tell that an edit is pending.
    txtEdit->setVisible(false);

    FrmHelp->setObjectName(QStringLiteral("FrmHelp"));
    FrmHelp->setFrameShape(QFrame::Box);
    FrmHelp->setAutoFillBackground(true);
    auto* leyenda = new QGridLayout(FrmHelp);
    const std::pair<QLabel*, const char*> filas[] = {
        {lblColorNormal, "Posicion Habilitada"},
        {lblColorSinEquivalencias, "Sin Equiv. entre Art y Pos."},
        {lblColorSinUnidadInformada, "Unidad no informada en Pos."},
        {lblColorPosicionInhabilitada, "Posicion Inhabilitada"},
    };
    int fila = 0;
    for (const auto& [swatch, texto] : filas) {
        leyenda->addWidget(swatch, fila, 0);
        leyenda->addWidget(new QLabel(QString::fromLatin1(texto), FrmHelp), fila, 1);
        ++fila;
    }
    // The legend starts hidden and only the help button shows it.
    FrmHelp->setVisible(false);

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(lblEncabezado, 1);
    arriba->addWidget(ImgHelp);
    auto* abajo = new QHBoxLayout;
    abajo->addStretch(1);
    abajo->addWidget(CmdAceptar);
    abajo->addWidget(CmdCancelar);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(arriba);
    todo->addWidget(MSFlexGrid1, 1);
    todo->addLayout(abajo);
    // The width is the one that shows every column, and the height starts at 360.
    resize(AjustaAnchos(), 360);

    // Wiring comes last because conecta installs the filter on every child that exists at that
    // moment.
    conecta();
}

frmPosicionEntradas::~frmPosicionEntradas() = default;

// A widget created after this call gets no event filter, so F2 and Escape pressed in it would not
// reach Form_KeyDown.
void frmPosicionEntradas::conecta()
{
    FlexGrid* g = MSFlexGrid1;
    connect(g, &FlexGrid::Click, this, [this] { manejador("MSFlexGrid1_Click", [this] { Propiedades(); }); });
    connect(g, &FlexGrid::EnterCell, this, [this] {
        manejador("MSFlexGrid1_EnterCell", [this] {
            // Entering a cell clears the editor's text only when no edit is pending, so a visible
            // edit keeps what was typed.
            if (!txtEdit->Visible())
                txtEdit->setText(QString());
            Propiedades();
        });
    });
    connect(g, &FlexGrid::GotFocus, this, [this] {
        manejador("MSFlexGrid1_GotFocus", [this] {
            FrmHelp->setVisible(false);
            Propiedades();
            // When the grid regains focus, any edit still pending is confirmed into its cell.
            CellEditor::Confirma(*MSFlexGrid1, *txtEdit);
        });
    });
    connect(g, &FlexGrid::KeyDown, this, [this](int& KeyCode, int) {
        manejador("MSFlexGrid1_KeyDown", [&] {
            // Delete on a row with a position sets its quantity to 0 first. The editor's
            // properties then follow the current column, and its text loses surrounding blanks.
            MsflexKey(*MSFlexGrid1, KeyCode);
            Propiedades();
            txtEdit->setText(txtEdit->text().trimmed());
        });
    });
    connect(g, &FlexGrid::KeyPress, this, [this](int& KeyAscii) {
        manejador("MSFlexGrid1_KeyPress", [&] { MsflexGridEdt(*MSFlexGrid1, *txtEdit, KeyAscii); });
    });
    connect(g, &FlexGrid::DblClick, this, [this] {
        // A double click starts editing as if Space had been typed.
        manejador("MSFlexGrid1_DblClick", [this] { MsflexGridEdt(*MSFlexGrid1, *txtEdit, keys::Space); });
    });
    connect(g, &FlexGrid::LeaveCell, this, [this] {
        manejador("MSFlexGrid1_LeaveCell", [this] { CellEditor::Confirma(*MSFlexGrid1, *txtEdit); });
    });
    connect(g, &FlexGrid::Scroll, this, [this] { FrmHelp->setVisible(false); });

    connect(txtEdit, &TextBox::GotFocus, this, [this] { manejador("txtEdit_GotFocus", [this] { Propiedades(); }); });
    connect(txtEdit, &TextBox::KeyDown, this, [this](int& KeyCode, int) {
        // Keys in the editor go straight to m_editor, outside the error trap.
        m_editor.TeclaEnEditor(*MSFlexGrid1, *txtEdit, KeyCode);
    });
    connect(txtEdit, &TextBox::KeyPress, this, [this](int& KeyAscii) {
        // KeyAscii is a reference, so FiltraTecla can change or void the key before the editor
        // takes it.
        manejador("txtEdit_KeyPress", [&] {
            Propiedades();
            ObjCampos().FiltraTecla(txtEdit, KeyAscii);
        });
    });

    connect(ImgHelp, &QToolButton::clicked, this, [this] {
        // Laid out when the operator asks for it, not for every form built.
        FrmHelp->adjustSize();
        // The legend sits inside the grid's top-right corner, 20 pixels below its top and 20 to
        // the left of its width. For a grid whose right edge is at 500 and a legend 180 wide, its
        // left edge lands at 300.
        FrmHelp->move(MSFlexGrid1->geometry().topRight() - QPoint(FrmHelp->width() + 20, -20));
        FrmHelp->raise();
        // Each click toggles the legend.
        FrmHelp->setVisible(!FrmHelp->isVisible());
    });
    connect(CmdAceptar, &QPushButton::clicked, this, [this] { CmdAceptar_Click(); });
    connect(CmdCancelar, &QPushButton::clicked, this, [this] { CmdCancelar_Click(); });

    // The form sees the keys before its controls; clicks on the legend or
    // the header hide the legend.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

bool frmPosicionEntradas::eventFilter(QObject* watched, QEvent* event)
{
    // A key press in any child goes to Form_KeyDown first, and true swallows it, so F2 or Escape
    // never reach the control. A mouse release on the legend, its children or the header hides the
    // legend and still passes on.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (Form_KeyDown(keys::virtualKey(*key), keys::shiftState(key->modifiers())))
            return true;
    } else if (event->type() == QEvent::MouseButtonRelease &&
               (watched == FrmHelp || watched == lblEncabezado || FrmHelp->isAncestorOf(qobject_cast<QWidget*>(watched)))) {
        FrmHelp->setVisible(false);
    }
    return QDialog::eventFilter(watched, event);
}

int frmPosicionEntradas::AjustaAnchos()
{
    // The sample texts give each column its least width; a longer position
    // description (or a caption, in another font) widens its column. The
    // answer is the form's width that shows every column.
    int ancho = 0;
    for (int c = 0; c < Columnas; ++c) {
        MSFlexGrid1->setColWidth(c, std::max(MSFlexGrid1->textWidth(MuestraAncho(c)), MSFlexGrid1->fittingColWidth(c)));
        ancho += MSFlexGrid1->ColWidth(c);
    }
    // Column widths are in twips, so the sum is converted to pixels before the 60 is added.
    return twips::toPixels(ancho) + 60;
}

void frmPosicionEntradas::Propiedades()
{
    // The editor's limits and data field follow the grid's current column.
    TextPropiedades(*txtEdit, MSFlexGrid1->Col());
}

void frmPosicionEntradas::Form_Load()
{
    ObjUtilidades().AjustaFormulario(this, 0);
    setWindowTitle(Titulo());
    lblEncabezado->setText(Encabezado());
    InicializaFormulario(this);

    // With an automatic proposal, the rows are loaded and accepted at once, with no progress
    // window and no layout or legend colors.
    if (eProposicionAutomatica) {
        CargaYAcepta();
        QDialog::accept();
        return;
    }
    KumozenProgreso& progreso = ObjProgreso();
    try {
        progreso.AbreProgreso(QStringLiteral("Mostrando Posiciones"), 0);
        // Each text the load reports replaces the one in the progress window.
        Carga([&progreso](const QString& texto) { progreso.ActualizaProgreso(0, texto); });
        progreso.CierraProgreso();
    } catch (...) {
        // A caller that goes on past the error reads no answer: nothing of
        // the line is saved from a load that did not end.
        progreso.CierraProgreso();
        BorraDatos();
        throw;
    }
    // The width is measured again because the loaded descriptions may widen their columns.
    resize(AjustaAnchos(), height());
    ObjUtilidades().AjustaFormulario(this, 0);
    // The cursor starts on the first data row, in the quantity column.
    MSFlexGrid1->setRow(1);
    MSFlexGrid1->setCol(ColCantidad);
    pinta(lblColorNormal, colorPosicion::Habilitada);
    pinta(lblColorSinEquivalencias, colorPosicion::SinEquivalencias);
    pinta(lblColorSinUnidadInformada, colorPosicion::SinUnidad);
    pinta(lblColorPosicionInhabilitada, colorPosicion::Inhabilitada);
}

// Only the Cantidad field is checked, and only when it holds text. A rejection clears the editor,
// moves the grid one row up and shows the reason. HayError is reset here and is not set in this
// method.
void frmPosicionEntradas::CampoValida(TextBox& Texto)
{
    ErrorTrap::showing(QStringLiteral("CAMPO_VALIDA")).run({[&] {
        HayError = false;
        const QString valor = Texto.text().trimmed();
        const QString campo = Texto.dataField().trimmed();
        // Tag keeps the editor's tag, without its surrounding blanks, on the form.
        Tag = Texto.tag().trimmed();
        if (!lang::sameText(campo, u"Cantidad") || valor.isEmpty())
            return;
        const QString rechazo = RechazoCantidad(MSFlexGrid1->Row(), valor);
        if (rechazo.isEmpty())
            return;
        Texto.setText(QString());
        MSFlexGrid1->setRow(MSFlexGrid1->Row() - 1);
        prompts().messageBox(rechazo, prompt::OkOnly | prompt::Critical, QStringLiteral("Aviso al operador..."));
    }});
}

bool frmPosicionEntradas::ValidaEditor(TextBox& editor)
{
    // True means an error: the answer is HayError as CampoValida and whatever it called left it.
    CampoValida(editor);
    return HayError;
}

// With no edit pending there is nothing to confirm. A rejected quantity shows its message through
// CampoValida, which also clears the editor's text, and false stops the acceptance. Any other text
// is written into its cell.
bool frmPosicionEntradas::ConfirmaEditor()
{
    if (!txtEdit->Visible())
        return true;
    if (lang::sameText(txtEdit->dataField().trimmed(), u"Cantidad") &&
        !RechazoCantidad(MSFlexGrid1->Row(), txtEdit->text()).isEmpty()) {
        CampoValida(*txtEdit);
        return false;
    }
    CellEditor::Confirma(*MSFlexGrid1, *txtEdit);
    return true;
}

void frmPosicionEntradas::CmdAceptar_Click()
{
    manejador("CmdAceptar_Click", [this] { Acepta(); });
}

// A quantity typed but not yet in its cell is confirmed first, so Aceptar sees it. The form closes
// only when Aceptar succeeds and no error is left.
void frmPosicionEntradas::Acepta()
{
    FrmHelp->setVisible(false);
    if (!ConfirmaEditor())
        return;
    if (Aceptar() && !HayError)
        QDialog::accept();
}

// The base's Cancelar runs before the form closes as rejected.
void frmPosicionEntradas::CmdCancelar_Click()
{
    FrmHelp->setVisible(false);
    Cancelar();
    QDialog::reject();
}

// Closing the window, or Escape handled by QDialog, calls this override, so it also goes through
// CmdCancelar_Click. That method calls the QDialog version, so it does not loop back here.
void frmPosicionEntradas::reject()
{
    CmdCancelar_Click();
}

// True tells the event filter that the key was handled.
bool frmPosicionEntradas::Form_KeyDown(int KeyCode, int)
{
    if (KeyCode == keys::F2) {
        CmdAceptar_Click();
        return true;
    }
    if (KeyCode == keys::Escape) {
        CmdCancelar_Click();
        return true;
    }
    return false;
}

void frmPosicionEntradas::MsflexGridEdt(FlexGrid& grid, TextBox& editor, int KeyAscii)
{
    m_editor.MsflexGridEdt(grid, editor, KeyAscii);
}

void frmPosicionEntradas::EditKeyCode(FlexGrid& grid, TextBox& editor, int KeyCode, int Shift)
{
    m_editor.EditKeyCode(grid, editor, KeyCode, Shift);
}

void frmPosicionEntradas::MsflexKey(FlexGrid& grid, int KeyCode)
{
    ErrorTrap::showing(QStringLiteral("MSFlexGrid1_KeyDown")).run({[&] {
        // Delete writes a quantity of 0 rather than an empty cell, and only on a row that has a
        // position.
        if (KeyCode == keys::Delete && !grid.TextMatrix(grid.Row(), ColPosicion).isEmpty())
            grid.setTextMatrix(grid.Row(), ColCantidad, QStringLiteral("0"));
    }});
}

// Only the quantity column is editable, and only on a row that has a position and is enabled.
bool frmPosicionEntradas::ColEdit(long col, long)
{
    const int fila = MSFlexGrid1->Row();
    return col == ColCantidad && !MSFlexGrid1->TextMatrix(fila, ColPosicion).isEmpty() && EsFilaHabilitada(fila);
}

void frmPosicionEntradas::TextPropiedades(TextBox& editor, long column)
{
    // Every column starts with a limit of 25 characters; the quantity column then gets 11 and the
    // Cantidad data field. Other columns get no data field, so CampoValida and ConfirmaEditor do
    // not check them.
    editor.setMaxLength(25);
    if (column == ColCantidad) {
        editor.setDataField(QStringLiteral("Cantidad"));
        editor.setMaxLength(11);
    } else {
        editor.setDataField(QString());
    }
}

// A non-editable cell moves the cursor one row down; on the last row, focus goes to Aceptar.
void frmPosicionEntradas::CeldaNoEditable(FlexGrid& grid)
{
    if (grid.Row() < grid.Rows() - 1)
        grid.setRow(grid.Row() + 1);
    else
        focusFromKeyboard(*CmdAceptar);
}

// Only on the last row does an advance key move focus to Aceptar; on any other row nothing happens
// here.
void frmPosicionEntradas::TrasTeclaAvance(FlexGrid& grid)
{
    if (grid.Row() == grid.Rows() - 1)
        focusFromKeyboard(*CmdAceptar);
}

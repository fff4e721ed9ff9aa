// The start-up form: its controls, start-up and shutdown, the header, the
// voucher number and the two modes.
#include "frmDRAVELO_ASIGNAR_UBICACION.h"

#include "ReporteAsignacionUbicacion.h"

#include "core/DB_Dll.h"
#include "core/Formularios.h"
#include "core/Globals.h"
#include "core/Objetos.h"
#include "core/Sistema.h"
#include "grid/VrDbGrid.h"
#include "platform/Buttons.h"
#include "platform/Colors.h"
#include "platform/ErrorTrap.h"
#include "platform/FlexGrid.h"
#include "platform/Host.h"
#include "platform/Keys.h"
#include "platform/Prompts.h"
#include "platform/RuntimeError.h"
#include "platform/TextBox.h"
#include "platform/Toolbar.h"
#include "platform/Twips.h"
#include "platform/Value.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// Background of the header or filter field that holds the focus: TxtFields_GotFocus sets it and
// TxtFields_LostFocus puts kColorNormal back. Both values are in the form colors::fromStored
// reads.
constexpr std::uint32_t kColorFoco = 0xFFFF00;
constexpr std::uint32_t kColorNormal = 0xFFFFFF;
// The depot description shown while no depot is known: at start-up, and when the @DEPOSITO
// parameter names a depot the table does not have.
const QString kSinDescripcion = QStringLiteral("...");

// One header or filter text box: the DataField it is bound to and found by, the most characters it
// takes, and the Tag it is given, for example "V_TA_Deposito" on the depot and "Fecha" on the
// date.
struct DefinicionCampo {
    const char* dataField;
    int maxLength;
    const char* tag;
};

// In index order; the tab order is set apart.
constexpr DefinicionCampo kCampos[] = {
    {"LETRA", 1, ""},       {"NUMERO", 8, ""},    {"IdDeposito", 4, "V_TA_Deposito"}, {"FECHA", 10, "Fecha"},
    {"SUCURSAL_IR", 4, ""}, {"NUMERO_IR", 8, ""}, {"LETRA_IR", 1, ""},                {"SUCURSAL", 4, ""},
};

// Changes only the Base role, the background behind the editable text, and keeps the rest of the
// widget's palette.
void colorDeFondo(QWidget* w, std::uint32_t color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, colors::fromStored(color));
    w->setPalette(p);
}

}  // namespace

// The controls are created here without a parent. construyeControles places them under the central
// widget, and conecta wires them afterwards. That order is required because conecta walks
// TxtFields, which is empty until construyeControles has filled it.
frmDRAVELO_ASIGNAR_UBICACION::frmDRAVELO_ASIGNAR_UBICACION(QWidget* parent)
    : QMainWindow(parent),
      FrmEncABEZADO(new QGroupBox),
      CmbLista(new QComboBox),
      LblDescDeposito(new QLabel),
      VrUtil1(new VrUtil),
      FRMfILTRO(new QGroupBox(QStringLiteral("Filtro"))),
      cmdFiltrar(new QPushButton(QStringLiteral("&Cargar  >>>"))),
      frmGrillas(new QGroupBox),
      LblDetalle(new QLabel(QStringLiteral("Articulos Sin Ubicación Asignada"))),
      cmdProponer(new QPushButton(QStringLiteral("&Proponer >>>"))),
      VrDbGrid1(new VrDbGrid)
{
    setObjectName(QStringLiteral("frmDRAVELO_ASIGNAR_UBICACION"));
    setWindowTitle(QStringLiteral("Asignacion de Posiciones"));
    construyeControles();
    conecta();
}

frmDRAVELO_ASIGNAR_UBICACION::~frmDRAVELO_ASIGNAR_UBICACION()
{
    // The filter was installed on the whole application. While it stays installed, events that
    // arrive during teardown would still reach eventFilter on a form that is half destroyed.
    qApp->removeEventFilter(this);
    // A window still shown hands its focus on while its controls are taken
    // down, after this form's own members are gone: their handlers must not
    // run by then.
    for (QObject* control : findChildren<QObject*>())
        disconnect(control, nullptr, this, nullptr);
}

void frmDRAVELO_ASIGNAR_UBICACION::construyeControles()
{
    // Every group box and the toolbar hang from this one central widget, and Form_Resize sizes
    // them against it.
    auto* fondo = new QWidget;
    fondo->setObjectName(QStringLiteral("Fondo"));
    setCentralWidget(fondo);
    for (QWidget* w : std::initializer_list<QWidget*>{VrUtil1, FrmEncABEZADO, FRMfILTRO, frmGrillas})
        w->setParent(fondo);
    VrUtil1->setObjectName(QStringLiteral("VrUtil1"));
    FrmEncABEZADO->setObjectName(QStringLiteral("FrmEncABEZADO"));
    FRMfILTRO->setObjectName(QStringLiteral("FRMfILTRO"));
    frmGrillas->setObjectName(QStringLiteral("frmGrillas"));

    // The boxes are created in kCampos order, so position i in TxtFields is the field whose
    // "Index" property is i. All of them share the object name "TxtFields" and only that property
    // tells them apart.
    for (int i = 0; i < static_cast<int>(std::size(kCampos)); ++i) {
        auto* campo = new TextBox;
        campo->setObjectName(QStringLiteral("TxtFields"));
        campo->setProperty("Index", i);
        campo->setDataField(QString::fromLatin1(kCampos[i].dataField));
        campo->setMaxLength(kCampos[i].maxLength);
        campo->setTag(QString::fromLatin1(kCampos[i].tag));
        TxtFields.push_back(campo);
    }
    // Builds a label carrying the control-array name and index it is known by, already parented to
    // its group box.
    const auto etiqueta = [](const QString& nombre, int indice, const QString& texto, QWidget* padre) {
        auto* l = new QLabel(texto, padre);
        l->setObjectName(nombre);
        l->setProperty("Index", indice);
        return l;
    };
    // The vectors keep a null in the unused slot, so that lblTitulo[2] and Label5[1] are the
    // labels whose "Index" property is 2 and 1.
    lblTitulo = {etiqueta(QStringLiteral("lblTitulo"), 0, QStringLiteral("Informe de Recepcion (IR)"), FRMfILTRO),
                 nullptr,
                 etiqueta(QStringLiteral("lblTitulo"), 2, QStringLiteral("Nº de Comprobante"), FrmEncABEZADO)};
    Label5 = {nullptr, etiqueta(QStringLiteral("Label5"), 1, QStringLiteral("Fecha:"), FrmEncABEZADO),
              etiqueta(QStringLiteral("Label5"), 2, QStringLiteral("Deposito:"), FrmEncABEZADO)};

    // Header.
    CmbLista->setParent(FrmEncABEZADO);
    CmbLista->setObjectName(QStringLiteral("CmbLista"));
    CmbLista->setEditable(false);
    CmbLista->setFont(QFont(QStringLiteral("Courier New"), 9));
    LblDescDeposito->setParent(FrmEncABEZADO);
    LblDescDeposito->setObjectName(QStringLiteral("LblDescDeposito"));
    LblDescDeposito->setText(kSinDescripcion);
    // Indices 0, 1, 2, 3 and 7 are LETRA, NUMERO, IdDeposito, FECHA and SUCURSAL: the header of
    // the voucher.
    for (int i : {0, 1, 2, 3, 7})
        TxtFields[static_cast<std::size_t>(i)]->setParent(FrmEncABEZADO);
    // Every geometry here is in twips, and twips::setGeometry converts it to pixels. Placing the
    // fields through Campo by DataField keeps this layout independent of the index order in
    // kCampos.
    twips::setGeometry(*FrmEncABEZADO, 120, 660, 14400, 1260);
    twips::setGeometry(*CmbLista, 120, 300, 5100, 330);
    twips::setGeometry(*lblTitulo[2], 5400, 345, 1980, 255);
    twips::setGeometry(*Campo(QStringLiteral("SUCURSAL")), 7440, 300, 720, 315);
    twips::setGeometry(*Campo(QStringLiteral("NUMERO")), 8220, 300, 1260, 315);
    twips::setGeometry(*Campo(QStringLiteral("LETRA")), 9540, 300, 420, 315);
    twips::setGeometry(*Label5[1], 120, 795, 660, 255);
    twips::setGeometry(*Campo(QStringLiteral("FECHA")), 840, 750, 1320, 315);
    twips::setGeometry(*Label5[2], 2400, 795, 900, 255);
    twips::setGeometry(*Campo(QStringLiteral("IdDeposito")), 3360, 750, 720, 315);
    twips::setGeometry(*LblDescDeposito, 4200, 795, 5400, 255);

    // Receiving-voucher filter.
    for (int i : {4, 5, 6})
        TxtFields[static_cast<std::size_t>(i)]->setParent(FRMfILTRO);
    cmdFiltrar->setParent(FRMfILTRO);
    cmdFiltrar->setObjectName(QStringLiteral("cmdFiltrar"));
    twips::setGeometry(*FRMfILTRO, 120, 1980, 14400, 780);
    twips::setGeometry(*lblTitulo[0], 120, 345, 2520, 255);
    twips::setGeometry(*Campo(QStringLiteral("SUCURSAL_IR")), 2700, 300, 720, 315);
    twips::setGeometry(*Campo(QStringLiteral("NUMERO_IR")), 3480, 300, 1260, 315);
    twips::setGeometry(*Campo(QStringLiteral("LETRA_IR")), 4800, 300, 420, 315);
    twips::setGeometry(*cmdFiltrar, 12600, 270, 1650, 375);

    // Lines.
    LblDetalle->setParent(frmGrillas);
    LblDetalle->setObjectName(QStringLiteral("LblDetalle"));
    QFont banner(QStringLiteral("Tahoma"), 10);
    banner.setBold(true);
    LblDetalle->setFont(banner);
    cmdProponer->setParent(frmGrillas);
    cmdProponer->setObjectName(QStringLiteral("cmdProponer"));
    VrDbGrid1->setParent(frmGrillas);
    VrDbGrid1->setObjectName(QStringLiteral("VrDbGrid1"));
    // The grid's rows are identified by their "id" column, and the grid pages its data 15 rows at
    // a time.
    VrDbGrid1->setPrimaryKey(QStringLiteral("id"));
    VrDbGrid1->setPageSize(15);
    VrDbGrid1->setFormatDate(103);
    VrDbGrid1->setOrdenSent(0);
    VrDbGrid1->setOcultarOrdenar(false);
    twips::setGeometry(*frmGrillas, 120, 2820, 14400, 6600);
    twips::setGeometry(*LblDetalle, 60, 240, 14300, 330);
    twips::setGeometry(*cmdProponer, 12600, 180, 1650, 375);
    twips::setGeometry(*VrDbGrid1, 60, 660, 14300, 5700);
    // The toolbar takes the top 600 twips, and the header starts just below it at 660.
    twips::setGeometry(*VrUtil1, 120, 0, 14400, 600);

    // Tab order: the voucher type, the voucher's branch, number and letter,
    // the date, the depot, the filter, and the load button.
    QWidget::setTabOrder(CmbLista, Campo(QStringLiteral("SUCURSAL")));
    QWidget::setTabOrder(Campo(QStringLiteral("SUCURSAL")), Campo(QStringLiteral("NUMERO")));
    QWidget::setTabOrder(Campo(QStringLiteral("NUMERO")), Campo(QStringLiteral("LETRA")));
    QWidget::setTabOrder(Campo(QStringLiteral("LETRA")), Campo(QStringLiteral("FECHA")));
    QWidget::setTabOrder(Campo(QStringLiteral("FECHA")), Campo(QStringLiteral("IdDeposito")));
    QWidget::setTabOrder(Campo(QStringLiteral("IdDeposito")), Campo(QStringLiteral("SUCURSAL_IR")));
    QWidget::setTabOrder(Campo(QStringLiteral("SUCURSAL_IR")), Campo(QStringLiteral("NUMERO_IR")));
    QWidget::setTabOrder(Campo(QStringLiteral("NUMERO_IR")), Campo(QStringLiteral("LETRA_IR")));
    QWidget::setTabOrder(Campo(QStringLiteral("LETRA_IR")), cmdFiltrar);

    // The starting window size is also given in twips, converted here to pixels.
    resize(twips::toPixels(14760), twips::toPixels(10380));
}

// Each lambda captures its own index i, so a field's handlers always receive the same Index that
// its "Index" property holds. Key handlers take the code by reference: setting it to 0 swallows
// the key.
void frmDRAVELO_ASIGNAR_UBICACION::conecta()
{
    for (int i = 0; i < static_cast<int>(TxtFields.size()); ++i) {
        TextBox* campo = TxtFields[static_cast<std::size_t>(i)];
        connect(campo, &TextBox::GotFocus, this, [this, i] { TxtFields_GotFocus(i); });
        connect(campo, &TextBox::LostFocus, this, [this, i] { TxtFields_LostFocus(i); });
        connect(campo, &TextBox::KeyDown, this, [this, i](int& code, int shift) { TxtFields_KeyDown(i, code, shift); });
        connect(campo, &TextBox::KeyPress, this, [this, i](int& ascii) { TxtFields_KeyPress(i, ascii); });
    }
    // Changing the selection and picking an item in the list both refresh the proposed voucher
    // number.
    connect(CmbLista, &QComboBox::currentIndexChanged, this, [this] { CmbLista_Change(); });
    connect(CmbLista, &QComboBox::activated, this, [this] { CmbLista_Click(); });
    connect(cmdFiltrar, &QPushButton::clicked, this, [this] { cmdFiltrar_Click(); });
    connect(cmdProponer, &QPushButton::clicked, this, [this] { cmdProponer_Click(); });
    connect(VrUtil1, &VrUtil::click, this, [this](const QString& key) { VrUtil1_click(key); });

    // The grid asks for each page as the operator moves between pages, and the form fills it.
    connect(VrDbGrid1, &VrDbGrid::CargarPagina, this, [this](int page) { VrDbGrid1_CargarPagina(page); });
    // The grid's button fits every column to its texts, the hidden ones too.
    connect(VrDbGrid1, &VrDbGrid::AjustarColumnas, this, [this] { ocultaColumnas(); });
    connect(VrDbGrid1, &VrDbGrid::MsFlexGridClick, this, [this] { VrDbGrid1_MsFlexGridClick(); });
    connect(VrDbGrid1, &VrDbGrid::MsFlexGridEnterCell, this, [this] { VrDbGrid1_MsFlexGridEnterCell(); });
    connect(VrDbGrid1, &VrDbGrid::MsFlexGridGotFocus, this, [this] { VrDbGrid1_MsFlexGridGotFocus(); });
    connect(VrDbGrid1, &VrDbGrid::MSFlexGridKeyDown, this,
            [this](int& code, int shift) { VrDbGrid1_MSFlexGridKeyDown(code, shift); });
    connect(VrDbGrid1, &VrDbGrid::MSFlexGridKeyPress, this, [this](int& ascii) { VrDbGrid1_MSFlexGridKeyPress(ascii); });
    connect(VrDbGrid1, &VrDbGrid::MSFlexGridLeaveCell, this, [this] { VrDbGrid1_MSFlexGridLeaveCell(); });
    connect(VrDbGrid1, &VrDbGrid::MSFlexGridMouseDown, this,
            [this](int button, int shift, float x, float y) { VrDbGrid1_MSFlexGridMouseDown(button, shift, x, y); });
    connect(VrDbGrid1, &VrDbGrid::txtEditGotFocus, this, [this] { VrDbGrid1_txtEditGotFocus(); });
    connect(VrDbGrid1, &VrDbGrid::txtEditKeyDown, this,
            [this](int& code, int shift) { VrDbGrid1_txtEditKeyDown(code, shift); });
    connect(VrDbGrid1, &VrDbGrid::txtEditKeyPress, this, [this](int& ascii) { VrDbGrid1_txtEditKeyPress(ascii); });

    // Every key of the window reaches the toolbar before the control it is
    // meant for, so that the toolbar's shortcuts work from any field. The
    // header fields' and the voucher type's events come through this one
    // filter too: a second one on the control itself would run each handler
    // twice (a right click opened the lookup twice).
    qApp->installEventFilter(this);
}

// IndiceCampo answers a negative index when no field is bound to the name, and that case becomes
// nullptr here.
TextBox* frmDRAVELO_ASIGNAR_UBICACION::Campo(const QString& dataField) const
{
    const int i = ObjCampos().IndiceCampo(dataField, TxtFields);
    return i < 0 ? nullptr : TxtFields[static_cast<std::size_t>(i)];
}

// A DataField that no field carries raises a subscript error with the field's name rather than
// returning an empty text.
QString frmDRAVELO_ASIGNAR_UBICACION::texto(const QString& dataField) const
{
    const TextBox* campo = Campo(dataField);
    if (!campo)
        throw RuntimeError(errnum::SubscriptOutOfRange, QStringLiteral("El formulario no tiene el campo ") + dataField);
    return campo->text();
}

// Same rule as texto: an unknown DataField raises an error, and nothing is written.
void frmDRAVELO_ASIGNAR_UBICACION::ponTexto(const QString& dataField, const QString& valor)
{
    TextBox* campo = Campo(dataField);
    if (!campo)
        throw RuntimeError(errnum::SubscriptOutOfRange, QStringLiteral("El formulario no tiene el campo ") + dataField);
    campo->setText(valor);
}

// Branch and number go through TextoALong and are then zero-padded to at least 4 and 8 digits:
// "12" and "345" become "0012" and "00000345". The width is only a minimum, so a longer number is
// never cut. The letter is only trimmed.
ComprobanteTransferencia frmDRAVELO_ASIGNAR_UBICACION::ComprobanteDelEncabezado() const
{
    const KumozenUtilidades& util = ObjUtilidades();
    return {QStringLiteral("%1").arg(util.TextoALong(texto(QStringLiteral("SUCURSAL"))), 4, 10, QLatin1Char('0')),
            QStringLiteral("%1").arg(util.TextoALong(texto(QStringLiteral("NUMERO"))), 8, 10, QLatin1Char('0')),
            texto(QStringLiteral("LETRA")).trimmed()};
}

// --- start-up and shutdown ---------------------------------------------------------

void frmDRAVELO_ASIGNAR_UBICACION::Form_Load()
{
    // Both parameters are read in one step and used in several later ones, so they live outside
    // the lambdas.
    QString parametroIR;
    QString parametroDeposito;
    // The steps run in this order for a reason. The tables must be required before IniciaSistema
    // opens the database. TablaActiva must be set before Inicializa configures the fields from it.
    // The user's depot and the automatic load come last, once the header is ready.
    ErrorTrap::showing(QStringLiteral("Form_Load"))
        .run({
            [&] {
                // What this form reads and writes: a database without them is
                // not opened, so a wrong file is never taken for the company's.
                QStringList& requeridas = ObjDB().gTablasRequeridas;
                // A name is added only when it is absent, compared without regard to case, so
                // loading again never lists a table twice.
                for (const char* tabla : {"V_MV_STOCK_DRAVELO", "Aux_V_MV_STOCK_DRAVELO", "Stk_Dravelo_Sin_Asignar",
                                          "Stk_Dravelo_Sin_asignar_ir", "MA_POSICIONES", "AC_SALDOSLAYOUT",
                                          "V_MA_ARTICULOS", "V_TA_Deposito", "S_TA_EQUIV", "ta_usuarios"})
                    if (!requeridas.contains(QLatin1String(tabla), Qt::CaseInsensitive))
                        requeridas << QString::fromLatin1(tabla);
                QString cadena;
                IniciaSistema(false, {}, cadena);
                if (!ObjDB().gOpenFlag)
                    ErrorTrap::leave();
            },
            [&] { RegistraReportes(); },
            [&] {
                CmbLista->clear();
                // TRP is the only voucher type the list offers.
                CmbLista->addItem(QStringLiteral("TRP - Transferencia entre Posiciones "));
                CmbLista->setCurrentIndex(0);
                LblDescDeposito->setText(kSinDescripcion);
            },
            [&] {
                const QString parametros = host().commandLine();
                // Both values come from the process command line, named by their @ keys.
                parametroIR = LeeParametro(parametros, QStringLiteral("@IR"));
                parametroDeposito = LeeParametro(parametros, QStringLiteral("@DEPOSITO"));
            },
            [&] {
                if (parametroIR.isEmpty())
                    return;
                // The @IR value is split by position: 4 characters of branch, 8 of number, 1 of
                // letter. "000100001234A" gives "0001", "00001234" and "A". A shorter value leaves
                // the later parts short or empty, because QString::mid past the end gives an empty
                // string.
                ponTexto(QStringLiteral("SUCURSAL_IR"), parametroIR.mid(0, 4));
                ponTexto(QStringLiteral("NUMERO_IR"), parametroIR.mid(4, 8));
                ponTexto(QStringLiteral("LETRA_IR"), parametroIR.mid(12, 1));
            },
            [&] {
                if (parametroDeposito.isEmpty())
                    return;
                db::Recordset rs;
                // The depot parameter is aligned right to four characters before it is looked up
                // by IdDeposito. When the depot exists, its row lands in rs.
                const bool existe =
                    ObjDB().ExisteEnTabla(QStringLiteral("V_TA_Deposito"),
                                          ObjUtilidades().AlineaDerecha(parametroDeposito, 4),
                                          QStringLiteral("IdDeposito"), &rs, 8, {});
                // The description comes from the row found, with a null read as empty and the text
                // trimmed. When no depot is found, the placeholder is shown instead.
                LblDescDeposito->setText(
                    existe ? lang::text(ObjUtilidades().ValorNoNulo(rs.value(QStringLiteral("Descripcion")))).trimmed()
                           : kSinDescripcion);
                // The recordset is closed before the message box, so it is not held open while the
                // operator reads the message.
                ObjDB().CierraRecordset(rs);
                // The field keeps the parameter even when no such depot exists. The operator is
                // only warned about it.
                ponTexto(QStringLiteral("IdDeposito"), parametroDeposito);
                if (!existe)
                    prompts().messageBox(QStringLiteral("El Deposito Informado es Inexistente"), prompt::OkOnly, {});
            },
            [&] { InicializaFormulario(this); },
            [&] {
                // Inicializa configures the fields from TablaActiva, so the table has to be set
                // here, before that step.
                TablaActiva = QStringLiteral("Stk_Dravelo_Sin_Asignar");
                AbrirRecordset(TablaActiva);
            },
            [&] { ObjUtilidades().AjustaFormulario(this, 0); },
            [&] { Inicializa(); },
            [&] {
                // The user's depot is filled in only when no @DEPOSITO was given. A query that did
                // not open, or that returned no row, leaves the field as it is.
                if (!parametroDeposito.isEmpty())
                    return;
                db::Recordset rs;
                ObjDB().AbrirRecordset(SentenciaDepositoDelUsuario(ObjDB(), UsuarioLogeado), rs);
                if (rs.State() != db::state::Closed && !rs.Eof())
                    ponTexto(QStringLiteral("IdDeposito"),
                             lang::trimBlanks(lang::text(rs.value(QStringLiteral("IdDeposito")))).toString());
                ObjDB().CierraRecordset(rs);
            },
            [&] {
                // When a receiving voucher came on the command line, its lines are loaded at once,
                // as if the load button had been pressed.
                if (!parametroIR.isEmpty())
                    cmdFiltrar_Click();
            },
        });
}

// closeEvent and any other path may both reach this method, and m_unloaded makes every call after
// the first do nothing.
void frmDRAVELO_ASIGNAR_UBICACION::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    // The window's controls fall silent first: one that loses the focus as
    // the window goes (the page-size box loads a page then when a size was
    // typed into it) must not reach the database being closed.
    for (QObject* control : findChildren<QObject*>())
        control->blockSignals(true);
    ErrorTrap::showing(QStringLiteral("Form_Unload"))
        .run({
            [&] {
                // Only a recordset that is open gets closed, and that happens before
                // FinalizaSistema.
                if (RsFormulario.State() != db::state::Closed)
                    RsFormulario.Close();
            },
            [&] { FinalizaSistema(); },
            [&] { hide(); },
            [&] { QCoreApplication::quit(); },
        });
}

// The close is always accepted: Form_Unload has already ended the application's event loop.
void frmDRAVELO_ASIGNAR_UBICACION::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
}

// Opens at most one row of the given table into RsFormulario, the recordset the form keeps.
void frmDRAVELO_ASIGNAR_UBICACION::AbrirRecordset(const QString& Tabla)
{
    ErrorTrap::showing(QStringLiteral("Abrir Recordset"))
        .run({[&] {
            ObjDB().AbrirRecordset(QStringLiteral("SELECT TOP 1 * FROM ") + Tabla, RsFormulario, nullptr, 2, 3, -1,
                                   true);
        }});
}

// Puts the form back to a new, unsaved voucher in header mode.
void frmDRAVELO_ASIGNAR_UBICACION::Inicializa()
{
    ErrorTrap::skipping().run({
        [&] {
            NuevoComprobante = true;
            Borrando = false;
            ComprobanteExistente = false;
        },
        [&] { ObjCampos().ConfiguraCampos(TxtFields, TablaActiva, ObjDB().gCnn()); },
        [&] { Detalleon(false); },
        [&] { ponTexto(QStringLiteral("FECHA"), host().now().date().toString(QStringLiteral("dd/MM/yyyy"))); },
        [&] {
            // AsignarNumeroComprobante does nothing while the number is fixed, so the flag must be
            // cleared first or the last voucher's number would stay in the header.
            NumeroFijado = false;
            AsignarNumeroComprobante();
        },
        [&] {
            // The grid is emptied and released from its data source, so no lines of the previous
            // voucher remain in it.
            VrDbGrid1->Vacia();
            VrDbGrid1->MsFlexGrid->releaseDataSource();
        },
        [&] { cmdFiltrar->setEnabled(true); },
        // With its focus mark: the operator starts there from the keyboard.
        [&] { focusFromKeyboard(*CmbLista); },
    });
}

// Reads the last TRP number used, starting from 0 when none is read, and writes the next voucher's
// branch, number and letter into the header. The voucher-type list calls this on every key, change
// and pick, so the proposal is refreshed until the first saved line fixes it.
void frmDRAVELO_ASIGNAR_UBICACION::AsignarNumeroComprobante()
{
    if (NumeroFijado)
        return;
    std::int32_t ultimo = 0;
    ErrorTrap::skipping().run({
        [&] { UltimoNumeroTRP(ObjDB(), false, ultimo); },
        [&] {
            const ComprobanteTransferencia proximo = ProximoComprobanteTRP(ultimo);
            ponTexto(QStringLiteral("SUCURSAL"), proximo.Sucursal);
            ponTexto(QStringLiteral("NUMERO"), proximo.Numero);
            ponTexto(QStringLiteral("LETRA"), proximo.Letra);
        },
    });
}

// In lines mode the grid is enabled and every header and filter field, together with the voucher
// type, is disabled. Header mode is the reverse. Of the toolbar's switches, 2, 6, 7 and 8 are on
// in both modes and 3 and 4 are off in both. Only switch 1 differs: it is on in lines mode alone.
void frmDRAVELO_ASIGNAR_UBICACION::Detalleon(bool on)
{
    VrDbGrid1->MsFlexGrid->setEnabled(on);
    for (TextBox* campo : TxtFields)
        campo->setEnabled(!on);
    CmbLista->setEnabled(!on);
    VrUtil1->setHabilitado8(true);
    if (on) {
        VrUtil1->setHabilitado1(true);
        VrUtil1->setHabilitado7(true);
        VrUtil1->setHabilitado3(false);
    } else {
        VrUtil1->setHabilitado7(true);
        VrUtil1->setHabilitado3(false);
        VrUtil1->setHabilitado1(false);
    }
    VrUtil1->setHabilitado2(true);
    VrUtil1->setHabilitado4(false);
    VrUtil1->setHabilitado6(true);
}

// --- layout ----------------------------------------------------------------

void frmDRAVELO_ASIGNAR_UBICACION::resizeEvent(QResizeEvent* event)
{
    // The base class handles the event first, so centralWidget already has its new size when
    // Form_Resize measures it.
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

// Works in twips throughout, and the order matters. The grid group is fitted to the central widget
// first, then the grid to that group, then the banner to the grid. The header, filter and toolbar
// take the grid group's width so their edges line up.
void frmDRAVELO_ASIGNAR_UBICACION::Form_Resize()
{
    using twips::height;
    using twips::left;
    using twips::top;
    using twips::width;
    const QWidget& fondo = *centralWidget();
    ErrorTrap::skipping().run({
        [&] {
            // The grid group leaves a margin of 200 twips to the right and 400 below.
            twips::resize(*frmGrillas, width(fondo) - left(*frmGrillas) - 200, height(fondo) - top(*frmGrillas) - 400);
        },
        [&] { twips::resize(*VrDbGrid1, width(*frmGrillas) - 100, height(*frmGrillas) - top(*VrDbGrid1) - 200); },
        [&] {
            twips::resize(*LblDetalle, width(*VrDbGrid1), height(*LblDetalle));
            // The proposal button is kept at the banner's right edge: a 14300-wide banner and a
            // 1650-wide button put its left side at 12700.
            twips::move(*cmdProponer, width(*LblDetalle) - width(*cmdProponer) + 50, top(*cmdProponer));
        },
        [&] {
            twips::resize(*FrmEncABEZADO, width(*frmGrillas), height(*FrmEncABEZADO));
            twips::resize(*FRMfILTRO, width(*frmGrillas), height(*FRMfILTRO));
            // The load button stays 100 twips from the filter's right edge: 14400 − 1650 − 100
            // puts it at 12650.
            twips::move(*cmdFiltrar, width(*FRMfILTRO) - width(*cmdFiltrar) - 100, top(*cmdFiltrar));
        },
        [&] { twips::resize(*VrUtil1, width(*frmGrillas), height(*VrUtil1)); },
    });
}

// --- keys of the window, the voucher type and the header fields ---------------------

bool frmDRAVELO_ASIGNAR_UBICACION::eventFilter(QObject* watched, QEvent* event)
{
    // A key goes first to the toolbar through Form_KeyDown, then, when it came to the voucher
    // type, to CmbLista_KeyDown and CmbLista_KeyPress. As soon as any of them sets the code to 0,
    // the key is swallowed and never reaches the control.
    if (event->type() == QEvent::KeyPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // A key reaches the filter once for its receiver and again for each
        // parent it propagates to: the window sees it once.
        if (widget && widget->window() == this && widget == QApplication::focusWidget()) {
            auto* key = static_cast<QKeyEvent*>(event);
            const int shift = keys::shiftState(key->modifiers());
            // A key arriving with code 0 skips the toolbar and the list's key-down handler. Its
            // character can still reach CmbLista_KeyPress.
            int code = keys::virtualKey(*key);
            if (code != 0) {
                Form_KeyDown(code, shift);
                if (code == 0)
                    return true;
            }
            // Tab leaves the voucher type as it leaves any control: the box's
            // own keys are the others.
            if (watched == CmbLista && code != keys::Tab) {
                if (code != 0) {
                    CmbLista_KeyDown(code, shift);
                    if (code == 0)
                        return true;
                }
                // The character is read from the same event, after the key-down handlers have let
                // the key through.
                int ascii = keys::keyAscii(*key);
                if (ascii != 0) {
                    CmbLista_KeyPress(ascii);
                    if (ascii == 0)
                        return true;
                }
            }
        }
    } else if (event->type() == QEvent::MouseButtonPress) {
        // Only presses on the header and filter fields are handled here. The button is mapped to 1
        // for left, 2 for right and 4 for middle, and any other button counts as 1.
        const auto it = std::find(TxtFields.begin(), TxtFields.end(), watched);
        if (it != TxtFields.end()) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const int button = mouse->button() == Qt::RightButton ? 2 : mouse->button() == Qt::MiddleButton ? 4 : 1;
            TxtFields_MouseDown(static_cast<int>(it - TxtFields.begin()), button,
                                keys::shiftState(mouse->modifiers()), static_cast<float>(mouse->position().x()),
                                static_cast<float>(mouse->position().y()));
            // The right click has already opened the lookup, so the press is swallowed and the
            // text box never acts on it.
            if (button == 2)
                return true;
        }
    } else if (event->type() == QEvent::ContextMenu) {
        // A right click on a header field is its lookup: the text box's own
        // menu would open over it once the lookup closed.
        if (std::find(TxtFields.begin(), TxtFields.end(), watched) != TxtFields.end())
            return true;
    }
    // Events this form does not take go on through the normal handling.
    return QMainWindow::eventFilter(watched, event);
}

void frmDRAVELO_ASIGNAR_UBICACION::Form_KeyDown(int& KeyCode, int Shift)
{
    // The toolbar sees every key first and may set the code to 0 to keep it for its own shortcut.
    VrUtil1->TeclaPresionada(KeyCode, Shift);
}

// Enter moves the focus on and is consumed. The four arrow keys, a contiguous range of codes, pass
// to the list. Every other key is swallowed, so typing cannot change the voucher type. The number
// proposal is refreshed after any key.
void frmDRAVELO_ASIGNAR_UBICACION::CmbLista_KeyDown(int& KeyCode, int)
{
    const bool flecha = KeyCode >= keys::Left && KeyCode <= keys::Down;
    if (KeyCode == keys::Enter) {
        KeyCode = 0;
        ObjCampos().AvanzaFoco(keys::Enter, CmbLista);
    } else if (!flecha) {
        KeyCode = 0;
    }
    AsignarNumeroComprobante();
}

void frmDRAVELO_ASIGNAR_UBICACION::CmbLista_KeyPress(int& KeyAscii)
{
    // Backspace is dropped so it never reaches the list.
    if (KeyAscii == keys::Backspace)
        KeyAscii = 0;
}

void frmDRAVELO_ASIGNAR_UBICACION::CmbLista_Change()
{
    AsignarNumeroComprobante();
}

void frmDRAVELO_ASIGNAR_UBICACION::CmbLista_Click()
{
    AsignarNumeroComprobante();
}

// The field becomes the target of lookups, is highlighted, and has its whole text selected so that
// typing replaces it.
void frmDRAVELO_ASIGNAR_UBICACION::TxtFields_GotFocus(int Index)
{
    TextBox* campo = TxtFields.at(static_cast<std::size_t>(Index));
    ControlActivo = campo;
    colorDeFondo(campo, kColorFoco);
    campo->setSelection(0, static_cast<int>(campo->text().size()));
}

void frmDRAVELO_ASIGNAR_UBICACION::TxtFields_LostFocus(int Index)
{
    colorDeFondo(TxtFields.at(static_cast<std::size_t>(Index)), kColorNormal);
}

// Only keys that move on trigger the check. The field advances only when CampoValida left no error
// and the field is still enabled.
void frmDRAVELO_ASIGNAR_UBICACION::TxtFields_KeyDown(int Index, int& KeyCode, int)
{
    TextBox* campo = TxtFields.at(static_cast<std::size_t>(Index));
    if (!ObjCampos().EsTeclaAvance(KeyCode))
        return;
    bool avanza = true;
    CampoValida(*campo, avanza);
    // A field its own check locked (the letter that reopened a voucher) has
    // handed the focus on already, to the lines.
    if (!HayError && campo->isEnabled())
        ObjCampos().AvanzaFoco(KeyCode, campo);
}

void frmDRAVELO_ASIGNAR_UBICACION::TxtFields_KeyPress(int Index, int& KeyAscii)
{
    // FiltraTecla may change the character or set it to 0. Enter is then dropped, because the
    // field's KeyDown has already acted on it.
    ObjCampos().FiltraTecla(TxtFields.at(static_cast<std::size_t>(Index)), KeyAscii);
    if (KeyAscii == keys::Enter)
        KeyAscii = 0;
}

// Any button makes the clicked field the target of lookups, even when the click did not focus it.
// The right button also opens the lookup.
void frmDRAVELO_ASIGNAR_UBICACION::TxtFields_MouseDown(int Index, int Button, int, float, float)
{
    ControlActivo = TxtFields.at(static_cast<std::size_t>(Index));
    if (Button == 2)
        CmdConsultar();
}

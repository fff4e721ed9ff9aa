// The grid's loading, paging, search, ordering and column chooser; its
// controls and its properties have files of their own.
#include "grid/VrDbGrid.h"

#include "grid/FrmCampos.h"
#include "grid/PageListModel.h"
#include "core/DB_Dll.h"
#include "platform/ErrorTrap.h"
#include "platform/FlexGrid.h"
#include "platform/Keys.h"
#include "platform/NulCharacters.h"
#include "platform/Prompts.h"
#include "platform/RuntimeError.h"
#include "platform/TextBox.h"
#include "platform/Twips.h"
#include "platform/Value.h"
#include "platform/db/Recordset.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

namespace {

// Title of the information boxes this file raises for a refused query, a page size out of range
// and a search date it cannot read.
const QString kAvisoUsuario = QStringLiteral("Aviso al Usuario");
// SincronizaControles paints the ordered column's header cell with this when OrdenSent is 1.
constexpr std::uint32_t kAscendente = 0xD2F6D9;   // RGB(217, 246, 210)
// Painted into the ordered column's header cell when OrdenSent is 2.
constexpr std::uint32_t kDescendente = 0xEED6EE;  // RGB(238, 214, 238)
// Buscar paints each matching cell on the shown page with this when m_q.Find is 1.
constexpr std::uint32_t kEncontrado = 0xE8E8C0;   // RGB(192, 232, 232)

// Reads each field's name and type from the recordset, in column order. A recordset that did not
// open raises error 3704 instead of giving an empty list. In cmdColumnas_Click that error reaches
// guarded's dialog and skips applyChoice and every later step.
std::vector<ProbeField> fieldsOf(db::Recordset& rs)
{
    if (rs.State() != db::state::Open)
        throw RuntimeError(3704, QStringLiteral("La operación no está permitida si el objeto está cerrado."));
    std::vector<ProbeField> fields;
    for (int i = 0; i < rs.FieldCount(); ++i)
        fields.push_back(ProbeField{rs.field(i).Name(), rs.field(i).Type()});
    return fields;
}

// Sets the wait cursor for the length of a scope and restores it on the way out, also when the
// scope is left by an exception. Copying is deleted, so each override is restored exactly once.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

// MsFlexGrid and txtEdit exist from the initializer list, so relayEvents can connect them once
// buildControls has made the bars.
VrDbGrid::VrDbGrid(QWidget* parent)
    : QWidget(parent), MsFlexGrid(new FlexGrid(this)), txtEdit(new TextBox(this))
{
    MsFlexGrid->setObjectName(QStringLiteral("MSFlexGrid1"));
    txtEdit->setObjectName(QStringLiteral("txtEdit1"));
    txtEdit->hide();
    buildControls();
    relayEvents();
    // The page-size box is left blank. The first SincronizaControles then finds it empty and, with
    // PageSize 0, picks the first entry.
    m_cboRegistros->setCurrentIndex(-1);
    m_cboRegistros->clearEditText();
    // Stays disabled until LoadVrDBGrid enables it; Inicializa disables it again.
    setEnabled(false);
    // The design size of 9000 by 4500 twips; resizeEvent then lays out the bars and the grid.
    resize(twips::toPixels(9000), twips::toPixels(4500));
    Vacia();
}

VrDbGrid::~VrDbGrid()
{
    // A shown grid hands its focus on while its controls are taken down,
    // after this grid's own members are gone: their notifications must not
    // reach the grid's handlers, nor through its signals the host, by then.
    for (QObject* control : findChildren<QObject*>())
        disconnect(control, nullptr, this, nullptr);
}

// Every wired control handler and the page-size keys run through here. Only RuntimeError is
// caught: it becomes an error dialog titled with the handler's name, and any other exception
// passes on.
void VrDbGrid::guarded(const QString& name, const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const RuntimeError& e) {
        // A handler that traps nothing would otherwise end the program here.
        prompts().errorDialog(e, name);
    }
}

// --- methods ---------------------------------------------------------------

void VrDbGrid::LoadVrDBGrid()
{
    // A non-empty refusal for m_q.Sql is shown to the user, and nothing below runs. A grid not
    // loaded before stays disabled.
    const QString refused = GridQuery::refusal(m_q.Sql);
    if (!refused.isEmpty()) {
        prompts().messageBox(refused, prompt::OkOnly | prompt::Information, kAvisoUsuario);
        return;
    }
    // CargaAlias runs through an ErrorTrap of its own, apart from the loading steps below.
    ErrorTrap::showing(QString()).run({[this] { m_q.CargaAlias(); }});
    setEnabled(true);
    // The column chooser shows only with m_columnas. m_ocultarOrdenar hides the three ordering
    // buttons and the ordering-options toolbar together.
    m_cmdColumnas->setVisible(m_columnas);
    for (QWidget* w : std::initializer_list<QWidget*>{m_imgOrdenN, m_imgOrdenDesc, m_imgOrdenAsc, m_toolbar2})
        w->setVisible(!m_ocultarOrdenar);
    // Order matters: the field probe in CargarCampos fills the names headerOnlyGrid uses, and
    // CargarPaginas needs them when the count is 0.
    m_q.beginLoad();
    // The search text of an earlier query would otherwise stay in the box next to the new list.
    m_txtBuscar->clear();
    CargarCampos();
    CargarPaginas();
}

QString VrDbGrid::EquiCampo(const QString& campo, bool equivalencia) const
{
    return m_q.EquiCampo(campo, equivalencia);
}

// OrdenSent 3 is neither 1 nor 2, so SincronizaControles paints no ordering colour until an
// ordering button sets it again.
void VrDbGrid::Inicializa()
{
    MsFlexGrid->Clear();
    setEnabled(false);
    txtEdit->clear();
    txtEdit->hide();
    m_q.OrdenSent = 3;
}

// Cuts the grid down to its fixed rows and columns. rowCount 0 makes the next CargarPaginas count
// again.
void VrDbGrid::Vacia()
{
    MsFlexGrid->Clear();
    MsFlexGrid->setRows(MsFlexGrid->FixedRows());
    MsFlexGrid->setCols(MsFlexGrid->FixedCols());
    m_q.rowCount = 0;
    m_q.PaginaActual = 1;
    m_q.UltimaPagina = 0;
    m_lblPaginas->setText(GridQuery::emptyPageLabel());
}

void VrDbGrid::CargarCampos()
{
    // The four steps open the probe, read its fields, hand them on and close the recordset, in
    // that order.
    db::Recordset rs;
    std::vector<ProbeField> fields;
    ErrorTrap::showing(QString()).run({
        [&] { ObjDB().AbrirRecordset(m_q.probeSql(), rs); },
        [&] { fields = fieldsOf(rs); },
        [&] {
            m_q.CargarCampos(fields);
            // The names are kept for headerOnlyGrid, which lays out the headers when a count
            // returns no rows.
            m_probeNames.clear();
            for (const ProbeField& f : fields)
                m_probeNames << f.name;
            // Replaces every entry, including the one added when the controls were built, with
            // m_q.filterColumns.
            m_cboFiltroCampo->clear();
            m_cboFiltroCampo->addItems(m_q.filterColumns);
        },
        [&] { ObjDB().CierraRecordset(rs); },
    });
}

// Lays out headers with no data: one fixed column, a column per name, and an extra last column
// that SincronizaControles hides. For names {"A","B"} Cols grows 2→3→4, the headers land in
// columns 1 and 2, and one blank row follows.
void VrDbGrid::headerOnlyGrid(const QStringList& names)
{
    MsFlexGrid->setCols(2);
    MsFlexGrid->setFixedCols(1);
    for (int i = 0; i < names.size(); ++i) {
        MsFlexGrid->setCols(i + 3);
        MsFlexGrid->setTextMatrix(0, i + 1, names.at(i));
    }
    MsFlexGrid->setRows(2);
    for (int c = 0; c < MsFlexGrid->Cols(); ++c)
        MsFlexGrid->setTextMatrix(1, c, QString());
}

// The progress bar moves 30, 70, 90, 100 across the four steps, and the last step shows the
// current page.
void VrDbGrid::CargarPaginas()
{
    m_pbar->setRange(0, 100);
    m_pbar->setValue(30);
    ErrorTrap::showing(QString()).run({
        [&] {
            // A count is kept until something zeroes rowCount (RecuentaPaginas, a search,
            // ACTUALIZAR). Otherwise only the page list is rebuilt, as when the page size changes.
            if (m_q.rowCount != 0)
                return;
            db::Recordset rs;
            {
                // The wait cursor covers only the count query, and it is restored even if the open
                // throws.
                WaitCursor wait;
                ObjDB().AbrirRecordset(m_q.countSql(), rs);
            }
            if (rs.State() != db::state::Open)
                throw RuntimeError(3704, QStringLiteral("La operación no está permitida si el objeto está cerrado."));
            // A count query that returns no row counts as 0 rows.
            const qint64 rows = rs.Eof() ? 0 : static_cast<qint64>(lang::number(rs.value(0)));
            ObjDB().CierraRecordset(rs);
            m_q.setCount(rows);
            // With no rows there is no recordset to take headers from, so the probe's names are
            // used.
            if (rows == 0)
                headerOnlyGrid(m_probeNames);
        },
        [&] {
            m_pbar->setValue(70);
            m_pages->setCount(m_q.pageCount());
            // Clearing the selection makes MuestraPagina find an index that differs, so it selects
            // the current page and loads it.
            m_cboPagSelect->setCurrentIndex(-1);
        },
        [&] {
            m_pbar->setValue(90);
            m_q.settlePages();
            // An empty result still gets one page entry, so page 1 can be chosen.
            if (m_pages->rowCount() == 0) {
                m_pages->setCount(1);
                m_cboPagSelect->setCurrentIndex(-1);
            }
        },
        [&] {
            m_pbar->setValue(100);
            MuestraPagina();
        },
    });
}

void VrDbGrid::RecuentaPaginas()
{
    m_q.rowCount = 0;
    CargarPaginas();
}

// For PaginaActual 3 it selects entry 2. cboPagSelect_Click then reads the page back from the
// entry's text and loads it unless m_comboGuard is set. Its own MuestraPagina call finds the entry
// already selected and stops there.
void VrDbGrid::MuestraPagina()
{
    m_q.normalizePages();
    m_lblPaginas->setText(m_q.pageLabel());
    const int index = m_q.PaginaActual - 1;
    if (m_cboPagSelect->currentIndex() != index && index < m_cboPagSelect->count()) {
        m_cboPagSelect->setCurrentIndex(index);
        cboPagSelect_Click();
    }
}

// The page comes from the number the selected entry's text starts with, not from PaginaActual, so
// CargarGrid loads the page the list shows.
int VrDbGrid::pageListNumber() const
{
    return static_cast<int>(lang::leadingNumber(m_cboPagSelect->currentText()));
}

// There are three phases. The statement is built under a showing trap, the page is fetched unless
// the count was empty, and then the finishing steps run under a skipping trap. The progress bar
// goes 10 to 100 and ends at 0.
void VrDbGrid::CargarGrid()
{
    m_pbar->setRange(0, 100);
    progreso(10);
    QString sql;
    const bool built = ErrorTrap::showing(QString()).run({
        [&] {
            const int col = MsFlexGrid->Col();
            // The ORDER BY is built from the grid's current column and its header text. The status
            // panel shows the text that ArmaOrderBy returns.
            m_statusPanel->setText(m_q.ArmaOrderBy(col, MsFlexGrid->TextMatrix(0, col)));
        },
        [&] {
            progreso(20);
            m_q.ArmaWhere();
        },
        [&] {
            progreso(30);
            m_q.dialect = ObjDB().gCnn().dialect();
            sql = m_q.pageSql(pageListNumber());
            progreso(40);
        },
    });
    // If the statement could not be built, the grid keeps the page it showed.
    if (!built) {
        progreso(0);
        return;
    }

    db::Recordset rs;
    const ErrorTrap skip = ErrorTrap::skipping();
    m_q.forgetPage();
    if (!m_q.countedEmpty) {
        bool paged = true;
        skip.run({
            [&] { progreso(50); },
            [&] {
                // Only this statement's errors may send the grid to the unpaged query.
                ObjDB().gCnn().errors().Clear();
                ObjDB().AbrirRecordset(sql, rs);
            },
            [&] { progreso(60); },
        });
        // If the first error is an invalid column, the page is fetched again with the whole of
        // m_q.Sql, unpaged. paged then stays false, so no page keys are recorded.
        const db::Errors& errors = ObjDB().gCnn().errors();
        if (errors.Count() > 0) {
            if (errors.Item(0).NativeError == errnum::InvalidColumn) {
                paged = false;
                ObjDB().gCnn().errors().Clear();
                ObjDB().AbrirRecordset(m_q.Sql, rs);
            }
        }
        // A statement the database refused has been shown by the data-access
        // object: the grid keeps the page it showed.
        if (rs.State() != db::state::Open) {
            progreso(0);
            return;
        }
        // A page with no rows drops the search filter and zeroes rowCount, so the next
        // CargarPaginas counts the whole query again. The headers come from the empty recordset.
        if (rs.Eof()) {
            m_q.searchFilter.clear();
            m_q.rowCount = 0;
            const std::vector<ProbeField> fields = fieldsOf(rs);
            // The column count is the fields plus the fixed column and the hidden last column, as
            // in headerOnlyGrid.
            if (MsFlexGrid->Cols() < static_cast<int>(fields.size()) + 2)
                MsFlexGrid->setCols(static_cast<int>(fields.size()) + 2);
            for (std::size_t i = 0; i < fields.size(); ++i)
                MsFlexGrid->setTextMatrix(0, static_cast<int>(i) + 1, fields[i].name);
            MsFlexGrid->setRows(2);
            for (int c = 0; c < MsFlexGrid->Cols(); ++c)
                MsFlexGrid->setTextMatrix(1, c, QString());
        } else {
            MsFlexGrid->setDataSource(rs);
            // The last column is the hidden one. Its values in the first and last data rows are
            // handed to pageShown.
            const int key = MsFlexGrid->Cols() - 1;
            if (paged)
                m_q.pageShown(MsFlexGrid->TextMatrix(1, key), MsFlexGrid->TextMatrix(MsFlexGrid->Rows() - 1, key));
        }
        ObjDB().CierraRecordset(rs);
    }

    skip.run({
        [&] { progreso(70); },
        [&] {
            // m_anchoColFijo keeps whatever widths are already set.
            if (!m_anchoColFijo)
                AjustaAnchoColumnas();
        },
        [&] { progreso(80); },
        [&] { SincronizaControles(); },
        [&] { progreso(90); },
        [&] { AsignarOrdinal(); },
        [&] { progreso(100); },
        [&] { emit CargarPagina(m_q.PaginaActual); },
    });
    progreso(0);
}

void VrDbGrid::progreso(int value)
{
    // Off screen nobody sees the bar move during a page's load, and every
    // move would still cost it a layout of its style; the load always leaves
    // it at 0.
    if (value == 0 || m_pbar->isVisible())
        m_pbar->setValue(value);
}

// Caches one width per count, with -1 meaning not measured, and drops the whole cache when the
// font changes. For count 3 the advance of "XXX" is converted to twips and stored at index 3.
int VrDbGrid::xRunWidth(int count) const
{
    // Every page measures the same runs of X in the same font: each is
    // measured once.
    if (m_measuredFont != font()) {
        m_measuredFont = font();
        m_xRuns.clear();
    }
    const auto n = static_cast<std::size_t>(std::max(count, 0));
    if (n >= m_xRuns.size())
        m_xRuns.resize(n + 1, -1);
    int& width = m_xRuns[n];
    if (width < 0)
        width = twips::fromPixels(fontMetrics().horizontalAdvance(QString(count, QLatin1Char('X'))));
    return width;
}

// Numbers the rows in fixed column 0 from the page's offset. For page 3 of 20 rows the offset is
// 40, so the rows read 41, 42 and on. The 64-bit product keeps large pages from overflowing.
void VrDbGrid::AsignarOrdinal()
{
    const qint64 first = static_cast<qint64>(m_q.PaginaActual - 1) * m_q.PageSize;
    ErrorTrap::skipping().run({
        [&] {
            for (int i = 1; i < MsFlexGrid->Rows(); ++i)
                MsFlexGrid->setTextMatrix(i, 0, QString::number(first + i));
        },
        [&] {
            // The width fits one digit more than first + Rows(). With offset 40 and 21 rows, "61"
            // has 2 digits, so the column gets the width of 3 X's.
            const int digits = static_cast<int>(QString::number(first + MsFlexGrid->Rows()).size());
            MsFlexGrid->setColWidth(0, xRunWidth(digits + 1));
        },
        [&] {
            // SincronizaControles leaves the current cell on the header row, so this step moves it
            // to the first data row.
            if (MsFlexGrid->Row() == 0)
                MsFlexGrid->setRow(1);
        },
        [&] { EnfocaGrilla(); },
    });
}

void VrDbGrid::EnfocaGrilla()
{
    // A grid off screen or disabled cannot take the focus; asking would only
    // fail.
    if (MsFlexGrid->isVisible() && MsFlexGrid->isEnabled())
        MsFlexGrid->SetFocus();
}

// Only data columns are sized: column 0 holds the ordinals and the last column stays hidden. A
// longest text of 10 characters gets the width of 10 X's plus 500 twips; one of 25 gets 25 X's
// minus 500.
void VrDbGrid::AjustaAnchoColumnas()
{
    for (int c = 1; c <= MsFlexGrid->Cols() - 2; ++c) {
        const FlexGrid::ColumnFit fit = MsFlexGrid->columnFit(c);
        const int n = static_cast<int>(fit.longest);
        const int width = xRunWidth(n);
        // The width given by the count of characters is kept as a floor; a
        // long text in a proportional font needs more than it, and gets it.
        MsFlexGrid->setColWidth(c, std::max(n > 19 ? width - 500 : width + 500, fit.width));
    }
}

void VrDbGrid::SincronizaControles()
{
    // Nothing chosen yet: the first entry is chosen, and CboRegistros_Click sets PageSize and
    // rebuilds the pages. m_comboGuard keeps cboPagSelect_Click from loading the grid again while
    // this load runs.
    if (m_cboRegistros->currentText().isEmpty() && m_q.PageSize == 0) {
        m_comboGuard = true;
        m_cboRegistros->setCurrentIndex(0);
        CboRegistros_Click();
        m_comboGuard = false;
    } else {
        // The size shown is made the current entry too: Qt applies a list
        // entry whose text differs from the current entry's when the box
        // loses the focus, so a Tab through the box would reload the page
        // and put the grid back on its first row.
        const QString size = QString::number(m_q.PageSize);
        const int entry = m_cboRegistros->findText(size);
        if (entry >= 0)
            m_cboRegistros->setCurrentIndex(entry);
        else
            m_cboRegistros->setEditText(size);
    }
    if (m_cboPagSelect->currentText().isEmpty() && m_cboPagSelect->count() > 0) {
        // Past the last page, the last page is selected. With PaginaActual 5 and UltimaPagina 3,
        // index 2 is chosen.
        const int index = m_q.UltimaPagina < m_q.PaginaActual ? m_q.UltimaPagina - 1 : m_q.PaginaActual - 1;
        if (index >= 0 && index < m_cboPagSelect->count()) {
            m_cboPagSelect->setCurrentIndex(index);
            cboPagSelect_Click();
        }
    }
    if (m_cboFiltroCampo->currentText().isEmpty() && m_cboFiltroCampo->count() > 0)
        m_cboFiltroCampo->setCurrentIndex(0);
    // The current cell moves to the ordered column's header so its background can be painted.
    // AsignarOrdinal later moves the row back to 1.
    if (m_q.orderColumn < MsFlexGrid->Cols()) {
        MsFlexGrid->setRow(0);
        MsFlexGrid->setCol(m_q.orderColumn);
        if (m_q.OrdenSent == 1)
            MsFlexGrid->setCellBackColor(kAscendente);
        else if (m_q.OrdenSent == 2)
            MsFlexGrid->setCellBackColor(kDescendente);
    }
    // Columns left at width 0 get the width of twice their header's length in X's. The last
    // column, which carries the page keys, is always hidden.
    const int cols = MsFlexGrid->Cols();
    for (int c = 0; c <= cols - 2; ++c)
        if (MsFlexGrid->ColWidth(c) == 0)
            MsFlexGrid->setColWidth(c, xRunWidth(2 * static_cast<int>(MsFlexGrid->TextMatrix(0, c).size())));
    MsFlexGrid->setColWidth(cols - 1, 0);
}

// --- navigation and page size ------------------------------------------------

void VrDbGrid::cmdPrimero_Click()
{
    // Each button acts only when the page changes; MuestraPagina then selects the page in the
    // list, which loads it.
    if (m_q.PaginaActual >= 2) {
        m_q.PaginaActual = 1;
        MuestraPagina();
    }
}

void VrDbGrid::cmdAnterior_Click()
{
    if (m_q.PaginaActual >= 2) {
        --m_q.PaginaActual;
        MuestraPagina();
    }
}

void VrDbGrid::cmdSiguiente_Click()
{
    if (m_q.PaginaActual < m_q.UltimaPagina) {
        ++m_q.PaginaActual;
        MuestraPagina();
    }
}

void VrDbGrid::cmdUltimo_Click()
{
    if (m_q.PaginaActual < m_q.UltimaPagina) {
        m_q.PaginaActual = m_q.UltimaPagina;
        MuestraPagina();
    }
}

void VrDbGrid::cboPagSelect_Click()
{
    // The list's own text decides the page, and CargarGrid reloads the grid unless m_comboGuard is
    // set.
    m_q.PaginaActual = pageListNumber();
    MuestraPagina();
    if (!m_comboGuard)
        CargarGrid();
}

void VrDbGrid::CboRegistros_KeyPress(int& KeyAscii)
{
    // Any key that is not a digit is zeroed, and eventFilter then swallows it.
    if (KeyAscii < '0' || KeyAscii > '9')
        KeyAscii = 0;
}

void VrDbGrid::CboRegistros_KeyDown(int& KeyCode, int)
{
    if (KeyCode != keys::Enter)
        return;
    const QString text = m_cboRegistros->currentText();
    ErrorTrap::skipping().run({
        [&] {
            // The size is clamped to 1–2000 with a notice: "0" becomes 1, "2500" becomes 2000 and
            // "37" stays 37. rowCount is kept, so CargarPaginas only re-divides the counted rows.
            const double n = lang::leadingNumber(text);
            if (n < 1) {
                prompts().messageBox(QStringLiteral("El tamaño de la página en registos no puede ser menor a 1 por página."),
                                     prompt::OkOnly | prompt::Information, kAvisoUsuario);
                m_q.PageSize = 1;
            } else if (n > 2000) {
                prompts().messageBox(QStringLiteral("El tamaño de la página en registros no puede superar los 2000 por página."),
                                     prompt::OkOnly | prompt::Information, kAvisoUsuario);
                m_q.PageSize = 2000;
            } else {
                m_q.PageSize = lang::toInt32(n);
            }
        },
        [&] { CargarPaginas(); },
        [&] { EnfocaGrilla(); },
    });
}

// Runs when the user picks an entry, and from SincronizaControles under m_comboGuard.
void VrDbGrid::CboRegistros_Click()
{
    ErrorTrap::skipping().run({
        [&] { m_q.PageSize = lang::toInt32(lang::leadingNumber(m_cboRegistros->currentText())); },
        [&] { CargarPaginas(); },
    });
}

void VrDbGrid::flexGridKeyDown(int& KeyCode, int Shift)
{
    // The host sees the key first, before any page turns.
    emit MSFlexGridKeyDown(KeyCode, Shift);
    const int page = m_q.PaginaActual;
    switch (KeyCode) {
    case keys::PageDown:
        cmdSiguiente_Click();
        break;
    case keys::PageUp:
        cmdAnterior_Click();
        break;
    case keys::Down:
        // On the last row the first Down only arms m_downPresses; the second turns the page.
        // Pressing the opposite key disarms it, and Up on row 1 works the same way.
        m_upPresses = 0;
        if (MsFlexGrid->Row() == MsFlexGrid->Rows() - 1) {
            if (m_downPresses == 1) {
                cmdSiguiente_Click();
                m_downPresses = 0;
            } else {
                ++m_downPresses;
            }
        }
        break;
    case keys::Up:
        m_downPresses = 0;
        if (MsFlexGrid->Row() == 1) {
            if (m_upPresses == 1) {
                cmdAnterior_Click();
                m_upPresses = 0;
            } else {
                ++m_upPresses;
            }
        }
        break;
    default:
        break;
    }
    // A turned page starts on its first row: the inner grid does not move
    // on with the same key.
    if (m_q.PaginaActual != page)
        KeyCode = 0;
}

// --- search and filter ---------------------------------------------------------

void VrDbGrid::txtBuscar_KeyDown(int& KeyCode, int)
{
    if (KeyCode == keys::Enter)
        Buscar();
}

// ACTUALIZAR drops the search filter and its text and counts again. AJUSTACOL refits the widths
// and then tells the host.
void VrDbGrid::Toolbar1_ButtonClick(const QString& key)
{
    if (lang::sameText(key, QStringLiteral("BUSCAR"))) {
        Buscar();
    } else if (lang::sameText(key, QStringLiteral("ACTUALIZAR"))) {
        m_q.searchFilter.clear();
        m_txtBuscar->clear();
        m_q.rowCount = 0;
        CargarPaginas();
    } else if (lang::sameText(key, QStringLiteral("AJUSTACOL"))) {
        AjustaAnchoColumnas();
        emit AjustarColumnas();
    }
}

// entry is 1 or 2. An entry already marked with "»" changes nothing. Otherwise the chosen entry
// gets the mark, the other loses it for two spaces that keep the texts aligned, and mode becomes 1
// or 2.
void VrDbGrid::chooseFromMenu(QMenu* menu, int entry, int& mode)
{
    QAction* chosen = menu->actions().at(entry - 1);
    QAction* other = menu->actions().at(entry == 1 ? 1 : 0);
    if (chosen->text().contains(QStringLiteral("»")))
        return;
    chosen->setText(QStringLiteral("» ") + chosen->text().trimmed());
    other->setText(other->text().replace(QStringLiteral("» "), QStringLiteral("  ")));
    mode = entry == 1 ? 1 : 2;
}

void VrDbGrid::Toolbar1_ButtonMenuClick(int entry)
{
    chooseFromMenu(m_buscarMenu, entry, m_q.Find);
}

void VrDbGrid::Toolbar2_ButtonMenuClick(int entry)
{
    chooseFromMenu(m_ordenMenu, entry, m_q.Order);
}

// Anything but 1 or 2 raises SubscriptOutOfRange. Both texts have any mark stripped and are
// trimmed before the chosen one is marked again.
void VrDbGrid::markMenu(QMenu* menu, int chosen)
{
    if (chosen != 1 && chosen != 2)
        throw RuntimeError(errnum::SubscriptOutOfRange, QStringLiteral("El menú no tiene la opción %1").arg(chosen));
    QAction* mark = menu->actions().at(chosen - 1);
    QAction* other = menu->actions().at(chosen == 1 ? 1 : 0);
    mark->setText(QStringLiteral("» ") + mark->text().remove(QStringLiteral("» ")).trimmed());
    other->setText(other->text().remove(QStringLiteral("» ")).trimmed());
}

void VrDbGrid::Buscar()
{
    QString t = m_txtBuscar->text().trimmed();
    const QString column = m_cboFiltroCampo->currentText();
    // An empty box asks for the text in an input box.
    if (t.isEmpty())
        t = prompts().inputBox(QStringLiteral("Campo seleccionado: ") + column + QStringLiteral("\r\n")
                                   + QStringLiteral("Ingrese el texto que desea buscar para el campo seleccionado: "),
                               QString(), QString());
    if (refusedForNul(t))
        return;
    // Find 1 searches only the shown page, case-insensitively. Each matching cell is painted and
    // becomes the current cell, so the search ends on the last match.
    if (m_q.Find == 1) {
        auto mark = [&](int r, int c) {
            const QString cell = MsFlexGrid->TextMatrix(r, c);
            if (!cell.isEmpty() && cell.contains(t, Qt::CaseInsensitive)) {
                MsFlexGrid->setRow(r);
                MsFlexGrid->setCol(c);
                MsFlexGrid->setCellBackColor(kEncontrado);
            }
        };
        if (lang::sameText(column, QStringLiteral("Todos"))) {
            for (int r = 1; r < MsFlexGrid->Rows(); ++r)
                for (int c = 1; c < MsFlexGrid->Cols(); ++c)
                    mark(r, c);
        } else {
            for (int c = 1; c < MsFlexGrid->Cols(); ++c) {
                if (lang::sameText(MsFlexGrid->TextMatrix(0, c), column)) {
                    for (int r = 1; r < MsFlexGrid->Rows(); ++r)
                        mark(r, c);
                    break;
                }
            }
        }
    } else {
        QStringList headers;
        for (int c = 1; c <= MsFlexGrid->Cols() - 2; ++c)
            headers << MsFlexGrid->TextMatrix(0, c);
        // No condition means the text could not be read as a date for that column.
        const std::optional<QString> condition =
            m_q.searchCondition(m_cboFiltroCampo->currentIndex(), column, t, headers);
        if (!condition) {
            prompts().messageBox(QStringLiteral("Debe Ingresar un Formato de Fecha Válido."),
                                 prompt::OkOnly | prompt::Information, kAvisoUsuario);
            return;
        }
        m_q.addSearch(*condition);
        // The added condition narrows the whole query, so the rows are counted again.
        m_q.rowCount = 0;
        CargarPaginas();
    }
    // The list a search narrowed shows in the box what it was narrowed by
    // (also when it found nothing), until the list is shown whole again.
    if (m_q.Find != 1)
        m_txtBuscar->setText(t);
    else
        m_txtBuscar->clear();
}

// --- ordering and the column chooser -------------------------------------------

void VrDbGrid::ImgOrdenAsc_Click()
{
    // Each ordering button reloads the current page, and CargarGrid rebuilds the ORDER BY from the
    // current column.
    m_q.OrdenSent = 1;
    CargarGrid();
}

void VrDbGrid::ImgOrdenDesc_Click()
{
    m_q.OrdenSent = 2;
    CargarGrid();
}

void VrDbGrid::ImgOrdenN_Click()
{
    m_q.OrdenSent = 0;
    CargarGrid();
}

void VrDbGrid::cmdColumnas_Click()
{
    // The dialog starts from the columns, ordinal choice and chosen columns held in m_q.
    FrmCampos frm(this);
    frm.gCampos = m_q.chooserColumns();
    frm.gOrdinalSel = m_q.OrdinalSel;
    frm.gCamposSel = m_q.chosenColumns;
    frm.Form_Load();
    prompts().showModal(frm);
    if (frm.Cancelar)
        return;
    if (frm.gCamposSel.trimmed().isEmpty()) {
        // Nothing chosen is no select list at all: every column comes back.
        m_q.clearChoice();
    } else {
        // The choice is taken only once its probe answered, so a refused
        // probe leaves the grid with the columns it had.
        db::Recordset rs;
        ObjDB().AbrirRecordset(m_q.choiceProbeSql(frm.gCamposSel), rs, nullptr, 0, 1, -1, true);
        const std::vector<ProbeField> fields = fieldsOf(rs);
        ObjDB().CierraRecordset(rs);
        m_q.applyChoice(fields, frm.gOrdinalSel);
    }
    // The filter list and the probe names are refreshed for the new columns before the reload,
    // which starts in natural order.
    CargarCampos();
    m_q.OrdenSent = 0;
    CargarGrid();
}

// --- keys of the page-size list -------------------------------------------

bool VrDbGrid::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses in the page-size box's line edit are handled here. KeyDown and KeyPress run
    // inside one guarded call, and the key is eaten when KeyPress zeroed it.
    if (watched == m_cboRegistros->lineEdit() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        bool eaten = false;
        guarded(QStringLiteral("CboRegistros_KeyDown"), [&] {
            int code = keys::virtualKey(*key);
            if (code != 0)
                CboRegistros_KeyDown(code, keys::shiftState(key->modifiers()));
            const int typed = keys::keyAscii(*key);
            if (typed != 0) {
                int ascii = typed;
                CboRegistros_KeyPress(ascii);
                eaten = ascii == 0;
            }
        });
        return eaten;
    }
    return QWidget::eventFilter(watched, event);
}

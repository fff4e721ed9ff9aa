/*
 * Shows a catalogued report in a print preview. ImprimeReporte looks the name up in the report
 * catalog, requires the catalog's connection to be open, and loads the document with the selection
 * formula and the four formulas. It then either tells the operator there is no data, or opens a
 * modal preview sized over the window that asked for it. The preview draws the pages through
 * report::render whenever it asks for them. Several parameters are accepted and not used.
 */
#include "KumozenReportes.h"

#include "platform/Prompts.h"
#include "platform/RuntimeError.h"
#include "platform/WindowPlacement.h"
#include "platform/db/Connection.h"
#include "platform/report/ReportCatalog.h"
#include "platform/report/ReportData.h"
#include "platform/report/ReportRenderer.h"

#include <QAction>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>
#include <algorithm>

// Leaves Cantidad + 1 empty strings, so indices 0 through Cantidad are valid. Example: 3 gives 4
// entries, and a negative count gives 1.
void KumozenReportes::PreparaFormulas(std::vector<QString>& Formulas, int Cantidad)
{
    Formulas.assign(static_cast<std::size_t>(std::max(0, Cantidad)) + 1, QString());
}

void KumozenReportes::ImprimeReporte(const QString& NombreReporte, std::vector<QString>& /*Parametros*/,
                                     const QString& FormulaSeleccion, const QString& /*CadenaConexion*/,
                                     QString& Formula1, QString& Formula2, QString& Formula3, QString& Formula4,
                                     const QVariant& /*Opcional*/, const QString& /*Texto1*/,
                                     const QString& /*Texto2*/, const QString& /*Texto3*/)
{
    const QString source = QStringLiteral("KumozenReportes");
    const report::Definition* definition = report::catalog().find(NombreReporte);
    // An unknown name throws with the trimmed name in its text, before any connection check or
    // preview.
    if (!definition)
        throw RuntimeError(report::errnum::UnknownReport,
                           QStringLiteral("El programa no tiene el reporte \"%1\".").arg(NombreReporte.trimmed()),
                           source);
    db::Connection* connection = report::catalog().connection();
    if (!connection || connection->State() != db::state::Open)
        throw RuntimeError(report::errnum::NoConnection,
                           QStringLiteral("El reporte \"%1\" necesita la conexion abierta del programa.")
                               .arg(definition->name),
                           source);

    const report::Document document = report::load(*definition, FormulaSeleccion,
                                                   {Formula1, Formula2, Formula3, Formula4}, *connection);
    // The heading's title falls back to the definition's name, and the window caption falls back
    // to this title.
    const QString title = document.heading.title.isEmpty() ? definition->name : document.heading.title;
    // An empty report shows only an information message and returns, with no printer or preview
    // made.
    if (document.rows.empty()) {
        prompts().messageBox(QStringLiteral("No hay datos para mostrar en el reporte."),
                             prompt::OkOnly | prompt::Information, title);
        return;
    }

    // A4, high resolution, and 15 mm margins on every side.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    printer.setDocName(definition->name);
    QPrintPreviewDialog preview(&printer);
    preview.setObjectName(QStringLiteral("ReportPreview"));
    preview.setWindowTitle(document.heading.caption.isEmpty() ? title : document.heading.caption);
    // Readable at once: most of the window that asked for it, the page as
    // wide as the preview.
    QWidget* over = openingWindow();
    const QScreen* screen = over ? over->screen() : QGuiApplication::primaryScreen();
    const QSize room = screen ? screen->availableGeometry().size() : QSize(1024, 768);
    // Over an opening window of 1000×700 the preview wants 900×630, already above the 800×600
    // minimum. With no opening window it takes 80% of the screen: 1536×864 on a 1920×1080 screen.
    // Screen room is 1024×768 when there is no screen. boundedTo comes last, so the screen's room
    // wins over the minimum.
    const QSize wanted = over ? over->frameGeometry().size() * 0.9 : room * 0.8;
    preview.resize(wanted.expandedTo(QSize(800, 600)).boundedTo(room));
    centreOver(&preview, over);
    // The fit-width action is found by its object name; when the dialog has none, the preview
    // keeps its own zoom.
    if (QAction* fitWidth = preview.findChild<QAction*>(QStringLiteral("fitWidthAction")))
        fitWidth->trigger();
    // Printing is a key away, as everywhere: Ctrl+P presses the preview's
    // print button, the last of its toolbar.
    if (const auto* barra = preview.findChild<QToolBar*>(); barra && !barra->actions().isEmpty()) {
        // The print action is taken to be the last action of the first toolbar found in the
        // dialog.
        QAction* imprimir = barra->actions().constLast();
        imprimir->setShortcut(QKeySequence::Print);
        imprimir->setShortcutContext(Qt::WindowShortcut);
    }
    // The lambda holds references to document and source. The connection's context is the preview,
    // which is destroyed before either of them at the end of the function.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&document, &source](QPrinter* target) {
                         // Nothing may be thrown back through the preview's own drawing.
                         try {
                             report::render(document, *target);
                         } catch (const RuntimeError& e) {
                             // A render error is shown to the operator and goes no further.
                             prompts().errorDialog(e, source);
                         }
                     });
    prompts().showModal(preview);
}

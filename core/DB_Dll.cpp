/*
 * Provides the program's single database access object: ObjDB makes one DB_Dll on first use, and
 * that object makes one connection on first use. OpenServerADODB builds a connection string from
 * the stored parameters, can fill those parameters from the access form, and opens the connection
 * with a schema upgrade that shows a progress window. The key lookups, aggregates and statements
 * build SQL text from a table, field, key and condition. Most of them pass that text through
 * SS_TSinonimos, so shared master tables are reached by their synonyms, and some also pass it
 * through ORACLE_Dicc on Oracle before it runs on the connection. Multi-step work runs its steps
 * under an ErrorTrap, whose handler chooses to leave, to retry the failing step, or to go on with
 * the next step.
 */
#include "DB_Dll.h"

#include "frmAcceso.h"
#include "Objetos.h"
#include "db/EmbeddedDatabase.h"
#include "platform/Currency.h"
#include "platform/ErrorTrap.h"
#include "platform/Prompts.h"
#include "platform/RuntimeError.h"
#include "platform/Value.h"
#include "platform/db/Literals.h"
#include "platform/db/NativeErrors.h"

#include <QComboBox>
#include <QLineEdit>
#include <array>
#include <cmath>

namespace {

// The progress window while a database file made by an earlier version of
// the program is brought up to date, which takes a while on a large file,
// and while this station waits for another one doing it: the operator sees
// why the program does not open yet.
class VentanaPuestaAlDia : public EmbeddedDatabase::Observer {
public:
    // Shown at 0 %, because the other station's progress is not known here.
    void waiting(const QString& name) override
    {
        show(0, QStringLiteral("Otro puesto está poniendo al día la base de datos %1 para esta versión del programa. "
                               "Se abrirá en cuanto termine.")
                    .arg(name),
             QStringLiteral("Esperando a otro puesto..."));
    }
    void progress(const QString& name, int percent) override
    {
        show(percent,
             QStringLiteral("Se está poniendo al día la base de datos %1 para esta versión del programa. No cierre "
                            "el programa.")
                 .arg(name),
             QStringLiteral("%1 % hecho").arg(percent));
    }
    // Closing the window here means the next upgrade opens a new one through show.
    void finished() override { ObjProgreso().CierraProgreso(); }

private:
    // Opens the window with its title at `percent` on the first call only. Later calls find it
    // open and only update the percent, the text and the extra line.
    static void show(int percent, const QString& text, const QString& extra)
    {
        KumozenProgreso& progreso = ObjProgreso();
        const QString titulo = QStringLiteral("Puesta al día de la base de datos");
        if (!progreso.isOpen())
            progreso.AbreProgreso(titulo, percent);
        progreso.ActualizaProgreso(percent, text, extra);
    }
};

}  // namespace

namespace {

// Owns the object that ObjDB hands out. It is null until the first ObjDB call and again after
// releaseObjDB.
std::unique_ptr<DB_Dll> g_objDB;

using Resume = ErrorTrap::Resume;

// The key lookups' own box: Abort leaves, Retry runs the failing step
// again, Ignore goes on with the next one.
ErrorTrap avisoAlOperador()
{
    // Any answer other than Retry or Ignore leaves, for example Abort or a box closed in some
    // other way.
    return ErrorTrap([](const RuntimeError& e) {
        switch (prompts().messageBox(e.description(), prompt::AbortRetryIgnore | prompt::Critical,
                                     QStringLiteral("Aviso al Operador"))) {
        case prompt::Retry: return Resume::Retry;
        case prompt::Ignore: return Resume::Next;
        default: return Resume::Leave;
        }
    });
}

// A key of type 7 as a date literal the connection's server reads the same
// way under any settings.
QString dateKey(const QString& value, db::Dialect dialect)
{
    // The value is parsed after trimming. Text that does not parse throws a type mismatch, which
    // the lookups show in the operator's box.
    const auto when = db::parseDateTime(value.trimmed());
    if (!when)
        throw RuntimeError::typeMismatch(QStringLiteral("\"%1\" no es una fecha válida").arg(value.trimmed()));
    return db::dateTimeLiteral(*when, dialect);
}

// "N": the numeric value of the key, as text.
QString numberKey(const QString& value)
{
    // The key's leading number, turned back into text and trimmed, so the literal carries only
    // that number.
    return lang::numberText(lang::leadingNumber(value)).trimmed();
}

// A value of the connection string. Values are written as they are, as the
// connection string has always been; one holding ";" goes between quotes, so
// that a password cannot be cut short or add an item.
QString connectionValue(const QString& value)
{
    // For example, ab;c becomes "ab;c", and a value starting with a double quote, such as "pw,
    // becomes """pw" because inner double quotes are doubled before wrapping. Other values pass
    // unchanged.
    if (!value.contains(u';') && !value.startsWith(u'"') && !value.startsWith(u'\''))
        return value;
    return u'"' + QString(value).replace(u'"', QStringLiteral("\"\"")) + u'"';
}


// A table name and the name that SS_TSinonimos writes in its place. Both are upper case, and each
// table name holds an underscore.
struct Synonym {
    const char* table;
    const char* synonym;
};
// Every replacement pattern ends in a blank or a dot. Because of that, AC_CUENTASDIARIO's patterns
// never touch AC_CUENTASDIARIO_CCOSTO. A name that was already replaced is preceded by the
// underscore of SS_, so it matches no pattern again.
constexpr Synonym kSynonyms[] = {
    {"MA_CUENTAS", "SS_MA_CUENTAS"},
    {"V_TA_DEPOSITO", "SS_V_TA_DEPOSITO"},
    {"MV_ASIENTOS", "SS_MV_ASIENTOS"},
    {"V_TA_FAMILIAS", "SS_V_TA_FAMILIAS"},
    {"V_TA_CAJAS", "SS_V_TA_CAJAS"},
    {"AC_CUENTASDIARIO", "SS_AC_CUENTASDIARIO"},
    {"AC_CUENTASDIARIO_CCOSTO", "SS_AC_CUENTAS_DIARIO_CCOSTO"},
};

// Whether `name` (upper case, with an underscore at `underscore`) stands in
// `text`, in any letter case, around the underscore at `at`.
bool nameAt(QStringView text, qsizetype at, QLatin1StringView name, qsizetype underscore)
{
    // The name is lined up so that its own underscore falls on the text's underscore. For example,
    // MA_CUENTAS (underscore at index 2) with a text underscore at index 16 is compared from index
    // 14. A name that would run past either end of the text cannot match.
    const qsizetype start = at - underscore;
    if (start < 0 || start + name.size() > text.size())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = text[start + i].unicode();
        // Only ASCII a to z are folded to upper case. Every other character must equal the name's
        // character exactly.
        if ((c >= u'a' && c <= u'z' ? c - 32 : c) != name[i].unicode())
            return false;
    }
    return true;
}

// Whether `text` holds `name` (upper case, with an underscore) in any letter
// case. Looked for from the underscores of the text, which are few, so a long
// statement is passed over at once.
bool holdsName(QStringView text, QLatin1StringView name)
{
    // Only the name's first underscore is used to line it up. Every underscore in the text is
    // tried, so a match anywhere is found. A text with no underscore costs one search.
    const qsizetype underscore = name.indexOf(u'_');
    for (qsizetype at = text.indexOf(u'_'); at >= 0; at = text.indexOf(u'_', at + 1))
        if (nameAt(text, at, name, underscore))
            return true;
    return false;
}

// Whether `text` holds any name the synonyms replace: one pass over its
// underscores, since nearly every statement holds none of them.
bool holdsAnySynonym(QStringView text)
{
    // The underscore of @ADMIN_ is its last character, at index 6, so a match ends at the text's
    // underscore.
    static constexpr QLatin1StringView kAdmin("@ADMIN_");
    // Each name with the place of its first underscore, found once.
    static const auto kNames = [] {
        std::array<std::pair<QLatin1StringView, qsizetype>, std::size(kSynonyms)> names;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const QLatin1StringView name(kSynonyms[i].table);
            names[i] = {name, name.indexOf(u'_')};
        }
        return names;
    }();
    // Each underscore in the text is tried against all the table names and @ADMIN_, and the loop
    // returns at the first match. The result is true exactly when SS_TSinonimos could change
    // something.
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at] != u'_')
            continue;
        for (const auto& [name, underscore] : kNames)
            if (nameAt(text, at, name, underscore))
                return true;
        if (nameAt(text, at, kAdmin, kAdmin.size() - 1))
            return true;
    }
    return false;
}

}  // namespace

// Made lazily on first call, so every caller shares one object, and its connection, until
// releaseObjDB.
DB_Dll& ObjDB()
{
    if (!g_objDB)
        g_objDB = std::make_unique<DB_Dll>();
    return *g_objDB;
}

void releaseObjDB()
{
    // Destroys the object and its connection. The next ObjDB call builds a new one with a closed
    // connection.
    g_objDB.reset();
}

DB_Dll::DB_Dll() = default;
DB_Dll::~DB_Dll() = default;

db::Connection& DB_Dll::gCnn()
{
    // Created unopened on first use. Callers that reach it before OpenServerADODB get a closed
    // connection.
    if (!m_cnn)
        m_cnn = std::make_unique<db::Connection>();
    return *m_cnn;
}

void DB_Dll::setConnection(std::unique_ptr<db::Connection> connection)
{
    // Replaces the connection; the previous one, if any, is destroyed here.
    m_cnn = std::move(connection);
}

// --- connection -------------------------------------------------------------

bool DB_Dll::enOracle()
{
    return gCnn().dialect() == db::Dialect::Oracle;
}

void DB_Dll::OpenServerADODB(bool PideParametrosSQL, long lCursor, const QString& ConnString)
{
    // The Oracle form is used whenever the provider name contains ORACLE in any case. It has no
    // server item and no gExtended. The other form appends gExtended as it stands after Pwd.
    auto buildConnectionString = [this] {
        if (gProveedor.contains(QLatin1String("ORACLE"), Qt::CaseInsensitive))
            gConnString = QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=") + connectionValue(gDbName) +
                          QStringLiteral(";User Id=") + connectionValue(gUsuario) + QStringLiteral(";Password=") +
                          connectionValue(gUserPassWord) + QStringLiteral(";");
        else
            gConnString = QStringLiteral("PROVIDER=") + gProveedor + QStringLiteral(";") + QStringLiteral("Server=") +
                          connectionValue(gServidor) + QStringLiteral(";") + QStringLiteral("Database =") +
                          connectionValue(gDbName) + QStringLiteral(";") + QStringLiteral("UId=") +
                          connectionValue(gUsuario) + QStringLiteral(";") + QStringLiteral("Pwd=") +
                          connectionValue(gUserPassWord) + QStringLiteral(";") + gExtended;
    };
    // Asks for the parameters; false when the operator cancelled.
    auto askParameters = [this] {
        // The form starts on platform 0 whatever gProveedor holds. Choosing index 1 sets the
        // Oracle provider, and any other index sets SQLOLEDB.
        frmAcceso form;
        form.TxtDbName->setText(gDbName);
        form.TxtServidor->setText(gServidor);
        form.TxtUserId->setText(gUsuario);
        form.TxtUserPassword->setText(gUserPassWord);
        form.CboPlataformaDB->setCurrentIndex(0);
        prompts().showModal(form);
        if (form.Aceptar) {
            gOpenFlag = true;
            gDbName = form.TxtDbName->text();
            gServidor = form.TxtServidor->text();
            gUsuario = form.TxtUserId->text();
            gUserPassWord = form.TxtUserPassword->text();
            gProveedor = form.CboPlataformaDB->currentIndex() == 1 ? QStringLiteral("OraOLEDB.Oracle.1")
                                                                  : QStringLiteral("SQLOLEDB");
        } else {
            gOpenFlag = false;
        }
        return gOpenFlag;
    };

    // When the connection holds provider errors, the first one is shown. Answering Yes asks for
    // the parameters again, rebuilds the string and retries the failing step. Answering No, or
    // cancelling the form, leaves. Any other failure is shown once and then leaves.
    const ErrorTrap connectionError([&](const RuntimeError& e) {
        db::Errors& errors = gCnn().errors();
        if (errors.Count() > 0) {
            const db::Error& first = errors.Item(0);
            const QString explained = db::explanation(first);
            const QString text = QStringLiteral(" Estado de Sql: ") + first.SQLState + u'\n' +
                                 QStringLiteral("Numero de Error: ") + QString::number(first.Number) + u'\n' +
                                 QStringLiteral("Descripcion: ") + (explained.isEmpty() ? first.Description : explained) +
                                 u'\n' +
                                 QStringLiteral("Codigo Nativo: ") + QString::number(first.NativeError) + u'\n' +
                                 QStringLiteral(" - Desea Intentarlo Nuevamente??? ");
            if (prompts().messageBox(text, prompt::YesNo | prompt::Critical,
                                     QStringLiteral(" Error de Conexion a Base de Datos")) == prompt::Yes) {
                // Cleared so the next failure's first error is its own, not the one just shown.
                errors.Clear();
                if (!askParameters())
                    return Resume::Leave;
                buildConnectionString();
                return Resume::Retry;
            }
            gOpenFlag = false;
            return Resume::Leave;
        }
        prompts().messageBox(e.description(), prompt::OkOnly, QString());
        return Resume::Leave;
    });

    // Set before the steps run, so only a cancel, a No answer or a connection that stays closed
    // turns it false.
    gOpenFlag = true;
    // The steps run in order. The provider gets its default first. The string is then taken from
    // ConnString when that is not blank, or built. The form, if asked for, can overwrite both. The
    // connection is configured last, just before Open.
    connectionError.run({
        [&] {
            if (gProveedor.isEmpty())
                gProveedor = pSQLOLEDB();
        },
        [&] {
            if (ConnString.trimmed().isEmpty())
                buildConnectionString();
            else
                gConnString = ConnString;
        },
        [&] {
            if (!PideParametrosSQL)
                return;
            // A cancelled form leaves the steps before the connection is configured or opened.
            if (!askParameters())
                ErrorTrap::leave();
            buildConnectionString();
        },
        [&] {
            gCnn().setCursorLocation(static_cast<int>(lCursor));
            // Each by the name the statements reach after the synonym rewrite:
            // where the shared master tables live in another database, the
            // company's holds only their synonyms.
            QStringList alcanzadas;
            // Each name is wrapped in blanks so that the " T " pattern can match it. For example,
            // MA_CUENTAS becomes " SS_MA_CUENTAS " and then SS_MA_CUENTAS, while a name without a
            // synonym comes back unchanged.
            for (const QString& tabla : gTablasRequeridas)
                alcanzadas << SS_TSinonimos(u' ' + tabla + u' ').trimmed();
            gCnn().setRequiredTables(alcanzadas);
            // A progress window is made for each upgrade run and observes only that run.
            gCnn().setSchemaUpgrade([](db::ConnectionBackend& backend, const QString& name) {
                VentanaPuestaAlDia ventana;
                EmbeddedDatabase::bringUpToDate(backend, name, &ventana);
            });
        },
        [&] { gCnn().Open(gConnString, QString(), QString(), -1); },
    });
    // Start-up ends the program on a False flag: it must never go on
    // without a database, whatever message the failure showed.
    if (gCnn().State() != db::state::Open)
        gOpenFlag = false;
}

void DB_Dll::OpenLocalADODB(const QString&, const QString&, const QString&) {}

// --- key lookups and aggregates --------------------------------------------

QVariant DB_Dll::firstRowNumber(const QString& sql, const QString& field)
{
    // Forward-only and read-only, because only the first row is read. No row gives an invalid
    // QVariant. Otherwise the result is the leading number of the field's text after
    // m_utilidades.ValorNoNulo.
    db::Recordset rs;
    rs.Open(sql, gCnn(), db::cursor::ForwardOnly, db::lock::ReadOnly, -1);
    QVariant result;
    if (!rs.BOF()) {
        rs.MoveFirst();
        result = lang::leadingNumber(lang::text(m_utilidades.ValorNoNulo(rs.value(field))));
    }
    rs.Close();
    return result;
}

QVariant DB_Dll::BuscaMaximo(const QString& QueTabla, const QString& QueCampo, const QVariant&, const QString& Condicion)
{
    QString sql = QStringLiteral("SELECT MAX(") + QueCampo + QStringLiteral(") AS MAYOR FROM ") + QueTabla;
    // A condition is appended, trimmed, whenever it is not a null QString, which includes an empty
    // one.
    if (!Condicion.isNull())
        sql += QStringLiteral(" WHERE ") + Condicion.trimmed();
    return firstRowNumber(sql, QStringLiteral("MAYOR"));
}

QVariant DB_Dll::BuscaMinimo(const QString& QueTabla, const QString& QueCampo, const QVariant&, const QString& Condicion)
{
    QString sql = QStringLiteral("SELECT MIN(") + QueCampo + QStringLiteral(") AS MENOR FROM ") + QueTabla;
    if (!Condicion.isNull())
        sql += QStringLiteral(" WHERE ") + Condicion.trimmed();
    return firstRowNumber(sql, QStringLiteral("MENOR"));
}

QVariant DB_Dll::BuscaUltimoCodigo(const QString& QueTabla, const QString& QueCampo, const QVariant&,
                                   const QString& Condicion)
{
    QString sql = QStringLiteral("SELECT MAX(") + QueCampo + QStringLiteral(") AS MAYOR FROM ") + QueTabla;
    // Unlike BuscaMaximo, a blank condition adds nothing, and a non-blank one is appended
    // untrimmed.
    if (!Condicion.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + Condicion;
    return firstRowNumber(sql, QStringLiteral("MAYOR"));
}

bool DB_Dll::existsRow(const std::function<QString()>& buildSql, db::Recordset* Lrcs, bool readOnly)
{
    // The five steps run under the operator's box, so Retry repeats only the step that failed.
    // Without Lrcs, a private recordset is opened read-only and closed at the end. With Lrcs, it
    // is closed if open and reopened, and it stays open for the caller.
    bool result = false;
    QString sql;
    db::Recordset own;
    avisoAlOperador().run({
        [&] { sql = buildSql(); },
        [&] {
            if (!Lrcs) {
                own.Open(sql, gCnn(), db::cursor::ForwardOnly, db::lock::ReadOnly, -1);
                return;
            }
            if (Lrcs->State() != db::state::Closed)
                Lrcs->Close();
        },
        [&] {
            if (!Lrcs)
                return;
            // readOnly forces forward-only and read-only. Otherwise Lrcs keeps the cursor and lock
            // types it already had.
            if (readOnly)
                Lrcs->Open(sql, gCnn(), db::cursor::ForwardOnly, db::lock::ReadOnly, -1);
            else
                Lrcs->Open(sql, gCnn(), Lrcs->CursorType(), Lrcs->LockType(), -1);
        },
        [&] { result = !(Lrcs ? Lrcs : &own)->BOF(); },
        [&] {
            if (!Lrcs)
                own.Close();
        },
    });
    return result;
}

namespace {
// " WHERE " before a condition, or one blank when it holds its own.
QString whereBefore(const QString& condition)
{
    // Only " WHERE " with a blank on each side counts. For example, CODIGO = 5 gives " WHERE
    // CODIGO = 5", while a condition containing X WHERE Y gets just one blank before it.
    return condition.contains(QLatin1String(" WHERE "), Qt::CaseInsensitive) ? QStringLiteral(" ") : QStringLiteral(" WHERE ");
}
}  // namespace

bool DB_Dll::ExisteEnTablaST(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                             db::Recordset* Lrcs, int TipoDato, const QString& Condicion, bool SoloLectura)
{
    return existsRow(
        [&] {
            // A condition replaces the key comparison entirely. The statement is run as built,
            // with no synonym rewrite and no Oracle conversion. Type 8 (in ADOText's list) quotes
            // the key untrimmed.
            const QString head = QStringLiteral("SELECT * FROM ") + Tabla;
            if (!Condicion.isEmpty())
                return head + whereBefore(Condicion) + Condicion;
            if (TipoDato == 8)
                return head + QStringLiteral(" WHERE ") + Campo + QStringLiteral(" =") + db::quoteText(ValorBuscado);
            if (TipoDato == 7)
                return head + QStringLiteral(" WHERE ") + Campo + QStringLiteral(" = ") +
                       dateKey(ValorBuscado, gCnn().dialect()) + QStringLiteral(" ");
            if (TipoDato == 3 || TipoDato == 5 || TipoDato == 4)
                return head + QStringLiteral(" WHERE ") + Campo + QStringLiteral(" = ") + numberKey(ValorBuscado);
            return head + QStringLiteral(" WHERE ") + Campo + QStringLiteral(" = ") + ValorBuscado;
        },
        Lrcs, SoloLectura);
}

bool DB_Dll::ExisteEnTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                           db::Recordset* Lrcs, int TipoDato, const QString& Condicion)
{
    return existsRow(
        [&] {
            // Only one row is needed. Type 8 compares the stored code trimmed of blanks against
            // the key trimmed the same way.
            const QString head = QStringLiteral("SELECT TOP 1 * FROM ") + Tabla;
            QString sql;
            if (!Condicion.isEmpty())
                sql = head + whereBefore(Condicion) + Condicion;
            else if (TipoDato == 8)
                // Blanks only, as LTRIM and RTRIM drop them from the stored
                // code: a tab or a no-break space is part of either.
                sql = QStringLiteral("SELECT TOP 1  * FROM ") + Tabla + QStringLiteral(" WHERE LTRIM(RTRIM(") + Campo +
                      QStringLiteral(")) =") + db::quoteText(lang::trimBlanks(ValorBuscado).toString());
            else if (TipoDato == 7)
                sql = head + QStringLiteral(" WHERE ") + Campo + QStringLiteral(" = ") +
                      dateKey(ValorBuscado, gCnn().dialect()) + QStringLiteral(" ");
            else if (TipoDato == 3 || TipoDato == 4 || TipoDato == 5)
                sql = head + QStringLiteral(" WHERE ") + Campo + QStringLiteral(" = ") + numberKey(ValorBuscado);
            else
                sql = head + QStringLiteral(" WHERE ") + Campo + QStringLiteral(" = ") + ValorBuscado;
            // The rewrite comes before the Oracle conversion, so the dialect rewrite sees the
            // synonym names.
            sql = SS_TSinonimos(sql);
            // TOP n is no Oracle: the statement takes the dialect rewrite there.
            if (enOracle())
                sql = ORACLE_Dicc(sql);
            return sql;
        },
        Lrcs, false);
}

QVariant DB_Dll::DatosTabla(const QString& Tabla, const QString& ValorBuscado, const QString& CampoDevuelto,
                            const QString& Campo, int TipoDato, const QString& Condicion)
{
    QVariant result;
    QString sql;
    db::Recordset rs;
    avisoAlOperador().run({
        [&] {
            // A non-blank condition is added with AND after the key comparison. A blank one is
            // appended as it stands.
            const QString a = Condicion.trimmed().isEmpty() ? Condicion : QStringLiteral(" AND ") + Condicion;
            const QString head = QStringLiteral("SELECT TOP 1 * FROM ") + Tabla + QStringLiteral(" WHERE ");
            if (TipoDato == 8)
                sql = head + QStringLiteral("LTRIM(RTRIM(") + Campo + QStringLiteral(")) =") +
                      db::quoteText(ValorBuscado.trimmed()) + QStringLiteral(" ") + a;
            else if (TipoDato == 7)
                sql = head + Campo + QStringLiteral(" = ") + dateKey(ValorBuscado, gCnn().dialect()) +
                      QStringLiteral(" ") + a;
            else if (TipoDato == 3 || TipoDato == 5 || TipoDato == 4)
                sql = head + Campo + QStringLiteral(" = ") + numberKey(ValorBuscado) + a;
            else
                sql = head + Campo + QStringLiteral(" = ") + ValorBuscado + a;
        },
        [&] { AbrirRecordset(sql, rs, nullptr, db::cursor::ForwardOnly, db::lock::ReadOnly, -1, true); },
        [&] {
            // A missing row gives an empty string rather than an invalid QVariant, unlike the
            // aggregates.
            if (!rs.BOF())
                result = lang::text(m_utilidades.ValorNoNulo(rs.value(CampoDevuelto)));
            else
                result = QString(QLatin1String(""));
        },
        [&] { CierraRecordset(rs); },
    });
    return result;
}

namespace {
// The code must convert to an int. For example, QVariant(7) and QVariant("7") both match 7, while
// an invalid or non-numeric QVariant matches nothing.
bool typeIn(const QVariant& Qtype, std::initializer_list<int> codes)
{
    bool ok = false;
    const int code = Qtype.toInt(&ok);
    if (!ok)
        return false;
    for (int c : codes)
        if (c == code)
            return true;
    return false;
}
}  // namespace

bool DB_Dll::adodate(const QVariant& Qtype)
{
    return typeIn(Qtype, {7, 133, 137, 134, 135, 64});
}

bool DB_Dll::ADOText(const QVariant& Qtype)
{
    return typeIn(Qtype, {8, 201, 203, 200, 202, 130});
}

bool DB_Dll::ADONumeric(const QVariant& Qtype)
{
    return typeIn(Qtype, {20, 14, 5, 3, 131, 4, 2, 16, 21, 19, 18, 17});
}

bool DB_Dll::ADOCurrency(const QVariant& Qtype)
{
    return typeIn(Qtype, {6});
}

bool DB_Dll::ADOBoolean(const QVariant& Qtype)
{
    return typeIn(Qtype, {11});
}

// --- statements and recordsets ----------------------------------------------

void DB_Dll::CierraRecordset(db::Recordset& LrcsTemp)
{
    // Closes only a recordset that is open, so calling it on a closed or never-opened one is
    // harmless. Errors are shown under the name CierraRecordset.
    ErrorTrap::showing(QStringLiteral("CierraRecordset")).run({[&] {
        if (LrcsTemp.State() != db::state::Closed)
            LrcsTemp.Close();
    }});
}

void DB_Dll::EjecutaConsultaSQL(QString& SentenciaSQL, long* RecordsAffected, bool Silencioso)
{
    // Every failure leaves. Silent mode records the failure in the connection's errors only when
    // none are there, so a provider's own first error is kept. Otherwise the failure is shown
    // unless it is a provider failure.
    const ErrorTrap trap([&](const RuntimeError& e) {
        if (Silencioso) {
            db::Errors& errors = gCnn().errors();
            if (errors.Count() == 0)
                errors.Add({e.number(), e.description(), {}, e.number(), e.source()});
        } else if (e.number() != errnum::ProviderFailure) {
            prompts().messageBox(e.description(), prompt::Critical | prompt::OkOnly, QStringLiteral("Aviso al operador!!!"));
        }
        return Resume::Leave;
    });
    trap.run({
        [&] {
            // The caller's string is changed in place. Text with @ADMIN_ loses that prefix and
            // skips the synonym rewrite. Text containing DELETE anywhere is left as written.
            if (SentenciaSQL.contains(QLatin1String("@ADMIN_"), Qt::CaseInsensitive))
                SentenciaSQL.remove(QStringLiteral("@Admin_"), Qt::CaseInsensitive);
            else if (!SentenciaSQL.contains(QLatin1String("DELETE"), Qt::CaseInsensitive))
                SentenciaSQL = SS_TSinonimos(SentenciaSQL);
        },
        [&] {
            // On Oracle the text goes to EjecutaScriptOracle. When the caller gave no count, a
            // local counter takes the affected rows.
            if (enOracle()) {
                long ignored = 0;
                EjecutaScriptOracle(SentenciaSQL, RecordsAffected ? *RecordsAffected : ignored);
            } else {
                gCnn().Execute(SentenciaSQL, RecordsAffected, -1);
            }
        },
    });
}

void DB_Dll::AbrirRecordset(QString& SentenciaSQL, db::Recordset& Lrcs, db::Connection* ConexionActiva, int CursorType,
                            int LockType, int Options, bool ConvOracle)
{
    // Lrcs is closed first so it can be reopened. The synonym rewrite is written back into the
    // caller's string. The Oracle conversion goes only into the local text that is opened, and
    // only when ConvOracle is set.
    QString text;
    ErrorTrap::showing(QStringLiteral("AbrirRecordset"))
        .run({
            [&] { CierraRecordset(Lrcs); },
            [&] { SentenciaSQL = SS_TSinonimos(SentenciaSQL); },
            [&] {
                text = SentenciaSQL;
                if (ConvOracle && enOracle())
                    text = ORACLE_Dicc(text);
            },
            [&] { Lrcs.Open(text, ConexionActiva ? *ConexionActiva : gCnn(), CursorType, LockType, Options); },
        });
}

QString DB_Dll::SQLValue(const QVariant& Valor, const QString& Tipo)
{
    // Type "@" gives an amount literal, with 0 for null. Type "'" gives a date literal or quoted
    // text. Any other type gives the value's text as it stands. For the last two, null gives NULL.
    if (Tipo == u"@") {
        if (lang::isNull(Valor))
            return QStringLiteral("0");
        // A double of up to nine whole digits that holds no more than four
        // decimals is the amount its text reads back as: its ten-thousandths
        // are the literal, without the way through its text (the quantities
        // and prices of a voucher's rows, by the thousand).
        if (Valor.typeId() == QMetaType::Double) {
            const double v = *static_cast<const double*>(Valor.constData());
            const double diezMilesimos = v * Currency::Scale;
            // The fast path needs a whole count of ten-thousandths. A value with more decimals, or
            // of 1e9 or more, goes through its text instead.
            if (std::fabs(v) < 1e9 && diezMilesimos == std::trunc(diezMilesimos))
                return Currency::fromRaw(static_cast<std::int64_t>(diezMilesimos)).toString();
        }
        // The amount's own text has "." as its decimal sign.
        return m_utilidades.TextoAMoneda(lang::text(Valor)).toString();
    }
    if (lang::isNull(Valor))
        return QStringLiteral("NULL");
    if (Tipo == u"'") {
        // Dates in a form the connection's server reads alike under any
        // settings; texts with their apostrophes doubled.
        if (Valor.typeId() == QMetaType::QDateTime)
            return db::dateTimeLiteral(Valor.toDateTime(), gCnn().dialect());
        // A date alone is taken as that day at midnight.
        if (Valor.typeId() == QMetaType::QDate)
            return db::dateTimeLiteral(QDateTime(Valor.toDate(), QTime(0, 0)), gCnn().dialect());
        return db::quoteText(lang::text(Valor));
    }
    return lang::text(Valor);
}

QString DB_Dll::SS_TSinonimos(const QString& sentencia)
{
    // The common case of no synonym and no @ADMIN_ returns the input without copying or replacing.
    if (!holdsAnySynonym(sentencia))
        return sentencia;
    QString s = sentencia;
    for (const Synonym& entry : kSynonyms) {
        // Every pattern below holds the table's name: a statement without it
        // is spared their passes.
        if (!holdsName(sentencia, QLatin1StringView(entry.table)))
            continue;
        const QString table = QLatin1String(entry.table);
        const QString synonym = QLatin1String(entry.synonym);
        // Each pattern keeps the character before and after the name, which stops a name that is
        // only part of a longer word from being replaced. For example, FROM MA_CUENTAS WHERE
        // becomes FROM SS_MA_CUENTAS WHERE, and (MA_CUENTAS.X becomes (SS_MA_CUENTAS.X.
        const std::pair<const char*, const char*> contexts[] = {{" ", " "}, {"(", " "}, {" ", "."}, {"(", "."}, {",", "."}};
        for (const auto& [before, after] : contexts)
            s.replace(QLatin1String(before) + table + QLatin1String(after),
                      QLatin1String(before) + synonym + QLatin1String(after), Qt::CaseInsensitive);
        if (table == u"MA_CUENTAS") {
            s.replace(QStringLiteral("{") + table + QStringLiteral("."), QStringLiteral("{") + synonym + QStringLiteral("."),
                      Qt::CaseInsensitive);
            // Runs after the synonym passes, which never matched the underscore before MA_CUENTAS,
            // so @Admin_MA_CUENTAS reaches the plain table.
            s.replace(QStringLiteral("@Admin_MA_CUENTAS"), QStringLiteral("MA_CUENTAS"), Qt::CaseInsensitive);
        }
    }
    // Checked on the input text. Any remaining prefix is removed, so every other @Admin_ table is
    // named plainly.
    if (holdsName(sentencia, QLatin1StringView("@ADMIN_")))
        s.remove(QStringLiteral("@Admin_"), Qt::CaseInsensitive);
    return s;
}

// --- schema checks ----------------------------------------------------------

void DB_Dll::AddField(const QString& Tabla, const QString& Campo, const QString& Tipo, bool PermiteNulos,
                      const QVariant& ValorDefault)
{
    // For example, ART, PRECIO, money, no nulls, default 0 gives ALTER TABLE dbo.ART ADD PRECIO
    // money Not Null  CONSTRAINT DF_ART_PRECIO DEFAULT (0). An invalid ValorDefault adds no
    // constraint.
    QString sql = QStringLiteral("ALTER TABLE dbo.") + Tabla + QStringLiteral(" ADD ") + Campo + QStringLiteral(" ") + Tipo +
                  (PermiteNulos ? QStringLiteral(" Null ") : QStringLiteral(" Not Null "));
    if (ValorDefault.isValid())
        sql += QStringLiteral(" CONSTRAINT DF_") + Tabla.trimmed() + QStringLiteral("_") + Campo.trimmed() +
               QStringLiteral(" DEFAULT (") + lang::text(ValorDefault) + QStringLiteral(")");
    ErrorTrap::showing(QStringLiteral("errAddField")).run({[&] { gCnn().Execute(sql, nullptr, -1); }});
}

namespace {
// Walks a schema list for a row whose `field`, trimmed, is `wanted`.
bool schemaListHas(const std::function<std::unique_ptr<db::Recordset>()>& openList, const QString& field,
                   const QString& wanted)
{
    // Errors are shown under the name VerificaCampos and then leave, so a list that cannot be read
    // counts as not found. The walk stops at the first row that matches, compared trimmed and in
    // any letter case.
    bool found = false;
    std::unique_ptr<db::Recordset> rs;
    ErrorTrap::showing(QStringLiteral("VerificaCampos"))
        .run({
            [&] { rs = openList(); },
            [&] {
                // A null list becomes an error, so that the trap shows it instead of the walk
                // dereferencing it.
                if (!rs)
                    throw RuntimeError(errnum::ObjectNotSet, QStringLiteral("La lista del esquema no se pudo leer."));
                for (; !rs->Eof(); rs->MoveNext())
                    if (rs->value(field).toString().trimmed().compare(wanted.trimmed(), Qt::CaseInsensitive) == 0) {
                        found = true;
                        return;
                    }
            },
        });
    return found;
}
}  // namespace

bool DB_Dll::ExisteTablaDB(const QString& Tabla)
{
    return schemaListHas([&] { return gCnn().OpenSchema(db::schema::Tables); }, QStringLiteral("TABLE_NAME"), Tabla);
}

bool DB_Dll::ExisteCampoDB(const QString& Tabla, const QString& Campo)
{
    // The column list is restricted to the catalog gDbName and to this table.
    return schemaListHas([&] { return gCnn().OpenSchema(db::schema::Columns, {gDbName, QVariant(), Tabla, QVariant()}); },
                         QStringLiteral("COLUMN_NAME"), Campo);
}

bool DB_Dll::VerCampoDB(const QString& Tabla, const QString& Campo, bool Agregar, const QString& Tipo,
                        bool PermiteNulos, const QVariant& ValorDefault)
{
    // All three conditions are evaluated, as the original condition did.
    const bool table = ExisteTablaDB(Tabla);
    // Both checks run even when Agregar is false. The field is added only when the table exists,
    // the field is missing and Agregar is set.
    const bool missing = !ExisteCampoDB(Tabla, Campo);
    if (table && missing && Agregar)
        AddField(Tabla, Campo, Tipo, PermiteNulos, ValorDefault);
    // True whether or not the field was found or added.
    return true;
}

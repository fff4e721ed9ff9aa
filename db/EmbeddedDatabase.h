#pragma once

#include <QString>
#include <QStringList>

namespace db {
class ConnectionBackend;
}

// The embedded database file of the demo, the tests and a single station:
// the schema of every subsystem (schema.sql, derived.sql) and, when asked,
// its demo rows (demo.sql), compiled into the program. The scripts are SQLite's own
// text and run as they stand, not through the SQL Server rewrite.
class EmbeddedDatabase {
public:
    // Creates the database file `path` from the schema, and the demo rows when
    // `withDemo`. An existing file is never overwritten. Fails with a
    // RuntimeError naming the statement SQLite refused; no half-built file is
    // left behind.
    static void create(const QString& path, bool withDemo);

    // Runs a script of SQLite statements on an existing database file, in one
    // transaction.
    static void execute(const QString& path, const QString& script);

    // The version of the schema this program builds, kept in the file's
    // user_version: a file made by an earlier version of the program has a
    // lower one (0 before the schema was numbered).
    static int schemaVersion();

    // What an upgrade tells the operator while it runs, on the thread that
    // opens the file (the window it shows is the caller's).
    class Observer {
    public:
        virtual ~Observer() = default;
        // Another station holds the file's write lock, most likely bringing
        // it up to date: this one waits for it.
        virtual void waiting(const QString& name) = 0;
        // The steps run on `name`: about `percent` of the work is done. Called
        // with 0 before the first step and often while the steps run.
        virtual void progress(const QString& name, int percent) = 0;
        // The upgrade ended, done or refused.
        virtual void finished() = 0;
    };

    // Brings an embedded database made by an earlier version of the program
    // up to date: on a SQLite database whose version is behind, runs the
    // steps from its version to this program's in one transaction that holds
    // the file's write lock, so that stations opening it at the same moment
    // wait for the first one and find it done; killed at any moment, the file
    // is as it was or up to date. Stored rows are carried over. A file that
    // cannot be brought up to date (read only for this station, a full disk,
    // a damaged file, a step refused) and a file of a later version than this
    // program's are refused, naming the file and the cause, and left as they
    // were. Any other database, and a file of this version, is left alone.
    // Throws db::BackendFailure.
    static void bringUpToDate(db::ConnectionBackend& backend, const QString& name, Observer* observer = nullptr);
    // The same with the steps given: step i (from 1) is the SQLite script
    // that moves the stored rows of a file of version i - 1 into the tables of
    // version i (empty where none move). Once the steps ran, every object
    // derived.sql makes (triggers, views, kept tables) is made again from it,
    // and the kept tables filled from the stored rows, whatever the version
    // the file came from.
    static void bringUpToDate(db::ConnectionBackend& backend, const QString& name, const QStringList& steps,
                              Observer* observer = nullptr);
    // The steps this program runs, in order.
    static QStringList upgradeSteps();

    // What a new file runs: the stored tables (schema.sql), then what the
    // file derives from their rows (derived.sql).
    static QString schemaSql();
    static QString demoSql();
};

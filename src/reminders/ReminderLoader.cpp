#include "reminders/ReminderLoader.h"

#include "access/MenuIndex.h"
#include "reminders/ReminderKinds.h"
#include "reminders/Reminders.h"
#include "units/CurrentUser.h"
#include "units/KxConnection.h"
#include "units/KxErrors.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QThread>
#include <thread>

namespace {

void openLike(TKxConnection &connection, const TKxServerAccount &account, const QString &database)
{
    connection.HostName = account.host;
    connection.Port = account.port;
    connection.User = account.user;
    connection.Password = account.password;
    connection.Tls = account.tls;
    connection.Database = database;
    connection.open();
}

// The query's kinds among `part` (the query's empty list means every kind).
QList<int> kindsOf(const TReminderQuery &query, const QList<int> &part)
{
    QList<int> kinds;
    for (int kind : part)
        if (query.kinds.isEmpty() || query.kinds.contains(kind))
            kinds << kind;
    return kinds;
}

} // namespace

std::vector<TReminderLine> LoadRemindersOnOwnConnection(const TKxServerAccount &account, const QString &database,
                                                        const TReminderQuery &query, TReminderSettings *settings)
{
    // The book-keeping reminders (pending journals above all) are read on a
    // second connection while the registrations' ones are read on the
    // first: the server answers both at once, and the panel fills in about
    // the time of the longer half. Lines keep the kinds' order.
    TReminderQuery registrations = query;
    registrations.kinds = kindsOf(query, {rkCicilan, rkPaspor, rkDokumen, rkKuota});
    TReminderQuery books = query;
    books.kinds = kindsOf(query, {rkBuku});

    TKxConnection connection;
    openLike(connection, account, database);
    const TReminderSettings read = LoadReminderSettings(connection);
    if (settings)
        *settings = read;
    if (!HasRight(query.rights, miPengingat, rmView))
        throw ENoRight(miPengingat);

    std::vector<TReminderLine> bookLines;
    std::exception_ptr bookFailure;
    std::thread bookReading;
    if (!books.kinds.isEmpty()) {
        // Its own connection, opened and used on its own thread.
        bookReading = std::thread([&] {
            try {
                TKxConnection second;
                openLike(second, account, database);
                bookLines = LoadReminders(second, books, read);
                second.close();
            } catch (...) {
                bookFailure = std::current_exception();
            }
        });
    }
    auto joinBooks = qScopeGuard([&] {
        if (bookReading.joinable())
            bookReading.join();
    });
    std::vector<TReminderLine> lines;
    if (!registrations.kinds.isEmpty())
        lines = LoadReminders(connection, registrations, read);
    connection.close();
    joinBooks.dismiss();
    if (bookReading.joinable())
        bookReading.join();
    if (bookFailure)
        std::rethrow_exception(bookFailure);
    lines.insert(lines.end(), std::make_move_iterator(bookLines.begin()), std::make_move_iterator(bookLines.end()));
    return lines;
}

TReminderLoader::TReminderLoader(QObject *parent)
    : QObject(parent)
{
}

TReminderLoader::~TReminderLoader()
{
    ++m_generation;
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

bool TReminderLoader::running() const
{
    return m_thread && m_thread->isRunning();
}

void TReminderLoader::start(const TKxConnection &like, const TReminderQuery &query)
{
    ++m_generation;
    if (running()) {
        m_pending = TPending{TKxServerAccount::of(like), like.Database, query};
        return;
    }
    launch(TKxServerAccount::of(like), like.Database, query);
}

void TReminderLoader::threadFinished()
{
    // A late signal of a thread already replaced changes nothing.
    if (!m_pending || running())
        return;
    const TPending next = *m_pending;
    m_pending.reset();
    launch(next.account, next.database, next.query);
}

void TReminderLoader::launch(const TKxServerAccount &account, const QString &database, const TReminderQuery &query)
{
    if (m_thread) {
        // Finished: its result was delivered or dropped already.
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
    }
    const int generation = m_generation;
    // The destructor waits for the thread, so the loader outlives it.
    TReminderLoader *self = this;
    m_thread = QThread::create([self, generation, account, database, query] {
        QElapsedTimer clock;
        clock.start();
        std::vector<TReminderLine> lines;
        TReminderSettings settings;
        QString error;
        try {
            lines = LoadRemindersOnOwnConnection(account, database, query, &settings);
        } catch (const std::exception &e) {
            error = ExceptionText(e);
        }
        const qint64 elapsed = clock.elapsed();
        // Delivered on the loader's thread; dropped when a newer reading
        // was asked for meanwhile.
        QMetaObject::invokeMethod(
            self,
            [self, generation, lines = std::move(lines), settings, error, elapsed]() mutable {
                if (self->m_generation != generation)
                    return;
                if (!error.isEmpty()) {
                    if (self->failed)
                        self->failed(error);
                } else if (self->done) {
                    self->done(std::move(lines), settings, elapsed);
                }
            },
            Qt::QueuedConnection);
    });
    connect(m_thread, &QThread::finished, this, &TReminderLoader::threadFinished);
    m_thread->start();
}

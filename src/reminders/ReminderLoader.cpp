#include "reminders/ReminderLoader.h"

#include "reminders/Reminders.h"
#include "units/KxErrors.h"

#include <QElapsedTimer>
#include <QThread>

std::vector<TReminderLine> LoadRemindersOnOwnConnection(const TKxServerAccount &account, const QString &database,
                                                        const TReminderQuery &query, TReminderSettings *settings)
{
    TKxConnection connection;
    connection.HostName = account.host;
    connection.Port = account.port;
    connection.User = account.user;
    connection.Password = account.password;
    connection.Tls = account.tls;
    connection.Database = database;
    connection.open();
    const TReminderSettings read = LoadReminderSettings(connection);
    if (settings)
        *settings = read;
    std::vector<TReminderLine> lines = LoadReminders(connection, query, read);
    connection.close();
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
            [self, generation, lines = std::move(lines), settings, error, elapsed] {
                if (self->m_generation != generation)
                    return;
                if (!error.isEmpty()) {
                    if (self->failed)
                        self->failed(error);
                } else if (self->done) {
                    self->done(lines, settings, elapsed);
                }
            },
            Qt::QueuedConnection);
    });
    connect(m_thread, &QThread::finished, this, &TReminderLoader::threadFinished);
    m_thread->start();
}

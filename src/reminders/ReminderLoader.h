#pragma once

#include "reminders/ReminderLine.h"
#include "reminders/ReminderSettings.h"
#include "units/KxDB.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QThread;

// Reads the reminders off the screen's thread, on a connection of its own
// opened and used only in that thread (the connection module keeps its
// state per thread): the main window is never held up, and the panel
// shows the lines once they are ready.
class TReminderLoader : public QObject
{
    Q_OBJECT
public:
    explicit TReminderLoader(QObject *parent = nullptr);
    // Waits for a reading still under way (its result is dropped).
    ~TReminderLoader() override;

    // Starts a reading on the server and database of the connection
    // given. While one is under way the new one waits for it (never the
    // screen): the older result is dropped and the newer reading starts
    // as soon as the thread is free. The result arrives on this object's
    // thread.
    void start(const TKxConnection &like, const TReminderQuery &query);
    bool running() const;

    std::function<void(std::vector<TReminderLine> lines, const TReminderSettings &settings, qint64 elapsedMs)> done;
    std::function<void(const QString &message)> failed;

private:
    void launch(const TKxServerAccount &account, const QString &database, const TReminderQuery &query);
    void threadFinished();

    QThread *m_thread = nullptr;
    int m_generation = 0;
    // The reading asked for while another was under way.
    struct TPending
    {
        TKxServerAccount account;
        QString database;
        TReminderQuery query;
    };
    std::optional<TPending> m_pending;
};

// The same reading in the calling thread, on a new connection like the one
// given (the benchmark and the tests time and check it).
std::vector<TReminderLine> LoadRemindersOnOwnConnection(const TKxServerAccount &account, const QString &database,
                                                        const TReminderQuery &query, TReminderSettings *settings = nullptr);

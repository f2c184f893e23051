#pragma once

#include "units/Messages.h"

#include <QList>
#include <QPair>
#include <QString>

// Records the message boxes a test provokes instead of showing them, and
// answers confirmations with a preset answer. Installed for its lifetime.
class MessageRecorder : public MessageHandler
{
public:
    MessageRecorder() : m_previous(CurrentMessageHandler()) { SetMessageHandler(this); }
    ~MessageRecorder() override { SetMessageHandler(m_previous == this ? nullptr : m_previous); }

    void show(MessageKind kind, const QString &text) override { messages.append({kind, text}); }
    bool confirm(const QString &text) override
    {
        confirmations.append(text);
        return answer;
    }

    QString lastText() const { return messages.isEmpty() ? QString() : messages.last().second; }
    bool contains(const QString &fragment) const
    {
        for (const auto &m : messages)
            if (m.second.contains(fragment))
                return true;
        return false;
    }
    void clear()
    {
        messages.clear();
        confirmations.clear();
    }

    QList<QPair<MessageKind, QString>> messages;
    QStringList confirmations;
    bool answer = true;

private:
    MessageHandler *m_previous;
};

#pragma once

#include "units/KxErrors.h"

#include <QString>
#include <QThread>

#include <functional>
#include <utility>

// Runs one save on a thread of its own, so that two workstations can meet
// at the same rows; the refusal's text is kept for the test to read after
// wait().
class SaveThread : public QThread
{
public:
    explicit SaveThread(std::function<void()> save)
        : m_save(std::move(save))
    {
    }
    QString error;

protected:
    void run() override
    {
        try {
            m_save();
        } catch (const std::exception &e) {
            error = ExceptionText(e);
        }
    }

private:
    std::function<void()> m_save;
};

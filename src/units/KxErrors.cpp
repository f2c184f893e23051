/*
 * Error types keep their code, SQL state and user text as a QString, and also hand that text to
 * runtime_error so what() returns it. The predicates sort server and client codes into lost links
 * and re-runnable failures. ExceptionText returns the stored QString of the program's own types,
 * so their text never passes through the local 8-bit encoding; any other exception's what() is
 * decoded from it.
 */
#include "units/KxErrors.h"

EDatabaseError::EDatabaseError(int code, const QString &message, const QString &sqlState)
    : std::runtime_error(message.toStdString())
    , m_code(code)
    , m_message(message)
    , m_sqlState(sqlState)
{
}

bool EDatabaseError::isConnectionLost() const
{
    return m_code == 2006 || m_code == 2013 || m_code == 1317 || m_code == 2055 || m_code == 1927;
}

bool EDatabaseError::isRetryable() const
{
    return m_code == 1213 || m_code == 1205;
}

ECommitUnknown::ECommitUnknown(int code, const QString &message)
    : EDatabaseError(code, message)
{
}

EValidation::EValidation(const QString &message, const QString &field)
    : std::runtime_error(message.toStdString())
    , m_message(message)
    , m_field(field)
{
}

ENoRight::ENoRight(int menuIndex)
    : EValidation(QStringLiteral("Anda tidak diperkenankan mengakses menu ini"))
    , m_menuIndex(menuIndex)
{
}

EProgramError::EProgramError(const QString &message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{
}

QString ExceptionText(const std::exception &e)
{
    // Subclasses match through their bases here: ECommitUnknown as an EDatabaseError and ENoRight
    // as an EValidation.
    if (auto db = dynamic_cast<const EDatabaseError *>(&e))
        return db->message();
    if (auto v = dynamic_cast<const EValidation *>(&e))
        return v->message();
    if (auto p = dynamic_cast<const EProgramError *>(&e))
        return p->message();
    return QString::fromLocal8Bit(e.what());
}

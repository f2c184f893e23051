#pragma once

#include <QString>
#include <stdexcept>

// An error reported by the database server or the client library. The
// code is the server's (1048, 1062, 1451 ...) or the client's (2003,
// 2006, 2013 ...) error number.
class EDatabaseError : public std::runtime_error
{
public:
    EDatabaseError(int code, const QString &message, const QString &sqlState = QString());

    int code() const { return m_code; }
    QString message() const { return m_message; }
    QString sqlState() const { return m_sqlState; }
    // The connection was lost (2006, 2013, 1317 or 2055).
    bool isConnectionLost() const;
    // A deadlock or a cluster certification conflict (1213), or a lock
    // wait that timed out (1205): the whole transaction may be run again.
    bool isRetryable() const;
    // Another workstation held a row longer than the server waits (1205).
    bool isLockWaitTimeout() const { return m_code == 1205; }

private:
    int m_code;
    QString m_message;
    QString m_sqlState;
};

// The connection was lost while the server was committing: the save may
// or may not have been stored. The caller reloads the document to see
// which, and never reports it as "not saved".
class ECommitUnknown : public EDatabaseError
{
public:
    ECommitUnknown(int code, const QString &message);
};

// Ends the current action without any further message; the message loop
// (or the caller's guard) swallows it.
class EAbort : public std::exception
{
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};

// A rule of the program was broken by the user's input; the text is the
// Indonesian message to show. The field, when given, is the column the
// rule is about ("nama", "pendaftarbiayalain.nominal"): the form bases put
// the focus on the editor bound to it, so forms do not repeat a service's
// checks only to move the focus.
class EValidation : public std::runtime_error
{
public:
    explicit EValidation(const QString &message, const QString &field = QString());
    QString message() const { return m_message; }
    QString field() const { return m_field; }

private:
    QString m_message;
    QString m_field;
};

// The acting user lacks the right of a menu index for an operation; the
// services raise it before they write, so that the command line grants
// nothing the screens would not.
class ENoRight : public EValidation
{
public:
    explicit ENoRight(int menuIndex);
    int menuIndex() const { return m_menuIndex; }

private:
    int m_menuIndex;
};

// Any other failure with a text for the user (RaiseError).
class EProgramError : public std::runtime_error
{
public:
    explicit EProgramError(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The user-facing text of any exception.
QString ExceptionText(const std::exception &e);

#pragma once

#include <QString>

// The program's message boxes. The routines do not draw anything
// themselves: the graphical program installs a handler that shows modal
// boxes, the command-line tool one that writes to stderr, and tests one
// that records what would have been shown.
enum class MessageKind { Info, Warning, Error };

class MessageHandler
{
public:
    virtual ~MessageHandler() = default;
    virtual void show(MessageKind kind, const QString &text) = 0;
    virtual bool confirm(const QString &text) = 0;
};

// Installs a handler (not owned); nullptr restores the stderr handler.
void SetMessageHandler(MessageHandler *handler);
MessageHandler *CurrentMessageHandler();

void ShowInfo(const QString &text);
// Warning box; with abort the current action then ends silently (EAbort).
void ShowMsg(const QString &text, bool abort = false);
// Error box; same abort behaviour.
void ShowError(const QString &text, bool abort = false);
bool Confirm(const QString &text);
// Raises an ordinary error carrying the text (EProgramError).
[[noreturn]] void RaiseError(const QString &text);
// Ends the current action without a message.
[[noreturn]] void Abort();

// The texts several services share.
// "Data tidak ditemukan"
QString NotFoundMessage();
// "Data tidak ditemukan lagi: mungkin sudah dihapus oleh pengguna lain"
QString GoneMessage();
// "Data sudah diubah oleh pengguna lain, silakan muat ulang"
QString StaleDataMessage();

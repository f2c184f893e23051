/*
 * Routes every message and question to one global handler, which is not owned. The handler is
 * looked up on each call, so a handler installed later takes effect at once. With no handler
 * installed, the built-in stderr handler answers. ShowMsg and ShowError show their text before
 * throwing EAbort, so the user sees why the action ended. RaiseError and Abort only throw. The
 * shared texts are returned fresh on each call.
 */
#include "units/Messages.h"

#include "units/KxErrors.h"

#include <cstdio>

namespace {

class StderrHandler : public MessageHandler
{
public:
    void show(MessageKind kind, const QString &text) override
    {
        // Info has no label, and the labels are Indonesian like the texts. Text is written in the
        // local 8-bit encoding.
        const char *label = kind == MessageKind::Error ? "Error: "
                            : kind == MessageKind::Warning ? "Peringatan: "
                                                           : "";
        std::fprintf(stderr, "%s%s\n", label, text.toLocal8Bit().constData());
    }
    // Without anyone to ask, the careful answer is no.
    bool confirm(const QString &text) override
    {
        // The question is echoed with the answer it got, so a log shows what was refused.
        std::fprintf(stderr, "%s [Tidak]\n", text.toLocal8Bit().constData());
        return false;
    }
};

StderrHandler g_stderrHandler;
MessageHandler *g_handler = nullptr;

} // namespace

void SetMessageHandler(MessageHandler *handler)
{
    g_handler = handler;
}

MessageHandler *CurrentMessageHandler()
{
    return g_handler ? g_handler : &g_stderrHandler;
}

void ShowInfo(const QString &text)
{
    CurrentMessageHandler()->show(MessageKind::Info, text);
}

void ShowMsg(const QString &text, bool abort)
{
    CurrentMessageHandler()->show(MessageKind::Warning, text);
    if (abort)
        throw EAbort();
}

void ShowError(const QString &text, bool abort)
{
    CurrentMessageHandler()->show(MessageKind::Error, text);
    if (abort)
        throw EAbort();
}

bool Confirm(const QString &text)
{
    return CurrentMessageHandler()->confirm(text);
}

void RaiseError(const QString &text)
{
    throw EProgramError(text);
}

void Abort()
{
    throw EAbort();
}

QString NotFoundMessage()
{
    return QStringLiteral("Data tidak ditemukan");
}

QString GoneMessage()
{
    return QStringLiteral("Data tidak ditemukan lagi: mungkin sudah dihapus oleh pengguna lain");
}

QString StaleDataMessage()
{
    return QStringLiteral("Data sudah diubah oleh pengguna lain, silakan muat ulang");
}

/*
 * Translates payment kinds between the stored position 1 to 3, the captions the forms show, and
 * typed or stored text. Unknown text yields 0, and an unknown position yields cash.
 */
#include "payments/PaymentKind.h"

const QStringList &JenisBayarCaptions()
{
    static const QStringList captions{QStringLiteral("Tunai"), QStringLiteral("Transfer"), QStringLiteral("Cek/BG")};
    return captions;
}

QString JenisBayarCaption(TJenisBayar kind)
{
    // Kind 1 is index 0. A position outside the list falls back to the first caption, "Tunai".
    return JenisBayarCaptions().value(int(kind) - 1, JenisBayarCaptions().front());
}

int JenisBayarOf(const QString &text)
{
    const QString t = text.trimmed();
    for (int i = 0; i < JenisBayarCaptions().size(); ++i)
        if (t.compare(JenisBayarCaptions()[i], Qt::CaseInsensitive) == 0)
            return i + 1;
    // The registrations' payments store the third kind as "Cek".
    if (t.compare(QLatin1String("Cek"), Qt::CaseInsensitive) == 0 || t.compare(QLatin1String("BG"), Qt::CaseInsensitive) == 0)
        return jbCekBG;
    return 0;
}

TJenisBayar JenisBayarAt(int position)
{
    return position >= jbTunai && position <= jbCekBG ? TJenisBayar(position) : jbTunai;
}

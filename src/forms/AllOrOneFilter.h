#pragma once

#include "forms/SearchField.h"

#include <QObject>
#include <QVariant>

class QCheckBox;

// The "all or one" filter of a list: a "Semua …" box beside a search
// field. The box starts ticked (no filter); ticking it again forgets the
// one chosen; choosing one in the field unticks it. Every change emits
// changed(), so the list filters again. While the box is ticked the
// field's box (Lock::Edit) or the whole field with its button (Lock::Row)
// is disabled, as each list had it (Lock::Button: only the button);
// Lock::None leaves them enabled.
//
//   paket = new TAllOrOneFilter(filter, QStringLiteral("Semua Paket"), QStringLiteral("chkSemuaPaket"),
//                               QStringLiteral("edtPaket"), QStringLiteral("btnPaket"));
//   paket->bindPick<TDataPaketPerjalanan>(
//       [](const QString &text, TDataPaketPerjalanan &p) { return CariPaketPerjalanan(text, p); },
//       [](const TDataPaketPerjalanan &p) { return TAllOrOneFilter::Choice{p.id, p.nama}; });
//   connect(paket, &TAllOrOneFilter::changed, this, refilter);
//   ... if (!paket->isAll()) f.idPaketTravel = paket->id();
class TAllOrOneFilter : public QObject
{
    Q_OBJECT
public:
    enum class Lock { Edit, Row, Button, None };
    struct Choice
    {
        QVariant id;
        QString text;
    };

    // checkName empty leaves the box without an object name.
    TAllOrOneFilter(QWidget *parent, const QString &caption, const QString &checkName, const QString &editName,
                    const QString &buttonName, Lock lock = Lock::Edit);

    QCheckBox *all;
    TSearchField field;

    bool isAll() const;
    // The one chosen; null when nothing was (or ticking the box forgot
    // it). The list filters by it only while !isAll().
    QVariant id() const { return m_id; }
    // One chosen (the picker's answer): shows it, unticks the box quietly
    // and emits changed() once. A null id ticks the box quietly instead.
    void choose(const QVariant &id, const QString &text);
    // Back to all, as ticking the box does.
    void reset();
    // Where a list keeps the one chosen while the box is ticked (unticking
    // filters by it again, and unticking with none chosen changes nothing),
    // ticking neither forgets nor clears it.
    void setKeepsChoice(bool keeps) { m_keepsChoice = keeps; }

    // Binds the field's button and typing to a picker (the shape of
    // bindPick); toChoice names the picked row's id and text.
    template <class R, class Picker>
    void bindPick(Picker picker, std::type_identity_t<std::function<Choice(const R &)>> toChoice)
    {
        ::bindPick<R, Picker>(field, std::move(picker), [this, toChoice = std::move(toChoice)](const R &picked) {
            const Choice c = toChoice(picked);
            choose(c.id, c.text);
        });
    }

signals:
    void changed();

private:
    void lock(bool locked);

    Lock m_lock;
    bool m_keepsChoice = false;
    QVariant m_id;
};

/*
 * Presents airline lines of a package as a grid of three columns. Each column has a getter, a
 * setter that returns whether the value was accepted, a display format and the field it stands
 * for. The airline cell is matched against the id and name pairs the caller sets with
 * setMaskapaiList, and a value with no match is rejected. New lines start with the leg
 * "berangkat", a line without an airline id counts as empty, and the model starts read-only until
 * setEditable.
 */
#include "pilgrims/PaketMaskapaiModel.h"

#include <algorithm>

TPaketMaskapaiModel::TPaketMaskapaiModel(QObject *parent)
    : TLineModel<TPaketMaskapai>(
          {
              {QStringLiteral("Nama Maskapai"), [](const TPaketMaskapai &l) { return QVariant(l.namaMaskapai); },
               [this](TPaketMaskapai &l, const QVariant &v) { return setMaskapai(l, v); }, TLineFormat::Text,
               QStringLiteral("pakettravelmaskapai.idmaskapai")},
              {QStringLiteral("Status"), [](const TPaketMaskapai &l) { return QVariant(l.status); },
               [](TPaketMaskapai &l, const QVariant &v) {
                   // The leg is stored as typed; this setter does not check it against any list.
                   l.status = v.toString();
                   return true;
               },
               TLineFormat::Text, QStringLiteral("pakettravelmaskapai.status")},
              {QStringLiteral("Transit"), [](const TPaketMaskapai &l) { return QVariant(l.transit); },
               [](TPaketMaskapai &l, const QVariant &v) {
                   l.transit = v.toBool();
                   return true;
               },
               TLineFormat::Check, QStringLiteral("pakettravelmaskapai.transit")},
          },
          parent)
{
    makeEmptyLine = [] {
        TPaketMaskapai line;
        line.status = QStringLiteral("berangkat");
        return line;
    };
    // A line counts as empty while it has no airline id above zero.
    isEmptyLine = [](const TPaketMaskapai &line) { return line.idMaskapai <= 0; };
    setReadOnly(true);
}

int TPaketMaskapaiModel::addLine()
{
    appendEmptyLine();
    // The appended line is the last one, so with two lines already present the new row is 2.
    return lineCount() - 1;
}

bool TPaketMaskapaiModel::setMaskapai(TPaketMaskapai &line, const QVariant &value) const
{
    bool isId = false;
    // A value that converts to a number is taken as an airline id; anything else is compared with
    // the names ignoring letter case.
    const qint64 id = value.toLongLong(&isId);
    const auto found = std::find_if(m_maskapai.begin(), m_maskapai.end(), [&](const auto &m) {
        return isId ? m.first == id : m.second.compare(value.toString(), Qt::CaseInsensitive) == 0;
    });
    if (found == m_maskapai.end())
        return false;
    // Both id and name are taken from the list entry, so the line shows the list's spelling; when
    // nothing matches, the line is left as it was.
    line.idMaskapai = found->first;
    line.namaMaskapai = found->second;
    return true;
}

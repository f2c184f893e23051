/*
 * Moves the rights of menu indexes from FirstExtraRightIndex up between TRights arrays and the
 * rows of userlevelhak. LevelExtraRightsColumns adds two subqueries to a level query that fold
 * those rows into bit numbers. AddLevelExtraRights expands the fetched numbers back into rights.
 * WriteLevelExtraRights replaces a level's stored rows from bundled rights inside the caller's
 * transaction.
 */
#include "access/LevelExtraRights.h"

#include "units/KxConnection.h"
#include "units/KxSQL.h"

#include <QStringList>

QString LevelExtraRightsColumns(const QString &levelId)
{
    // Each row with a nonzero flag sets bit idx minus 64, so flagged rows at idx 64 and 66 sum to
    // 1 + 4 = 5. ifnull turns a level with no rows into 0.
    const QString bits = QStringLiteral(
        "(select ifnull(sum(if(x.%2 <> 0, 1 << (x.idx - %3), 0)), 0) from userlevelhak x "
        "where x.iduserlevel = %1 and x.idx >= %3 and x.idx < %4)");
    return QStringLiteral(", %1 bacax, %2 hakx")
        .arg(bits.arg(levelId, QStringLiteral("hanyabaca")).arg(FirstExtraRightIndex).arg(MenuIndexCount),
             bits.arg(levelId, QStringLiteral("kewenangan")).arg(FirstExtraRightIndex).arg(MenuIndexCount));
}

void AddLevelExtraRights(TRights &rights, const QString &bacax, const QString &hakx)
{
    const quint64 view = SetNumberFromText(bacax);
    const quint64 full = SetNumberFromText(hakx);
    for (int i = FirstExtraRightIndex; i < MenuIndexCount; ++i) {
        const quint64 bit = quint64(1) << (i - FirstExtraRightIndex);
        // The two numbers are read independently: a view bit adds view and print, and a full bit
        // adds insert, edit and delete. Both only OR into rights and never clear them.
        if (view & bit)
            rights[std::size_t(i)] |= rmView | rmPrint;
        if (full & bit)
            rights[std::size_t(i)] |= rmInsert | rmEdit | rmDelete;
    }
}

void WriteLevelExtraRights(TKxConnection &tx, int levelId, const TRights &bundled)
{
    TKxSQL sql;
    sql.TableName = QStringLiteral("userlevelhak");
    sql.Fields = {QStringLiteral("iduserlevel"), QStringLiteral("idx"), QStringLiteral("hanyabaca"),
                  QStringLiteral("kewenangan")};
    for (int i = FirstExtraRightIndex; i < MenuIndexCount; ++i) {
        const quint8 bits = bundled[std::size_t(i)];
        // An index with no right gets no row, so the delete below is what removes a right that was
        // taken away.
        if (bits == 0)
            continue;
        sql.AddRow({QString::number(levelId), QString::number(i), (bits & rmView) ? QStringLiteral("1") : QStringLiteral("0"),
                    (bits & rmInsert) ? QStringLiteral("1") : QStringLiteral("0")});
    }
    // The delete covers every idx from 64 up and runs before the insert. With nothing granted,
    // only the delete runs.
    tx.exec(QStringLiteral("delete from userlevelhak where iduserlevel = %1 and idx >= %2").arg(levelId).arg(FirstExtraRightIndex));
    if (!sql.Rows().empty())
        tx.exec(sql.InsertText());
}
